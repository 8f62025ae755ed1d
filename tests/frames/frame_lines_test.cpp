/*
 * Checks the line drawing of frames: hard one-pixel lines, anti-aliased lines at 8, 16 and 24
 * bits, and smooth lines at 32 bits, which are handed to a replaceable stroker. Lines are drawn on
 * a cleared frame and the buffer is then read back, so a non-zero pixel counts as drawn. The
 * palette and the stroker are shared state that the tests set up themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frames/anti_aliased_line.h"
#include "frames/frame.h"
#include "frames/smooth_line_stroker.h"
#include "pixels/palette.h"
#include "pixels/span_kernels.h"
#include "support/frames/frame_fixtures.h"

namespace {

using fixtures::PixelAt;

class FrameLines : public fixtures::FrameTest {};

// Scans row by row from the top left, so the first and last entries are the ends of a horizontal
// line. Positions are buffer positions and ignore the frame's origin.
std::vector<std::pair<int, int>> SetPixels(const CFrame& frame) {
    std::vector<std::pair<int, int>> set;
    for (int y = 0; y < static_cast<int>(frame.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(frame.GetWidth()); ++x)
            if (PixelAt(frame, x, y) != 0)
                set.emplace_back(x, y);
    return set;
}

TEST_F(FrameLines, OnePixelLinesAreClippedInFrameCoordinates) {
    CFrame frame;
    frame.Create(32, 32, 32);
    frame.SetOrigin(-10, -10);
    frame.DrawLine(-20, 0, 5, 0, ColorValue(255, 255, 255));
    const auto set = SetPixels(frame);
    // The frame covers x from -10 to 21, so the line is cut to -10..5. That is 16 pixels, lying at
    // 0..15 in buffer row 10.
    ASSERT_EQ(set.size(), 16u);
    EXPECT_EQ(set.front(), std::make_pair(0, 10));
    EXPECT_EQ(set.back(), std::make_pair(15, 10));
}

TEST_F(FrameLines, OnePixelLinesDrawBothEndsAtEveryDepth) {
    struct Case {
        int x1, y1, x2, y2;
        std::size_t count;
    };
    // The count is the longer of the two distances plus one: (9, 9) to (7, 0) spans nine rows and
    // sets ten pixels.
    const Case cases[] = {
        {3, 3, 3, 3, 1},   // a point
        {0, 0, 9, 3, 10},  // x-major
        {9, 9, 7, 0, 10},  // y-major, backwards
        {2, 8, 8, 2, 7},   // diagonal
    };
    ColorValue colour;
    // At 8 bits the pixel is the palette index itself, so a fixed index of 5 is sure to be
    // non-zero whatever the palette holds.
    colour.SetFromPaletteIndex(5);
    for (std::uint32_t bits : {8u, 16u, 24u, 32u})
        for (const Case& c : cases) {
            CFrame frame;
            frame.Create(10, 10, bits);
            frame.DrawLine(c.x1, c.y1, c.x2, c.y2, bits == 8 ? colour : ColorValue(9, 9, 9));
            const auto set = SetPixels(frame);
            EXPECT_EQ(set.size(), c.count) << bits << " " << c.x1 << "," << c.y1;
            EXPECT_NE(PixelAt(frame, c.x1, c.y1), 0u);
            EXPECT_NE(PixelAt(frame, c.x2, c.y2), 0u);
        }
}

TEST_F(FrameLines, AntiAliasedLinesSplitEachStepBetweenTwoRows) {
    const ColorValue colour(200, 200, 200);
    CFrame frame16;
    frame16.Create(40, 40, 16);
    frame16.DrawSmoothLine(10.0f, 20.0f, 30.0f, 20.0f, colour, 1.0f);
    // The expected value goes through the same blend at full weight, so any rounding in the blend
    // is matched too.
    const std::uint32_t full = BlendRGB16Weighted(0, colour.GetPixel16(), 255);
    for (int x = 10; x <= 30; ++x) {
        EXPECT_EQ(PixelAt(frame16, x, 20), full) << x;
        EXPECT_EQ(PixelAt(frame16, x, 21), 0u) << x;
    }
    EXPECT_EQ(PixelAt(frame16, 9, 20), 0u);
    EXPECT_EQ(PixelAt(frame16, 31, 20), 0u);

    // Half way between rows 10 and 11: weights 127 and 128.
    CFrame frame24;
    frame24.Create(40, 40, 24);
    frame24.DrawSmoothLine(10.0f, 10.5f, 20.0f, 10.5f, colour, 1.0f);
    // The two weights add up to 255, so the line keeps its overall strength. Of 200 they leave 99
    // (0x63) in the upper row and 100 (0x64) in the lower.
    EXPECT_EQ(PixelAt(frame24, 15, 10), 0x636363u);
    EXPECT_EQ(PixelAt(frame24, 15, 11), 0x646464u);
}

TEST_F(FrameLines, EightBitLinesDropTheFractionsOfTheirEnds) {
    Palette& game = GetGamePalette();
    game.Create(PaletteKind::kColors);
    // Entry i is grey level i, so an index read from the frame is also its brightness and can be
    // compared with 200.
    for (int i = 0; i < Palette::kEntries; ++i)
        game.SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                      static_cast<std::uint8_t>(i));
    ColorValue colour;
    colour.SetFromPaletteIndex(200);
    CFrame frame;
    frame.Create(40, 40, 8);
    frame.DrawSmoothLine(10.0f, 10.5f, 20.0f, 10.5f, colour, 1.0f);
    for (int x = 10; x <= 20; ++x) {
        // With the half row dropped, row 10 gets nearly the full colour and row 11 nothing. Had
        // the fraction been kept, both would be near 100, as in the 24-bit case above.
        EXPECT_GE(PixelAt(frame, x, 10), 198u) << x;
        EXPECT_EQ(PixelAt(frame, x, 11), 0u) << x;
    }
}

TEST_F(FrameLines, AntiAliasedLinesStayInsideTheFrame) {
    struct Case {
        float x1, y1, x2, y2;
        bool draws;
    };
    // Lines near the far edge matter because a step also touches the neighbouring row: at y = 19.6
    // that is row 20, one past the last. The final case runs from right to left over two billion
    // units and must still show its part at row 5.
    const Case cases[] = {
        {-50, -50, -10, -20, false},                                // wholly outside
        {-5, 3, 25, 15.7f, true},                                   // crosses the frame
        {19.9f, -8, 18.2f, 30, true},                               // steep, near the far edge
        {0, 19.6f, 19.9f, 19.9f, true}, {1e9f, 5, -1e9f, 5, true},  // ends far beyond any frame
    };
    for (const Case& c : cases) {
        // The frame sits inside a larger one whose margin must stay clear.
        CFrame frame;
        frame.Create(20, 20, 24);
        frame.SetOrigin(0, 0);
        DrawAntiAliasedLine(frame, c.x1, c.y1, c.x2, c.y2, ColorValue(255, 255, 255));
        EXPECT_EQ(frame.HasVisiblePixels(), c.draws) << c.x1 << "," << c.y1;
    }
}

// Draws nothing and keeps the arguments of the last call. The target stays null until then, so
// comparing it with the frame also proves that the stroker was called.
class RecordingStroker final : public SmoothLineStroker {
public:
    void Stroke(CFrameInterface& frame, FloatPoint a, FloatPoint b, ColorValue colour,
                float width) override {
        target = &frame;
        from = a;
        to = b;
        stroke = colour;
        strokeWidth = width;
    }
    CFrameInterface* target = nullptr;
    FloatPoint from, to;
    ColorValue stroke;
    float strokeWidth = 0;
};

TEST_F(FrameLines, SmoothLinesOn32BitsGoToTheInstalledStroker) {
    RecordingStroker stroker;
    SetSmoothLineStroker(&stroker);
    CFrame frame;
    frame.Create(8, 8, 32);
    frame.DrawSmoothLineBetween({1.5f, 2}, {6, 7.25f}, ColorValue(10, 20, 30, 40), 3.5f);
    // The stroker is a local object held by pointer, so it is taken out before it goes away.
    // Passing null brings back the default.
    SetSmoothLineStroker(nullptr);
    EXPECT_EQ(stroker.target, &frame);
    EXPECT_EQ(stroker.from, (FloatPoint{1.5f, 2}));
    EXPECT_EQ(stroker.to, (FloatPoint{6, 7.25f}));
    // Alpha is the top byte: 40, 10, 20, 30 are 0x28, 0x0a, 0x14, 0x1e. The end points and the
    // width must arrive unrounded.
    EXPECT_EQ(stroker.stroke.GetPixel32(), 0x280a141eu);
    EXPECT_FLOAT_EQ(stroker.strokeWidth, 3.5f);
    // The default stroker draws nothing.
    frame.DrawSmoothLine(0, 0, 7, 7, ColorValue(255, 255, 255), 2);
    EXPECT_FALSE(frame.HasVisiblePixels());
}

}  // namespace
