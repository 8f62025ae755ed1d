#pragma once
// What the point editors (the path-edit core and the polygon editor) share: how an edited point
// is drawn, which cursor shows what the mouse would do, and the alignment that snaps nearly equal
// coordinates of the selected points together.

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/math/points.h"

class CFrameInterface;
class ColorValue;
class CSequence;

// What the mouse would do at a point of an edited outline.
enum class PointEditCursor : std::uint32_t {
    kNormal,      // nothing: the toolkit's arrow
    kOverPoint,   // over a point, or dragging one: the toolkit's moving arrow
    kAddPoint,    // a press adds a point
    kDelete,      // releasing merges the dragged point into the one under it
    kNewPolygon,  // a press starts a new outline, or releasing closes the open one
};

// The cursor that shows the kind: "Add Point", "Delete" and "New Polygon" from the sequence
// library (null when the content lacks one), the toolkit's own arrows for the other two.
CSequence* GetPointEditCursor(PointEditCursor kind);

// A selected point as a small square outline, any other as a 2 x 2 block of pixels.
void DrawEditedPoint(CFrameInterface& frame, FloatPoint at, const ColorValue& colour,
                     bool selected);

// For each selected point in selection order, the x of the others within the distance is averaged
// with its own and given to all of them (it included), and likewise y; later points see the moved
// positions. Get(index) answers a point, Set(index, point) moves it.
template <typename Get, typename Set>
void AlignSelectedPoints(const std::vector<std::uint32_t>& selection, float distance, Get&& get,
                         Set&& set) {
    const auto alignAxis = [&](std::uint32_t reference, float FloatPoint::*axis) {
        const float r = get(reference).*axis;
        float sum = r;
        std::uint32_t found = 0;
        for (std::uint32_t other : selection)
            if (other != reference && std::fabs(get(other).*axis - r) <= distance) {
                sum += get(other).*axis;
                ++found;
            }
        if (found == 0)
            return;
        const float mean = sum / static_cast<float>(found + 1);
        for (std::uint32_t index : selection) {
            FloatPoint p = get(index);
            if (std::fabs(p.*axis - r) <= distance) {
                p.*axis = mean;
                set(index, p);
            }
        }
    };
    for (std::uint32_t reference : std::vector<std::uint32_t>(selection)) {
        alignAxis(reference, &FloatPoint::x);
        alignAxis(reference, &FloatPoint::y);
    }
}
