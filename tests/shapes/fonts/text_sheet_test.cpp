// A sheet of wrapped text in the three justifications, checked line by line and written as a PNG
// ("text_sheet.png"; copied into the folder that PARVEL_TEST_PICTURES names, when set, to be
// looked at).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "shapes/fonts/font.h"
#include "support/frames/netpbm_tool.h"
#include "support/game_folder.h"
#include "support/shapes/font_fixtures.h"

namespace {

constexpr std::int32_t kBoxWidth = 190;
constexpr std::int32_t kBoxGap = 20;
constexpr std::int32_t kTop = 10;
constexpr std::int32_t kMargin = 6;
constexpr std::int32_t kSlack = 3;  // side bearings of the glyphs at the ends of a line
// Number of rows above the baseline that are searched for ink. A taller band would run into glyphs
// of the neighbouring line.
constexpr std::int32_t kBaselineRows = 3;

const char* const kText =
    "Pieces arrive on the conveyor; drag one onto the board, turn it, and drop it where its "
    "cells cover open cells of the same kind.\nA glyph whose cells are all filled reveals its "
    "picture word by word.";

// The columns of the band of rows whose pixels differ from the background, within [left, right).
std::pair<std::int32_t, std::int32_t> InkedSpan(const CFrame& sheet, std::int32_t top,
                                                std::int32_t bottom, std::int32_t left,
                                                std::int32_t right) {
    // A band without ink returns -1 for both ends. Otherwise the second value is one past the last
    // inked column, so the pair is half open like the limits passed in.
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = left; x < right; ++x) {
            // Looking at one channel is enough because the sheet is white and the text colour has
            // 140 there. The grey frame would count as ink too, so callers must keep the search
            // inside it.
            if (sheet.PixelAddress(x, y)[0] != 255) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x + 1);
            }
        }
    }
    return {first, last};
}

// Writes the sheet as a PAM file and has pamtopng turn it into a PNG; either step failing gives
// false. The copy for viewing is a convenience: its error code is dropped, so a missing folder
// does not fail the test.
bool WritePng(const CFrame& sheet, const std::string& name) {
    fixtures::NetpbmImage image;
    image.width = sheet.GetWidth();
    image.height = sheet.GetHeight();
    image.depth = 3;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* pixel = sheet.PixelAddress(x, y);
            // Pixels are stored blue first, while PAM wants red first, hence the reversed order.
            // The fourth byte is left out to match the depth of 3.
            image.samples.insert(image.samples.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    if (!fixtures::WritePam(name + ".pam", image) ||
        !fixtures::RunNetpbm({"pamtopng"}, name + ".pam", name + ".png"))
        return false;
    if (const char* folder = std::getenv("PARVEL_TEST_PICTURES")) {
        std::error_code error;
        std::filesystem::copy_file(fixtures::GetGamePath(name + ".png"),
                                   std::filesystem::path(folder) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    return true;
}

class TextSheetTest : public fixtures::FontTest {};

// Draws the same 60 characters each time it is called. The font is local on purpose of the
// comparison: its glyphs are made anew under the bit depth and run coding in force at the call,
// where a shared font would bring along glyphs made earlier.
void DrawSample(CFrame& sheet) {
    CFont font;
    font.ResetToDefaults();
    font.SetGeneratedColor(ColorValue(200, 60, 20));
    sheet.Create(240, 60, 32);
    sheet.Fill(ColorValue(255, 255, 255, 255));
    (void)font.DrawWrappedText(&sheet, 120, 4, DString(kText).Left(60), 220, 1, kAlignCenter);
}

// The game keeps glyphs run-coded at 24 bits; drawn, they look as the plain 32-bit ones do.
TEST_F(TextSheetTest, RunCodedGlyphsOfTheScreenDepthDrawAsThePlainOnes) {
    CFrame plain;
    // The plain sheet has to be drawn before the two settings below change, since they decide in
    // which form new glyphs are made.
    DrawSample(plain);
    SetDefaultBitDepth(24);
    SetRunLengthEnabled(true);
    CFrame coded;
    DrawSample(coded);
    std::uint32_t worst = 0;
    for (std::uint32_t y = 0; y < plain.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < plain.GetWidth(); ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const int difference =
                    plain.PixelAddress(x, y)[channel] - coded.PixelAddress(x, y)[channel];
                // Only the largest difference of one colour channel is kept. The two sheets may
                // differ by up to 8 of 255 in a channel and need not be identical.
                worst = std::max<std::uint32_t>(worst, std::abs(difference));
            }
        }
    }
    EXPECT_TRUE(plain.HasVisiblePixels());
    EXPECT_LE(worst, 8u);
    EXPECT_TRUE(WritePng(coded, "text_sample_coded"));
}

TEST_F(TextSheetTest, WrappedLinesKeepToTheirJustification) {
    CFont font;
    font.ResetToDefaults();
    font.SetPointSize(13);
    font.SetGeneratedColor(ColorValue(30, 40, 140));
    CFrame sheet;
    // Three boxes with a gap before, between and after them: 3 * 190 + 4 * 20 = 650 columns.
    sheet.Create(3 * kBoxWidth + 4 * kBoxGap, 260, 32);
    sheet.Fill(ColorValue(255, 255, 255, 255));

    // The distance from one line to the next. The 2 must equal layout.spacing below, or the bands
    // searched for ink drift away from the lines with each line.
    const std::int32_t advance = font.GetLineHeight() + 2;
    const std::uint32_t justifications[] = {kAlignLeft, kAlignCenter, kAlignRight};
    for (std::int32_t column = 0; column < 3; ++column) {
        // The boxes start at columns 20, 230 and 440.
        const std::int32_t boxLeft = kBoxGap + column * (kBoxWidth + kBoxGap);
        // The frame is drawn one pixel outside the box, so a search that starts at boxLeft does
        // not take it for ink.
        sheet.DrawRectOutlineLTRB(boxLeft - 1, kTop - 1, boxLeft + kBoxWidth + 1, 250,
                                  ColorValue(200, 200, 200, 255));
        TextBoxLayout layout;
        layout.width = kBoxWidth;
        layout.spacing = 2;
        layout.firstJustification = layout.otherJustification = justifications[column];
        layout.firstLeftMargin = layout.otherLeftMargin = kMargin;
        layout.firstRightMargin = layout.otherRightMargin = kMargin;
        const DString text(kText);
        const std::uint32_t lines = font.DrawTextInBox(&sheet, boxLeft, kTop, text, layout);
        ASSERT_GE(lines, 6u);
        // Counting the lines and drawing them must break the text at the same places; a caller who
        // sizes a box by the count would otherwise cut off text.
        EXPECT_EQ(font.GetWrappedLineCount(text, layout), lines);
        EXPECT_LE(font.GetWrappedTextWidth(text, layout), kBoxWidth - kMargin);

        const std::int32_t inner = boxLeft + kMargin;
        const std::int32_t innerRight = boxLeft + kBoxWidth - kMargin;
        for (std::uint32_t line = 0; line < lines; ++line) {
            // The rows just above the baseline, which every letter inks and no neighbouring
            // line reaches (lines are closer than their glyphs are high).
            const std::int32_t baseline =
                kTop + static_cast<std::int32_t>(line) * advance + font.GetLineHeight();
            const auto [first, last] =
                InkedSpan(sheet, baseline - kBaselineRows, baseline, boxLeft, innerRight);
            SCOPED_TRACE(testing::Message() << "column " << column << " line " << line);
            // This also catches an empty band: its -1 lies below the smallest limit, 20 + 6 - 3 =
            // 23. The ASSERT stops there, since the checks after it mean nothing without ink.
            ASSERT_GE(first, inner - kSlack);
            EXPECT_LE(last, innerRight + kSlack);
            if (justifications[column] == kAlignLeft) {
                EXPECT_LE(first, inner + kSlack);
            } else if (justifications[column] == kAlignRight) {
                EXPECT_GE(last, innerRight - kSlack);
            } else {
                // Comparing sums avoids halving: for the first box the inner edges add up to 26 +
                // 204 = 230, and so must the ends of a centred line. A sum carries the error of
                // both ends, so the slack is doubled.
                EXPECT_NEAR(first + last, inner + innerRight, 2 * kSlack);
            }
        }
    }
    EXPECT_TRUE(WritePng(sheet, "text_sheet"));
}

}  // namespace
