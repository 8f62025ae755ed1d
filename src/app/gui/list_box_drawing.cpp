// How the list box draws: its frame, the selection bar with the type-ahead highlight and caret,
// the rows as text, as fields in the header's columns or as a tree with icons and lines, the
// dimmed look, and the tool tips for descriptions and for texts too long for their space.

#include <algorithm>
#include <array>

#include "app/gui/column_header.h"
#include "app/gui/faded_look.h"
#include "app/gui/list_box.h"
#include "app/gui/scroll_bar.h"
#include "foundation/system/tick_count.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/libraries/object_library.h"
#include "objects/lists/virtual_array.h"
#include "pixels/blit_type.h"
#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "shapes/fonts/font.h"

namespace {

// The values index both kIconNames and the index cache in IconIndex, so a new icon needs its place
// before kIconCount and its name at the same position in the array.
enum TreeIcon { kFolderOpenIcon, kFolderClosedIcon, kFileIcon, kIconCount };
constexpr std::array<const char*, kIconCount> kIconNames = {"Folder Open Icon",
                                                            "Folder Closed Icon", "File Icon"};

// Unselectable rows draw at this opacity.
constexpr float kUnselectableAlpha = 0.5f;
// The caret shows while this bit of the millisecond tick is set: it blinks every 512 ms.
constexpr std::uint32_t kCaretBlinkBit = 256;
// Each character of a fixed-pitch column advances by the width of this one, so digits line up.
constexpr std::uint32_t kFixedPitchCharacter = '8';
// Columns only count from this many on.
constexpr int kMinimumHeaderColumns = 2;

// The icon's index in the toolkit's icon library, -1 when it lacks the icon. The index found is
// remembered; it is looked up again only while the icon is missing or when the entry there no
// longer carries the icon's name (another library took the place).
int IconIndex(ObjectLibraryBase& library, int icon) {
    // One cache serves all list boxes. It starts as not found, so the first request for an icon
    // searches the library.
    static std::array<int, kIconCount> s_Indices = {
        VirtualArray::kNotFound, VirtualArray::kNotFound, VirtualArray::kNotFound};
    int& index = s_Indices[icon];
    // The order of the tests matters: the remembered index may lie past the end of a library that
    // has shrunk or been replaced, so the range is checked before the name is read, and the name
    // is checked for null before it becomes a string.
    const bool valid =
        index >= 0 && static_cast<std::uint32_t>(index) < library.GetCount() &&
        library.GetName(static_cast<std::uint32_t>(index)) &&
        DString(library.GetName(static_cast<std::uint32_t>(index))) == kIconNames[icon];
    // The result goes through the reference into the cache. A failed search leaves a negative
    // index there, which makes the next call search again.
    if (!valid)
        index = library.Find(kIconNames[icon], VirtualArray::kNoHint);
    return index;
}

// The icon's frame, its entry marked in use; null when the library lacks it.
CFrame* IconFrame(int icon) {
    ObjectLibraryBase* library = GetGuiIconLibrary();
    if (!library)
        return nullptr;
    const int index = IconIndex(*library, icon);
    if (index < 0)
        return nullptr;
    const auto entry = static_cast<std::uint32_t>(index);
    if (ItemUsageStats* stats = library->GetUsageStats(entry))
        stats->MarkUsed();
    // The library hands out a general object, so its class is checked before the cast; an entry of
    // another class counts as a missing icon.
    CObject* object = library->LoadItem(entry);
    if (!object || !object->IsKindOf(CFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CFrame*>(object);
}

// Restores the proxy's clip at the end of the scope.
class ClipScope {
public:
    explicit ClipScope(COffsetClippedProxyFrame& frame)
        : m_Frame(frame), m_Saved(frame.GetRect()) {}
    ~ClipScope() { m_Frame.SetClipRect(m_Saved); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    [[nodiscard]] const IRect& Saved() const { return m_Saved; }
    // Intersects with the saved clip, not with the one set last, so a call replaces the narrowing
    // before it. That lets DrawRowText go from column to column: with a saved clip of 0 to 200,
    // narrowing to 10..60 and then to 60..120 leaves 60..120 rather than nothing.
    void Narrow(IRect clip) {
        clip.left = std::max(clip.left, m_Saved.left);
        clip.top = std::max(clip.top, m_Saved.top);
        clip.right = std::min(clip.right, m_Saved.right);
        clip.bottom = std::min(clip.bottom, m_Saved.bottom);
        // A rectangle outside the saved clip would come out reversed. For a saved right edge of
        // 100 and a request of 150..180, right becomes 100 and is raised to 150, which gives an
        // empty clip.
        if (clip.right < clip.left)
            clip.right = clip.left;
        if (clip.bottom < clip.top)
            clip.bottom = clip.top;
        m_Frame.SetClipRect(clip);
    }

private:
    COffsetClippedProxyFrame& m_Frame;
    IRect m_Saved;
};

// Sets the alpha of the default blit type and "Transparent Mask" for one unselectable row and
// gives each its own earlier alpha back, so that the rows after it keep a dimmed list's alphas.
class UnselectableRowScope {
public:
    // An inactive scope touches neither blit type, and its destructor leaves them alone too. The
    // blit types are shared, so the scope must end before the next row is drawn.
    explicit UnselectableRowScope(bool active) : m_Active(active) {
        if (!active)
            return;
        m_SavedDefault = DefaultBlitType.GetAlpha();
        DefaultBlitType.SetAlpha(kUnselectableAlpha);
        m_Mask = FindBlitType("Transparent Mask");
        if (m_Mask) {
            m_SavedMask = m_Mask->GetAlpha();
            m_Mask->SetAlpha(kUnselectableAlpha);
        }
    }
    ~UnselectableRowScope() {
        if (!m_Active)
            return;
        DefaultBlitType.SetAlpha(m_SavedDefault);
        // m_Mask is still null when the blit type was not found, and then there is no alpha to
        // give back.
        if (m_Mask)
            m_Mask->SetAlpha(m_SavedMask);
    }
    UnselectableRowScope(const UnselectableRowScope&) = delete;
    UnselectableRowScope& operator=(const UnselectableRowScope&) = delete;

private:
    bool m_Active;
    float m_SavedDefault = CBlitType::kOpaqueAlpha;
    float m_SavedMask = CBlitType::kOpaqueAlpha;
    CBlitType* m_Mask = nullptr;
};

}  // namespace

bool CJListBox::IsDimmed() {
    return !IsEnabled() || IsGreyed();
}

void CJListBox::Draw(COffsetClippedProxyFrame& frame) {
    DrawList(frame, false);
}

// The last x that rows and the selection bar may use: one pixel left of a shown scroll bar,
// otherwise the limit passed in. The result is never larger than that limit.
int CJListBox::ClipRightForScrollBar(int right) const {
    if (!m_ScrollBar || !m_ScrollBar->IsShown())
        return right;
    return std::min(right, m_ScrollBar->GetRect()->left - 1);
}

void CJListBox::DrawList(COffsetClippedProxyFrame& frame, bool raisedFrame) {
    // This has to come first: a rebuild can change the row count, the selection, the scroll
    // position and whether there are folders, and all of them are read below.
    FollowSource();
    const bool dimmed = IsDimmed();
    const FadedLook faded(dimmed, false);
    int iconWidth = m_HasFolders ? GetIconWidth() : 0;
    if (m_DrawFrame)
        DrawBevel(GetFont(), frame, IRect{0, 0, GetContentWidth(), GetContentHeight()},
                  GetColour(2), GetColour(3), raisedFrame, BevelSide::All, false);
    int indentStep = GetIndentWidth();
    // A one-line display has no tree columns, so its text starts at the left edge whatever the
    // depth of the selected row.
    if (m_CaretMode || m_SelectionOnly) {
        indentStep = 0;
        iconWidth = 0;
    }
    const int unit = GetFontUnit();
    const int rowHeight = GetRowHeight();
    const int selected = GetSelectedRow();
    if (selected >= 0) {
        const int sx =
            static_cast<int>(m_Rows.GetRow(selected).depth) * indentStep + unit + iconWidth + 1;
        // Same formula as for the rows below, so bar and text stay together. Row 5 at a row height
        // of 16, scrolled by 40 with a font unit of 1, lies at 80 - 40 + 2 = 42.
        const int sy = selected * rowHeight - m_ScrollPosition + unit + 1;
        // When a single row is shown out of several, as in a closed combo box, the bar is left
        // out; a list whose one row is its whole content still gets it.
        if (GetRowCount() > 0 && (GetShownRows() > 1 || GetRowCount() == 1))
            DrawSelectionBar(frame, sy);
        // Drawn after the bar and before the rows, so the highlight covers the bar and the text
        // stays readable on top of both.
        DrawTypeAhead(frame, sx, sy, dimmed);
    }

    const bool tree = m_HasFolders && !m_CaretMode && !m_SelectionOnly;
    const int first = rowHeight > 0 ? m_ScrollPosition / rowHeight : 0;
    // Rounded up so that a row cut off at the bottom is still drawn. With a row height of 16, a
    // scroll position of 40 and an inner height of 100, first is 2 and last is 155 / 16 = 9, so
    // rows 2 to 8 are drawn. A row height of 0 draws no rows instead of dividing by zero.
    const int last =
        rowHeight > 0 ? std::min(GetRowCount(),
                                 (m_ScrollPosition + GetInnerHeight() + rowHeight - 1) / rowHeight)
                      : 0;
    // Negative relative to the inner edge when the first row is partly scrolled out: 2 * 16 - 40
    // puts it 8 pixels above.
    int y = first * rowHeight - m_ScrollPosition + unit + 1;
    for (int row = std::max(first, 0); row < last; ++row, y += rowHeight) {
        const int x = (static_cast<int>(m_Rows.GetRow(row).depth) + m_DepthOffset) * indentStep;
        DrawRow(frame, unit + 1, y, x + iconWidth, GetRowSpacing() / 2, row);
        if (tree) {
            // The top row gets -1, less than any depth, so it counts as a first child in
            // DrawRowDecoration.
            const int previousDepth = row > 0 ? static_cast<int>(m_Rows.GetRow(row - 1).depth) : -1;
            DrawRowDecoration(frame, row, x, y, iconWidth, indentStep, previousDepth);
        }
    }
    CJWindow::Draw(frame);
    // Moves the scroll position for the next draw. Done last, so that bar, highlight, rows and
    // tree lines of this draw all use the same position.
    StepSmoothScroll();
}

void CJListBox::DrawTypeAhead(CFrameInterface& frame, int selectedX, int selectedY, bool dimmed) {
    CFont* font = GetFont();
    int highlightX = 0;
    int highlightWidth = 0;
    if (!m_TypedPrefix.IsEmpty()) {
        // The prefix expires here, during drawing. The highlight then keeps its zero width and the
        // caret falls back to the start of the text.
        if (GetTickCountMs() > m_LastTypedMs + kTypeAheadPauseMs) {
            ResetTypeAhead();
        } else if (font) {
            DString text;
            GetRowText(text, GetSelectedRow());
            // Both widths are measured on the row's own text, not on the typed characters, whose
            // case may differ. For "Oak Table" with a match offset of 4 and three typed
            // characters, the width of "Oak " gives the start and that of "Tab" the length.
            highlightX = static_cast<int>(font->GetTextWidth(text, m_MatchOffset));
            highlightWidth = static_cast<int>(
                font->GetTextWidth(text.Mid(m_MatchOffset, m_TypedPrefix.GetLength())));
            frame.FillRectLTRB(selectedX + highlightX, selectedY,
                               selectedX + highlightX + highlightWidth, selectedY + GetRowHeight(),
                               GetColour(2));
        }
    }
    // Besides the blink phase, the caret needs caret mode, an active window, one shown row and a
    // list that is not dimmed. It stands behind the highlight, or at the start of the text when
    // nothing is typed.
    if (m_CaretMode && IsActive() && GetShownRows() == 1 && !dimmed &&
        (GetTickCountMs() & kCaretBlinkBit) != 0) {
        const int x = selectedX + highlightX + highlightWidth;
        frame.DrawLine(x, 1, x, GetContentHeight() - 2, GetColour(2));
    }
}

void CJListBox::DrawRowDecoration(CFrameInterface& frame, int row, int x, int y, int iconWidth,
                                  int indentStep, int previousDepth) {
    const ListRow& record = m_Rows.GetRow(row);
    const int unit = GetFontUnit();
    const int rowHeight = GetRowHeight();
    const bool leaf = !record.folder;
    if (iconWidth > 0) {
        // x already holds the row's indentation, and the icon is centred in a column as wide as
        // the widest icon, so narrower icons line up with the others.
        const int cx = unit + 1 + x + iconWidth / 2;
        const int cy = y + rowHeight / 2;
        if (!record.folder)
            DrawFileIcon(frame, cx, cy);
        else if (record.expanded)
            DrawFolderOpenIcon(frame, cx, cy);
        else
            DrawFolderClosedIcon(frame, cx, cy);
    }
    // Without a depth offset, top-level rows have no indentation to hold a connector, so lines
    // start at depth 1. With an offset, depth 0 gets a connector too. Either way the first level
    // drawn uses the leftmost column: at offset 0, a step of 16 and a unit of 1, a row of depth 2
    // has columns at 2 and 18, and its icon column starts at 34.
    const int firstDepth = m_DepthOffset == 0 ? 1 : 0;
    const int depth = static_cast<int>(record.depth);
    for (int d = firstDepth; d <= depth; ++d) {
        const int xd = unit + 1 + (d - firstDepth) * indentStep;
        // Bit d tells that the branch this row belongs to at depth d has no further sibling below.
        // The mask has 32 bits; the test on d avoids an undefined shift, and deeper levels count
        // as having siblings.
        const bool lastAtDepth = d < 32 && (record.lastChildMask & (1u << d)) != 0;
        if (d == depth) {
            // The last-child test wins over the first-child one, so an only child gets the
            // ordinary corner that joins it to its parent above.
            if (lastAtDepth)
                DrawTreeCorner(frame, xd, y, d, leaf);
            else if (m_FirstChildCorners && previousDepth < depth)
                DrawTreeFirstCorner(frame, xd, y, d, leaf);
            else
                DrawTreeTee(frame, xd, y, d, leaf);
        } else if (!lastAtDepth) {
            // An ancestor level with more siblings below needs its line carried past this row; a
            // finished level leaves its column blank.
            DrawTreeLine(frame, xd, y, d, leaf);
        }
    }
}

void CJListBox::DrawRow(COffsetClippedProxyFrame& frame, int x, int y, int dx, int dy, int row) {
    // Covers the row's text alone. DrawList draws icons and connectors after this method has
    // returned, so they keep the list's normal alphas.
    const UnselectableRowScope faded(!IsRowSelectable(row));
    DString text;
    GetRowText(text, row);
    DrawRowText(frame, x + dx, y + dy, text);
}

void CJListBox::DrawRowText(COffsetClippedProxyFrame& frame, int x, int y, const DString& text) {
    CFont* font = GetFont();
    if (!font)
        return;
    ClipScope clip(frame);
    IRect bounds = clip.Saved();
    bounds.right = ClipRightForScrollBar(bounds.right);
    // Without several columns the text is drawn whole, cut off at the scroll bar or the existing
    // clip; tabs are not split into fields here.
    if (!m_Header || m_Header->GetColumnCount() < kMinimumHeaderColumns) {
        clip.Narrow(bounds);
        font->DrawText(frame, x, y, text, kAlignLeft, 0);
        return;
    }
    const int inset = m_Header->GetTextInset();
    int fieldStart = 0;
    for (int column = 0; column < m_Header->GetColumnCount(); ++column) {
        // A start equal to the length is still a valid, empty field; only one past it means the
        // text is used up. "a\t" gives "a" and an empty second field, then fieldStart becomes 3
        // and the loop ends. Fields beyond the last column are not drawn.
        if (fieldStart > text.GetLength())
            break;
        const int tab = text.FindChar('\t', fieldStart);
        const int fieldEnd = tab < 0 ? text.GetLength() : tab;
        const DString field = text.Mid(fieldStart, fieldEnd - fieldStart);
        fieldStart = tab < 0 ? text.GetLength() + 1 : tab + 1;

        const int start = m_Header->GetColumnStart(column);
        const int width = m_Header->GetColumnWidth(column);
        const int alignment = m_Header->GetColumnAlignment(column);
        // The anchor the font aligns the field to: the middle for 1, the right edge less the inset
        // for 2, otherwise the left inset. A width of 100 and an inset of 4 give 50, 96 or 4.
        const int offset = alignment == 1 ? width / 2 : alignment == 2 ? width - inset : inset;
        IRect span = bounds;
        // Cuts the field to its own column, so a long text cannot run into its neighbour.
        span.left = std::max(span.left, x + start);
        span.right = std::min(span.right, x + start + width);
        clip.Narrow(span);
        font->DrawText(frame, x + start + offset, y, field, static_cast<std::uint32_t>(alignment),
                       m_Header->IsFixedPitch(column) ? kFixedPitchCharacter : 0);
    }
}

void CJListBox::DrawSelectionBar(CFrameInterface& frame, int y) {
    // Tests greyed rather than IsDimmed, so a list that is disabled but not greyed keeps its bar.
    if (IsGreyed())
        return;
    const int inset = GetFontUnit() + 1;
    const int right = ClipRightForScrollBar(GetContentWidth() - inset);
    frame.FillRectLTRB(inset, y, right, y + GetRowHeight(), GetColour(4));
}

// The line comes down from the row above and turns right at mid-height; the lower half stays empty
// because no sibling follows.
void CJListBox::DrawTreeCorner(CFrameInterface& frame, int x, int y, int /*depth*/, bool /*leaf*/) {
    const int h = GetIndentWidth() / 2;
    const int v = GetRowHeight() / 2;
    frame.DrawLine(x + h, y, x + h, y + v, GetColour(1));
    frame.DrawLine(x + h, y + v, x + 2 * h, y + v, GetColour(1));
}

// The reverse of the last corner: nothing comes from above, and the line runs from mid-height down
// to the next sibling.
void CJListBox::DrawTreeFirstCorner(CFrameInterface& frame, int x, int y, int /*depth*/,
                                    bool /*leaf*/) {
    const int h = GetIndentWidth() / 2;
    const int v = GetRowHeight() / 2;
    frame.DrawLine(x + h, y + v, x + h, y + 2 * v, GetColour(1));
    frame.DrawLine(x + h, y + v, x + 2 * h, y + v, GetColour(1));
}

void CJListBox::DrawTreeTee(CFrameInterface& frame, int x, int y, int /*depth*/, bool /*leaf*/) {
    const int h = GetIndentWidth() / 2;
    const int v = GetRowHeight() / 2;
    frame.DrawLine(x + h, y, x + h, y + 2 * v, GetColour(1));
    frame.DrawLine(x + h, y + v, x + 2 * h, y + v, GetColour(1));
}

// Runs the full row height, so the pieces of neighbouring rows join into one unbroken line.
void CJListBox::DrawTreeLine(CFrameInterface& frame, int x, int y, int /*depth*/, bool /*leaf*/) {
    const int h = GetIndentWidth() / 2;
    frame.DrawLine(x + h, y, x + h, y + GetRowHeight(), GetColour(1));
}

void CJListBox::DrawIcon(CFrameInterface& frame, int icon, int centreX, int centreY) {
    CFrame* image = IconFrame(icon);
    const CBlitType* mask = FindBlitType("Transparent Mask");
    if (!image || !mask)
        return;
    // The origin is taken off so that the image itself, not its reference point, is centred.
    const int left = centreX - static_cast<int>(image->GetWidth()) / 2 - image->GetOriginX();
    const int top = centreY - static_cast<int>(image->GetHeight()) / 2 - image->GetOriginY();
    frame.BlitAt(*image, left, top, *mask);
}

void CJListBox::DrawFolderOpenIcon(CFrameInterface& frame, int centreX, int centreY) {
    DrawIcon(frame, kFolderOpenIcon, centreX, centreY);
}

void CJListBox::DrawFolderClosedIcon(CFrameInterface& frame, int centreX, int centreY) {
    DrawIcon(frame, kFolderClosedIcon, centreX, centreY);
}

void CJListBox::DrawFileIcon(CFrameInterface& frame, int centreX, int centreY) {
    DrawIcon(frame, m_LeafIconShowsOpenFolder ? kFolderOpenIcon : kFileIcon, centreX, centreY);
}

// Goes through IconFrame, so measuring also loads the icons and marks them in use.
int CJListBox::GetIconWidth() {
    int widest = 0;
    for (int icon = 0; icon < kIconCount; ++icon)
        if (CFrame* image = IconFrame(icon))
            widest = std::max(widest, static_cast<int>(image->GetWidth()));
    return widest;
}

// --- Tool tips ------------------------------------------------------------------------------

int CJListBox::ColumnAtPoint(IntPoint point, int& columnStart) const {
    // Set before any return, so the caller gets 0 without columns. Past the last column it ends up
    // as the sum of all widths.
    columnStart = 0;
    if (!m_Header || m_Header->GetColumnCount() < kMinimumHeaderColumns)
        return 0;
    int x = ToLocal(point).x;
    for (int column = 0; column < m_Header->GetColumnCount(); ++column) {
        const int width = m_Header->GetColumnWidth(column);
        if (x < width)
            return column;
        // x becomes relative to the next column. With widths of 80 and 120, x = 100 fails the
        // first test, becomes 20 and is found in column 1, which starts at 80.
        x -= width;
        columnStart += width;
    }
    return -1;
}

void CJListBox::GetRowRect(int row, IntPoint& out) const {
    const int inset = GetFontUnit() + 1;
    out = IntPoint{inset, row * GetRowHeight() - m_ScrollPosition + inset};
}

bool CJListBox::ShowToolTip(IntPoint point) {
    if (!m_ToolTips)
        return CJWindow::ShowToolTip(point);
    // A selection-only list draws just its selected row, so the height of the pointer does not
    // matter there.
    const int row = m_SelectionOnly ? GetSelectedRow() : RowAtPoint(point);
    int columnStart = 0;
    const int column = ColumnAtPoint(point, columnStart);
    // RowAtPoint can answer -1 or a row past the end, and ColumnAtPoint -1, so both are checked
    // before the row is used.
    if (!m_Rows.HasRow(row) || column < 0)
        return CJWindow::ShowToolTip(point);

    ItemSource* source = GetItemSource();
    VirtualArray* list = source ? source->GetList() : nullptr;
    const ListItemHandle item = GetRowItem(row);
    // Item handles need not be indices into the named list, and a source may have no list, so the
    // range is checked before the note is read. A note takes precedence over the tip for cut-off
    // text.
    if (list && item >= 0 && item < static_cast<ListItemHandle>(list->GetCount())) {
        const DString& description = list->GetItemNote(static_cast<std::uint32_t>(item));
        if (!description.IsEmpty()) {
            ShowToolTipAt(false, description, -1, -1);
            return true;
        }
    }
    DString text;
    GetRowText(text, row);
    int available = GetWidth();
    // With a header, the space is that of the column under the pointer, and the text is reduced to
    // that column's field before it is measured.
    if (m_Header) {
        available = m_Header->GetColumnWidth(column);
        text = GetTextField(text, column);
    }
    CFont* font = GetFont();
    const int inset = GetFontUnit() + 1;
    // The inset counts on both sides: with a unit of 1 the inset is 2, so a text 97 pixels wide
    // needs 101 and gets a tip in a space of 100. Texts that fit are left to the base class.
    if (font && !text.IsEmpty() &&
        static_cast<int>(font->GetTextWidth(text)) + 2 * inset > available) {
        const IRect& screen = GetScreenRect();
        ShowToolTipAt(true, text, screen.left + columnStart + inset,
                      screen.top + row * GetRowHeight() - m_ScrollPosition + GetFontUnit() + 3);
        return true;
    }
    return CJWindow::ShowToolTip(point);
}
