/*
 * Exercises a list's column header with real mouse steps: sorting by title clicks, resizing by
 * dragging column edges, notifying the parent, storing widths in an ini file and drawing. In the
 * sorting test a title click changes the header's sort state, the sort command re-sorts the rows,
 * and the rows fetch their keys back from the header. The fixture puts one header into a parent
 * window at the screen's origin, and most tests add columns first and then call LayoutColumns
 * before they read widths or click.
 */
#include "app/gui/column_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gui/command.h"
#include "app/gui/tab_control.h"
#include "foundation/settings/ini_file.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "support/app/gui/list_fixture.h"
#include "support/app/gui_fixture.h"
#include "support/game_folder.h"
#include "support/shapes/picture_files.h"

namespace {

using fixtures::RowTexts;

// The header starts at x = 0 of a parent at the screen's origin, so an x inside the header is also
// a screen x; only y needs the offset of 100.
constexpr int kHeaderTop = 100;
constexpr int kHeaderWidth = 400;

class ColumnHeader : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Parent = AddLogged(m_Screen.get(), "parent", IRect{0, 0, 600, 400});
        m_Header = new CJHeader(m_Parent);
        m_Parent->AddChild(m_Header, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                           PlaceFlag::NoGrow);
        m_Header->SetRect(IRect{0, kHeaderTop, kHeaderWidth, kHeaderTop + m_Header->GetHeight()});
        m_Log.clear();
    }

    // Titles are numbered from zero (C0, C1, ...). The settings test relies on this, because a
    // title also serves as the label under which a width is stored.
    void AddColumns(std::initializer_list<int> widths) {
        int i = 0;
        for (int width : widths)
            m_Header->AddColumn(DString(("C" + std::to_string(i++)).c_str()), width, nullptr, 0, 1,
                                0);
    }

    int HeaderY() const { return kHeaderTop + m_Header->GetHeight() / 2; }

    // Step runs between the press, the move and the release, so the three do not fall into a
    // single pass. Both points lie at half the header's height, which keeps the pointer on the
    // header for the whole drag.
    void Drag(int fromX, int toX) {
        m_Events->MoveMouse(fromX, HeaderY());
        m_Events->PressButton(platform::kMouseLeft);
        Step();
        m_Events->MoveMouse(toX, HeaderY());
        Step();
        m_Events->ReleaseButton(platform::kMouseLeft);
        Step();
    }

    fixtures::LoggingWindow* m_Parent = nullptr;
    CJHeader* m_Header = nullptr;
};

}  // namespace

TEST_F(ColumnHeader, ClickingANumericTitleSortsByNumberAndAgainReverses) {
    m_Header->AddColumn(DString("Name"), 150, nullptr, 0, 1, 0);
    m_Header->AddColumn(DString("Size"), 150, nullptr, 2, 0, 0);
    m_Header->LayoutColumns();

    DynamicVirtualArray list;
    // The second fields tell number order from text order: as text "10" comes before "9", as
    // numbers 9 comes before 10, and "x2", which does not start with a digit, sorts ahead of both.
    for (const char* name : {"b\t10", "a\t9", "c\tx2"})
        list.Add(name);
    VirtualArrayItemSource source(&list);
    ListRows rows(ListRows::kSorted);
    // The keys are asked for again at each sort, so SortAll needs no arguments after a title
    // click.
    rows.SetSortKeysProvider([this] { return GetHeaderSortKeys(m_Header); });
    m_Header->SetSortCommand(new CJMethodCommand([&rows] { rows.SortAll(); }));
    rows.Rebuild(&source, nullptr, false);
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"a\t9", "b\t10", "c\tx2"}));

    // The first column covers x 0 to 149 and the second 150 to 299, so x = 200 hits "Size" well
    // away from its edges, and x = 60 below hits "Name".
    ClickAt(200, HeaderY());
    EXPECT_EQ(m_Header->GetSortColumn(), 1);
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"c\tx2", "a\t9", "b\t10"}));
    ClickAt(200, HeaderY());
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"b\t10", "a\t9", "c\tx2"}));
    // Direction 1 is the reversed order and 0 the forward one; a second click on the same title
    // flips it.
    EXPECT_EQ(m_Header->GetSortDirection(1), 1);

    // A press released over another column neither sorts nor changes the sort column.
    Drag(200, 60);
    EXPECT_EQ(m_Header->GetSortColumn(), 1);
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"b\t10", "a\t9", "c\tx2"}));
    // Another title becomes the sort column with its own stored direction.
    ClickAt(60, HeaderY());
    EXPECT_EQ(m_Header->GetSortColumn(), 0);
    EXPECT_EQ(m_Header->GetSortDirection(0), 0);
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"a\t9", "b\t10", "c\tx2"}));
}

TEST_F(ColumnHeader, TotalWidthStretchesTheLastColumnAndBoundsDragging) {
    AddColumns({120, 120, 90, 190});
    m_Header->LayoutColumns();
    EXPECT_EQ(m_Header->GetColumnWidth(3), 190);
    // With a total width the last column gets what the others leave: 400 - (120 + 120 + 90) = 70
    // instead of its own 190. An index past the last column yields width 0 rather than failing.
    m_Header->SetTotalWidth(kHeaderWidth);
    m_Header->LayoutColumns();
    EXPECT_EQ(m_Header->GetColumnWidth(3), 70);
    EXPECT_EQ(m_Header->GetColumnStart(3), 330);
    EXPECT_EQ(m_Header->GetColumnWidth(9), 0);

    // Dragging the first edge far right leaves the last column 4 pixels.
    m_Log.clear();
    // The first column ends at x = 120, so the press at 119 grabs its edge from inside. The limit
    // is 400 - 120 - 90 - 4 = 186: the middle columns keep their widths and only the last one
    // gives way.
    Drag(119, 399);
    EXPECT_EQ(m_Header->GetColumnWidth(0), kHeaderWidth - 120 - 90 - CJHeader::kMinColumnWidth);
    EXPECT_EQ(m_Header->GetColumnWidth(3), CJHeader::kMinColumnWidth);
    // Dragging far left stops at the narrowest column.
    Drag(m_Header->GetColumnWidth(0) - 1, 0);
    EXPECT_EQ(m_Header->GetColumnWidth(0), CJHeader::kMinColumnWidth);
}

TEST_F(ColumnHeader, WidthChangesNotifyTwiceAndSortClicksOnce) {
    struct Counter : CJWindow {
        using CJWindow::CJWindow;
        void OnChildCommand(CJWindow*, int code) override { ++codes[code]; }
        // Indexed directly by the code, so only codes 0 to 2 may reach this parent.
        int codes[3] = {};
    };
    auto* parent = new Counter(m_Screen.get(), "counter");
    m_Screen->AddChild(parent, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    parent->SetRect(IRect{0, 0, 600, 400});
    auto* header = new CJHeader(parent);
    parent->AddChild(header, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    header->SetRect(IRect{0, 0, 300, header->GetHeight()});
    header->AddColumn(DString("A"), 100, nullptr, 0, 1, 0);
    header->AddColumn(DString("B"), 100, nullptr, 0, 1, 0);
    // After this the second column starts at x = 50, so the click at 70 lands 20 pixels inside its
    // title and not on an edge.
    header->SetColumnWidth(0, 50, true);
    EXPECT_EQ(parent->codes[NotifyCode::Changed], 2);
    ClickAt(70, header->GetHeight() / 2);
    EXPECT_EQ(parent->codes[NotifyCode::Activated], 1);
}

TEST_F(ColumnHeader, WidthsLiveUnderTheLabelInTheParentsSection) {
    AddColumns({80, 60});
    m_Header->SetColumnLabel(1, DString("C0"));  // equal labels share one key
    m_Header->SaveColumnWidths();                // the parent has no section: nothing happens
    const std::string file = fixtures::GetGamePath("header_settings.ini");
    SetWindowSettingsFile(DString(file.c_str()));
    WriteIniInt(file, "Browser", "C0 Column Width", 33);
    // This gives the parent its section name, which the header needs to find its keys; before it,
    // saving had nowhere to write.
    m_Parent->LoadSettings("Browser", false);
    m_Header->LoadColumnWidths();
    EXPECT_EQ(m_Header->GetColumnWidth(0), 33);
    EXPECT_EQ(m_Header->GetColumnWidth(1), 33);
    // Column 0 now has 41 and column 1 still 33. Both save under "C0 Column Width" in column
    // order, so 33 overwrites 41.
    m_Header->SetColumnWidth(0, 41, false);
    m_Header->SaveColumnWidths();
    EXPECT_EQ(GetIniInt(file, "Browser", "C0 Column Width", 0), 33);  // the last column wins
    SetWindowSettingsFile(DString());
}

TEST_F(ColumnHeader, DrawsTitlesDividersAndATabbedPageIntoAPicture) {
    // Glyphs and bevels blend onto this 32-bit screen only when made in its depth.
    SetDefaultBitDepth(32);
    m_Font->SetGeneratedColor(ColorValue(255, 255, 255));
    m_Header->AddColumn(DString("Name"), 150, nullptr, 0, 1, 0);
    m_Header->AddColumn(DString("Size"), 100, nullptr, 2, 0, 0);
    m_Header->AddColumn(DString("Kind"), 100, nullptr, 1, 1, 0);
    m_Header->SetTotalWidth(kHeaderWidth);
    m_Header->LayoutColumns();

    auto* tabs = new CJTabControl(m_Parent);
    m_Parent->AddChild(tabs, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    tabs->SetRect(IRect{0, 200, 300, 320});
    for (const char* title : {"General", "Sound", "Display"}) {
        auto* page = new CJWindow(tabs, title);
        page->SetSize(280, 80);
        tabs->AddPage(page);
    }
    tabs->SelectPageSilent(1);
    m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, ColorValue(90, 90, 110));
    m_Screen->DrawScreen();

    // The divider of the first column and the bottom line are in the line colour.
    const auto pixel = [this](int x, int y) {
        // The pitch counts pixels here, since it indexes 32-bit values. The mask drops the top
        // byte, so only red, green and blue are compared.
        return reinterpret_cast<const std::uint32_t*>(
                   m_Target.GetPixels())[y * m_Target.GetPitch() + x] &
               0xFFFFFF;
    };
    const std::uint32_t line = (175u << 16) | (146u << 8) | 54u;
    // The first column is 150 wide, so its divider is its last pixel column, 149. The bottom line
    // is read at x = 10, clear of any divider.
    EXPECT_EQ(pixel(149, kHeaderTop + 1), line);
    EXPECT_EQ(pixel(10, kHeaderTop + m_Header->GetHeight() - 1), line);
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "column_header_and_tabs").empty());
}
