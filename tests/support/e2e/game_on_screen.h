#pragma once

// The real game through its launcher on a virtual display, by default of the game's own size,
// driven as a player drives it: the pointer and the keyboard through xdotool, the display
// photographed. A test knows the screens only from the built data: where a layout puts a prop,
// and it finds a screen by a button of it answering the pointer. Points and pictures are in the
// game's screen pixels, mapped to where its window shows them on the display. Owned by one test;
// the game and the display stop with it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen_fit.h"
#include "support/e2e/child_program.h"
#include "support/e2e/screenshot.h"
#include "support/e2e/x_display.h"

namespace fixtures {

struct Point {
    int x = 0;
    int y = 0;
};

struct PropPlace {
    Point at;
    Point half;  // half the width and the height of its outline, where it has one
};

// The display is as large as the game's screen, so full screen maps a pixel to a pixel.
inline constexpr int kGameScreenWidth = 800;
inline constexpr int kGameScreenHeight = 600;
inline constexpr char kRightButton[] = "3";

// The data folder that the build made, beside the test programs.
std::filesystem::path BuiltData();
// Object files end their lines with a carriage return and a line feed.
std::string ReadWholeFile(const std::filesystem::path& path);
// Where the layout's prop of that name stands on the screen, and its reach.
std::optional<PropPlace> FindLayoutProp(const char* layout, const char* prop);
// Where a picture of the display goes for a person to look at: the folder of
// PARVEL_TEST_PICTURES when it is set, else the test's game folder.
std::string PicturePath(const std::string& name);
std::size_t CountDifferences(const Picture& a, const Picture& b, const Box& box);

class GameOnScreen {
public:
    // Where the pointer rests while the display is photographed: the right edge, off the board
    // and the buttons of the screens.
    static constexpr Point kRest{785, 300};

    // The display with its window manager; the game folder is the test's "home", empty.
    [[nodiscard]] bool StartDisplay(int width = kGameScreenWidth, int height = kGameScreenHeight);
    const std::string& Home() const { return m_Home; }

    // The launcher, with these further variables, until its window shows.
    void StartGame(std::vector<std::pair<std::string, std::optional<std::string>>> environment);
    // Closes the window as a player does; the game must end with 0.
    void CloseGame();
    const std::string& Output() const { return m_Game.Output(); }

    bool Drive(const std::vector<std::string>& arguments);
    void MoveTo(const Point& p, const char* settle = kSettleSeconds);
    // Presses and lets go of the button at each point in turn, as a hand does: long enough for
    // the game to see the button down in an update.
    void ClickAt(const std::vector<Point>& points, const char* button = "1");
    void ClickAt(const Point& p, const char* button = "1") { ClickAt(std::vector{p}, button); }
    // The letter's key pressed while Ctrl is held, as long as a hand holds it.
    void CtrlKey(const char* letter);
    void TypeText(const std::string& text);
    void PressKey(const char* key);

    // Waits until the layout's button answers the pointer: resting on the button's upper left
    // lights up its right side, which the pointer does not cover, and leaving it puts that
    // back, but for a glint or two. A screen that still fades has not settled yet. A disabled
    // button never answers. Answers the button's middle.
    Point WaitForButton(const char* layout, const char* button);
    // Whether the button lights up under the pointer within the time given.
    bool ButtonAnswers(const PropPlace& place, std::chrono::milliseconds limit);

    // Waits until the game's window is in full screen or a window (800 x 600), and maps the
    // points and the pictures to where it shows the game's screen from then on. A game in full
    // screen on a display of its size needs none.
    [[nodiscard]] bool FollowWindow(bool fullScreen);
    // The display point at the middle of a screen pixel, and back.
    Point ToDisplay(const Point& p) const;
    Point FromDisplay(const Point& p) const;
    // Where the system's pointer is, in screen pixels.
    std::optional<Point> GetPointer();

    // The display with the pointer resting at kRest; kept as a picture when named.
    Picture Shot(const std::string& name = "");
    // The game's screen as the display shows it now, wherever the pointer is.
    std::optional<Picture> Photograph(const std::string& name = "");
    // Waits until the box looks different from the picture; answers the display then.
    std::optional<Picture> WaitForChange(const Picture& before, const Box& box,
                                         std::chrono::milliseconds limit = 10s);

    // Types the name into the layout's text field until the OK button answers, which it does
    // only once the field holds a name: keys that come while the splash shows or the screen
    // still fades in are not taken.
    void TypeName(const char* layout, const char* field, const char* ok, const char* name);

private:
    static constexpr char kSettleSeconds[] = "0.05";
    static constexpr char kPressSeconds[] = "0.08";
    // Long enough for a button's look to follow the pointer on or off it.
    static constexpr char kHoverSeconds[] = "0.4";

    // The pointer rests at kRest since the last shot, long enough for the looks to follow.
    bool m_AtRest = false;
    // The game's window on the display: its client area's corner and how it fits the screen.
    Point m_WindowCorner;
    platform::ScreenFit m_Fit{kGameScreenWidth, kGameScreenHeight};
    int m_DisplayWidth = kGameScreenWidth, m_DisplayHeight = kGameScreenHeight;
    XDisplay m_Display;
    ChildProgram m_Game;
    std::string m_Home;
};

// On the play screen: takes the lowest piece off the belt and tries it at the points at each of
// its turns, until the box of the board shows it; a piece that fits none of them goes back onto
// the belt and the next is taken. Answers the display with the piece on the board.
std::optional<Picture> PlaceAPiece(GameOnScreen& game, const std::vector<Point>& drops,
                                   const Box& box);

}  // namespace fixtures
