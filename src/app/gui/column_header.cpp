/*
 * Shows a row of column titles, lets the user drag column edges to resize and click titles to
 * sort. Each column stores its width and a start derived from the widths before it, so code that
 * changes a width must call LayoutColumns before the starts are used again. A press decides in
 * OnMouseDrag between resizing and title click, and OnMouseUp ends both. Results go to the parent
 * as notifications and to the commands, and GetHeaderSortKeys turns the sort state into keys for a
 * list.
 */
#include "app/gui/column_header.h"

#include <algorithm>

#include "app/gui/command.h"
#include "app/gui/window_type_names.h"
#include "foundation/settings/ini_file.h"
#include "frames/frame.h"
#include "frames/frame_cache.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/normal_blit_type.h"
#include "shapes/fonts/font.h"

namespace {

// The horizontal-resize cursors of the GUI cursor table: over an edge, and while dragging one.
constexpr int kCanMoveXCursor = 7;
constexpr int kMovingXCursor = 8;
constexpr int kInitialWidth = 100;
const ColorValue kDefaultLineColour(175, 146, 54);
constexpr const char* kColumnWidthKeySuffix = " Column Width";

// The label is part of the key, as in "Name Column Width", so columns with equal labels in one
// section share a saved width.
DString ColumnWidthKey(const DString& label) {
    DString key = label;
    key += kColumnWidthKeySuffix;
    return key;
}

}  // namespace

CJHeader::CJHeader(CJWindow* parent) : CJWindow(parent, WindowTypeName::Header) {
    m_LineColour = kDefaultLineColour;
    // Without a font the header is one pixel high, just enough for its bottom line.
    const int height = GetFont() ? static_cast<int>(GetFont()->GetPointSize()) + 1 : 1;
    SetSize(kInitialWidth, height);
}

CJHeader::~CJHeader() = default;

// Appends a column that starts where the last one ends. Each column is allocated on its own, so
// the returned label reference stays valid when more columns are added.
const DString& CJHeader::AddColumn(const DString& label, int width, CFont* font, int alignment,
                                   int sortKind, int sortDirection) {
    auto column = std::make_unique<Column>();
    column->width = width;
    const int headerWidth = GetRect()->Width();
    // The share is taken of the header's width at this moment: 25 pixels in a header still at its
    // initial 100 give 0.25.
    column->widthRatio = static_cast<float>(width) / static_cast<float>(headerWidth);
    column->label = label;
    column->font = font ? font : GetFont();
    column->alignment = alignment;
    column->sortKind = sortKind;
    column->sortDirection = sortDirection;
    if (!m_Columns.empty())
        column->start = m_Columns.back()->start + m_Columns.back()->width;
    m_Columns.push_back(std::move(column));
    return m_Columns.back()->label;
}

// Rebuilds all starts from the widths, then fits the last column to the total width. With a total
// of 200, widths 80 and 50 become 80 and 120, and 80 and 150 also become 80 and 120. A total of 0
// turns the fitting off.
void CJHeader::LayoutColumns() {
    int start = 0;
    for (auto& column : m_Columns) {
        column->start = start;
        start += column->width;
    }
    if (m_TotalWidth != 0 && !m_Columns.empty() && m_Columns.back()->start < m_TotalWidth)
        m_Columns.back()->width = m_TotalWidth - m_Columns.back()->start;
}

// The column must exist, as it is used as an index unchecked. Without clamp the width is taken as
// given, though LayoutColumns may still refit the last column.
void CJHeader::SetColumnWidth(int column, int width, bool clamp) {
    if (clamp) {
        width = std::max(width, kMinColumnWidth);
        const int last = GetColumnCount() - 1;
        // Keeps at least kMinColumnWidth free for the last column. With a total of 300 and 100
        // taken by the other columns, the limit is 200 minus kMinColumnWidth. The last column
        // needs no such limit, because LayoutColumns sets its width.
        if (m_TotalWidth != 0 && column != last) {
            int others = 0;
            for (int i = 0; i < last; ++i)
                if (i != column)
                    others += m_Columns[i]->width;
            if (others + width > m_TotalWidth - kMinColumnWidth)
                width = m_TotalWidth - others - kMinColumnWidth;
        }
    }
    m_Columns[column]->width = width;
    // The starts must be right before the parent and the command hear of the change, since they
    // may read the columns or redraw.
    LayoutColumns();
    // Owners listen on either path, so both are told.
    NotifyParent(NotifyCode::Changed);
    if (GetParent())
        GetParent()->OnChildCommand(this, NotifyCode::Changed);
    RunResizeCommand();
}

void CJHeader::ResizeColumnBy(int column, int delta, bool clamp) {
    SetColumnWidth(column, m_Columns[column]->width + delta, clamp);
}

int CJHeader::GetColumnWidth(int column) const {
    return column >= 0 && column < GetColumnCount() ? m_Columns[column]->width : 0;
}

bool CJHeader::IsNumericColumn(int column) const {
    // Sort kind 0 means numeric. A column out of range counts as not numeric.
    return column >= 0 && column < GetColumnCount() && m_Columns[column]->sortKind == 0;
}

int CJHeader::GetSortDirection(int column) const {
    return column >= 0 && column < GetColumnCount() ? m_Columns[column]->sortDirection : 0;
}

void CJHeader::SetSortDirection(int column, int direction) {
    if (column >= 0 && column < GetColumnCount())
        m_Columns[column]->sortDirection = direction;
}

bool CJHeader::SetColumnImage(int column, const char* folder, const char* name) {
    // A failed load leaves the image null, and DrawColumn then shows the label.
    m_Columns[column]->image = LoadFrameFromFolder(folder, name, nullptr, 0, 0, nullptr);
    return m_Columns[column]->image != nullptr;
}

void CJHeader::SetSortCommand(CJCommand* command) {
    // The header takes ownership of the command and deletes the one it held.
    m_SortCommand.reset(command);
}
void CJHeader::SetResizeCommand(CJCommand* command) {
    m_ResizeCommand.reset(command);
}

void CJHeader::RunSortCommand() {
    if (m_SortCommand)
        m_SortCommand->Run();
}

void CJHeader::RunResizeCommand() {
    if (m_ResizeCommand)
        m_ResizeCommand->Run();
}

// Returns the first resizable column whose last pixel is less than kEdgeGrabDistance away on
// either side, or -1. A column starting at 100 and 50 wide is measured from 149. Where two edges
// are both in reach, the left one wins.
int CJHeader::FindResizeEdge(IntPoint point) const {
    for (int i = 0; i < GetColumnCount(); ++i) {
        const Column& column = *m_Columns[i];
        const int lastPixel = column.start + column.width - 1;
        if (column.resizable && std::abs(lastPixel - point.x) < kEdgeGrabDistance)
            return i;
    }
    return -1;
}

// Adds up widths from the left until they reach the point. With widths 80 and 50, x = 100 passes
// 80 but not 130 and gives column 1; past the last column the answer is -1.
int CJHeader::ColumnAtX(IntPoint point) const {
    int right = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        right += m_Columns[i]->width;
        if (right >= point.x)
            return i;
    }
    return -1;
}

IntPoint CJHeader::ToLocal(IntPoint point) const {
    return IntPoint{point.x - GetScreenRect().left, point.y - GetScreenRect().top};
}

CSequence* CJHeader::GetCursor(IntPoint point) {
    if (!m_ResizingDisabled && FindResizeEdge(point) >= 0)
        return GetGuiCursor(kCanMoveXCursor);
    return CJWindow::GetCursor(point);
}

bool CJHeader::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                           CSequence*& cursor) {
    constexpr std::uint32_t kLeftBit = 1u << MouseButton::Left;
    if (m_ResizingDisabled || !(buttons & kLeftBit))
        return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    const IntPoint local = ToLocal(point);
    // The left button is not captured yet, so this call is the press itself. What it hits is
    // decided here once and holds for the whole drag. Edges are tried first, because they lie
    // within the titles.
    if (!(GetCapturedButtons() & kLeftBit)) {
        m_ResizeColumn = FindResizeEdge(local);
        if (m_ResizeColumn < 0) {
            m_PressedColumn = ColumnAtX(local);
            m_TitlePressed = m_PressedColumn >= 0;
            m_OverPressedColumn = m_TitlePressed;
        }
    }
    if (m_ResizeColumn >= 0) {
        // The movement is added to the current width on each call, so the drag builds up step by
        // step.
        ResizeColumnBy(m_ResizeColumn, movement.x, true);
        cursor = GetGuiCursor(kMovingXCursor);
        return true;
    }
    if (m_PressedColumn >= 0) {
        // Only remembers whether the pointer is over the pressed title. Moving off and back again
        // before the release still counts as a click.
        m_OverPressedColumn = ColumnAtX(local) == m_PressedColumn;
        return true;
    }
    return false;
}

// Ends a resize or a title press. A title released elsewhere changes no sorting, and the base
// class gets the event in any case.
bool CJHeader::OnMouseUp(int button, IntPoint point) {
    if (button == MouseButton::Left) {
        m_ResizeColumn = -1;
        if (m_TitlePressed) {
            m_TitlePressed = false;
            if (m_OverPressedColumn)
                OnTitleReleased();
        }
    }
    return CJWindow::OnMouseUp(button, point);
}

void CJHeader::OnTitleReleased() {
    // A click on the current sort column flips its direction between 0 and 1. Another column
    // becomes the sort column with the direction it already had.
    if (m_PressedColumn == m_SortColumn) {
        Column& column = *m_Columns[m_PressedColumn];
        column.sortDirection = column.sortDirection == 0 ? 1 : 0;
    }
    m_SortColumn = m_PressedColumn;
    m_PressedColumn = -1;
    // The sort column and direction are final by now, so parent and command can sort by
    // GetHeaderSortKeys at once.
    if (GetParent())
        GetParent()->OnChildCommand(this, NotifyCode::Activated);
    RunSortCommand();
}

// Draws the image if there is one, otherwise the label, then the column's edge line.
void CJHeader::DrawColumn(COffsetClippedProxyFrame& frame, const Column& column, int textY) {
    if (column.image) {
        // Centres the image: 20 pixels wide in a column of 100 starting at 50, it is drawn at x =
        // 90.
        const int x =
            column.start + (column.width - static_cast<int>(column.image->GetWidth())) / 2;
        const int y = (GetHeight() - static_cast<int>(column.image->GetHeight())) / 2;
        frame.BlitAt(*column.image, x, y, DefaultBlitType);
    } else if (column.font) {
        const IRect& content = GetContentClipRect();
        // Cuts the label at the column's borders and at the visible content, so that a long title
        // does not run into its neighbour.
        const IRect span{std::max(content.left, column.start), content.top,
                         std::min(content.right, column.start + column.width), content.bottom};
        frame.SetClipRect(span);
        // This x is the point the text is aligned to: its left end, its middle or its right end,
        // depending on the alignment passed to DrawText.
        int x = column.start + m_TextInset;
        if (column.alignment == kAlignCenter)
            x = column.start + column.width / 2;
        else if (column.alignment == kAlignRight)
            x = column.start + column.width - m_TextInset;
        column.font->DrawText(frame, x, textY, column.label,
                              static_cast<std::uint32_t>(column.alignment));
        // Without this the edge line and the columns after it would be clipped to this column.
        frame.SetClipRect(content);
    }
    if (column.resizable) {
        // The same last pixel that FindResizeEdge measures from, so the line shows where to grab.
        const int edge = column.start + column.width - 1;
        frame.DrawLine(edge, 0, edge, GetContentHeight() - 1, m_LineColour);
    }
}

void CJHeader::Draw(COffsetClippedProxyFrame& frame) {
    int textY = 0;
    // The first column's font sets the text height position for all columns, keeping the titles in
    // one row even with different fonts.
    if (!m_Columns.empty() && m_Columns.front()->font)
        textY = (GetHeight() - static_cast<int>(m_Columns.front()->font->GetHeight())) / 2;
    for (const auto& column : m_Columns)
        DrawColumn(frame, *column, textY);
    const int bottom = GetContentHeight() - 1;
    frame.DrawLine(0, bottom, GetContentWidth() - 1, bottom, m_LineColour);
}

const char* CJHeader::GetParentSettingsSection() const {
    return GetParent() ? GetParent()->GetSettingsSection() : nullptr;
}

// Widths are stored in the parent's settings section. Without a parent or a section nothing is
// saved, and LoadColumnWidths likewise changes nothing.
void CJHeader::SaveColumnWidths() {
    const char* section = GetParentSettingsSection();
    if (section == nullptr)
        return;
    for (const auto& column : m_Columns)
        WriteIniInt(GetWindowSettingsFile().View(), section, ColumnWidthKey(column->label).View(),
                    column->width);
}

void CJHeader::LoadColumnWidths() {
    const char* section = GetParentSettingsSection();
    if (section == nullptr)
        return;
    // The columns must have been added before, as their labels form the keys. The current width is
    // the default, so a column without an entry keeps it.
    for (auto& column : m_Columns)
        column->width = GetIniInt(GetWindowSettingsFile().View(), section,
                                  ColumnWidthKey(column->label).View(), column->width);
    // The loaded widths make the old starts stale. Neither the parent nor the resize command is
    // told.
    LayoutColumns();
}

ListSortKeys GetHeaderSortKeys(const CJHeader* header) {
    ListSortKeys keys;
    if (header == nullptr)
        return keys;
    keys.column = header->GetSortColumn();
    // A sort column beyond the last one turns column mode off, and the other keys then keep their
    // defaults, as they do for a null header.
    keys.columnMode = keys.column < header->GetColumnCount();
    if (keys.columnMode) {
        keys.numeric = header->IsNumericColumn(keys.column);
        keys.descending = header->GetSortDirection(keys.column) == 1;
    }
    return keys;
}
