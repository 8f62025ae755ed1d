#include "app/gui/point_editing.h"

#include "frames/frame_interface.h"
#include "pixels/color_value.h"

void DrawEditedPoint(CFrameInterface& frame, FloatPoint at, const ColorValue& colour,
                     bool selected) {
    const auto x = static_cast<std::int32_t>(at.x);
    const auto y = static_cast<std::int32_t>(at.y);
    if (selected) {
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
