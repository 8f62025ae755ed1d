// The screen window: the toolkit's input pump, its tool tip, mouse-button auto-repeat, the
// clipboard keys and the drawing of the whole tree; and the toolkit's place in the shell.

#include "app/gui/screen_window.h"

#include <algorithm>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/gui/menu.h"
#include "app/gui/toolkit_state.h"
#include "app/input_state.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "foundation/system/tick_count.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "frames/sequences/sequence.h"
#include "platform/keyboard.h"
#include "shapes/fonts/font.h"

namespace {

constexpr const char* kScreenWindowTitle = "~CScreenWindow";

// Engine key codes of the clipboard keys.
constexpr std::uint32_t kKeyCtrlC = 3;
// The Ctrl codes are the letter's place in the alphabet: C is 3, D is 4, V is 22 and X is 24.
constexpr std::uint32_t kKeyCtrlD = 4;
constexpr std::uint32_t kKeyInsert = 16;
constexpr std::uint32_t kKeyDelete = 17;
constexpr std::uint32_t kKeyCtrlV = 22;
constexpr std::uint32_t kKeyCtrlX = 24;

// The keyboard's repeat settings the game runs with: a delay step of 1 of 0..3 and the fastest
// speed step 31 of 0..31, that is 500 ms and then 33 ms.
constexpr int kKeyboardDelaySetting = 1;
constexpr int kKeyboardSpeedSetting = 31;
constexpr int kFastestKeyboardSpeed = 31;

// The tool tip: wrapped at 80 % of the screen, two pixels between lines, kept 3 pixels inside
// the right and bottom edges and 2 inside the left one; below the pointer by the cursor's height
// or 20 pixels without a cursor.
constexpr float kToolTipWrapFraction = 0.8f;
constexpr std::uint32_t kToolTipLineSpacing = 2;
// The gaps leave room for the frame, which DrawToolTip draws 2 pixels outside the text rectangle:
// with the text at x = 2 the outline starts at 0.
constexpr int kToolTipEdgeGap = 3;
constexpr int kToolTipLeftGap = 2;
constexpr int kNoCursorHeight = 20;

CScreenWindow* s_ScreenWindow = nullptr;
// The mouse buttons the previous update saw down.
std::uint32_t s_PreviousButtons = 0;

bool IsDown(std::uint32_t a, std::uint32_t b) {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(a) || keys.IsKeyDown(b);
}

bool IsAltDown() {
    return IsDown(platform::scan::kLeftAlt, platform::scan::kRightAlt);
}

bool IsShiftDown() {
    return IsDown(platform::scan::kLeftShift, platform::scan::kRightShift);
}

bool IsCtrlDown() {
    return IsDown(platform::scan::kLeftCtrl, platform::scan::kRightCtrl);
}

}  // namespace

// --- Construction ---------------------------------------------------------------------------

CScreenWindow::CScreenWindow(CFrameInterface* target, CFont* font)
    : CJWindow(nullptr, kScreenWindowTitle) {
    // The first window built becomes the one Get() answers; another built while it lives does not
    // replace it, and the destructor clears the pointer only for the window that holds it.
    if (!s_ScreenWindow)
        s_ScreenWindow = this;
    // The answer is kept for the destructor, which hands it back to SetCursorVisible.
    m_CursorWasVisible = CInputState::Get().ShowCursor();
    if (font)
        SetDefaultGuiFont(font);
    SetActive(true);
    WindowManager::Get().ResetKeys(false);
    WindowManager::Get().ClearTypedKeys(false);
    m_Proxy = std::make_unique<COffsetClippedProxyFrame>(target);
    // The proxy already has the target; this call records it in m_Target and sizes the window to
    // it.
    SetTargetFrame(target);
}

CScreenWindow::~CScreenWindow() {
    CInputState::Get().SetCursorVisible(m_CursorWasVisible);
    WindowManager::Get().ResetKeys(false);
    WindowManager::Get().ClearTypedKeys(false);
    if (s_ScreenWindow == this)
        s_ScreenWindow = nullptr;
    // The tree goes while this window is still whole, so nothing reaches a half-built root.
    while (GetFirstChild())
        GetFirstChild()->Destroy();
    m_Proxy.reset();
}

CScreenWindow* CScreenWindow::Get() {
    return s_ScreenWindow;
}

CJWindow* GetApplicationRootWindow() {
    CGameBase* application = GetApplication();
    // Null without an application, and also when its screen window is not a toolkit window.
    return application != nullptr ? dynamic_cast<CJWindow*>(application->GetScreenWindow())
                                  : nullptr;
}

void CScreenWindow::SetTargetFrame(CFrameInterface* frame) {
    m_Target = frame;
    // Without a frame the window shrinks to an empty rectangle, and Draw then returns at once.
    const IRect rect = frame ? frame->GetRect() : IRect{};
    SetRect(IRect{0, 0, rect.right, rect.bottom});
    if (m_Proxy)
        m_Proxy->SetTarget(frame);
}

// --- The input pump -------------------------------------------------------------------------

void CScreenWindow::Update(float seconds) {
    // Windows destroyed by any handler of this step are freed when the step is over.
    WindowDispatchScope dispatch;
    // Read once, so that every button in this step is measured against the same time.
    const std::uint32_t now = GetTickCountMs();
    // The move goes first, so that the windows know where the pointer is before a wheel step or
    // press arrives there.
    ProcessMouseMove();
    CInputState& input = CInputState::Get();
    IntPoint point;
    input.GetMousePoint(point);

    if (const int steps = input.TakeWheelNotches())
        OnMouseWheel(steps, point);

    std::uint32_t buttons = input.GetMouseButtons();
    // Must run before DispatchButtons, because it edits the button set from which the presses are
    // worked out.
    DispatchDoubleClicks(buttons, point);
    DispatchButtons(buttons, point, now);
    // The set is stored as edited, so the next update compares with what DispatchButtons was
    // given.
    s_PreviousButtons = buttons;
    DispatchTypedKeys();
    CJWindow::Update(seconds);
}

void CScreenWindow::DispatchDoubleClicks(std::uint32_t& buttons, IntPoint point) {
    CInputState& input = CInputState::Get();
    for (int b = 0; b < MouseButton::Count; ++b) {
        const std::uint32_t bit = 1u << b;
        if (!input.ConsumeDoubleClick(bit))
            continue;
        bool alsoPress = false;
        if (OnMouseDoubleClick(b, point, alsoPress) && !alsoPress) {
            // Taking the bit out keeps DispatchButtons from sending a press for a double click
            // that a window has fully handled.
            buttons &= ~bit;
        } else {
            // The double click goes on as an ordinary press.
            input.PressButtons(bit);
            buttons |= bit;
        }
    }
}

void CScreenWindow::DispatchButtons(std::uint32_t buttons, IntPoint point, std::uint32_t now) {
    // With only button 0 down before (binary 01) and both down now (11), this leaves 10: button 1
    // alone is a new press.
    const std::uint32_t newlyDown = buttons & ~s_PreviousButtons;
    for (int b = 0; b < MouseButton::Count; ++b) {
        const std::uint32_t bit = 1u << b;
        AutoRepeat& repeat = m_Repeats[b];
        if (newlyDown & bit) {
            SetKeyboardFocusVisible(false);
            // The button and its cleared slot must be set before OnMouseDown, since a handler may
            // call SetAutoRepeat, which fills the slot of m_CurrentButton. Clearing it afterwards
            // would drop that request.
            m_CurrentButton = b;
            repeat.window = nullptr;
            repeat.repeated = false;
            OnMouseDown(b, point);
            RefreshCursor();
        } else if ((buttons & bit) && repeat.window && now > repeat.nextRepeat) {
            // Away from the window the repeats pause; the timing goes on.
            if (IsInsideRect(repeat.window->GetVisibleRect(), point))
                repeat.window->OnMouseRepeat(b, point);
            // Counted from now and not from the missed time, so a slow frame yields one repeat and
            // no burst to catch up.
            repeat.nextRepeat = now + repeat.interval;
            repeat.repeated = true;
        } else if ((s_PreviousButtons & bit) && !(buttons & bit)) {
            // Set before the handler so that WasAutoRepeated answers for the released button. The
            // window is dropped only after OnMouseUp, while the repeated flag stays until the next
            // press.
            m_CurrentButton = b;
            OnMouseUp(b, point);
            RefreshCursor();
            repeat.window = nullptr;
        }
    }
}

void CScreenWindow::DispatchTypedKeys() {
    WindowManager& keys = WindowManager::Get();
    // Code 0 means that no typed key is left.
    while (const std::uint32_t key = keys.PopTypedKey()) {
        // With Alt held, shortcuts come before the windows; without it, OnKeyDown tries them only
        // after the windows have declined the key, so that plain letters can reach a text field.
        if (IsAltDown() && HandleShortcutKey(key))
            continue;
        OnKeyDown(key);
        RefreshCursor();
    }
}

void CScreenWindow::ProcessMouseMove() {
    int x = 0;
    int y = 0;
    CInputState::Get().GetMouseXY(x, y);
    const IntPoint position{x, y};
    if (position == m_LastMouse)
        return;
    // From (100, 50) to (104, 47) the movement is (4, -3).
    const IntPoint movement{x - m_LastMouse.x, y - m_LastMouse.y};
    CSequence* cursor = nullptr;
    OnMouseMove(position, movement, cursor);
    ApplyCursor(cursor);
    m_LastMouse = position;
}

void CScreenWindow::RefreshCursor() {
    CSequence* cursor = nullptr;
    // A press, release or key can change what lies under a resting pointer, so the move is sent
    // again from the same place. OnMouseMove handlers must therefore accept a movement of (0, 0).
    OnMouseMove(m_LastMouse, IntPoint{0, 0}, cursor);
    ApplyCursor(cursor);
}

void CScreenWindow::ApplyCursor(CSequence* cursor) {
    CInputState& input = CInputState::Get();
    // When no window names a cursor the present one stays, and one already shown is not set again.
    if (cursor && cursor != input.GetCursorSequence())
        input.SetCursorSequence(cursor, true, false, false);
}

bool CScreenWindow::OnKeyDown(std::uint32_t key) {
    // The order decides who gets a key: the windows, the shortcuts, the message listeners and last
    // the clipboard. The first to answer true ends the search.
    if (CJWindow::OnKeyDown(key))
        return true;
    if (HandleShortcutKey(key))
        return true;
    CCharacterTypedMessage typed(key);
    if (CMessageListenerList::Get().Broadcast(typed))
        return true;
    return HandleClipboardKey(key);
}

bool CScreenWindow::HandleClipboardKey(std::uint32_t key) {
    constexpr bool kPerform = true;
    switch (key) {
    case kKeyCtrlC:
    case kKeyCtrlD:
        return Copy(kPerform);
    case kKeyInsert:
        // Shift is tested before Ctrl, so Insert with both held pastes; Insert with neither is
        // left unhandled.
        if (IsShiftDown())
            return Paste(kPerform);
        if (IsCtrlDown())
            return Copy(kPerform);
        return false;
    case kKeyDelete:
        return IsShiftDown() ? Cut(kPerform) : Delete(kPerform);
    case kKeyCtrlV:
        return Paste(kPerform);
    case kKeyCtrlX:
        return Cut(kPerform);
    default:
        return false;
    }
}

// --- Auto-repeat ----------------------------------------------------------------------------

void CScreenWindow::SetAutoRepeat(CJWindow* window, std::uint32_t delayMs,
                                  std::uint32_t intervalMs) {
    AutoRepeat& repeat = m_Repeats[m_CurrentButton];
    // A window that asks again while its repeat runs keeps its timing; otherwise repeated calls
    // would push the next repeat ever further away.
    if (repeat.window == window)
        return;
    // Zero selects the keyboard's own timing, here 500 ms for the delay and 33 ms for the
    // interval, so it cannot be used to ask for an immediate repeat.
    if (delayMs == 0)
        delayMs = static_cast<std::uint32_t>(GetKeyboardRepeatDelay() * 1000.0f);
    if (intervalMs == 0)
        intervalMs = static_cast<std::uint32_t>(GetKeyboardRepeatInterval() * 1000.0f);
    repeat.window = window;
    repeat.interval = intervalMs;
    repeat.nextRepeat = GetTickCountMs() + delayMs;
}

bool CScreenWindow::WasAutoRepeated() const {
    // The flag outlives the release, so a mouse-up handler can tell a held button that has
    // repeated from a single click.
    return m_Repeats[m_CurrentButton].repeated;
}

void CScreenWindow::ForgetWindow(const CJWindow* window) {
    // The repeat slots and the tool tip hold plain pointers that they do not own, so a window must
    // be dropped here before it is freed, or the next repeat would call into it. One window may
    // hold the slots of several buttons.
    for (AutoRepeat& repeat : m_Repeats) {
        if (repeat.window == window)
            repeat = AutoRepeat{};
    }
    if (m_ToolTipOwner == window)
        m_ToolTipOwner = nullptr;
}

float CScreenWindow::GetKeyboardRepeatDelay() {
    constexpr float kThird = 1.0f / 3.0f;
    // Step 0 gives 0.25 s, step 1 gives 0.5 s and step 3 gives 1 s.
    return static_cast<float>(kKeyboardDelaySetting) * kThird * 0.75f + 0.25f;
}

float CScreenWindow::GetKeyboardRepeatInterval() {
    constexpr float kStep = 1.0f / 31.0f;
    // Speed 31 leaves only the constant, about 33 ms; speed 0 would give 0.4 s.
    return static_cast<float>(kFastestKeyboardSpeed - kKeyboardSpeedSetting) * kStep * 0.3666667f +
           0.0333333f;
}

// --- Tool tip -------------------------------------------------------------------------------

bool CScreenWindow::ShowToolTip(IntPoint /*point*/) {
    // The screen has no tip of its own, so being asked for one takes the current tip away.
    ClearToolTip();
    return true;
}

void CScreenWindow::ClearToolTip() {
    // The empty text passes the same-text test in SetToolTip, clears the tip there and stops
    // before the null owner is used.
    SetToolTip(false, nullptr, -1, DString(), 0, 0, 0);
}

void CScreenWindow::SetToolTip(bool /*flag*/, CJWindow* owner, int highlightStart,
                               const DString& text, int x, int y, int highlightLength) {
    // The same text again changes nothing, even with another owner or position, so a tip stays
    // where it first appeared while the mouse moves on.
    if (text.IsNotEmpty() && text == m_ToolTipText)
        return;
    // The old tip is cleared before the new one is checked, so a request without text, owner or
    // font leaves no tip.
    m_HighlightOn = false;
    m_ToolTipText.Empty();
    m_WrappedToolTip.Empty();
    m_ToolTipOwner = nullptr;
    if (text.IsEmpty() || !owner || !owner->GetFont())
        return;

    m_ToolTipOwner = owner;
    m_ToolTipFont = owner->GetFont();
    const ColorValue& fill = *owner->GetColour0();
    // Only a fully transparent fill is made opaque, so that the text has a background; a partly
    // transparent one is kept.
    m_ToolTipFill = fill.GetAlpha() == 0
                        ? ColorValue(fill.GetRed(), fill.GetGreen(), fill.GetBlue(), 255)
                        : fill;
    m_ToolTipOutline = *owner->GetColour2();
    m_ToolTipText = text;

    // An x of -1 asks for a place by the pointer, and y is then ignored. With the mouse at (200,
    // 100), a cursor 32 high puts the tip at (200, 132), no cursor at (200, 120).
    if (x == -1) {
        const IntPoint mouse = CInputState::Get().GetMousePosition();
        int below = kNoCursorHeight;
        if (const CSequence* cursor = CInputState::Get().GetCursorSequence()) {
            IRect bounds;
            below = cursor->GetBounds(&bounds)->Height();
        }
        x = mouse.x;
        y = mouse.y + below;
    }

    CFont& font = *m_ToolTipFont;
    // On a screen 1024 wide this is 819, the fraction being cut off.
    const auto wrapWidth =
        static_cast<std::uint32_t>(kToolTipWrapFraction * static_cast<float>(GetWidth()));
    font.InsertLineBreaks(m_WrappedToolTip, text, wrapWidth);
    m_ToolTipRect = IRect{
        x, y, x + static_cast<int>(font.GetMultiLineTextWidth(m_WrappedToolTip)),
        y + static_cast<int>(font.GetMultiLineTextHeight(m_WrappedToolTip, kToolTipLineSpacing))};
    if (highlightStart != -1) {
        m_HighlightOn = true;
        // The highlight is kept relative to the tip's corner, so it stays right when
        // KeepToolTipOnScreen moves the rectangle. A font 12 high puts the line at 13, and the tip
        // is then made at least 15 high to hold it.
        m_HighlightY = static_cast<int>(font.GetHeight()) + 1;
        m_HighlightStartX = static_cast<int>(font.GetTextWidth(text, highlightStart));
        m_HighlightEndX =
            static_cast<int>(font.GetTextWidth(text, highlightStart + highlightLength));
        if (m_ToolTipRect.Height() < m_HighlightY + 2)
            m_ToolTipRect.bottom = m_ToolTipRect.top + m_HighlightY + 2;
    }
    // Comes last because the highlight may have made the rectangle taller.
    KeepToolTipOnScreen();
}

void CScreenWindow::KeepToolTipOnScreen() {
    IRect& r = m_ToolTipRect;
    auto move = [&r](int dx, int dy) {
        r = IRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    };
    const IRect& screen = *GetRect();
    // Moving keeps the size: on a screen 800 wide, a tip from 700 to 820 goes to 677 to 797. The
    // left edge is tested after the right one, so a tip too wide for both keeps its beginning in
    // view.
    if (r.right > screen.right - kToolTipEdgeGap)
        move(screen.right - kToolTipEdgeGap - r.right, 0);
    if (r.left < kToolTipLeftGap)
        move(kToolTipLeftGap - r.left, 0);
    if (r.bottom > screen.bottom - kToolTipEdgeGap)
        move(0, screen.bottom - kToolTipEdgeGap - r.bottom);
}

// --- Drawing --------------------------------------------------------------------------------

void CScreenWindow::DrawScreen() {
    if (IsShown() && m_Proxy)
        Draw(*m_Proxy);
}

void CScreenWindow::Draw(COffsetClippedProxyFrame& /*frame*/) {
    // The frame passed in is not used: drawing always goes through the window's own proxy, so both
    // it and the target must exist.
    if (!m_Target || !m_Proxy)
        return;
    // A display-mode change may have resized the screen.
    if (m_Target->GetRect().right != GetRect()->right)
        SetTargetFrame(m_Target);
    CJWindow::Draw(*m_Proxy);
    // Drawing the tree can leave the proxy with another window's offset and clip, so both are set
    // back to the whole screen. The tip is drawn after the tree and so lies over every window.
    m_Proxy->SetOffset(GetScreenRect().left, GetScreenRect().top);
    m_Proxy->SetClipRect(IRect{0, 0, GetContentWidth(), GetContentHeight()});
    DrawToolTip();
}

void CScreenWindow::DrawToolTip() {
    // Empty text is what marks the tip as absent; the owner is not consulted here.
    if (m_ToolTipText.IsEmpty() || !m_ToolTipFont)
        return;
    COffsetClippedProxyFrame& frame = *m_Proxy;
    const IRect& r = m_ToolTipRect;
    frame.FillRect(IRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, m_ToolTipFill);
    frame.DrawRectOutline(IRect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2},
                          m_ToolTipOutline);
    m_ToolTipFont->DrawMultiLineText(frame, r.left, r.top, m_WrappedToolTip, kToolTipLineSpacing, 0,
                                     nullptr);
    if (m_HighlightOn) {
        // The line takes its colour from the screen window, while fill and outline were copied
        // from the tip's owner.
        frame.DrawLine(r.left + m_HighlightStartX, r.top + m_HighlightY, r.left + m_HighlightEndX,
                       r.top + m_HighlightY, GetColour(2));
    }
}

void CScreenWindow::OpenPopupMenu(CJPopupMenu* menu, bool centred) {
    OpenPopup(menu, centred ? Placement::Centred : Placement::None);
}
