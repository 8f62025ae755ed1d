/*
 * Turns mouse, wheel and key input into a slider position, and a number into the filled part and
 * the text of a bar. In the slider, dragging and keys end in SetPosition, which stores the
 * position and tells the parent, while the wheel goes through OnKeyDown. Drawing, focus mark and
 * cursor take the thumb from GetThumbRect, so they agree on where it is. The bar computes its
 * fraction and its text in SetValue and Draw only reads them, so a new range or format shows after
 * the next SetValue.
 */
#include "app/gui/slider.h"

#include <algorithm>
#include <cmath>

#include "app/gui/faded_look.h"
#include "app/gui/window_type_names.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "shapes/fonts/font.h"

namespace {

constexpr std::uint32_t kKeyHome = 5;
constexpr std::uint32_t kKeyLeft = 11;
constexpr std::uint32_t kKeyRight = 12;
constexpr std::uint32_t kKeyEnd = 14;
// Cursor table entries: over the slider, over its thumb, dragging.
constexpr int kSliderCursor = 2;
constexpr int kThumbCursor = 7;
constexpr int kThumbDragCursor = 8;
constexpr std::uint32_t kLeftButtonBit = 1u << MouseButton::Left;
// The default step is about a twentieth of the count.
constexpr std::uint32_t kStepDivisor = 20;
constexpr std::uint32_t kStepRounding = 10;
constexpr const char* kWidthSample = "XXXXXXXXXXXX";
// The groove's two rows.
const ColorValue kGrooveDark(0, 0, 0, 160);
const ColorValue kGrooveLight(255, 255, 255, 48);

// A step other than 0 is kept as it is. Otherwise a count of 100 gives (100 + 10) / 20 = 5, and a
// count of 5 gives 15 / 20 = 0, which the maximum lifts to 1 so that the arrow keys still move the
// thumb.
std::uint32_t DefaultStep(std::uint32_t count, std::uint32_t step) {
    return step ? step : std::max(1u, (count + kStepRounding) / kStepDivisor);
}

int LineHeight(const CJWindow& window) {
    return window.GetFont() ? window.GetFont()->GetLineHeight() : 0;
}

}  // namespace

CJSlider::CJSlider(CJWindow* parent, std::uint32_t count, std::uint32_t step)
    : CJWindow(parent, WindowTypeName::Slider), m_Count(count), m_Step(DefaultStep(count, step)) {
    SetTabStop(true);
    SetOutlined(true);
    const int unit = GetFontUnit();
    const int titleWidth =
        GetFont() ? static_cast<int>(GetTitle().IsEmpty() ? GetFont()->GetTextWidthA(kWidthSample)
                                                          : GetFont()->GetTextWidth(GetTitle()))
                  : 0;
    SetSize(titleWidth + 4 * unit + 2, LineHeight(*this) + 4 * unit + 2);
}

void CJSlider::SetCount(std::uint32_t count, std::uint32_t step) {
    m_Count = count;
    m_Step = DefaultStep(count, step);
}

void CJSlider::SetPosition(std::uint32_t position, bool silent) {
    // Compared before the store, because afterwards the old position is gone. The store in turn
    // comes before the notification, so a parent that asks for the position while handling it gets
    // the new one. Setting the same position again notifies nobody.
    const bool changed = position != m_Position;
    m_Position = position;
    if (changed && !silent)
        NotifyParent(NotifyCode::Changed);
}

int CJSlider::ThumbWidth() const {
    return LineHeight(*this) + 1;
}

// The pixels that the thumb's left edge can move. It is zero or negative when the slider is no
// wider than its thumb, so callers test it before they divide by it or place the thumb with it.
int CJSlider::Travel() const {
    return GetWidth() - ThumbWidth();
}

IRect CJSlider::GetThumbRect() const {
    int left = 0;
    // Without travel (one position, or no room) the thumb rests at the left.
    if (m_Count > 1 && Travel() > 0) {
        const auto travel = static_cast<std::uint32_t>(Travel());
        // Adding half the divisor rounds to the nearest pixel. With a travel of 90, a count of 5
        // and position 1 this is (90 + 2) / 4 = 23; the last position gives (360 + 2) / 4 = 90,
        // the full travel.
        left = static_cast<int>((travel * m_Position + (m_Count - 1) / 2) / (m_Count - 1));
    }
    return {left, 0, left + ThumbWidth(), GetHeight()};
}

bool CJSlider::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                           CSequence*& cursor) {
    if (!(buttons & kLeftButtonBit))
        return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    cursor = GetGuiCursor(kThumbDragCursor);
    const int travel = Travel();
    std::int64_t position = 0;
    if (m_Count > 1 && travel > 0) {
        // The point is in screen coordinates. Taking off half the thumb's width centres the thumb
        // under the pointer instead of putting its left edge there.
        const int x = point.x - ThumbWidth() / 2 - GetScreenRect().left;
        // The inverse of GetThumbRect, also rounded: with a travel of 90 and a count of 5, x = 23
        // gives (4 * 23 + 45) / 90 = 1. The 64-bit type holds the large products of a high count
        // and the negative x of a pointer left of the slider; the clamp then brings both ends back
        // into the range.
        position = (static_cast<std::int64_t>(m_Count - 1) * x + travel / 2) / travel;
        position = std::clamp<std::int64_t>(position, 0, m_Count - 1);
    }
    SetPosition(static_cast<std::uint32_t>(position), false);
    return true;
}

bool CJSlider::OnKeyDown(std::uint32_t key) {
    // The base class sees the key first, and a key it handles doesn't move the thumb.
    if (CJWindow::OnKeyDown(key))
        return true;
    // A count of 0 is treated apart, because 0 - 1 would wrap to the largest unsigned value.
    const std::uint32_t last = m_Count ? m_Count - 1 : 0;
    switch (key) {
    case kKeyHome:
        SetPosition(0u, false);
        return true;
    case kKeyEnd:
        SetPosition(last, false);
        return true;
    case kKeyLeft:
        // Compared before subtracting, since the position is unsigned: position 3 with step 5
        // stops at 0 instead of wrapping.
        SetPosition(m_Position > m_Step ? m_Position - m_Step : 0, false);
        return true;
    case kKeyRight:
        SetPosition(std::min(m_Position + m_Step, last), false);
        return true;
    default:
        return false;
    }
}

bool CJSlider::OnMouseWheel(int steps, IntPoint /*point*/) {
    // Only the sign of the steps counts, so one call moves the thumb by one step however far the
    // wheel turned. A positive value moves it right.
    return OnKeyDown(steps > 0 ? kKeyRight : kKeyLeft);
}

CSequence* CJSlider::GetCursor(IntPoint point) {
    // Here the point is in the slider's own coordinates, unlike in OnMouseDrag. The thumb is as
    // high as the slider, so after this test x alone decides whether the pointer is over it.
    if (point.x < 0 || point.y < 0 || point.x >= GetWidth() || point.y >= GetHeight())
        return CJWindow::GetCursor(point);
    const IRect thumb = GetThumbRect();
    const bool onThumb = point.x >= thumb.left && point.x < thumb.right;
    return GetGuiCursor(onThumb ? kThumbCursor : kSliderCursor);
}

void CJSlider::DrawFocusMark(COffsetClippedProxyFrame& frame, const ColorValue& colour) {
    // The frame is set up for the parent's content.
    IRect thumb = GetThumbRect();
    // The thumb is in the slider's coordinates, so the slider's own position in its parent has to
    // be added. The outline lies one pixel outside the thumb: a slider at x = 40 with its thumb at
    // 23 gets a left edge of 62.
    const IRect& rect = *GetRect();
    frame.DrawRectOutline({rect.left + thumb.left - 1, rect.top + thumb.top - 1,
                           rect.left + thumb.right + 1, rect.top + thumb.bottom + 1},
                          colour);
}

void CJSlider::Draw(COffsetClippedProxyFrame& frame) {
    {
        // Lives until the closing brace, so that CJWindow::Draw below runs after it is destroyed.
        const FadedLook faded(!IsEnabled() || IsGreyed(), true);
        const int unit = GetFontUnit();
        const int inset = 2 * unit + 1;
        DrawBevel(GetFont(), frame, {0, inset, GetWidth(), GetHeight() - inset}, GetColour(2),
                  GetColour(3), false, BevelSide::All, true);
        const int middle = GetHeight() / 2;
        frame.FillRect({unit, middle, GetWidth() - unit + 1, middle + 1}, kGrooveDark);
        frame.FillRect({unit, middle + 1, GetWidth() - unit + 1, middle + 2}, kGrooveLight);
        // Drawn after the groove, so that the thumb covers the part of it that lies beneath.
        IRect thumb = GetThumbRect();
        FillWithWindowTexture(frame, thumb);
        DrawBevel(GetFont(), frame, thumb, GetColour(2), GetColour(3), true, BevelSide::All, true);
    }
    CJWindow::Draw(frame);
}

CJProgressBar::CJProgressBar(CJWindow* parent, float maximum)
    : CJWindow(parent, WindowTypeName::ProgressBar) {
    Construct(0, maximum);
}

CJProgressBar::CJProgressBar(CJWindow* parent, float minimum, float maximum)
    : CJWindow(parent, WindowTypeName::ProgressBar) {
    Construct(minimum, maximum);
}

void CJProgressBar::Construct(float minimum, float maximum) {
    m_Minimum = minimum;
    m_Maximum = maximum;
    const int unit = GetFontUnit();
    const int sample = GetFont() ? static_cast<int>(GetFont()->GetTextWidthA(kWidthSample)) : 0;
    SetSize(sample + 4 * unit + 2, LineHeight(*this) + 4 * unit + 2);
    // Comes after the limits are stored, because the fraction is computed from them. The format is
    // still empty here, so the title stays untouched.
    SetValue(minimum);
}

// The result isn't limited to 0..1: a value of 15 in the range 0..10 gives 1.5. Draw limits the
// filled width instead.
float CJProgressBar::FractionOf(float value) const {
    const float range = m_Maximum - m_Minimum;
    return range != 0 ? (value - m_Minimum) / range : 0.0f;
}

void CJProgressBar::SetRange(float minimum, float maximum) {
    m_Minimum = minimum;
    m_Maximum = maximum;
}

// Also puts the minimum back to 0.
void CJProgressBar::SetMaximum(float maximum) {
    SetRange(0, maximum);
}

void CJProgressBar::SetTitleInt(int value) {
    SetValue(static_cast<float>(value));
}

namespace {

// Replaces the first placeholder from `start` on; answers where the search goes on.
int ReplacePlaceholder(DString& text, const char* placeholder, const DString& replacement,
                       int start) {
    const int at = text.Find(placeholder, start);
    if (at < 0)
        return -1;
    // Both placeholders, "%g" and "%d", are two characters long.
    text.RemoveRange(at, 2);
    text.Insert(at, replacement);
    // Going on behind the inserted text leads the next search to the second placeholder and keeps
    // it out of the replacement.
    return at + replacement.GetLength();
}

DString FloatText(float value) {
    DString text;
    text.AppendFloatFormatted(value, 0, 0, 0);
    return text;
}

DString IntText(float value) {
    DString text;
    // Rounds to the nearest whole number, halves away from zero, where the cast alone would cut
    // off the fraction: 2.5 becomes 3.
    text.AppendIntFormatted(static_cast<int>(std::lround(value)), 0, 0);
    return text;
}

}  // namespace

void CJProgressBar::SetValue(float value) {
    m_Value = value;
    m_Fraction = FractionOf(value);
    if (m_Format.IsEmpty())
        return;
    // Works on a copy, so that the placeholders are still in m_Format for the next value. The
    // format "%d / %d" with a value of 3.6 and a maximum of 10 gets 4 and then 10.
    DString text = m_Format;
    int next = ReplacePlaceholder(text, "%g", FloatText(value), 0);
    if (next >= 0)
        ReplacePlaceholder(text, "%g", FloatText(m_Maximum), next);
    // Starts from the beginning again, so a "%d" is also found in front of a "%g".
    next = ReplacePlaceholder(text, "%d", IntText(value), 0);
    if (next >= 0)
        ReplacePlaceholder(text, "%d", IntText(m_Maximum), next);
    SetTitle(text);
}

void CJProgressBar::Draw(COffsetClippedProxyFrame& frame) {
    const int inset = 2 * GetFontUnit() + 1;
    const IRect bar{0, inset, GetWidth(), GetHeight() - inset};
    // Leaves one pixel on each side for the bevel. The lower limit of 0 keeps the bounds of the
    // clamp below in order when the bar is very narrow.
    const int innerWidth = std::max(0, bar.Width() - 2);
    // The cast cuts off the fraction: an inner width of 98 at 0.25 fills 24 pixels. A fraction
    // below 0 fills nothing and one above 1 fills the whole width.
    const int filled =
        std::clamp(static_cast<int>(static_cast<float>(innerWidth) * m_Fraction), 0, innerWidth);
    frame.FillRect({bar.left + 1, bar.top + 1, bar.left + 1 + filled, bar.bottom - 1},
                   GetColour(4));
    DrawBevel(GetFont(), frame, bar, GetColour(2), GetColour(3), false, BevelSide::All, true);
    // The type name that the bar is built with is no text to show; a format's text is.
    if (!m_Format.IsEmpty() && !GetTitle().IsEmpty() && GetFont()) {
        DrawTitleText(frame, GetWidth() / 2, (GetHeight() - LineHeight(*this)) / 2, 1);
    }
    CJWindow::Draw(frame);
}
