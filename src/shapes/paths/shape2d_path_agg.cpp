// Feeding a path to the vector library.

#include <agg_curves.h>

#include "shapes/paths/agg_path_storage.h"
#include "shapes/paths/shape2d_path.h"

namespace {

// Curves are subdivided to within about a tenth of a pixel at scale 1.
constexpr double kCurveApproximationScale = 1.0;

// Subdivision settings come before the points, as the curve is flattened when it gets them.
template <class Curve>
void PrepareCurve(Curve& curve) {
    curve.approximation_method(agg::curve_div);
    curve.approximation_scale(kCurveApproximationScale);
}

}  // namespace

void Shape2DPath::AppendToAggPath(AggPathStorage& storage) const {
    FloatPoint current;
    ForEachCommand([&](Shape2DCommand command, std::span<const FloatPoint> p) {
        switch (command) {
        case Shape2DCommand::Move:
            storage.move_to(p[0].x, p[0].y);
            break;
        case Shape2DCommand::Line:
            storage.line_to(p[0].x, p[0].y);
            break;
        case Shape2DCommand::Cubic: {
            agg::curve4 curve;
            PrepareCurve(curve);
            curve.init(current.x, current.y, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            // Joined, the curve's first vertex continues the current contour.
            storage.join_path(curve);
            break;
        }
        case Shape2DCommand::Quadratic: {
            agg::curve3 curve;
            PrepareCurve(curve);
            curve.init(current.x, current.y, p[0].x, p[0].y, p[1].x, p[1].y);
            storage.join_path(curve);
            break;
        }
        }
        current = p.back();
    });
}
