#include "shapes/paths/shape2d_container.h"

#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_path_property.h"

namespace {

// The default of "Shape": an empty path, alive for the whole run.
const Shape2DPath& EmptyShape() {
    static const Shape2DPath* const s_Empty = new Shape2DPath(Shape2DFillRule::NonZero);
    return *s_Empty;
}

}  // namespace

PARVEL_REGISTER(CShape2DContainer, 1.0f) {
    r.Add(MakeShape2DPathProperty("Shape", &Self::m_Shape, &EmptyShape()));
}
