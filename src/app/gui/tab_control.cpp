/*
 * Shows one of several stacked pages and draws a row of tabs to choose it by. m_Pages and
 * m_TabRects run in parallel while the row is shown, and m_Current is the index of the visible
 * page. Clicks and keys lead to SelectPage, which swaps the visible page. LayoutTabs computes the
 * tab rectangles from the page titles and the control's width, when a page is added or the control
 * gets a new rectangle; mouse handling and drawing then read them.
 */
#include "app/gui/tab_control.h"

#include <algorithm>

#include "app/gui/window_type_names.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/blit_type.h"
#include "pixels/blit_type_list.h"
#include "platform/keyboard.h"
#include "shapes/fonts/font.h"

namespace {

constexpr std::uint32_t kKeyTab = 9;
constexpr const char* kSwitchSound = "UI/Button Switch.wav";
// Tabs behind the current one are drawn a little faded.
constexpr float kBackTabAlpha = 0.8f;
constexpr const char* kTabBlitTypeName = "Transparent Mask";

bool IsEitherDown(platform::ScanCode a, platform::ScanCode b) {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(a) || keys.IsKeyDown(b);
}

}  // namespace

CJTabControl::CJTabControl(CJWindow* parent) : CJWindow(parent, WindowTypeName::TabControl) {
    SetTabStop(true);
    SetBorderMargin(0);
    m_TabRowHeight = ComputeTabRowHeight();
}

CJTabControl::~CJTabControl() = default;

int CJTabControl::ComputeTabRowHeight() const {
    // Without a row the height is 0, so pages start at the top and get the whole height.
    if (!m_ShowTabRow || GetFont() == nullptr)
        return 0;
    return static_cast<int>(GetFont()->GetHeight()) + 2 * GetTextMargin() + 2;
}

void CJTabControl::ShowTabRow(bool shown) {
    m_ShowTabRow = shown;
    m_TabRowHeight = ComputeTabRowHeight();
}

int CJTabControl::AddPage(CJWindow* page) {
    m_Pages.push_back(page);
    // One rectangle for each page, or none while the row is hidden. Draw compares the two sizes
    // before it draws a tab.
    m_TabRects.assign(m_ShowTabRow ? m_Pages.size() : 0, IRect{});
    AddChild(page, Placement::TopLeftClamped, nullptr, 0, m_TabRowHeight, PlaceFlag::PixelGaps);
    const int index = GetPageCount() - 1;
    // m_Current still names the former page here, so it has to be hidden before the index moves to
    // the new one.
    if (index > 0)
        m_Pages[m_Current]->Show(false, false);
    m_Current = index;
    if (m_ShowTabRow)
        LayoutTabs();
    GetFirstChild()->MatchWidths(GetLastChild(), 0);
    return index;
}

void CJTabControl::LayoutTabs() {
    m_TabOverlap = 0;
    m_TabRects.resize(m_Pages.size());
    int x = 0;
    for (std::size_t i = 0; i < m_Pages.size(); ++i) {
        const int width = static_cast<int>(GetFont()->GetTextWidth(m_Pages[i]->GetTitle())) +
                          2 * GetTextMargin() + 2;
        // First laid side by side at full width; the overlap is worked out afterwards from how far
        // they reach.
        m_TabRects[i] = IRect{x, 0, x + width, m_TabRowHeight};
        x += width;
    }
    const int count = GetPageCount();
    const int excess = x - GetWidth();
    // Nothing to do when the tabs fit or the control has no width yet. A single tab has no
    // neighbour to slide under, and count - 1 would be a division by zero.
    if (excess <= 0 || GetWidth() <= 0 || count < 2)
        return;
    // The first tab stays, the last ends at the right edge, the overlaps are spread evenly.
    m_TabOverlap = excess / (count - 1);
    for (int i = 1; i < count; ++i) {
        // Multiplying before dividing spreads the rounding, and the last tab moves by exactly the
        // excess. Three tabs of 100 in a width of 239 have an excess of 61: the second moves by
        // 30, the third by 61, and it ends at 239.
        const int shift = excess * i / (count - 1);
        m_TabRects[i].left -= shift;
        m_TabRects[i].right -= shift;
    }
}

void CJTabControl::SelectPage(int index, bool silent) {
    // Choosing the current page again plays no sound and leaves the focus where it is.
    if (index == m_Current)
        return;
    if (!silent) {
        CPlaySoundMessage sound(kSwitchSound);
        CMessageListenerList::Get().Broadcast(sound);
    }
    // The new page is shown and focused before the old one is hidden. m_Current changes last,
    // because it is needed to find the old page.
    m_Pages[index]->Show(true, false);
    SetFocusWindow(m_Pages[index]);
    m_Pages[m_Current]->Show(false, false);
    m_Current = index;
}

// A window that isn't one of the pages changes nothing.
void CJTabControl::SelectPageByWindow(CJWindow* page) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_Pages[i] == page)
            SelectPage(i, true);
}

// With three pages, page 2 is followed by page 0. With a single page the index stays the same and
// SelectPage returns at once.
void CJTabControl::NextPage(bool silent) {
    SelectPage(m_Current + 1 < GetPageCount() ? m_Current + 1 : 0, silent);
}

void CJTabControl::PreviousPage(bool silent) {
    SelectPage(m_Current > 0 ? m_Current - 1 : GetPageCount() - 1, silent);
}

void CJTabControl::GrowToFitPages() {
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNextSibling())
        GrowToFitChild(child, kDefaultGap);
}

void CJTabControl::SetRect(const IRect& rect) {
    // Comes first, because the tab layout and the page sizes below read the new width and height.
    CJWindow::SetRect(rect);
    if (m_Pages.empty())
        return;
    if (m_ShowTabRow)
        LayoutTabs();
    // Hidden pages are sized too, so that switching to one needs no new layout.
    for (CJWindow* page : m_Pages)
        page->SetSize(GetWidth(), GetHeight() - m_TabRowHeight);
}

bool CJTabControl::OnMouseDown(int button, IntPoint point) {
    if (m_ShowTabRow && button == MouseButton::Left) {
        // The point arrives in screen coordinates, the tab rectangles are in the control's own.
        const IntPoint local{point.x - GetScreenRect().left, point.y - GetScreenRect().top};
        if (local.y < m_TabRowHeight) {
            // Goes from last to first, so where two tabs overlap the one with the higher index
            // takes the click: with tabs at 0..100 and 70..170, x = 80 picks the second.
            for (int i = GetPageCount() - 1; i >= 0; --i) {
                const IRect& r = m_TabRects[i];
                if (local.x >= r.left && local.x < r.right && local.y >= r.top &&
                    local.y < r.bottom) {
                    SelectPage(i, false);
                    return true;
                }
            }
        }
    }
    return CJWindow::OnMouseDown(button, point);
}

bool CJTabControl::OnKeyDown(std::uint32_t key) {
    // The check for pages matters for going back: with none, PreviousPage would select index -1.
    if (m_ShowTabRow && key == kKeyTab && !m_Pages.empty() &&
        IsEitherDown(platform::scan::kLeftCtrl, platform::scan::kRightCtrl)) {
        if (IsEitherDown(platform::scan::kLeftShift, platform::scan::kRightShift))
            PreviousPage(false);
        else
            NextPage(false);
        return true;
    }
    return CJWindow::OnKeyDown(key);
}

void CJTabControl::DrawTab(COffsetClippedProxyFrame& frame, int index) {
    const bool current = index == m_Current;
    IRect r = m_TabRects[index];
    int inset = GetTextMargin();
    // The blit type is looked up by name and its alpha is changed for this tab only, so the old
    // value is saved here and put back at the end. The current tab gets none and isn't faded.
    CBlitType* blit = current ? nullptr : FindBlitType(kTabBlitTypeName);
    const float savedAlpha = blit ? blit->GetAlpha() : CBlitType::kOpaqueAlpha;
    if (!current) {
        // Tabs behind the current one start a pixel lower.
        r.top += 1;
        if (blit)
            blit->SetAlpha(kBackTabAlpha);
        // An overlapped tab gives up its left margin first, so more of its title shows before the
        // next tab covers it: a margin of 4 with an overlap of 3 leaves 1.
        inset = std::max(0, GetTextMargin() - m_TabOverlap);
    }
    IRect clip = r;
    // A tab never draws over the one after it, and nothing draws over the current tab.
    if (!current && index + 1 < GetPageCount())
        clip.right = m_TabRects[index + 1].left;
    // With tabs at 0..100, 70..170 and 140..240 and the second one current, the first is cut at
    // 70, the second is drawn whole, and the third starts at 170.
    if (index > 0 && index - 1 == m_Current)
        clip.left = m_TabRects[index - 1].right;
    frame.SetClipRect(clip);
    DrawBevel(GetFont(), frame, r, GetColour(2), GetColour(3), true,
              BevelSide::Left | BevelSide::Top | BevelSide::Right, current);
    GetFont()->DrawText(frame, r.left + inset + 1, r.top + GetTextMargin() + 1,
                        m_Pages[index]->GetTitle(), kAlignLeft);
    // Without this, whatever is drawn next would be cut to this tab.
    frame.SetClipRect(GetContentClipRect());
    if (blit)
        blit->SetAlpha(savedAlpha);
}

void CJTabControl::DrawPageFrame(COffsetClippedProxyFrame& frame) {
    const int width = GetContentWidth();
    // Draws the left, right and bottom sides only; the top follows in up to two pieces.
    DrawBevel(GetFont(), frame, IRect{0, m_TabRowHeight, width, GetContentHeight()}, GetColour(2),
              GetColour(3), true, BevelSide::Left | BevelSide::Right | BevelSide::Bottom, true);
    if (m_Pages.empty())
        return;
    // The top edge leaves a gap under the current tab, which opens into its page.
    const IRect& tab = m_TabRects[m_Current];
    // The first tab starts at the left edge, so there is no piece to its left. A current tab at
    // 70..170 in a width of 240 gets pieces at 0..70 and 170..240.
    if (m_Current != 0)
        DrawBevel(GetFont(), frame, IRect{0, m_TabRowHeight, tab.left, GetContentHeight()},
                  GetColour(2), GetColour(3), true, BevelSide::Top, true);
    if (tab.right <= width)
        DrawBevel(GetFont(), frame, IRect{tab.right, m_TabRowHeight, width, GetContentHeight()},
                  GetColour(2), GetColour(3), true, BevelSide::Top, true);
}

void CJTabControl::Draw(COffsetClippedProxyFrame& frame) {
    // The sizes can differ after ShowTabRow, which leaves the rectangles to the next layout; until
    // then no tab is drawn, so none is looked up by a missing index.
    const bool tabs = m_ShowTabRow && GetFont() && m_TabRects.size() == m_Pages.size();
    if (tabs)
        for (int i = 0; i < GetPageCount(); ++i)
            DrawTab(frame, i);
    // The page frame comes after the base class's drawing, so that it ends up on top of it.
    CJWindow::Draw(frame);
    if (tabs)
        DrawPageFrame(frame);
}
