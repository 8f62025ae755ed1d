/*
 * Shows the entries of a folder tree as cells in a pane, next to a list of its folders. Choosing a
 * registered list sets the tree, choosing a folder fills the pane, and activating a cell enters a
 * folder, runs the supplied command or opens the object's properties. Child notifications drive
 * these steps through OnChildCommand, so selecting a folder in code has the same effect as a click
 * when the selection notifies. Layout places the windows in one of two arrangements, with the
 * folder list beside the pane or in a row above it. Split position, tree mode and auto load are
 * written to the settings as they change.
 */
#include "editor/browsers/image_browser_dialog.h"

#include <algorithm>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/list_box.h"
#include "app/gui/static_text.h"
#include "app/window_manager.h"
#include "editor/property_window/property_window.h"
#include "foundation/files/path_text.h"
#include "foundation/settings/ini_file.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "objects/lists/virtual_array.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kPosition = 20;
constexpr int kPaneExtentHeight = 2001;
constexpr int kToggleWidth = 8;
// The bar may not come closer than this to either side of the dialog, measured at its left edge.
constexpr int kSplitLimit = 20;
constexpr int kDefaultSplit = 130;
constexpr std::uint32_t kChooserWidth = 20;  // font units
constexpr std::uint32_t kFolderWidth = 20;
constexpr const char* kSplitKey = "Split Bar Pos";
constexpr const char* kPopupKey = "Popup Tree";
constexpr const char* kAutoLoadKey = "Auto Load";
constexpr std::uint32_t kEscapeKey = 27;
constexpr std::uint32_t kBackspaceKey = 8;
// Scan indexes for WindowManager, unlike the two key codes above. The right-hand key of a pair is
// the left one plus 0x100: 0x1D becomes 0x11D, still below the 512 indexes kept there.
constexpr std::uint32_t kLeftCtrlScan = 0x1D;
constexpr std::uint32_t kRightCtrlScan = 0x11D;
constexpr std::uint32_t kLeftAltScan = 0x38;
constexpr std::uint32_t kRightAltScan = 0x138;
constexpr int kSplitCursor = 7;
constexpr int kSplitDragCursor = 8;

// Reads the recorded state at the moment of the call and works while input is disabled. Neither
// argument may be 0, as IsKeyDown answers true for it.
bool IsHeld(std::uint32_t a, std::uint32_t b) {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(a) || keys.IsKeyDown(b);
}

// Null for an unregistered list; SetTree replaces that with the blank item factory.
ItemViewFactory FactoryOf(const VirtualArray* list) {
    ListRegistry& registry = GetListRegistry();
    const int index = registry.IndexOfList(list);
    return index >= 0 ? registry.GetRecord(static_cast<std::uint32_t>(index)).itemViewFactory
                      : nullptr;
}

}  // namespace

// --- Folder source ----------------------------------------------------------------------------

std::uint32_t FolderOnlyTreeSource::GetChildCount(ListItem item) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < m_Tree.GetChildCount(item); ++i) {
        const ListItem child = m_Tree.GetChild(item, i);
        if (!m_Tree.IsEntry(child) && m_Tree.GetChildCount(child) > 0)
            ++count;
    }
    return count;
}

ListItem FolderOnlyTreeSource::GetChild(ListItem item, std::uint32_t index) {
    for (std::uint32_t i = 0; i < m_Tree.GetChildCount(item); ++i) {
        const ListItem child = m_Tree.GetChild(item, i);
        // The index goes down only for a child that passes both other tests, as && stops earlier.
        // With an entry, folder A, an empty folder and folder C, index 1 drops to 0 at A and C is
        // returned.
        if (!m_Tree.IsEntry(child) && m_Tree.GetChildCount(child) > 0 && index-- == 0)
            return child;
    }
    // Reached only when the index is not below GetChildCount.
    return m_Tree.GetRoot();
}

// --- Split bar --------------------------------------------------------------------------------

CSplitBar::CSplitBar(CJWindow* parent) : CJWindow(parent, "Split Bar") {
    SetSize(kSize, kSize);
}

// Only stores the range. A bar already outside it stays there until the next drag.
void CSplitBar::SetLimits(int minX, int maxX) {
    m_MinX = minX;
    m_MaxX = maxX;
}

CSequence* CSplitBar::GetCursor(IntPoint) {
    return GetGuiCursor(kSplitCursor);
}

void CSplitBar::Draw(COffsetClippedProxyFrame& frame) {
    const IRect box{0, 0, GetWidth(), GetHeight()};
    DrawBevel(GetFont(), frame, box, GetColour(1), GetColour(4), true, BevelSide::All, false);
    CJWindow::Draw(frame);
}

bool CSplitBar::OnMouseDrag(IntPoint, IntPoint movement, std::uint32_t buttons,
                            CSequence*& cursor) {
    if ((buttons & (1u << MouseButton::Left)) == 0)
        return false;
    cursor = GetGuiCursor(kSplitDragCursor);
    const int left = GetRect()->left;
    // std::clamp needs a lower bound no higher than the upper one. In a dialog 30 wide the limits
    // are 20 and 10, so the inner max makes both 20. Normally a bar at 100 dragged by -90 stops at
    // 20.
    const int moved = std::clamp(left + movement.x, m_MinX, std::max(m_MinX, m_MaxX));
    // Dragging on against a limit sends nothing, which spares the dialog a settings write and a
    // new layout.
    if (moved != left) {
        // Moved before the notice goes out, because the dialog reads the new position from the
        // bar's rectangle.
        SetX(moved);
        NotifyParent(NotifyCode::Changed);
    }
    return true;
}

// --- The dialog -------------------------------------------------------------------------------

CImageBrowserDialog::CImageBrowserDialog(CJWindow* parent, const DString& title,
                                         bool showListChooser, const char* actionLabel,
                                         std::unique_ptr<CJCommand> actionCommand,
                                         VirtualArray* initialList)
    : CJDialog(parent, title),
      m_ActionCommand(std::move(actionCommand)),
      m_ShowListChooser(showListChooser) {
    AddCloseBox();
    AddTransparencyToggle();
    AddResizeControl();
    SetBounds(kPosition, kPosition, kWidth, kHeight);
    m_FolderList = new CJListBox(this, static_cast<ItemSource*>(nullptr), nullptr, kFolderWidth, 0);
    CJWindow* first = m_FolderList;
    if (showListChooser) {
        m_ListChooser = new CJListComboBox(this, &GetListRegistry(), kChooserWidth, nullptr);
        AddChild(m_ListChooser, Placement::TopLeft, nullptr, kDefaultGap, kDefaultGap,
                 PlaceFlag::NoGrow);
        AddChild(m_FolderList, Placement::BelowPrev, nullptr, kDefaultGap, kDefaultGap,
                 PlaceFlag::NoGrow);
        first = m_ListChooser;
    } else {
        AddChild(m_FolderList, Placement::TopLeft, nullptr, kDefaultGap, kDefaultGap,
                 PlaceFlag::NoGrow);
    }
    // The corner of the topmost window, the chooser or else the folder list, is where Layout
    // starts in both arrangements.
    m_FirstTop = first->GetRect()->top;
    m_FirstLeft = first->GetRect()->left;
    m_AutoLoadCheck = new CJCheckBox(this, "Auto Load");
    AddChild(m_AutoLoadCheck, Placement::None, nullptr, kDefaultGap, kDefaultGap,
             PlaceFlag::NoGrow);
    m_LoadNowButton = new CJButton(this, "Load Now");
    AddChild(m_LoadNowButton, Placement::None, nullptr, kDefaultGap, kDefaultGap,
             PlaceFlag::NoGrow);
    m_SplitBar = new CSplitBar(this);
    AddChild(m_SplitBar, Placement::RightOfRef, first, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    m_TreeToggle = new CJButton(this, DString(u"\u25C4"));
    AddChild(m_TreeToggle, Placement::RightOfRef, m_FolderList, kDefaultGap, kDefaultGap,
             PlaceFlag::NoGrow);
    m_TreeToggle->SetWidth(kToggleWidth);
    m_Pane = new CImageBrowserWindow(this);
    AddChild(m_Pane, Placement::RightOfPrev, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    m_Pane->EnableScrollBars(true);
    m_Pane->SetScrollExtent(m_Pane->GetContentWidth(), kPaneExtentHeight);
    if (actionLabel != nullptr) {
        m_ActionText = new CJStaticText(this, "");
        AddChild(m_ActionText, Placement::BelowRef, m_Pane, kDefaultGap, kDefaultGap,
                 PlaceFlag::NoGrow);
        m_ActionButton = new CJButton(this, actionLabel);
        AddChild(m_ActionButton, Placement::RightOfPrev, nullptr, kDefaultGap, kDefaultGap,
                 PlaceFlag::NoGrow);
        // Enabled by OnChildCommand once the pane's selection is an entry and not a folder.
        m_ActionButton->SetInputEnabled(false);
    }
    LoadSettings(Section(), true);
    const DString& file = GetWindowSettingsFile();
    m_SplitBar->SetX(GetIniInt(file.View(), Section(), kSplitKey, kDefaultSplit));
    m_PopupTree = GetIniBool(file.View(), Section(), kPopupKey, false);
    // From here on a resize calls Layout. All windows that it touches exist and the split position
    // and tree mode are known.
    m_Built = true;
    const bool autoLoad = GetIniBool(file.View(), Section(), kAutoLoadKey, true);
    m_AutoLoadCheck->SetChecked(autoLoad ? 1 : 0);
    // Passed on directly as well, so that the pane agrees with the restored check box from the
    // start.
    m_Pane->SetAutoLoad(autoLoad);
    if (m_PopupTree)
        m_TreeToggle->SetTitle(DString(u"\u25BC"));
    Layout();
    // Falls back to the first registered list; with an empty registry the dialog opens without a
    // tree.
    VirtualArray* list = initialList;
    if (list == nullptr && GetListRegistry().GetCount() > 0)
        list = GetListRegistry().GetRecord(0).list;
    if (m_ListChooser != nullptr && list != nullptr) {
        const int index = GetListRegistry().IndexOfList(list);
        if (index >= 0)
            m_ListChooser->SelectItemByData(index, true);
    }
    // Called here and not left to the chooser, as a dialog built without a chooser needs its tree
    // too.
    SetTree(list ? list->GetFolderTree() : nullptr, FactoryOf(list));
    SetFocusWindow(m_Pane);
}

CImageBrowserDialog::~CImageBrowserDialog() {
    m_ActionCommand.reset();
    // The folder list outlives this body and still points at the folder source, so it must let go
    // before the source is deleted.
    if (m_FolderList != nullptr)
        m_FolderList->RebuildRows(nullptr, nullptr, false);
    m_FolderSource.reset();
    SaveSettings(Section(), true);
}

// Switches the dialog to another tree or, with null, to none. It is also used with the current
// tree to rebuild everything, as Refresh does. The tree is not owned here; only the folder source
// around it is.
void CImageBrowserDialog::SetTree(FolderTree* tree, BrowsableItemFactory factory) {
    m_ItemFactory = factory ? factory : &MakeBlankItem;
    m_Tree = tree;
    // Detached before the reset below deletes the source that the list has been reading.
    m_FolderList->RebuildRows(nullptr, nullptr, false);
    m_FolderSource.reset(tree ? new FolderOnlyTreeSource(*tree) : nullptr);
    m_Pane->SetList(tree ? tree->GetList() : nullptr);
    if (tree == nullptr) {
        m_Pane->LayOutCells();
        return;
    }
    m_FolderList->RebuildRows(m_FolderSource.get(), nullptr, true);
    // The root is selected first, as ShowChosenFolder takes its folder from the list's selection.
    m_FolderList->SelectItemByData(static_cast<ListItemHandle>(tree->GetRoot()), true);
    ShowChosenFolder();
}

void CImageBrowserDialog::ShowChosenFolder() {
    // With Ctrl held the cells stay, so the entries of the chosen folder are added to those
    // already shown.
    if (!IsHeld(kLeftCtrlScan, kRightCtrlScan))
        m_Pane->Clear();
    const ListItemHandle item = m_FolderList->GetRows().GetSelectedItem();
    // Without a tree or a selected folder nothing is added, but the pane is still laid out below.
    if (m_Tree != nullptr && item != kNoListItem) {
        const auto node = static_cast<ListItem>(item);
        m_Pane->ShowFolder(*m_Tree, node);
        m_Pane->AddFolderEntries(*m_Tree, m_ItemFactory, node, IsHeld(kLeftAltScan, kRightAltScan));
    }
    m_Pane->LayOutCells();
}

// The entry index serves both as an index into the list and as an item of the tree, so one range
// check covers both uses.
void CImageBrowserDialog::SelectItem(std::uint32_t entryIndex) {
    if (m_Tree == nullptr || m_Tree->GetList() == nullptr ||
        entryIndex >= m_Tree->GetList()->GetCount())
        return;
    // The parent folder comes first: its change notice fills the pane with that folder, and only
    // then is there a cell for SelectEntry to find.
    m_FolderList->SelectItemByData(static_cast<ListItemHandle>(m_Tree->GetParent(entryIndex)),
                                   false);
    m_Pane->SelectEntry(entryIndex);
}

// SetTree goes back to the root folder, so the entry has to be selected again afterwards.
void CImageBrowserDialog::Refresh(std::uint32_t entryIndex) {
    SetTree(m_Tree, m_ItemFactory);
    SelectItem(entryIndex);
}

// Sets every position from the current size, so it can be called at any time after building. The
// order matters, since later windows are placed from the rectangles of earlier ones: chooser,
// folder list, toggle, bar, pane, action row.
void CImageBrowserDialog::Layout() {
    const int margin = GetBorderMargin();
    const int usable = GetClientHeight() - 2 * margin;
    const int actionRow = m_ActionText ? margin + m_ActionText->GetHeight() : 0;
    if (m_PopupTree) {
        const int left = m_ListChooser ? m_ListChooser->GetRect()->right + margin : m_FirstLeft;
        // The list shrinks to the height of the toggle and keeps its width, forming one row with
        // the chooser if there is one.
        m_FolderList->SetBounds(left, m_FirstTop, m_FolderList->GetWidth(),
                                m_TreeToggle->GetHeight());
        m_TreeToggle->SetBounds(m_FolderList->GetRect()->right + margin, m_FirstTop,
                                m_TreeToggle->GetHeight(), m_TreeToggle->GetHeight());
        // The hidden bar keeps its left edge, from which the other arrangement takes its width
        // again.
        m_SplitBar->Show(false, false);
        const int top = m_FolderList->GetRect()->bottom + margin;
        // With a margin of 4, a client height of 400 and a list, toggle and action text 20 high,
        // usable is 392 and the pane gets 392 - 24 - 24 = 344.
        m_Pane->SetBounds(m_FirstLeft, top, GetWidth() - 2 * margin,
                          usable - (m_FolderList->GetHeight() + margin) - actionRow);
    } else {
        // The bar's left edge decides the width of the left column: at 130 with a first left of 4
        // it is 126. The max here and below keeps sizes at 1 or more when the dialog is very
        // small.
        const int width = std::max(1, m_SplitBar->GetRect()->left - m_FirstLeft);
        int top = 0;
        if (m_ListChooser != nullptr) {
            m_ListChooser->SetWidth(width);
            m_FolderList->SetPosition(m_FirstLeft, m_ListChooser->GetRect()->bottom + margin);
            // The height the chooser takes from the left column; it stays 0 without one, and the
            // folder list gets the full height.
            top = m_ListChooser->GetHeight() + margin;
        } else {
            m_FolderList->SetPosition(m_FirstLeft, m_FirstTop);
        }
        m_FolderList->SetSize(width, std::max(1, usable - top));
        m_TreeToggle->SetBounds(m_SplitBar->GetRect()->left, m_FirstTop, kToggleWidth,
                                m_TreeToggle->GetHeight());
        m_SplitBar->Show(true, false);
        // The bar starts under the toggle, which shares its left edge, and fills the rest of the
        // height.
        m_SplitBar->SetBounds(m_SplitBar->GetRect()->left, m_TreeToggle->GetRect()->bottom,
                              CSplitBar::kSize, std::max(1, usable - m_TreeToggle->GetHeight()));
        const int paneLeft = m_SplitBar->GetRect()->right;
        m_Pane->SetBounds(paneLeft, m_FirstTop, std::max(1, GetWidth() - margin - paneLeft),
                          std::max(1, usable - actionRow));
    }
    // The cells were arranged for the former pane size, so they are marked before being laid out
    // again.
    m_Pane->MarkLayoutDirty();
    m_Pane->LayOutCells();
    if (m_ActionText != nullptr) {
        const IRect* pane = m_Pane->GetRect();
        // Text and button together are as wide as the pane. With a pane of 460, a button of 60 and
        // a margin of 4 the text gets 396, and the button ends at the pane's right edge.
        m_ActionText->SetBounds(
            pane->left, pane->bottom + margin,
            std::max(1, m_Pane->GetWidth() - m_ActionButton->GetWidth() - margin),
            m_ActionText->GetHeight());
        m_ActionButton->SetPosition(m_ActionText->GetRect()->right + margin, pane->bottom + margin);
    }
    // The upper limit follows the width: 600 allows positions from 20 to 580.
    m_SplitBar->SetLimits(kSplitLimit, GetWidth() - kSplitLimit);
    if (CJWindow* toggle = reinterpret_cast<CJWindow*>(GetTransparencyToggle())) {
        const IRect* at = toggle->GetRect();
        // This row is built from right to left, starting at the transparency toggle, so the button
        // must have its place before the check box can be put beside it.
        m_LoadNowButton->SetHeight(toggle->GetHeight());
        m_LoadNowButton->SetPosition(at->left - margin - m_LoadNowButton->GetWidth(), at->top);
        m_AutoLoadCheck->SetHeight(toggle->GetHeight());
        m_AutoLoadCheck->SetPosition(
            m_LoadNowButton->GetRect()->left - margin - m_AutoLoadCheck->GetWidth(), at->top);
    }
}

void CImageBrowserDialog::ChooseList() {
    VirtualArray* list = nullptr;
    const ListItemHandle item = m_ListChooser->GetSelectedItem();
    // The item handle is the index in the registry, the same number the constructor selects. No
    // selection or an index out of range leaves the list null, and the dialog then shows no tree.
    if (item >= 0 && static_cast<std::uint32_t>(item) < GetListRegistry().GetCount())
        list = GetListRegistry().GetRecord(static_cast<std::uint32_t>(item)).list;
    SetTree(list ? list->GetFolderTree() : nullptr, FactoryOf(list));
}

// Used for the action button and for activating a cell. A folder is entered, an entry goes to the
// command if there is one, and otherwise an object from an object library opens in the property
// window.
void CImageBrowserDialog::ActivateSelection() {
    const std::intptr_t entry = m_Pane->GetSelectedEntry();
    if (entry < 0 || m_Tree == nullptr)
        return;
    const auto item = static_cast<ListItem>(entry);
    if (!m_Tree->IsEntry(item)) {
        // The change notice from the folder list brings up the folder's contents through
        // ShowChosenFolder.
        m_FolderList->SelectItemByData(static_cast<ListItemHandle>(item), false);
        return;
    }
    if (m_ActionCommand) {
        // Run while the dialog is still open and its selection still stands; the request to close
        // follows.
        m_ActionCommand->Run();
        RequestClose();
        return;
    }
    VirtualArray* list = m_Tree->GetList();
    if (list != nullptr && list->IsObjectLibrary() && item < list->GetCount()) {
        if (CObject* object = list->GetItemObject(static_cast<std::uint32_t>(item)))
            (void)OpenPropertyWindow(*object, *object);
    }
}

void CImageBrowserDialog::OnChildCommand(CJWindow* child, int code) {
    const DString& file = GetWindowSettingsFile();
    if (child == m_FolderList && code == NotifyCode::Changed) {
        ShowChosenFolder();
    } else if (child == m_SplitBar && code == NotifyCode::Changed) {
        // Stored at each move of the bar, not at the end of the drag. Layout then fits both sides
        // to the new left edge.
        WriteIniInt(file.View(), Section(), kSplitKey, m_SplitBar->GetRect()->left);
        Layout();
    } else if (child == m_Pane && code == NotifyCode::Changed) {
        const std::intptr_t entry = m_Pane->GetSelectedEntry();
        // Folders can be selected in the pane as well, but they give the action button nothing to
        // act on.
        const bool isFile =
            entry >= 0 && m_Tree != nullptr && m_Tree->IsEntry(static_cast<ListItem>(entry));
        if (m_ActionText != nullptr) {
            DString name;
            m_Pane->GetSelectedName(name);
            m_ActionText->SetTitle(DString(GetFileNamePart(name.View())));
        }
        if (m_ActionButton != nullptr)
            m_ActionButton->SetInputEnabled(isFile);
    } else if (child == m_ListChooser && m_ListChooser != nullptr && code == NotifyCode::Changed) {
        // The null test above matters when the dialog has no chooser: a null child would otherwise
        // match the null pointer.
        ChooseList();
    } else if (child == m_TreeToggle && code == NotifyCode::Activated) {
        m_PopupTree = !m_PopupTree;
        WriteIniBool(file.View(), Section(), kPopupKey, m_PopupTree);
        // The title shows the arrangement in use, a triangle pointing down for the row above the
        // pane and one pointing left for the list at its side.
        m_TreeToggle->SetTitle(m_PopupTree ? DString(u"\u25BC") : DString(u"\u25C4"));
        Layout();
    } else if (child == m_AutoLoadCheck && code == NotifyCode::Activated) {
        const bool on = m_AutoLoadCheck->IsChecked() != 0;
        WriteIniBool(file.View(), Section(), kAutoLoadKey, on);
        m_Pane->SetAutoLoad(on);
    } else if (child == m_LoadNowButton && code == NotifyCode::Activated) {
        m_Pane->LoadAll();
    } else if ((child == m_ActionButton || child == m_Pane) && child != nullptr &&
               code == NotifyCode::Activated) {
        ActivateSelection();
    } else {
        CJDialog::OnChildCommand(child, code);
    }
}

bool CImageBrowserDialog::OnKeyDown(std::uint32_t key) {
    // The base class goes first, so a key that it handles neither closes the dialog nor changes
    // the folder.
    if (CJDialog::OnKeyDown(key))
        return true;
    if (key == kEscapeKey) {
        RequestClose();
        return true;
    }
    if (key == kBackspaceKey) {
        const ListItemHandle item = m_FolderList->GetRows().GetSelectedItem();
        // At the root there is no parent to go to; the key still counts as handled.
        if (m_Tree != nullptr && item != kNoListItem &&
            static_cast<ListItem>(item) != m_Tree->GetRoot())
            m_FolderList->SelectItemByData(
                static_cast<ListItemHandle>(m_Tree->GetParent(static_cast<ListItem>(item))), false);
        return true;
    }
    return false;
}

void CImageBrowserDialog::Update(float seconds) {
    // Asked again at each update, since the number of unloaded cells can change without a notice
    // to the dialog.
    m_LoadNowButton->SetInputEnabled(m_Pane->HasUnloadedCells());
    CJDialog::Update(seconds);
}

bool CImageBrowserDialog::OnMouseWheel(int steps, IntPoint point) {
    // The pane scrolls by itself; the dialog does not take turns over it.
    if (IsInsideRect(m_Pane->GetScreenRect(), point))
        return false;
    return CJDialog::OnMouseWheel(steps, point);
}

void CImageBrowserDialog::SetRect(const IRect& rect) {
    // The base class takes the new size first, because Layout reads it back. Until the constructor
    // has set m_Built there may be windows missing that Layout uses without a test.
    CJDialog::SetRect(rect);
    if (m_Built)
        Layout();
}
