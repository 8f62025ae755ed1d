/*
 * Implements small windows that act on whichever window they are attached to. Each one reads
 * GetParent when it works, because construction leaves a window detached and the parent is known
 * only after AddChild. Separators refit whenever a rectangle is set, the grip turns drag movement
 * into a new dialog rectangle, the holder runs its command once on the way out, and the fades
 * change the parent's opacity in each Update. Closing goes through RequestClose flags, so the base
 * Update has to come last in a fade's step.
 */
#include "app/gui/utility_windows.h"

#include <algorithm>

#include "app/gui/window_type_names.h"
#include "frames/proxies/proxy_frame.h"
#include "shapes/fonts/font.h"

namespace {

// The grip's glyph.
constexpr char16_t kGripCharacter = 0x2044;
// Cursor table entries of the grip: over it, dragging.
constexpr int kGripCursor = 11;
constexpr int kGripDragCursor = 12;
constexpr std::uint32_t kLeftButtonBit = 1u << MouseButton::Left;
// A separator without parent is this wide.
constexpr int kLoneSeparatorWidth = 2;

// Opacity change per second: a fade-in over 0.5 s gives 2. A duration of 0 or less gives a rate so
// steep that the first step with any time in it hits the clamp at 0 or 1.
float SafeRate(float duration, float sign) {
    return duration > 0 ? sign / duration : sign * 1e9f;
}

}  // namespace

CJSeparator::CJSeparator(CJWindow* parent, int width, int height)
    : CJWindow(parent), m_RequestedWidth(width), m_RequestedHeight(height) {
    // The window is still detached here, so a spanning size gets the fallback for no parent.
    // Attaching it with Placement::None calls SetRect, which fits it to the real parent.
    Fit();
}

void CJSeparator::Fit() {
    m_Fitting = true;
    CJWindow* parent = GetParent();
    IRect rect = *GetRect();
    if (m_RequestedWidth == 0) {
        rect.left = 1;
        // A parent 200 wide gives 1 to 199, one pixel free on each side.
        rect.right = parent ? parent->GetWidth() - 1 : 1 + kLoneSeparatorWidth;
    } else {
        rect.right = rect.left + m_RequestedWidth;
    }
    if (m_RequestedHeight == 0) {
        rect.top = 1;
        rect.bottom = parent ? parent->GetClientHeight() - 1 : 1;
    } else {
        rect.bottom = rect.top + m_RequestedHeight;
    }
    CJWindow::SetRect(rect);
    m_Fitting = false;
}

void CJSeparator::SetRect(const IRect& rect) {
    CJWindow::SetRect(rect);
    // With one spanning direction, Fit also restores the requested size of the other, so only the
    // position in that direction survives from the caller's rectangle.
    if (!m_Fitting && (m_RequestedWidth == 0 || m_RequestedHeight == 0))
        Fit();
}

void CJSeparator::Draw(COffsetClippedProxyFrame& frame) {
    CJWindow::Draw(frame);
    if (GetWidth() == 1 || GetHeight() == 1) {
        frame.DrawLine(0, 0, GetWidth() - 1, GetHeight() - 1, GetColour(3));
        return;
    }
    DrawBevel(GetFont(), frame, {0, 0, GetWidth(), GetHeight()}, GetColour(2), GetColour(3), false,
              BevelSide::All, false);
}

CJResizeControl::CJResizeControl(CJWindow* dialog)
    : CJWindow(dialog, WindowTypeName::ResizeControl) {
    const int size = GetFont() ? static_cast<int>(GetFont()->GetCharWidth(kGripCharacter)) : 0;
    SetSize(size, size);
}

void CJResizeControl::Draw(COffsetClippedProxyFrame& frame) {
    if (CFont* font = GetFont())
        font->DrawText(frame, 0, 0, DString(kGripCharacter, 1));
    CJWindow::Draw(frame);
}

CSequence* CJResizeControl::GetCursor(IntPoint /*point*/) {
    return GetGuiCursor(kGripCursor);
}

bool CJResizeControl::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                                  CSequence*& cursor) {
    if (!(buttons & kLeftButtonBit))
        return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    cursor = GetGuiCursor(kGripDragCursor);
    if (CJWindow* dialog = GetParent(); dialog && (movement.x || movement.y)) {
        IRect rect = *dialog->GetRect();
        rect.right += movement.x;
        rect.bottom += movement.y;
        dialog->SetRect(rect);
    }
    // True even without movement: the press itself arrives with (0, 0), and this answer is what
    // captures the button for the later moves.
    return true;
}

CJFrameHolder::CJFrameHolder(std::unique_ptr<CJCommand> command)
    : CJWindow(nullptr), m_Command(std::move(command)) {}

CJFrameHolder::~CJFrameHolder() {
    RunOnce();
}

void CJFrameHolder::RunOnce() {
    if (!m_Command)
        return;
    // Released first, so that the command cannot run twice.
    std::unique_ptr<CJCommand> command = std::move(m_Command);
    command->Run();
}

void CJFrameHolder::Destroy() {
    // Has to precede the base call, which may delete this window. When a parent's destructor leads
    // here, the parent's derived parts are already gone, so the command must not rely on them.
    RunOnce();
    CJWindow::Destroy();
}

CJFadeWindow::CJFadeWindow(float rate, float duration, Ending atZero, Ending atTimeout)
    : CJWindow(nullptr),
      m_Rate(rate),
      m_Remaining(duration),
      m_AtZero(atZero),
      m_AtTimeout(atTimeout) {}

void CJFadeWindow::Update(float seconds) {
    CJWindow* parent = GetParent();
    if (parent) {
        const float opacity = std::clamp(parent->GetOpacity() + seconds * m_Rate, 0.0f, 1.0f);
        parent->SetOpacity(opacity);
        m_Remaining -= seconds;
        // The timeout is tested first and wins when both occur in one step. A CJFadeOut of 0.5 s
        // from opacity 1 with steps of 0.25 s goes 0.5, then 0 with no time remaining, and ends by
        // m_AtTimeout.
        const Ending ending = m_Remaining <= 0 ? m_AtTimeout
                              : opacity <= 0   ? m_AtZero
                                               : Ending::None;
        if (opacity <= 0 && m_AtZero == Ending::SelfAndParent)
            parent->RequestClose();
        if (ending != Ending::None)
            RequestClose();
        if (ending == Ending::SelfAndParent)
            parent->RequestClose();
    }
    // Carries out the close requested above and may free this window, so nothing may follow it.
    CJWindow::Update(seconds);
}

// No ending at zero, because a fade-in may still be at opacity 0 in its first step.
CJFadeIn::CJFadeIn(float duration)
    : CJFadeWindow(SafeRate(duration, 1.0f), duration, Ending::None, Ending::Self) {}

// From opacity 0.5 this reaches zero after half the duration and leaves early.
CJFadeOut::CJFadeOut(float duration)
    : CJFadeWindow(SafeRate(duration, -1.0f), duration, Ending::Self, Ending::Self) {}

CJFadeOutAndClose::CJFadeOutAndClose(float duration)
    : CJFadeWindow(SafeRate(duration, -1.0f), duration, Ending::SelfAndParent,
                   Ending::SelfAndParent) {}
