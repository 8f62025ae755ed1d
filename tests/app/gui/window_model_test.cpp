// The window object itself: attaching and removing, titles and shortcuts, geometry, scrolling,
// saved settings and drawing into a small frame.

#include <gtest/gtest.h>

#include "app/gui/scroll_bar.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "frames/proxies/proxy_frame.h"
#include "support/app/gui_fixture.h"
#include "support/game_folder.h"

using fixtures::GuiTest;
using fixtures::LoggingWindow;
using Strings = std::vector<std::string>;

namespace {

using WindowModel = GuiTest;

// Fills itself with opaque white.
class WhiteWindow : public CJWindow {
public:
    using CJWindow::CJWindow;
    // Fills before calling the base class, so whatever the base draws lands on top of the white.
    void Draw(COffsetClippedProxyFrame& frame) override {
        frame.FillRect(IRect{0, 0, GetWidth(), GetHeight()}, ColorValue(255, 255, 255));
        CJWindow::Draw(frame);
    }
};

// Collects the names of the sounds that are requested while it exists. The test that uses it only
// constructs it and makes no separate call to register it.
class SoundListener : public CMessageListener {
public:
    bool OnMessage(CMessage& message) override {
        // The type has to be checked first, since the static_cast below is valid only for a sound
        // message.
        if (message.GetTypeId() == CPlaySoundMessage::TypeId())
            sounds.push_back(static_cast<CPlaySoundMessage&>(message).GetName().CStr());
        return false;
    }
    Strings sounds;
};

}  // namespace

TEST_F(WindowModel, AttachingAWindowLinkedElsewhereTakesItOutThereFirst) {
    auto* first = new CJWindow(m_Screen.get(), "First");
    auto* second = new CJWindow(m_Screen.get(), "Second");
    m_Screen->AddChild(first);
    m_Screen->AddChild(second);
    AddLogged(first, "Moved", IRect{0, 0, 10, 10});
    CJWindow* moved = first->GetFirstChild();

    second->AddChildOnTop(moved);
    // Losing an only child must clear both ends of the list, so the first and the last child are
    // each checked.
    EXPECT_FALSE(first->HasChildren());
    EXPECT_EQ(first->GetLastChild(), nullptr);
    EXPECT_EQ(moved->GetParent(), second);
    EXPECT_EQ(ChildTitles(*second), (Strings{"Moved"}));
}

TEST_F(WindowModel, RemovingTheFrontChildActivatesTheNextOne) {
    LoggingWindow* a = AddLogged(m_Screen.get(), "A", IRect{});
    LoggingWindow* b = AddLogged(m_Screen.get(), "B", IRect{});
    // The first window attached is the active one, which is what makes A the front child here.
    ASSERT_TRUE(a->IsActive());
    m_Screen->RemoveChild(a);
    EXPECT_TRUE(b->IsActive());
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(a->GetParent(), nullptr);
    // RemoveChild detaches the window without freeing it, so from then on it belongs to the
    // caller.
    delete a;
}

TEST_F(WindowModel, CloseChildrenStopsAtTheFirstThatRefuses) {
    struct Refuser : CJWindow {
        using CJWindow::CJWindow;
        bool Close() override { return false; }
    };
    m_Screen->AddChild(new CJWindow(m_Screen.get(), "Front"));
    m_Screen->AddChild(new Refuser(m_Screen.get(), "Refuser"));
    m_Screen->AddChild(new CJWindow(m_Screen.get(), "Back"));
    // Closing runs from the back. Back goes, Refuser stops the pass, and Front is never asked,
    // which is why it is still there.
    EXPECT_FALSE(m_Screen->CloseChildren());
    EXPECT_EQ(ChildTitles(*m_Screen), (Strings{"Front", "Refuser"}));
}

TEST_F(WindowModel, TitlesReadTheirAmpersandMarks) {
    struct Case {
        const char* text;
        bool parse;
        const char* title;
        int underlineStart;
        int underlineLength;
        char key;
    };
    // A single mark underlines one letter and makes it the shortcut key. A pair underlines the
    // span between them and gives no key, even when the span is one letter, as in "a&b&c&d", where
    // the third mark stays in the title as text.
    const Case cases[] = {
        {"&File", true, "File", 0, 1, 'F'},
        {"Save &As", true, "Save As", 5, 1, 'A'},
        {"&Ctrl&+S", true, "Ctrl+S", 0, 4, 0},
        {"Plain", true, "Plain", kNoUnderline, 0, 0},
        {"&File", false, "&File", kNoUnderline, 0, 0},
        {"a&b&c&d", true, "abc&d", 1, 1, 0},
    };
    for (const Case& c : cases) {
        CJWindow window(nullptr);
        // Set before the title, so that the title is read under the chosen mode.
        window.SetParseAmpersand(c.parse);
        window.SetTitle(c.text);
        EXPECT_STREQ(window.GetTitleText(), c.title) << c.text;
        EXPECT_EQ(window.GetUnderlineStart(), c.underlineStart) << c.text;
        EXPECT_EQ(window.GetUnderlineLength(), c.underlineLength) << c.text;
        // A key of 0 stands for a title without a shortcut.
        EXPECT_EQ(window.GetShortcutKey(), static_cast<std::uint32_t>(c.key)) << c.text;
    }
}

TEST_F(WindowModel, ShortcutsAreFoundInTheTitleOrNamedAfterIt) {
    CJWindow exit(nullptr, "Exit");
    // The lower-case x matches the second letter of "Exit", and the key is stored in upper case.
    exit.SetShortcutLetter('x');
    EXPECT_EQ(exit.GetUnderlineStart(), 1);
    EXPECT_EQ(exit.GetShortcutKey(), static_cast<std::uint32_t>('X'));

    CJWindow scroll(nullptr, "Scroll");
    // Key 15 has no letter to underline, so its name is appended in brackets. "Scroll (" is 8
    // characters long, so the underline starts at 8 and covers the 9 of "Page Down".
    scroll.SetShortcutKeyNamed(15);
    EXPECT_STREQ(scroll.GetTitleText(), "Scroll (Page Down)");
    EXPECT_EQ(scroll.GetUnderlineStart(), 8);
    EXPECT_EQ(scroll.GetUnderlineLength(), 9);

    // Overrides the query so that AssignShortcutLetters gives these windows a letter.
    struct Wanting : CJWindow {
        using CJWindow::CJWindow;
        bool WantsShortcutLetter() const override { return true; }
    };
    auto* first = new Wanting(m_Screen.get(), "Open");
    auto* second = new Wanting(m_Screen.get(), "Options");
    m_Screen->AddChild(first);
    m_Screen->AddChild(second);
    m_Screen->AssignShortcutLetters();
    EXPECT_EQ(first->GetShortcutKey(), static_cast<std::uint32_t>('O'));
    // The O already went to "Open", so "Options" falls back to its next letter, P, at index 1.
    EXPECT_EQ(second->GetShortcutKey(), static_cast<std::uint32_t>('P'));
    EXPECT_EQ(second->GetUnderlineStart(), 1);
}

TEST_F(WindowModel, ALabelHandsItsShortcutOnAndADisabledTargetRefuses) {
    SoundListener listener;
    LoggingWindow* label = AddLogged(m_Screen.get(), "&Name:", IRect{});
    LoggingWindow* edit = AddLogged(m_Screen.get(), "Edit", IRect{});
    // Makes the edit a window that can take the focus, so the label's shortcut has somewhere to
    // go.
    edit->SetTabStop(true);

    m_Events->TypeText("n");
    Step();
    // The focused label saw the key first and left it.
    EXPECT_EQ(m_Log, (Strings{"Name: key", "Edit activate"}));
    // The edit was activated by coming to the front, so the label is no longer the first child.
    EXPECT_EQ(m_Screen->GetFirstChild(), edit);
    EXPECT_TRUE(listener.sounds.empty());

    m_Log.clear();
    edit->SetInputEnabled(false);
    // A disabled target still uses up the key: the call returns true and plays the error sound,
    // but nothing is activated. A letter that no window has returns false, as Q does below.
    EXPECT_TRUE(m_Screen->HandleShortcutKey('N'));
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(listener.sounds, (Strings{"Player Error.wav"}));
    EXPECT_FALSE(m_Screen->HandleShortcutKey('Q'));
    (void)label;
}

TEST_F(WindowModel, PlacementGapsAreFontUnitsUnlessPixels) {
    auto* parent = new CJWindow(m_Screen.get(), "Parent");
    m_Screen->AddChild(parent);
    parent->SetRect(IRect{0, 0, 300, 300});
    const int unit = parent->GetFontUnit();
    // With a unit of 0 the check on the scaled gap would pass without showing anything.
    ASSERT_GT(unit, 0);
    auto* child = new CJWindow(parent, "Child");
    child->SetSize(20, 20);
    parent->AddChild(child, Placement::TopLeft, nullptr, 3, 3, 0);
    // The same gap of 3 counts as font units here and as plain pixels once PixelGaps is given
    // below.
    EXPECT_EQ(child->GetRect()->left, 3 * unit);
    child->PlaceRelative(Placement::TopLeft, nullptr, 3, 3, PlaceFlag::PixelGaps);
    EXPECT_EQ(child->GetRect()->left, 3);

    // Mode 0 neither moves nor grows; growing never shrinks.
    child->SetRect(IRect{280, 280, 320, 320});
    child->PlaceRelative(Placement::None, nullptr, 0, 0, 0);
    EXPECT_EQ(parent->GetWidth(), 300);
    parent->GrowToFitChild(child, 0);
    // The child's right edge is at 320, so the parent grows by 20 to hold it.
    EXPECT_EQ(parent->GetWidth(), 320);
    child->SetRect(IRect{0, 0, 10, 10});
    parent->GrowToFitChild(child, 0);
    EXPECT_EQ(parent->GetWidth(), 320);
}

TEST_F(WindowModel, ScrolledParentsMoveTheirChildrenAndHideThoseOutOfView) {
    auto* parent = new CJWindow(m_Screen.get(), "Parent");
    m_Screen->AddChild(parent);
    parent->SetRect(IRect{100, 100, 300, 300});
    auto* child = new CJWindow(parent, "Child");
    child->SetRect(IRect{10, 10, 50, 50});
    // NoGrow keeps the parent at 200 by 200, which the scroll limits below depend on.
    parent->AddChild(child, Placement::None, nullptr, 0, 0, PlaceFlag::NoGrow);
    parent->SetScrollExtent(200, 500);

    parent->SetScrollY(5);
    // The parent's corner plus the child's offset gives 110 both ways, and scrolling by 5 takes
    // the top up to 105.
    EXPECT_EQ(child->GetScreenRect(), (IRect{110, 105, 150, 145}));
    parent->SetScrollY(400);  // clamped to the extent less the client height
    // The limit is 500 - 200 = 300. At that offset the child ends at 100 + 50 - 300 = -150, well
    // above the parent's top at 100, so its visible rectangle is empty.
    EXPECT_EQ(parent->GetScrollY(), 300);
    EXPECT_EQ(child->GetVisibleRect(), (IRect{}));
    // Negative offsets are clamped to the top.
    parent->SetScrollY(-20);
    EXPECT_EQ(parent->GetScrollY(), 0);
}

TEST_F(WindowModel, ScrollBarsAppearWhereTheContentNeedsThemAndTheWindowLeavesRoom) {
    struct Case {
        int width, height, extentWidth, extentHeight;
        bool vertical, horizontal;
    };
    // A bar is 15 pixels thick, so one bar can make the other necessary. In the first case the
    // vertical bar leaves 185 of the 200 columns needed. In the third, 201 columns call for a
    // horizontal bar, which leaves 185 rows for 190. The second case fits exactly, so no bar
    // starts the chain.
    const Case cases[] = {
        {200, 200, 200, 500, true, true},    // the vertical bar takes width the content needs
        {200, 200, 200, 190, false, false},  // a bar short of needing one, not wider
        {200, 200, 201, 190, true, true},
        {40, 200, 60, 500, true, false},  // too narrow for a second bar
    };
    for (const Case& c : cases) {
        auto* window = new CJWindow(m_Screen.get(), "Scrolled");
        m_Screen->AddChild(window);
        window->SetRect(IRect{0, 0, c.width, c.height});
        window->EnableScrollBars(true);
        window->SetScrollExtent(c.extentWidth, c.extentHeight);
        // A bar that is not needed does not exist at all, so its getter returns null.
        EXPECT_EQ(window->GetVerticalScrollBar() != nullptr, c.vertical) << c.width;
        EXPECT_EQ(window->GetHorizontalScrollBar() != nullptr, c.horizontal) << c.width;
        // Drawn without any window texture: the corner is left alone.
        Step();
        m_Screen->DrawScreen();
        // Each round removes its window, so the next case starts with an empty screen.
        window->Destroy();
    }
}

TEST_F(WindowModel, TheWheelScrollsAWindowThroughItsBar) {
    auto* window = new CJWindow(m_Screen.get(), "Scrolled");
    m_Screen->AddChild(window);
    window->SetRect(IRect{0, 0, 200, 200});
    window->EnableScrollBars(true);
    window->SetScrollExtent(200, 1000);
    ASSERT_NE(window->GetVerticalScrollBar(), nullptr);
    // The wheel goes to the window under the pointer, so the pointer is moved inside it first.
    m_Events->MoveMouse(50, 50);
    m_Events->TurnWheel(-1);
    Step();
    EXPECT_EQ(window->GetScrollY(), 120);  // 12 small steps of 10 pixels
    // The window's offset and the bar's value must agree, whichever of the two was moved.
    EXPECT_EQ(window->GetVerticalScrollBar()->GetValue(), 120.0f);
}

TEST_F(WindowModel, NestedOpacitiesMultiply) {
    auto* outer = new CJWindow(m_Screen.get(), "Outer");
    m_Screen->AddChild(outer);
    outer->SetRect(IRect{0, 0, 20, 20});
    outer->SetOpacity(0.5f);
    auto* inner = new WhiteWindow(outer, "Inner");
    inner->SetRect(IRect{0, 0, 10, 10});
    outer->AddChild(inner, Placement::None, nullptr, 0, 0, PlaceFlag::NoGrow);
    inner->SetOpacity(0.5f);
    m_Target.Fill(ColorValue(0, 0, 0));
    m_Screen->DrawScreen();
    ColorValue pixel;
    ASSERT_TRUE(m_Target.GetPixelColor(5, 5, pixel));
    // 0.5 times 0.5 leaves a quarter of white: 255 / 4 is about 64, with 2 allowed for rounding.
    EXPECT_NEAR(pixel.GetRed(), 64, 2);
    // This point is inside the outer window but outside the inner one. It stays black because the
    // outer window paints no background.
    ASSERT_TRUE(m_Target.GetPixelColor(15, 15, pixel));
    EXPECT_EQ(pixel.GetRed(), 0);
    EXPECT_TRUE(inner->WasFirstDrawNotified());
}

TEST_F(WindowModel, SavedSettingsComeBackReachableAndCascaded) {
    SetWindowSettingsFile(DString(fixtures::GetGamePath("Window Settings.ini").c_str()));
    auto* first = new CJWindow(m_Screen.get(), "Tool");
    m_Screen->AddChild(first);
    // Far to the right of the screen, so the saved place cannot be used as it stands.
    first->SetRect(IRect{2000, 50, 2100, 150});
    first->SaveSettings(nullptr, true);

    auto* second = new CJWindow(m_Screen.get(), "Tool");
    second->SetSize(10, 10);
    m_Screen->AddChild(second);
    second->LoadSettings(nullptr, true);
    // The window is moved left until its right edge is at 800, and the saved size of 100 by 100
    // replaces its own 10 by 10.
    EXPECT_EQ(*second->GetRect(), (IRect{700, 50, 800, 150}));

    // Puts the first window on the same spot as the second, so the third finds its saved place
    // taken.
    first->SetRect(IRect{700, 50, 800, 150});
    auto* third = new CJWindow(m_Screen.get(), "Tool");
    m_Screen->AddChild(third);
    third->LoadSettings(nullptr, true);
    // Two windows already hold that place.
    EXPECT_EQ(third->GetRect()->left, 710);
    EXPECT_EQ(third->GetRect()->top, 60);
    // The settings file is not tied to any window, so the setting would carry over into later
    // tests.
    SetWindowSettingsFile(DString());
}

TEST_F(WindowModel, AWindowSavedHiddenComesBackHiddenAndSavesUnderItsFirstSection) {
    const std::string file = fixtures::GetGamePath("Hidden Settings.ini");
    SetWindowSettingsFile(DString(file.c_str()));
    {
        // A window that only writes the hidden state; it is gone before the one under test loads
        // it.
        CJWindow saved(nullptr, "Palette");
        saved.Show(false, false);
        saved.SaveSettings(nullptr, false);
    }
    LoggingWindow* palette = AddLogged(m_Screen.get(), "Palette", IRect{0, 0, 50, 50});
    LoggingWindow* next = AddLogged(m_Screen.get(), "Next", IRect{100, 0, 150, 50});
    ASSERT_TRUE(palette->IsActive());
    // Loading hides the active window, so the focus has to pass to the next one.
    palette->LoadSettings(nullptr, false);
    EXPECT_FALSE(palette->IsShown());
    EXPECT_TRUE(next->IsActive());

    // Renamed after loading, to show that saving keeps to the section the settings were loaded
    // from and not to the current title.
    palette->SetTitle("Renamed");
    palette->Show(true, false);
    // Nothing here calls SaveSettings for this window; destroying it writes the settings, with the
    // shown state now 1.
    palette->Destroy();
    const std::optional<std::string> text = fixtures::ReadGameFile("Hidden Settings.ini");
    // Stops the test here if the file is missing, since the lines below dereference the optional.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find("Renamed"), std::string::npos);
    EXPECT_NE(text->find("Show Window=1"), std::string::npos);
    EXPECT_EQ(text->find("Width"), std::string::npos);  // loaded without the size
    SetWindowSettingsFile(DString());
}
