// The headless back end: a test drives the game's window, events, sound and clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"

using namespace platform;

namespace {

// Empties the queue through Poll, which does not wait, so a second call returns just what was
// added since.
std::vector<Event> Drain(EventSource& events) {
    std::vector<Event> out;
    Event event;
    while (events.Poll(event))
        out.push_back(event);
    return out;
}

// One line per event, so that a failure shows the whole stream.
std::string Describe(const Event& e) {
    // Prints the fields that matter for each kind, with scan codes and characters in decimal: 0x1E
    // appears as "down 30". Kinds without a case of their own become "other", so an unexpected
    // event still shows up in the comparison.
    switch (e.kind) {
    case EventKind::KeyDown:
        return "down " + std::to_string(e.scanCode) + (e.repeat ? " repeat" : "");
    case EventKind::KeyUp:
        return "up " + std::to_string(e.scanCode);
    case EventKind::CharacterTyped:
        return "char " + std::to_string(e.character);
    case EventKind::ContextMenu:
        return "menu";
    case EventKind::MouseMoved:
        return "move " + std::to_string(e.x) + "," + std::to_string(e.y) + " " +
               std::to_string(e.buttons);
    case EventKind::MouseDown:
        return "press " + std::to_string(e.buttons);
    case EventKind::MouseUp:
        return "release " + std::to_string(e.buttons);
    case EventKind::MouseDoubleClick:
        return "double " + std::to_string(e.buttons);
    case EventKind::Wheel:
        return "wheel " + std::to_string(e.wheelNotches);
    case EventKind::FocusLost:
        return "focus lost";
    case EventKind::Quit:
        return "quit";
    default:
        return "other";
    }
}

std::vector<std::string> Describe(const std::vector<Event>& events) {
    std::vector<std::string> out;
    for (const Event& e : events)
        out.push_back(Describe(e));
    return out;
}

// The installed back end makes time manual for the whole process until it is closed.
class BackendClosedAtEnd {
public:
    BackendClosedAtEnd() = default;
    // Tests declare this guard first, so it is destroyed last, and it also runs when a failed
    // ASSERT leaves the test early. Without it, manual time would carry over into later tests.
    ~BackendClosedAtEnd() { CloseBackend(); }
    BackendClosedAtEnd(const BackendClosedAtEnd&) = delete;
    BackendClosedAtEnd& operator=(const BackendClosedAtEnd&) = delete;
};

}  // namespace

TEST(HeadlessBackend, DeliversInjectedKeysInOrderWithScanCodesAndLatinOneText) {
    const BackendClosedAtEnd closed;
    HeadlessBackend& backend = InstallHeadlessBackend();
    HeadlessEvents& input = backend.GetHeadlessEvents();
    input.TapKey(0x1E);                       // A
    // The bytes C3 A9 decode to U+00E9, which is 233. The euro sign is U+20AC, above 255, and is
    // dropped without an event.
    input.TypeText("a\xC3\xA9\xE2\x82\xAC");  // a, e acute, and a euro sign that Latin-1 lacks
    input.PressKey(scan::kLeftCtrl);
    input.TapKey(0x2E);  // C: Ctrl+C types 3
    input.ReleaseKey(scan::kLeftCtrl);
    input.PressKey(scan::kEnter);
    input.PressKey(scan::kEnter);  // held: the keyboard repeats
    input.ReleaseKey(scan::kEnter);
    input.TapKey(scan::kBackspace);
    input.TapKey(0x148);  // Up
    // The menu key adds a context menu event between its own press and release.
    input.TapKey(scan::kMenu);

    // Reads through GetBackend instead of the local reference, which also shows that the installed
    // back end is the one the game gets.
    EXPECT_EQ(
        Describe(Drain(GetBackend().GetEvents())),
        (std::vector<std::string>{"down 30",  "up 30",   "char 97",        "char 233",            //
                                  "down 29",  "down 46", "char 3",         "up 46",    "up 29",   //
                                  "down 28",  "char 13", "down 28 repeat", "char 13",  "up 28",   //
                                  "down 14",  "char 8",  "up 14",          "down 328", "up 328",  //
                                  "down 349", "menu",    "up 349"}));
}

TEST(HeadlessBackend, DeliversMouseEventsWithTheHeldButtons) {
    const BackendClosedAtEnd closed;
    HeadlessBackend& backend = InstallHeadlessBackend();
    ASSERT_NE(backend.OpenWindow("Parvel"), nullptr);
    HeadlessEvents& input = backend.GetHeadlessEvents();
    input.MoveMouse(10, 20);
    input.PressButton(kMouseRight);
    input.MoveMouse(30, 40);
    input.ReleaseButton(kMouseRight);
    // A double click expands to a move, a press, a release, a double click event in place of the
    // second press, and a last release.
    input.DoubleClick(5, 6);
    input.TurnWheel(-1.5f);
    backend.SetFocus(false);
    backend.Close();

    // Moves carry the buttons held at that moment, presses and releases the button that changed.
    // The wheel value has six decimals because std::to_string prints a float that way.
    EXPECT_EQ(Describe(Drain(backend.GetEvents())),
              (std::vector<std::string>{"move 10,20 0", "press 2", "move 30,40 2", "release 2",
                                        "move 5,6 0", "press 1", "release 1", "double 1",
                                        "release 1", "wheel -1.500000", "focus lost", "quit"}));
    EXPECT_FALSE(backend.GetWindow()->HasFocus());
}

TEST(HeadlessBackend, WaitingLetsManualTimePassAtOnce) {
    const BackendClosedAtEnd closed;
    HeadlessBackend& backend = InstallHeadlessBackend();
    ASSERT_TRUE(Clock::IsManual());
    const std::uint32_t start = Clock::GetTicks();
    Event event;
    // Ten minutes of an idle game loop.
    for (int i = 0; i < 6000; ++i)
        ASSERT_FALSE(backend.GetEvents().Wait(event, 100));
    // 6000 waits of 100 ms add up to 600,000 ms, all of it manual time.
    EXPECT_EQ(Clock::GetTicks() - start, 600'000u);

    // With an event already queued, Wait returns at once and time stands still. The press comes
    // out first; the release stays in the queue.
    backend.GetHeadlessEvents().TapKey(scan::kEscape);
    ASSERT_TRUE(backend.GetEvents().Wait(event, 100));
    EXPECT_EQ(event.scanCode, scan::kEscape);
    EXPECT_EQ(Clock::GetTicks() - start, 600'000u);
}

TEST(HeadlessBackend, KeepsThePresentedFrameAndWhatWasAskedOfTheWindow) {
    const BackendClosedAtEnd closed;
    HeadlessBackend& backend = InstallHeadlessBackend();
    EXPECT_EQ(backend.GetWindow(), nullptr);
    Window* window = backend.OpenWindow("Parvel");
    ASSERT_NE(window, nullptr);
    // A second request returns the open window and keeps its title.
    EXPECT_EQ(backend.OpenWindow("Other"), window);
    HeadlessWindow& headless = *backend.GetHeadlessWindow();
    EXPECT_EQ(headless.GetTitle(), "Parvel");
    ASSERT_EQ(window->Pixels().size(), std::size_t{kScreenWidth} * kScreenHeight);

    // Row 599, column 799. Drawing goes to a buffer of its own, and the presented frame stays
    // black until Present copies it over.
    window->Pixels()[kScreenWidth * 599 + 799] = 0x00FF8000;
    EXPECT_EQ(headless.GetPresentedFrame()[kScreenWidth * 599 + 799], 0u);
    ASSERT_TRUE(window->Present());
    window->Pixels()[0] = 0x123456;  // drawing on after the present changes nothing shown
    EXPECT_EQ(headless.GetPresentedFrame()[kScreenWidth * 599 + 799], 0x00FF8000u);
    EXPECT_EQ(headless.GetPresentedFrame()[0], 0u);
    EXPECT_EQ(headless.GetPresentCount(), 1);

    headless.RefuseFullScreen(true);
    // A refused switch returns false and leaves the window in the mode it had.
    EXPECT_FALSE(window->SetFullScreen(true));
    EXPECT_FALSE(window->IsFullScreen());
    headless.RefuseFullScreen(false);
    EXPECT_TRUE(window->SetFullScreen(true));
    EXPECT_TRUE(window->IsFullScreen());

    // Warping the pointer also queues a move event, just as a hand on the mouse would.
    window->WarpMouse(400, 300);
    Event event;
    ASSERT_TRUE(backend.GetEvents().Poll(event));
    EXPECT_EQ(Describe(event), "move 400,300 0");
}

TEST(HeadlessBackend, PullsSoundInTheDevicesBlocks) {
    const BackendClosedAtEnd closed;
    HeadlessBackend& backend = InstallHeadlessBackend();
    HeadlessAudio& audio = backend.GetHeadlessAudio();
    // One block is 100 frames of one 16-bit channel, so 200 bytes.
    const AudioFormat format{.rate = 22'050, .channels = 1, .framesPerBlock = 100};
    std::vector<std::size_t> blocks;
    std::int16_t next = 0;
    // The callback holds references to blocks and next, so both have to live until Stop. It writes
    // a running count with memcpy, since a byte span promises no alignment for 16-bit values.
    ASSERT_TRUE(backend.GetAudio().Start(format, [&](std::span<std::byte> block) {
        blocks.push_back(block.size());
        for (std::size_t i = 0; i + 1 < block.size(); i += 2, ++next)
            std::memcpy(&block[i], &next, 2);
    }));
    const std::vector<std::byte> sound = audio.PullFrames(250);
    // 250 frames split into blocks of 100, 100 and 50, which is 200, 200 and 100 bytes.
    EXPECT_EQ(blocks, (std::vector<std::size_t>{200, 200, 100}));
    std::int16_t last = 0;
    // Sample 249 starts at byte 498 of 500. Its value matches its index, so no block was lost,
    // repeated or put out of order.
    std::memcpy(&last, &sound[498], 2);
    EXPECT_EQ(last, 249);

    backend.GetAudio().Stop();
    EXPECT_FALSE(audio.IsRunning());
    EXPECT_TRUE(
        std::ranges::all_of(audio.PullFrames(10), [](std::byte b) { return b == std::byte{0}; }));
    // Still three blocks: the pull after Stop returned silence without calling the callback.
    EXPECT_EQ(blocks.size(), 3u);

    audio.SetDeviceAvailable(false);
    EXPECT_FALSE(backend.GetAudio().Start(format, [](std::span<std::byte>) {}));
    EXPECT_FALSE(audio.IsRunning());
}
