/*
 * Draws one square with and without edge numbers and compares the non-black pixels, to show that
 * the numbers come from the installed painter and its font. Each count uses a fresh frame, so the
 * difference between two counts is the ink of the numbers. The painter is a shared setting, so the
 * previous one is kept and put back at the end.
 */
#include "app/polygon_label_painter.h"

#include <gtest/gtest.h>

#include <memory>

#include "frames/frame.h"
#include "support/shapes/font_fixtures.h"

namespace {

// How many pixels of the frame are not black.
int InkedPixels(const CFrame& frame) {
    int inked = 0;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
            ColorValue colour;
            if (frame.GetPixelColor(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                    colour) &&
                (colour.GetRed() | colour.GetGreen() | colour.GetBlue()) != 0)
                ++inked;
        }
    return inked;
}

TEST(PolygonLabelPainter, EdgeNumbersAreWrittenInTheInstalledFont) {
    fixtures::BoxFont font;
    const FloatPoint corners[] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}};
    const Polygon2D square(4, corners);
    const auto draw = [&square](bool numbers) {
        CFrame frame;
        frame.Create(120, 120, 32);
        frame.Fill(ColorValue(0, 0, 0, 255));
        // Offset by 30, the square covers 30 to 90 of the 120 pixels, which leaves a margin on
        // each side.
        square.Draw(frame, FloatPoint{30, 30}, ColorValue(0, 0, 255, 255), numbers, 0);
        return InkedPixels(frame);
    };
    std::unique_ptr<PolygonLabelPainter> previous =
        SetPolygonLabelPainter(std::make_unique<FontPolygonLabelPainter>(&font));
    const int plain = draw(false);
    const int numbered = draw(true);
    // Four numbers of one white box each.
    EXPECT_GE(numbered - plain, 4 * static_cast<int>(fixtures::BoxFont::kBoxHeight));
    // Without a font the painter writes nothing.
    (void)SetPolygonLabelPainter(std::make_unique<FontPolygonLabelPainter>(nullptr));
    EXPECT_EQ(draw(true), plain);
    (void)SetPolygonLabelPainter(std::move(previous));
}

}  // namespace
