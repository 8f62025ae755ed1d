/*
 * Drives pop-up menus, sub-menus and a menu bar through queued keys and simulated pointer input,
 * then checks which window is in front, which links between menus and items remain, and which
 * commands ran. Each logged command appends its label to a list in the fixture, so one comparison
 * shows both what ran and in what order. The front window is read as the screen's first child, and
 * the focused item as the first child of its menu. A sub-menu is either held by its item while
 * closed or on the screen while open, and several tests follow it between the two states.
 */
#include "app/gui/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gui/screen_window.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "support/app/gui/control_fixture.h"
#include "support/app/gui_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kEscape = 27;
constexpr IntPoint kCorner{399, 319};

// Menu items are as high as the font's ascent, which the box font does not have: the menus
// here use the TrueType font.
class MenuTest : public fixtures::ScreenControlTest {
protected:
    // The base set-up runs first because the lines after it use the screen. The default GUI font
    // is set as a pointer to a member of this fixture, so it must be replaced before the fixture
    // goes away; TearDown does that.
    void SetUp() override {
        ScreenControlTest::SetUp();
        SetDefaultBitDepth(32);
        SetRunLengthEnabled(false);
        m_TrueType.ResetToDefaults();
        SetDefaultGuiFont(&m_TrueType);
        m_Screen->SetFont(&m_TrueType);
        // The pointer starts in a corner that no menu covers.
        MoveTo({kCorner.x, kCorner.y});
    }
    // Menus close first, while the font they were opened with is still the default and the list
    // their commands write to still exists. Only then does the default go back to the base
    // fixture's font.
    void TearDown() override {
        m_Screen->CloseChildren();
        SetDefaultGuiFont(&m_Font);
        ScreenControlTest::TearDown();
    }

    // A command that logs its name when it runs; with enabled false it reports disabled.
    std::unique_ptr<CJCommand> Logged(const char* name, bool enabled = true) {
        // The lambda keeps the bare name pointer and the fixture's address, not copies. Names
        // therefore have to outlive the command, as string literals do, and the command must not
        // run after the fixture is gone.
        return std::make_unique<CJMethodCommand>([this, name] { m_Ran.emplace_back(name); },
                                                 [enabled] { return enabled; });
    }
    // The label doubles as the logged name, so tests compare the run list with the labels they see
    // in the menu. The returned pointer is only for looking at the item; callers do not delete it.
    CJMenuCommandItem* AddCommand(CJPopupMenu& menu, const char* label, bool enabled = true) {
        auto* item = new CJMenuCommandItem(&menu, label, Logged(label, enabled), 0);
        menu.AddItem(item);
        return item;
    }
    // A context menu of "Cut", "Copy" and "Paste" opened at the point on the screen.
    CJContextMenu* OpenEditMenu(IntPoint at) {
        // The position is set after opening, so it decides where the menu ends up whatever place
        // opening gave it. Later items may still be added through the returned pointer.
        auto* menu = new CJContextMenu(m_Screen.get());
        AddCommand(*menu, "Cut");
        AddCommand(*menu, "Copy");
        AddCommand(*menu, "Paste");
        m_Screen->OpenPopupMenu(menu, false);
        menu->SetPosition(at.x, at.y);
        return menu;
    }
    // Queuing alone delivers nothing to the menus; the step that follows handles the key, so a
    // check right after this call sees its effect.
    void TypeKey(std::uint32_t key) {
        WindowManager::Get().QueueTypedKey(key);
        Step();
    }

    CFont m_TrueType;
    // Labels of the commands run so far, in order. Nothing clears it within a test, so each
    // comparison covers everything since the start.
    std::vector<std::string> m_Ran;
};

TEST_F(MenuTest, SeparatorsAreAddedOnlyBetweenItems) {
    CJContextMenu menu(m_Screen.get());
    menu.AddSeparator();
    EXPECT_FALSE(menu.HasChildren());
    AddCommand(menu, "Open");
    menu.AddSeparator();
    menu.AddSeparator();
    AddCommand(menu, "Quit");
    int separators = 0;
    int items = 0;
    for (CJWindow* w = menu.GetFirstChild(); w; w = w->GetNextSibling()) {
        // Counts separators as well as commands: Open, one separator and Quit make three. The
        // separator asked for on the empty menu and the second of the two in a row were dropped.
        ++items;
        separators += static_cast<CJMenuItem*>(w)->IsSeparator() ? 1 : 0;
    }
    EXPECT_EQ(items, 3);
    EXPECT_EQ(separators, 1);
}

TEST_F(MenuTest, ItemsStackAtOneWidthAndAReleaseOverAnItemRunsItAndClosesTheMenu) {
    CJContextMenu* menu = OpenEditMenu({40, 30});
    ASSERT_EQ(m_Screen->GetFirstChild(), menu);
    // The siblings are fetched before any hover, while the child order still matches the layout.
    // Focusing an item moves it to the front of the list, so afterwards Copy comes first and the
    // order no longer tells which item is on top.
    auto* cut = static_cast<CJMenuItem*>(menu->GetFirstChild());
    CJWindow* copy = cut->GetNextSibling();
    CJWindow* paste = copy->GetNextSibling();
    EXPECT_EQ(cut->GetWidth(), paste->GetWidth());
    EXPECT_EQ(copy->GetWidth(), paste->GetWidth());
    EXPECT_EQ(cut->GetRect()->bottom, copy->GetRect()->top);
    EXPECT_EQ(copy->GetRect()->bottom, paste->GetRect()->top);

    // Hovering focuses; a press on a leaf does nothing, the release runs it.
    MoveTo(Centre(*copy));
    EXPECT_EQ(menu->GetFirstChild(), copy);
    EXPECT_TRUE(static_cast<CJMenuItem*>(copy)->IsHover());
    Press();
    EXPECT_TRUE(m_Ran.empty());
    EXPECT_EQ(m_Screen->GetFirstChild(), menu);
    Release();
    EXPECT_EQ(m_Ran, std::vector<std::string>{"Copy"});
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(MenuTest, ADisabledItemTakesTheHighlightButOnlyEnterClosesTheMenuWithoutRunningIt) {
    auto* menu = new CJContextMenu(m_Screen.get());
    AddCommand(*menu, "Undo");
    CJMenuItem* redo = AddCommand(*menu, "Redo", false);
    m_Screen->OpenPopupMenu(menu, true);
    EXPECT_FALSE(redo->IsInputEnabled());

    MoveTo(Centre(*redo));
    EXPECT_EQ(menu->GetFirstChild(), redo);
    EXPECT_TRUE(redo->IsHover());
    Press();
    Release();
    EXPECT_EQ(m_Screen->GetFirstChild(), menu);

    // The hover left Redo focused, so Enter goes to the disabled item.
    TypeKey(kEnter);
    EXPECT_TRUE(m_Ran.empty());
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(MenuTest, UpAndDownSkipSeparatorsAndEscapeClosesTheMenu) {
    auto* menu = new CJContextMenu(m_Screen.get());
    AddCommand(*menu, "New");
    menu->AddSeparator();
    AddCommand(*menu, "Save");
    m_Screen->OpenPopupMenu(menu, true);
    ASSERT_EQ(menu->GetFirstChild()->GetTitle(), "New");
    TypeKey(kEngineKeyDown);
    EXPECT_EQ(menu->GetFirstChild()->GetTitle(), "Save");
    // Save is the last item, so Down wraps round to New. The Up below wraps the other way, back to
    // Save, which is what Enter then runs.
    TypeKey(kEngineKeyDown);
    EXPECT_EQ(menu->GetFirstChild()->GetTitle(), "New");
    TypeKey(kEngineKeyUp);
    TypeKey(kEnter);
    EXPECT_EQ(m_Ran, std::vector<std::string>{"Save"});

    // Running Save closed the first menu, so the variable is free to point to a new one.
    menu = new CJContextMenu(m_Screen.get());
    AddCommand(*menu, "New");
    m_Screen->OpenPopupMenu(menu, true);
    TypeKey(kEscape);
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(MenuTest, APressOutsideClosesTheWholeChainAndReachesNothingBehind) {
    std::vector<std::string> log;
    auto* behind = new fixtures::LoggingWindow(m_Screen.get(), "Behind", &log);
    behind->SetRect({0, 0, 400, 320});
    behind->takesPresses = true;
    m_Screen->AddChild(behind);
    CJContextMenu* menu = OpenEditMenu({10, 10});
    auto* more = new CJContextMenu(m_Screen.get());
    AddCommand(*more, "Special");
    auto* item = new CJMenuCommandItem(menu, "More", nullptr, 0);
    item->SetSubMenu(more, true);
    menu->AddItem(item);
    MoveTo(Centre(*item));
    // An item with a sub-menu opens it on the press, whereas a leaf waits for the release.
    Press();
    ASSERT_EQ(m_Screen->GetFirstChild(), more);
    EXPECT_EQ(item->GetOpenSubMenu(), more);
    Release();

    // The point lies within the 400 by 320 rectangle of the window behind, so the log can tell
    // whether the press got through.
    Click({390, 310});
    EXPECT_EQ(m_Screen->GetFirstChild(), behind);
    // The release after the press is no longer the menus' to take.
    EXPECT_EQ(log, std::vector<std::string>{"Behind up"});
}

TEST_F(MenuTest, ASubMenuOpensBesideItsItemAndEscapeGivesOnlyItBack) {
    CJContextMenu* menu = OpenEditMenu({20, 20});
    auto* recent = new CJContextMenu(m_Screen.get());
    AddCommand(*recent, "First.lev");
    AddCommand(*recent, "Second.lev");
    auto* item = new CJMenuCommandItem(menu, "Recent", nullptr, 0);
    item->SetSubMenu(recent, true);
    menu->AddItem(item);
    EXPECT_EQ(item->GetHeldSubMenu(), recent);

    // Enter on the focused item opens its sub-menu at the item's top-right corner.
    menu->SetFocusWindow(item);
    TypeKey(kEnter);
    ASSERT_EQ(m_Screen->GetFirstChild(), recent);
    EXPECT_EQ(recent->GetOwnerItem(), item);
    // Opening moves the sub-menu from the item to the screen, so the held link must be empty while
    // the open link is set.
    EXPECT_EQ(item->GetHeldSubMenu(), nullptr);
    EXPECT_EQ(recent->GetScreenRect().left, item->GetScreenRect().right);
    EXPECT_EQ(recent->GetScreenRect().top, item->GetScreenRect().top);

    TypeKey(kEscape);
    EXPECT_EQ(m_Screen->GetFirstChild(), menu);
    EXPECT_EQ(item->GetHeldSubMenu(), recent);
    EXPECT_EQ(item->GetOpenSubMenu(), nullptr);
    // Escape undoes every link made by opening: the sub-menu has no parent and no owner item, and
    // the item holds it again, ready for the next Enter.
    EXPECT_EQ(recent->GetParent(), nullptr);
    EXPECT_EQ(recent->GetOwnerItem(), nullptr);

    // Choosing a leaf of the sub-menu closes both; the sub-menu dies with its item.
    TypeKey(kEnter);
    ASSERT_EQ(m_Screen->GetFirstChild(), recent);
    TypeKey(kEngineKeyDown);
    TypeKey(kEnter);
    EXPECT_EQ(m_Ran, std::vector<std::string>{"Second.lev"});
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(MenuTest, ASubMenuWithoutRoomOnTheRightOrBelowOpensLeftOfTheMenuAndEndsLevel) {
    CJContextMenu* menu = OpenEditMenu({0, 0});
    auto* item = new CJMenuCommandItem(menu, "Export", nullptr, 0);
    auto* formats = new CJContextMenu(m_Screen.get());
    AddCommand(*formats, "Portable Network Graphics");
    AddCommand(*formats, "Bitmap");
    item->SetSubMenu(formats, true);
    menu->AddItem(item);
    // Placed once all items are in, since the sums use the menu's final size. The menu ends 2
    // pixels from the right edge and level with the bottom of the screen, leaving too little room
    // on either side.
    menu->SetPosition(400 - menu->GetWidth() - 2, 320 - menu->GetHeight());
    menu->SetFocusWindow(item);
    ASSERT_TRUE(item->Activate());
    const IRect& at = item->GetScreenRect();
    // With a menu 100 wide and a sub-menu 180 wide, an item whose right edge is at 398 gives a
    // left of 118. The sub-menu then ends at 298, which is where the menu starts: 400 - 100 - 2.
    EXPECT_EQ(formats->GetScreenRect().left, at.right - (menu->GetWidth() + formats->GetWidth()));
    EXPECT_EQ(formats->GetScreenRect().bottom, at.bottom);
}

TEST_F(MenuTest, AMenuBarOpensBelowItsItemsAndStaysWhenALeafIsChosen) {
    auto* bar = new CJMenuBar(m_Screen.get());
    auto* file = new CJMenuCommandItem(bar, "File", nullptr, 0);
    auto* edit = new CJMenuCommandItem(bar, "Edit", nullptr, 0);
    bar->AddItem(file);
    bar->AddItem(edit);
    auto* editMenu = new CJContextMenu(m_Screen.get());
    AddCommand(*editMenu, "Undo");
    edit->SetSubMenu(editMenu);
    m_Screen->AddChild(bar, Placement::TopLeft);
    EXPECT_EQ(file->GetRect()->right, edit->GetRect()->left);
    EXPECT_EQ(file->GetRect()->top, edit->GetRect()->top);

    m_Screen->SetFocusWindow(bar);
    bar->SetFocusWindow(file);
    // Until an item is moved to, Enter is the parent's.
    EXPECT_FALSE(bar->OnKeyDown(kEnter));
    EXPECT_EQ(m_Screen->GetFirstChild(), bar);
    // Moving with an arrow key is what makes the bar answer Enter itself; the same key was refused
    // just before.
    TypeKey(kEngineKeyRight);
    EXPECT_EQ(bar->GetFirstChild(), edit);
    TypeKey(kEnter);
    ASSERT_EQ(m_Screen->GetFirstChild(), editMenu);
    EXPECT_EQ(editMenu->GetScreenRect().left, edit->GetScreenRect().left);
    EXPECT_EQ(editMenu->GetScreenRect().top, edit->GetScreenRect().bottom);

    TypeKey(kEnter);
    EXPECT_EQ(m_Ran, std::vector<std::string>{"Undo"});
    // Unlike a context menu, the bar stays in front after a leaf runs, and the item holds its
    // closed menu again for the next opening.
    EXPECT_EQ(m_Screen->GetFirstChild(), bar);
    EXPECT_EQ(edit->GetHeldSubMenu(), editMenu);
    // A press anywhere on the bar is taken.
    EXPECT_TRUE(bar->OnMouseDown(MouseButton::Left, {bar->GetScreenRect().right - 1, 1}));
}

TEST_F(MenuTest, AShortcutReachesAnItemOfAClosedSubMenu) {
    auto* bar = new CJMenuBar(m_Screen.get());
    auto* file = new CJMenuCommandItem(bar, "File", nullptr, 0);
    bar->AddItem(file);
    auto* fileMenu = new CJContextMenu(m_Screen.get());
    fileMenu->AddItem(new CJMenuCommandItem(fileMenu, "Save", Logged("Save"), 'S'));
    file->SetSubMenu(fileMenu);
    m_Screen->AddChild(bar, Placement::TopLeft);
    // The sub-menu was never opened, so the bar has to look inside the menus its items hold. The
    // item was registered with a capital S, and the lower-case key still matches.
    EXPECT_TRUE(bar->HandleShortcutKey('s'));
    EXPECT_EQ(m_Ran, std::vector<std::string>{"Save"});
    EXPECT_EQ(file->GetHeldSubMenu(), fileMenu);
}

TEST_F(MenuTest, ReplacingOrDestroyingLinkedMenusLeavesNoDanglingLink) {
    CJContextMenu* menu = OpenEditMenu({20, 20});
    auto* item = new CJMenuCommandItem(menu, "Tools", nullptr, 0);
    auto* tools = new CJContextMenu(m_Screen.get());
    AddCommand(*tools, "Grid");
    item->SetSubMenu(tools, true);
    menu->AddItem(item);
    menu->SetFocusWindow(item);
    ASSERT_TRUE(item->Activate());
    ASSERT_EQ(item->GetOpenSubMenu(), tools);

    // The open menu taken back as held leaves the screen, so it has one owner.
    item->SetSubMenu(tools, true);
    EXPECT_EQ(tools->GetParent(), nullptr);
    EXPECT_EQ(item->GetHeldSubMenu(), tools);
    // Opened again so that the next step destroys a sub-menu that is on the screen, not one held
    // by its item.
    ASSERT_TRUE(item->Activate());
    // An open sub-menu destroyed on its own is forgotten by its item, and the item still goes
    // cleanly with its menu.
    tools->Destroy();
    EXPECT_EQ(item->GetOpenSubMenu(), nullptr);
    menu->Destroy();
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(MenuTest, AnOpenMenuAndItsSubMenuDraw) {
    auto* menu = new CJContextMenu(m_Screen.get());
    menu->SetColour2(ColorValue(230, 230, 230));
    AddCommand(*menu, "Cut");
    AddCommand(*menu, "Copy");
    // Disabled and with a shortcut, so the drawing covers both beside the plain, separator, icon
    // and sub-menu items.
    menu->AddItem(new CJMenuCommandItem(menu, "Paste", Logged("Paste", false), 'V'));
    menu->AddSeparator();
    CFrame icon;
    icon.Create(32, 32, 32);
    icon.Fill(ColorValue(200, 60, 40));
    icon.FillRect({8, 8, 24, 24}, ColorValue(250, 220, 60));
    menu->AddItem(new CJMenuIconItem(menu, "Insert Picture", Logged("Picture"), &icon));
    auto* item = new CJMenuCommandItem(menu, "Arrange", nullptr, 0);
    auto* arrange = new CJContextMenu(m_Screen.get());
    AddCommand(*arrange, "Bring to Front");
    AddCommand(*arrange, "Send to Back");
    item->SetSubMenu(arrange, true);
    menu->AddItem(item);
    m_Screen->OpenPopupMenu(menu, false);
    menu->SetPosition(30, 30);
    MoveTo(Centre(*item));
    Press();
    Release();
    ASSERT_EQ(m_Screen->GetFirstChild(), arrange);
    MoveTo(Centre(*arrange->GetLastChild()));

    m_Target.FillRect({0, 0, 400, 320}, ColorValue(90, 100, 110));
    m_Screen->DrawScreen();
    // Passes when writing the picture returns a non-empty result; the pixels themselves are not
    // compared.
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "open_menu").empty());
}

}  // namespace
