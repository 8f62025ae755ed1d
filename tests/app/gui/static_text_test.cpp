/*
 * Covers small helper windows: labels, separators, fades and a holder that runs a command when its
 * parent goes. They depend on the parent and siblings they are added to, so the tests build little
 * trees under the root and watch the effect there.
 */
#include "app/gui/static_text.h"

#include <gtest/gtest.h>

#include "app/gui/text_edit.h"
#include "app/gui/utility_windows.h"
#include "support/app/gui/control_fixture.h"

namespace {

class StaticTextTest : public fixtures::ControlTest {
protected:
    // Puts the root in front of the given arguments as the parent. Arguments are taken by value,
    // so string literals arrive as const char pointers.
    template <class Window, class... Arguments>
    Window& Add(Arguments... arguments) {
        auto* window = new Window(m_Root.get(), arguments...);
        m_Root->AddChild(window);
        return *window;
    }
};

TEST_F(StaticTextTest, ASingleLineOnlyGrowsUntilTheFontChanges) {
    auto& label = Add<CJStaticText>("A long label");
    const int wide = label.GetWidth();
    label.SetTitle("Short");
    // A shorter title keeps the old width. SetFont measures again and shrinks the label to
    // "Short".
    EXPECT_EQ(label.GetWidth(), wide);
    label.SetFont(&m_Font);
    EXPECT_LT(label.GetWidth(), wide);
    label.SetTitle("two\nlines");
    EXPECT_TRUE(label.IsMultiLine());
}

TEST_F(StaticTextTest, ALabelTakesTheShortcutLetterForTheEditAfterItButNotForAnotherLabel) {
    auto& first = Add<CJStaticText>("Name");
    // The order of these calls is the order of the children. "Name" is followed by an edit and may
    // claim the letter, while "Note" is followed by another label.
    Add<CJTextEdit>();
    auto& second = Add<CJStaticText>("Note");
    Add<CJStaticText>("Other");
    EXPECT_TRUE(first.WantsShortcutLetter());
    EXPECT_FALSE(second.WantsShortcutLetter());
}

TEST_F(StaticTextTest, ASeparatorWithoutWidthSpansItsParent) {
    // Needed before the separator is added, as its width of 0 is replaced from the parent: 200
    // less one pixel on both sides gives 198.
    m_Root->SetRect({0, 0, 200, 100});
    auto& line = Add<CJSeparator>(0, 1);
    EXPECT_EQ(line.GetRect()->left, 1);
    EXPECT_EQ(line.GetWidth(), 198);
    EXPECT_EQ(line.GetHeight(), 1);
}

TEST_F(StaticTextTest, FadesReachTheirEndAndRemoveThemselvesOrTheirParent) {
    auto* panel = new CJWindow(m_Root.get());
    m_Root->AddChild(panel);
    panel->SetOpacity(0);
    auto* fade = new CJFadeIn(0.5f);
    panel->AddChild(fade);
    // Half of the 0.5 seconds gives half the opacity. The second call completes the fade, and only
    // then does it ask to be closed.
    fade->Update(0.25f);
    EXPECT_FLOAT_EQ(panel->GetOpacity(), 0.5f);
    EXPECT_FALSE(fade->IsCloseRequested());
    fade->Update(0.25f);
    EXPECT_FLOAT_EQ(panel->GetOpacity(), 1.0f);
    EXPECT_TRUE(fade->IsCloseRequested());

    auto* closing = new CJFadeOutAndClose(1.0f);
    panel->AddChild(closing);
    // Twice the duration in one update must stop at 0 and not go negative. Here the close request
    // goes to the panel, not to the fade.
    closing->Update(2.0f);
    EXPECT_EQ(panel->GetOpacity(), 0.0f);
    EXPECT_TRUE(panel->IsCloseRequested());
}

TEST_F(StaticTextTest, AFrameHolderRunsItsCommandOnceWhenItsParentGoes) {
    int runs = 0;
    auto* panel = new CJWindow(m_Root.get());
    m_Root->AddChild(panel);
    panel->AddChild(new CJFrameHolder(std::make_unique<CJMethodCommand>([&runs] { ++runs; })));
    // The holder is a child of the panel and goes with it, which is what triggers the command.
    panel->Destroy();
    EXPECT_EQ(runs, 1);
}

}  // namespace
