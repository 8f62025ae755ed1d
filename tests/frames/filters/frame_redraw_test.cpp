#include "frames/filters/frame_redraw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frames/frame.h"
#include "pixels/pixel_format.h"
#include "support/frames/image_fixtures.h"

namespace {

// A 24-bit picture redrawn in place becomes the 32-bit picture a redraw into another frame
// makes, at the same origin, keeping the flags that are the frame owner's.
TEST(FrameRedraw, InPlaceGivesTheRedrawnPictureAndKeepsTheOwnersFlags) {
    fixtures::PrepareDrawing();
    constexpr std::uint32_t kOwnersFlag = 0x10000;
    CFrame frame;
    frame.Create(3, 2, 24);
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (std::int32_t y = 0; y < 2; ++y)
        std::memcpy(frame.PixelAddress(0, y), bytes + 9 * y, 9);
    frame.SetOrigin(4, -1);
    frame.SetFlags(frame.GetFlags() | kOwnersFlag);
    CFrame expected;
    RedrawFrame(frame, 32, expected);

    RedrawFrameInPlace(frame, 32);
    EXPECT_EQ(frame.GetBitsPerPixel(), 32u);
    EXPECT_FALSE(frame.IsCompressed());
    EXPECT_EQ(frame.GetFlags() & kOwnersFlag, kOwnersFlag);
    EXPECT_EQ(frame.GetFlags() & kPixelFormatMask, expected.GetFlags() & kPixelFormatMask);
    EXPECT_EQ(frame.GetOriginX(), 4);
    EXPECT_EQ(frame.GetOriginY(), -1);
    ASSERT_EQ(frame.GetWidth(), 3u);
    ASSERT_EQ(frame.GetHeight(), 2u);
    EXPECT_EQ(fixtures::Pixels32(frame), fixtures::Pixels32(expected));
    EXPECT_EQ(fixtures::Pixels32(frame)[4], (fixtures::Bgra{13, 14, 15, 255}));
}

}  // namespace
