/*
 * Turns a float value within a range into rectangles on screen, and mouse input back into a value.
 * Layout runs from the window's size to the arrows and track, then to the thumb, and leaves the
 * pixels-per-unit factor that dragging divides by. Presses, drags and wheel turns end in SetValue,
 * which clamps, lays out the thumb, notifies the parent and scrolls the attached window. Attach
 * works the other way, reading range and value from that window, and has to run again when the
 * window's sizes change.
 */
#include "app/gui/scroll_bar.h"

#include <algorithm>

#include "app/gui/toolkit_state.h"
#include "app/gui/window_type_names.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "shapes/fonts/font.h"

namespace {

constexpr const char* kScrollBarTitle = WindowTypeName::ScrollBar;
// A new bar's length; its thickness is that of the automatic bars.
constexpr int kInitialLength = 415;
// Keeps the thumb big enough to grab on a long range: a 100-pixel track over a range of 9900 would
// otherwise give a thumb of one pixel.
constexpr int kMinimumThumb = 9;
// Each wheel notch moves the bar by this many small steps.
constexpr float kWheelSteps = 12.0f;
// Small step once the bar drives a window's scroll offset, in pixels.
constexpr float kAttachedSmallStep = 10.0f;
// The track is darkened by black at half strength.
const ColorValue kTrackShade(0, 0, 0, 128);

// Cursor ids of the parts, vertical and horizontal.
constexpr int kThumbCursor[2] = {7, 9};
// The cursor tables are indexed by IsVertical(): entry 0 serves the horizontal bar and entry 1 the
// vertical one, so a vertical thumb shows 9 at rest and 10 while dragged.
constexpr int kDragCursor[2] = {8, 10};
constexpr int kFirstArrowCursor[2] = {19, 15};
constexpr int kTrackBeforeCursor[2] = {20, 16};
constexpr int kSecondArrowCursor[2] = {21, 17};
constexpr int kTrackAfterCursor[2] = {22, 18};

// The arrow glyphs: up and down, left and right.
constexpr char16_t kUpArrow = 0x25B2;
constexpr char16_t kDownArrow = 0x25BC;
constexpr char16_t kLeftArrow = 0x25C4;
constexpr char16_t kRightArrow = 0x25BA;

DString Glyph(char16_t unit) {
    DString text;
    text.AppendWideChar(unit);
    return text;
}

}  // namespace

// Inside a constructor the virtual SetSize resolves to this class's version, so the parts are laid
// out here with the default range. Overrides in a derived bar do not run yet.
CJScrollBar::CJScrollBar(CJWindow* parent, Orientation orientation)
    : CJWindow(parent, kScrollBarTitle), m_Orientation(orientation) {
    if (IsVertical())
        SetSize(kScrollBarThickness, kInitialLength);
    else
        SetSize(kInitialLength, kScrollBarThickness);
}

// --- Geometry -------------------------------------------------------------------------------

int CJScrollBar::GetThickness() const {
    return IsVertical() ? GetWidth() : GetHeight();
}

// When the bar scrolls its own parent, the given rectangle contributes just its thickness:
// FollowParentEdge works out the place again, and Attach then reads the parent's sizes afresh.
void CJScrollBar::SetRect(const IRect& rect) {
    CJWindow::SetRect(rect);
    LayoutParts();
    if (m_Target && m_Target == GetParent()) {
        FollowParentEdge();
        Attach(m_Target);
    }
}

// The parts derive from the width and height, so they are laid out after the base has stored the
// new size; hit tests would otherwise use the old rectangles.
void CJScrollBar::SetSize(int width, int height) {
    CJWindow::SetSize(width, height);
    LayoutParts();
}

// Needs a parent, which SetRect has checked. The scroll offset is added so that the bar keeps to
// the visible edge: in a parent 200 wide and scrolled by 40, a 15-pixel vertical bar lies at x 225
// to 240.
void CJScrollBar::FollowParentEdge() {
    const CJWindow& parent = *GetParent();
    const int thickness = GetThickness();
    IRect r;
    if (IsVertical()) {
        const int x = parent.GetWidth() - thickness + parent.GetScrollX();
        const int top = parent.GetTopInset() + parent.GetScrollY();
        r = IRect{x, top, x + thickness, top + parent.GetClientHeight()};
    } else {
        const int y = parent.GetHeight() - thickness + parent.GetScrollY();
        const int left = parent.GetLeftInset() + parent.GetScrollX();
        r = IRect{left, y, left + parent.GetClientWidth(), y + thickness};
    }
    if (r == *GetRect())
        return;
    // The base version is called by name because this class's SetRect would come straight back
    // into this method.
    CJWindow::SetRect(r);
    LayoutParts();
}

// The arrows are squares as wide as the bar is thick. A vertical bar of 15 x 415 has them at 0 to
// 15 and 400 to 415, which leaves a track of 385 pixels.
void CJScrollBar::LayoutParts() {
    const int s = GetThickness();
    const int w = GetWidth();
    const int h = GetHeight();
    if (IsVertical()) {
        m_FirstArrow = IRect{0, 0, s, s};
        m_SecondArrow = IRect{0, h - s, s, h};
        m_Track = IRect{0, s, s, h - s};
    } else {
        m_FirstArrow = IRect{0, 0, s, s};
        m_SecondArrow = IRect{w - s, 0, w, s};
        m_Track = IRect{s, 0, w - s, s};
    }
    LayoutThumb();
}

// The thumb is to the track as the track is to range plus track. A 100-pixel track over a range of
// 300 gives a thumb of 100 * 100 / 400 = 25 pixels, leaving 75 of travel, or 0.25 pixels per unit.
// With auto-hide on, a range under 1 hides the bar.
void CJScrollBar::LayoutThumb() {
    const float range = m_Maximum - m_Minimum;
    if (m_AutoHide)
        Show(range >= 1.0f, false);
    const int length = std::max(0, IsVertical() ? m_Track.Height() : m_Track.Width());
    const auto l = static_cast<float>(length);
    const float proportional = range + l > 0 ? l * l / (range + l) : 0.0f;
    const int thumb = std::max(kMinimumThumb, static_cast<int>(proportional));
    // An empty range has no travel: the thumb rests at the start.
    m_PixelsPerUnit = range > 0 ? (l - static_cast<float>(thumb)) / range : 0.0f;
    // Measured from the minimum, so a range need not start at 0. At 0.25 pixels per unit, a value
    // 120 above the minimum puts the thumb 30 pixels into the track.
    const int offset = static_cast<int>((m_Value - m_Minimum) * m_PixelsPerUnit);
    if (IsVertical()) {
        const int top = m_Track.top + offset;
        m_Thumb = IRect{m_Track.left, top, m_Track.right, top + thumb};
    } else {
        const int left = m_Track.left + offset;
        m_Thumb = IRect{left, m_Track.top, left + thumb, m_Track.bottom};
    }
}

// --- Value ----------------------------------------------------------------------------------

void CJScrollBar::SetRange(float minimum, float maximum) {
    m_Minimum = minimum;
    m_Maximum = maximum;
    LayoutThumb();
    // std::clamp needs an upper bound no lower than the lower one; with a maximum below the
    // minimum, the value settles on the minimum.
    m_Value = std::clamp(m_Value, m_Minimum, std::max(m_Minimum, m_Maximum));
}

void CJScrollBar::SetValue(float value, bool silent) {
    // The comparison comes before the clamp, so a request beyond the end still notifies the parent
    // when the clamped value is the one already held.
    if (value == m_Value)
        return;
    m_Value = std::clamp(value, m_Minimum, std::max(m_Minimum, m_Maximum));
    LayoutThumb();
    if (silent)
        return;
    // The parent hears of the change before the target is scrolled, while GetValue already returns
    // the new value. The target gets whole pixels: 12.7 scrolls to 12.
    NotifyParent(NotifyCode::Changed);
    if (m_Target) {
        if (IsVertical())
            m_Target->SetScrollY(static_cast<int>(m_Value));
        else
            m_Target->SetScrollX(static_cast<int>(m_Value));
    }
}

// With a content height of 500 and a client height of 200, the range becomes 0 to 300 and a page
// step 200, one client height.
void CJScrollBar::Attach(CJWindow* window) {
    m_Target = window;
    if (!window)
        return;
    const bool vertical = IsVertical();
    const int content = vertical ? window->GetContentHeight() : window->GetContentWidth();
    const int client = vertical ? window->GetClientHeight() : window->GetClientWidth();
    const int offset = vertical ? window->GetScrollY() : window->GetScrollX();
    // Content that shrank can leave the window scrolled past its end. With content 500, client 200
    // and offset 350, the offset is pulled back to 300 before it is read as the value.
    if (content > 0 && offset + client > content) {
        if (vertical)
            window->SetScrollY(content - client);
        else
            window->SetScrollX(content - client);
    }
    if (content > client) {
        SetRange(0, static_cast<float>(content - client));
        const float scrolled =
            static_cast<float>(vertical ? window->GetScrollY() : window->GetScrollX());
        // The value comes from the window itself, so it is stored directly: SetValue would notify
        // the parent and write the offset back.
        m_Value = std::clamp(scrolled, m_Minimum, m_Maximum);
        // SetRange placed the thumb by the previous value, so it has to be placed again.
        LayoutThumb();
        m_PageStep = static_cast<float>(client);
        m_SmallStep = kAttachedSmallStep;
    } else {
        SetRange(0, 0);
        SetValue(0, false);
    }
}

// --- Mouse ----------------------------------------------------------------------------------

CJScrollBar::Part CJScrollBar::PartAt(IntPoint local) const {
    if (IsInsideRect(m_FirstArrow, local))
        return Part::FirstArrow;
    if (IsInsideRect(m_SecondArrow, local))
        return Part::SecondArrow;
    // The thumb lies on the track, so it is tested first; what remains of the track is then split
    // into the stretches before and after it.
    if (IsInsideRect(m_Thumb, local))
        return Part::Thumb;
    if (!IsInsideRect(m_Track, local))
        return Part::None;
    const bool before = IsVertical() ? local.y < m_Thumb.top : local.x < m_Thumb.left;
    return before ? Part::TrackBefore : Part::TrackAfter;
}

// SetValue does the clamping, so a step near an end stops there: from 5 with a small step of 10,
// the first arrow leads to a minimum of 0. Pressing the thumb changes nothing until the mouse
// moves.
void CJScrollBar::Step(Part part) {
    switch (part) {
    case Part::FirstArrow:
        SetValue(m_Value - m_SmallStep, false);
        break;
    case Part::SecondArrow:
        SetValue(m_Value + m_SmallStep, false);
        break;
    case Part::TrackBefore:
        SetValue(m_Value - m_PageStep, false);
        break;
    case Part::TrackAfter:
        SetValue(m_Value + m_PageStep, false);
        break;
    default:
        break;
    }
}

bool CJScrollBar::OnMouseDown(int button, IntPoint point) {
    if (button != MouseButton::Left)
        return CJWindow::OnMouseDown(button, point);
    const IRect& s = GetScreenRect();
    // The part is looked up on each call, so a repeated press that finds the thumb under the
    // pointer no longer pages.
    m_Pressed = PartAt(IntPoint{point.x - s.left, point.y - s.top});
    Step(m_Pressed);
    // Holding the button repeats the press at the keyboard's rate.
    StartAutoRepeat(0, 0);
    return true;
}

bool CJScrollBar::OnMouseUp(int button, IntPoint point) {
    if (button == MouseButton::Left && m_Pressed != Part::None) {
        m_Pressed = Part::None;
        return true;
    }
    return CJWindow::OnMouseUp(button, point);
}

bool CJScrollBar::OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) {
    if (m_Pressed != Part::Thumb)
        return CJWindow::OnMouseMove(point, movement, cursor);
    const int along = IsVertical() ? movement.y : movement.x;
    // Without travel the thumb cannot be dragged.
    if (along != 0 && m_PixelsPerUnit > 0)
        SetValue(m_Value + static_cast<float>(along) / m_PixelsPerUnit, false);
    cursor = GetGuiCursor(kDragCursor[IsVertical()]);
    return true;
}

bool CJScrollBar::OnMouseWheel(int steps, IntPoint /*point*/) {
    // Positive steps lower the value. With a small step of 10, one notch moves it by 120.
    SetValue(m_Value - static_cast<float>(steps) * m_SmallStep * kWheelSteps, false);
    return true;
}

// The point goes to PartAt unconverted, so it has to be relative to the bar, unlike the screen
// point that OnMouseDown takes.
CSequence* CJScrollBar::GetCursor(IntPoint point) {
    const int v = IsVertical() ? 1 : 0;
    switch (PartAt(point)) {
    case Part::Thumb:
        return GetGuiCursor(kThumbCursor[v]);
    case Part::FirstArrow:
        return GetGuiCursor(kFirstArrowCursor[v]);
    case Part::TrackBefore:
        return GetGuiCursor(kTrackBeforeCursor[v]);
    case Part::SecondArrow:
        return GetGuiCursor(kSecondArrowCursor[v]);
    case Part::TrackAfter:
        return GetGuiCursor(kTrackAfterCursor[v]);
    default:
        return CJWindow::GetCursor(point);
    }
}

// --- Drawing --------------------------------------------------------------------------------

void CJScrollBar::Draw(COffsetClippedProxyFrame& frame) {
    const bool vertical = IsVertical();
    DrawTrack(frame, m_Track);
    DrawFirstArrow(frame, m_FirstArrow, Glyph(vertical ? kUpArrow : kLeftArrow),
                   m_Pressed != Part::FirstArrow);
    DrawSecondArrow(frame, m_SecondArrow, Glyph(vertical ? kDownArrow : kRightArrow),
                    m_Pressed != Part::SecondArrow);
    // Drawn after the track, which would otherwise cover it.
    DrawThumb(frame, m_Thumb);
    CJWindow::Draw(frame);
}

// A sunk face shifts its text by one pixel right and down. In a 15-pixel square with a line height
// of 11, the text starts at y 2 when raised and 3 when sunk.
void CJScrollBar::DrawFace(CFrameInterface& frame, const IRect& rect, const DString& text,
                           bool raised) {
    FillWithWindowTexture(frame, rect);
    DrawBevel(GetFont(), frame, rect, GetColour(2), GetColour(3), raised, BevelSide::All, false);
    CFont* font = GetFont();
    if (text.IsEmpty() || !font)
        return;
    const int sunk = raised ? 0 : 1;
    const int x = (rect.left + rect.right) / 2 + sunk;
    const int y = (rect.top + rect.bottom - font->GetLineHeight()) / 2 + sunk;
    font->DrawText(frame, x, y, text, kAlignCenter);
}

void CJScrollBar::DrawTrack(CFrameInterface& frame, const IRect& rect) {
    DrawFace(frame, rect, DString(), false);
    // An 8-bit target is darkened through a remap table, others by a half-transparent black fill.
    if (GetDefaultBitDepth() == 8)
        frame.ApplyRemapTableToRect(rect.left, rect.top, rect.right, rect.bottom,
                                    GetGreyRemap(GreyLevel::Dark));
    else
        frame.FillRect(rect, kTrackShade);
    // The shading also darkened the bevel that DrawFace drew, so the bevel is drawn again on top.
    DrawBevel(GetFont(), frame, rect, GetColour(2), GetColour(3), false, BevelSide::All, false);
}

void CJScrollBar::DrawFirstArrow(CFrameInterface& frame, const IRect& rect, const DString& text,
                                 bool raised) {
    DrawFace(frame, rect, text, raised);
}

void CJScrollBar::DrawSecondArrow(CFrameInterface& frame, const IRect& rect, const DString& text,
                                  bool raised) {
    DrawFace(frame, rect, text, raised);
}

void CJScrollBar::DrawThumb(CFrameInterface& frame, const IRect& rect) {
    DrawFace(frame, rect, DString(), true);
}
