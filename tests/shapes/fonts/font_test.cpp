/*
 * Checks how a font makes, keeps and drops its glyphs, and where it puts them when text is
 * measured, aligned, underlined, cleared or marked. Real glyphs serve where only relations matter,
 * such as equal widths or a lower ink row; BoxFont, with widths the test can set, serves where
 * exact columns are expected. Drawing goes to a small 32-bit canvas, whose fourth byte per pixel
 * tells ink from empty ground. The marking test also replaces process-wide queries and the clock,
 * and puts them back at its end.
 */
#include "shapes/fonts/font.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "frames/frame.h"
#include "frames/stand_alone_frame.h"
#include "pixels/blit_type_list.h"
#include "platform/clock.h"
#include "shapes/fonts/font_face.h"
#include "shapes/fonts/font_preview.h"
#include "support/shapes/font_fixtures.h"

namespace {

using fixtures::BoxFont;
using fixtures::InkedColumns;

class FontTest : public fixtures::FontTest {
protected:
    // The base fixture is set up first, then the font gets its defaults, so each test starts at 12
    // points with no glyph made and a canvas of 200 by 40.
    void SetUp() override {
        fixtures::FontTest::SetUp();
        m_Font.ResetToDefaults();
        m_Canvas.Create(200, 40, 32);
    }

    CFont m_Font;
    CFrame m_Canvas;
};

TEST_F(FontTest, DefaultsNameTheDefaultFamilyAndTheTransparentMask) {
    EXPECT_EQ(FontFamilyList().GetName(m_Font.GetFontFamily()),
              std::string_view("Resources/Fonts/!default.ttf"));
    EXPECT_EQ(m_Font.GetBlitType(), FindBlitType("Transparent Mask"));
    EXPECT_EQ(m_Font.GetPointSize(), 12u);
    EXPECT_FALSE(m_Font.HasFace());
}

TEST_F(FontTest, TheGlyphTableGrowsToTheCodeAndNeverShrinks) {
    EXPECT_EQ(m_Font.GetGlyphCapacity(), 256u);
    ASSERT_NE(m_Font.GetGlyph(300), nullptr);
    // Growth is to the code plus one and no further: code 300 needs 301 slots. A smaller code
    // afterwards, or dropping the glyphs, leaves the table at that size.
    EXPECT_EQ(m_Font.GetGlyphCapacity(), 301u);
    ASSERT_NE(m_Font.GetGlyph(5), nullptr);
    EXPECT_EQ(m_Font.GetGlyphCapacity(), 301u);
    // A glyph is made once.
    EXPECT_EQ(m_Font.GetGlyph(300), m_Font.GetGlyph(300));
    m_Font.DropGlyphs();
    EXPECT_EQ(m_Font.CountGeneratedGlyphs(), 0u);
    EXPECT_FALSE(m_Font.HasFace());
    EXPECT_EQ(m_Font.GetGlyphCapacity(), 301u);
}

TEST_F(FontTest, AllCapsSharesOneGlyphBetweenTheTwoCases) {
    m_Font.SetGenerateAllCaps(true);
    m_Font.DrawTextA(m_Canvas, 0, 0, "abc");
    m_Font.DrawTextA(m_Canvas, 0, 20, "ABC");
    // Six letters are drawn but only three glyphs exist, because with all caps on a lower-case
    // code and its capital lead to the same glyph.
    EXPECT_EQ(m_Font.CountGeneratedGlyphs(), 3u);
    EXPECT_EQ(m_Font.GetGlyph('a'), m_Font.GetGlyph('A'));
}

TEST_F(FontTest, CodesBelowTwentyHaveNoWidthAndAreNeverDrawn) {
    EXPECT_EQ(m_Font.GetCharWidth(19), 0u);
    EXPECT_EQ(m_Font.GetGlyphOrNull(19), nullptr);
    EXPECT_NE(m_Font.GetGlyphOrNull(20), nullptr);
    // Control codes inside a text add nothing to its width, so the codes 1 and 2 around "Hi" must
    // not show in the measurement.
    EXPECT_EQ(m_Font.GetTextWidthA("\x01H\x02i"), m_Font.GetTextWidthA("Hi"));
    EXPECT_EQ(m_Font.CountGeneratedGlyphs(), 3u);  // 20, H and i
    // The last of these codes, 0x13, is 19, the highest one that is not drawn.
    m_Font.DrawTextA(m_Canvas, 0, 0, "\x01\x05\x13");
    EXPECT_FALSE(m_Canvas.HasVisiblePixels());
    // Counting printable characters uses a higher limit than drawing: 0x1f is 31 and is not
    // counted, though it lies above 19. Only the space and '!' count.
    EXPECT_EQ(CFont::CountPrintableChars(DString("\x01\x1f !")), 2u);
}

TEST_F(FontTest, LineHeightIsAscentLessDescentPlusOneFromTheFirstCall) {
    // Asked before the test requests a glyph, so the font must work out its metrics by itself; the
    // call at the end shows that the value does not shift once glyphs exist.
    const std::int32_t first = m_Font.GetLineHeight();
    const CFrame* glyph = m_Font.GetGlyph('A');
    ASSERT_NE(glyph, nullptr);
    const auto ascent = static_cast<std::int32_t>(m_Font.GetHeight());
    EXPECT_GT(ascent, 0);
    EXPECT_EQ(first, ascent + glyph->GetOriginY());
    EXPECT_EQ(m_Font.GetLineHeight(), first);
}

TEST_F(FontTest, ALatinOneByteIsItsOwnCodeAndPrintable) {
    const DString text("\xe9");
    EXPECT_EQ(CFont::CountPrintableChars(text), 1u);
    EXPECT_EQ(m_Font.GetTextWidth(text), m_Font.GetCharWidth(0xE9));
    m_Font.DrawText(m_Canvas, 10, 5, text);
    EXPECT_NE(m_Font.GetGlyph(0xE9), nullptr);
    EXPECT_TRUE(m_Canvas.HasVisiblePixels());
}

TEST_F(FontTest, WideTextIsMeasuredAndDrawnLikeNarrowText) {
    const DString narrow("Wave");
    const DString wide(u"Wave");
    ASSERT_TRUE(wide.IsWide());
    EXPECT_EQ(m_Font.GetTextWidth(wide), m_Font.GetTextWidth(narrow));
    CFrame other;
    other.Create(200, 40, 32);
    m_Font.DrawText(m_Canvas, 3, 4, narrow);
    m_Font.DrawText(other, 3, 4, wide);
    // One comparison covers the whole canvas, 200 by 40 pixels of 4 bytes, so a shift by a single
    // column in the wide path would fail.
    EXPECT_EQ(std::memcmp(m_Canvas.GetPixels(), other.GetPixels(), 200 * 40 * 4), 0);
}

TEST_F(FontTest, SettersDropTheGlyphsButColourAndBlitTypeKeepThem) {
    ASSERT_NE(m_Font.GetGlyph('A'), nullptr);
    // Setting the size the font already has still drops the glyphs: the setter does not compare
    // the values first.
    m_Font.SetPointSize(m_Font.GetPointSizeValue());
    EXPECT_EQ(m_Font.CountGeneratedGlyphs(), 0u);

    ASSERT_NE(m_Font.GetGlyph('A'), nullptr);
    m_Font.SetGeneratedColor(ColorValue(255, 0, 0));
    m_Font.SetBlitTypeIndex(1);
    // Colour and blit type may change while glyphs are held, so the glyph for 'A' must survive
    // both setters.
    EXPECT_EQ(m_Font.CountGeneratedGlyphs(), 1u);
    EXPECT_EQ(m_Font.GetBlitType(), GetBlitTypeAt(1));
}

TEST_F(FontTest, ScalingAlwaysStartsFromTheFirstSize) {
    m_Font.ScalePointSize(2);
    EXPECT_EQ(m_Font.GetPointSizeValue(), 24);
    // The factor applies to the first size of 12 and not to the current 24: 12 * 1.5 is 18,
    // whereas scaling in succession would give 36. Repeated scaling therefore cannot build up
    // rounding errors.
    m_Font.ScalePointSize(1.5f);
    EXPECT_EQ(m_Font.GetPointSizeValue(), 18);
}

TEST_F(FontTest, SetFromTextReadsTheLinesOfAFontObject) {
    EXPECT_TRUE(m_Font.SetFromText("Point Size=20\nGenerate All Caps=1\nFont Family=Mono.ttf\n"));
    EXPECT_EQ(m_Font.GetPointSize(), 20u);
    EXPECT_EQ(m_Font.GetGlyph('a'), m_Font.GetGlyph('A'));
    // The text names the family as "Mono.ttf", and the family list holds it with "Resources/" in
    // front.
    EXPECT_EQ(FontFamilyList().GetName(m_Font.GetFontFamily()),
              std::string_view("Resources/Mono.ttf"));
}

TEST_F(FontTest, CopyStyleTakesSizeColourAndCapsButKeepsTheGlyphs) {
    CFont other;
    other.ResetToDefaults();
    other.SetPointSize(30);
    other.SetGeneratedColor(ColorValue(1, 2, 3));
    other.SetGenerateAllCaps(true);
    const CFrame* before = m_Font.GetGlyph('X');
    m_Font.CopyStyleFrom(other);
    EXPECT_EQ(m_Font.GetPointSize(), 30u);
    EXPECT_EQ(m_Font.GetGeneratedColor().GetBlue(), 3);
    // The same pointer comes back although the size is now 30, so a glyph made before the copy
    // stays in use. A caller who wants glyphs in the new size must drop the old ones.
    EXPECT_EQ(m_Font.GetGlyph('X'), before);
}

TEST_F(FontTest, InkBottomIsTheLowestInkedRow) {
    EXPECT_EQ(m_Font.GetInkBottom(""), 0);
    const std::int32_t flat = m_Font.GetInkBottom("ace");
    // 'g' and 'y' reach below the baseline while "ace" does not, which is why the second text must
    // end on a lower row. An empty text gives 0.
    const std::int32_t deep = m_Font.GetInkBottom("agy");
    EXPECT_GT(flat, 0);
    EXPECT_GT(deep, flat);
    EXPECT_EQ(m_Font.GetInkBottom(DString(u"agy")), deep);
}

// Alignment and fixed advance, with glyph widths 7, 8 and 9 and a '8' of width 10.
TEST_F(FontTest, AlignmentAndFixedAdvancePlaceEveryGlyph) {
    BoxFont font;
    font.ResetToDefaults();
    font.SetWidth('a', 7);
    font.SetWidth('b', 8);
    font.SetWidth('c', 9);
    font.SetWidth('8', 10);
    struct Case {
        std::uint32_t alignment;
        std::uint32_t fixedCode;
        std::int32_t left;
        std::int32_t right;
    };
    // The widths add up to 24, so centring on 100 starts at 88 and right alignment at 76. With '8'
    // as fixed code each glyph gets 10 columns, 30 in all: centred text starts at 85, and 'a' sits
    // (10 - 7) / 2 = 1 column in, at 86. 'c' starts its cell at 105 with no offset and ends at
    // 114. The unknown alignment 7 behaves as left.
    const Case cases[] = {
        {kAlignLeft, 0, 100, 124},    {kAlignCenter, 0, 88, 112}, {kAlignRight, 0, 76, 100},
        {kAlignCenter, '8', 86, 114}, {kAlignRight, '8', 71, 99}, {7, 0, 100, 124},
    };
    for (const Case& c : cases) {
        m_Canvas.Clear();
        font.DrawTextA(m_Canvas, 100, 2, "abc", c.alignment, c.fixedCode);
        EXPECT_EQ(InkedColumns(m_Canvas, 3), std::make_pair(c.left, c.right))
            << c.alignment << " " << c.fixedCode;
    }
    // With the fixed advance 'b' sits in the middle of its 10 columns.
    m_Canvas.Clear();
    font.DrawTextA(m_Canvas, 100, 2, "b", kAlignLeft, '8');
    // The spare 10 - 8 = 2 columns are halved, so the ink covers 101 up to, but not including,
    // 109.
    EXPECT_EQ(InkedColumns(m_Canvas, 3), std::make_pair(101, 109));
}

TEST_F(FontTest, TheUnderlineRunsUnderTheAlignedText) {
    BoxFont font;
    font.ResetToDefaults();
    font.SetUnderline(true);
    // The line is expected one point size below the top of the text, here in row 2 + 12 = 14.
    const std::int32_t lineRow = 2 + static_cast<std::int32_t>(font.GetPointSize());
    font.DrawTextA(m_Canvas, 100, 2, "abcd", kAlignRight);
    const auto [left, right] = InkedColumns(m_Canvas, lineRow);
    // Four glyphs of 5 columns end at 100, so the line has to start at 80. Its right end may run
    // one column over.
    EXPECT_EQ(left, 80);
    EXPECT_GE(right, 100);
    EXPECT_LE(right, 101);
}

TEST_F(FontTest, ClearingTakesTheAlignedTextsRectangle) {
    BoxFont font;
    font.ResetToDefaults();
    m_Canvas.Fill(ColorValue(9, 9, 9, 255));
    font.ClearNumberArea(m_Canvas, 50, 4, 1234, kAlignCenter);
    // The cleared gap lies inside the canvas, so the outermost inked columns are still 0 and 200;
    // the loop below is what measures the gap.
    EXPECT_EQ(InkedColumns(m_Canvas, 4), std::make_pair(0, 200));
    std::int32_t cleared = 0;
    for (std::int32_t x = 0; x < 200; ++x)
        cleared += m_Canvas.PixelAddress(x, 4)[3] == 0 ? 1 : 0;
    // Four digits of 5 columns make 20, centred on 50: columns 40 to 59 lose their alpha and
    // column 60 keeps it. Downwards the rectangle ends after 12 rows, the point size, so row 16 is
    // untouched.
    EXPECT_EQ(cleared, 20);
    EXPECT_EQ(m_Canvas.PixelAddress(40, 4)[3], 0);
    EXPECT_NE(m_Canvas.PixelAddress(60, 4)[3], 0);
    EXPECT_NE(m_Canvas.PixelAddress(40, 4 + 12)[3], 0);
}

bool MarkingOn() {
    return true;
}

TEST_F(FontTest, MarkingFlashesUntranslatedTextButNotItsDigits) {
    BoxFont font;
    font.ResetToDefaults();
    // Localised text carries a code 1 before each character; "ok" and the space did not come
    // through the table.
    const char* text = "\x01H\x01i ok 42";
    // Each x is the middle of a 5-column cell. The code 1 takes no cell, so 'H' covers 0 to 4 and
    // is sampled at 2, 'i' at 7, and "42" at 32 and 37.
    const std::pair<std::int32_t, bool> expectedShown[] = {{2, true},   {7, true},   {12, false},
                                                           {17, false}, {22, false}, {27, false},
                                                           {32, true},  {37, true}};
    // With the clock under manual control the flashing phase changes only when the test advances
    // it, so the result does not depend on how fast the test runs.
    platform::Clock::SetManual(true);
    SetTextMarkingQuery(&MarkingOn);
    font.DrawTextA(m_Canvas, 0, 0, text);
    for (auto [x, shown] : expectedShown)
        EXPECT_EQ(m_Canvas.PixelAddress(x, 1)[3] != 0, shown) << x;

    // Every other 64 ms all of it shows, and so it does while the editor is open.
    platform::Clock::Advance(std::chrono::milliseconds(64));
    m_Canvas.Clear();
    font.DrawTextA(m_Canvas, 0, 0, text);
    EXPECT_EQ(InkedColumns(m_Canvas, 1), std::make_pair(0, 40));
    platform::Clock::Advance(std::chrono::milliseconds(64));
    // The second step of 64 ms leads back to the phase that hides text, so it is the editor query
    // alone that makes everything show here.
    SetEditorActiveQuery([] { return true; });
    m_Canvas.Clear();
    font.DrawTextA(m_Canvas, 0, 0, text);
    EXPECT_EQ(InkedColumns(m_Canvas, 1), std::make_pair(0, 40));
    // The queries and the manual clock are process-wide and would reach into later tests. The
    // checks above are all EXPECT, which do not return early, so these lines are reached after a
    // failed check too.
    SetEditorActiveQuery(nullptr);
    SetTextMarkingQuery(nullptr);
    platform::Clock::SetManual(false);
}

TEST_F(FontTest, ThePreviewGridHoldsEveryCodeOfBothFonts) {
    CFont windowFont;
    windowFont.ResetToDefaults();
    windowFont.SetPointSize(8);
    CFrame grid;
    DrawFontPreviewGrid(grid, m_Font, windowFont);
    ASSERT_GT(grid.GetWidth(), 0u);
    EXPECT_EQ(grid.GetWidth() % 16, 0u);
    // The grid has 16 columns and 16 rows for 256 codes, and each row is as high as both point
    // sizes together: 16 * (12 + 8) = 320.
    EXPECT_EQ(grid.GetHeight(), 16u * (12 + 8));
    EXPECT_NE(grid.PixelAddress(0, 0)[3], 0);
    // Codes 0 to 19 have no glyph, which leaves at least 236 that drawing the grid must have
    // generated.
    EXPECT_GE(m_Font.CountGeneratedGlyphs(), 256u - 20u);
}

}  // namespace
