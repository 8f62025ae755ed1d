#pragma once
// CPolygonPoints: the points of a polygon outline on the editor's object clipboard. Either a
// whole outline in absolute coordinates, or the selected points relative to their selection's
// centre, in selection order. The polygon editor makes one for Copy and takes one for Paste.

#include <cstdint>
#include <span>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CPolygonPoints : public CObject {
    PARVEL_CLASS(CPolygonPoints, CObject);

public:
    CPolygonPoints();
    ~CPolygonPoints() override;

    bool IsWhole() const { return m_IsWhole; }
    void SetWhole(bool whole) { m_IsWhole = whole; }
    void SetPoints(std::span<const FloatPoint> points);
    // Both arrays, which a file or another program may have given different lengths.
    std::span<const float> GetXs() const { return m_Xs.Items(); }
    std::span<const float> GetYs() const { return m_Ys.Items(); }
    // False when "Xs" and "Ys" differ in length; such points are not pasted.
    [[nodiscard]] bool HasMatchingCounts() const { return m_Xs.Count() == m_Ys.Count(); }
    std::uint32_t GetCount() const { return m_Xs.Count(); }
    FloatPoint GetPoint(std::uint32_t i) const { return {m_Xs[i], m_Ys[i]}; }

private:
    bool m_IsWhole = false;
    PropertyArray<float> m_Xs;
    PropertyArray<float> m_Ys;
};
