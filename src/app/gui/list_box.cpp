// The list box window: construction, rows and their rebuilds, selection, smooth scrolling with
// its scroll bar, mouse, wheel, keys and type-ahead. Drawing and tool tips are in
// list_box_drawing.cpp.

#include "app/gui/list_box.h"

#include <algorithm>

#include "app/gui/column_header.h"
#include "app/gui/command.h"
#include "app/gui/scroll_bar.h"
#include "app/gui/text_edit.h"
#include "app/gui/window_type_names.h"
#include "app/message_pump.h"
#include "foundation/system/tick_count.h"
#include "objects/lists/virtual_array.h"
#include "shapes/fonts/font.h"

namespace {

constexpr const char* kListBoxTitle = WindowTypeName::ListBox;

// Smooth scrolling moves this many pixels per drawing once it is within a row of the target.
constexpr int kSmoothScrollStep = 4;
// Below this many rows shown, or in lists of fewer rows, no scroll bar is made.
constexpr int kScrollBarMinimumRows = 2;

constexpr std::uint32_t kBackspace = 8;
constexpr std::uint32_t kTabCharacter = 9;
constexpr std::uint32_t kFirstPrintable = 32;
constexpr std::uint32_t kFirstNonPrintable = 127;

// Set while a double click is passed on as a press, so that the list's own dragging ignores it.
bool g_PassingDoubleClick = false;
// Shared by every list box: while set, RebuildRows leaves scroll position, target and bar as they
// are.
bool g_KeepListScroll = false;

// Zero counts as positive; StepSmoothScroll has already returned when there is no distance left.
int Sign(int value) {
    return value < 0 ? -1 : 1;
}

// The text after the last "/" or "\" of a name.
DString FileNamePart(const DString& name) {
    // A separator that is missing gives a negative index, so the larger index is the last one
    // present. "a/b\c" gives 1 and 3, hence "c"; a name that ends in a separator gives an empty
    // text.
    const int slash = name.FindChar('/', name.GetLength() - 1, false);
    const int backslash = name.FindChar('\\', name.GetLength() - 1, false);
    const int last = std::max(slash, backslash);
    return last < 0 ? name : name.Mid(last + 1);
}

}  // namespace

void SetKeepListScroll(bool keep) {
    g_KeepListScroll = keep;
}

bool GetKeepListScroll() {
    return g_KeepListScroll;
}

// --- Construction ---------------------------------------------------------------------------

CJListBox::CJListBox(CJWindow* parent, VirtualArray* list, ItemFilter* filter,
                     std::uint32_t widthUnits, int sortable)
    : CJWindow(parent, kListBoxTitle), m_Rows(sortable), m_OwnSource(list) {
    m_Rows.SetFilter(filter);
    // Must come before the first rebuild: it installs the sort key provider that the rows get
    // their keys from.
    Construct(widthUnits);
    if (list)
        RebuildRows(&m_OwnSource, filter, false);
    FitAfterConstruction();
}

CJListBox::CJListBox(CJWindow* parent, ItemSource* source, ItemFilter* filter,
                     std::uint32_t widthUnits, int sortable)
    : CJWindow(parent, kListBoxTitle), m_Rows(sortable) {
    m_Rows.SetFilter(filter);
    Construct(widthUnits);
    if (source)
        RebuildRows(source, filter, false);
    FitAfterConstruction();
}

CJListBox::~CJListBox() = default;

void CJListBox::Construct(std::uint32_t widthUnits) {
    SetTabStop(true);
    SetOutlined(true);
    const auto unit = static_cast<std::uint32_t>(GetFontUnit());
    // In pixels: a font unit of 8 and 30 width units allow rows 240 wide.
    m_MaximumWidth = unit * widthUnits;
    m_RowSpacing = 2 * static_cast<int>(unit);
    // The lambda reads m_Header each time it runs, so a header attached later supplies its keys
    // without a new provider.
    m_Rows.SetSortKeysProvider([this] { return GetHeaderSortKeys(m_Header); });
}

void CJListBox::FitAfterConstruction() {
    const int unit = GetFontUnit();
    // The limit is cut down while still unsigned, before the cast to int. With unit 8, rows 200
    // wide and a limit of 240 the list becomes 200 + 16 + 3 = 219 wide; five shown rows of 30 make
    // it 150 + 18 = 168 high.
    const int width = std::min(
        m_RowsWidth, static_cast<int>(std::min<std::uint32_t>(m_MaximumWidth, kUnboundedWidth)));
    SetSize(width + 2 * unit + 3, GetRowHeight() * GetShownRows() + 2 * unit + 2);
    m_DepthOffset = 0;
    m_FirstChildCorners = false;
    // From here on SetRect derives the requested rows from the height. It is switched on after
    // SetSize because that height was itself computed from the rows.
    m_RowsFollowHeight = true;
}

// --- Rows -----------------------------------------------------------------------------------

void CJListBox::SetDataSource(VirtualArray* list, ItemFilter* filter) {
    m_OwnSource.SetList(list);
    RebuildRows(&m_OwnSource, filter, false);
}

void CJListBox::RebuildRows(ItemSource* source, ItemFilter* filter, bool tree) {
    // Done before the rebuild, because FitRebuiltRows scrolls a kept selection into view starting
    // from this position. Target and position are reset together, or the list would glide from the
    // old place.
    if (!g_KeepListScroll) {
        m_ScrollTarget = 0;
        m_ScrollPosition = 0;
        if (m_ScrollBar)
            m_ScrollBar->SetValue(0, true);
    }
    m_Rows.Rebuild(source, filter, tree);
    FitRebuiltRows();
}

void CJListBox::FitRebuiltRows() {
    // Also sets m_HasFolders, which the next test needs. A list with folders then gets half as
    // much width again, 200 becoming 300.
    MeasureContentWidth();
    if (m_HasFolders)
        m_RowsWidth += m_RowsWidth / 2;
    // The rows re-select the item they had; selecting it again here brings it into view and
    // refuses it when it may no longer be selected.
    const int reselected = m_Rows.GetSelectedRow();
    // SetSelectedRow leaves the selection as it is when it refuses a row, so it has to be empty
    // beforehand for a refused row to end up unselected.
    m_Rows.SetSelectedRow(-1);
    // Has to precede the selection: the scroll target is clamped to a limit that depends on the
    // shown rows.
    UpdateShownRows();
    if (reselected >= 0)
        SetSelectedRow(reselected, true);
    RefreshScrollBar();
}

// Rows whose source changed hold items that may have moved or gone, and lack the new ones.
void CJListBox::FollowSource() {
    // Runs before a mouse press, a key or a selection by item uses any row number. Unlike
    // RebuildRows it does not send the list back to the top.
    if (!m_Rows.IsBehindSource())
        return;
    m_Rows.Refresh();
    FitRebuiltRows();
}

void CJListBox::UpdateShownRows() {
    // Ten requested rows in a list of three give three; the request itself is kept for when the
    // list grows.
    m_ShownRows = std::min(m_RequestedRows, static_cast<std::uint32_t>(GetRowCount()));
}

void CJListBox::AfterRowsChanged() {
    UpdateShownRows();
    RefreshScrollBar();
}

// Takes the widest row text, so it fetches the text of each row and costs time on long lists.
// Without a font the text counts as 0. Folder lists add room for the icon and four levels of
// indent.
void CJListBox::MeasureContentWidth() {
    m_RowsWidth = 0;
    m_HasFolders = m_Rows.HasFolders();
    if (CFont* font = GetFont()) {
        DString text;
        for (int row = 0; row < GetRowCount(); ++row) {
            GetRowText(text, row);
            m_RowsWidth = std::max(m_RowsWidth, static_cast<int>(font->GetTextWidth(text)));
        }
    }
    if (m_HasFolders)
        m_RowsWidth += GetIconWidth() + 4 * GetIndentWidth();
}

void CJListBox::SetVisibleRowCount(int rows) {
    m_RequestedRows = static_cast<std::uint32_t>(std::max(rows, 0));
    UpdateShownRows();
    // Uses the requested rows, not the shown ones, so a short list keeps its full height. SetRect
    // takes off the same 2 * unit + 2 and arrives at the same number of rows.
    SetHeight(GetRowHeight() * static_cast<int>(m_RequestedRows) + 2 * GetFontUnit() + 2);
    RefreshScrollBar();
}

void CJListBox::ExpandRow(int row) {
    // An open row or a leaf returns here, which spares ExpandAll a scroll bar refresh for each of
    // them.
    if (!m_Rows.HasRow(row) || m_Rows.GetRow(row).expanded || !m_Rows.GetRow(row).folder)
        return;
    m_Rows.ExpandRow(row);
    AfterRowsChanged();
}

void CJListBox::CollapseRow(int row) {
    m_Rows.CollapseRow(row);
    AfterRowsChanged();
}

void CJListBox::ExpandAll() {
    // Rows that appear while expanding come after the row and are met by the same walk.
    for (int row = 0; row < GetRowCount(); ++row)
        ExpandRow(row);
}

void CJListBox::CollapseAll() {
    // Goes from the bottom up, so that rows removed by a collapse lie behind the walk and the
    // numbers still to come stay valid. It calls m_Rows directly to refresh the scroll bar once,
    // at the end.
    for (int row = GetRowCount() - 1; row >= 0; --row)
        m_Rows.CollapseRow(row);
    AfterRowsChanged();
}

void CJListBox::RevealItem(ListItemHandle item) {
    // Opening goes through this class's ExpandRow, so the shown rows and the scroll bar keep up
    // with each folder opened on the way.
    m_Rows.RevealItem(item, [this](int row) { ExpandRow(row); });
}

void CJListBox::SortRows(int first, int count) {
    m_Rows.SortRows(first, count);
}

void CJListBox::AttachHeader(CJHeader* header) {
    m_Header = header;
    // The command holds this list by pointer, so the header must not run it once the list is gone.
    if (header)
        header->SetSortCommand(new CJMethodCommand([this] { SortAllRows(); }));
}

void CJListBox::GetRowText(DString& out, int row) const {
    m_Rows.GetRowText(out, row);
}

// The base of each conversion between rows and pixels here. A font 14 high with a spacing of 16
// gives 30; without a font only the spacing counts.
int CJListBox::GetRowHeight() const {
    CFont* font = GetFont();
    return (font ? static_cast<int>(font->GetHeight()) : 0) + GetRowSpacing();
}

int CJListBox::GetIndentWidth() const {
    return 4 * GetFontUnit();
}

void CJListBox::ClearList() {
    ItemSource* source = GetItemSource();
    VirtualArray* list = source ? source->GetList() : nullptr;
    if (!list)
        return;
    list->Clear();
    // Shows the list through m_OwnSource from now on, even if it came from another ItemSource, and
    // as a flat list. AddListItem and RemoveListItem do the same.
    SetDataSource(list, GetFilter());
}

void CJListBox::AddListItem(const DString& name) {
    ItemSource* source = GetItemSource();
    VirtualArray* list = source ? source->GetList() : nullptr;
    if (!list)
        return;
    (void)list->Add(name);
    SetDataSource(list, GetFilter());
}

// The index counts entries of the underlying list, not rows; sorting and filtering can make the
// two differ. An index past the end is ignored.
void CJListBox::RemoveListItem(std::uint32_t index) {
    ItemSource* source = GetItemSource();
    VirtualArray* list = source ? source->GetList() : nullptr;
    if (!list || index >= list->GetCount())
        return;
    list->Remove(index);
    SetDataSource(list, GetFilter());
}

CJScrollBar* CJListBox::CreateScrollBar() {
    return new CJScrollBar(this, CJScrollBar::Orientation::Vertical);
}

// --- Selection ------------------------------------------------------------------------------

ListItemHandle CJListBox::GetSelectedItem() const {
    return m_Rows.GetSelectedItem();
}

void CJListBox::GetSelectedText(DString& out) const {
    GetRowText(out, GetSelectedRow());
}

bool CJListBox::IsRowSelectable(int row) const {
    ItemSource* source = GetItemSource();
    // The row is checked first because GetRowItem needs a valid one. Callers rely on this to pass
    // -1, which answers false.
    return m_Rows.HasRow(row) && source &&
           source->IsItemEnabled(static_cast<ListItem>(m_Rows.GetRowItem(row)));
}

void CJListBox::SelectItemByData(ListItemHandle item, bool silent) {
    FollowSource();
    if (item == kNoListItem) {
        SetSelectedRow(-1, silent);
        return;
    }
    // An item inside a closed folder has no row yet. Opening its parents shifts the rows, so the
    // row is looked up again below; if it still has none, the selection is cleared.
    if (FindRowOfItem(item) < 0)
        RevealItem(item);
    SetSelectedRow(FindRowOfItem(item), silent);
}

void CJListBox::SetSelectedRow(int row, bool silent) {
    // A row out of range clears the selection, while a row that may not be selected leaves the old
    // one in place.
    if (GetRowCount() == 0 || !m_Rows.HasRow(row))
        row = -1;
    else if (!IsRowSelectable(row))
        return;
    const int old = GetSelectedRow();
    m_Rows.SetSelectedRow(row);
    if (row != -1) {
        const int rowHeight = GetRowHeight();
        // With rows of 30, position 60 and an inner height of 150, row 8 has top 180 and below 60.
        // The target becomes 120, which puts the row at 120 to 150, the last place in view. Only
        // the target moves; the drawing position follows in steps.
        const int top = row * rowHeight - m_ScrollPosition;
        if (top < 0)
            SetScrollTarget(m_ScrollPosition + top);
        const int inner = GetInnerHeight();
        const int below = top - inner + rowHeight;
        // With no inner height each row would count as lying below the view.
        if (inner != 0 && below > 0)
            SetScrollTarget(m_ScrollPosition + below);
    }
    // With one row in view a glide would show parts of two rows, so the position jumps.
    if (m_ShownRows <= 1) {
        m_ScrollPosition = m_ScrollTarget;
        MoveBarToPosition();
    }
    // Told last, so that a handler already finds the new selection and scroll target.
    if (old != row && !silent)
        NotifyParent(NotifyCode::Changed);
}

// The given row itself is tried first, and a negative one counts as 0. -1 means that no row from
// there on may be selected.
int CJListBox::FirstSelectableRowFrom(int row) const {
    for (int r = std::max(row, 0); r < GetRowCount(); ++r)
        if (IsRowSelectable(r))
            return r;
    return -1;
}

int CJListBox::LastSelectableRowFrom(int row) const {
    for (int r = std::min(row, GetRowCount() - 1); r >= 0; --r)
        if (IsRowSelectable(r))
            return r;
    return -1;
}

int CJListBox::PreviousSelectableRow() const {
    return LastSelectableRowFrom(GetSelectedRow() - 1);
}

int CJListBox::NextSelectableRow() const {
    // With nothing selected this starts at row 0.
    return FirstSelectableRowFrom(GetSelectedRow() + 1);
}

// --- Scrolling ------------------------------------------------------------------------------

int CJListBox::ScrollLimit() const {
    // The pixels that do not fit: ten rows of 30 with four shown give 180, and 0 when they all
    // fit.
    const int count = GetRowCount();
    const int shown = GetShownRows();
    return shown < count ? GetRowHeight() * (count - shown) : 0;
}

int CJListBox::GetInnerHeight() const {
    return std::max(GetHeight() - (2 * GetFontUnit() + 2), 0);
}

void CJListBox::MoveBarToPosition() {
    if (m_ScrollBar)
        m_ScrollBar->SetValue(static_cast<float>(m_ScrollPosition), true);
}

void CJListBox::SetScrollTarget(int pixels) {
    // Only the target is set; StepSmoothScroll brings the position after it.
    m_ScrollTarget = std::clamp(pixels, 0, ScrollLimit());
}

void CJListBox::ScrollTo(int pixels) {
    SetScrollTarget(pixels);
    // Position and target move together, so there is no glide. Only the target is clamped: a
    // position beyond the limit is brought back by StepSmoothScroll.
    m_ScrollPosition = pixels;
    MoveBarToPosition();
}

void CJListBox::SetListScrollPosition(int pixels) {
    m_ScrollPosition = pixels;
    MoveBarToPosition();
}

void CJListBox::StepSmoothScroll() {
    if (m_ScrollPosition == m_ScrollTarget)
        return;
    // Far moves jump to one row short of the target and then creep. With rows of 30, going from 0
    // to 200 gives 170, then 174, 178 and so on to 198, and then 200; the last step lands exactly
    // instead of passing the target.
    const int distance = m_ScrollTarget - m_ScrollPosition;
    const int rowHeight = GetRowHeight();
    if (std::abs(distance) > rowHeight)
        m_ScrollPosition = m_ScrollTarget - Sign(distance) * rowHeight;
    else if (std::abs(distance) > kSmoothScrollStep)
        m_ScrollPosition += Sign(distance) * kSmoothScrollStep;
    else
        m_ScrollPosition = m_ScrollTarget;
    MoveBarToPosition();
}

void CJListBox::CenterSelection() {
    const int selected = GetSelectedRow();
    if (selected < 0)
        return;
    const int shown = GetShownRows();
    // With 20 rows, five shown and row 18 selected, top starts as 16. As 16 + 5 passes 20 it
    // becomes 15, so the view ends on the last row.
    int top = std::max(selected - shown / 2, 0);
    if (shown + top > GetRowCount())
        top = GetRowCount() - shown;
    ScrollTo(GetRowHeight() * top);
}

void CJListBox::RefreshScrollBar() {
    // Without a size there is nothing to place a bar in; SetRect calls this again once there is
    // one.
    if (GetWidth() == 0 || GetHeight() == 0)
        return;
    const int count = GetRowCount();
    const int shown = GetShownRows();
    if (shown < count && count >= kScrollBarMinimumRows && shown >= kScrollBarMinimumRows)
        EnsureScrollBar();
    else if (!m_ExternalScrollBar)
        DeleteOwnScrollBar();
}

void CJListBox::DeleteOwnScrollBar() {
    if (!m_ScrollBar || m_ExternalScrollBar)
        return;
    CJScrollBar* bar = m_ScrollBar;
    // Cleared before Destroy, so that a call arriving back here meanwhile does not find the dying
    // bar.
    m_ScrollBar = nullptr;
    bar->Destroy();
}

void CJListBox::EnsureScrollBar() {
    if (!m_ExternalScrollBar) {
        if (m_ScrollBar) {
            if (m_ScrollBar->GetHeight() != GetHeight())
                m_ScrollBar->SetHeight(GetHeight());
        } else {
            // The list narrows by the bar and grows back around it, keeping its outer width.
            const bool follow = m_RowsFollowHeight;
            // While this is off, a SetRect caused by the steps below returns early. Otherwise it
            // would recount the rows and enter RefreshScrollBar again with the bar half in place.
            m_RowsFollowHeight = false;
            SetBorderMargin(0);
            m_ScrollBar = CreateScrollBar();
            SetWidth(std::max(GetWidth() - m_ScrollBar->GetWidth(), 0));
            AddChild(m_ScrollBar, Placement::RightColumn, nullptr, kDefaultGap, kDefaultGap, 0);
            m_RowsFollowHeight = follow;
        }
    }
    if (!m_ScrollBar)
        return;
    // The range is in pixels, so the bar's value is the scroll position itself. A small step is
    // one row, a page the full height of the list.
    m_ScrollBar->SetRange(0, static_cast<float>(ScrollLimit()));
    m_ScrollBar->SetSmallStep(static_cast<float>(GetRowHeight()));
    m_ScrollBar->SetPageStep(static_cast<float>(GetHeight()));
}

void CJListBox::RecreateScrollBar() {
    DeleteOwnScrollBar();
    EnsureScrollBar();
}

void CJListBox::SetScrollBar(CJScrollBar* bar, bool external) {
    // m_ExternalScrollBar still describes the old bar here, and DeleteOwnScrollBar relies on it to
    // spare an external one. The flag may therefore change only afterwards. Passing the present
    // bar again changes just the flag.
    if (bar != m_ScrollBar)
        DeleteOwnScrollBar();
    m_ScrollBar = bar;
    m_ExternalScrollBar = external;
}

void CJListBox::FitWidthToContent() {
    const int width = std::min(
        m_RowsWidth, static_cast<int>(std::min<std::uint32_t>(m_MaximumWidth, kUnboundedWidth)));
    SetWidth(width + 2 * GetFontUnit() + 3);
}

void CJListBox::SetRect(const IRect& rect) {
    CJWindow::SetRect(rect);
    if (!m_RowsFollowHeight)
        return;
    const int rowHeight = GetRowHeight();
    const int frame = 2 * (GetFontUnit() + 1);
    // Height 168 with unit 8 and rows of 30 gives (168 - 18) / 30 = 5; a part of a row is not
    // counted. The test keeps a row height of 0 out of the division.
    m_RequestedRows = rowHeight > 0
                          ? static_cast<std::uint32_t>(std::max(GetHeight() - frame, 0) / rowHeight)
                          : 0;
    UpdateShownRows();
    // Keeps the list's own bar at the right edge after a change of width.
    if (m_ScrollBar && !m_ExternalScrollBar && m_ScrollBar->GetRect()->right != GetWidth())
        m_ScrollBar->SetX(GetWidth() - m_ScrollBar->GetWidth());
    RefreshScrollBar();
}

void CJListBox::OnChildCommand(CJWindow* child, int code) {
    // The null test matters: without a bar, a null child would equal m_ScrollBar.
    if (child && child == m_ScrollBar && code == NotifyCode::Changed) {
        ScrollTo(static_cast<int>(m_ScrollBar->GetValue()));
        return;
    }
    CJWindow::OnChildCommand(child, code);
}

// --- Mouse ----------------------------------------------------------------------------------

IntPoint CJListBox::ToLocal(IntPoint point) const {
    return IntPoint{point.x - GetScreenRect().left, point.y - GetScreenRect().top};
}

int CJListBox::RowAtPoint(IntPoint point) const {
    const int rowHeight = GetRowHeight();
    if (GetShownRows() == 0 || rowHeight <= 0)
        return -1;
    // With unit 8, position 30 and rows of 30, a point 50 below the top gives (50 + 30 - 8) / 30 =
    // row 2. The answer can lie past the last row, so callers must check it.
    const int y = ToLocal(point).y + m_ScrollPosition - GetFontUnit();
    // Above the first row is no row; floor division would answer row 0 for part of it.
    return y < 0 ? -1 : y / rowHeight;
}

void CJListBox::SelectRowAtPoint(IntPoint point) {
    // A one-row list selects by mouse only while nothing is selected.
    if (GetShownRows() < 2 && (GetShownRows() == 0 || GetSelectedRow() != -1))
        return;
    const int row = RowAtPoint(point);
    // Without this test a press below the last row would clear the selection, as SetSelectedRow
    // does for a row out of range.
    if (m_Rows.HasRow(row))
        SetSelectedRow(row, false);
}

bool CJListBox::OnMouseDown(int button, IntPoint point) {
    // The rows must be current before the point is turned into a row number.
    FollowSource();
    return CJWindow::OnMouseDown(button, point);
}

bool CJListBox::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                            CSequence*& cursor) {
    constexpr std::uint32_t kLeftBit = 1u << MouseButton::Left;
    // Outside the visible part of the list the drag goes to the base class and the selection
    // stays.
    if (!g_PassingDoubleClick && (buttons & kLeftBit) && IsInsideRect(GetVisibleRect(), point)) {
        SelectRowAtPoint(point);
        return true;
    }
    return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
}

bool CJListBox::OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) {
    if (button != MouseButton::Left)
        return false;
    g_PassingDoubleClick = true;
    // The base class gets the press first, called directly so that only its own handling runs. If
    // it takes the press, the list neither opens a folder nor reports an activation.
    const bool taken = CJWindow::OnMouseDown(MouseButton::Left, point);
    g_PassingDoubleClick = false;
    if (taken) {
        alsoPress = true;
        return true;
    }
    const int selected = GetSelectedRow();
    if (selected < 0)
        return true;
    // The reference points into the rows, which both calls below change, so it must not be used
    // after them.
    const ListRow& row = m_Rows.GetRow(selected);
    if (row.folder) {
        if (row.expanded)
            CollapseRow(selected);
        else
            ExpandRow(selected);
    }
    NotifyParent(NotifyCode::Activated);
    return true;
}

bool CJListBox::OnMouseWheel(int steps, IntPoint /*point*/) {
    if (GetShownRows() > 1) {
        // Counts from the target, not the position, so quick turns add up during a glide: three
        // steps of 30 from target 200 give 110.
        SetScrollTarget(m_ScrollTarget - GetRowHeight() * steps);
        return true;
    }
    // With at most one row shown the wheel moves the selection by a single key press, however many
    // steps came in.
    return OnKeyDown(steps > 0 ? kEngineKeyUp : kEngineKeyDown);
}

// --- Keys -----------------------------------------------------------------------------------

bool CJListBox::HandleTreeKey(std::uint32_t key) {
    // Reached only in lists with folders; elsewhere '+', '-', '*' and '/' are left to type-ahead.
    // The keys below count as handled even when they change nothing.
    const int selected = GetSelectedRow();
    switch (key) {
    case kEngineKeyLeft:
        if (selected < 0)
            return true;
        // Left closes an open row; on a closed row or a leaf it goes to the parent, and at depth 0
        // it does nothing.
        if (m_Rows.GetRow(selected).expanded) {
            CollapseRow(selected);
        } else if (m_Rows.GetRow(selected).depth != 0 && GetItemSource()) {
            const ListItem item = static_cast<ListItem>(GetSelectedItem());
            SelectItemByData(static_cast<ListItemHandle>(GetItemSource()->GetParent(item)), false);
        }
        return true;
    case kEngineKeyRight:
    case '+':
        if (selected >= 0)
            ExpandRow(selected);
        return true;
    case '*':
        ExpandAll();
        return true;
    case '-':
        if (selected >= 0)
            CollapseRow(selected);
        return true;
    case '/':
        CollapseAll();
        return true;
    default:
        return false;
    }
}

bool CJListBox::HandleNavigationKey(std::uint32_t key) {
    const int selected = GetSelectedRow();
    const int shown = GetShownRows();
    const int count = GetRowCount();
    int target = selected;
    switch (key) {
    case kEngineKeyHome:
        target = FirstSelectableRow();
        break;
    case kEngineKeyUp:
        if (selected < 0)
            target = FirstSelectableRow();
        else if (selected > 0)
            target = PreviousSelectableRow();
        break;
    case kEngineKeyPageUp:
        // Both page keys search back towards the old selection, so a disabled row does not carry
        // the move past one page. With five rows shown, Page Up from row 7 looks downwards from
        // row 2, and Page Down looks upwards from row 12.
        target = selected >= shown && selected >= 0 ? FirstSelectableRowFrom(selected - shown)
                                                    : FirstSelectableRow();
        break;
    case kEngineKeyDown:
        if (selected < 0)
            target = FirstSelectableRow();
        else if (selected < count - 1)
            target = NextSelectableRow();
        break;
    case kEngineKeyEnd:
        target = LastSelectableRow();
        break;
    case kEngineKeyPageDown:
        if (selected + shown < count)
            target = selected < 0 ? FirstSelectableRow() : LastSelectableRowFrom(selected + shown);
        else
            target = LastSelectableRow();
        break;
    default:
        return false;
    }
    if (target != selected)
        SetSelectedRow(target, false);
    // A navigation key ends the typed prefix even when the selection could not move.
    ResetTypeAhead();
    return true;
}

bool CJListBox::OnKeyDown(std::uint32_t key) {
    FollowSource();
    // The order sets who gets a key: the base class, then the tree keys, navigation, and
    // type-ahead with what is left.
    if (CJWindow::OnKeyDown(key))
        return true;
    if (m_HasFolders && HandleTreeKey(key))
        return true;
    if (HandleNavigationKey(key))
        return true;
    if (key == kEngineKeyCtrlTab) {
        // Without a prefix there is nothing to repeat, and the key is reported as not handled.
        if (m_TypedPrefix.IsEmpty())
            return false;
        m_LastTypedMs = GetTickCountMs();
        FindNextTypedMatch();
        return true;
    }
    // The key goes on to HandleTypeAhead, which appends the '/' itself. With "da" typed and
    // "data/maps" selected, the prefix becomes "data" here and "data/" there.
    if (key == '/')
        CompletePrefixToSeparator();
    return HandleTypeAhead(key);
}

void CJListBox::CompletePrefixToSeparator() {
    DString text;
    GetSelectedText(text);
    const int length = m_TypedPrefix.GetLength();
    if (length >= text.GetLength())
        return;
    const int slash = text.FindChar('/', length);
    if (slash < 0)
        return;
    m_TypedPrefix = text.Left(slash);
    // Renewed so that HandleTypeAhead, called next, does not take the prefix for an old one and
    // drop it.
    m_LastTypedMs = GetTickCountMs();
}

// --- Type-ahead -----------------------------------------------------------------------------

void CJListBox::ResetTypeAhead() {
    m_TypedPrefix.Empty();
    m_LastTypedMs = 0;
    m_MatchOffset = 0;
}

// Looks from the top through the rows now present, ignoring case; items in closed folders are not
// met. m_MatchOffset receives the place of the prefix in the row text, 0 for a match at the start.
bool CJListBox::SearchRows(const DString& prefix, bool leavesOnly, bool atStart) {
    DString text;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (leavesOnly && m_Rows.GetRow(row).folder)
            continue;
        GetRowText(text, row);
        int offset = 0;
        if (atStart) {
            if (text.CompareNoCaseN(prefix, prefix.GetLength()) != 0)
                continue;
        } else {
            offset = text.FindNoCase(prefix);
            if (offset < 0)
                continue;
        }
        // An unselectable row cannot be found.
        if (!IsRowSelectable(row))
            continue;
        SetSelectedRow(row, false);
        m_MatchOffset = offset;
        return true;
    }
    return false;
}

// Searches the underlying list in its own order, so it also meets entries in closed folders. Only
// the file name part is compared and the offset counts within it: "cas" in "maps/castle" gives 0.
bool CJListBox::SearchListEntries(const DString& prefix, std::uint32_t first) {
    ItemSource* source = GetItemSource();
    VirtualArray* list = source ? source->GetList() : nullptr;
    if (!list)
        return false;
    DString name;
    for (std::uint32_t entry = first; entry < list->GetCount(); ++entry) {
        list->GetNameString(name, entry);
        const int offset = FileNamePart(name).FindNoCase(prefix);
        if (offset < 0)
            continue;
        // An entry that gets no row, or may not be chosen, leaves the selection alone.
        const auto item = static_cast<ListItemHandle>(entry);
        if (FindRowOfItem(item) < 0)
            RevealItem(item);
        // Looked up after RevealItem because opening folders gives the item its row and moves
        // others.
        const int row = FindRowOfItem(item);
        if (!IsRowSelectable(row))
            continue;
        SetSelectedRow(row, false);
        m_MatchOffset = offset;
        return true;
    }
    return false;
}

bool CJListBox::HandleTypeAhead(std::uint32_t character) {
    // Characters outside 32 to 126, other than backspace, end the prefix and are reported as not
    // handled.
    if ((character < kFirstPrintable || character >= kFirstNonPrintable) &&
        character != kBackspace) {
        ResetTypeAhead();
        return false;
    }
    const std::uint32_t now = GetTickCountMs();
    if (now > m_LastTypedMs + kTypeAheadPauseMs)
        ResetTypeAhead();
    m_LastTypedMs = now;
    // Read after the reset above, so the first character following a pause counts as a first one.
    const bool wasEmpty = m_TypedPrefix.IsEmpty();
    if (character == kBackspace) {
        if (wasEmpty)
            return false;
        m_TypedPrefix.Truncate(m_TypedPrefix.GetLength() - 1);
    } else {
        m_TypedPrefix.AppendChar(static_cast<char>(character));
    }
    // From the narrowest search to the widest, stopping at the first hit: leaves that start with
    // the prefix, leaves that contain it, folders as well, and last the file names of the whole
    // list.
    if (SearchRows(m_TypedPrefix, true, true) || SearchRows(m_TypedPrefix, true, false) ||
        SearchRows(m_TypedPrefix, false, false) || SearchListEntries(m_TypedPrefix, 0))
        return true;
    // A first character that finds nothing is accepted without a sound and stays in the prefix.
    if (wasEmpty)
        return true;
    // The character that found nothing is dropped; the selection stays.
    if (!m_TypedPrefix.IsEmpty())
        m_TypedPrefix.Truncate(m_TypedPrefix.GetLength() - 1);
    if (m_ErrorSound)
        PlayInterfaceSound(kRefusedInputSound);
    return true;
}

void CJListBox::FindNextTypedMatch() {
    const ListItemHandle selected = GetSelectedItem();
    // The item handle doubles as the entry index. From entry 4 the search starts at 5, then begins
    // again at 0, where it may come back to entry 4 itself.
    const auto first = static_cast<std::uint32_t>(selected + 1);
    if (!SearchListEntries(m_TypedPrefix, first))
        (void)SearchListEntries(m_TypedPrefix, 0);
}
