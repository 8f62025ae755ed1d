// Gives a path descriptor a value other than its default for the tests over every class.

#include "shapes/paths/shape2d_path_property.h"
#include "support/objects/non_default_values.h"

namespace {

bool FillPath(const Property& descriptor, void* object) {
    const auto* path = dynamic_cast<const Shape2DPathProperty*>(&descriptor);
    if (!path)
        return false;
    Shape2DPath& value = path->PathIn(object);
    value.Clear();
    value.MoveTo(1.5f, -2);
    value.QuadCurveTo(3, 4, 5, 6);
    value.CubicCurveTo(7, 8, 9, 10, 11, 12);
    value.ClosePolygon();
    return true;
}

const bool s_PathCaseAdded = fixtures::AddFillCase(&FillPath);

}  // namespace
