/*
 * Drives the level editor's tool palette, its menu bar and the insert dialog, and checks what they
 * do to the layout being edited. Each test starts with OpenEditor(true), which gives the layers
 * "Background", "Game" and "Other", with "Game" current and holding four props. Actions go through
 * widgets, commands or simulated input, and Step() lets the editor catch up before results that
 * depend on it are read. Layouts and the stack are reached through global accessors, so a test can
 * enter further layouts in the library, before or after the editor opens, and see whether the
 * chooser and the stack agree.
 */
#include "editor/level_editor/editor_tool_palette.h"

#include <gtest/gtest.h>

#include <string>

#include "app/gui/combo_box.h"
#include "app/gui/menu.h"
#include "app/gui/text_edit.h"
#include "editor/level_editor/editor_prop_operations.h"
#include "editor/level_editor/insert_prop_dialog.h"
#include "objects/files/folder_tree.h"
#include "objects/reflection/class_registry.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "support/editor/level_editor_fixture.h"
#include "support/game_folder.h"
#include "support/props/prop_fixtures.h"
#include "support/props/script_text.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr std::uint32_t kLeftCtrlScan = 0x1D;

using fixtures::LevelEditorTest;
using fixtures::PositionOf;
using SelectMode = CSelectedProps::SelectMode;

// The helpers fetch the palette and its layer list anew on each call, so a test need not hold
// pointers across a rebuild. Rows are numbered like the layout's layers, from 0.
class EditorToolPaletteTest : public LevelEditorTest {
protected:
    CEditorToolPalette& Palette() { return *GetLevelEditorWindow()->GetToolPalette(); }
    CLayerListWindow& Layers() { return *Palette().GetLayerList(); }
    std::string Label(std::uint32_t row) { return Layers().GetButton(row)->GetTitleText(); }
};

}  // namespace

TEST_F(EditorToolPaletteTest, TheLayerListNamesEveryLayerAndUnnamedOnesByNumber) {
    OpenEditor(true);
    // The new layer takes index 2 and pushes "Other" from row 2 to row 3. Having no name, it is
    // labelled with its row plus one, "Layer 3".
    Palette().AddLayer();
    ASSERT_EQ(Layers().GetRowCount(), 4u);
    EXPECT_EQ(Label(0), "Background");
    EXPECT_EQ(Label(1), "Game");
    // Added after the current layer, "Game".
    EXPECT_EQ(Label(2), "Layer 3");
    EXPECT_EQ(Label(3), "Other");
    // The box's picture tells a layer that is being edited from one that is merely visible.
    EXPECT_STREQ(Layers().GetBox(1)->GetPictureName(), "LayerVisibleEditing");
    EXPECT_STREQ(Layers().GetBox(0)->GetPictureName(), "LayerVisible");
}

TEST_F(EditorToolPaletteTest, LayerButtonsChooseTheLayersToEditAndShowThem) {
    OpenEditor(true);
    Layer("Other").SetVisible(false);
    // The layer was hidden behind the palette's back, so the list is built again before its
    // picture is read.
    Palette().Build();
    EXPECT_STREQ(Layers().GetBox(2)->GetPictureName(), "LayerInvisible");
    // Ctrl adds "Other" to the layers being edited and makes it the current one.
    HoldKey(kLeftCtrlScan, true);
    // Click() takes no modifiers; the button goes by the key held at that moment. Ctrl must be
    // down before the click and up after it, or the next click would add a layer too. The click
    // also shows "Other", which was hidden.
    Layers().GetButton(2)->Click();
    HoldKey(kLeftCtrlScan, false);
    EXPECT_TRUE(Layer("Other").IsVisible());
    EXPECT_TRUE(Layer("Other").IsSelectedInEditor());
    EXPECT_TRUE(Layer("Game").IsSelectedInEditor());
    EXPECT_EQ(Layout().GetLastSelectedLayer(), 2);
    // Without Ctrl the button makes its layer the only one.
    Layers().GetButton(1)->Click();
    EXPECT_FALSE(Layer("Other").IsSelectedInEditor());
    EXPECT_FALSE(Layers().GetBox(2)->HasEditingMark());
    // Unticking a box hides its layer.
    Layers().GetBox(1)->Click();
    EXPECT_FALSE(Layer("Game").IsVisible());
}

TEST_F(EditorToolPaletteTest, AddingALayerKeepsTheSelectionAndRemovingOneTakesItsProps) {
    OpenEditor(true);
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    Palette().AddLayer();
    Step();
    EXPECT_EQ(Selection().GetCount(), 1u);
    // RemoveCurrentLayer() works on the current layer, so "Game", the layer of prop "A", is first
    // made the only one selected.
    Layout().SelectLayer(1, CPlayfieldLayout::SelectMode::kOnly);
    Palette().RemoveCurrentLayer();
    Step();
    EXPECT_EQ(Layout().FindLayer("Game"), nullptr);
    EXPECT_EQ(Layout().FindPropByName("A"), nullptr);
    // The selection must lose "A" together with its layer, or it would go on referring to a prop
    // that has left the layout.
    EXPECT_EQ(Selection().GetCount(), 0u);
    // Three layers, one added and one removed, leave three rows.
    EXPECT_EQ(Layers().GetRowCount(), 3u);
}

TEST_F(EditorToolPaletteTest, SelectAllWorksWithNothingSelected) {
    OpenEditor(true);
    ASSERT_EQ(Selection().GetCount(), 0u);
    SelectAllProps();
    EXPECT_EQ(Selection().GetCount(), 4u);
}

TEST_F(EditorToolPaletteTest, TheStatusLinesFollowTheMouse) {
    OpenEditor(true);
    CProp& named = Prop("B");
    named.SetName(DString("A name much longer than twenty"));
    MoveTo(PositionOf(named));
    Step();
    // The name has 30 characters. The line keeps the first 20, "A name much longer t", and puts
    // three dots after them.
    EXPECT_STREQ(Palette().GetPropLine(), "A name much longer t...");
    EXPECT_EQ(GetLayerUnderMouse(), 1);
    // Its mark goes beside that layer's button, centred on the button's row.
    IntPoint mark;
    // The mark is 8 high, so `mark.y + 4` is its middle; the tolerance of 1 allows for halving
    // whole numbers. A row equal to the row count is one past the last and gets no place.
    ASSERT_TRUE(Layers().GetMarkPlace(1, 6, 8, mark));
    const IRect& button = *Layers().GetButton(1)->GetRect();
    EXPECT_LT(mark.x, button.left);
    EXPECT_NEAR(mark.y + 4, (button.top + button.bottom) / 2, 1);
    EXPECT_FALSE(Layers().GetMarkPlace(Layers().GetRowCount(), 6, 8, mark));
    Click(PositionOf(Prop("A")));
    // The mouse leaves the prop after the click, so the lines differ: nothing is under the mouse,
    // yet "A" is still selected.
    MoveTo({390, 300});
    Step();
    EXPECT_STREQ(Palette().GetPropLine(), "* No Prop Under Mouse *");
    EXPECT_STREQ(Palette().GetSelectionLine(), "Selected: 1");
    EXPECT_EQ(GetLayerUnderMouse(), -1);
}

TEST_F(EditorToolPaletteTest, TheInsertDialogPutsANamedPropOfTheChosenClassAtTheMouse) {
    OpenEditor(true);
    // The mouse is placed before the dialog opens, and the new prop is expected at exactly this
    // point.
    MoveTo({250, 200});
    CInsertPropDialog* dialog = OpenInsertPropDialog(*GetLevelEditorWindow());
    const DynamicVirtualArray& classes = dialog->GetClassList();
    ASSERT_GT(classes.GetCount(), 1u);
    EXPECT_STREQ(classes.GetName(0), "(none)");
    int plain = -1;
    // An entry's data holds the class's index in the registry, while the chooser is addressed by
    // the entry's index in this list. The loop turns the first into the second, and `plain` stays
    // -1 if CProp is not offered.
    for (std::uint32_t i = 0; i < classes.GetCount(); ++i)
        if (classes.GetItemData(i) == GetClassRegistry().IndexOf(CProp::SGetClassInfo()))
            plain = static_cast<int>(i);
    ASSERT_GE(plain, 0);
    dialog->GetClassChooser()->SelectItemByData(plain, true);
    dialog->GetNameEdit()->SetTitle(DString("Lamp"));
    dialog->Insert();
    Step();
    CProp* lamp = Layout().FindPropByName("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(PositionOf(*lamp), (IntPoint{250, 200}));
    EXPECT_TRUE(Layer("Game").ContainsProp(lamp));
    // "(none)" makes nothing.
    dialog = OpenInsertPropDialog(*GetLevelEditorWindow());
    dialog->GetClassChooser()->SelectItemByData(0, true);
    dialog->Insert();
    Step();
    // Four props from the start plus "Lamp" make five; a sixth would mean that "(none)" had
    // inserted something.
    EXPECT_EQ(Layer("Game").GetPropCount(), 5u);
}

TEST_F(EditorToolPaletteTest, APictureOfThePaletteAndARubberBand) {
    OpenEditor(true);
    Palette().AddLayer();
    MoveTo({150, 60});
    Press();
    MoveTo({330, 140});
    Step();
    // The tree is drawn while the button is still down, because the rubber band, here 180 by 80,
    // exists only during the drag. The test asks only that a picture gets written and does not
    // compare its content.
    m_Screen->DrawTree();
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "level_editor_palette").empty());
    Release();
    Step();
}

namespace {

// Compares only the beginning of the title, so text after the label does no harm, and the first
// match among the direct children wins. The result is null if none matches. The cast is not
// checked, so a matching child must really be a menu item.
CJMenuItem* ItemTitled(CJWindow& menu, const char* title) {
    for (CJWindow* child = menu.GetFirstChild(); child; child = child->GetNextSibling())
        if (std::string(child->GetTitleText()).starts_with(title))
            return static_cast<CJMenuItem*>(child);
    return nullptr;
}

}  // namespace

TEST_F(EditorToolPaletteTest, TheMenuBarHoldsItsMenusAndSelectAllNeedsNoSelection) {
    OpenEditor(true);
    CEditorMenuBar& bar = *Palette().GetMenuBar();
    for (const char* title : {"File", "Edit", "Select", "Align"})
        ASSERT_NE(ItemTitled(bar, title), nullptr) << title;
    // The loop above has already established that "Select" and "Align" exist, so their submenus
    // can be reached without another check.
    CJMenuItem* selectAll = ItemTitled(*ItemTitled(bar, "Select")->GetHeldSubMenu(), "Select All");
    CJMenuItem* forward = ItemTitled(*ItemTitled(bar, "Align")->GetHeldSubMenu(), "Bring Forward");
    ASSERT_NE(selectAll, nullptr);
    ASSERT_NE(forward, nullptr);
    EXPECT_TRUE(selectAll->GetCommand()->IsEnabled());
    EXPECT_FALSE(forward->GetCommand()->IsEnabled());
    // The command is run directly, without opening the menu. The same "Bring Forward" command, off
    // a moment ago, is on afterwards, since its state follows the selection.
    selectAll->GetCommand()->Run();
    EXPECT_EQ(Selection().GetCount(), 4u);
    EXPECT_TRUE(forward->GetCommand()->IsEnabled());
}

TEST_F(EditorToolPaletteTest, EditPolygonStaysOffForAPropWithoutAnOutline) {
    OpenEditor(true);
    Step();
    // With nothing selected the switch cannot be used at all. Selecting "A" makes it usable, but
    // as that prop has no outline the click leaves it unticked and opens no tool window.
    EXPECT_FALSE(Palette().GetPolygonSwitch()->IsInputEnabled());
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    Step();
    ASSERT_TRUE(Palette().GetPolygonSwitch()->IsInputEnabled());
    Palette().GetPolygonSwitch()->Click();
    EXPECT_EQ(Palette().GetPolygonSwitch()->IsChecked(), 0);
    EXPECT_EQ(GetLevelEditorWindow()->GetActiveToolWindow(), nullptr);
}

TEST_F(EditorToolPaletteTest, ALayoutThatCannotBeLoadedLeavesTheEditedOneOnTheStack) {
    // An item whose file is missing: it is entered loaded, then let go.
    auto room = fixtures::ReadAsLayout(
        fixtures::LayoutOfLayers("Unreadable", {fixtures::LayerText("Game", {})}));
    ASSERT_NE(room, nullptr);
    const int unreadable =
        GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(room), "Rooms/Unreadable");
    ASSERT_GE(unreadable, 0);
    // Unloading keeps the library's entry and its index, so the chooser can still offer the
    // layout, but choosing it now has to read a file that does not exist.
    GetPlayfieldLayoutLibrary().UnloadItem(static_cast<std::uint32_t>(unreadable));
    OpenEditor(true);
    CPlayfieldStack& stack = GetPlayfieldStack();
    CPlayfieldLayout* edited = stack.GetBaseLayout();
    ASSERT_NE(edited, nullptr);
    Palette().GetLayoutChooser()->SelectItemByData(unreadable, false);
    // Both checks are needed: the count shows that nothing was pushed or removed, and the pointer
    // that the base layout was not replaced.
    EXPECT_EQ(stack.GetEntryCount(), 1u);
    EXPECT_EQ(stack.GetBaseLayout(), edited);
}

TEST_F(EditorToolPaletteTest, TheChoosersShowLayoutsAndPropClassesInTheirFolders) {
    auto hall =
        fixtures::ReadAsLayout(fixtures::LayoutOfLayers("Hall", {fixtures::LayerText("Game", {})}));
    ASSERT_NE(hall, nullptr);
    const int hallIndex = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(hall), "Rooms/Hall");
    ASSERT_GE(hallIndex, 0);
    OpenEditor(true);
    // The layout lies in the folder "Rooms" of the chooser's tree.
    CJComboBox& layouts = *Palette().GetLayoutChooser();
    // The combo gives its source as a general list; the cast succeeds only if that source is a
    // folder tree and not a flat list.
    auto* tree = dynamic_cast<FolderTree*>(layouts.GetItemSource());
    ASSERT_NE(tree, nullptr);
    // An entry of the tree goes by its library index, so `hallIndex` can be used as a tree item
    // directly.
    const ListItem folder = tree->GetParent(static_cast<ListItem>(hallIndex));
    ASSERT_NE(folder, tree->GetRoot());
    DString name;
    tree->GetName(name, folder);
    EXPECT_STREQ(name.CStr(), "Rooms");
    // Choosing it there saves the layout left behind and edits the chosen one.
    layouts.SelectItemByData(hallIndex, false);
    EXPECT_EQ(m_Hooks.saves, 1);
    EXPECT_EQ(GetPlayfieldStack().GetBaseLayoutIndex(), hallIndex);

    // A prop class with a category sits in that category's folder of the insert dialog.
    CInsertPropDialog* dialog = OpenInsertPropDialog(*GetLevelEditorWindow());
    const DynamicVirtualArray& classes = dialog->GetClassList();
    auto* classTree = dynamic_cast<FolderTree*>(dialog->GetClassChooser()->GetItemSource());
    ASSERT_NE(classTree, nullptr);
    int filed = -1;
    // Starts at 1 because entry 0 is "(none)", and stops at the first name with a slash.
    for (std::uint32_t i = 1; i < classes.GetCount() && filed < 0; ++i)
        if (std::string(classes.GetName(i)).find('/') != std::string::npos)
            filed = static_cast<int>(i);
    ASSERT_GE(filed, 0);
    const std::string text = classes.GetName(static_cast<std::uint32_t>(filed));
    DString category;
    classTree->GetName(category, classTree->GetParent(static_cast<ListItem>(filed)));
    // A name such as "Group/Thing" must lie in a folder called "Group". The text before the first
    // slash equals the direct parent's name only when the category is a single level deep.
    EXPECT_EQ(text.substr(0, text.find('/')), category.CStr());
    EXPECT_EQ(classTree->GetParent(0), classTree->GetRoot()) << "\"(none)\" stays at the top";
    dialog->GetClassChooser()->SelectItemByData(filed, true);
    EXPECT_EQ(dialog->GetClassChooser()->GetSelectedItem(), filed);
    // The dialog is closed without inserting, so this test adds no prop to the layout.
    dialog->RequestClose();
    Step();
}

TEST_F(EditorToolPaletteTest, TypedLettersNeverSwitchTheEditedLayout) {
    auto pantry = fixtures::ReadAsLayout(
        fixtures::LayoutOfLayers("Pantry", {fixtures::LayerText("Game", {})}));
    ASSERT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(pantry), "Pantry"), 0);
    OpenEditor(true);
    const std::int32_t edited = GetPlayfieldStack().GetBaseLayoutIndex();
    EXPECT_EQ(Palette().GetFirstChild(), Palette().GetMenuBar()) << "the keys go to the menu bar";
    // The letters spell the full name of another layout in the library, so a chooser that searched
    // by typed letters would land on it.
    for (const char letter : std::string("Pantry"))
        TypeKey(static_cast<std::uint32_t>(letter));
    EXPECT_EQ(GetPlayfieldStack().GetBaseLayoutIndex(), edited);
    // Switching layouts saves the one left behind, so a count of zero also shows that no switch
    // took place, not even one that was undone.
    EXPECT_EQ(m_Hooks.saves, 0);
}

TEST_F(EditorToolPaletteTest, TheLayoutChooserFollowsLayoutsEnteredAfterItWasBuilt) {
    OpenEditor(true);
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    CJComboBox& chooser = *Palette().GetLayoutChooser();
    // A file that a later scan finds, in a folder the chooser has not shown yet.
    library.AppendFoundItem(DString("Annex/Late"));
    // The item was entered by name alone, with nothing loaded. The library is asked for the path
    // it expects, and the file must be there before the choice below, which loads it.
    const int late = library.Find("Annex/Late");
    ASSERT_GE(late, 0);
    DString file;
    library.GetItemFilePath(static_cast<std::uint32_t>(late), file);
    ASSERT_TRUE(fixtures::WriteGameFile(
        file.View(), fixtures::LayoutOfLayers("Late", {fixtures::LayerText("Game", {})})));
    chooser.SelectItemByData(late, false);
    EXPECT_EQ(chooser.GetSelectedItem(), late);
    EXPECT_EQ(GetPlayfieldStack().GetBaseLayoutIndex(), late);

    // One entered loaded makes the library build its tree again; the chooser's folder rows
    // outlive that, and the drop-down offers the new layout beside the old one.
    auto later = fixtures::ReadAsLayout(
        fixtures::LayoutOfLayers("Later", {fixtures::LayerText("Game", {})}));
    const int laterIndex = library.AddLoadedItem(std::move(later), "Annex/Later");
    ASSERT_GE(laterIndex, 0);
    Step();
    chooser.OpenDropDown();
    CJDropDownList* dropDown = chooser.GetDropDown();
    ASSERT_NE(dropDown, nullptr);
    // The earlier layout must still have a row after the tree was built again; the choice that
    // follows then shows that the newer one has a row as well.
    EXPECT_GE(dropDown->FindRowOfItem(late), 0);
    // The row is picked silently in the drop-down, and it is closing with true that hands the pick
    // to the chooser and so switches the edited layout.
    dropDown->SelectItemByData(laterIndex, false);
    chooser.CloseDropDown(true);
    Step();
    EXPECT_EQ(chooser.GetSelectedItem(), laterIndex);
    EXPECT_EQ(GetPlayfieldStack().GetBaseLayoutIndex(), laterIndex);
}
