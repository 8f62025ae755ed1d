// Gives an outline descriptor a value other than its default for the tests over every class.

#include "shapes/polygons/polygon2d_property.h"
#include "support/objects/non_default_values.h"

namespace {

bool FillPolygon(const Property& descriptor, void* object) {
    const auto* outline = dynamic_cast<const Polygon2DProperty*>(&descriptor);
    if (outline == nullptr)
        return false;
    const FloatPoint triangle[] = {{-3, -2.5f}, {7, 1}, {0.25f, 9}};
    outline->PolygonIn(object) = Polygon2D(3, triangle);
    return true;
}

const bool s_PolygonCaseAdded = fixtures::AddFillCase(&FillPolygon);

}  // namespace
