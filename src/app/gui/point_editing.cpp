/*
 * Gives the point editors their cursors, the drawing of a point, picking and turning. The
 * functions keep no state: the caller owns the selection and passes it in, and PickPoint is the
 * only one that changes it. Cursors come from the sequence library by name or from the toolkit's
 * table by number.
 */
#include "app/gui/point_editing.h"

#include "app/gui/window.h"
#include "frames/frame_interface.h"
#include "frames/sequences/sequence_library.h"
#include "pixels/color_value.h"

namespace {

// The toolkit's cursor table entries of the plain and the moving arrow.
constexpr int kNormalGuiCursor = 0;
constexpr int kMovingGuiCursor = 6;

CSequence* FindNamedSequence(const char* name) {
    CSequenceLibrary& library = GetSequenceLibrary();
    const int index = library.Find(name);
    // Find answers a negative index for an unknown name, so the sign is tested before the cast,
    // which would turn -1 into a huge index.
    return index >= 0 ? library.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
}

}  // namespace

CSequence* GetPointEditCursor(PointEditCursor kind) {
    switch (kind) {
    case PointEditCursor::kAddPoint:
        return FindNamedSequence("Add Point");
    case PointEditCursor::kDelete:
        return FindNamedSequence("Delete");
    case PointEditCursor::kNewPolygon:
        return FindNamedSequence("New Polygon");
    case PointEditCursor::kOverPoint:
        return GetGuiCursor(kMovingGuiCursor);
    case PointEditCursor::kNormal:
        break;
    }
    return GetGuiCursor(kNormalGuiCursor);
}

void DrawEditedPoint(CFrameInterface& frame, FloatPoint at, const ColorValue& colour,
                     bool selected) {
    const auto x = static_cast<std::int32_t>(at.x);
    const auto y = static_cast<std::int32_t>(at.y);
    if (selected) {
        // A point at (10, 10) gets the corners (8, 8) and (14, 14), round the block at 10 and 11
        // that it has when unselected.
        frame.DrawRectOutlineLTRB(
            static_cast<std::int32_t>(at.x - 2), static_cast<std::int32_t>(at.y - 2),
            static_cast<std::int32_t>(at.x + 4), static_cast<std::int32_t>(at.y + 4), colour);
        return;
    }
    frame.SetPixel(x, y, colour);
    frame.SetPixel(x + 1, y, colour);
    frame.SetPixel(x, y + 1, colour);
    frame.SetPixel(x + 1, y + 1, colour);
}

bool IsPointSelected(const std::vector<std::uint32_t>& selection, std::uint32_t index) {
    return std::find(selection.begin(), selection.end(), index) != selection.end();
}

void PickPoint(std::vector<std::uint32_t>& selection, std::uint32_t index, bool toggle) {
    // From {3, 5}, toggling 5 leaves {3}, toggling 8 gives {3, 5, 8}, and a plain press on 8 gives
    // {8}.
    const auto at = std::find(selection.begin(), selection.end(), index);
    if (toggle && at != selection.end())
        selection.erase(at);
    else if (toggle)
        selection.push_back(index);
    else if (at == selection.end())
        selection.assign(1, index);
}

FloatPoint TurnAbout(FloatPoint point, FloatPoint centre, float sine, float cosine,
                     float verticalScale) {
    // A scale of 0 counts as 1, which avoids dividing by zero. At scale 0.5, a quarter turn (sine
    // 1, cosine 0) about (0, 0) takes (10, 0) to (0, 5).
    const float scale = verticalScale != 0 ? verticalScale : 1.0f;
    const float dx = point.x - centre.x;
    const float dy = (point.y - centre.y) / scale;
    return {centre.x + cosine * dx - sine * dy, centre.y + (sine * dx + cosine * dy) * scale};
}
