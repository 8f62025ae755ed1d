// The game through its launcher on a display larger than its screen, switched by Alt+Enter
// between a window and full screen on the name's screen and on the main menu: after every
// switch the display shows the whole picture, as the game drew it before in the other mode, with
// the game's cursor where the pointer is; and the Enter of the switch answers no screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/e2e/game_on_screen.h"

using namespace std::chrono_literals;
using fixtures::Box;
using fixtures::Picture;
using fixtures::Point;

namespace {

// The display of the player who met the fault.
constexpr int kDisplayWidth = 1280, kDisplayHeight = 800;
constexpr Box kWholeScreen{0, 0, fixtures::kGameScreenWidth, fixtures::kGameScreenHeight};
// Where the pointer waits while a switch is made: over the sky, off the buttons.
constexpr Point kPointerDuringSwitch{620, 60};
// Around the cursor's point: the arrow and its shadow lie right of it and below.
constexpr int kCursorReach = 40;
// A picture that shows the same screen differs only where something moves (the caret, a
// glint, the cursor): a black picture with its widgets differs nearly everywhere.
constexpr std::size_t kMovingPixels = kWholeScreen.width * kWholeScreen.height / 20;

// The pixels whose colour is not within a little of the other's in each channel, which the
// scaling to another size may cause at the edges of a shape.
std::size_t CountUnlike(const Picture& a, const Picture& b, const Box& box) {
    constexpr int kLittle = 24;
    std::size_t unlike = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.top + box.height, a.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.left + box.width, a.width); ++x) {
            const std::uint32_t p = a.At(x, y), q = b.At(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > kLittle) {
                    ++unlike;
                    break;
                }
        }
    return unlike;
}

Box AroundCursorAt(const Point& p) {
    return {p.x - kCursorReach / 4, p.y - kCursorReach / 4, kCursorReach, kCursorReach};
}

class DisplayMode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Game.StartDisplay(kDisplayWidth, kDisplayHeight));
        // A first start in a window.
        std::ofstream(m_Game.Home() + "/Parvel.CFG") << "[Options]\nFull Screen=0\n";
        m_Game.StartGame({});
        ASSERT_TRUE(m_Game.FollowWindow(false));
    }

    // The picture with the pointer resting where it waits during a switch.
    Picture Resting(const std::string& name) {
        m_Game.MoveTo(kPointerDuringSwitch, "0.4");
        const std::optional<Picture> shot = m_Game.Photograph(name);
        EXPECT_TRUE(shot.has_value());
        return shot.value_or(Picture{});
    }

    // Alt+Enter with the pointer left where it is. The picture then must show what the picture
    // before showed; and the pointer, nudged there and back so that the game learns of it anew,
    // must find the game's cursor already under it, at the place it has on the new screen.
    void SwitchAndCompare(const Picture& before, bool toFullScreen, const std::string& name) {
        const std::optional<Point> pointerBefore = m_Game.GetPointer();
        ASSERT_TRUE(pointerBefore.has_value());
        m_Game.PressKey("alt+Return");
        ASSERT_TRUE(m_Game.FollowWindow(toFullScreen)) << name;
        ASSERT_TRUE(m_Game.Drive({"sleep", "0.5"}));
        const std::optional<Picture> after = m_Game.Photograph(name);
        ASSERT_TRUE(after.has_value());
        EXPECT_LT(CountUnlike(before, *after, kWholeScreen), kMovingPixels) << name;

        const std::optional<Point> pointer = m_Game.GetPointer();
        ASSERT_TRUE(pointer.has_value());
        ASSERT_TRUE(m_Game.Drive({"mousemove_relative", "--", "1", "1", "sleep", "0.1",
                                  "mousemove_relative", "--", "-1", "-1", "sleep", "0.4"}));
        const std::optional<Picture> nudged = m_Game.Photograph(name + " nudged");
        ASSERT_TRUE(nudged.has_value());
        for (const Point& p : {*pointer, *pointerBefore}) {
            const Box box = AroundCursorAt(p);
            EXPECT_LT(CountUnlike(*after, *nudged, box), std::size_t{kCursorReach})
                << name << ": the cursor near (" << p.x << ", " << p.y << ")";
        }
    }

    fixtures::GameOnScreen m_Game;
};

}  // namespace

TEST_F(DisplayMode, EverySwitchShowsTheWholePictureWithTheCursorAtThePointer) {
    // The name's screen: its field answers Enter once it holds a name.
    m_Game.TypeName("MenuNewPlayer", "Name Field", "OK", "Tester");
    const Picture named = Resting("named");
    SwitchAndCompare(named, true, "named, full screen");
    SwitchAndCompare(named, false, "named, a window again");
    EXPECT_TRUE(m_Game.ButtonAnswers(*fixtures::FindLayoutProp("MenuNewPlayer", "OK"), 10s));

    m_Game.ClickAt(m_Game.WaitForButton("MenuNewPlayer", "OK"));
    m_Game.WaitForButton("MenuMain", "Play");
    // Enter on the main menu plays.
    const Picture menu = Resting("menu");
    SwitchAndCompare(menu, true, "menu, full screen");
    SwitchAndCompare(menu, false, "menu, a window again");
    EXPECT_TRUE(m_Game.ButtonAnswers(*fixtures::FindLayoutProp("MenuMain", "Play"), 10s));
    m_Game.CloseGame();
}
