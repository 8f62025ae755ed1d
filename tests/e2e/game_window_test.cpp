// The real window on a virtual display: it shows its picture where the display shows it, and
// takes the mouse and the keys there, in a window and in full screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"
#include "support/e2e/child_program.h"
#include "support/e2e/screenshot.h"
#include "support/e2e/x_display.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kBackground = 0x203040;
constexpr std::uint32_t kTarget = 0x00C0FF;
constexpr int kTargetLeft = 600, kTargetTop = 400, kTargetSize = 40;

// A plain picture with one square to aim at.
void DrawTarget(Window& window) {
    std::ranges::fill(window.Pixels(), kBackground);
    for (int y = kTargetTop; y < kTargetTop + kTargetSize; ++y) {
        for (int x = kTargetLeft; x < kTargetLeft + kTargetSize; ++x)
            window.Pixels()[y * kScreenWidth + x] = kTarget;
    }
    ASSERT_TRUE(window.Present());
}

// The events of the player's input, leaving out the pointer's moves and the window's own.
constexpr EventKind kInputKinds[] = {EventKind::MouseDown, EventKind::MouseUp, EventKind::KeyDown,
                                     EventKind::KeyUp, EventKind::CharacterTyped};

// Gathers the window's events of the given kinds until `count` are in or the time is up.
std::vector<Event> Collect(std::size_t count, std::span<const EventKind> kinds = kInputKinds) {
    std::vector<Event> events;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (events.size() < count && std::chrono::steady_clock::now() < deadline) {
        Event event;
        if (GetBackend().GetEvents().Wait(event, 20) && std::ranges::count(kinds, event.kind))
            events.push_back(event);
    }
    return events;
}

// Lets the window settle (shown, focused, resized) while it keeps presenting.
void Settle(Window& window, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        Event event;
        (void)GetBackend().GetEvents().Wait(event, 20);
        (void)window.Present();
    }
}

class GameWindow : public testing::Test {
protected:
    void Open(int displayWidth, int displayHeight) {
        ASSERT_TRUE(m_Display.Start(displayWidth, displayHeight, true));
        InstallBackend(std::make_unique<SdlBackend>());
        m_Window = GetBackend().OpenWindow("Parvel Test");
        ASSERT_NE(m_Window, nullptr);
        DrawTarget(*m_Window);
        ASSERT_TRUE(fixtures::WaitUntil([&] {
            Settle(*m_Window, 50ms);
            return m_Window->HasFocus();
        }));
    }
    void TearDown() override { CloseBackend(); }

    fixtures::XDisplay m_Display;
    Window* m_Window = nullptr;
};

}  // namespace

TEST_F(GameWindow, ShowsItsPictureAndTakesAClickAndKeysThere) {
    Open(1024, 768);
    const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
    ASSERT_TRUE(shot);
    const fixtures::Box target = shot->Find(kTarget);
    ASSERT_EQ(target.width, kTargetSize);
    ASSERT_EQ(target.height, kTargetSize);
    // The rest of the window shows the background, right up to its corners.
    const int windowLeft = target.left - kTargetLeft, windowTop = target.top - kTargetTop;
    EXPECT_EQ(shot->At(windowLeft, windowTop), kBackground);
    EXPECT_EQ(shot->At(windowLeft + 799, windowTop + 599), kBackground);

    const int x = target.left + 5, y = target.top + 7;
    ASSERT_TRUE(m_Display.Drive({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    ASSERT_TRUE(m_Display.Drive({"key", "a", "ctrl+b", "Return", "Up"}));

    const std::vector<Event> events = Collect(13);
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events[0].kind, EventKind::MouseDown);
    EXPECT_EQ(events[0].buttons, kMouseLeft);
    EXPECT_EQ(events[0].x, kTargetLeft + 5);
    EXPECT_EQ(events[0].y, kTargetTop + 7);
    EXPECT_EQ(events[1].kind, EventKind::MouseUp);

    struct Expected {
        EventKind kind;
        int value;  // the scan code, or the character
    };
    const Expected keys[] = {
        {EventKind::KeyDown, 0x1E},
        {EventKind::CharacterTyped, 'a'},
        {EventKind::KeyUp, 0x1E},
        {EventKind::KeyDown, scan::kLeftCtrl},
        {EventKind::KeyDown, 0x30},
        {EventKind::CharacterTyped, 2},
        {EventKind::KeyUp, scan::kLeftCtrl},
        {EventKind::KeyUp, 0x30},  // xdotool's order
        {EventKind::KeyDown, scan::kEnter},
        {EventKind::CharacterTyped, 13},
        {EventKind::KeyUp, scan::kEnter},
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const Event& got = events[i + 2];
        EXPECT_EQ(got.kind, keys[i].kind) << i;
        EXPECT_EQ(got.kind == EventKind::CharacterTyped ? got.character : got.scanCode,
                  keys[i].value)
            << i;
    }
    const std::vector<Event> arrow = Collect(2);
    ASSERT_EQ(arrow.size(), 2u);
    EXPECT_EQ(arrow[0].scanCode, 0x148);
}

// A present told which rows changed shows those rows; told of none, it keeps the picture.
TEST_F(GameWindow, PresentsOnlyTheChangedRowsAndKeepsTheRest) {
    constexpr std::uint32_t kBand = 0xFF2000;
    constexpr int kBandTop = 100, kBandBottom = 140;
    Open(1024, 768);
    std::ranges::fill(
        m_Window->Pixels().subspan(std::size_t{kScreenWidth} * kBandTop,
                                   std::size_t{kScreenWidth} * (kBandBottom - kBandTop)),
        kBand);
    ASSERT_TRUE(m_Window->PresentRows(kBandTop, kBandBottom));
    ASSERT_TRUE(m_Window->PresentRows(0, 0));
    const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
    ASSERT_TRUE(shot);
    const fixtures::Box band = shot->Find(kBand);
    EXPECT_EQ(band.width, kScreenWidth);
    EXPECT_EQ(band.height, kBandBottom - kBandTop);
    // The target drawn before the band is still there, below it.
    const fixtures::Box target = shot->Find(kTarget);
    EXPECT_EQ(target.top - band.top, kTargetTop - kBandTop);
    EXPECT_EQ(target.width, kTargetSize);
}

TEST_F(GameWindow, FillsTheDisplayWithItsAspectKeptAndMapsThePointerToMatch) {
    Open(1280, 800);
    ASSERT_TRUE(m_Window->SetFullScreen(true));
    EXPECT_TRUE(m_Window->IsFullScreen());
    std::optional<fixtures::Picture> shot;
    // 800 x 600 scaled to the display's height is 1066 wide, with borders of 107 either side.
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        Settle(*m_Window, 50ms);
        shot = fixtures::TakeScreenshot();
        return shot && shot->At(107, 0) == kBackground && shot->At(107, 799) == kBackground;
    }));
    EXPECT_EQ(shot->At(106, 400), 0u);
    EXPECT_EQ(shot->At(1173, 400), 0u);
    EXPECT_EQ(shot->At(1172, 400), kBackground);
    const fixtures::Box target = shot->Find(kTarget);
    EXPECT_NEAR(target.left, 107 + kTargetLeft * 1066 / 800, 1);
    EXPECT_NEAR(target.top, kTargetTop * 800 / 600, 1);
    EXPECT_NEAR(target.width, kTargetSize * 1066 / 800, 1);

    ASSERT_TRUE(m_Display.Drive({"mousemove", std::to_string(target.CentreX()),
                                 std::to_string(target.CentreY()), "click", "3"}));
    const std::vector<Event> click = Collect(2);
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(click[0].buttons, kMouseRight);
    EXPECT_NEAR(click[0].x, kTargetLeft + kTargetSize / 2, 1);
    EXPECT_NEAR(click[0].y, kTargetTop + kTargetSize / 2, 1);

    // Back in a window the picture is 1:1 again.
    ASSERT_TRUE(m_Window->SetFullScreen(false));
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        Settle(*m_Window, 50ms);
        shot = fixtures::TakeScreenshot();
        return shot && shot->Find(kTarget).width == kTargetSize;
    }));
    EXPECT_FALSE(m_Window->IsFullScreen());
}

TEST_F(GameWindow, WarpsThePointerToAScreenPixel) {
    Open(1280, 800);
    ASSERT_TRUE(m_Window->SetFullScreen(true));
    Settle(*m_Window, 300ms);
    m_Window->WarpMouse(123, 456);
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        Event event;
        while (GetBackend().GetEvents().Poll(event)) {
            if (event.kind == EventKind::MouseMoved && event.x == 123 && event.y == 456)
                return true;
        }
        return false;
    }));
}

TEST_F(GameWindow, SharesTextThroughTheDesktopsClipboardAndHoldsOtherFormatsUntilItIsTaken) {
    Open(1024, 768);
    Clipboard& clipboard = GetBackend().GetClipboard();
    const std::vector<std::byte> text = {std::byte{'o'}, std::byte{'k'}, std::byte{0xE9},
                                         std::byte{0}};
    ASSERT_TRUE(clipboard.SetData("Text", text));
    EXPECT_EQ(clipboard.GetData("Text"), text);

    const std::vector<std::byte> object = {std::byte{1}, std::byte{2}, std::byte{3}};
    ASSERT_TRUE(clipboard.SetData("Parvel Object", object));
    EXPECT_EQ(clipboard.GetData("Parvel Object"), object);
    // A clipboard keeper takes the desktop's clipboard over as it starts.
    fixtures::ChildProgram keeper;
    ASSERT_TRUE(keeper.Start({"xclipboard"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] {
        Settle(*m_Window, 20ms);
        return !clipboard.GetData("Parvel Object").has_value();
    }));
}

TEST_F(GameWindow, TakesTheClickThatBringsItBackToTheFront) {
    Open(1024, 768);
    // Another window opens at the top left and takes the keyboard.
    fixtures::ChildProgram other;
    ASSERT_TRUE(other.Start({"xlogo", "-geometry", "100x100+0+0"}));
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        Settle(*m_Window, 20ms);
        return !m_Window->HasFocus();
    }));
    const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
    ASSERT_TRUE(shot);
    const fixtures::Box target = shot->Find(kTarget);
    ASSERT_EQ(target.width, kTargetSize);
    ASSERT_TRUE(m_Display.Drive({"mousemove", std::to_string(target.CentreX()),
                                 std::to_string(target.CentreY()), "click", "1"}));
    const std::vector<Event> click = Collect(2);
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(click[0].kind, EventKind::MouseDown);
    EXPECT_EQ(click[0].x, kTargetLeft + kTargetSize / 2);
}

TEST_F(GameWindow, TurnsAQuickSecondClickIntoADoubleClickAndReadsTheWheel) {
    Open(1024, 768);
    ASSERT_TRUE(m_Display.Drive(
        {"mousemove", "300", "300", "click", "--repeat", "2", "--delay", "50", "1"}));
    const EventKind buttons[] = {EventKind::MouseDown, EventKind::MouseUp,
                                 EventKind::MouseDoubleClick};
    const std::vector<Event> clicks = Collect(4, buttons);
    ASSERT_EQ(clicks.size(), 4u);
    const EventKind expected[] = {EventKind::MouseDown, EventKind::MouseUp,
                                  EventKind::MouseDoubleClick, EventKind::MouseUp};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(clicks[i].kind, expected[i]) << i;
    EXPECT_EQ(clicks[2].buttons, kMouseLeft);

    ASSERT_TRUE(m_Display.Drive({"click", "5"}));  // the wheel, towards the player
    const EventKind wheel[] = {EventKind::Wheel};
    const std::vector<Event> turns = Collect(1, wheel);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].wheelNotches, -1.0f);
}

TEST_F(GameWindow, TypesLatinOneText) {
    Open(1024, 768);
    ASSERT_TRUE(m_Display.Drive({"mousemove", "512", "384"}));
    // E acute and y diaeresis. xdotool maps the keys that the keyboard lacks only while it types
    // them, so the window must read them meanwhile, and each needs a moment of its own. It reads
    // its text in the locale's encoding, which need not be UTF-8 where the tests run.
    fixtures::ChildProgram typist;
    ASSERT_TRUE(typist.Start({"xdotool", "type", "--delay", "150", "\xC3\xA9\xC3\xBF"},
                             {.environment = {{"LC_ALL", "C.UTF-8"}}}));
    const EventKind typed[] = {EventKind::CharacterTyped};
    const std::vector<Event> characters = Collect(2, typed);
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0].character, 0xE9);
    EXPECT_EQ(characters[1].character, 0xFF);
}

TEST_F(GameWindow, ReportsBeingMinimisedAndComesBackWhenRaised) {
    Open(1024, 768);
    const std::optional<fixtures::WindowPlace> place = m_Display.FindWindow("Parvel Test");
    ASSERT_TRUE(place);
    const EventKind minimised[] = {EventKind::Minimised}, restored[] = {EventKind::Restored};
    ASSERT_TRUE(m_Display.Drive({"windowminimize", place->id}));
    EXPECT_EQ(Collect(1, minimised).size(), 1u);
    EXPECT_TRUE(m_Window->IsMinimised());
    m_Window->Raise();
    EXPECT_EQ(Collect(1, restored).size(), 1u);
    EXPECT_FALSE(m_Window->IsMinimised());
    EXPECT_TRUE(fixtures::WaitUntil([&] {
        Settle(*m_Window, 20ms);
        return m_Window->HasFocus();
    }));
}
