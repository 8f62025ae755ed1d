#pragma once
// A primitive style sheet describes one kind of primitive ("Kite", "Square", "Pentagon"...): the
// corners of its outline, the sequences it is drawn with, its rotational symmetry, which every
// fit test uses to decide whether two primitives of the kind match under rotation, and the
// one-primitive piece kind that stands for it. The sheets are content in an object library of
// their own, which owns them; primitives refer to their sheet by its index there.

#include <cstdint>
#include <memory>

#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "props/polygons/polygon_prop.h"

// One corner of an outline, in polar form around the primitive's position: the direction
// clockwise from straight up before the primitive's own angle is added, and the distance in
// shape widths.
class CParvelPrimitivePoint : public CObject {
    PARVEL_CLASS(CParvelPrimitivePoint, CObject);

public:
    float GetAngle() const { return m_Angle; }
    float GetLength() const { return m_Length; }
    void Set(float angle, float length) {
        m_Angle = angle;
        m_Length = length;
    }

private:
    float m_Angle = 0;
    float m_Length = 0;
};

// A filled polygon prop, so that the editor shows and edits a kind like any other outline; its
// outline and colour are the prop's, the corners that primitives are built from its own.
class CPropParvelShapePrimitiveStyleSheet : public CPropPolygonFilled {
    PARVEL_CLASS(CPropParvelShapePrimitiveStyleSheet, CPropPolygonFilled);

public:
    CPropParvelShapePrimitiveStyleSheet();
    ~CPropParvelShapePrimitiveStyleSheet() override;

    // The stored order, or 1 when it is 0.
    std::uint32_t GetRotationalSymmetryOrder() const;
    void SetRotationalSymmetryOrder(std::uint32_t order) { m_RotationalSymmetryOrder = order; }

    const PropertyArray<std::unique_ptr<CParvelPrimitivePoint>>& GetPoints() const {
        return m_PointArray;
    }
    // Replaces the corners by (angle, length) pairs.
    void SetPoints(std::span<const FloatPoint> anglesAndLengths);

    ListIndex GetAfterRevealMainSequence() const { return m_AfterRevealMainSequence; }
    ListIndex GetAfterRevealOverlaySequence() const { return m_AfterRevealOverlaySequence; }
    ListIndex GetShapeSequence() const { return m_ShapeSequence; }
    ListIndex GetShapeOverlaySequence() const { return m_ShapeOverlaySequence; }
    float GetStartAngle() const { return m_StartAngle; }
    // The one-primitive piece kind in the shape style-sheet library; 0 when there is none.
    ListIndex GetCorrespondingShapeStyle() const { return m_CorrespondingShapeStyle; }
    void SetCorrespondingShapeStyle(ListIndex style) { m_CorrespondingShapeStyle = style; }
    void SetShapeSequence(ListIndex sequence) { m_ShapeSequence = sequence; }

private:
    ListIndex m_AfterRevealMainSequence = 0;
    ListIndex m_AfterRevealOverlaySequence = 0;
    ListIndex m_ShapeSequence = 0;
    ListIndex m_ShapeOverlaySequence = 0;
    float m_StartAngle = 0;
    PropertyArray<std::unique_ptr<CParvelPrimitivePoint>> m_PointArray;
    ListIndex m_CorrespondingShapeStyle = 0;
    std::uint32_t m_RotationalSymmetryOrder = 1;
};

class CShapePrimitiveStyleSheetLibrary final
    : public ObjectLibraryOf<CPropParvelShapePrimitiveStyleSheet> {
public:
    static constexpr const char* kTypeName = "ParvelShapePrimitiveStyleSheet";
    static constexpr const char* kListName = "Shape Primitive Style Sheets";
    static constexpr const char* kFolder = "Resources/ShapePrimitiveStyleSheets";
    CShapePrimitiveStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

CShapePrimitiveStyleSheetLibrary& GetShapePrimitiveStyleSheetLibrary();
// Hands the library its folder; the content set-up calls it before the shape style-sheet library
// is registered and before the grids are built.
void RegisterShapePrimitiveStyleSheetLibrary();
