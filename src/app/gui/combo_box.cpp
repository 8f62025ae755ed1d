/*
 * Builds a combo box from a one-row display list and a button, and opens a second list of the same
 * items on the root window when asked. Opening remembers the selected item. While the list is
 * open, its selection notifications are copied to the display list, whose own notification then
 * goes on to the combo box's parent. Closing with keep therefore has nothing left to copy, and
 * closing without it selects the remembered item again. The two windows refer to each other
 * through m_DropDown and m_Owner, and CloseDropDown clears both before it destroys the list.
 */
#include "app/gui/combo_box.h"

#include <algorithm>

#include "app/gui/button.h"
#include "app/gui/scroll_bar.h"
#include "app/message_pump.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/lists/virtual_array.h"

namespace {

constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;
constexpr char16_t kDownTriangle = 0x25BC;
// The button overlaps the display list by one font unit.
constexpr int kButtonOverlapUnits = -1;
// A display list narrower than this is left alone.
constexpr int kSmallestDisplayWidth = 4;
// A tree-shaped drop-down leaves room for folders that open, unless its list is short enough to
// be open already.
constexpr int kRoomForExpanding = 30;
constexpr std::uint32_t kShortListEntries = 15;
constexpr std::uint32_t kLeftButtonBit = 1u << MouseButton::Left;

// The position depends on the display list's current width, so Construct and FitToContent call
// this again after fitting that width.
void PlaceButtonBeside(CJButton* button, CJListBox* list) {
    button->PlaceRelative(Placement::RightOfRef, list, kButtonOverlapUnits, 0, 0);
}

}  // namespace

// --- Combo box ------------------------------------------------------------------------------

CJComboBox::CJComboBox(CJWindow* parent, ItemSource* source, std::uint32_t widthUnits,
                       ItemFilter* filter)
    : CJWindow(parent) {
    Construct(nullptr, source, nullptr, widthUnits, filter);
}

CJComboBox::CJComboBox(CJWindow* parent, VirtualArray* list, std::uint32_t widthUnits,
                       ItemFilter* filter)
    : CJWindow(parent) {
    Construct(nullptr, nullptr, list, widthUnits, filter);
}

CJComboBox::CJComboBox(CJWindow* parent, CJButton* button, VirtualArray* list,
                       std::uint32_t widthUnits, ItemFilter* filter)
    : CJWindow(parent) {
    Construct(button, nullptr, list, widthUnits, filter);
}

// Either source or list is given; a non-null source wins. m_DisplayList and m_Button are set only
// after their AddChild calls, and until both are set SetRect leaves the children alone.
void CJComboBox::Construct(CJButton* button, ItemSource* source, VirtualArray* list,
                           std::uint32_t widthUnits, ItemFilter* filter) {
    const int unit = GetFontUnit();
    m_Width = static_cast<std::uint32_t>(unit) * widthUnits;
    SetTabStop(true);
    SetOutlined(true);
    SetBorderMargin(0);

    // This runs inside the constructor, where a virtual call reaches CJComboBox's own version even
    // for a derived class. A different button has to come in through the button parameter.
    CJButton* dropButton = button ? button : CreateDropDownButton(this);
    dropButton->SetTabStop(false);
    dropButton->SetOutlined(false);

    const int listWidth = static_cast<int>(m_Width) - dropButton->GetWidth();
    // With a font unit of 8, 20 width units and a button 24 wide, 160 - 24 = 136 pixels give 17
    // units. The clamp keeps a button wider than the whole box from turning into a huge unsigned
    // width, and a font unit of 0 gives 0 instead of a division by zero.
    const auto listUnits = static_cast<std::uint32_t>(unit > 0 ? std::max(listWidth, 0) / unit : 0);
    auto* display = source ? new CJListBox(this, source, filter, listUnits, ListRows::kSorted)
                           : new CJListBox(this, list, filter, listUnits, ListRows::kSorted);
    display->SetTabStop(false);
    display->SetOutlined(false);
    display->SetCaretMode(true);
    display->SetSelectionOnlyDisplay(true);
    AddChild(display, Placement::None, nullptr, kDefaultGap, kDefaultGap, 0);
    m_DisplayList = display;

    AddChild(dropButton, Placement::RightOfRef, display, kButtonOverlapUnits, 0, 0);
    m_Button = dropButton;
    display->FitWidthToContent();
    PlaceButtonBeside(m_Button, display);
    SetFocusWindow(display);
}

// Closing with keep avoids selecting the saved item, and so notifying the parent, during
// destruction. m_DisplayList is cleared before Destroy so that the methods that test it no longer
// reach the list while it goes away.
CJComboBox::~CJComboBox() {
    CloseDropDown(true);
    if (CJListBox* display = m_DisplayList) {
        m_DisplayList = nullptr;
        display->Destroy();
    }
}

CJButton* CJComboBox::CreateDropDownButton(CJWindow* parent) {
    DString title;
    title.AppendWideChar(kDownTriangle);
    return new CJButton(parent, title);
}

// The cast holds because OpenDropDown is the one place that stores a window in the link, and it
// stores a CJDropDownList.
CJDropDownList* CJComboBox::GetDropDown() const {
    return static_cast<CJDropDownList*>(m_DropDown.Get());
}

ListItemHandle CJComboBox::GetSelectedItem() const {
    return m_DisplayList ? m_DisplayList->GetSelectedItem() : kNoListItem;
}

void CJComboBox::GetSelectedText(DString& out) const {
    if (m_DisplayList)
        m_DisplayList->GetSelectedText(out);
    else
        out.Empty();
}

void CJComboBox::SelectItemByData(ListItemHandle item, bool silent) {
    m_DisplayList->SelectItemByData(item, silent);
}

ItemSource* CJComboBox::GetItemSource() const {
    return m_DisplayList->GetItemSource();
}

// Without a display list, as early in construction and late in destruction, the title methods fall
// back to the window's own title.
void CJComboBox::SetTitle(const DString& title) {
    if (m_DisplayList)
        m_DisplayList->SetTitle(title);
    else
        CJWindow::SetTitle(title);
}

const char* CJComboBox::GetTitleText() const {
    return m_DisplayList ? m_DisplayList->GetTitleText() : CJWindow::GetTitleText();
}

DString& CJComboBox::GetTitle() {
    return m_DisplayList ? m_DisplayList->GetTitle() : CJWindow::GetTitle();
}

// The argument is ignored, so a request to focus the button also ends at the display list. Without
// a display list nothing happens.
void CJComboBox::SetFocusWindow(CJWindow* /*child*/) {
    if (m_DisplayList)
        CJWindow::SetFocusWindow(m_DisplayList);
}

void CJComboBox::SetRect(const IRect& rect) {
    CJWindow::SetRect(rect);
    if (!m_Button || !m_DisplayList)
        return;
    const int buttonWidth = m_Button->GetWidth();
    if (m_Button->GetRect()->right != GetWidth())
        m_Button->SetX(GetWidth() - buttonWidth);
    // The one extra pixel makes the display list reach under the button's left edge: in a box 160
    // wide with a button of 24, the button starts at 136 and the list is 137 wide.
    const int displayWidth = GetWidth() - buttonWidth + 1;
    if (displayWidth > kSmallestDisplayWidth && displayWidth != m_DisplayList->GetWidth()) {
        // The height is worked out from the row height and font unit, not from the rectangle
        // passed in: a row of 16 and a unit of 8 give 34. It is set only when the width changes.
        m_DisplayList->SetSize(displayWidth, m_DisplayList->GetRowHeight() + 2 * GetFontUnit() + 2);
    }
    if (m_Button->GetRect()->top != 0 || m_Button->GetHeight() != GetHeight())
        m_Button->SetBounds(m_Button->GetRect()->left, 0, buttonWidth, GetHeight());
}

void CJComboBox::OpenDropDown() {
    if (m_DropDown.Get() || !m_DisplayList)
        return;
    // Read before the new list exists, because selections made in that list overwrite the display
    // list's selection.
    m_SavedItem = m_DisplayList->GetSelectedItem();
    auto* dropDown = new CJDropDownList(this, this, m_DisplayList->GetItemSource(), nullptr);
    // Attaching failed without a root to attach to: the list would belong to nobody.
    if (!dropDown->GetParent()) {
        dropDown->Destroy();
        return;
    }
    // Until this assignment GetDropDown answers null, so OnChildCommand ignores anything the new
    // list notifies from its constructor.
    m_DropDown = dropDown;
    dropDown->SetSortable(m_DisplayList->IsSortable());
    dropDown->RebuildRows(m_DisplayList->GetItemSource(), m_DisplayList->GetFilter(), false);
    // The rows must be rebuilt with the display list's filter before an item can be selected among
    // them. The selection is silent because opening is not a change the parent should hear about.
    dropDown->SelectItemByData(m_SavedItem, true);
    dropDown->CenterSelection();
}

void CJComboBox::CloseDropDown(bool keep) {
    CJDropDownList* dropDown = GetDropDown();
    if (!dropDown)
        return;
    // The link goes first, so that the deactivation of the closing list closes nothing again.
    m_DropDown = nullptr;
    // Without an owner, the list's NotifyParent, SetActive and destructor no longer reach back
    // into the combo box while it is being destroyed.
    dropDown->m_Owner = nullptr;
    dropDown->Destroy();
    if (!keep && m_DisplayList)
        m_DisplayList->SelectItemByData(m_SavedItem, false);
}

// The notification comes last, so the parent's handler finds the drop-down closed, the focus
// returned and the final selection in the display list.
void CJComboBox::EndDropDown(bool keep, bool chosen) {
    CloseDropDown(keep);
    if (CJWindow* parent = GetParent())
        parent->SetFocusWindow(this);
    if (chosen)
        NotifyParent(NotifyCode::Activated);
}

void CJComboBox::SetDataSource(VirtualArray* list, ItemFilter* filter) {
    m_DisplayList->SetDataSource(list, filter);
    if (CJDropDownList* dropDown = GetDropDown())
        dropDown->SetDataSource(list, filter);
}

void CJComboBox::RebuildRows(ItemSource* source, ItemFilter* filter) {
    m_DisplayList->RebuildRows(source, filter, false);
    if (CJDropDownList* dropDown = GetDropDown())
        dropDown->RebuildRows(source, filter, false);
}

void CJComboBox::RefreshRows() {
    m_DisplayList->RefreshRows();
}

void CJComboBox::SetSortable(int sortable) {
    m_DisplayList->SetSortable(sortable);
    if (CJDropDownList* dropDown = GetDropDown())
        dropDown->SetSortable(sortable);
}

void CJComboBox::SetListOnly(bool listOnly) {
    m_ListOnly = listOnly;
    m_DisplayList->SetCaretMode(!listOnly);
}

void CJComboBox::FitToContent() {
    m_DisplayList->FitWidthToContent();
    PlaceButtonBeside(m_Button, m_DisplayList);
}

void CJComboBox::OnChildCommand(CJWindow* child, int code) {
    if (!child)
        return;
    if (child == m_DisplayList) {
        NotifyParent(code);
        return;
    }
    // The selection is not silent: the display list notifies in turn, which comes back here
    // through the branch above and reaches the parent. The parent thus hears of changes while the
    // user is still browsing, before any Activated.
    if (CJDropDownList* dropDown = GetDropDown(); dropDown && child == dropDown)
        m_DisplayList->SelectItemByData(dropDown->GetSelectedItem(), false);
}

bool CJComboBox::OnMouseDown(int button, IntPoint point) {
    if (m_ListOnly && button == MouseButton::Left && m_DisplayList &&
        IsInsideRect(m_DisplayList->GetVisibleRect(), point)) {
        OpenDropDown();
        return true;
    }
    return CJWindow::OnMouseDown(button, point);
}

// The base class handles the release first; only then is the button asked whether it was clicked.
bool CJComboBox::OnMouseUp(int button, IntPoint point) {
    const bool handled = CJWindow::OnMouseUp(button, point);
    if (m_Button && m_Button->TakeClicked())
        OpenDropDown();
    return handled;
}

bool CJComboBox::OnKeyDown(std::uint32_t key) {
    if (GetDropDown()) {
        if (key != kKeyEnter)
            return CJWindow::OnKeyDown(key);
        // Enter arriving here while the list is open keeps the selection but sends no Activated,
        // unlike Enter handled by the drop-down itself.
        CloseDropDown(true);
        CJWindow::SetFocusWindow(m_DisplayList);
        return true;
    }
    switch (key) {
    case kEngineKeyF4:
        OpenDropDown();
        return true;
    case kEngineKeyUp:
    case kEngineKeyDown:
        OpenDropDown();
        // The key that opened the list is passed on to it, so the first press already acts on the
        // selection. The lookup is repeated because opening can fail, and then the key counts as
        // unhandled.
        if (CJDropDownList* opened = GetDropDown())
            return opened->OnKeyDown(key);
        return false;
    case kKeyEnter:
        if (m_EnterNotifies) {
            NotifyParent(NotifyCode::Activated);
            return true;
        }
        break;
    default:
        break;
    }
    return CJWindow::OnKeyDown(key);
}

CJListComboBox::CJListComboBox(CJWindow* parent, ItemSource* source, std::uint32_t widthUnits,
                               ItemFilter* filter)
    : CJComboBox(parent, source, widthUnits, filter) {
    // SetListOnly uses the display list, which the base constructor has created by now.
    SetListOnly(true);
}

CJListComboBox::CJListComboBox(CJWindow* parent, VirtualArray* list, std::uint32_t widthUnits,
                               ItemFilter* filter)
    : CJComboBox(parent, list, widthUnits, filter) {
    SetListOnly(true);
}

// --- Drop-down list -------------------------------------------------------------------------

CJDropDownList::CJDropDownList(CJWindow* parent, CJComboBox* owner, ItemSource* source,
                               ItemFilter* filter)
    : CJListBox(parent, source, filter, kUnboundedWidth, ListRows::kSorted), m_Owner(owner) {
    SetModal(true);
    SetTransparent(false);
    int rows = GetRowCount();
    // A tree of 3 visible rows over a list of 15 entries asks for 3 + 30 = 33 rows and is cut to
    // kMaximumRows, 20; over 14 entries it shows just 3. A source that gives no list counts as
    // long.
    if (HasFolderRows()) {
        VirtualArray* list = source ? source->GetList() : nullptr;
        if (!list || list->GetCount() >= kShortListEntries)
            rows += kRoomForExpanding;
    }
    SetVisibleRowCount(std::min(rows, kMaximumRows));
    if (!owner)
        return;
    CJWindow* root = owner->GetRootWindow();
    if (!root || root == owner)
        return;
    root->AddChild(this, Placement::None, nullptr, kDefaultGap, kDefaultGap, 0);
    const IRect& below = owner->GetScreenRect();
    const IRect& screen = root->GetScreenRect();
    // Screen coordinates become root coordinates: an owner with left 110 and bottom 60, in a root
    // at 100, 20, puts the list at 10, 40.
    SetPosition(below.left - screen.left, below.bottom - screen.top);
    if (GetScreenRect().bottom > screen.bottom) {
        // An owner top at 500 in a root at 0 and a list 320 high give 180, so the list sits above.
        // A top at 200 gives -120, which does not fit, and the list is aligned with the root's
        // bottom edge instead, even if it covers the owner.
        const int above = below.top - screen.top - GetHeight();
        SetY(above >= 0 ? above : screen.Height() - GetHeight());
    }
    // This needs the list attached and positioned, since it compares the list's right edge with
    // its parent's.
    FitWidthToRows();
    root->SetFocusWindow(this);
}

void CJDropDownList::FitWidthToRows() {
    MeasureContentWidth();
    FitWidthToContent();
    // The bar takes its room from inside the list, which would cut the longest names.
    if (const CJScrollBar* bar = GetScrollBar(); bar != nullptr && !HasExternalScrollBar())
        SetWidth(GetWidth() + bar->GetWidth());
    if (CJWindow* root = GetParent()) {
        // A right edge at 650 in a root ending at 640 gives an overhang of 10, and the list moves
        // 10 pixels left. Its width stays as it is.
        const int overhang = GetScreenRect().right - root->GetScreenRect().right;
        if (overhang > 0)
            SetX(GetRect()->left - overhang);
    }
}

// CloseDropDown has already cleared m_Owner, so this matters when the list is destroyed some other
// way, for example together with the root window.
CJDropDownList::~CJDropDownList() {
    if (m_Owner && m_Owner->GetDropDown() == this)
        m_Owner->m_DropDown = nullptr;
}

void CJDropDownList::Draw(COffsetClippedProxyFrame& frame) {
    FillWithWindowTexture(frame, {0, 0, GetContentWidth(), GetContentHeight()});
    DrawList(frame, true);
}

bool CJDropDownList::OnKeyDown(std::uint32_t key) {
    // A local copy, because EndDropDown clears m_Owner on the way.
    CJComboBox* owner = m_Owner;
    if (!owner)
        return CJListBox::OnKeyDown(key);
    // The scope must enclose EndDropDown, which destroys this very window while its handler is
    // still running.
    const WindowDispatchScope dispatch;
    // With no row selected there is nothing to choose, so both keys go on to the list box and the
    // list stays open.
    if ((key == kEngineKeyF4 || key == kKeyEnter) && GetSelectedRow() >= 0) {
        owner->EndDropDown(true, true);
        return true;
    }
    if (key == kKeyEscape) {
        owner->EndDropDown(false, false);
        return true;
    }
    return CJListBox::OnKeyDown(key);
}

bool CJDropDownList::OnMouseDown(int button, IntPoint point) {
    CJComboBox* owner = m_Owner;
    if (owner && !IsInsideRect(GetVisibleRect(), point)) {
        const WindowDispatchScope dispatch;
        owner->EndDropDown(false, false);
        return true;
    }
    return CJListBox::OnMouseDown(button, point);
}

bool CJDropDownList::OnMouseUp(int button, IntPoint point) {
    // Read before the base class handles the release, which may end the capture. A release without
    // a captured left press chooses nothing, such as the one that follows the press that opened a
    // list-only box.
    const bool held = button == MouseButton::Left && (GetCapturedButtons() & kLeftButtonBit) &&
                      IsInsideRect(GetVisibleRect(), point);
    const bool handled = CJListBox::OnMouseUp(button, point);
    const int selected = GetSelectedRow();
    if (!held || selected < 0)
        return handled;
    if (GetRows().GetRow(selected).folder) {
        if (GetRows().GetRow(selected).expanded)
            CollapseRow(selected);
        else
            ExpandRow(selected);
        return true;
    }
    if (CJComboBox* owner = m_Owner) {
        const WindowDispatchScope dispatch;
        owner->EndDropDown(true, true);
    }
    return true;
}

void CJDropDownList::SetActive(bool active) {
    CJListBox::SetActive(active);
    // This closes without EndDropDown, because the focus is already moving elsewhere and must not
    // be pulled back. The selection is kept, but no Activated is sent.
    if (!active && !m_Busy && m_Owner) {
        const WindowDispatchScope dispatch;
        m_Owner->CloseDropDown(true);
    }
}

void CJDropDownList::NotifyParent(int code) {
    if (m_Owner)
        m_Owner->OnChildCommand(this, code);
}

void CJDropDownList::ExpandRow(int row) {
    // While m_Busy is set, a deactivation during expanding and refitting does not close the list.
    // The earlier value is restored, not false, so a nested call does not end the outer one's
    // protection.
    const bool wasBusy = m_Busy;
    m_Busy = true;
    CJListBox::ExpandRow(row);
    FitWidthToRows();
    m_Busy = wasBusy;
}
