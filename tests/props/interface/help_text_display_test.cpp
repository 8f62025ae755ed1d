#include <gtest/gtest.h>

#include <memory>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/libraries/object_library.h"
#include "props/interface/help_text_display.h"
#include "shapes/fonts/font_library.h"
#include "support/props/interface_fixtures.h"
#include "support/props/prop_fixtures.h"

namespace {

constexpr const char* kEdgeName = "Interface Tests/Help Edge";
// The edge piece: a red strip this wide and high.
constexpr std::int32_t kEdgeWidth = 30;
constexpr std::int32_t kEdgeHeight = 3;

ListIndex EdgeSequence() {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (library.Find(kEdgeName) < 0) {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        frame->Create(kEdgeWidth, kEdgeHeight, 32);
        frame->Fill(ColorValue(255, 0, 0, 255));
        sequence->AppendFrame(std::move(frame));
        [[maybe_unused]] const int index = library.AddLoadedItem(std::move(sequence), kEdgeName);
    }
    return static_cast<ListIndex>(library.Find(kEdgeName));
}

// Red columns of the row: where the edge piece landed.
std::pair<std::int32_t, std::int32_t> RedColumns(const CFrame& frame, std::int32_t row) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x) {
        const std::uint8_t* pixel = frame.PixelAddress(x, row);
        if (pixel[2] == 255 && pixel[1] == 0) {
            first = first < 0 ? x : first;
            last = x + 1;
        }
    }
    return {first, last};
}

class HelpTextDisplayTest : public testing::Test {
protected:
    static constexpr std::int32_t kX = 100;
    static constexpr std::int32_t kY = 100;

    void SetUp() override {
        SetDefaultBitDepth(32);
        m_Frame.Create(400, 300, 32);
        m_Font = GetFontLibrary().GetByIndex(fixtures::BoxFontIndex());
        m_Display.SetBackgroundColor(ColorValue(0, 0, 255, 255));
    }
    void Print(std::int32_t width, const char* text = "abc") {
        m_Frame.Clear();
        m_Display.PrintTextInto(m_Frame, *m_Font, kX, kY, DString(text), width, 2, kAlignLeft, 0);
    }
    // The background's columns a little above the text, inside the box.
    std::pair<std::int32_t, std::int32_t> BoxColumns() {
        return fixtures::ColouredColumns(m_Frame, kY - 1);
    }

    CFrame m_Frame;
    CFont* m_Font = nullptr;
    CHelpTextDisplay m_Display;
};

TEST_F(HelpTextDisplayTest, NarrowBoxesWidenAndFittedOnesHugTheText) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {10, kX - 4 + 40}, {-20, kX - 4 + 40}, {120, kX - 4 + 120}};
    for (const auto& [width, right] : cases) {
        Print(width);
        EXPECT_EQ(BoxColumns(), std::make_pair(kX - 4, right)) << width;
    }
    // As wide as the widest line (three boxes of 5, after the box layout's left margin of 4)
    // and 4 more.
    Print(CHelpTextDisplay::kFitWidth);
    EXPECT_EQ(BoxColumns(), std::make_pair(kX - 4, kX + 4 + 15 + 4));
}

TEST_F(HelpTextDisplayTest, EdgesRepeatAlongLongSpansAndShowOnceOnShortOnes) {
    m_Display.SetPiece(CHelpTextDisplay::kMiddleUpper, EdgeSequence());
    // The box's top is 4 above the text; a long edge starts one piece in from the corner.
    Print(200);
    EXPECT_EQ(RedColumns(m_Frame, kY - 4), std::make_pair(kX - 4 + kEdgeWidth, kX - 4 + 200));
    // Shorter than two pieces: once, a piece's height further down.
    Print(50);
    EXPECT_EQ(RedColumns(m_Frame, kY - 4), std::make_pair(-1, -1));
    EXPECT_EQ(RedColumns(m_Frame, kY - 4 + kEdgeHeight),
              std::make_pair(kX - 4, kX - 4 + kEdgeWidth));
    // A piece without a sequence is left out; the box and the text are drawn all the same.
    m_Display.SetPiece(CHelpTextDisplay::kMiddleUpper, 0);
    Print(50);
    EXPECT_EQ(BoxColumns(), std::make_pair(kX - 4, kX - 4 + 50));
}

TEST_F(HelpTextDisplayTest, TheBoxHoldsEveryWrappedLineToTheFootOfItsGlyphs) {
    // A font whose glyphs reach below the line height that spaces its lines, as a real one's do.
    CFont& font = *GetFontLibrary().GetByIndex(fixtures::SansFontIndex());
    constexpr std::int32_t kWidth = 120;
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"Going up", 1}, {"Click on the glyph where", 2}, {"Click on the glyph where its gems", 3}};
    for (const auto& [text, lines] : cases) {
        const DString shown(text);
        ASSERT_EQ(font.GetWrappedLineCount(
                      shown, TextBoxLayout{kWidth, 7, kAlignCenter, 4, 4, kAlignCenter, 4, 4}),
                  lines)
            << text;
        m_Frame.Clear();
        m_Display.PrintTextInto(m_Frame, font, kX, kY, shown, kWidth, 7, kAlignCenter, 4);
        // The box is the background down its left padding; the ink is what differs from it.
        const auto [boxTop, boxBottom] = fixtures::ColouredRows(m_Frame, kX - 2);
        std::int32_t inkBottom = -1;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(m_Frame.GetHeight()); ++y) {
            for (std::int32_t x = kX; x < kX + kWidth - 8; ++x) {
                const std::uint8_t* pixel = m_Frame.PixelAddress(x, y);
                if (pixel[3] != 0 && (pixel[0] != 255 || pixel[1] != 0 || pixel[2] != 0))
                    inkBottom = y + 1;
            }
        }
        ASSERT_GT(inkBottom, kY) << text;
        EXPECT_EQ(boxTop, kY - 4 - 4) << text;
        EXPECT_GE(boxBottom, inkBottom + CHelpTextDisplay::kPadding) << text;
    }
}

TEST(HelpTextDisplayLookup, FindsTheNamedLookOnlyWhenItIsOne) {
    CObjectLibrary& general = GetGeneralObjectLibrary();
    ASSERT_EQ(general.GetCount(), 0u);
    ForgetHelpTextDisplay();
    EXPECT_EQ(GetHelpTextDisplay(), nullptr);
    ASSERT_GE(general.AddLoadedItem(std::make_unique<CHelpTextDisplay>(), "Help Text Display"), 0);
    // A miss stays a miss until the entry is looked up again.
    EXPECT_EQ(GetHelpTextDisplay(), nullptr);
    ForgetHelpTextDisplay();
    EXPECT_NE(GetHelpTextDisplay(), nullptr);
    // Other tests print without a help look.
    general.ClearEntries();
    ForgetHelpTextDisplay();
}

}  // namespace
