/*
 * Tests a tab control through its page selection, the layout of its tab row, Ctrl+Tab and mouse
 * presses. Selecting by key or mouse plays the switch sound, while adding pages does not, and the
 * fixture's sound list makes that visible. The tab row's height decides where pages begin, so
 * hiding the row affects both the layout and the mouse.
 */
#include "app/gui/tab_control.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "support/app/gui/control_fixture.h"

namespace {

constexpr std::uint32_t kKeyTab = 9;
constexpr const char* kSwitchSound = "UI/Button Switch.wav";

class TabControl : public fixtures::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_Tabs = new CJTabControl(m_Root.get());
        m_Root->AddChild(m_Tabs, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                         PlaceFlag::NoGrow);
        // Set after AddChild so that the tests start from a known size of 400 by 200.
        m_Tabs->SetRect(IRect{10, 10, 410, 210});
    }

    // The page's own 50 by 50 is just a starting size, as the control fits its pages below the tab
    // row. Adding a page also makes it the current one.
    CJWindow* AddPage(const char* title) {
        auto* page = new CJWindow(m_Tabs, title);
        page->SetSize(50, 50);
        m_Tabs->AddPage(page);
        return page;
    }

    // Adds up the IsShown results as 0 or 1. The tests expect 1, since pages share the same area
    // and a second visible one would cover the first.
    int ShownPages() const {
        int shown = 0;
        for (int i = 0; i < m_Tabs->GetPageCount(); ++i)
            shown += m_Tabs->GetPage(i)->IsShown();
        return shown;
    }

    CJTabControl* m_Tabs = nullptr;
};

}  // namespace

TEST_F(TabControl, AddingAPageShowsItAloneAndTabsOverlapEvenlyWhenTight) {
    AddPage("Aaaa");
    AddPage("Bbbb");
    // Moves away from the last page first, so the selection of index 2 below must come from
    // AddPage.
    m_Tabs->SelectPageSilent(0);
    AddPage("Cccc");
    EXPECT_EQ(m_Tabs->GetCurrentPage(), 2);
    EXPECT_FALSE(m_Tabs->GetPage(0)->IsShown());
    EXPECT_EQ(ShownPages(), 1);
    // Pages lie right below the tab row.
    EXPECT_EQ(m_Tabs->GetPage(2)->GetRect()->top, m_Tabs->GetTabRowHeight());

    // Titles of equal length are meant to give equally wide tabs, so one width serves for all
    // three.
    const int tab = m_Tabs->GetTabRect(0).Width();
    EXPECT_EQ(m_Tabs->GetTabRect(1).left, tab);
    // Sixty pixels short: each later tab slides over its neighbour by 30.
    m_Tabs->SetRect(IRect{10, 10, 10 + 3 * tab - 60, 210});
    EXPECT_EQ(m_Tabs->GetTabOverlap(), 30);
    EXPECT_EQ(m_Tabs->GetTabRect(0).left, 0);
    EXPECT_EQ(m_Tabs->GetTabRect(1).left, tab - 30);
    EXPECT_EQ(m_Tabs->GetTabRect(2).left, 2 * tab - 60);
    EXPECT_EQ(m_Tabs->GetTabRect(2).right, m_Tabs->GetWidth());
    EXPECT_EQ(m_Tabs->GetPage(1)->GetHeight(), m_Tabs->GetHeight() - m_Tabs->GetTabRowHeight());
}

TEST_F(TabControl, CtrlTabWrapsBothWaysWithASoundAndPlainTabDoesNot) {
    AddPage("A");
    AddPage("B");
    AddPage("C");
    // The last added page, index 2, is current. Ctrl+Tab therefore wraps forward to 0, and with
    // Shift it wraps back to 2.
    HoldKey(platform::scan::kLeftCtrl, true);
    EXPECT_TRUE(m_Tabs->OnKeyDown(kKeyTab));
    EXPECT_EQ(m_Tabs->GetCurrentPage(), 0);
    HoldKey(platform::scan::kRightShift, true);
    EXPECT_TRUE(m_Tabs->OnKeyDown(kKeyTab));
    EXPECT_EQ(m_Tabs->GetCurrentPage(), 2);
    // Both keys are released before the plain Tab below, which would otherwise still count as
    // Ctrl+Tab.
    HoldKey(platform::scan::kRightShift, false);
    HoldKey(platform::scan::kLeftCtrl, false);
    EXPECT_EQ(m_Sounds.sounds, (std::vector<std::string>{kSwitchSound, kSwitchSound}));

    m_Tabs->OnKeyDown(kKeyTab);
    EXPECT_EQ(m_Tabs->GetCurrentPage(), 2);
    m_Tabs->SelectPage(2, false);  // the current page again: no sound
    EXPECT_EQ(m_Sounds.sounds.size(), 2u);
    EXPECT_EQ(ShownPages(), 1);
}

TEST_F(TabControl, PressingATabSelectsItUnlessTheRowIsHidden) {
    AddPage("First");
    AddPage("Second");
    const IRect& screen = m_Tabs->GetScreenRect();
    const IRect first = m_Tabs->GetTabRect(0);
    // Tab rectangles are relative to the control while mouse points are in screen coordinates, so
    // the control's corner is added. Two pixels in and half the row's height down lies inside the
    // tab.
    const IntPoint onFirst{screen.left + first.left + 2,
                           screen.top + m_Tabs->GetTabRowHeight() / 2};
    EXPECT_TRUE(m_Tabs->OnMouseDown(MouseButton::Left, onFirst));
    EXPECT_EQ(m_Tabs->GetCurrentPage(), 0);
    EXPECT_EQ(m_Sounds.sounds.size(), 1u);

    m_Tabs->ShowTabRow(false);
    EXPECT_EQ(m_Tabs->GetTabRowHeight(), 0);
    // With a row height of 0 the point is at the control's top edge, where the second tab would
    // start. Neither this press nor Ctrl+Tab may change the page while the row is hidden.
    const IntPoint onSecondTab{screen.left + m_Tabs->GetTabRect(1).left + 2, screen.top};
    m_Tabs->OnMouseDown(MouseButton::Left, onSecondTab);
    HoldKey(platform::scan::kLeftCtrl, true);
    (void)m_Tabs->OnKeyDown(kKeyTab);  // reaches the pages, which take nothing here
    HoldKey(platform::scan::kLeftCtrl, false);
    EXPECT_EQ(m_Tabs->GetCurrentPage(), 0);
}
