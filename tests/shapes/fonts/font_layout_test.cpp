/*
 * Checks how fonts split text into lines, place those lines and measure them, from FitLine up to
 * whole text boxes, and when a computed layout is reused. All but the last test use a box font
 * with glyphs of one fixed width, so the expected numbers can be worked out by hand; several read
 * the placement back from the inked columns of one canvas row. The last test needs glyphs that
 * grow with the point size and so takes a real CFont.
 */
#include <gtest/gtest.h>

#include "frames/frame.h"
#include "shapes/fonts/font.h"
#include "support/foundation/dstring_printing.h"
#include "support/shapes/font_fixtures.h"

namespace {

using fixtures::BoxFont;

// Every glyph 5 pixels wide. The box font has no face, so its line height is 0 and the spacing
// alone moves from one line to the next.
class FontLayoutTest : public fixtures::FontTest {
protected:
    void SetUp() override {
        fixtures::FontTest::SetUp();
        m_Font.ResetToDefaults();
    }

    // gtest builds a new fixture object for each test, so no layout or compute count carries over
    // from one test to the next.
    BoxFont m_Font;
};

TEST_F(FontLayoutTest, FitLineTakesWholeWordsThatStayBelowTheWidth) {
    struct Case {
        const char* text;
        std::uint32_t width;
        bool breakAnywhere;
        // Characters used up, including the spaces or the line feed that end the line but are left
        // out of its text: "hello world" at 50 takes 6 and yields "hello".
        std::uint32_t taken;
        const char* line;
    };
    // The width is an exclusive limit. Six glyphs are 30 wide, so a width of 30 takes five of them
    // and 31 takes six; a single glyph of 5 does not fit a width of 5.
    const Case cases[] = {
        {"hello world", 50, false, 6, "hello"},
        {"hello world", 56, false, 11, "hello world"},
        {"ab\ncd", 100, false, 3, "ab"},
        {"\ncd", 100, false, 1, ""},
        {"a   b", 100, false, 5, "a   b"},
        {"a   ", 100, true, 4, "a"},
        {"abcdefghij", 30, false, 0, ""},
        {"abcdefghij", 30, true, 5, "abcde"},
        {"abcdefghij", 31, true, 6, "abcdef"},
        // A word too long for the line is broken also when a line feed ends it.
        {"abcdefghij\nxyz", 30, true, 5, "abcde"},
        {"abcdefghij\nxyz", 30, false, 0, ""},
        {"", 30, true, 0, ""},
        {"abc", 0, true, 0, ""},
        {"abc", 5, true, 0, ""},
    };
    for (const Case& c : cases) {
        // Starts with other text to show that the line is overwritten even when nothing is taken.
        DString line("unchanged");
        EXPECT_EQ(m_Font.FitLine(DString(c.text), c.width, &line, c.breakAnywhere), c.taken)
            << c.text << " " << c.width;
        EXPECT_EQ(line, DString(c.line)) << c.text << " " << c.width;
    }
}

TEST_F(FontLayoutTest, InsertedBreaksDropTrailingSpacesAndEndNoLine) {
    struct Case {
        const char* text;
        std::uint32_t width;
        const char* wrapped;
        std::uint32_t lines;
    };
    // "one two" is 35 wide, yet at 40 the break comes after "one": with the space behind "two" the
    // text reaches 40, which is no longer below the width. In the last case not even one glyph
    // fits, and the result is empty text with no lines instead of an endless loop.
    const Case cases[] = {
        {"one two three", 40, "one\ntwo\nthree", 3},
        {"one two  ", 40, "one\ntwo", 2},
        {"ab\n\ncd", 100, "ab\n\ncd", 3},
        {"abcdefghij\nxyz", 30, "abcde\nfghij\nxyz", 3},
        {"abc", 5, "", 0},
    };
    for (const Case& c : cases) {
        DString out;
        m_Font.InsertLineBreaks(out, DString(c.text), c.width);
        EXPECT_EQ(out, DString(c.wrapped)) << c.text;
        EXPECT_EQ(m_Font.CountWrappedLines(c.text, c.width), c.lines) << c.text;
    }
}

TEST_F(FontLayoutTest, MultiLineTextCountsItsLinesAtLineFeeds) {
    const std::int32_t advance = m_Font.GetLineHeight() + 2;
    // The spacing is counted after the last line too, so two lines give twice the advance, unlike
    // the wrapped heights further down.
    EXPECT_EQ(m_Font.GetMultiLineTextHeight(DString("a\nb"), 2),
              static_cast<std::uint32_t>(2 * advance));
    // The widest line counts: "abcd" is 4 * 5 = 20, and the empty line after the last feed adds
    // nothing.
    EXPECT_EQ(m_Font.GetMultiLineTextWidth(DString("ab\nabcd\n")), 20u);
    EXPECT_EQ(m_Font.GetMultiLineTextWidth(DString("")), 0u);

    CFrame canvas;
    canvas.Create(100, 60, 32);
    std::int32_t endY = 0;
    // Drawing makes no line of what follows a final line feed, while the height measured below for
    // the same text counts two lines. An empty line in the middle is counted by drawing as well.
    EXPECT_EQ(m_Font.DrawMultiLineText(canvas, 0, 3, DString("a\n"), 2, kAlignLeft, &endY), 1u);
    EXPECT_EQ(endY, 3 + advance);
    EXPECT_EQ(m_Font.GetMultiLineTextHeight(DString("a\n"), 2),
              static_cast<std::uint32_t>(2 * advance));
    EXPECT_EQ(m_Font.DrawMultiLineText(canvas, 0, 3, DString("a\n\nb"), 2, kAlignLeft), 3u);
}

TEST_F(FontLayoutTest, WrappedTextSkipsTheSpacesAtEachBreak) {
    CFrame canvas;
    canvas.Create(60, 60, 32);
    const std::int32_t height =
        m_Font.DrawWrappedText(&canvas, 0, 0, DString("aa  bb"), 16, 11, kAlignLeft);
    EXPECT_EQ(height, 2 * 11);
    // The second line starts at the left edge: the spaces before "bb" were skipped.
    EXPECT_EQ(fixtures::InkedColumns(canvas, 12), std::make_pair(0, 10));
    // Without a canvas nothing is drawn, but the same height comes back, so callers can measure
    // first.
    EXPECT_EQ(m_Font.DrawWrappedText(nullptr, 0, 0, DString("aa  bb"), 16, 11, kAlignLeft), height);
}

TEST_F(FontLayoutTest, IndentedWrappingNarrowsOnlyTheCountedLines) {
    CFrame canvas;
    canvas.Create(60, 80, 32);
    const std::int32_t height =
        m_Font.DrawWrappedTextIndented(canvas, 0, 0, "aa bb cc", 21, 10, 1, 10, kAlignLeft);
    EXPECT_EQ(height, 3 * 10);
    EXPECT_EQ(fixtures::InkedColumns(canvas, 1), std::make_pair(10, 20));
    EXPECT_EQ(fixtures::InkedColumns(canvas, 11), std::make_pair(0, 10));
}

TEST_F(FontLayoutTest, BoxesJustifyEachLineInsideItsMargins) {
    CFrame canvas;
    canvas.Create(120, 60, 32);
    TextBoxLayout layout;
    layout.width = 40;
    layout.spacing = 10;
    layout.firstJustification = kAlignRight;
    layout.otherJustification = kAlignCenter;
    EXPECT_EQ(m_Font.DrawTextInBox(&canvas, 10, 0, DString("aaaaa bbbbb"), layout), 2u);
    EXPECT_EQ(fixtures::InkedColumns(canvas, 1), std::make_pair(25, 50));
    // Centring leaves 40 - 25 = 15 pixels to share; the half is rounded up to 8, so the line
    // starts at 10 + 8 = 18.
    EXPECT_EQ(fixtures::InkedColumns(canvas, 11), std::make_pair(18, 43));
}

TEST_F(FontLayoutTest, ANarrowFirstLineMovesAWordDownInsteadOfBreakingIt) {
    TextBoxLayout layout;
    layout.width = 60;
    layout.spacing = 10;
    layout.firstLeftMargin = 40;
    const DString text("abcdef");
    // Only 60 - 40 = 20 pixels are left on the first line and the word needs 30, so that line
    // stays empty and the word goes whole onto the second.
    EXPECT_EQ(m_Font.DrawTextInBox(nullptr, 0, 0, text, layout), 2u);
    // The empty first line adds nothing to the width, not even its margin of 40.
    EXPECT_EQ(m_Font.GetWrappedTextWidth(text, layout), 30);
    EXPECT_EQ(m_Font.GetWrappedTextHeight(text, layout), 10);
    // An empty paragraph gives no line, or one empty line under a narrower first line.
    layout.firstLeftMargin = 0;
    EXPECT_EQ(m_Font.DrawTextInBox(nullptr, 0, 0, DString("A\n\nB"), layout), 2u);
    layout.firstLeftMargin = 40;
    EXPECT_EQ(m_Font.DrawTextInBox(nullptr, 0, 0, DString(""), layout), 1u);
}

TEST_F(FontLayoutTest, BoxExtentsFollowTheJustification) {
    struct Case {
        std::uint32_t justification;
        // Right edge of the furthest line, measured from the left of the box and not from the
        // margin. Centred, 37.5 is rounded down to 37, which gives 47.
        std::int32_t widest;
    };
    // "abc" is 15 wide in a line of 60 after a left margin of 10.
    const Case cases[] = {{kAlignLeft, 25}, {kAlignCenter, 10 + (15 + 60) / 2}, {kAlignRight, 70}};
    for (const Case& c : cases) {
        TextBoxLayout layout;
        layout.width = 80;
        layout.spacing = 3;
        layout.firstJustification = layout.otherJustification = c.justification;
        layout.firstLeftMargin = layout.otherLeftMargin = 10;
        layout.firstRightMargin = layout.otherRightMargin = 10;
        const DString text("abc\nab");
        EXPECT_EQ(m_Font.GetWrappedTextWidth(text, layout), c.widest) << c.justification;
        EXPECT_EQ(m_Font.GetWrappedLineCount(text, layout), 2u);
        // Spacing only between the lines.
        EXPECT_EQ(m_Font.GetWrappedTextHeight(text, layout), 3);
    }
}

TEST_F(FontLayoutTest, TheLayoutCacheIsKeyedOnTheTextObjectItsContentAndValues) {
    TextBoxLayout layout;
    layout.width = 40;
    const DString text("aa bb cc dd");
    const std::int32_t height = m_Font.GetWrappedTextHeight(text, layout);
    // Taken after the first measurement, so the checks below see only computations that come
    // later. The line count and the repeated height must both be answered from the layout already
    // there.
    const std::uint32_t computed = m_Font.GetLayoutComputeCount();
    EXPECT_EQ(m_Font.GetWrappedLineCount(text, layout), 2u);
    EXPECT_EQ(m_Font.GetWrappedTextHeight(text, layout), height);
    EXPECT_EQ(m_Font.GetLayoutComputeCount(), computed);

    // Equal content in another object still costs a new computation.
    const DString sameContent("aa bb cc dd");
    EXPECT_EQ(m_Font.GetWrappedTextHeight(sameContent, layout), height);
    EXPECT_EQ(m_Font.GetLayoutComputeCount(), computed + 1);
    layout.spacing = 1;
    (void)m_Font.GetWrappedTextHeight(sameContent, layout);
    EXPECT_EQ(m_Font.GetLayoutComputeCount(), computed + 2);
    EXPECT_EQ(m_Font.GetWrappedTextHeightA("", layout), 0);
}

TEST_F(FontLayoutTest, DroppingTheGlyphsForgetsTheLayout) {
    CFont font;
    font.ResetToDefaults();
    TextBoxLayout layout;
    layout.width = 80;
    // The same text object and layout values are used before and after the size change, so a
    // layout kept from the smaller size would return the old height.
    const DString text("The quick brown fox jumps over the lazy dog");
    const std::int32_t small = font.GetWrappedTextHeight(text, layout);
    font.SetPointSize(24);
    const std::int32_t large = font.GetWrappedTextHeight(text, layout);
    EXPECT_GT(large, small);
    const auto lines = static_cast<std::int32_t>(font.GetWrappedLineCount(text, layout));
    EXPECT_GT(lines, 2);
    EXPECT_EQ(large, lines * font.GetLineHeight());
    layout.spacing = 4;
    // Spacing falls between lines only, so n lines get n - 1 gaps of 4 pixels.
    EXPECT_EQ(font.GetWrappedTextHeight(text, layout),
              lines * font.GetLineHeight() + (lines - 1) * 4);
}

}  // namespace
