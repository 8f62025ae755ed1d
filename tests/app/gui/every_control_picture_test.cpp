// A picture for a person to look at: one dialog holding every kind of control of the toolkit in
// the classic look, some of them used through the mouse and the keys first. The checks make sure
// the controls took what was done to them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gui/button.h"
#include "app/gui/column_header.h"
#include "app/gui/combo_box.h"
#include "app/gui/dialog.h"
#include "app/gui/frame_scroll_bar.h"
#include "app/gui/image_buttons.h"
#include "app/gui/list_box.h"
#include "app/gui/menu.h"
#include "app/gui/number_edit.h"
#include "app/gui/scroll_bar.h"
#include "app/gui/slider.h"
#include "app/gui/static_text.h"
#include "app/gui/tab_control.h"
#include "app/gui/text_edit.h"
#include "app/gui/toolkit_state.h"
#include "app/gui/utility_windows.h"
#include "frames/frame.h"
#include "objects/libraries/object_library.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "support/app/gui_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

// Backdrop painted over the whole target before the dialog is drawn.
const ColorValue kScreenColour(70, 80, 96);

// Fixture that supplies frames, window textures and list contents to one large dialog. The
// controls get the addresses of these members, so they are kept in the fixture and not in a
// narrower scope of the test.
class EveryControl : public fixtures::GuiTest {
protected:
    // The base set-up runs first because the font used below comes from it. The textures come
    // last, and a fatal failure there makes GoogleTest skip the test body.
    void SetUp() override {
        GuiTest::SetUp();
        SetDefaultBitDepth(32);
        m_Font->SetGeneratedColor(ColorValue(240, 240, 240));
        m_Art.Create(16, 16, 32);
        // Rectangles leave out their right and bottom edges, so this fills 16 by 16 pixels and the
        // next call paints an 8 by 8 square in the middle, leaving a border 4 pixels wide.
        m_Art.FillRect(IRect{0, 0, 16, 16}, ColorValue(200, 160, 40));
        m_Art.FillRect(IRect{4, 4, 12, 12}, ColorValue(120, 40, 30));
        m_Box.Create(16, 16, 32);
        m_Box.FillRect(IRect{0, 0, 16, 16}, ColorValue(40, 50, 60));
        UseWindowTextures();
    }
    void TearDown() override {
        // The textures go with the library; no later window may point at them.
        ToolkitState& state = GetToolkitState();
        // Texture pointers and library pointers are cleared before the base tears down, while
        // m_Textures still exists.
        state.textures.fill(nullptr);
        SetGuiFrameLibraries(nullptr, nullptr);
        GuiTest::TearDown();
    }
    // As the game has them: a fine-grained window texture and a title tile, loaded afresh.
    void UseWindowTextures() {
        auto texture = std::make_unique<CFrame>();
        texture->Create(kScreenWidth, kScreenHeight, 32);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                // The remainder runs from 0 to 10, so the grain runs from -5 to 5 and the colour
                // parts stay between 81 and 109. At x = 1, y = 1 the sum is 20, the remainder 9
                // and the grain 4, giving (90, 98, 108).
                const int grain = ((x * 7 + y * 13) % 11) - 5;
                texture->SetPixel(x, y, ColorValue(86 + grain, 94 + grain, 104 + grain));
            }
        auto title = std::make_unique<CFrame>();
        title->Create(kScreenWidth, 40, 32);
        // One stripe per row makes a vertical gradient from (40, 70, 130) in row 0 to (79, 148,
        // 169) in row 39.
        for (int y = 0; y < 40; ++y)
            title->FillRect(IRect{0, y, kScreenWidth, y + 1},
                            ColorValue(40 + y, 70 + y * 2, 130 + y));
        // The library takes the frame over through the moved pointer and answers with an index; a
        // negative one counts as failure. The assertion leaves just this helper, which is why the
        // call stands last in SetUp.
        ASSERT_GE(m_Textures.AddLoadedItem(std::move(texture), "Window Texture"), 0);
        ASSERT_GE(m_Textures.AddLoadedItem(std::move(title), "Window Title Tile"), 0);
        SetGuiFrameLibraries(nullptr, &m_Textures);
        // The flag is dropped after the library is set and before the build call, so that drawing
        // state from an earlier window does not pass for the current one.
        GetToolkitState().drawingStateBuilt = false;
        BuildWindowDrawingState();
    }
    // Middle of the window in screen coordinates, rounded towards zero: edges 10 and 35 give 22.
    // The rectangle has to be final, so the test asks for it after the dialog has joined the
    // screen.
    IntPoint Centre(const CJWindow& window) const {
        const IRect& r = window.GetScreenRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ClickOn(const CJWindow& window) {
        const IntPoint centre = Centre(window);
        ClickAt(centre.x, centre.y);
    }

    CObjectLibrary m_Textures;
    CFrame m_Art;
    CFrame m_Box;
    DynamicVirtualArray m_Items;
    DynamicVirtualArray m_Worlds;
};

}  // namespace

TEST_F(EveryControl, ADialogOfEveryControlInTheClassicLook) {
    // The dialog is filled while it is still outside the screen's tree and is added at the very
    // end, so the centring works with the finished layout.
    auto* dialog = new CJDialog(m_Screen.get(), "Every Control");
    dialog->SetColour4RGB(60, 90, 200);

    // A menu bar across the top.
    auto* menus = new CJMenuBar(dialog);
    for (const char* title : {"File", "Edit", "View"})
        menus->AddItem(new CJMenuCommandItem(menus, title, nullptr, 0));
    dialog->AddChild(menus, Placement::TopLeft);

    // Left column: labels, edits, buttons of every kind.
    auto* nameLabel = new CJStaticText(dialog, "Name:");
    dialog->AddChild(nameLabel, Placement::BelowPrev);
    auto* name = new CJTextEdit(dialog, DString("Parvel"));
    name->SetWidth(140);
    dialog->AddChild(name, Placement::RightOfPrev);
    auto* countLabel = new CJStaticText(dialog, "Count:");
    // The previous child is now the edit on the right, so the second row hangs from nameLabel to
    // start at the left edge again.
    dialog->AddChild(countLabel, Placement::BelowRef, nameLabel);
    auto* count = new CJNumberEdit(dialog, "7", "19999");
    count->SetRange(0, 10, 1);
    dialog->AddChild(count, Placement::RightOfPrev);
    auto* separator = new CJSeparator(dialog, 195, 1);
    dialog->AddChild(separator, Placement::BelowRef, count);
    // Placing it below the number edit gives the right height but the wrong column, so it is
    // pulled back to the left edge of the labels afterwards.
    separator->SetX(nameLabel->GetRect()->left);

    auto* sound = new CJCheckBox(dialog, "Sound");
    dialog->AddChild(sound, Placement::BelowRef, countLabel);
    // The box was placed under countLabel, where the separator runs. It moves to one child spacing
    // below the separator, before the rows underneath are placed relative to it.
    sound->SetY(separator->GetRect()->bottom + sound->GetChildSpacing());
    auto* music = new CJCheckBox(dialog, "Music");
    dialog->AddChild(music, Placement::RightOfPrev);
    auto* easy = new CJRadioButton(dialog, "Easy");
    dialog->AddChild(easy, Placement::BelowRef, sound);
    // The second radio button is built with the first, which ties the two together. "Easy" starts
    // ticked, so the later click on "Hard" has a choice to change.
    auto* hard = new CJRadioButton(dialog, "Hard", easy);
    dialog->AddChild(hard, Placement::RightOfPrev);
    easy->SetChecked(1);
    auto* grid = new CJToggleButton(dialog, DString("Grid"));
    dialog->AddChild(grid, Placement::RightOfPrev);
    auto* disabled = new CJButton(dialog, "Disabled");
    disabled->SetInputEnabled(false);
    dialog->AddChild(disabled, Placement::BelowRef, easy);

    auto* art = new CJButton(dialog, "");
    art->SetArt(&m_Art, false, false);
    dialog->AddChild(art, Placement::RightOfPrev);
    auto* image = new CJImageButton(dialog);
    // The same frame serves as button art, image button, check mark and scroll bar thumb.
    image->SetNormalFrame(&m_Art);
    dialog->AddChild(image, Placement::RightOfPrev);
    auto* imageBox = new CJImageCheckBox(dialog, DString("Glow"));
    imageBox->SetBoxFrame(&m_Box);
    imageBox->SetCheckMarkFrame(&m_Art);
    imageBox->SetChecked(1);
    dialog->AddChild(imageBox, Placement::RightOfPrev);
    auto* slider = new CJSlider(dialog, 11, 1);
    dialog->AddChild(slider, Placement::BelowRef, disabled);
    auto* progress = new CJProgressBar(dialog, 0, 10);
    progress->SetFormat(DString("%d of %d"));
    dialog->AddChild(progress, Placement::RightOfPrev);
    auto* horizontal = new CJScrollBar(dialog, CJScrollBar::Orientation::Horizontal);
    horizontal->SetSize(260, kScrollBarThickness);
    horizontal->SetRange(0, 100);
    horizontal->SetValue(30, true);
    dialog->AddChild(horizontal, Placement::BelowRef, slider);
    auto* framed = new CJFrameScrollBar(dialog, CJScrollBar::Orientation::Horizontal);
    framed->SetSize(120, kScrollBarThickness);
    framed->SetThumbFrame(&m_Art);
    framed->SetOutline(ColorValue(200, 160, 40));
    dialog->AddChild(framed, Placement::BelowPrev);

    for (const char* world : {"Forest", "Desert", "Glacier", "Harbour", "Volcano"})
        m_Worlds.Add(world);
    auto* world = new CJComboBox(dialog, static_cast<VirtualArray*>(&m_Worlds), 40, nullptr);
    // Data 1 is the second world, "Desert"; the open drop-down is checked against the same number
    // further down.
    world->SelectItemByData(1, true);
    dialog->AddChild(world, Placement::RightOfPrev);
    auto* level = new CJListComboBox(dialog, static_cast<VirtualArray*>(&m_Worlds), 40, nullptr);
    level->SelectItemByData(3, true);
    // The reference is named because the previous child, the first combo box, stands to the right
    // of the framed bar.
    dialog->AddChild(level, Placement::BelowRef, framed);

    auto* tabs = new CJTabControl(dialog);
    for (const char* title : {"General", "Sound", "Display"}) {
        auto* page = new CJWindow(tabs, title);
        page->SetSize(250, 50);
        page->AddChild(new CJStaticText(page, (std::string(title) + " settings").c_str()),
                       Placement::TopLeft);
        tabs->AddPage(page);
    }
    dialog->AddChild(tabs, Placement::BelowPrev);
    // Pages count from zero, so the "Sound" page shows.
    tabs->SelectPageSilent(1);

    // Right column: a list with a header, and a vertical scroll bar.
    auto* header = new CJHeader(dialog);
    // The columns take 100, 50 and 75 pixels, together 225 of the header's 240. "Size" therefore
    // covers 100 to 150, which the later click relies on.
    header->AddColumn(DString("Piece"), 100, nullptr, 0, 1, 0);
    header->AddColumn(DString("Size"), 50, nullptr, 2, 0, 0);
    header->AddColumn(DString("Kind"), 75, nullptr, 1, 1, 0);
    header->LayoutColumns();
    header->SetSize(240, header->GetHeight());
    dialog->AddChild(header, Placement::RightOfRef, name, 3, kDefaultGap);
    for (const char* item :
         {"Corner\t3\tEdge", "Bridge\t12\tMiddle", "Cross\t5\tMiddle", "Hook\t8\tEdge",
          "Bar\t2\tLong", "Zigzag\t10\tOdd", "Ring\t6\tOdd", "Fork\t9\tMiddle", "Star\t1\tOdd"})
        m_Items.Add(item);
    auto* list = new CJListBox(dialog, static_cast<VirtualArray*>(&m_Items), nullptr,
                               CJListBox::kUnboundedWidth, ListRows::kSorted);
    list->AttachHeader(header);
    // Nine entries in six visible rows leave three rows to scroll. The width equals the header's,
    // so the columns line up.
    list->SetVisibleRowCount(6);
    list->SetWidth(240);
    // The last argument is a vertical gap of zero, so the list touches its header.
    dialog->AddChild(list, Placement::BelowPrev, nullptr, kDefaultGap, 0);
    auto* vertical = new CJScrollBar(dialog, CJScrollBar::Orientation::Vertical);
    vertical->SetSize(kScrollBarThickness, tabs->GetHeight());
    vertical->SetRange(0, 10);
    vertical->SetValue(7, true);
    dialog->AddChild(vertical, Placement::RightOfRef, tabs);

    auto* ok = new CJButton(dialog, "OK");
    dialog->AddChild(ok, Placement::BottomRight);
    auto* cancel = new CJButton(dialog, "Cancel");
    dialog->AddChild(cancel, Placement::LeftOfPrev);
    dialog->AddCloseBox();
    dialog->AddTransparencyToggle();
    dialog->AddResizeControl();
    m_Screen->AddChild(dialog, Placement::Centred);

    // The mouse ticks a box, picks "Hard", drags the slider, sorts the list by size and picks a
    // row; the keys type into the name and into the list.
    ClickOn(*sound);
    ClickOn(*hard);
    const IntPoint sliderCentre = Centre(*slider);
    // Each stage of the drag gets its own Step, so the press is handled at the left end before the
    // pointer moves on and the release comes after the move.
    m_Events->MoveMouse(slider->GetScreenRect().left + 2, sliderCentre.y);
    m_Events->PressButton(platform::kMouseLeft);
    Step();
    m_Events->MoveMouse(slider->GetScreenRect().right - 20, sliderCentre.y);
    Step();
    m_Events->ReleaseButton(platform::kMouseLeft);
    Step();
    progress->SetValue(static_cast<float>(slider->GetPosition()));
    // An offset of 125 is the middle of the "Size" column. The click orders the list by number:
    // Star 1, Bar 2, Corner 3, Cross 5, Ring 6, Hook 8 and so on.
    ClickAt(header->GetScreenRect().left + 125, Centre(*header).y);
    // Aims at the middle of the third visible row, past the top border and two full rows. This
    // picks "Corner" and gives the list the focus, so the typed "ho" then moves the selection to
    // "Hook".
    ClickAt(Centre(*list).x, list->GetScreenRect().top + list->GetFontUnit() + 2 +
                                 2 * list->GetRowHeight() + list->GetRowHeight() / 2);
    m_Events->TypeText("ho");
    Step();
    ClickOn(*name);
    m_Events->TypeText("!");
    Step();
    // The drop-down of the world stays open for the picture.
    ClickOn(*world->GetDropDownButton());
    // Fatal, because the drop-down is dereferenced in a check below.
    ASSERT_NE(world->GetDropDown(), nullptr);

    EXPECT_EQ(sound->IsChecked(), 1);
    EXPECT_EQ(hard->IsChecked(), 1);
    EXPECT_GT(slider->GetPosition(), 5u);
    // Row items are indexes into m_Items in the order they were added, so 8 is the ninth entry
    // whatever the sorting does.
    EXPECT_EQ(list->GetRowItem(0), 8);  // "Star" weighs least
    DString selected;
    list->GetSelectedText(selected);
    EXPECT_EQ(selected, "Hook\t8\tEdge");
    EXPECT_GE(name->GetTitle().FindChar('!'), 0);
    EXPECT_EQ(world->GetDropDown()->GetSelectedItem(), 1);

    m_Target.FillRect(IRect{0, 0, kScreenWidth, kScreenHeight}, kScreenColour);
    m_Screen->DrawScreen();
    // An empty result from the writer counts as a failed picture.
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "every_control_classic_look").empty());
}
