#include "app/message_pump.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/shell_services.h"
#include "app/shell_zones.h"
#include "app/window_manager.h"
#include "platform/backend.h"
#include "platform/keyboard.h"

namespace {

using platform::Event;
using platform::EventKind;
namespace scan = platform::scan;

// How long an inactive pump waits for the first event: briefly while the game runs on behind
// other windows, long enough otherwise to cost nothing.
constexpr std::uint32_t kBackgroundWaitMilliseconds = 1;
constexpr std::uint32_t kInactiveWaitMilliseconds = 100;

bool g_Pumping = false;
// The key whose press the shell took, while it repeats, and whether the event before this one was
// that press (whose character the shell then takes too).
std::uint32_t g_TakenKey = 0;
bool g_TookKeyPress = false;

std::vector<WindowHook>& Hooks() {
    static std::vector<WindowHook> hooks;
    return hooks;
}

struct KeyCode {
    std::uint32_t scan;
    std::uint32_t code;
};

constexpr KeyCode kKeyCodes[] = {
    {0x3F, kEngineKeyF5},
    {scan::kExtended | 0x47, kEngineKeyHome},
    {scan::kExtended | 0x48, kEngineKeyUp},
    {scan::kExtended | 0x49, kEngineKeyPageUp},
    {scan::kExtended | 0x50, kEngineKeyDown},
    {scan::kExtended | 0x4B, kEngineKeyLeft},
    {scan::kExtended | 0x4D, kEngineKeyRight},
    {scan::kExtended | 0x4F, kEngineKeyEnd},
    {scan::kExtended | 0x51, kEngineKeyPageDown},
    {scan::kExtended | 0x52, kEngineKeyInsert},
    {scan::kExtended | 0x53, kEngineKeyDelete},
    {0x3B, kEngineKeyF1},
    {0x3E, kEngineKeyF4},
    {0x41, kEngineKeyF7},
    {0x42, kEngineKeyF8},
    {scan::kF10, kEngineKeyF10},
    {0x57, kEngineKeyF11},
    {0x40, kEngineKeyF6},
    {0x43, kEngineKeyF9},
    {0x3C, kEngineKeyF2},
};

bool IsAltDown() {
    const WindowManager& keys = WindowManager::Get();
    return (keys.GetKeyState(scan::kLeftAlt) | keys.GetKeyState(scan::kRightAlt)) &
           WindowManager::kDown;
}

bool IsCtrlDown() {
    const WindowManager& keys = WindowManager::Get();
    return (keys.GetKeyState(scan::kLeftCtrl) | keys.GetKeyState(scan::kRightCtrl)) &
           WindowManager::kDown;
}

bool IsFocused() {
    return IsWindowActive() && !IsWindowMinimised();
}

bool TakeEvent(platform::EventSource& events, Event& event, bool first) {
    if (!first || IsFocused())
        return events.Poll(event);
    // Inactive: one wait per call, then whatever else is waiting without delay.
    const CGameBase* application = GetApplication();
    const std::uint32_t wait = application && application->RunsInBackground()
                                   ? kBackgroundWaitMilliseconds
                                   : kInactiveWaitMilliseconds;
    const bool got = events.Wait(event, wait);
    if (const platform::Window* window = GetGameWindow())
        SetWindowMinimised(window->IsMinimised());
    return got;
}

void OnActivation() {
    CGameBase* application = GetApplication();
    if (application) {
        (void)application->SetFocused(IsFocused());
        WindowManager::Get().ResetKeys(true);
        application->ResetRateMeters();
    }
    if (!IsFocused())
        CInputState::Get().EndCapture();
}

void OnMinimiseChange(bool minimised) {
    SetWindowMinimised(minimised);
    if (CGameBase* application = GetApplication())
        (void)application->SetFocused(IsFocused());
}

void ToggleDisplayMode() {
    ShellScreen& screen = GetShellScreen();
    if (!screen.IsEnabled())
        return;
    // Either switch tells the application.
    if (screen.IsFullScreen())
        SwitchToWindowed();
    else
        SwitchToFullScreen();
}

bool IsEnter(std::uint32_t key) {
    return key == scan::kEnter || key == scan::kPadEnter;
}

bool IsDisplayModeKey(const Event& event) {
    return event.kind == EventKind::KeyDown && IsEnter(event.scanCode) && IsAltDown();
}

// A key combination that the shell answers (Alt+Enter) reaches neither the key states nor the
// typed keys, nor do the character its press types and its auto-repeat: the Enter of a mode
// switch must not also answer a screen. Its release only finds the key up.
bool IsTakenByShell(const Event& event) {
    const bool afterTakenPress = std::exchange(g_TookKeyPress, false);
    switch (event.kind) {
    case EventKind::KeyDown:
        if (IsDisplayModeKey(event) || (event.repeat && event.scanCode == g_TakenKey)) {
            g_TakenKey = event.scanCode;
            g_TookKeyPress = true;
            return true;
        }
        if (event.scanCode == g_TakenKey)
            g_TakenKey = 0;  // pressed anew, by itself
        return false;
    case EventKind::KeyUp:
        if (event.scanCode == g_TakenKey)
            g_TakenKey = 0;
        return false;
    case EventKind::CharacterTyped:
        return afterTakenPress;
    default:
        return false;
    }
}

}  // namespace

void AddWindowHook(WindowHook hook) {
    Hooks().push_back(hook);
}

void RemoveWindowHook(WindowHook hook) {
    std::vector<WindowHook>& hooks = Hooks();
    const auto found = std::ranges::find(hooks, hook);
    if (found != hooks.end())
        hooks.erase(found);
}

std::uint32_t TranslateKey(std::uint32_t key) {
    if (key == scan::kTab)
        return IsCtrlDown() ? std::uint32_t{kEngineKeyCtrlTab} : 0u;
    for (const KeyCode& entry : kKeyCodes) {
        if (entry.scan == key)
            return entry.code;
    }
    return 0;
}

void ProcessSystemEvents() {
    if (g_Pumping)
        return;
    ProfileZoneScope zone(GetShellZone(ShellZone::ProcessSystemEvents));
    g_Pumping = true;
    platform::EventSource& events = platform::GetBackend().GetEvents();
    Event event;
    for (bool first = true; TakeEvent(events, event, first); first = false) {
        if (!IsTakenByShell(event))
            RecordInputEvent(event);
        (void)GameWindowProc(event);
    }
    g_Pumping = false;
}

void RecordInputEvent(const Event& event) {
    CInputState& input = CInputState::Get();
    WindowManager& keys = WindowManager::Get();
    switch (event.kind) {
    case EventKind::Wheel:
        input.AddWheel(event.wheelNotches);
        break;
    case EventKind::MouseMoved:
        input.SetMoveButtons(event.buttons);
        input.SetMousePosition(std::max(event.x, 0), std::max(event.y, 0));
        input.OnMouseInClient();
        break;
    case EventKind::MouseDown:
        input.PressButtons(event.buttons);
        break;
    case EventKind::MouseUp:
        input.ReleaseButtons(event.buttons);
        break;
    case EventKind::MouseDoubleClick:
        input.DoubleClickButtons(event.buttons);
        break;
    case EventKind::KeyDown:
        keys.QueueTypedKey(TranslateKey(event.scanCode));
        keys.KeyDown(event.scanCode);
        break;
    case EventKind::KeyUp:
        keys.KeyUp(event.scanCode);
        break;
    case EventKind::CharacterTyped:
        keys.QueueTypedKey(event.character);
        break;
    case EventKind::ContextMenu:
        keys.QueueTypedKey(kEngineKeyContextMenu);
        break;
    default:
        break;
    }
}

std::uint32_t GameWindowProc(const Event& event) {
    WindowHookResult result;
    // By index: a hook may add or remove hooks.
    for (std::size_t i = 0; i < Hooks().size(); ++i) {
        Hooks()[i](event, result);
        if (result.handled)
            return result.value;
    }
    switch (event.kind) {
    case EventKind::Quit:
        // Only noted here: the loops that run end when they see it, and the shell shuts down
        // from the top, never from inside a pump that the application itself may be running.
        RequestClose();
        break;
    case EventKind::FocusGained:
    case EventKind::FocusLost:
        SetWindowActive(event.kind == EventKind::FocusGained);
        OnActivation();
        break;
    case EventKind::Minimised:
    case EventKind::Restored:
        OnMinimiseChange(event.kind == EventKind::Minimised);
        break;
    case EventKind::MouseEntered:
    case EventKind::MouseMoved:
        CInputState::Get().UpdateSystemCursor();
        break;
    case EventKind::MouseLeft:
        CInputState::Get().OnMouseOutsideClient();
        break;
    case EventKind::KeyDown:
        // On the press: desktops differ in which of the two keys they let go first.
        if (IsDisplayModeKey(event) && !event.repeat)
            ToggleDisplayMode();
        break;
    default:
        break;
    }
    return 0;
}
