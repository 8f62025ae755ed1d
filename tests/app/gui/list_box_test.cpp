/*
 * Exercises the list box over flat arrays and folder trees: sorting by header, selection, keys,
 * type-ahead, smooth scrolling, sizing, icons and tool tips. The fixture puts lists into a parent
 * window that records the codes they send, and a message listener records the sounds asked for.
 * Input arrives as queued mouse and key events followed by an update, or as direct calls when the
 * return value matters. Rows are compared by their texts and by the index of their item, since
 * sorting and folding change the row numbers but not the items behind them. Drawing is checked
 * through single pixels and through a subclass that writes down the tree pieces of each row.
 */
#include "app/gui/list_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/column_header.h"
#include "app/gui/scroll_bar.h"
#include "app/message_pump.h"
#include "foundation/messages/message_listener.h"
#include "foundation/system/tick_count.h"
#include "frames/frame.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/object_library.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "pixels/blit_type.h"
#include "pixels/blit_type_list.h"
#include "support/app/gui/list_fixture.h"
#include "support/app/gui_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

using namespace std::chrono_literals;

// Fixed place of the lists inside the parent. Headers use the same left edge, so a column offset
// can be added to it directly when clicking.
constexpr int kListLeft = 50;
constexpr int kListTop = 120;

// The parent of the lists: records the codes its children send.
class CodeWindow : public CJWindow {
public:
    explicit CodeWindow(CJWindow* parent) : CJWindow(parent, "codes") {}
    // Keeps the codes in order of arrival and does not pass them on, so a test can compare the
    // full sequence.
    void OnChildCommand(CJWindow* /*child*/, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class SoundLog : public CMessageListener {
public:
    bool OnMessage(CMessage& message) override {
        // The type is compared before the cast, as messages of other types arrive here too.
        if (message.GetTypeId() == CPlaySoundMessage::TypeId())
            sounds.emplace_back(static_cast<CPlaySoundMessage&>(message).GetName().View());
        // Reports the message as not handled; the log just listens.
        return false;
    }
    std::vector<std::string> sounds;
};

// A list that records the tree pieces and icons it draws, row by row.
class RecordingList : public CJListBox {
public:
    using CJListBox::CJListBox;
    // The tree overrides draw nothing. They note the piece, its depth and its x position in the
    // entry of the current row, which DrawRowText must have opened before.
    void DrawTreeCorner(CFrameInterface&, int x, int, int depth, bool) override {
        Piece("corner", x, depth);
    }
    void DrawTreeFirstCorner(CFrameInterface&, int x, int, int depth, bool) override {
        Piece("first", x, depth);
    }
    void DrawTreeTee(CFrameInterface&, int x, int, int depth, bool) override {
        Piece("tee", x, depth);
    }
    void DrawTreeLine(CFrameInterface&, int x, int, int depth, bool) override {
        Piece("line", x, depth);
    }
    void DrawFolderOpenIcon(CFrameInterface&, int, int) override { pieces.back() += " open"; }
    void DrawFolderClosedIcon(CFrameInterface&, int, int) override { pieces.back() += " closed"; }
    void DrawFileIcon(CFrameInterface&, int, int) override { pieces.back() += " file"; }
    // A fixed width makes the expected positions independent of an icon library.
    int GetIconWidth() override { return 10; }
    void DrawRowText(COffsetClippedProxyFrame& frame, int x, int y, const DString& text) override {
        const CBlitType* mask = FindBlitType("Transparent Mask");
        const CBlitType* bias = FindBlitType("Blend Black Bias");
        // The blending strength is read as the row starts, which shows the dimming in force for
        // that row; -1 marks a blit type that was not found.
        maskAlpha.push_back(mask ? mask->GetAlpha() : -1);
        biasAlpha.push_back(bias ? bias->GetAlpha() : -1);
        // Opens the entry for this row before the base class draws. The icon and tree overrides
        // append to the last entry, so pushing it later would credit their pieces to the row
        // above.
        pieces.push_back(std::string(text.View()) + ":");
        CJListBox::DrawRowText(frame, x, y, text);
    }

    std::vector<std::string> pieces;
    std::vector<float> maskAlpha;
    std::vector<float> biasAlpha;

private:
    void Piece(const char* name, int x, int depth) {
        // Adds text such as " tee1@9": the piece, its depth and its x position.
        pieces.back() += " " + std::string(name) + std::to_string(depth) + "@" + std::to_string(x);
    }
};

// Names that a folder tree groups by their paths.
class TreeSource {
public:
    // The tree is built on the still empty list and groups the names when Rebuild runs, so names
    // added later need another Rebuild.
    explicit TreeSource(std::initializer_list<const char*> names) : tree(list) {
        for (const char* name : names)
            list.Add(name);
        tree.Rebuild(list);
    }
    // Declared before the tree, since members are initialised in this order and the tree's
    // constructor receives the list.
    DynamicVirtualArray list;
    FolderTree tree;
};

// Fixture with one parent window of 700 by 500 for the lists and headers. The tests fill m_Names
// and then build a list over it, or bring a folder tree of their own.
class ListBoxTest : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Parent = new CodeWindow(m_Screen.get());
        m_Parent->SetRect(IRect{0, 0, 700, 500});
        m_Screen->AddChild(m_Parent, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        // Made after the base set-up and released before the base tear-down, so the listener
        // exists just while the toolkit does.
        m_Sounds = std::make_unique<SoundLog>();
    }
    void TearDown() override {
        m_Sounds.reset();
        GuiTest::TearDown();
    }

    void Fill(std::initializer_list<const char*> names) {
        for (const char* name : names)
            m_Names.Add(name);
    }
    // A list over the source at the test's place, showing the rows asked for.
    template <class List = CJListBox, class Source>
    List* AddListOver(Source* source, int rows, int sortable = 0) {
        // Row count and position are set before the list joins the parent. Placement::None leaves
        // the position alone and NoGrow leaves the parent's size alone.
        auto* list = new List(m_Parent, source, nullptr, CJListBox::kUnboundedWidth, sortable);
        list->SetVisibleRowCount(rows);
        list->SetPosition(kListLeft, kListTop);
        m_Parent->AddChild(list, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        // Codes sent while the list was being set up are dropped, so the tests count what their
        // own actions cause.
        m_Parent->codes.clear();
        return list;
    }
    template <class List = CJListBox>
    List* AddList(int rows, int sortable = 0) {
        return AddListOver<List>(static_cast<VirtualArray*>(&m_Names), rows, sortable);
    }
    struct Column {
        const char* label;
        int width;
        int alignment;
        // In these tests 0 orders a column by number and 1 by text.
        int sortKind;
    };
    // A header at the lists' left edge, as wide as its columns.
    CJHeader* AddHeader(int top, std::initializer_list<Column> columns) {
        auto* header = new CJHeader(m_Parent);
        m_Parent->AddChild(header, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        // Adds up the column widths so that the header ends exactly with its last column; columns
        // of 80 and 50 make it 130 wide.
        int width = 0;
        for (const Column& column : columns) {
            header->AddColumn(DString(column.label), column.width, nullptr, column.alignment,
                              column.sortKind, 0);
            width += column.width;
        }
        header->SetRect(IRect{kListLeft, top, kListLeft + width, top + header->GetHeight()});
        header->LayoutColumns();
        return header;
    }
    // The screen point in the middle of the row's text, as drawn with no scrolling.
    static IntPoint RowPoint(const CJListBox& list, int row) {
        // GetRowRect fills in the row's origin relative to the list. Five pixels to the right and
        // half a row down land inside the row.
        IntPoint origin;
        list.GetRowRect(row, origin);
        return {list.GetScreenRect().left + origin.x + 5,
                list.GetScreenRect().top + origin.y + list.GetRowHeight() / 2};
    }
    static std::vector<std::string> Texts(const CJListBox& list) {
        return fixtures::RowTexts(list.GetRows());
    }
    static std::string SelectedText(const CJListBox& list) {
        DString text;
        list.GetSelectedText(text);
        return std::string(text.View());
    }

    DynamicVirtualArray m_Names;
    CodeWindow* m_Parent = nullptr;
    std::unique_ptr<SoundLog> m_Sounds;
};

}  // namespace

TEST_F(ListBoxTest, ANumericColumnSortsByItsDigitsAndASecondClickReverses) {
    Fill({"b\t10", "a\t9", "c\tx2"});
    CJHeader* header = AddHeader(80, {{"Name", 150, 0, 1}, {"Size", 150, 2, 0}});
    CJListBox* list = AddList(5, ListRows::kSorted);
    list->AttachHeader(header);
    list->SortAllRows();
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"a\t9", "b\t10", "c\tx2"}));
    // Selected by row number here; after the sort the same item must be found under a new number.
    list->SetSelectedRow(1, true);  // "b\t10"

    const int titleY = 80 + header->GetHeight() / 2;
    // An offset of 200 lies in the second column, which covers 150 to 300. The digits give 2 for
    // "x2", then 9 and 10, whereas comparing texts would put "10" first.
    ClickAt(kListLeft + 200, titleY);
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"c\tx2", "a\t9", "b\t10"}));
    EXPECT_EQ(SelectedText(*list), "b\t10");  // the selection follows its item
    ClickAt(kListLeft + 200, titleY);
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"b\t10", "a\t9", "c\tx2"}));
    EXPECT_EQ(SelectedText(*list), "b\t10");
    // The reversed order moves the selected item to the top, so its row number changes while its
    // text does not.
    EXPECT_EQ(list->GetSelectedRow(), 0);
}

TEST_F(ListBoxTest, AClickSelectsAndNotifiesAndADoubleClickActivates) {
    Fill({"alpha", "beta", "gamma"});
    CJListBox* list = AddList(3);
    ClickAt(RowPoint(*list, 1).x, RowPoint(*list, 1).y);
    EXPECT_EQ(list->GetSelectedRow(), 1);
    // One click gives exactly one notice, and no activation.
    EXPECT_EQ(m_Parent->codes, std::vector<int>{NotifyCode::Changed});
    // The same row again changes nothing and says nothing.
    ClickAt(RowPoint(*list, 1).x, RowPoint(*list, 1).y);
    EXPECT_EQ(m_Parent->codes.size(), 1u);

    // The first click of a double click comes an update earlier.
    m_Parent->codes.clear();
    ClickAt(RowPoint(*list, 2).x, RowPoint(*list, 2).y);
    // The selecting click has been handled already, so the double click adds the activation
    // without a second change notice.
    m_Events->DoubleClick(RowPoint(*list, 2).x, RowPoint(*list, 2).y);
    Step();
    Step();
    EXPECT_EQ(list->GetSelectedRow(), 2);
    EXPECT_EQ(m_Parent->codes, (std::vector<int>{NotifyCode::Changed, NotifyCode::Activated}));
}

TEST_F(ListBoxTest, DoubleClickingAFolderOpensItAndAgainClosesIt) {
    TreeSource source{"Sounds/a", "Sounds/b", "Sounds/c", "Music/x", "Music/y", "Music/z"};
    auto* list = AddListOver(&source.tree, 10, 1);
    list->CollapseAll();  // a short list opens every folder
    ASSERT_EQ(Texts(*list), (std::vector<std::string>{"Music", "Sounds"}));
    // The folder is selected beforehand and the codes are cleared, so the double click should add
    // nothing but an activation.
    list->SetSelectedRow(1, true);
    m_Parent->codes.clear();

    m_Events->DoubleClick(RowPoint(*list, 1).x, RowPoint(*list, 1).y);
    Step();
    Step();
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Music", "Sounds", "a", "b", "c"}));
    EXPECT_EQ(m_Parent->codes, std::vector<int>{NotifyCode::Activated});
    // Collapsing the selected folder keeps it selected; the keys act on the tree.
    list->ExpandRow(0);
    EXPECT_EQ(SelectedText(*list), "Sounds");
    // The slash closes all folders at once.
    EXPECT_TRUE(list->OnKeyDown('/'));
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Music", "Sounds"}));
    EXPECT_EQ(SelectedText(*list), "Sounds");
    // Right opens the selected folder again, which brings "b" back as row 3.
    EXPECT_TRUE(list->OnKeyDown(kEngineKeyRight));
    list->SetSelectedRow(3, true);  // "b"
    // On an entry inside a folder Left selects the folder around it, and on an open folder it
    // closes it, as the next press shows.
    EXPECT_TRUE(list->OnKeyDown(kEngineKeyLeft));
    EXPECT_EQ(SelectedText(*list), "Sounds");
    EXPECT_TRUE(list->OnKeyDown(kEngineKeyLeft));
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Music", "Sounds"}));
}

TEST_F(ListBoxTest, NavigationKeysSkipUnselectableRowsAndClearWhenNoneIsLeft) {
    Fill({"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"});
    // One disabled row sits near the start and one is the last, so the keys must both step over a
    // gap and run out of rows.
    m_Names.SetItemEnabled(1, false);
    m_Names.SetItemEnabled(9, false);
    CJListBox* list = AddList(4);
    // One case of the table: the row selected first, the key, and the row expected afterwards,
    // with -1 for no selection.
    struct Step {
        int from;
        std::uint32_t key;
        int to;
    };
    // Four rows are visible, so a page is four rows: 2 goes to 6 and 7 goes to 3, stopping at the
    // first and last selectable rows. Down from 1's neighbour 0 lands on 2. Down from 8 finds just
    // the disabled row 9 and clears the selection, while Page Down from 8 stays.
    const Step steps[] = {
        {-1, kEngineKeyDown, 0},  {0, kEngineKeyDown, 2},     {2, kEngineKeyUp, 0},
        {0, kEngineKeyUp, 0},     {-1, kEngineKeyEnd, 8},     {8, kEngineKeyDown, -1},
        {5, kEngineKeyHome, 0},   {2, kEngineKeyPageDown, 6}, {8, kEngineKeyPageDown, 8},
        {7, kEngineKeyPageUp, 3}, {2, kEngineKeyPageUp, 0},   {-1, kEngineKeyPageDown, 0},
        {-1, kEngineKeyUp, 0},
    };
    for (const Step& step : steps) {
        // Set afresh for each case, so one result does not feed the next; -1 clears the selection.
        list->SetSelectedRow(step.from, true);
        EXPECT_TRUE(list->OnKeyDown(step.key));
        EXPECT_EQ(list->GetSelectedRow(), step.to) << step.from << " key " << step.key;
    }
    // An unselectable row is refused by a click as well.
    list->SetSelectedRow(0, true);
    list->SetSelectedRow(1, false);
    EXPECT_EQ(list->GetSelectedRow(), 0);
    // Enter is not the list's: the parent sees it.
    EXPECT_FALSE(list->OnKeyDown(13));
}

TEST_F(ListBoxTest, TypeAheadMatchesPrefixesWithinTwoSecondsAndComplainsOtherwise) {
    Fill({"Apple", "apricot", "Banana", "cherry", "grape/cherry pie"});
    CJListBox* list = AddList(5);
    // Typed text follows the chain of focus, so both links are needed: from the screen to the
    // parent and from the parent to the list.
    m_Screen->SetFocusWindow(m_Parent);
    m_Parent->SetFocusWindow(list);

    // Case is ignored and the first match wins, so "ap" finds "Apple" although "apricot" fits as
    // well. The added "r" rules "Apple" out.
    m_Events->TypeText("ap");
    Step();
    EXPECT_EQ(SelectedText(*list), "Apple");
    EXPECT_EQ(list->GetTypedPrefix(), "ap");
    m_Events->TypeText("r");
    Step();
    EXPECT_EQ(SelectedText(*list), "apricot");

    // Nothing starts or holds "apri" + "x": the letter is dropped with the error sound.
    m_Events->TypeText("x");
    Step();
    EXPECT_EQ(list->GetTypedPrefix(), "apr");
    EXPECT_EQ(SelectedText(*list), "apricot");
    EXPECT_EQ(m_Sounds->sounds, std::vector<std::string>{"Player Error.wav"});

    // After a pause of three seconds a letter starts afresh, and a match inside a text counts.
    Advance(3s);
    m_Events->TypeText("nan");
    Step();
    EXPECT_EQ(SelectedText(*list), "Banana");
    // "nan" starts at index 2 of "Banana", counting from zero.
    EXPECT_EQ(list->GetMatchOffset(), 2);

    // Tab goes to the next entry holding the prefix and wraps to the start once.
    Advance(3s);
    // With the prefix emptied the key has nothing to search for and returns false, leaving it to
    // others.
    list->ResetTypeAhead();
    EXPECT_FALSE(list->OnKeyDown(kEngineKeyCtrlTab));
    m_Events->TypeText("cherry");
    Step();
    EXPECT_EQ(SelectedText(*list), "cherry");
    EXPECT_TRUE(list->OnKeyDown(kEngineKeyCtrlTab));
    EXPECT_EQ(SelectedText(*list), "grape/cherry pie");
    // No entry after the last match holds the prefix, so the search begins at the top and finds
    // "cherry" again.
    EXPECT_TRUE(list->OnKeyDown(kEngineKeyCtrlTab));
    EXPECT_EQ(SelectedText(*list), "cherry");
    // A navigation key forgets the prefix.
    EXPECT_TRUE(list->OnKeyDown(kEngineKeyHome));
    EXPECT_TRUE(list->GetTypedPrefix().IsEmpty());
}

TEST_F(ListBoxTest, WheelStepsMoveTheTargetAndTheDrawingsFollowSmoothly) {
    for (int i = 0; i < 40; ++i)
        m_Names.Add(("row " + std::to_string(i)).c_str());
    CJListBox* list = AddList(10);
    const int rowHeight = list->GetRowHeight();
    ASSERT_EQ(list->GetShownRows(), 10);
    EXPECT_TRUE(list->OnMouseWheel(-3, RowPoint(*list, 0)));
    // The wheel changes the target at once, while the shown position waits for the drawings.
    EXPECT_EQ(list->GetScrollTarget(), 3 * rowHeight);
    EXPECT_EQ(list->GetListScrollPosition(), 0);

    std::vector<int> positions;
    for (int draw = 0; draw < 8; ++draw) {
        m_Screen->DrawScreen();
        positions.push_back(list->GetListScrollPosition());
    }
    // The first drawing jumps to one row short of the target and later ones add 4 pixels until it
    // is reached. With rows of 16 pixels the target is 48 and the eight drawings show 32, 36, 40,
    // 44 and then 48 four times.
    std::vector<int> expected{2 * rowHeight};
    for (int p = 2 * rowHeight + 4; p < 3 * rowHeight; p += 4)
        expected.push_back(p);
    while (expected.size() < positions.size())
        expected.push_back(3 * rowHeight);
    EXPECT_EQ(positions, expected);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_EQ(list->GetScrollBar()->GetValue(), static_cast<float>(3 * rowHeight));

    // The target stops at the last page, and moving the bar scrolls at once.
    EXPECT_TRUE(list->OnMouseWheel(-100, RowPoint(*list, 0)));
    // Forty rows with ten shown leave 30 rows to scroll, however far the wheel is turned.
    EXPECT_EQ(list->GetScrollTarget(), 30 * rowHeight);
    list->GetScrollBar()->SetValue(static_cast<float>(5 * rowHeight), false);
    EXPECT_EQ(list->GetListScrollPosition(), 5 * rowHeight);
    // The target moves with the position; otherwise the next drawings would glide back to the old
    // one.
    EXPECT_EQ(list->GetScrollTarget(), 5 * rowHeight);
}

TEST_F(ListBoxTest, TheScrollBarComesAndGoesWithTheRowsInsideTheSameOuterWidth) {
    Fill({"one", "two", "three"});
    CJListBox* list = AddList(4);
    const int width = list->GetWidth();
    EXPECT_EQ(list->GetScrollBar(), nullptr);

    // Six entries against four visible rows force a bar whose range is the two hidden rows. The
    // outer width must not change, so the bar takes its room from the rows.
    for (const char* name : {"four", "five", "six"})
        list->AddListItem(DString(name));
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_EQ(list->GetWidth(), width);
    EXPECT_EQ(list->GetScrollBar()->GetRect()->right, width);
    EXPECT_EQ(list->GetScrollBar()->GetHeight(), list->GetHeight());
    EXPECT_EQ(list->GetScrollBar()->GetMaximum(), static_cast<float>(2 * list->GetRowHeight()));

    // Selecting the last row brings it into view.
    list->SetSelectedRow(5, true);
    // Row 5 is the last of six, so it shows when the list is scrolled down by two rows.
    EXPECT_EQ(list->GetScrollTarget(), 2 * list->GetRowHeight());

    // Removing the first entry twice leaves four, which fit again, and the list drops the bar it
    // had made.
    list->RemoveListItem(0);
    list->RemoveListItem(0);
    EXPECT_EQ(list->GetScrollBar(), nullptr);

    // A bar the owner gives stays, needed or not, and gets the range.
    auto* external = new CJScrollBar(m_Parent, CJScrollBar::Orientation::Vertical);
    m_Parent->AddChild(external, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    list->SetScrollBar(external, true);
    list->RefreshRows();
    EXPECT_EQ(list->GetScrollBar(), external);
    for (const char* name : {"seven", "eight"})
        list->AddListItem(DString(name));
    EXPECT_EQ(list->GetScrollBar(), external);
    EXPECT_EQ(external->GetMaximum(), static_cast<float>(2 * list->GetRowHeight()));
    EXPECT_EQ(list->GetWidth(), width);
}

TEST_F(ListBoxTest, TheWidthFollowsTheWidestRowUpToTheMaximum) {
    Fill({"short", "a much longer row"});
    const int longest = static_cast<int>(m_Font->GetTextWidthA("a much longer row"));
    CJListBox* free = AddList(2);
    const int unit = free->GetFontUnit();
    EXPECT_EQ(free->GetRowsWidth(), longest);
    // Text width plus one font unit on both sides and 3 pixels: a text of 100 with a unit of 8
    // gives 119.
    EXPECT_EQ(free->GetWidth(), longest + 2 * unit + 3);
    EXPECT_EQ(free->GetHeight(), 2 * free->GetRowHeight() + 2 * unit + 2);

    // The maximum is counted in font units, so 10 limits the text area to ten units. The longer
    // row is cut off until the maximum is raised and the width fitted again.
    auto* narrow = new CJListBox(m_Parent, static_cast<VirtualArray*>(&m_Names), nullptr, 10, 0);
    EXPECT_EQ(narrow->GetWidth(), 10 * unit + 2 * unit + 3);
    narrow->SetMaximumWidth(1000);
    narrow->FitWidthToContent();
    EXPECT_EQ(narrow->GetWidth(), longest + 2 * unit + 3);
    // This list was not added to the parent's tree, so the test ends it itself.
    narrow->Destroy();

    // Folder rows make room for the icon and four indents, and half as much again.
    TreeSource source{"Folder/a much longer row"};
    CJListBox* tree = AddListOver(&source.tree, 2);
    // A tree row shows one part of the path, so the widest of the separate parts counts and not
    // the full path.
    const int rows = std::max(longest, static_cast<int>(m_Font->GetTextWidthA("Folder")));
    const int widened = rows + tree->GetIconWidth() + 4 * tree->GetIndentWidth();
    // With a text of 100, no icon and indents of 10 the sum is 140, and half as much again gives
    // 210.
    EXPECT_EQ(tree->GetRowsWidth(), widened + widened / 2);
}

TEST_F(ListBoxTest, AOneRowListTurnsTheWheelIntoKeysAndAClickSelectsOnlyOnce) {
    Fill({"small", "medium", "large"});
    CJListBox* list = AddList(1);
    ASSERT_EQ(list->GetShownRows(), 1);
    ClickAt(RowPoint(*list, 0).x, RowPoint(*list, 0).y);
    EXPECT_EQ(list->GetSelectedRow(), 0);
    // With a single visible row, turning the wheel by -1 acts like the Down key: it moves the
    // selection and not just the view.
    EXPECT_TRUE(list->OnMouseWheel(-1, RowPoint(*list, 0)));
    EXPECT_EQ(list->GetSelectedRow(), 1);
    // The one row shows the selection at once.
    EXPECT_EQ(list->GetListScrollPosition(), list->GetRowHeight());
    EXPECT_TRUE(list->OnMouseWheel(1, RowPoint(*list, 0)));
    EXPECT_EQ(list->GetSelectedRow(), 0);
    // Half a row plus a third is still inside the one visible row, so a click near its bottom edge
    // selects nothing else.
    ClickAt(RowPoint(*list, 0).x, RowPoint(*list, 0).y + list->GetRowHeight() / 3);
    EXPECT_EQ(list->GetSelectedRow(), 0);
}

TEST_F(ListBoxTest, TheCaretOfAOneRowListBlinksOnlyWhileItIsActive) {
    SetDefaultBitDepth(32);
    Fill({"small", "medium", "large"});
    CJListBox* list = AddList(1);
    list->SetCaretMode(true);
    list->SetColour2(ColorValue(255, 0, 255));
    list->SetSelectedRow(1, true);
    const IRect& screen = list->GetScreenRect();
    // A point on the caret: just inside the left border and two pixels below the top edge.
    const IntPoint caret{screen.left + list->GetFontUnit() + 1, screen.top + 2};
    // Clears the target and draws anew. The second colour is set to magenta, so full red without
    // green identifies the caret against the black background.
    const auto caretShows = [&] {
        m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, ColorValue(0, 0, 0));
        m_Screen->DrawScreen();
        ColorValue colour;
        return m_Target.GetPixelColor(caret.x, caret.y, colour) && colour.GetRed() == 255 &&
               colour.GetGreen() == 0;
    };
    // The caret shows while bit 256 of the millisecond tick is set.
    const auto toPhase = [&](bool lit) {
        // The bit flips every 256 milliseconds. Advancing by 16 at a time lands inside the wanted
        // half without jumping over it.
        while (((GetTickCountMs() & 256u) != 0) != lit)
            Advance(16ms);
    };
    auto* other = new CJWindow(m_Parent, "other");
    m_Parent->AddChild(other, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    m_Screen->SetFocusWindow(m_Parent);
    // A sibling holds the focus, so the list is inactive during the lit half and a missing caret
    // is due to that alone.
    m_Parent->SetFocusWindow(other);
    ASSERT_FALSE(list->IsActive());
    toPhase(true);
    EXPECT_FALSE(caretShows());
    m_Parent->SetFocusWindow(list);
    ASSERT_TRUE(list->IsActive());
    EXPECT_TRUE(caretShows());
    toPhase(false);
    EXPECT_FALSE(caretShows());
    // Back to the lit half first; otherwise the caret would be hidden by its blinking and the
    // check of the mode would show nothing.
    toPhase(true);
    list->SetCaretMode(false);
    EXPECT_FALSE(caretShows());
}

TEST_F(ListBoxTest, ARebuildSelectsTheItemAgainSilentlyAndMayKeepTheScroll) {
    for (int i = 0; i < 20; ++i)
        m_Names.Add(("entry " + std::to_string(i)).c_str());
    CJListBox* list = AddList(5);
    list->SetSelectedRow(12, false);
    list->ScrollTo(8 * list->GetRowHeight());
    m_Parent->codes.clear();

    list->RefreshRows();
    // Rebuilding finds the item again without sending a code, but goes back to the top, since
    // keeping the scroll position is off at this point.
    EXPECT_EQ(list->GetSelectedRow(), 12);
    EXPECT_TRUE(m_Parent->codes.empty());
    EXPECT_EQ(list->GetListScrollPosition(), 0);

    list->ScrollTo(8 * list->GetRowHeight());
    // This switch is shared by lists and not owned by one, so it is turned off again right after
    // the rebuild.
    SetKeepListScroll(true);
    list->RefreshRows();
    SetKeepListScroll(false);
    EXPECT_EQ(list->GetListScrollPosition(), 8 * list->GetRowHeight());

    // An item whose handle is past the new rows is not selected again.
    list->SetSelectedRow(19, true);
    // Five removals leave 15 entries, numbered 0 to 14, so the remembered item 19 has no
    // counterpart.
    for (int i = 0; i < 5; ++i)
        m_Names.Remove(0);
    list->RefreshRows();
    EXPECT_EQ(list->GetSelectedRow(), -1);
}

TEST_F(ListBoxTest, TreeRowsDrawTheirIconsLinesAndCornersDimmedWhenGreyed) {
    TreeSource source{"A/a1", "A/a2",      "A/a3",      "B/b1", "B/b2",
                      "B/b3", "C/c1/deep", "C/c1/more", "C/c2"};
    // Twenty visible rows are more than the eleven that appear, so nothing is scrolled out and
    // each row gets an entry.
    auto* list = AddListOver<RecordingList>(&source.tree, 20, 0);
    // The last argument adds a row for the root, whose text is empty. The folders therefore start
    // at row 1.
    list->RebuildRows(&source.tree, nullptr, true);
    // Opening A inserts three rows, which moves B to row 5 and C to row 6; the next call relies on
    // that.
    list->ExpandRow(1);  // A
    list->ExpandRow(6);  // C; of its two children the last, c1, opens at once
    ASSERT_EQ(Texts(*list), (std::vector<std::string>{"", "A", "a1", "a2", "a3", "B", "C", "c2",
                                                      "c1", "deep", "more"}));
    list->SetGreyed(true);
    m_Screen->DrawScreen();

    // Depth d starts at one font unit + 1 + (d - 1) indent steps; the root has no pieces.
    const int unit = list->GetFontUnit();
    // With a font unit of 8 and indents of 10, depth 1 starts at 9 and depth 2 at 19.
    const auto at = [&](int depth) {
        return std::to_string(unit + 1 + (depth - 1) * list->GetIndentWidth());
    };
    const std::vector<std::string> expected{
        ": open",
        "A: open tee1@" + at(1),
        "a1: file line1@" + at(1) + " tee2@" + at(2),
        "a2: file line1@" + at(1) + " tee2@" + at(2),
        "a3: file line1@" + at(1) + " corner2@" + at(2),
        "B: closed tee1@" + at(1),
        // The last child at depth 1 and everything under it draw no line at that depth.
        "C: open corner1@" + at(1),
        "c2: file tee2@" + at(2),
        "c1: open corner2@" + at(2),
        "deep: file tee3@" + at(3),
        "more: file corner3@" + at(3),
    };
    EXPECT_EQ(list->pieces, expected);
    for (float alpha : list->maskAlpha)
        EXPECT_FLOAT_EQ(alpha, 0.4f);
    for (float alpha : list->biasAlpha)
        EXPECT_FLOAT_EQ(alpha, 0.6f);
    // The blit types are found by name and shared by other drawing, so the list must put their
    // strength back to full when it has finished.
    EXPECT_FLOAT_EQ(FindBlitType("Transparent Mask")->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(FindBlitType("Blend Black Bias")->GetAlpha(), 1.0f);

    // An unselectable row draws at half opacity; the rows after it stay dimmed.
    source.list.SetItemEnabled(1, false);  // "A/a2"
    // Both records are emptied together, so index 3 stands for the same row, "a2", in each of
    // them.
    list->maskAlpha.clear();
    list->pieces.clear();
    m_Screen->DrawScreen();
    ASSERT_EQ(list->pieces[3], "a2: file line1@" + at(1) + " tee2@" + at(2));
    EXPECT_FLOAT_EQ(list->maskAlpha[3], 0.5f);
    EXPECT_FLOAT_EQ(list->maskAlpha[4], 0.4f);
    source.list.SetItemEnabled(1, true);

    // A combo box's display has no tree decoration.
    list->pieces.clear();
    list->SetSelectionOnlyDisplay(true);
    m_Screen->DrawScreen();
    EXPECT_EQ(list->pieces.front(), ":");
}

TEST_F(ListBoxTest, IconsComeFromTheIconLibraryAndMissingOnesAreSkipped) {
    SetDefaultBitDepth(32);
    TreeSource source{"Docs/readme", "notes"};
    CObjectLibrary icons;
    // The toolkit now points at a local library, and the closing call of the test detaches it
    // before it goes out of scope.
    SetGuiFrameLibraries(&icons, nullptr);
    auto* list = AddListOver(&source.tree, 4, 0);
    // No icon in the library: no icon column, and drawing skips them.
    EXPECT_EQ(list->GetIconWidth(), 0);
    m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, ColorValue(0, 0, 0));
    m_Screen->DrawScreen();

    auto file = std::make_unique<CFrame>();
    file->Create(12, 10, 32);
    file->FillRect(IRect{0, 0, 12, 10}, ColorValue(0, 255, 0));
    ASSERT_GE(icons.AddLoadedItem(std::move(file), "File Icon"), 0);
    // The list reports the new width without being rebuilt, so the library is asked at the time of
    // the call.
    EXPECT_EQ(list->GetIconWidth(), 12);
    // Without the root row the loose entry "notes" becomes row 0, which is the row whose pixel is
    // read below.
    list->RebuildRows(&source.tree, nullptr, false);
    ASSERT_EQ(Texts(*list), (std::vector<std::string>{"notes", "Docs", "readme"}));
    m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, ColorValue(0, 0, 0));
    m_Screen->DrawScreen();
    // The file icon of row 0 is centred in the icon column at the row's middle.
    const IRect& screen = list->GetScreenRect();
    const int unit = list->GetFontUnit();
    // Past the border, 6 is half of the 12 pixel icon, so the point hits its middle.
    const int x = screen.left + unit + 1 + 6;
    const int y = screen.top + unit + 1 + list->GetRowHeight() / 2;
    ColorValue colour;
    ASSERT_TRUE(m_Target.GetPixelColor(x, y, colour));
    EXPECT_EQ(colour.GetGreen(), 255);
    // Drawing the icon counts as a use of the library's item.
    EXPECT_GT(icons.GetUsageStats(0)->totalUses, 0u);
    SetGuiFrameLibraries(nullptr, nullptr);
}

TEST_F(ListBoxTest, AFieldTooWideForItsColumnShowsAsAToolTipAtTheColumn) {
    Fill({"short\twide field text here", "short\tok"});
    CJHeader* header = AddHeader(80, {{"Name", 80, 0, 1}, {"Text", 50, 0, 1}});
    CJListBox* list = AddList(2);
    list->AttachHeader(header);
    m_Names.SetItemNote(1, DString());

    IntPoint point = RowPoint(*list, 0);
    // An offset of 100 lies in the second column, which covers 80 to 130. Its text is wider than
    // 50 pixels, so the tip shows that field alone and not the whole row.
    point.x = list->GetScreenRect().left + 100;
    EXPECT_TRUE(list->ShowToolTip(point));
    EXPECT_EQ(m_Screen->GetToolTipText(), "wide field text here");
    EXPECT_EQ(m_Screen->GetToolTipOwner(), list);

    // Cleared first, so that a tip left over from row 0 cannot be mistaken for one of row 1, whose
    // "ok" fits its column.
    m_Screen->ClearToolTip();
    point.y += list->GetRowHeight();
    (void)list->ShowToolTip(point);
    EXPECT_TRUE(m_Screen->GetToolTipText().IsEmpty());

    // A description wins over the text.
    m_Names.SetItemNote(1, DString("The second entry"));
    // The same point gave no tip before, so the note is what brings it up.
    EXPECT_TRUE(list->ShowToolTip(point));
    EXPECT_EQ(m_Screen->GetToolTipText(), "The second entry");
}

TEST_F(ListBoxTest, DrawsAListWithAHeaderAndATreeIntoAPicture) {
    SetDefaultBitDepth(32);
    m_Font->SetGeneratedColor(ColorValue(255, 255, 255));
    Fill({"Boulder\t12\tRock", "Pebble\t3\tRock", "Gem\t250\tTreasure", "Moss\t7\tPlant",
          "Fern\t40\tPlant", "Key\t1\tTreasure", "Lamp\t60\tThing", "Rope\t15\tThing"});
    CJHeader* header =
        AddHeader(90, {{"Name", 110, 0, 1}, {"Weight", 70, 2, 0}, {"Kind", 80, 1, 1}});
    CJListBox* list = AddList(5, ListRows::kSorted);
    list->SetColour4RGB(60, 90, 200);
    list->AttachHeader(header);
    // Puts the list directly under its header and makes it 260 wide, the sum of the columns 110,
    // 70 and 80.
    list->SetRect(IRect{kListLeft, 90 + header->GetHeight(), kListLeft + 260,
                        90 + header->GetHeight() + list->GetHeight()});
    list->SetSelectedRow(2, true);
    // An offset of 150 falls in "Weight", which covers 110 to 180, so the rows are ordered by
    // number for the picture.
    ClickAt(kListLeft + 150, 90 + header->GetHeight() / 2);

    TreeSource source{"Levels/Cave/One", "Levels/Cave/Two", "Levels/Forest", "Music/Theme"};
    auto* tree = new CJListBox(m_Parent, &source.tree, nullptr, CJListBox::kUnboundedWidth, 1);
    // The root row is shown and the folders are opened before the visible row count is set, so the
    // picture holds several depths of the tree.
    tree->RebuildRows(&source.tree, nullptr, true);
    tree->ExpandAll();
    tree->SetVisibleRowCount(8);
    tree->SetPosition(kListLeft + 300, 90);
    m_Parent->AddChild(tree, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    tree->SetWidth(200);
    tree->SetSelectedRow(3, true);

    m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, ColorValue(90, 90, 110));
    m_Screen->DrawScreen();
    // Item 5 is the sixth entry added; sorting moves the rows but leaves the item numbers as they
    // were.
    EXPECT_EQ(list->GetRowItem(0), 5);  // sorted by weight: "Key" weighs 1
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "list_box_with_header_and_tree").empty());
}
