// The pump and the game window's handler over the headless back end: what each event records,
// the display-mode switch, the close request and the inactive pump's wait.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/main_loop.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "support/app/shell_fixture.h"

using namespace std::chrono_literals;
using fixtures::ShellTest;
using platform::EventKind;

namespace {

constexpr std::uint32_t kKeyF3 = 0x3D, kKeyF12 = 0x58, kKeyF5 = 0x3F;
constexpr std::uint32_t kKeyUp = platform::scan::kExtended | 0x48;

int g_HookCalls = 0;
// Claims only the quit event; other kinds are counted and passed on. The value 7 is what the
// window handler must return for a claimed event.
void TakeQuit(const platform::Event& event, WindowHookResult& result) {
    ++g_HookCalls;
    result.handled = event.kind == EventKind::Quit;
    result.value = 7;
}
// Leaves the result untouched, so it never stops an event.
void CountCall(const platform::Event&, WindowHookResult&) {
    ++g_HookCalls;
}

// Empties the typed ring, which pops 0 once nothing is left, so a second call shows only what was
// typed in between.
std::vector<std::uint32_t> PopAllTyped() {
    std::vector<std::uint32_t> codes;
    while (std::uint32_t code = WindowManager::Get().PopTypedKey())
        codes.push_back(code);
    return codes;
}

using MessagePump = ShellTest;

}  // namespace

TEST_F(MessagePump, SpecialKeysQueueTheirEngineCodes) {
    // The last four keys have no engine code of their own and translate to 0.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {kKeyF5, kEngineKeyF5},   {kKeyUp, kEngineKeyUp}, {kKeyF3, 0}, {kKeyF12, 0}, {0x1E, 0},
        {platform::scan::kTab, 0}};
    for (auto [scan, code] : cases)
        EXPECT_EQ(TranslateKey(scan), code) << std::hex << scan;

    // Tab alone translates to 0, so the code expected below can come only from Ctrl being down
    // when Tab is handled.
    m_Events->PressKey(platform::scan::kLeftCtrl);
    m_Events->TapKey(platform::scan::kTab);
    m_Events->ReleaseKey(platform::scan::kLeftCtrl);
    ProcessSystemEvents();
    const std::vector<std::uint32_t> typed = PopAllTyped();
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.front(), kEngineKeyCtrlTab);
}

TEST_F(MessagePump, AutoRepeatQueuesTheCodeAgainWhileTheKeyStaysDown) {
    // Two presses with no release between them stand for auto-repeat, and each queues the code.
    m_Events->PressKey(kKeyF5);
    m_Events->PressKey(kKeyF5);
    ProcessSystemEvents();
    EXPECT_EQ(PopAllTyped(), (std::vector<std::uint32_t>{kEngineKeyF5, kEngineKeyF5}));
    EXPECT_TRUE(WindowManager::Get().IsKeyDown(kKeyF5));
}

TEST_F(MessagePump, MouseBeyondTheTopLeftRecordsZero) {
    // Only the negative coordinate is raised to zero; y keeps its 40.
    platform::Event move{.kind = EventKind::MouseMoved, .x = -12, .y = 40};
    m_Events->Inject(move);
    ProcessSystemEvents();
    EXPECT_EQ(CInputState::Get().GetMousePosition(), (IntPoint{0, 40}));
}

TEST_F(MessagePump, AQuickClickReachesTheNextUpdate) {
    fixtures::RecordingApplication& application = StartApplication();
    (void)RunMainLoopPass();
    // Updates from the first pass are dropped, so the list holds only what follows the click.
    application.updates.clear();
    // Press and release are both queued before the next pass, so the pump handles them together.
    // The update after it must still see the button down, and the one after that must not.
    m_Events->Click(300, 200);
    Advance(20ms);
    (void)RunMainLoopPass();
    ASSERT_EQ(application.updates.size(), 1u);
    EXPECT_EQ(application.updates[0].buttons, CInputState::kLeft);
    Advance(20ms);
    (void)RunMainLoopPass();
    ASSERT_EQ(application.updates.size(), 2u);
    EXPECT_EQ(application.updates[1].buttons, 0u);
}

TEST_F(MessagePump, AltEnterSwitchesBothWays) {
    fixtures::RecordingApplication& application = StartApplication();
    platform::HeadlessWindow& window = *m_Backend->GetHeadlessWindow();
    ASSERT_TRUE(window.IsFullScreen());  // the option's default
    WindowManager& keys = WindowManager::Get();
    // The window starts in full screen, so the first round leaves it and the second returns to it.
    for (bool fullScreenAfter : {false, true}) {
        m_Events->PressKey(platform::scan::kLeftAlt);
        // Held long enough to repeat.
        m_Events->PressKey(platform::scan::kEnter);
        // The second press is a repeat within the same hold and must not switch back: four presses
        // over the two rounds make two mode changes.
        m_Events->PressKey(platform::scan::kEnter);
        m_Events->ReleaseKey(platform::scan::kEnter);
        m_Events->ReleaseKey(platform::scan::kLeftAlt);
        ProcessSystemEvents();
        EXPECT_EQ(window.IsFullScreen(), fullScreenAfter);
        // The shell took the key: no screen sees it pressed or typed.
        EXPECT_FALSE(keys.ConsumeKeyPress(platform::scan::kEnter));
        EXPECT_TRUE(PopAllTyped().empty());
    }
    EXPECT_EQ(application.modeChanges, 2);
    // A plain Enter changes nothing, and reaches the screens, also as it repeats.
    m_Events->PressKey(platform::scan::kEnter);
    m_Events->PressKey(platform::scan::kEnter);
    m_Events->ReleaseKey(platform::scan::kEnter);
    ProcessSystemEvents();
    EXPECT_EQ(application.modeChanges, 2);
    EXPECT_TRUE(keys.ConsumeKeyPress(platform::scan::kEnter));
    // Each press of a plain Enter types its code 13, the repeat included.
    EXPECT_EQ(PopAllTyped(), (std::vector<std::uint32_t>{13, 13}));
}

TEST_F(MessagePump, ClosingOnlyRequestsTheEndAndTheLoopStops) {
    // A close request is never taken back, so it is made in a child process, which answers
    // through its exit code.
    auto closeAndRun = [this] {
        // Runs in the child process of EXPECT_EXIT, so the close request made here does not reach
        // the other tests.
        StartApplication();
        m_Backend->Close();
        RunMainLoopUntilClosed();
        // Nothing was deleted from inside the pump.
        const bool deletedNothing = GetApplication() == m_Application;
        std::fprintf(stderr, "close requested: %d, application kept: %d\n", IsCloseRequested(),
                     deletedNothing);
        // _Exit ends the child at once, without destructors or exit handlers, so the exit code
        // depends on these two conditions alone.
        std::_Exit(IsCloseRequested() && deletedNothing ? EXIT_SUCCESS : EXIT_FAILURE);
    };
    EXPECT_EXIT(closeAndRun(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST_F(MessagePump, AnApplicationStartedAfterAClosedOneRunsUntilAskedAnew) {
    StartApplication();
    m_Backend->Close();
    RunMainLoopUntilClosed();
    ASSERT_TRUE(IsCloseRequested());
    // Deleting the application clears the close request. Without that, the loop of the next
    // application would end as soon as it started.
    DeleteApplication();
    EXPECT_FALSE(IsCloseRequested());
    StartApplication();
    (void)RunMainLoopPass();
    EXPECT_FALSE(IsCloseRequested());
}

TEST_F(MessagePump, AHookThatHandlesStopsLaterHooksAndTheHandler) {
    g_HookCalls = 0;
    // Hooks run in the order they were added, so TakeQuit sees each event before CountCall does.
    AddWindowHook(&TakeQuit);
    AddWindowHook(&CountCall);
    EXPECT_EQ(GameWindowProc(platform::Event{.kind = EventKind::Quit}), 7u);
    // One call, not two: the claimed quit reached neither the second hook nor the handler, so no
    // close was requested.
    EXPECT_EQ(g_HookCalls, 1);
    EXPECT_FALSE(IsCloseRequested());
    (void)GameWindowProc(platform::Event{.kind = EventKind::FocusGained});
    // Nobody claims the focus event, so both hooks run and the count goes from 1 to 3.
    EXPECT_EQ(g_HookCalls, 3);
    // With the claiming hook gone, the same quit event passes CountCall and reaches the handler,
    // which records the request.
    RemoveWindowHook(&TakeQuit);
    (void)GameWindowProc(platform::Event{.kind = EventKind::Quit});
    EXPECT_TRUE(IsCloseRequested());
    // Hooks outlive the test unless removed, and this one would go on counting events in later
    // tests.
    RemoveWindowHook(&CountCall);
}

TEST_F(MessagePump, InactivePumpWaitsOncePerCall) {
    fixtures::RecordingApplication& application = StartApplication();
    m_Backend->SetFocus(false);
    // Several events are queued while the window is inactive, to show that the wait belongs to the
    // call and not to each event: all of them are handled within 100 ticks.
    for (int i = 0; i < 5; ++i)
        m_Events->MoveMouse(i, i);
    const std::uint32_t start = platform::Clock::GetTicks();
    ProcessSystemEvents();
    EXPECT_LE(platform::Clock::GetTicks() - start, 100u);
    EXPECT_TRUE(m_Events->IsEmpty());

    // An inactive application waits 100 ticks per call, or just 1 when it is set to run in the
    // background.
    const struct {
        bool background;
        std::uint32_t wait;
    } cases[] = {{false, 100}, {true, 1}};
    for (const auto& c : cases) {
        application.SetRunInBackground(c.background);
        // The queue is already empty, so the difference measures the wait alone.
        const std::uint32_t before = platform::Clock::GetTicks();
        ProcessSystemEvents();
        EXPECT_EQ(platform::Clock::GetTicks() - before, c.wait);
    }
}

TEST_F(MessagePump, LosingFocusResetsTheKeysAndEndsTheCapture) {
    StartApplication();
    m_Events->PressKey(0x1E);
    // The key press is pumped before focus is lost; otherwise there would be no mark for the focus
    // change to clear.
    ProcessSystemEvents();
    CInputState::Get().BeginCapture();
    m_Backend->SetFocus(false);
    ProcessSystemEvents();
    EXPECT_FALSE(WindowManager::Get().IsKeyDown(0x1E));
    EXPECT_FALSE(CInputState::Get().IsCapturing());
    EXPECT_FALSE(IsWindowActive());
}
