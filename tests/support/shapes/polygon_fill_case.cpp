// Gives an outline descriptor a value other than its default for the tests over every class.

#include "shapes/polygons/polygon2d_property.h"
#include "support/objects/non_default_values.h"

namespace {

bool FillPolygon(const Property& descriptor, void* object) {
    const auto* outline = dynamic_cast<const Polygon2DProperty*>(&descriptor);
    if (!outline)
        return false;
    const FloatPoint points[] = {{-3.5f, 2}, {7, 1.25f}, {4, -9}};
    outline->PolygonIn(object) = Polygon2D(3, points);
    return true;
}

const bool s_PolygonCaseAdded = fixtures::AddFillCase(&FillPolygon);

}  // namespace
