/*
 * Keeps the mouse's position, buttons and wheel between events and readers, and draws the animated
 * cursor. Presses and releases change the button masks, and a release that comes before its press
 * was seen is held back until OnButtonsSeen, so a quick click is not lost. The cursor's sequence,
 * frame and visibility are shared by AdvanceCursorAnimation, GetCursorRect and DrawCursor.
 * UpdateSystemCursor chooses between the drawn cursor and the platform's. The free functions at
 * the end pass requests to the game window and leave the platform alone while there is none.
 */
#include "app/input_state.h"

#include <cmath>

#include "app/game_shell.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "pixels/normal_blit_type.h"
#include "platform/window.h"

namespace {

// SetMoveButtons compares these bits alone; others in m_Buttons are left as they are.
constexpr std::uint32_t kMoveButtons =
    CInputState::kLeft | CInputState::kRight | CInputState::kMiddle;

// Remembers that the mouse is grabbed, so that repeated calls of ClipCursorToWindow do not grab
// again.
bool g_CursorClipped = false;

IRect Offset(IRect rect, IntPoint by) {
    return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

// The frame's own rectangle is moved by the mouse position, so its origin acts as the hot spot:
// one starting at (-4, -4) with the mouse at (100, 50) is drawn from (96, 46).
void DrawFrameAt(CFrameInterface& target, const CFrame& frame, IntPoint at,
                 const CBlitType& blitType) {
    IRect source = frame.GetRect();
    IRect destination = Offset(source, at);
    (void)target.Blit(frame, source, destination, blitType);
}

}  // namespace

CInputState& CInputState::Get() {
    static CInputState state;
    return state;
}

CInputState::CInputState() {
    UpdateSystemCursor();
}

void CInputState::GetMouseXY(int& x, int& y) const {
    x = m_MouseX;
    y = m_MouseY;
}

void CInputState::GetMousePositionF(FloatPoint& point) const {
    point = {static_cast<float>(m_MouseX), static_cast<float>(m_MouseY)};
}

void CInputState::SetMousePosition(int x, int y) {
    m_MouseX = x;
    m_MouseY = y;
    // The origin follows the mouse, so that a step is counted once: moving from 100 to 110 and
    // then to 105 adds 10 and -5, a total of 5.
    if (m_Capturing) {
        m_CaptureDelta.x += x - m_CaptureOrigin.x;
        m_CaptureDelta.y += y - m_CaptureOrigin.y;
        m_CaptureOrigin = {x, y};
    }
}

// The stored position is set at once, so readers need not wait for the platform to report the
// move.
void CInputState::WarpMouse(int x, int y) {
    SetMousePosition(x, y);
    SetSystemCursorPos(x, y);
}

// Asking uses up the answer: a second call without a move in between gives false. A move away and
// back between two calls goes unnoticed.
bool CInputState::HasMouseMoved() {
    const IntPoint now = GetMousePosition();
    if (now == m_LastSeenPosition)
        return false;
    m_LastSeenPosition = now;
    return true;
}

void CInputState::PressButtons(std::uint32_t bits) {
    m_Buttons |= bits;
    m_UnseenPresses |= bits;
    // A new press cancels a release still held back; otherwise OnButtonsSeen would clear a button
    // that is down again.
    m_HeldReleases &= ~bits;
}

// A button pressed and released before OnButtonsSeen stays set in m_Buttons and is cleared there.
// If its press was already seen, it is cleared here at once.
void CInputState::ReleaseButtons(std::uint32_t bits) {
    const std::uint32_t heldBack = bits & m_UnseenPresses;
    m_HeldReleases |= heldBack;
    m_Buttons &= ~(bits & ~heldBack);
}

// Counts as a press too, so code that reads just the buttons still sees it.
void CInputState::DoubleClickButtons(std::uint32_t bits) {
    m_DoubleClicks |= bits;
    PressButtons(bits);
}

// Brings the three buttons into line with the state given: with Left held and Right recorded as
// down, Left is pressed and Right released.
void CInputState::SetMoveButtons(std::uint32_t held) {
    const std::uint32_t pressed = held & kMoveButtons & ~m_Buttons;
    if (pressed)
        PressButtons(pressed);
    const std::uint32_t released = kMoveButtons & ~held & m_Buttons;
    if (released)
        ReleaseButtons(released);
}

// To be called after the buttons have been read, since held-back releases take effect here.
void CInputState::OnButtonsSeen() {
    m_Buttons &= ~m_HeldReleases;
    m_HeldReleases = 0;
    m_UnseenPresses = 0;
}

void CInputState::ClearButtons() {
    m_Buttons = 0;
    m_DoubleClicks = 0;
    m_UnseenPresses = 0;
    m_HeldReleases = 0;
}

// One matching bit is enough, and then the whole mask is cleared. The press goes too, so that the
// same click is not read again as a single one.
bool CInputState::ConsumeDoubleClick(std::uint32_t mask) {
    if (!(m_DoubleClicks & mask))
        return false;
    m_DoubleClicks &= ~mask;
    m_Buttons &= ~mask;
    m_UnseenPresses &= ~mask;
    m_HeldReleases &= ~mask;
    return true;
}

int CInputState::GetWheelNotches() const {
    return static_cast<int>(m_Wheel);
}

// The cast cuts towards zero and the rest is kept: 1.75 gives 1 and leaves 0.75, -1.75 gives -1
// and leaves -0.75.
int CInputState::TakeWheelNotches() {
    const int whole = GetWheelNotches();
    m_Wheel -= static_cast<float>(whole);
    return whole;
}

// Returns the former sequence, so that a caller can put it back. A forward animation keeps its
// frame if the new sequence is long enough: frame 7 stays in one of 10 frames but goes to 0 in one
// of 5. A reversed one starts at the last frame.
CSequence* CInputState::SetCursorSequence(CSequence* sequence, bool loops, bool reversed,
                                          bool still) {
    CSequence* previous = m_CursorSequence;
    m_CursorSequence = sequence;
    m_CursorLoops = loops;
    m_CursorReversed = reversed;
    m_CursorStill = still;
    const float count = sequence ? static_cast<float>(sequence->GetFrameCount()) : 0.0f;
    if (reversed)
        m_CursorFrame = count - 1;
    else if (m_CursorFrame >= count)
        m_CursorFrame = 0;
    return previous;
}

void CInputState::SetCursorShadow(CFrame* shadow, float opacity) {
    m_CursorShadow = shadow;
    m_ShadowOpacity = opacity;
}

bool CInputState::ShowCursor() {
    const bool previous = m_CursorVisible;
    m_CursorVisible = true;
    UpdateSystemCursor();
    return previous;
}

bool CInputState::HideCursor() {
    const bool previous = m_CursorVisible;
    m_CursorVisible = false;
    UpdateSystemCursor();
    return previous;
}

bool CInputState::SetCursorVisible(bool visible) {
    const bool previous = m_CursorVisible;
    // Unlike ShowCursor and HideCursor, this leaves the platform cursor alone when nothing
    // changes.
    if (visible != previous) {
        m_CursorVisible = visible;
        UpdateSystemCursor();
    }
    return previous;
}

void CInputState::RestartCursorAnimation() {
    const float count =
        m_CursorSequence ? static_cast<float>(m_CursorSequence->GetFrameCount()) : 0;
    m_CursorFrame = m_CursorReversed ? count - 1 : 0;
}

void CInputState::AdvanceCursorAnimation(float dt) {
    // With no more than one frame there is no end to reach, so the animation counts as finished at
    // once.
    if (!m_CursorSequence || m_CursorSequence->GetFrameCount() <= 1) {
        m_CursorFinished = true;
        return;
    }
    const float count = static_cast<float>(m_CursorSequence->GetFrameCount());
    const float step = m_CursorSequence->GetFramesPerSecond() * dt;
    // The overshoot is not carried over: an end always lands on the first or last frame.
    if (!m_CursorReversed) {
        m_CursorFrame += step;
        // With 4 frames, stepping from 3 to 4 goes to 0 when looping and stays at 3 otherwise.
        // Finished is set in both cases.
        if (count <= m_CursorFrame) {
            m_CursorFinished = true;
            m_CursorFrame = m_CursorLoops ? 0 : count - 1;
        }
    } else {
        m_CursorFrame -= step;
        if (m_CursorFrame < 0) {
            m_CursorFinished = true;
            m_CursorFrame = m_CursorLoops ? count - 1 : 0;
        }
    }
}

CFrame* CInputState::GetCursorFrame() const {
    if (!m_CursorSequence)
        return nullptr;
    // The position is fractional, and 2.9 still shows frame 2.
    return m_CursorSequence->GetFrame(static_cast<std::uint32_t>(std::floor(m_CursorFrame)));
}

CFrame* CInputState::CurrentCursorFrame() const {
    if (!m_CursorSequence)
        return nullptr;
    // With m_CursorStill set, the sequence picks the frame and m_CursorFrame plays no part.
    return m_CursorStill ? m_CursorSequence->GetFrameForClock() : GetCursorFrame();
}

// On false the rectangle is left untouched. The shadow is not included in it.
bool CInputState::GetCursorRect(IRect& rect) const {
    if (!m_CursorSequence || !m_CursorVisible)
        return false;
    const CFrame* frame = CurrentCursorFrame();
    if (!frame)
        return false;
    rect = Offset(frame->GetRect(), GetMousePosition());
    return true;
}

void CInputState::DrawCursor(CFrameInterface& target) {
    if (!m_CursorSequence || !m_CursorVisible)
        return;
    const IntPoint at = GetMousePosition();
    // Drawn first, so that the cursor lies over its shadow.
    if (m_CursorShadow) {
        // The opacity is the shadow's alone: the shared blit type gets its own back.
        const float alpha = DefaultBlitType.GetAlpha();
        DefaultBlitType.SetAlpha(m_ShadowOpacity);
        DrawFrameAt(target, *m_CursorShadow, at, DefaultBlitType);
        DefaultBlitType.SetAlpha(alpha);
    }
    if (const CFrame* frame = CurrentCursorFrame()) {
        const CBlitType* own = m_CursorSequence->GetBlitType();
        DrawFrameAt(target, *frame, at, own ? *own : DefaultBlitType);
    }
}

void CInputState::UpdateSystemCursor() {
    // Outside the client area the system cursor is shown whatever the other settings. Inside, it
    // is shown when the cursor is visible but has no sequence to draw.
    const bool shown = m_CursorVisible ? (m_OutsideClient || !m_CursorSequence) : m_OutsideClient;
    if (shown)
        ShowSystemCursor();
    else
        HideSystemCursor();
}

void CInputState::OnMouseInClient() {
    m_OutsideClient = false;
    HideSystemCursor();
}

void CInputState::OnMouseOutsideClient() {
    m_OutsideClient = true;
    ShowSystemCursor();
    // Leaving the client area also ends a capture, as a grab left on would go on holding the
    // mouse.
    m_Capturing = false;
    ReleaseCursorClip();
}

void CInputState::BeginCapture() {
    m_Capturing = true;
    // Starting from the present position keeps movement before the capture out of the delta.
    m_CaptureOrigin = GetMousePosition();
    m_CaptureDelta = {};
    ClipCursorToWindow();
}

// The delta is kept, so it can still be read after the capture.
void CInputState::EndCapture() {
    m_Capturing = false;
    ReleaseCursorClip();
}

void ShowSystemCursor() {
    if (platform::Window* window = GetGameWindow())
        window->ShowCursor(true);
}

void HideSystemCursor() {
    if (platform::Window* window = GetGameWindow())
        window->ShowCursor(false);
}

void SetSystemCursorPos(int x, int y) {
    if (platform::Window* window = GetGameWindow())
        window->WarpMouse(x, y);
}

void ClipCursorToWindow() {
    if (g_CursorClipped)
        return;
    if (platform::Window* window = GetGameWindow()) {
        window->GrabMouse(true);
        // Set just when a window took the grab, so a call made before there is one does not block
        // a later call.
        g_CursorClipped = true;
    }
}

// Lets go whatever the flag says, and clears it so that the next clip grabs again.
void ReleaseCursorClip() {
    if (platform::Window* window = GetGameWindow())
        window->GrabMouse(false);
    g_CursorClipped = false;
}
