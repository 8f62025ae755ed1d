// How input travels down the window tree: presses, releases, moves, the wheel, keys and the
// clipboard operations; mouse capture, keyboard focus, modality, cursors and tool tips.
//
// Every routing loop visits the children front to back and stops after a modal child, so the
// windows behind a modal window get nothing.

#include <cstdint>

#include "app/gui/screen_window.h"
#include "app/gui/scroll_bar.h"
#include "app/gui/toolkit_state.h"
#include "app/input_state.h"
#include "app/start_up_loading.h"
#include "app/window_manager.h"
#include "frames/sequences/sequence_library.h"
#include "platform/keyboard.h"

namespace {

// Passes input from a window to its children first and lets the window act itself when none of
// them takes it. A handler that answers true ends the search, and a press accepted through
// OnMouseDrag captures the button, so later moves and the release go to that window. The front
// child is also the one that carries the activation, which is why SetFocusWindow reorders the
// children and why keys and Tab start from the front. Cursors and the visibility of the keyboard
// focus are held in the shared toolkit state.
constexpr std::uint32_t kKeyTab = 9;
constexpr std::uint32_t kKeyEscape = 27;

bool IsShiftDown() {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(platform::scan::kLeftShift) ||
           keys.IsKeyDown(platform::scan::kRightShift);
}

void ApplyCursorIfNew(CSequence* cursor) {
    CInputState& input = CInputState::Get();
    if (cursor && cursor != input.GetCursorSequence())
        input.SetCursorSequence(cursor, true, false, false);
}

}  // namespace

bool CJWindow::TakesPointer(const CJWindow* child) const {
    return child->IsShown() && child->m_Enabled;
}

// The visible rectangle is already cut by the ancestors, so a part scrolled or clipped out of view
// does not count as hit.
bool CJWindow::IsUnder(const CJWindow* child, IntPoint point) const {
    return IsInsideRect(child->m_VisibleRect, point);
}

// --- Mouse ----------------------------------------------------------------------------------

bool CJWindow::OnMouseDown(int button, IntPoint point) {
    bool raised = false;
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        // A hidden or disabled child is skipped before the modal test, so here it does not shut
        // off the windows behind it.
        if (!TakesPointer(child))
            continue;
        // A modal front child takes every press of its parent.
        const bool hit = IsUnder(child, point) || (child == m_FirstChild && child->m_Modal);
        if (hit) {
            // The child is raised before it gets the press, so its handler runs with the focus
            // already moved. The raised flag keeps a second child under the same point from being
            // raised if the first one declines.
            if (child != m_FirstChild && !raised && RaiseClickedChild()) {
                SetFocusWindow(child);
                raised = true;
            }
            if (child->OnMouseDown(button, point))
                return true;
        }
        if (child->m_Modal)
            break;
    }

    m_PressPoint = point;
    const bool wasActive = m_Active;
    CSequence* cursor = nullptr;
    const std::uint32_t bit = 1u << button;
    // The press is offered as a drag with no movement. If the answer is false, nothing is captured
    // and the caller goes on to other windows. Button 1 is passed as bit value 2.
    if (!OnMouseDrag(point, IntPoint{0, 0}, bit, cursor))
        return false;
    // A handler that took the activation away (it opened a popup) keeps no capture.
    if (!(wasActive && !m_Active)) {
        m_CapturedButtons = static_cast<std::uint8_t>(m_CapturedButtons | bit);
        ApplyCursorIfNew(cursor);
    }
    return true;
}

bool CJWindow::OnMouseUp(int button, IntPoint point) {
    const std::uint32_t bit = 1u << button;
    if (m_CapturedButtons & bit) {
        // The bit is cleared before the handler runs, so the handler already sees the button as
        // released. The pointer position is not tested, because a drag may end outside the window.
        m_CapturedButtons = static_cast<std::uint8_t>(m_CapturedButtons & ~bit);
        OnMouseDragEnd(point, bit);
        return true;
    }
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child->OnMouseUp(button, point))
            return true;
        if (child->m_Modal)
            break;
    }
    return false;
}

bool CJWindow::OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) {
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (!TakesPointer(child))
            continue;
        const bool hit = IsUnder(child, point) || (child == m_FirstChild && child->m_Modal);
        if (hit && child->OnMouseDoubleClick(button, point, alsoPress))
            return true;
        if (child->m_Modal)
            break;
    }
    return false;
}

bool CJWindow::OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) {
    // A capturing window gets the move before its children. If its drag handler answers false, the
    // move is still passed down.
    if (m_CapturedButtons && OnMouseDrag(point, movement, m_CapturedButtons, cursor))
        return true;
    if (OnMouseMoveChildren(point, movement, cursor))
        return true;
    return false;
}

bool CJWindow::OnMouseMoveChildren(IntPoint point, IntPoint movement, CSequence*& cursor) {
    bool hovered = false;
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (!child->IsShown() || !(child->m_Enabled || child->m_MovesWhileDisabled))
            continue;
        bool handled = false;
        if (IsUnder(child, point)) {
            if (!hovered) {
                hovered = true;
                // A window with children normally leaves the tip to them and shows its own at the
                // end of its own pass, when the pointer is over none of them.
                if (!child->HasChildren() || child->m_HoverWithChildren)
                    child->ShowToolTip(point);
                const IRect& origin = child->m_ScreenRect;
                // GetCursor takes a point relative to the child: a pointer at x 130 over a child
                // at 100 gives 30. The move that follows gets the same cursor variable, so a
                // deeper window can replace the choice.
                cursor = child->GetCursor(IntPoint{point.x - origin.left, point.y - origin.top});
                handled = child->OnMouseMove(point, movement, cursor);
            } else if (!RaiseClickedChild()) {
                // Only windows that do not raise let covered children see the pointer.
                handled = child->OnMouseMove(point, movement, cursor);
            }
        } else {
            // Every shown child follows the mouse, to track a drag for instance.
            handled = child->OnMouseMove(point, movement, cursor);
        }
        if (handled)
            return true;
        if (child->m_Modal)
            break;
    }
    if (m_FirstChild && !hovered && IsShown() && m_Enabled && IsInsideRect(m_VisibleRect, point))
        ShowToolTip(point);
    return false;
}

bool CJWindow::OnMouseDrag(IntPoint /*point*/, IntPoint /*movement*/, std::uint32_t /*buttons*/,
                           CSequence*& /*cursor*/) {
    return false;
}

bool CJWindow::OnMouseWheel(int steps, IntPoint point) {
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (TakesPointer(child) && (IsUnder(child, point) || child->m_Active) &&
            child->OnMouseWheel(steps, point))
            return true;
        if (child->m_Modal)
            break;
    }
    if (AreScrollBarsEnabled()) {
        if (m_Scroll->vertical && m_Scroll->vertical->OnMouseWheel(steps, point))
            return true;
        if (m_Scroll && m_Scroll->horizontal && m_Scroll->horizontal->OnMouseWheel(steps, point))
            return true;
    }
    return false;
}

// --- Keys and the clipboard operations ------------------------------------------------------

bool CJWindow::OnKeyDown(std::uint32_t key) {
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child->m_Active && child->IsShown() && child->m_Enabled && child->OnKeyDown(key))
            return true;
        if (child->m_Modal)
            break;
    }
    if (m_Active && key == kKeyTab) {
        // With fewer than two children there is nothing to switch to. Answering false lets a
        // window further up the active path handle Tab among its own children.
        if (!m_FirstChild || m_FirstChild == m_LastChild)
            return false;
        if (!IsShiftDown())
            return FocusNextChild();
        return FocusPrevChild();
    }
    if (key == kKeyEscape && m_CapturedButtons) {
        ReleaseMouseCapture();
        return true;
    }
    return false;
}

bool CJWindow::ForEachShownChild(bool (CJWindow::*operation)(bool), bool flag) {
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        // The first child that answers true ends the round, so one operation is not carried out
        // twice. Calling through the member pointer still reaches a child's override if the
        // operation is virtual.
        if (child->IsShown() && (child->*operation)(flag))
            return true;
        if (child->m_Modal)
            break;
    }
    return false;
}

bool CJWindow::Cut(bool flag) {
    return ForEachShownChild(&CJWindow::Cut, flag);
}

bool CJWindow::Copy(bool flag) {
    return ForEachShownChild(&CJWindow::Copy, flag);
}

bool CJWindow::Paste(bool flag) {
    return ForEachShownChild(&CJWindow::Paste, flag);
}

bool CJWindow::Delete(bool flag) {
    return ForEachShownChild(&CJWindow::Delete, flag);
}

// --- Focus ----------------------------------------------------------------------------------

void CJWindow::SetActive(bool active) {
    m_Active = active;
    // Only the front child follows, so the activation runs down a single path through the tree.
    if (m_FirstChild)
        m_FirstChild->SetActive(active);
    // Losing the activation ends a drag. The buttons are cleared before the callback, which gets
    // the old set as its argument.
    if (!active && m_CapturedButtons) {
        const std::uint32_t captured = m_CapturedButtons;
        m_CapturedButtons = 0;
        OnMouseCaptureLost(captured);
    }
}

void CJWindow::SetFocusWindow(CJWindow* child) {
    if (!child || child->m_Parent != this || child->m_Active)
        return;
    // The path above is activated first. That also activates the current front child, which is
    // switched off again below if another child is to take over. A root that is not active stays
    // so, and the child is then brought to the front without being activated.
    if (!m_Active && m_Parent)
        m_Parent->SetFocusWindow(this);
    if (child == m_FirstChild) {
        // Activating the path may already have activated the front child.
        if (m_Active && !child->m_Active)
            child->SetActive(true);
        return;
    }
    // This has to precede the rotation, after which m_FirstChild no longer names the window that
    // must lose the activation.
    if (m_Active)
        m_FirstChild->SetActive(false);
    RotateToFront(child);
    if (m_Active)
        child->SetActive(true);
}

// Searches the later siblings, then wraps to the start of the list and stops short of this window.
// Null therefore means that no other shown tab stop exists.
CJWindow* CJWindow::GetNextTabStop() const {
    for (CJWindow* w = m_NextSibling; w; w = w->m_NextSibling) {
        if (w->m_TabStop && w->IsShown())
            return w;
    }
    if (!m_Parent)
        return nullptr;
    for (CJWindow* w = m_Parent->m_FirstChild; w && w != this; w = w->m_NextSibling) {
        if (w->m_TabStop && w->IsShown())
            return w;
    }
    return nullptr;
}

CJWindow* CJWindow::GetPrevTabStop() const {
    for (CJWindow* w = m_PrevSibling; w; w = w->m_PrevSibling) {
        if (w->m_TabStop && w->IsShown())
            return w;
    }
    if (!m_Parent)
        return nullptr;
    for (CJWindow* w = m_Parent->m_LastChild; w && w != this; w = w->m_PrevSibling) {
        if (w->m_TabStop && w->IsShown())
            return w;
    }
    return nullptr;
}

bool CJWindow::FocusNextChild() {
    if (!m_FirstChild)
        return false;
    SetKeyboardFocusVisible(true);
    // The search starts at the front child because SetFocusWindow puts the focused window there.
    CJWindow* target = m_FirstChild->GetNextTabStop();
    if (!target)
        return false;
    SetFocusWindow(target);
    return true;
}

bool CJWindow::FocusPrevChild() {
    if (!m_FirstChild)
        return false;
    SetKeyboardFocusVisible(true);
    CJWindow* target = m_FirstChild->GetPrevTabStop();
    if (!target)
        return false;
    SetFocusWindow(target);
    return true;
}

void CJWindow::FocusFirstTabStop() {
    if (!m_FirstChild || (m_FirstChild->m_TabStop && m_FirstChild->IsShown()))
        return;
    ToolkitState& state = GetToolkitState();
    // The flag is raised only while the focus moves, so handlers that run during the switch see it
    // set. The earlier value is put back afterwards.
    const bool wasVisible = state.keyboardFocusVisible;
    state.keyboardFocusVisible = true;
    if (CJWindow* target = m_FirstChild->GetNextTabStop())
        SetFocusWindow(target);
    state.keyboardFocusVisible = wasVisible;
}

// --- Showing --------------------------------------------------------------------------------

void CJWindow::Show(bool shown, bool moveFocus) {
    if (m_Shown == shown)
        return;
    m_Shown = shown;
    if (!shown)
        FlushAllCachedWindows();
    OnShownChanged(shown);
    if (!moveFocus || !m_Parent)
        return;
    // When a window is hidden, the focus goes to the sibling behind it; without one it is left as
    // it is.
    if (shown)
        m_Parent->SetFocusWindow(this);
    else if (m_NextSibling)
        m_Parent->SetFocusWindow(m_NextSibling);
}

bool CJWindow::IsVisible() const {
    if (m_Parent && m_Shown)
        return m_Parent->IsVisible();
    return m_Shown;
}

bool CJWindow::IsFrameActive() const {
    return m_Parent ? m_Parent->IsFrameActive() : m_Active;
}

// --- Capture, popups, tool tips, auto-repeat ------------------------------------------------

void CJWindow::ReleaseMouseCapture() {
    CInputState::Get().WarpMouse(m_PressPoint.x, m_PressPoint.y);
    if (CScreenWindow* screen = CScreenWindow::Get())
        screen->ProcessMouseMove();
    // The buttons are still set up to this point, so a move that reaches OnMouseMove during
    // ProcessMouseMove is still treated as a drag, now back at the press point. They are read
    // afterwards, because handling that move may have changed them.
    const std::uint32_t captured = m_CapturedButtons;
    OnMouseCaptureLost(captured);
    m_CapturedButtons = 0;
}

void CJWindow::OpenPopup(CJWindow* window, Placement mode) {
    // The popup becomes a sibling of this window, so it is clipped by the parent and not by this
    // window. A window without a parent is its own host.
    CJWindow* host = m_Parent ? m_Parent : this;
    host->AddChildOnTop(window, mode, nullptr, kDefaultGap, kDefaultGap, 0);
}

void CJWindow::OpenModal(CJWindow* window, Placement mode) {
    if (!window)
        return;
    // Set before the window is added, so it is modal from the moment it joins the list.
    window->SetModal(true);
    OpenPopup(window, mode);
}

void CJWindow::ShowToolTipAt(bool flag, const DString& text, int x, int y) {
    ShowToolTipFor(flag, -1, text, x, y, 1);
}

void CJWindow::ShowToolTipFor(bool flag, int highlightStart, const DString& text, int x, int y,
                              int highlightLength) {
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetToolTip(flag, this, highlightStart, text, x, y, highlightLength);
}

bool CJWindow::ShowToolTip(IntPoint point) {
    // An unanswered request climbs to the parent, and at the root it ends with false.
    return m_Parent ? m_Parent->ShowToolTip(point) : false;
}

void CJWindow::StartAutoRepeat(std::uint32_t delayMs, std::uint32_t intervalMs) {
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetAutoRepeat(this, delayMs, intervalMs);
}

// The answer belongs to the screen as a whole; it is not tied to the window that asks.
bool CJWindow::WasAutoRepeated() {
    CScreenWindow* screen = GetScreenWindow();
    return screen && screen->WasAutoRepeated();
}

// --- Cursors --------------------------------------------------------------------------------

CSequence* CJWindow::GetCursor(IntPoint /*point*/) {
    return GetGuiCursor(0);
}

bool IsKeyboardFocusVisible() {
    return GetToolkitState().keyboardFocusVisible;
}

void SetKeyboardFocusVisible(bool visible) {
    GetToolkitState().keyboardFocusVisible = visible;
}

CSequence* GetGuiCursor(int id) {
    const auto& cursors = GetToolkitState().cursors;
    // An id out of range or without a sequence falls back to entry 0. That entry can be null too,
    // which ApplyCursorIfNew ignores.
    if (id < 0 || id >= kGuiCursorCount || !cursors[static_cast<std::size_t>(id)])
        return cursors[0];
    return cursors[static_cast<std::size_t>(id)];
}

void SetGuiCursor(int id, const char* sequenceName, ObjectLibraryBase* library) {
    if (id < 0 || id >= kGuiCursorCount)
        return;
    ObjectLibraryBase& source = library ? *library : GetSequenceLibrary();
    CSequence* sequence = nullptr;
    // The fallback to index 0 needs at least one entry. With an empty library, or an object that
    // is not a CSequence, null is stored over the earlier cursor, and GetGuiCursor then answers
    // entry 0 for this id.
    if (source.GetCount() > 0) {
        const int found = source.Find(sequenceName, VirtualArray::kNoHint);
        // The library answers its first entry for an index it does not hold.
        const std::uint32_t index = found < 0 ? 0u : static_cast<std::uint32_t>(found);
        CObject* object = source.LoadItem(index);
        if (object && object->IsKindOf(CSequence::SGetClassInfo()))
            sequence = static_cast<CSequence*>(object);
    }
    GetToolkitState().cursors[static_cast<std::size_t>(id)] = sequence;
}

void RegisterStandardGuiCursors() {
    for (const GuiCursorName& entry : GetGuiCursorNames())
        SetGuiCursor(static_cast<int>(entry.kind), entry.sequence, nullptr);
}
