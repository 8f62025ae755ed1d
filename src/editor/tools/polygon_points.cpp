/*
 * Registers the two coordinate arrays and the whole flag as properties, and fills the arrays
 * through those same properties, keeping x and y as parallel lists of equal length.
 */
#include "editor/tools/polygon_points.h"

#include "objects/reflection/class_registration.h"

namespace {

constexpr const char* kXsName = "Xs";
constexpr const char* kYsName = "Ys";

// The lookup result is dereferenced unchecked, so the name has to be one registered below.
const ArrayProperty& Array(const char* name) {
    return *static_cast<const ArrayProperty*>(CPolygonPoints::SGetClassInfo()->FindProperty(name));
}

}  // namespace

PARVEL_REGISTER(CPolygonPoints, 1.0f) {
    r.Array<&Self::m_Xs>(kXsName, "X");
    r.Array<&Self::m_Ys>(kYsName, "Y");
    r.Bool<&Self::m_IsWhole>("IsWhole").Default(false);
}

CPolygonPoints::CPolygonPoints() = default;
CPolygonPoints::~CPolygonPoints() = default;

void CPolygonPoints::SetPoints(std::span<const FloatPoint> points) {
    const auto count = static_cast<std::uint32_t>(points.size());
    // Both arrays get their size first because the loop writes by index; an empty span leaves both
    // with no elements.
    Array(kXsName).SetCount(this, count);
    Array(kYsName).SetCount(this, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        m_Xs[i] = points[i].x;
        m_Ys[i] = points[i].y;
    }
}
