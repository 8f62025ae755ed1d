#pragma once
// What the point editors (the path-edit core and the polygon editor) share: how an edited point
// is drawn, which cursor shows what the mouse would do, how a press picks points into the
// selection, the centre that turns and flips go round, and the alignment that snaps nearly equal
// coordinates of the selected points together.

#include <algorithm>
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

// A selection is a list of point indices in the order they were picked.
[[nodiscard]] bool IsPointSelected(const std::vector<std::uint32_t>& selection,
                                   std::uint32_t index);
// A press on a point: with toggle (Ctrl) the point goes in or out; otherwise a point outside the
// selection becomes the selection alone, and one inside leaves it whole, so that it can be dragged.
void PickPoint(std::vector<std::uint32_t>& selection, std::uint32_t index, bool toggle);

// The centre of the box round the points, rounded to whole pixels; (0, 0) for none. Get(i)
// answers the i-th of the count points.
template <typename Get>
FloatPoint GetRoundedBoxCentre(std::uint32_t count, Get&& get) {
    if (count == 0)
        return {};
    FloatPoint low = get(0);
    FloatPoint high = low;
    for (std::uint32_t i = 1; i < count; ++i) {
        const FloatPoint p = get(i);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {std::round((low.x + high.x) * 0.5f), std::round((low.y + high.y) * 0.5f)};
}

// The point turned about the centre by the angle whose sine and cosine are given, in a space
// whose heights are the vertical scale times their true size (a board drawn flattened).
[[nodiscard]] FloatPoint TurnAbout(FloatPoint point, FloatPoint centre, float sine, float cosine,
                                   float verticalScale);

// Deletes the selected points below the count. A deletion moves the indexes of the points after
// it, so each is looked up again where it stood: Find(position) answers a point's index or -1,
// Remove(index) deletes it.
template <typename Get, typename Find, typename Remove>
void DeleteSelectedPoints(const std::vector<std::uint32_t>& selection, std::uint32_t count,
                          Get&& get, Find&& find, Remove&& remove) {
    std::vector<FloatPoint> positions;
    for (std::uint32_t index : selection)
        if (index < count)
            positions.push_back(get(index));
    for (const FloatPoint& position : positions) {
        const std::int32_t found = find(position);
        if (found >= 0)
            remove(static_cast<std::uint32_t>(found));
    }
}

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
