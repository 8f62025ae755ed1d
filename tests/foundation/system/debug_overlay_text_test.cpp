/*
 * Checks where the overlay puts its text by giving it a surface with a fixed letter size that logs
 * fills and texts. The fixture installs this surface, turns the option on and sets an area of 100
 * by 35 pixels. The tests then compare the log, the cursor and the indent with positions worked
 * out by hand.
 */
#include "foundation/system/debug_overlay_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every letter is 6 pixels wide and 10 high; records what is drawn.
class FakeSurface : public DebugOverlaySurface {
public:
    // Only the pointer is kept, so the list must still exist whenever something is drawn.
    explicit FakeSurface(std::vector<std::string>* log) : m_Log(log) {}
    OverlayTextSize Measure(std::string_view text) override {
        return {static_cast<int>(text.size()) * 6, 10};
    }
    void FillBlack(int x, int y, int width, int height) override {
        m_Log->push_back("fill " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(width) + "x" + std::to_string(height));
    }
    void DrawText(int x, int y, std::string_view text) override {
        m_Log->push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::string(text));
    }
    void Flush() override {}

private:
    std::vector<std::string>* m_Log;
};

class DebugOverlayTextTest : public testing::Test {
protected:
    void SetUp() override {
        overlay.SetSurface(std::make_unique<FakeSurface>(&log));
        overlay.SetLoadingMessagesOption(true);
        overlay.SetArea(100, 35);
    }

    DebugOverlayText overlay;
    std::vector<std::string> log;
};

TEST_F(DebugOverlayTextTest, PrintsOnlyWhenEnabledWithTheOptionAndASurface) {
    // One condition is taken away at a time. A refused call returns 0 and draws nothing; the one
    // that prints returns the text's width, 3 * 6 = 18.
    overlay.Disable();
    EXPECT_EQ(overlay.Print("abc", true, 0), 0);
    overlay.Enable();
    overlay.SetLoadingMessagesOption(false);
    EXPECT_EQ(overlay.Print("abc", true, 0), 0);
    overlay.SetLoadingMessagesOption(true);
    EXPECT_EQ(overlay.Print("abc", true, 0), 18);
    overlay.SetSurface(nullptr);
    EXPECT_EQ(overlay.Print("abc", true, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"fill 1,1 18x10", "text 1,1 abc"}));
}

TEST_F(DebugOverlayTextTest, LinesIndentWrapAndContinue) {
    overlay.Indent();
    overlay.Print("ab", false, 2);             // at 1 + 2, indented by 10
    // The first text ends at 13 + 12 = 25, and 25 + 78 = 103 is past the width of 100. The next
    // line starts at 1 + 10 = 11.
    overlay.Print("cdefghijklmno", false, 0);  // 78 wide: no room left on the line
    EXPECT_EQ(log, (std::vector<std::string>{"fill 13,1 12x10", "text 13,1 ab", "fill 11,11 78x10",
                                             "text 11,11 cdefghijklmno"}));
    // The cursor leaves out the indent: the text was drawn from 11 to 89, yet 1 + 78 = 79 is
    // reported.
    EXPECT_EQ(overlay.GetCursorX(), 79);
    EXPECT_EQ(overlay.GetCursorY(), 11);
    overlay.Unindent();
    EXPECT_EQ(overlay.GetIndent(), 0);
}

TEST_F(DebugOverlayTextTest, AFullAreaStartsAgainAtTheTopWithTheExitHint) {
    overlay.Print("one", true, 0);
    overlay.Print("two", true, 0);
    log.clear();
    overlay.Print("three", true, 0);  // ends at 31, inside the area
    overlay.Print("four", true, 0);   // would end at 41
    // The hint is 28 letters or 168 pixels wide, more than the area, and is still drawn whole on
    // the first line; the text that did not fit follows on the second.
    EXPECT_EQ(log,
              (std::vector<std::string>{"fill 1,21 30x10", "text 1,21 three", "fill 0,0 100x35",
                                        "fill 1,1 168x10", "text 1,1 *** Press Alt-F4 to exit ***",
                                        "fill 1,11 24x10", "text 1,11 four"}));
    EXPECT_EQ(overlay.GetCursorY(), 21);
}

TEST_F(DebugOverlayTextTest, IndentStopsAtTheAreaWidth) {
    for (int k = 0; k < 20; ++k)
        overlay.Indent();
    // Twenty steps of 10 would give 200. Unindent does nothing while the overlay is disabled, so
    // the limit still stands afterwards.
    EXPECT_EQ(overlay.GetIndent(), 100);
    overlay.Disable();
    overlay.Unindent();
    EXPECT_EQ(overlay.GetIndent(), 100);
}

}  // namespace
