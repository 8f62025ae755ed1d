/*
 * Opens, steers and closes combo boxes with clicks and typed keys and checks the selection, the
 * drop-down's place on the screen and the codes sent to the parent. While a list is open, each
 * move changes the combo box's own selection at once and sends code 1; confirming a choice sends
 * code 0, and cancelling puts the old item back, which counts as one more change. The open list is
 * a modal child of the screen, not of the combo box, so the tests look at the screen's first child
 * to see whether it is still there.
 */
#include "app/gui/combo_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/gui/button.h"
#include "app/gui/scroll_bar.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "objects/files/folder_tree.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "support/app/gui_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

// Typed keys are queued as character codes: 13 is carriage return and 27 is escape.
constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kEscape = 27;

// The parent of the combo boxes: records the codes they send.
class CodeWindow : public CJWindow {
public:
    explicit CodeWindow(CJWindow* parent) : CJWindow(parent, "codes") {}
    void OnChildCommand(CJWindow* /*child*/, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class ComboBoxTest : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Parent = new CodeWindow(m_Screen.get());
        m_Parent->SetRect(IRect{0, 0, kScreenWidth, kScreenHeight});
        m_Screen->AddChild(m_Parent, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
    }
    // Entry 0 is "Level A0", entry 25 "Level Z0" and entry 29 "Level D1". Up to 26 names are added
    // in alphabetical order, so the tests that step by one item find neighbours in neighbouring
    // rows. Names are appended; a refill needs Clear first.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name =
                "Level " + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i / 26);
            m_Names.Add(name.c_str());
        }
    }
    // A combo box over m_Names at (x, y) of the screen, focused.
    template <class Combo = CJComboBox>
    Combo* AddCombo(int x, int y) {
        auto* combo = new Combo(m_Parent, static_cast<VirtualArray*>(&m_Names), 60, nullptr);
        combo->SetPosition(x, y);
        m_Parent->AddChild(combo, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        // Focus is set at both levels, the parent within the screen and the combo box within the
        // parent, so that queued keys reach the combo box.
        m_Screen->SetFocusWindow(m_Parent);
        m_Parent->SetFocusWindow(combo);
        return combo;
    }
    void Key(std::uint32_t key) {
        WindowManager::Get().QueueTypedKey(key);
        Step();
    }
    // The centre is in screen coordinates, which is what ClickAt takes.
    static IntPoint Centre(const CJWindow& window) {
        const IRect& r = window.GetScreenRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The middle of a row of the open drop-down.
    static IntPoint RowPoint(const CJListBox& list, int row) {
        IntPoint origin;
        // GetRowRect reports the row's origin relative to the list, so the list's screen position
        // is added. The row must be in view, or the point falls outside the list.
        list.GetRowRect(row, origin);
        return {list.GetScreenRect().left + origin.x + 5,
                list.GetScreenRect().top + origin.y + list.GetRowHeight() / 2};
    }
    // Clicks far apart in time, so that no two make a double click.
    void ClickOn(IntPoint point) {
        Advance(std::chrono::seconds(1));
        ClickAt(point.x, point.y);
    }

    DynamicVirtualArray m_Names;
    CodeWindow* m_Parent = nullptr;
};

TEST_F(ComboBoxTest, ADropDownShowsAtMostTwentyRowsDirectlyBelowTheComboBox) {
    // The two counts lie on either side of the limit: 30 entries are cut to 20 rows, 5 are shown
    // in full.
    for (int count : {30, 5}) {
        m_Names.Clear();
        Fill(count);
        CJComboBox* combo = AddCombo(40, 30);
        EXPECT_EQ(m_Screen->GetFirstChild(), m_Parent);
        combo->OpenDropDown();
        CJDropDownList* drop = combo->GetDropDown();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->GetParent(), m_Screen.get());
        EXPECT_EQ(m_Screen->GetFirstChild(), drop);
        EXPECT_TRUE(drop->IsModal());
        EXPECT_EQ(drop->GetShownRows(), count == 30 ? 20 : 5);
        EXPECT_EQ(drop->GetScreenRect().left, combo->GetScreenRect().left);
        EXPECT_EQ(drop->GetScreenRect().top, combo->GetScreenRect().bottom);
        if (const CJScrollBar* bar = drop->GetScrollBar()) {
            EXPECT_GE(bar->GetRect()->left, drop->GetRowsWidth()) << "the bar cuts no row";
        }
        // Destroying the combo box must take its open drop-down along. It also comes before the
        // next pass clears m_Names, which the combo box was built on.
        combo->Destroy();
        EXPECT_EQ(m_Screen->GetFirstChild(), m_Parent);
    }
}

TEST_F(ComboBoxTest, NearTheBottomTheDropDownOpensAboveOrEndsAtTheScreensBottom) {
    Fill(30);
    // Only 30 pixels remain from the top of this box to the screen's bottom, so the list flips and
    // its bottom edge meets the box's top.
    CJComboBox* low = AddCombo(40, kScreenHeight - 30);
    low->OpenDropDown();
    CJDropDownList* drop = low->GetDropDown();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetScreenRect().bottom, low->GetScreenRect().top);
    const int height = drop->GetHeight();
    low->CloseDropDown(true);
    EXPECT_EQ(low->GetDropDown(), nullptr);

    // Too tall for the room above as well as below.
    ASSERT_GT(2 * height, kScreenHeight);
    // The list needs its full height below the box, but the box's own height is taken from that
    // room. Above there is kScreenHeight - height, which is less than height because twice the
    // height exceeds the screen. With neither side large enough, the list is pushed up until it
    // ends at the screen's bottom.
    CJComboBox* middle = AddCombo(300, kScreenHeight - height);
    middle->OpenDropDown();
    drop = middle->GetDropDown();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetScreenRect().bottom, kScreenHeight);
}

TEST_F(ComboBoxTest, EscapeAndAClickOutsideRestoreTheItemAndEnterKeepsTheNewOne) {
    Fill(8);
    CJComboBox* combo = AddCombo(40, 30);
    // The ways share one combo box, so each starts from the item the last one left: 2, 2 after
    // Escape, 2 after the outside click, 3 after Enter. The leaf click ends on 5, still within the
    // 8 entries.
    combo->SelectItemByData(2, true);
    enum class Way { Escape, Outside, Enter, LeafClick };
    for (Way way : {Way::Escape, Way::Outside, Way::Enter, Way::LeafClick}) {
        const ListItemHandle before = combo->GetSelectedItem();
        m_Parent->codes.clear();
        ClickOn(Centre(*combo->GetDropDownButton()));
        CJDropDownList* drop = combo->GetDropDown();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->GetSelectedItem(), before);
        Key(kEngineKeyDown);
        EXPECT_EQ(combo->GetSelectedItem(), before + 1);  // the display list follows at once
        switch (way) {
        case Way::Escape:
            Key(kEscape);
            break;
        case Way::Outside:
            ClickAt(kScreenWidth - 5, kScreenHeight - 5);
            break;
        case Way::Enter:
            Key(kEnter);
            break;
        case Way::LeafClick:
            // One row below the selection that the Down key has already moved, hence before + 2 in
            // the end.
            ClickOn(RowPoint(*drop, drop->GetSelectedRow() + 1));
            break;
        }
        EXPECT_EQ(combo->GetDropDown(), nullptr);
        EXPECT_EQ(m_Screen->GetFirstChild(), m_Parent);
        EXPECT_EQ(m_Parent->GetFirstChild(), combo);
        switch (way) {
        case Way::Escape:
        case Way::Outside:
            EXPECT_EQ(combo->GetSelectedItem(), before);
            // One change from the Down key and one from putting the old item back; no 0, since
            // nothing was chosen.
            EXPECT_EQ(m_Parent->codes, (std::vector<int>{1, 1}));
            break;
        case Way::Enter:
            EXPECT_EQ(combo->GetSelectedItem(), before + 1);
            EXPECT_EQ(m_Parent->codes, (std::vector<int>{1, 0}));
            break;
        case Way::LeafClick:
            EXPECT_EQ(combo->GetSelectedItem(), before + 2);
            // Down and the click each change the item, then the click confirms it.
            EXPECT_EQ(m_Parent->codes, (std::vector<int>{1, 1, 0}));
            break;
        }
    }
}

TEST_F(ComboBoxTest, UpOpensTheClosedComboBoxAndMovesUpInTheSameKeyPress) {
    Fill(8);
    CJComboBox* combo = AddCombo(40, 30);
    combo->SelectItemByData(4, true);
    // A single press does both jobs: from item 4 the list opens with item 3 selected. F4, by
    // contrast, only opens and closes.
    Key(kEngineKeyUp);
    ASSERT_NE(combo->GetDropDown(), nullptr);
    EXPECT_EQ(combo->GetDropDown()->GetSelectedItem(), 3);
    EXPECT_EQ(combo->GetSelectedItem(), 3);
    Key(kEngineKeyF4);
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    Key(kEngineKeyF4);
    EXPECT_NE(combo->GetDropDown(), nullptr);
    Key(kEscape);

    // Enter on the closed box notifies only when asked to.
    m_Parent->codes.clear();
    Key(kEnter);
    EXPECT_TRUE(m_Parent->codes.empty());
    combo->SetEnterNotifies(true);
    Key(kEnter);
    EXPECT_EQ(m_Parent->codes, std::vector<int>{0});
}

TEST_F(ComboBoxTest, OnlyTheListOnlyFormOpensFromItsTextArea) {
    Fill(8);
    CJComboBox* plain = AddCombo(40, 30);
    EXPECT_TRUE(plain->GetDisplayList()->IsCaretMode());
    // The same click on the text area tells the two forms apart: in caret mode it leaves the list
    // closed, in the list-only form it opens it.
    ClickOn(Centre(*plain->GetDisplayList()));
    EXPECT_EQ(plain->GetDropDown(), nullptr);

    auto* listOnly = AddCombo<CJListComboBox>(40, 90);
    EXPECT_TRUE(listOnly->IsListOnly());
    EXPECT_FALSE(listOnly->GetDisplayList()->IsCaretMode());
    ClickOn(Centre(*listOnly->GetDisplayList()));
    EXPECT_NE(listOnly->GetDropDown(), nullptr);
}

TEST_F(ComboBoxTest, AFolderRowOpensInPlaceWidensLeftwardAtTheEdgeAndAFileChooses) {
    // Enough entries that the tree starts closed.
    DynamicVirtualArray names;
    for (const char* name : {"Worlds/Forest/Clearing With A Very Long Name Indeed",
                             "Worlds/Forest/Grove", "Worlds/Desert"})
        names.Add(name);
    for (int i = 0; i < 14; ++i)
        names.Add(("Extras/Extra " + std::to_string(i)).c_str());
    FolderTree tree(names);
    tree.Rebuild(names);
    auto* combo = new CJComboBox(m_Parent, &tree, 20, nullptr);
    m_Parent->AddChild(combo, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    // The box sits 2 pixels from the right edge, so a list wider than the box has to grow to the
    // left.
    combo->SetPosition(kScreenWidth - combo->GetWidth() - 2, 40);
    m_Screen->SetFocusWindow(m_Parent);
    m_Parent->SetFocusWindow(combo);
    m_Parent->codes.clear();
    combo->OpenDropDown();
    CJDropDownList* drop = combo->GetDropDown();
    ASSERT_NE(drop, nullptr);
    Key('/');  // every folder closed
    // The slashes in the names make the folders: only "Worlds" and "Extras" are left at the top
    // level.
    ASSERT_EQ(drop->GetRowCount(), 2);
    // A folder opens in place (one opened before opens with it); the list takes the width of
    // its content and keeps inside the screen.
    auto rowOf = [drop](const char* text) {
        // Rows are looked up by their shown text because opening a folder shifts the rows below
        // it. The result is -1 while the entry is hidden in a closed folder.
        for (int row = 0; row < drop->GetRowCount(); ++row) {
            DString shown;
            drop->GetRowText(shown, row);
            if (shown == text)
                return row;
        }
        return -1;
    };
    ClickOn(RowPoint(*drop, rowOf("Worlds")));
    ASSERT_EQ(combo->GetDropDown(), drop);
    ASSERT_GE(rowOf("Forest"), 0);
    // Clicking "Forest" when it is already open would close it, so it is clicked only while
    // "Grove" is hidden.
    if (rowOf("Grove") < 0)
        ClickOn(RowPoint(*drop, rowOf("Forest")));
    ASSERT_EQ(combo->GetDropDown(), drop);
    // Two top folders, "Forest" and "Desert" inside "Worlds", and two files inside "Forest" make
    // 6; "Extras" stays closed.
    EXPECT_EQ(drop->GetRowCount(), 6);
    EXPECT_EQ(drop->GetWidth(), drop->GetRowsWidth() + 2 * drop->GetFontUnit() + 3);
    EXPECT_GT(drop->GetWidth(), combo->GetWidth());
    EXPECT_EQ(drop->GetScreenRect().right, kScreenWidth);
    // Opening folders may change the selection (1) but must not count as a choice (0).
    EXPECT_TRUE(m_Parent->codes.empty() || m_Parent->codes.back() == 1);

    const int leaf = rowOf("Grove");
    ASSERT_GE(leaf, 0);
    ClickOn(RowPoint(*drop, leaf));
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    DString chosen;
    combo->GetSelectedText(chosen);
    // The text is the last part of the path, not "Worlds/Forest/Grove".
    EXPECT_EQ(chosen, "Grove");
    EXPECT_EQ(m_Parent->codes.back(), 0);
}

TEST_F(ComboBoxTest, ADroppedDownListDraws) {
    Fill(12);
    CJComboBox* combo = AddCombo(60, 40);
    combo->SelectItemByData(3, true);
    ClickOn(Centre(*combo->GetDropDownButton()));
    ASSERT_NE(combo->GetDropDown(), nullptr);
    Key(kEngineKeyDown);
    m_Target.Fill(ColorValue(90, 100, 110));
    m_Screen->DrawScreen();
    // Checks only that a picture was written; how the list looks is left to whoever opens it.
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "dropped_down_list").empty());
}

}  // namespace
