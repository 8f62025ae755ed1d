/*
 * Builds and runs the level editor's tool window: menus, layout chooser, status lines and one row
 * per layer of the edited layout. Control commands arrive at the palette's OnChildCommand, or at
 * the layer list's for the rows, and are turned into calls on the editor window, the layout or the
 * playfield stack. The rows mirror the layout by index, so code that adds, removes or swaps layers
 * must call Build afterwards. Update polls the editor for text and tool state, while Draw adds the
 * mark for the layer under the mouse. The editor window is looked up at each use and may be null.
 */
#include "editor/level_editor/editor_tool_palette.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/gui/combo_box.h"
#include "app/gui/screen_window.h"
#include "app/gui/static_text.h"
#include "app/window_manager.h"
#include "editor/browsers/asset_dependency_browser.h"
#include "editor/browsers/image_browser_dialog.h"
#include "editor/browsers/list_browser.h"
#include "editor/level_editor/editor_prop_operations.h"
#include "editor/level_editor/insert_prop_dialog.h"
#include "editor/level_editor/level_editor_window.h"
#include "editor/scrap_book/scrap_book.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/editor_hooks.h"
#include "objects/files/folder_tree.h"
#include "pixels/normal_blit_type.h"
#include "props/interface/shape_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr const char* kLiveTitle = "DOING LIVE EDIT:";
constexpr const char* kFilesTitle = "Editing Playfield:";
constexpr std::uint32_t kChooserWidthUnits = 150;
// Left edge shared by the chooser, the status lines and the layer list.
constexpr int kLineIndent = 4;
constexpr int kLineGap = 4;

// The "*" beside the button of the layer that holds the prop under the mouse.
constexpr const char* kMark = "*";
constexpr int kMarkGap = 1;

// Two numberings that must not be mixed: the kKey values are what OnKeyDown receives or what menu
// items take as shortcuts, while the two Ctrl values are scan codes for WindowManager::IsKeyDown.
constexpr std::uint32_t kKeyUp = 6, kKeyDown = 10, kKeyLeft = 11, kKeyRight = 12;
constexpr std::uint32_t kKeyInsert = 16, kKeyDelete = 17, kKeySpace = 32;
constexpr std::uint32_t kKeyHome = 5, kKeyPageUp = 7, kKeyEnd = 14, kKeyPageDown = 15;
constexpr std::uint32_t kSelectAllKey = 1;
constexpr std::uint32_t kLeftCtrlScan = 0x1D, kRightCtrlScan = 0x11D;

// The font of the layout chooser and the layer buttons.
constexpr const char* kListFont = "EditorComboBox";

// Controls made while it lives take the editor's list font, where the font library has it;
// a control sizes itself by its font when it is made.
class ListFontScope {
public:
    // Changes a global default, so the scope should enclose just the controls meant to have this
    // font. A missing font leaves the default as it was.
    ListFontScope() : m_Before(GetDefaultGuiFont()) {
        CFontLibrary& fonts = GetFontLibrary();
        const int index = fonts.Find(kListFont);
        if (index >= 0)
            if (CFont* font = fonts.GetByIndex(static_cast<std::uint32_t>(index)))
                SetDefaultGuiFont(font);
    }
    // Restores the saved font even when none was set, which then changes nothing.
    ~ListFontScope() { SetDefaultGuiFont(m_Before); }
    // A copy would put the saved font back a second time, at the end of its own life.
    ListFontScope(const ListFontScope&) = delete;
    ListFontScope& operator=(const ListFontScope&) = delete;

private:
    CFont* m_Before;
};

bool HasSelection() {
    CLevelEditorWindow* editor = GetLevelEditorWindow();
    return editor != nullptr && editor->GetSelection().GetCount() > 0;
}

// A menu item that runs the function; enabled only with a selection when asked.
void AddItem(CJPopupMenu* menu, const char* label, std::function<void()> run, bool needsSelection,
             std::uint32_t shortcut) {
    // Left empty when no selection is needed. Otherwise the test reads the selection when it is
    // called, not when the menu is built.
    std::function<bool()> enabled;
    if (needsSelection)
        enabled = [] { return HasSelection(); };
    menu->AddItem(new CJMenuCommandItem(
        menu, label, std::make_unique<CJMethodCommand>(std::move(run), std::move(enabled)),
        shortcut));
}

// The browsers open on top of the editor.
void OpenOnTopOfEditor(CJWindow* window) {
    // Takes over the window in either case: the editor receives it as a child, or it is deleted
    // here, so callers pass a fresh window and keep no pointer to it.
    if (CLevelEditorWindow* editor = GetLevelEditorWindow())
        editor->AddChildOnTop(window);
    else
        delete window;
}

// The root window's clipboard operation, which reaches the editor through the window tree.
void RootOperation(bool (CJWindow::*operation)(bool)) {
    if (CJWindow* root = CScreenWindow::Get())
        (void)(root->*operation)(true);
}

// Hands the new, still empty menu back through the reference, for the AddItem calls that follow to
// fill. The item on the bar has no command of its own; it just carries the submenu.
CJMenuCommandItem* AddMenu(CEditorMenuBar* bar, CJWindow* owner, const char* label,
                           CJContextMenu*& menu) {
    menu = new CJContextMenu(owner);
    auto* item = new CJMenuCommandItem(bar, label, nullptr, 0);
    item->SetSubMenu(menu, false);
    bar->AddItem(item);
    return item;
}

}  // namespace

// --- Visibility box -------------------------------------------------------------------------

CLayerVisibilityCheckBox::CLayerVisibilityCheckBox(CJWindow* parent) : CJCheckBox(parent) {}

const char* CLayerVisibilityCheckBox::GetPictureName() const {
    const CJWindow* parent = GetParent();
    // Disabled input, on the box or on its parent, is tested first and outranks both the check and
    // the editing mark.
    if (!IsInputEnabled() || (parent != nullptr && !parent->IsInputEnabled()))
        return "LayerVisibleEditing";
    if (m_EditingMark)
        return IsChecked() ? "LayerVisibleEditing" : "LayerInvisibleEditing";
    return IsChecked() ? "LayerVisible" : "LayerInvisible";
}

namespace {

// Holds each name GetPictureName can return. A picture added there belongs here too, or
// FitToPicture will not make room for it.
constexpr const char* kBoxPictures[] = {"LayerVisible", "LayerInvisible", "LayerVisibleEditing",
                                        "LayerInvisibleEditing"};

// Null when the name is unknown or its sequence cannot be had; both callers handle that.
CFrame* FindBoxPicture(const char* name) {
    CSequenceLibrary& sequences = GetSequenceLibrary();
    const int found = sequences.Find(name);
    CSequence* sequence =
        found >= 0 ? sequences.GetByIndex(static_cast<std::uint32_t>(found)) : nullptr;
    return sequence != nullptr ? sequence->GetFrame(0) : nullptr;
}

}  // namespace

void CLayerVisibilityCheckBox::FitToPicture() {
    // The pictures are stored trimmed to what they show, so each has a size of its own.
    int width = 0;
    int height = 0;
    // Width and height are maximised separately over all the pictures, so the box keeps one size
    // whatever its state. Pictures of 20 by 12 and 16 by 14 give a box of 20 by 14.
    for (const char* name : kBoxPictures)
        if (const CFrame* picture = FindBoxPicture(name)) {
            width = std::max(width, static_cast<int>(picture->GetWidth()));
            height = std::max(height, static_cast<int>(picture->GetHeight()));
        }
    // Both stay 0 when no picture was found, and the box then keeps the size it had.
    if (width > 0 && height > 0)
        SetSize(width, height);
}

void CLayerVisibilityCheckBox::Draw(COffsetClippedProxyFrame& frame) {
    CFrame* picture = FindBoxPicture(GetPictureName());
    // Without its picture the box is still usable, drawn as an ordinary check box.
    if (picture == nullptr) {
        CJCheckBox::Draw(frame);
        return;
    }
    // Centred in the box; a frame is drawn offset by its origin.
    const int x = (GetWidth() - static_cast<int>(picture->GetWidth())) / 2 - picture->GetOriginX();
    // In a box 24 high, a picture 14 high with origin 3 gives (24 - 14) / 2 - 3 = 2; drawing adds
    // the origin back, so the picture starts at 5, with 5 left below it.
    const int y =
        (GetHeight() - static_cast<int>(picture->GetHeight())) / 2 - picture->GetOriginY();
    frame.BlitAt(*picture, x, y, DefaultBlitType);
}

// --- Layer list -----------------------------------------------------------------------------

CLayerListWindow::CLayerListWindow(CJWindow* parent) : CJWindow(parent, "Layers") {
    // The height starts at 0 because the rows are not known yet; the palette grows the list after
    // filling it.
    SetSize(kWidth, 0);
}

DString CLayerListWindow::LabelOf(std::uint32_t index) {
    const CPlayfieldLayout* layout = GetEditedLayout();
    const CPlayfieldLayer* layer = layout != nullptr ? layout->GetLayer(index) : nullptr;
    if (layer == nullptr)
        return DString("undefined layer");
    if (layer->GetName().IsNotEmpty())
        return layer->GetName();
    // Indexes count from 0 and labels from 1, so index 0 reads "Layer 1". The number follows the
    // position: an unnamed layer gets a new one at the next Build if a layer before it has gone.
    return DString(("Layer " + std::to_string(index + 1)).c_str());
}

// Discards the rows and makes them anew from the layout. m_Buttons and m_Boxes stay parallel,
// entry i of each standing for layer i, and the other methods rely on that.
void CLayerListWindow::Build() {
    for (CJButton* button : m_Buttons)
        button->Destroy();
    for (CLayerVisibilityCheckBox* box : m_Boxes)
        box->Destroy();
    // Cleared before the layout is checked, so that with no layout the row count is 0 and no
    // pointer to a destroyed control remains.
    m_Buttons.clear();
    m_Boxes.clear();
    const CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return;
    for (std::uint32_t i = 0; i < layout->GetLayerCount(); ++i) {
        CJButton* button = nullptr;
        {
            // The scope closes right after the button is made; the visibility box is created under
            // the normal default font.
            ListFontScope font;
            button = new CJButton(this, LabelOf(i));
        }
        auto* box = new CLayerVisibilityCheckBox(this);
        const CPlayfieldLayer* layer = layout->GetLayer(i);
        box->SetChecked(layer != nullptr && layer->IsVisible() ? 1 : 0);
        button->SetSize(kButtonWidth, button->GetHeight());
        AddChild(button, i == 0 ? Placement::TopLeft : Placement::BelowPrev);
        // AddChild has chosen the top, which is kept; only the left edge moves, to clear the space
        // for the box and the mark.
        button->SetPosition(kButtonX, button->GetRect()->top);
        AddChild(box);
        // Placing sized the box for a title; it shows its whole picture instead, and the row is
        // as tall as the picture, so that neighbouring eyes never overlap.
        box->FitToPicture();
        button->SetSize(kButtonWidth, std::max(button->GetHeight(), box->GetHeight()));
        // The button is at least as tall as the box by now, so the offset is never negative. A
        // button 20 high with a box 14 high puts the box (20 - 14) / 2 = 3 below the row's top.
        box->SetPosition(0, button->GetRect()->top + (button->GetHeight() - box->GetHeight()) / 2);
        m_Buttons.push_back(button);
        m_Boxes.push_back(box);
    }
    if (m_Buttons.empty())
        return;
    // The remembered index can be negative or lie past the last row, for instance 3 with just 3
    // rows; row 0 is then shown as current. This affects the controls alone: the layout's own
    // selection is not touched.
    const std::int32_t current = layout->GetLastSelectedLayer();
    const std::uint32_t row = current >= 0 && static_cast<std::uint32_t>(current) < GetRowCount()
                                  ? static_cast<std::uint32_t>(current)
                                  : 0;
    m_Buttons[row]->SetChecked(1);
    m_Boxes[row]->SetEditingMark(true);
}

bool CLayerListWindow::GetMarkPlace(std::uint32_t row, int markWidth, int markHeight,
                                    IntPoint& out) const {
    if (row >= GetRowCount())
        return false;
    const IRect& button = *m_Buttons[row]->GetRect();
    // The mark ends kMarkGap left of the button and is centred on its height. With the button's
    // left at 24, its top at 40 and its height 20, a mark 6 by 12 goes to x = 24 - 6 - 1 = 17 and
    // y = 40 + (20 - 12) / 2 = 44.
    out = {button.left - markWidth - kMarkGap, button.top + (button.Height() - markHeight) / 2};
    return true;
}

// The row must exist, as it indexes the vectors unchecked; OnChildCommand passes the index it has
// just matched.
void CLayerListWindow::PickLayer(std::uint32_t row, bool additive) {
    CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return;
    // One button at most stays checked, the one picked last, while an additive pick leaves the
    // editing marks of other rows alone. With row 0 marked, a Ctrl pick of row 2 leaves rows 0 and
    // 2 marked and button 2 checked.
    for (std::uint32_t i = 0; i < GetRowCount(); ++i) {
        if (!additive)
            m_Boxes[i]->SetEditingMark(false);
        m_Buttons[i]->SetChecked(i == row ? 1 : 0);
    }
    // A layer picked for editing is also made visible; box and layer are set together so that they
    // agree.
    m_Boxes[row]->SetChecked(1);
    m_Boxes[row]->SetEditingMark(true);
    if (CPlayfieldLayer* layer = layout->GetLayer(row))
        layer->SetVisible(true);
    layout->SelectLayer(static_cast<std::int32_t>(row), additive
                                                            ? CPlayfieldLayout::SelectMode::kAdd
                                                            : CPlayfieldLayout::SelectMode::kOnly);
}

void CLayerListWindow::OnChildCommand(CJWindow* child, int code) {
    for (std::uint32_t i = 0; i < GetRowCount(); ++i) {
        if (child == m_Buttons[i]) {
            const WindowManager& keys = WindowManager::Get();
            // Ctrl is read from the keyboard state while the command is handled, since the command
            // itself does not carry it. Either Ctrl key makes the pick additive.
            PickLayer(i, keys.IsKeyDown(kLeftCtrlScan) || keys.IsKeyDown(kRightCtrlScan));
            return;
        }
        if (child == m_Boxes[i]) {
            // The box already holds its new state, which is copied to the layer; which layers are
            // being edited does not change. With no layer behind the row, the box is unchecked.
            CPlayfieldLayout* layout = GetEditedLayout();
            CPlayfieldLayer* layer = layout != nullptr ? layout->GetLayer(i) : nullptr;
            if (layer == nullptr)
                m_Boxes[i]->SetChecked(0);
            else
                layer->SetVisible(m_Boxes[i]->IsChecked() != 0);
            return;
        }
    }
    CJWindow::OnChildCommand(child, code);
}

// --- Palette --------------------------------------------------------------------------------

CEditorToolPalette::CEditorToolPalette(CJWindow* editor) : CJDialog(editor, "Tools") {
    Build();
    LoadSettings(kSettingsSection, false);
}

// The one menu pointer is reused: each AddMenu call redirects it, and the items after that call go
// into the new menu, so their order in the code decides where they appear. The bar is only filled
// here; Build places it.
void CEditorToolPalette::BuildMenuBar() {
    m_MenuBar = new CEditorMenuBar(this);
    CJContextMenu* menu = nullptr;
    AddMenu(m_MenuBar, this, "File", menu);
    AddItem(
        menu, "Test Play Level (&F6&)", [] { (void)CloseLevelEditor(); }, false, 0);
    menu->AddSeparator();
    AddItem(
        menu, "Exit (&ESC&)", [] { (void)CloseLevelEditor(); }, false, 0);

    AddMenu(m_MenuBar, this, "Edit", menu);
    AddItem(
        menu, "Edit Prop Properties (&Enter&)",
        [] {
            if (CLevelEditorWindow* editor = GetLevelEditorWindow())
                editor->EditSelectedPropProperties();
        },
        true, 0);
    menu->AddSeparator();
    // The clipboard items do not ask for selected props, because the operation starts at the root
    // window and is not bound to the prop selection.
    AddItem(
        menu, "Cut &Ctrl+X&", [] { RootOperation(&CJWindow::Cut); }, false, 0);
    AddItem(
        menu, "Copy &Ctrl+C&", [] { RootOperation(&CJWindow::Copy); }, false, 0);
    AddItem(
        menu, "Paste &Ctrl+V&", [] { RootOperation(&CJWindow::Paste); }, false, 0);
    AddItem(
        menu, "Delete &Del&", [] { RootOperation(&CJWindow::Delete); }, false, 0);
    menu->AddSeparator();
    AddItem(
        menu, "Edit Level Properties", [] { OpenLevelPropertiesWindow(); }, false, 'M');
    menu->AddSeparator();
    AddItem(
        menu, "Asset Dependency Browser",
        [] { OpenOnTopOfEditor(new CAssetDependencyBrowser(GetLevelEditorWindow())); }, false, 'A');
    AddItem(
        menu, "List Browser", [] { OpenOnTopOfEditor(new CListBrowser(GetLevelEditorWindow())); },
        false, 'L');
    AddItem(
        menu, "Image Browser",
        [] {
            OpenOnTopOfEditor(new CImageBrowserDialog(GetLevelEditorWindow(),
                                                      DString("Image Browser"), true, nullptr,
                                                      nullptr, &GetSequenceLibrary()));
        },
        false, 'B');
    // The scrapbook has its own way of opening and takes the editor itself, hence the null check
    // here in place of OpenOnTopOfEditor.
    AddItem(
        menu, "Scrapbook",
        [] {
            if (CLevelEditorWindow* editor = GetLevelEditorWindow())
                (void)CScrapBookWindow::Open(editor);
        },
        false, 'S');

    AddMenu(m_MenuBar, this, "Select", menu);
    // Selecting everything needs no selection to start from.
    AddItem(
        menu, "Select All", [] { SelectAllProps(); }, false, kSelectAllKey);

    AddMenu(m_MenuBar, this, "Align", menu);
    AddItem(
        menu, "Bring Forward", [] { BringSelectedPropsForward(); }, true, kKeyPageUp);
    AddItem(
        menu, "Bring To Front", [] { BringSelectedPropsToFront(); }, true, kKeyHome);
    AddItem(
        menu, "Send To Back", [] { SendSelectedPropsToBack(); }, true, kKeyEnd);
    AddItem(
        menu, "Send Backward", [] { SendSelectedPropsBackward(); }, true, kKeyPageDown);
}

void CEditorToolPalette::Build() {
    // The chooser's pointer tells whether the controls exist yet. What is set in this block is set
    // once, including the title and whether the chooser takes input, so neither follows a later
    // change between live and file editing.
    if (m_LayoutChooser == nullptr) {
        // Filled before it is placed, so that the palette grows around the whole bar.
        BuildMenuBar();
        AddChild(m_MenuBar, Placement::TopLeft);
        m_Title = new CJStaticText(this, IsLevelEditorLive() ? kLiveTitle : kFilesTitle);
        AddChild(m_Title, Placement::BelowPrev);
        {
            // The layouts show in the folders their files lie in.
            ListFontScope font;
            CPlayfieldLayoutLibrary& layouts = GetPlayfieldLayoutLibrary();
            if (FolderTree* tree = layouts.GetFolderTree())
                m_LayoutChooser = new CJListComboBox(this, tree, kChooserWidthUnits, nullptr);
            else
                m_LayoutChooser = new CJListComboBox(this, &layouts, kChooserWidthUnits, nullptr);
        }
        AddChild(m_LayoutChooser, Placement::BelowPrev, nullptr, kLineIndent);
        const std::int32_t base = GetPlayfieldStack().GetBaseLayoutIndex();
        // Shows the layout already being edited; a negative index means there is none to show.
        if (base >= 0)
            m_LayoutChooser->SelectItemByData(base, true);
        // In live editing the layout cannot be exchanged from here.
        m_LayoutChooser->SetInputEnabled(!IsLevelEditorLive());
        // Placement settles the top and the gap; the line is then shifted sideways to the common
        // indent.
        const auto addLine = [this](CJWindow* line) {
            AddChild(line, Placement::BelowPrev, nullptr, kDefaultGap, kLineGap);
            line->SetPosition(kLineIndent, line->GetRect()->top);
        };
        m_PropLine = new CJStaticText(this, "No Prop Under Mouse");
        addLine(m_PropLine);
        m_SelectionLine = new CJStaticText(this, "Selected: 0");
        addLine(m_SelectionLine);
        m_PolygonSwitch = new CJCheckBox(this, "Edit Polygon");
        addLine(m_PolygonSwitch);
        m_LayersLabel = new CJStaticText(this, "Layers:");
        addLine(m_LayersLabel);
        m_AddButton = new CJButton(this, "Add");
        m_AddButton->SetToolTip("Create a new layer", 0);
        AddChild(m_AddButton, Placement::BelowPrev);
        m_RemoveButton = new CJButton(this, "Remove");
        m_RemoveButton->SetToolTip("Delete the selected layer", 0);
        AddChild(m_RemoveButton, Placement::RightOfRef, m_AddButton);
        m_LayerList = new CLayerListWindow(this);
        // Placed by reference to the Add button: the child added last is Remove, which stands to
        // its right on the same row.
        AddChild(m_LayerList, Placement::BelowRef, m_AddButton);
        m_LayerList->SetPosition(kLineIndent, m_LayerList->GetRect()->top);
        // Last: the focus turns the ring of children, which the placements above go by.
        SetFocusWindow(m_MenuBar);
    }
    // Runs on every call. The rows must exist before the list can be grown around them.
    m_LayerList->Build();
    m_LayerList->GrowToFitChild(nullptr, 0);
}

const char* CEditorToolPalette::GetPropLine() const {
    return m_PropLine->GetTitleText();
}

const char* CEditorToolPalette::GetSelectionLine() const {
    return m_SelectionLine->GetTitleText();
}

void CEditorToolPalette::Update(float seconds) {
    CJDialog::Update(seconds);
    if (CLevelEditorWindow* editor = GetLevelEditorWindow()) {
        // An empty text leaves the previous line standing, so the initial wording stays until the
        // editor has something to report. The title is set only when the text differs, not on
        // every update.
        if (editor->GetPropLineText().IsNotEmpty() &&
            editor->GetPropLineText() != m_PropLine->GetTitle())
            m_PropLine->SetTitle(editor->GetPropLineText());
        if (editor->GetSelectionLineText().IsNotEmpty() &&
            editor->GetSelectionLineText() != m_SelectionLine->GetTitle())
            m_SelectionLine->SetTitle(editor->GetSelectionLineText());
    }
    CLevelEditorWindow* editor = GetLevelEditorWindow();
    // The switch works while either outline tool can (the polygon tool with any selected prop,
    // the path tool with a shape prop) and shows whether one of them is on.
    m_PolygonSwitch->SetInputEnabled(GetEditorSelectedProp() != nullptr);
    const bool toolOn = editor != nullptr && editor->IsOutlineToolActive();
    // When the tool has ended by some other route than this switch, the box is cleared at the next
    // update.
    if (m_PolygonSwitch->IsChecked() && !toolOn)
        m_PolygonSwitch->SetChecked(0);
}

// The mark is drawn after the dialog, so that the controls do not cover it.
void CEditorToolPalette::Draw(COffsetClippedProxyFrame& frame) {
    CJDialog::Draw(frame);
    const std::int32_t layer = GetLayerUnderMouse();
    CFont* font = GetFont();
    IntPoint place;
    // GetMarkPlace comes last because it needs both the font and the list; it also refuses a layer
    // index that has no row.
    if (layer < 0 || font == nullptr || m_LayerList == nullptr ||
        !m_LayerList->GetMarkPlace(static_cast<std::uint32_t>(layer),
                                   static_cast<int>(font->GetTextWidthA(kMark)),
                                   static_cast<int>(font->GetHeight()), place))
        return;
    const IRect& list = *m_LayerList->GetRect();
    // The place is relative to the list, so the list's own position is added: a list at 4, 120 and
    // a place of 17, 44 give 21, 164.
    font->DrawTextA(frame, list.left + place.x, list.top + place.y, kMark);
}

// True means the key has been dealt with here. False from the arrow cases passes it on, and keys
// not handled here go to the dialog.
bool CEditorToolPalette::OnKeyDown(std::uint32_t key) {
    switch (key) {
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight:
        // With a selection the arrows move the props; the editor does that.
        if (GetEditorSelectedProp() != nullptr)
            return false;
        break;
    case kKeyInsert:
        if (CLevelEditorWindow* editor = GetLevelEditorWindow())
            OpenInsertPropDialog(*editor);
        // The key counts as used even when there is no editor to open the dialog for.
        return true;
    case kKeyDelete:
        // Acts directly on the selected props, whereas the Delete menu item starts from the root
        // window.
        DeleteSelectedProps();
        return true;
    case kKeySpace:
        if (m_PolygonSwitch->IsInputEnabled())
            m_PolygonSwitch->Click();
        return true;
    default:
        break;
    }
    return CJDialog::OnKeyDown(key);
}

void CEditorToolPalette::AddLayer() {
    // The rows are rebuilt only if a layer was really made; the empty name gives it a numbered
    // label.
    if (InsertEditorLayer(DString(), -1) != nullptr)
        Build();
}

void CEditorToolPalette::RemoveCurrentLayer() {
    RemoveCurrentEditorLayer();
    Build();
}

void CEditorToolPalette::SwitchLayout() {
    // The item's handle doubles as the index into the layout library, so a negative one, or one
    // past the end, is turned away before anything is saved or loaded.
    const ListItemHandle chosen = m_LayoutChooser->GetSelectedItem();
    if (chosen < 0 || static_cast<std::uint32_t>(chosen) >= GetPlayfieldLayoutLibrary().GetCount())
        return;
    // Saving comes before the switch, and a failed save stops it, leaving the current layout open
    // with its edits. Live editing skips the save.
    if (!IsLevelEditorLive()) {
        CPlayfieldLayout* layout = GetEditedLayout();
        // The edits of the layout left behind are kept unless they reached their file.
        if (layout != nullptr && !GetEditorHooks().SaveObject(*layout)) {
            ShowEditorSaveFailure();
            return;
        }
    }
    // Goto empties the stack only once the chosen layout has loaded: one that cannot be read
    // leaves the screen being edited in place of an empty playfield.
    if (!GetPlayfieldStack().Goto(static_cast<std::uint32_t>(chosen)))
        ShowEditorError("The chosen layout could not be loaded");
    // Reached after a failed load as well, so the rows are made afresh from whatever layout is
    // being edited now.
    Build();
}

void CEditorToolPalette::OnChildCommand(CJWindow* child, int code) {
    // The buttons respond to Activated alone; their other notifications go on to the dialog at the
    // end.
    if (child == m_AddButton && code == NotifyCode::Activated) {
        AddLayer();
        return;
    }
    if (child == m_RemoveButton && code == NotifyCode::Activated) {
        RemoveCurrentLayer();
        return;
    }
    if (child == m_PolygonSwitch) {
        // A prop without an outline (neither a path nor a polygon) leaves the box unchecked.
        CProp* prop = GetEditorSelectedProp();
        // Read before the box may be cleared below. On a prop with no outline, on is true but the
        // box is then unchecked, so EditSelectedPolygon receives false.
        const bool on = m_PolygonSwitch->IsChecked() != 0;
        // The cast gives null for a null prop, so it needs no check of its own. A shape prop
        // passes even without a polygon, since it can be edited as a path.
        const bool shape = dynamic_cast<CPropShape*>(prop) != nullptr;
        if (prop == nullptr || (!shape && prop->GetPolygon() == nullptr))
            m_PolygonSwitch->SetChecked(0);
        if (CLevelEditorWindow* editor = GetLevelEditorWindow())
            editor->EditSelectedPolygon(on && m_PolygonSwitch->IsChecked() != 0);
        return;
    }
    if (child == m_LayoutChooser && code == NotifyCode::Changed) {
        SwitchLayout();
        return;
    }
    CJDialog::OnChildCommand(child, code);
}
