#pragma once
// Coordinate sequences: a list of points, one per frame, that any sequence can carry as its
// dynamic property "Sequence of Coordinates" and that the editor edits by clicking into the
// sequence's preview. Entry i belongs to frame i; the list may be shorter than the sequence. The
// sequence owns its list and saves it with its "Properties.txt".

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CSequence;

class CSequenceOfCoordinates : public CObject {
    PARVEL_CLASS(CSequenceOfCoordinates, CObject);

public:
    std::uint32_t GetCount() const { return m_Coordinates.Count(); }
    const IntPoint& GetAt(std::uint32_t index) const { return m_Coordinates[index]; }
    IntPoint& GetAt(std::uint32_t index) { return m_Coordinates[index]; }
    // Appends (0, 0) until the list holds count entries.
    void GrowTo(std::uint32_t count);

private:
    PropertyArray<IntPoint> m_Coordinates;
};

// Attaches "Sequence of Coordinates" to CSequence and its subclasses. Start-up calls it; the
// getter makes sure of it as well, so calling it again does nothing.
void RegisterSequenceProperties();

// The sequence's coordinate list, created (with no points) when it has none; null when the
// sequence's class carries no such property.
CSequenceOfCoordinates* GetSequenceCoordinates(CSequence& sequence);
