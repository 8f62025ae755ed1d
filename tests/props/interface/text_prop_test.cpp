/*
 * Draws the text prop into a test screen and judges it by the pixels that come out, the sizes it
 * measured and the areas it marked dirty. ColouredColumns gives the first coloured column of a row
 * and the one after the last, or -1 for both when the row is blank. In the box font a width can be
 * counted, as n glyphs take 5 * n pixels. Sizes are measured while drawing, so a test draws before
 * it reads them. The dirty-run test compares a prop that has drawn before with a fresh one given
 * the same change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "props/interface/help_text_display.h"
#include "props/interface/text_prop.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"
#include "support/props/interface_fixtures.h"
#include "support/props/prop_fixtures.h"

namespace {

// Every glyph of the box font is this wide and tall.
constexpr std::int32_t kBox = 5;

class TextPropTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        // Glyphs are made for this depth; the screen is 32-bit.
        SetDefaultBitDepth(32);
        m_Text.SetFont(fixtures::BoxFontIndex());
        m_Text.SetPositionInt(IPoint{100, 50});
        m_Screen.Screen().Clear();
    }

    // Draws the prop on a cleared screen.
    void DrawOnClearScreen() {
        m_Screen.Screen().Clear();
        m_Text.Draw();
    }
    const CFrame& Screen() { return m_Screen.Screen(); }

    fixtures::PropTestScreen m_Screen;
    CPropText m_Text;
};

// The extent of what is coloured on the screen: columns and rows.
IRect ColouredExtent(const CFrame& frame) {
    // -1 stands for nothing found yet and stays in all four fields when the frame is blank. Right
    // and bottom are one past the last coloured pixel, so widths and heights are plain
    // differences.
    IRect extent{-1, -1, -1, -1};
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()); ++y) {
        const auto [first, last] = fixtures::ColouredColumns(frame, y);
        if (first < 0)
            continue;
        if (extent.top < 0)
            extent = {first, y, last, y + 1};
        extent = {std::min(extent.left, first), extent.top, std::max(extent.right, last), y + 1};
    }
    return extent;
}

TEST_F(TextPropTest, BreaksLinesAtTheTagInAnyCase) {
    m_Text.SetFont(fixtures::SansFontIndex());
    m_Text.SetDisplayText(DString("HHHH HHHH"));
    DrawOnClearScreen();
    const IRect oneLine = ColouredExtent(Screen());
    m_Text.SetDisplayText(DString("HHHH<bR>HHHH"));
    DrawOnClearScreen();
    const IRect twoLines = ColouredExtent(Screen());
    // The single line holds nine characters and each of the two lines four, so the width must drop
    // below two thirds. A tag printed as text would make the line longer instead.
    EXPECT_LT(twoLines.right - twoLines.left, (oneLine.right - oneLine.left) * 2 / 3);
    EXPECT_GE(twoLines.bottom - twoLines.top, (oneLine.bottom - oneLine.top) * 2);
}

TEST_F(TextPropTest, JustifiesAndCutsToTheWidthWithoutWrapping) {
    m_Text.SetDisplayText(DString("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));  // 150 pixels
    m_Text.SetPositionInt(IPoint{400, 50});
    m_Text.SetMaxTextWidth(100);
    m_Text.SetAllowTextWrapping(false);
    // The position is the anchor: the 100 pixels that are left run from 400, around 400 or up to
    // 400. Centring the uncut 150 pixels would start at 325 instead of 350.
    const std::pair<std::uint32_t, std::pair<int, int>> cases[] = {
        {kAlignLeft, {400, 500}}, {kAlignCenter, {350, 450}}, {kAlignRight, {300, 400}}};
    for (const auto& [justification, columns] : cases) {
        m_Text.SetJustification(justification);
        DrawOnClearScreen();
        EXPECT_EQ(fixtures::ColouredColumns(Screen(), 52), columns) << justification;
        EXPECT_EQ(m_Text.GetMeasuredWidth(), 100);
    }
    // Wrapped instead, the lines stay within the width and run on below.
    m_Text.SetFont(fixtures::SansFontIndex());
    m_Text.SetDisplayText(DString("Some words that do not fit on a line of a hundred pixels"));
    m_Text.SetJustification(kAlignLeft);
    m_Text.SetAllowTextWrapping(true);
    DrawOnClearScreen();
    EXPECT_LE(fixtures::ColouredColumns(Screen(), 52).second, 500);
    EXPECT_GT(m_Text.GetMeasuredHeight(), 2 * static_cast<int>(fixtures::kSansPointSize));
}

TEST_F(TextPropTest, BelowTheScreenNothingIsDrawnOrMeasured) {
    m_Text.SetDisplayText(DString("abc"));
    // Row 601 is below the 600 rows of the screen, so Draw leaves without measuring and the
    // initial values remain. Code that needs the size must have drawn the prop on the screen
    // first.
    m_Text.SetPositionInt(IPoint{100, 601});
    DrawOnClearScreen();
    EXPECT_EQ(m_Text.GetMeasuredWidth(), CPropText::kInitialMeasure);
    EXPECT_EQ(m_Text.GetMeasuredHeight(), CPropText::kInitialMeasure);
    m_Text.SetPositionInt(IPoint{100, 500});
    DrawOnClearScreen();
    EXPECT_EQ(m_Text.GetMeasuredWidth(), 3 * kBox);
}

TEST_F(TextPropTest, AChangedScriptedTextMarksItsOldAndNewExtent) {
    auto script = CTestValueExpression::Text("aaaaaaaaaa");  // 50 pixels
    // The prop takes over the script, so this pointer is how the test changes the text later; it
    // is valid as long as the prop holds the script.
    CTestValueExpression* value = script.get();
    m_Text.SetScriptedText(std::move(script));
    m_Text.Update(0);
    CDirtyRectFrame& screen = m_Screen.Screen();
    screen.ClearOwnDirty();

    m_Text.Update(0);
    EXPECT_FALSE(screen.HasDirty(CDirtyRectFrame::kOwnGrid)) << "the same text";

    // The long text spans columns 100 to 150. Marking just the new extent of the single letter,
    // 100 to 105, would leave nine old letters on the screen.
    for (const char* text : {"a", "aaaaaaaaaa"}) {
        value->value.SetString(DString(text));
        m_Text.Update(0);
        const IRect dirty = fixtures::DirtyUnion(screen);
        // Shrinking marks the old, long extent; growing the new one.
        EXPECT_LE(dirty.left, 100) << text;
        EXPECT_GE(dirty.right, 150) << text;
        EXPECT_EQ(m_Text.GetCurrentText().Compare(text), 0);
        screen.ClearOwnDirty();
    }
}

TEST_F(TextPropTest, AReadTextWithoutTextShowsItsNameAndHidesOnCondition) {
    std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
        "CPropTextAlwaysDraw\n{\nName=Hello\nFont=Interface Tests/Box Font\n}\n");
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsKindOf(CPropText::SGetClassInfo()));
    auto& text = static_cast<CPropText&>(*read);
    text.SetPositionInt(IPoint{10, 10});
    m_Screen.Screen().Clear();
    text.Draw();
    EXPECT_EQ(fixtures::ColouredColumns(Screen(), 12), std::make_pair(10, 10 + 5 * kBox));

    text.SetInvisibleIf(CTestValueExpression::Int(1));
    m_Screen.Screen().Clear();
    text.Draw();
    EXPECT_EQ(fixtures::ColouredColumns(Screen(), 12), std::make_pair(-1, -1));
}

TEST_F(TextPropTest, HelpStyleWithoutTheHelpLookPrintsPlainly) {
    ForgetHelpTextDisplay();
    ASSERT_EQ(GetHelpTextDisplay(), nullptr);
    m_Text.SetDisplayText(DString("abc"));
    // There is no help display to take the look from, so Draw has to fall back on the prop's own
    // font: 3 * 5 pixels from column 100.
    m_Text.SetPrintForHelpSystem(true);
    DrawOnClearScreen();
    EXPECT_EQ(fixtures::ColouredColumns(Screen(), 52), std::make_pair(100, 100 + 3 * kBox));
}

}  // namespace

// The screen's bytes after the prop draws into a cleared screen whose only dirty area is the
// rectangle, the way play draws: only inside dirty runs, marking nothing.
std::vector<std::uint8_t> DrawnInDirtyRuns(CDirtyRectFrame& screen, CPropText& text,
                                           const IRect& dirty) {
    screen.Clear();
    // Clearing may leave marks itself, so they are removed before the one rectangle is marked.
    screen.ClearOwnDirty();
    screen.MarkDirty(CDirtyRectFrame::kOwnGrid, dirty);
    screen.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
    // With no targets the draw leaves no marks. The former targets are kept and put back below, as
    // the same screen serves the next draw.
    const std::uint32_t targets = screen.SetDirtyTargets(0);
    text.Draw();
    screen.SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    (void)screen.SetDirtyTargets(targets);
    const std::uint8_t* pixels = screen.GetPixels();
    // The pitch counts pixels of four bytes. The bytes are copied, since the next draw overwrites
    // the screen.
    return {pixels, pixels + std::size_t{screen.GetPitch()} * screen.GetHeight() * 4};
}

// A text drawn once remembers where its glyphs reached, and later leaves them out where no dirty
// run lies. Whatever changed since, the picture equals that of a text that never drew before.
TEST_F(TextPropTest, GlyphsLeftOutOfCleanAreasLeaveTheSamePicture) {
    struct Case {
        const char* name;
        void (*change)(CPropText&);
        IRect dirty;
    };
    // The remembered place is that of one H at (100, 50). In the cases with a change the dirty
    // rectangle lies away from it, such as from column 220 for the twenty letters, so a prop that
    // relied on the old extent would leave out glyphs there.
    const Case cases[] = {
        {"unchanged, dirty over its end", [](CPropText&) {}, {98, 45, 108, 70}},
        {"unchanged, dirty elsewhere", [](CPropText&) {}, {400, 300, 500, 400}},
        {"moved",
         [](CPropText& t) {
             t.SetPositionInt(IPoint{400, 300});
         },
         {350, 280, 500, 360}},
        {"longer",
         [](CPropText& t) { t.SetDisplayText(DString(std::string(20, 'H').c_str())); },
         {220, 0, 400, 150}},
        {"second line",
         [](CPropText& t) {
             t.SetDisplayText(DString("H<br>H<br>H<br>H<br>H<br>H<br>H<br>H<br>H"));
         },
         {0, 110, 400, 400}},
        {"justified right",
         [](CPropText& t) {
             t.SetDisplayText(DString(std::string(20, 'H').c_str()));
             t.SetPositionInt(IPoint{400, 50});
             t.SetJustification(kAlignRight);
         },
         {150, 0, 330, 150}},
        {"wrapped",
         [](CPropText& t) {
             t.SetDisplayText(DString("HH HH HH HH HH HH HH HH HH HH HH HH"));
             t.SetMaxTextWidth(40);
         },
         {0, 110, 400, 400}},
    };
    CDirtyRectFrame& screen = m_Screen.Screen();
    screen.Clear();
    const std::uint8_t* pixels = screen.GetPixels();
    const std::vector<std::uint8_t> blank(
        pixels, pixels + std::size_t{screen.GetPitch()} * screen.GetHeight() * 4);
    for (const Case& c : cases) {
        // This prop first draws with the whole screen dirty and so has an extent to remember; the
        // fresh one below gets the same change but has not drawn before.
        CPropText drawnBefore;
        drawnBefore.SetFont(fixtures::SansFontIndex());
        drawnBefore.SetPositionInt(IPoint{100, 50});
        drawnBefore.SetDisplayText(DString("H"));
        (void)DrawnInDirtyRuns(screen, drawnBefore, {0, 0, 800, 600});
        c.change(drawnBefore);
        const std::vector<std::uint8_t> left = DrawnInDirtyRuns(screen, drawnBefore, c.dirty);

        CPropText fresh;
        fresh.SetFont(fixtures::SansFontIndex());
        fresh.SetPositionInt(IPoint{100, 50});
        fresh.SetDisplayText(DString("H"));
        c.change(fresh);
        const std::vector<std::uint8_t> whole = DrawnInDirtyRuns(screen, fresh, c.dirty);
        EXPECT_TRUE(left == whole) << c.name;
        // Equal pictures prove little if both are blank, so each case but the one with the dirty
        // area elsewhere must also have drawn something.
        EXPECT_EQ(whole != blank, std::string_view(c.name) != "unchanged, dirty elsewhere")
            << c.name;
    }
}

// The width of a text that stays the same is measured again when its font or its glyphs change.
TEST_F(TextPropTest, TheSameTextIsMeasuredAgainInAnotherFontOrSize) {
    m_Text.SetDisplayText(DString("HHHH"));
    DrawOnClearScreen();
    EXPECT_EQ(m_Text.GetMeasuredWidth(), 4 * kBox);
    m_Text.SetFont(fixtures::SansFontIndex());
    DrawOnClearScreen();
    CFont& sans = *GetFontLibrary().GetByIndex(fixtures::SansFontIndex());
    const auto sansWidth = static_cast<std::int32_t>(sans.GetTextWidth(DString("HHHH")));
    EXPECT_EQ(m_Text.GetMeasuredWidth(), sansWidth);
    const float size = sans.GetPointSizeValue();
    sans.SetPointSize(size * 2);
    // Nothing here tells the prop about the new size; it has to notice by itself that its measured
    // width no longer holds.
    DrawOnClearScreen();
    const auto doubledWidth = static_cast<std::int32_t>(sans.GetTextWidth(DString("HHHH")));
    // The font belongs to the shared library, so its size is put back once the doubled width has
    // been read.
    sans.SetPointSize(size);
    EXPECT_GT(doubledWidth, sansWidth);
    EXPECT_EQ(m_Text.GetMeasuredWidth(), doubledWidth);
}
