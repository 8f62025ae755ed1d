// The rectangle model of a window (placement, screen, visible and content rectangles), moving
// and sizing, placing a child by mode, growing a parent around its children and the row layout
// helpers of dialogs.

#include <algorithm>

#include "app/gui/screen_window.h"
#include "app/gui/toolkit_state.h"
#include "app/input_state.h"
#include "shapes/fonts/font.h"

namespace {

// Keeps a window's placement, screen, visible and content rectangles in step with its parent.
// Setters for size and position end in SetRect, which derives the other rectangles from the parent
// and then does the same for the children. PlaceRelative turns a mode and two gaps into a
// position, moves the window and may let the parent grow around it. The row helpers walk the
// sibling list from a first to a last window and resize through the same setters.
constexpr int kBarSize = kScrollBarThickness;
// Mode 22's default gaps: at the pointer, one pixel below it.
constexpr int kAtMouseDefaultGapY = 1;

IRect Intersection(const IRect& a, const IRect& b) {
    const IRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? IRect{} : r;
}

IRect Moved(const IRect& r, int dx, int dy) {
    return IRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// This list and UsesPrevious must agree with the cases of ComputePlacement that read the anchor's
// rectangle. A mode missing from both would get a null anchor and be placed against a default
// rectangle.
bool UsesReference(Placement mode) {
    switch (mode) {
    case Placement::BelowRef:
    case Placement::BelowRightAlignedRef:
    case Placement::BelowCentredRef:
    case Placement::RightOfRef:
    case Placement::RightCentredRef:
    case Placement::RightBottomAlignedRef:
    case Placement::LeftOfRef:
    case Placement::AboveCentredRef:
    case Placement::CentredOnRef:
        return true;
    default:
        return false;
    }
}

bool UsesPrevious(Placement mode) {
    switch (mode) {
    case Placement::BelowPrev:
    case Placement::BelowRightAlignedPrev:
    case Placement::BelowCentredPrev:
    case Placement::RightOfPrev:
    case Placement::RightCentredPrev:
    case Placement::RightBottomAlignedPrev:
    case Placement::LeftOfPrev:
    case Placement::AboveCentredPrev:
    case Placement::CentredOnPrev:
        return true;
    default:
        return false;
    }
}

}  // namespace

// --- The rectangle model --------------------------------------------------------------------

void CJWindow::SetRect(const IRect& rect) {
    m_Rect = rect;
    const bool extentWidth = m_Scroll && m_Scroll->extentWidth != 0;
    const bool extentHeight = m_Scroll && m_Scroll->extentHeight != 0;
    m_ContentWidth = extentWidth ? m_Scroll->extentWidth : rect.Width();
    m_ContentHeight = extentHeight ? m_Scroll->extentHeight : rect.Height();
    m_ScreenRect = rect;
    m_VisibleRect = rect;
    if (m_Parent) {
        // A child's rectangle is counted in the parent's scrolled content. With the parent at
        // screen x 100 and scrolled by 20, a child at x 30 lands at screen x 110.
        m_ScreenRect = Moved(rect, m_Parent->m_ScreenRect.left - m_Parent->GetScrollX(),
                             m_Parent->m_ScreenRect.top - m_Parent->GetScrollY());
        m_VisibleRect = Intersection(m_ScreenRect, m_Parent->m_VisibleRect);
    }
    m_ContentClip =
        Moved(m_VisibleRect, GetScrollX() - m_ScreenRect.left, GetScrollY() - m_ScreenRect.top);
    if (AreScrollBarsEnabled())
        UpdateScrollBars();
    // Setting a child's unchanged rectangle again recomputes what depends on this window. It has
    // to come last, because the child reads the screen and visible rectangles and the scroll
    // offsets from here.
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling)
        child->SetRect(*child->GetRect());
}

void CJWindow::SetSize(int width, int height) {
    SetRect(IRect{m_Rect.left, m_Rect.top, m_Rect.left + width, m_Rect.top + height});
}

void CJWindow::SetPosition(int x, int y) {
    SetRect(IRect{x, y, x + GetWidth(), y + GetHeight()});
}

void CJWindow::SetX(int x) {
    SetPosition(x, m_Rect.top);
}

void CJWindow::SetY(int y) {
    SetPosition(m_Rect.left, y);
}

void CJWindow::SetWidth(int width) {
    SetSize(width, GetHeight());
}

void CJWindow::SetHeight(int height) {
    SetSize(GetWidth(), height);
}

void CJWindow::SetBounds(int x, int y, int width, int height) {
    SetRect(IRect{x, y, x + width, y + height});
}

int CJWindow::GetClientWidth() const {
    return GetWidth() - (GetVerticalScrollBar() ? kBarSize : 0) - GetLeftInset();
}

int CJWindow::GetClientHeight() const {
    return GetHeight() - (GetHorizontalScrollBar() ? kBarSize : 0) - GetTopInset();
}

// Returns false and leaves out untouched when no part of the client area is visible. Otherwise out
// keeps the full client size, even if an ancestor cuts part of it off; the visible part affects
// only the offset.
bool CJWindow::GetClientRectInView(int insetX, int insetY, IRect& out) const {
    const IRect& s = m_ScreenRect;
    const IRect client{s.left + GetLeftInset() + insetX, s.top + GetTopInset() + insetY,
                       s.left + GetWidth() - (GetVerticalScrollBar() ? kBarSize : 0) - insetX,
                       s.top + GetHeight() - (GetHorizontalScrollBar() ? kBarSize : 0) - insetY};
    const IRect seen = Intersection(client, m_VisibleRect);
    if (seen.IsEmpty())
        return false;
    out = Moved(client, insetX + GetScrollX() - seen.left, insetY + GetScrollY() - seen.top);
    return true;
}

// --- Placement ------------------------------------------------------------------------------

void CJWindow::PlaceRelative(Placement mode, CJWindow* reference, int gapX, int gapY,
                             std::uint32_t flags) {
    flags |= m_DefaultChildFlags;
    if (mode == Placement::None)
        return;
    // The first window of a column has nothing above it, so it starts in the corner. The anchor
    // test below would otherwise return and leave it unplaced.
    if (mode == Placement::BelowPrev && !m_PrevSibling)
        mode = Placement::TopLeft;
    if (static_cast<int>(mode) > static_cast<int>(Placement::CentredOnPrev) ||
        static_cast<int>(mode) < 0)
        return;
    CJWindow* anchor = UsesReference(mode)  ? reference
                       : UsesPrevious(mode) ? m_PrevSibling
                                            : nullptr;
    if ((UsesReference(mode) || UsesPrevious(mode)) && !anchor)
        return;

    const int unit = GetFontUnit();
    const int border = m_Parent ? m_Parent->m_BorderMargin : 0;
    const int spacing = m_Parent ? m_Parent->m_ChildSpacing : 0;
    int gx = gapX;
    // A default gap comes from the parent's margins and is not scaled, while a given gap counts
    // font units unless PixelGaps is set. With a unit of 8, a gap of 2 becomes 16 pixels, or stays
    // 2 with PixelGaps.
    if (gx == kDefaultGap) {
        switch (mode) {
        case Placement::TopLeft:
        case Placement::TopRight:
        case Placement::TopRightNoInset:
        case Placement::BottomRight:
        case Placement::BottomLeft:
            gx = border;
            break;
        case Placement::BelowRightAlignedRef:
        case Placement::BelowRightAlignedPrev:
        case Placement::RightColumn:
        case Placement::AtMouse:
            gx = 0;
            break;
        default:
            gx = spacing;
            break;
        }
    } else if (!(flags & PlaceFlag::PixelGaps)) {
        gx *= unit;
    }
    int gy = gapY;
    // In most modes a default vertical gap copies gx after scaling, so a given gapX also sets the
    // vertical distance.
    if (gy == kDefaultGap) {
        if (mode == Placement::BelowRightAlignedRef || mode == Placement::BelowRightAlignedPrev)
            gy = spacing;
        else if (mode == Placement::AtMouse)
            gy = kAtMouseDefaultGapY;
        else
            gy = gx;
    } else if (!(flags & PlaceFlag::PixelGaps)) {
        gy *= unit;
    }

    if (mode == Placement::AtMouse) {
        PlaceAtMouse(gx, gy);
    } else {
        const IntPoint at = ComputePlacement(mode, anchor, gx, gy, flags);
        SetPosition(at.x, at.y);
    }
    if (!(flags & PlaceFlag::NoGrow) && m_Parent)
        m_Parent->GrowToFitChild(this, (flags & PlaceFlag::GrowTight) ? 0 : kDefaultGap);
}

IntPoint CJWindow::ComputePlacement(Placement mode, CJWindow* r, int gx, int gy,
                                    std::uint32_t flags) {
    const int w = GetWidth();
    const int h = GetHeight();
    const int pw = m_Parent ? m_Parent->GetWidth() : 0;
    const int ph = m_Parent ? m_Parent->GetHeight() : 0;
    const int vw = m_Parent ? m_Parent->m_VisibleRect.Width() : 0;
    const int vh = m_Parent ? m_Parent->m_VisibleRect.Height() : 0;
    const int ti = m_Parent ? m_Parent->GetTopInset() : 0;
    const int li = m_Parent ? m_Parent->GetLeftInset() : 0;
    const IRect rr = r ? *r->GetRect() : IRect{};
    const int rw = rr.Width();
    const int rh = rr.Height();

    switch (mode) {
    case Placement::TopLeft:
        return {li + gx, ti + gy};
    case Placement::TopRight:
        return {pw - w - gx, ti + gy};
    case Placement::TopRightNoInset:
        return {pw - w - gx, gy};
    case Placement::BottomRight:
        return {pw - w - gx, ph - h - gy};
    case Placement::TopLeftClamped: {
        IntPoint at{li + gx, ti + gy};
        // A child at least as large as the parent is pinned to 0, which also keeps the bounds of
        // std::clamp in order. In a parent 200 wide, a child 50 wide at x 180 moves to 150.
        if (flags & PlaceFlag::KeepInside) {
            at.x = w < pw ? std::clamp(at.x, 0, pw - w) : 0;
            at.y = h < ph ? std::clamp(at.y, 0, ph - h) : 0;
        }
        return at;
    }
    case Placement::Centred: {
        IntPoint at{(vw - w) / 2, (vh - h) / 2};
        // Takes effect when the window is taller than the visible height. With 100 visible and a
        // height of 120, y goes from -10 to -20, so the bottom edge stays in view and the top is
        // cut.
        if (at.y + h > vh)
            at.y = vh - h;
        return at;
    }
    case Placement::BelowRef:
    case Placement::BelowPrev:
        return {rr.left, rr.bottom + gy};
    case Placement::BelowRightAlignedRef:
    case Placement::BelowRightAlignedPrev:
        return {rr.right - w + gx, rr.bottom + gy};
    case Placement::BelowCentredRef:
    case Placement::BelowCentredPrev:
        return {(vw - w) / 2, rr.bottom + gy};
    case Placement::RightOfRef:
    case Placement::RightOfPrev:
        return {rr.right + gx, rr.top};
    case Placement::RightCentredRef:
    case Placement::RightCentredPrev:
        return {rr.right + gx, rr.top - (h - rh) / 2};
    case Placement::RightBottomAlignedRef:
    case Placement::RightBottomAlignedPrev:
        return {rr.right + gx, rr.bottom - h};
    case Placement::RightColumn:
        // The column takes the parent's full height and stands just beyond its right edge, so it
        // lies inside only once the parent has grown. The resize comes first because SetPosition
        // keeps the current height.
        SetSize(w, ph);
        return {pw, 0};
    case Placement::LeftOfRef:
    case Placement::LeftOfPrev:
        return {rr.left - w - gx, rr.top};
    case Placement::BottomLeft:
        return {gx, ph - h - gy};
    case Placement::AboveCentredRef:
    case Placement::AboveCentredPrev:
        return {rr.left + (rw - w) / 2, rr.top - h - gy};
    case Placement::CentredOnRef:
    case Placement::CentredOnPrev:
        return {rr.left + (rw - w) / 2, rr.top + (rh - h) / 2};
    default:
        return {m_Rect.left, m_Rect.top};
    }
}

void CJWindow::PlaceAtMouse(int gapX, int gapY) {
    CInputState& input = CInputState::Get();
    const IntPoint mouse = input.GetMousePosition();
    const int w = GetWidth();
    const int h = GetHeight();
    int mx = mouse.x;
    int my = mouse.y;
    // Near the screen's right or bottom edge the popup opens to the left of or above the
    // pointer, where it fits.
    if (const CScreenWindow* screen = GetScreenWindow()) {
        // The popup flips only if the other side has room. On a screen 800 wide, a popup of 100
        // with the pointer at 780 opens from 680.
        if (screen->GetWidth() - mx < w && mx - w >= 0)
            mx -= w;
        if (screen->GetHeight() - my < h && my - h >= 0)
            my -= h;
    }
    // Taken after the flip, so the pointer is later shifted only by what the limits below change.
    // A popup pushed from 760 to 700 moves it 60 to the left.
    const int x0 = mx + gapX;
    const int y0 = my + gapY;
    int x = x0;
    int y = y0;
    if (m_Parent) {
        if (w + x0 > m_Parent->GetWidth())
            x = m_Parent->GetWidth() - w;
        if (h + y0 > m_Parent->GetHeight())
            y = m_Parent->GetHeight() - h;
    }
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetPosition(x, y);
    // The pointer keeps its place relative to a popup that had to move.
    if (x != x0 || y != y0)
        input.WarpMouse(mouse.x + (x - x0), mouse.y + (y - y0));
}

// Enlarges the window to the right and down and does not shrink it. With a width of 100, a child
// ending at 95 and a margin of 10, the width becomes 105. The ancestors follow in turn, each with
// its own border margin, until one needs no change or the next has NoGrow set.
void CJWindow::GrowToFitChild(CJWindow* child, int margin) {
    if (!child)
        return;
    const int m = margin == kDefaultGap ? m_BorderMargin : margin * GetFontUnit();
    const IRect& p = *child->GetRect();
    const int w = std::max(GetWidth(), p.right + m);
    const int h = std::max(GetHeight(), p.bottom + m);
    if (w == GetWidth() && h == GetHeight())
        return;
    SetSize(w, h);
    if (m_Parent && !(m_Parent->m_DefaultChildFlags & PlaceFlag::NoGrow))
        m_Parent->GrowToFitChild(this, kDefaultGap);
}

// Searches depth first for an identical screen rectangle; a mere overlap does not count. The
// excepted window is skipped together with its children.
bool CJWindow::IsRectTaken(const IRect& screenRect, const CJWindow* except) const {
    for (const CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child == except)
            continue;
        if (child->HasChildren() && child->IsRectTaken(screenRect, except))
            return true;
        if (child->m_ScreenRect == screenRect)
            return true;
    }
    return false;
}

// --- Row layout -----------------------------------------------------------------------------

void CJWindow::MatchWidths(CJWindow* last, int /*alignment*/) {
    int widest = 0;
    // Two passes are needed because the widest window may stand anywhere in the range. Both run on
    // to the end of the sibling list if last is null or is not found from here on.
    for (CJWindow* w = this; w; w = w->m_NextSibling) {
        widest = std::max(widest, w->GetWidth());
        if (w == last)
            break;
    }
    for (CJWindow* w = this; w; w = w->m_NextSibling) {
        w->SetSize(widest, w->GetHeight());
        if (w == last)
            break;
    }
}

void CJWindow::LayoutRowCentered(CJWindow* first, CJWindow* last, int leftOffset, bool atBottom,
                                 bool matchWidths, int gap) {
    if (!first)
        return;
    if (gap == kDefaultRowGap)
        gap = m_ChildSpacing;
    if (matchWidths)
        first->MatchWidths(last, 0);
    int total = 0;
    int count = 0;
    for (CJWindow* w = first; w; w = w->m_NextSibling) {
        total += w->GetWidth();
        ++count;
        if (w == last)
            break;
    }
    total += gap * (count - 1);
    // Centres the row in the space to the right of leftOffset. In a window 300 wide with an offset
    // of 20, three windows of 60 with gaps of 10 take 200, so the row runs from 60 to 260.
    int x = leftOffset + (GetWidth() - total - leftOffset) / 2;
    const int y = GetHeight() - first->GetHeight() - m_BorderMargin;
    for (CJWindow* w = first; w; w = w->m_NextSibling) {
        const int top = atBottom ? y : w->GetRect()->top;
        const int width = w->GetWidth();
        w->SetRect(IRect{x, top, x + width, top + w->GetHeight()});
        x += width + gap;
        if (w == last)
            break;
    }
}

// Narrows the window to the bare text width and leaves a narrower one alone. GrowWidthToText, in
// contrast, adds the text margin on both sides.
void CJWindow::LimitWidthToText(const char* text) {
    if (!m_Font)
        return;
    const int width = static_cast<int>(m_Font->GetTextWidthA(text));
    if (GetWidth() > width)
        SetSize(width, GetHeight());
}

void CJWindow::GrowWidthToText(const char* text) {
    if (!m_Font)
        return;
    const int width = static_cast<int>(m_Font->GetTextWidthA(text)) + 2 * m_TextMargin;
    if (GetWidth() < width)
        SetSize(width, GetHeight());
}

void CJWindow::SetTextMargin(int units) {
    // The margin is stored in pixels in a signed 8-bit field, so units times the font unit must
    // not exceed 127. With a unit of 8, 2 units give 16.
    m_TextMargin = static_cast<std::int8_t>(units * GetFontUnit());
    ToolkitState& state = GetToolkitState();
    state.rememberedTextMargin = m_TextMargin;
    state.textMarginRemembered = true;
}
