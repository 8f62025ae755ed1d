/*
 * Runs the game on a virtual display and lets a test play it by pointer, keyboard and screenshots.
 * StartDisplay comes first, because it prepares the home folder that StartGame hands to the
 * launcher. Points given in screen pixels pass through ToDisplay on their way to xdotool, and
 * Photograph uses the same mapping to turn the display back into a picture of the game's screen.
 * FollowWindow renews that mapping when the window changes. m_AtRest links the moving methods to
 * Shot: they clear it, and Shot parks the pointer again before it photographs.
 */
#include "support/e2e/game_on_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/game_folder.h"

namespace fs = std::filesystem;

namespace fixtures {
namespace {

constexpr char kTitle[] = "Parvel";

// The path comes from the running test program, so the working directory does not matter.
std::string Launcher() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "parvel";
}

// Reads the two numbers after the key, searching from the given offset, and rounds each to a whole
// pixel: "Polygon=-40.5,12.2" gives (-41, 12). Halves round away from zero.
std::optional<Point> ParsePoint(const std::string& text, std::size_t from, const char* key) {
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t value = at + std::string(key).size();
    return Point{static_cast<int>(std::lround(std::strtod(text.c_str() + value, nullptr))),
                 static_cast<int>(
                     std::lround(std::strtod(text.c_str() + text.find(',', value) + 1, nullptr)))};
}

// A number that a tool printed after the label, as in "Width: 800" or "X=12".
std::optional<int> NumberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return std::nullopt;
    return std::atoi(text.c_str() + at + label.size());
}

// The client area of the game's window on the display, as the X server places it (the window
// manager's frame around it left out).
std::optional<WindowPlace> FindClientArea() {
    // The anchors keep out windows whose title merely contains the game's. Of several ids printed,
    // the first is taken.
    const ProgramResult found = RunProgram(
        {"xdotool", "search", "--onlyvisible", "--name", std::string("^") + kTitle + "$"}, 20s,
        {.catchErrors = false});
    std::istringstream ids(found.output);
    WindowPlace place;
    if (found.exitCode != 0 || !(ids >> place.id))
        return std::nullopt;
    const std::string info = RunProgram({"xwininfo", "-id", place.id}).output;
    const auto x = NumberAfter(info, "Absolute upper-left X:");
    const auto y = NumberAfter(info, "Absolute upper-left Y:");
    const auto width = NumberAfter(info, "Width:"), height = NumberAfter(info, "Height:");
    if (!x || !y || !width || !height)
        return std::nullopt;
    place.x = *x, place.y = *y, place.width = *width, place.height = *height;
    return place;
}

// The belt runs down the left edge; a click on it with a piece held puts the piece back.
constexpr Point kBeltMiddle{55, 300};

// The lowest piece on the belt: the first row from its foot up with bright pixels, which the
// belt's dark wood does not have.
std::optional<Point> FindLowestBeltPiece(const Picture& shot) {
    // Rows are scanned from the foot upwards, and a pixel counts once its strongest channel
    // exceeds kBright. The answer lies eight pixels above the hit, so that the click lands inside
    // the piece and not on its lower edge: a hit at y 500 gives (55, 492).
    constexpr int kLeft = 25, kRight = 85, kTop = 40, kFoot = 525, kBright = 150;
    constexpr int kIntoThePiece = 8;
    for (int y = kFoot; y >= kTop; --y)
        for (int x = kLeft; x <= kRight; ++x) {
            const std::uint32_t c = shot.At(x, y);
            if (std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) > kBright)
                return Point{kBeltMiddle.x, y - kIntoThePiece};
        }
    return std::nullopt;
}

}  // namespace

fs::path BuiltData() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "data";
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<PropPlace> FindLayoutProp(const char* layout, const char* prop) {
    const std::string text = ReadWholeFile(BuiltData() / "Resources/Levels" /
                                           (std::string(layout) + ".PlayfieldLayout"));
    // The tab and the line end make this match a whole line, so asking for "Ok" does not find
    // "OkButton".
    const std::size_t named = text.find(std::string("\tName=") + prop + "\r\n");
    if (named == std::string::npos)
        return std::nullopt;
    const std::optional<Point> at = ParsePoint(text, named, "Initial Position=");
    if (!at)
        return std::nullopt;
    // An outline counts only if it comes before the next "Set Piece=", otherwise it belongs to a
    // later piece. With no such line after the prop, end is npos and an outline found anywhere
    // after the name is taken. With neither, half stays zero.
    const std::size_t end = text.find("Set Piece=", named);
    const std::size_t outline = text.find("Polygon=", named);
    Point half{};
    if (outline < end)
        if (const std::optional<Point> corner = ParsePoint(text, outline, "Polygon="))
            half = {std::abs(corner->x), std::abs(corner->y)};
    return PropPlace{*at, half};
}

std::string PicturePath(const std::string& name) {
    // A variable that is set but empty counts as unset.
    const char* folder = std::getenv("PARVEL_TEST_PICTURES");
    if (folder == nullptr || *folder == 0)
        return GetGamePath(name + ".png");
    fs::create_directories(folder);
    return (fs::path(folder) / (name + ".png")).string();
}

// Compares colours exactly, without tolerance. The box must lie inside both pictures, as At does
// not check its coordinates.
std::size_t CountDifferences(const Picture& a, const Picture& b, const Box& box) {
    std::size_t differ = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x)
            if (a.At(x, y) != b.At(x, y))
                ++differ;
    return differ;
}

bool GameOnScreen::StartDisplay(int width, int height) {
    if (!m_Display.Start(width, height, true))
        return false;
    m_DisplayWidth = width, m_DisplayHeight = height;
    // Empty also when an earlier test of the same run played in it.
    m_Home = GetGamePath("home");
    fs::remove_all(m_Home);
    fs::create_directories(m_Home);
    return true;
}

// The ASSERT macros return from this method only, not from the test that called it. This holds for
// the other void methods here too.
void GameOnScreen::StartGame(
    std::vector<std::pair<std::string, std::optional<std::string>>> environment) {
    environment.emplace_back("PARVEL_HOME", m_Home);
    ASSERT_TRUE(m_Game.Start({Launcher()}, {.environment = environment}));
    ASSERT_TRUE(WaitUntil([&] { return m_Display.FindWindow(kTitle).has_value(); }))
        << m_Game.Output();
}

void GameOnScreen::CloseGame() {
    ASSERT_EQ(RunProgram({"wmctrl", "-c", kTitle}).exitCode, 0);
    EXPECT_EQ(m_Game.WaitForExit(20s), 0) << m_Game.Output();
}

bool GameOnScreen::Drive(const std::vector<std::string>& arguments) {
    return m_Display.Drive(arguments);
}

// Looks at the window again and again until it has the wanted size and has stopped moving, then
// stores its corner and fit. On a timeout the old mapping stays in force.
bool GameOnScreen::FollowWindow(bool fullScreen) {
    const int width = fullScreen ? m_DisplayWidth : kGameScreenWidth;
    const int height = fullScreen ? m_DisplayHeight : kGameScreenHeight;
    constexpr int kLooksAlike = 3;  // the window manager may move it in steps
    std::optional<WindowPlace> last;
    int alike = 0;
    const bool settled = WaitUntil(
        [&] {
            std::this_thread::sleep_for(50ms);
            const std::optional<WindowPlace> place = FindClientArea();
            const bool same = place && last && place->x == last->x && place->y == last->y &&
                              place->width == last->width && place->height == last->height;
            // Counts equal neighbours, so three equal looks make two. Places A, B, B, B give 0, 0,
            // 1, 2, and the fourth look can settle it. A look that finds no window resets the
            // count, which is why place can be read below without a test.
            alike = same ? alike + 1 : 0;
            last = place;
            return alike + 1 >= kLooksAlike && place->width == width && place->height == height;
        },
        20s);
    if (!settled)
        return false;
    m_WindowCorner = {last->x, last->y};
    m_Fit = platform::ScreenFit(last->width, last->height);
    // The resting point may now fall elsewhere on the display, so the next Shot must move the
    // pointer again.
    m_AtRest = false;
    return true;
}

Point GameOnScreen::ToDisplay(const Point& p) const {
    const platform::ScreenPoint output = m_Fit.ToOutput(p.x, p.y);
    return {m_WindowCorner.x + output.x, m_WindowCorner.y + output.y};
}

// Undoes ToDisplay in reverse order: the window's corner is taken off before the fit is applied.
Point GameOnScreen::FromDisplay(const Point& p) const {
    const platform::ScreenPoint screen =
        m_Fit.ToScreen(p.x - m_WindowCorner.x, p.y - m_WindowCorner.y);
    return {screen.x, screen.y};
}

std::optional<Point> GameOnScreen::GetPointer() {
    const ProgramResult where = RunProgram({"xdotool", "getmouselocation", "--shell"});
    const auto x = NumberAfter(where.output, "X="), y = NumberAfter(where.output, "Y=");
    if (where.exitCode != 0 || !x || !y)
        return std::nullopt;
    return FromDisplay({*x, *y});
}

// Clears m_AtRest before moving, so that the next Shot brings the pointer back to kRest.
void GameOnScreen::MoveTo(const Point& p, const char* settle) {
    m_AtRest = false;
    const Point at = ToDisplay(p);
    ASSERT_TRUE(Drive({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", settle}));
}

void GameOnScreen::ClickAt(const std::vector<Point>& points, const char* button) {
    m_AtRest = false;
    std::vector<std::string> commands;
    for (const Point& point : points) {
        const Point p = ToDisplay(point);
        // All points go into one xdotool run, whose own sleeps set the pace between moving,
        // pressing and letting go.
        commands.insert(commands.end(), {"mousemove", std::to_string(p.x), std::to_string(p.y),
                                         "sleep", kSettleSeconds, "mousedown", button, "sleep",
                                         kPressSeconds, "mouseup", button, "sleep", kPressSeconds});
    }
    ASSERT_TRUE(Drive(commands));
}

void GameOnScreen::CtrlKey(const char* letter) {
    // The game reads Ctrl from the keyboard when it handles the letter, a frame later.
    ASSERT_TRUE(Drive({"keydown", "ctrl", "sleep", kPressSeconds, "key", letter, "sleep",
                       kPressSeconds, "keyup", "ctrl", "sleep", kPressSeconds}));
}

void GameOnScreen::TypeText(const std::string& text) {
    // What follows the text on xdotool's line would be typed too.
    ASSERT_TRUE(Drive({"type", "--delay", "40", text}));
}

void GameOnScreen::PressKey(const char* key) {
    ASSERT_TRUE(Drive({"key", key, "sleep", kPressSeconds}));
}

Point GameOnScreen::WaitForButton(const char* layout, const char* button) {
    const std::optional<PropPlace> place = FindLayoutProp(layout, button);
    // EXPECT and not ASSERT, because the method returns a value. A prop without an outline is
    // refused, since ButtonAnswers would have no area to compare. After a failure the answer is
    // (0, 0).
    EXPECT_TRUE(place && place->half.x > 0) << layout << " " << button;
    if (!place || place->half.x == 0)
        return {};
    const bool answered = ButtonAnswers(*place, 60s);
    EXPECT_TRUE(answered) << layout << " " << button << " never answered\n" << m_Game.Output();
    if (!answered)
        (void)Shot(std::string(layout) + " without " + button);
    return place->at;
}

// Compares three pictures of the button's right side: pointer away, pointer on the upper left,
// pointer away again. For a button at (400, 300) with half (50, 20), the pointer goes to (360,
// 288) and the compared box starts at (415, 282), 30 wide and 36 high. Of its 1080 pixels more
// than 108 must change under the pointer, and fewer than 21 may still differ afterwards.
bool GameOnScreen::ButtonAnswers(const PropPlace& place, std::chrono::milliseconds limit) {
    const Point at = place.at;
    const Point half = place.half;
    const Point grip{at.x - half.x * 8 / 10, at.y - half.y * 6 / 10};
    const Box look{at.x + half.x * 3 / 10, at.y - half.y * 9 / 10, half.x * 6 / 10,
                   half.y * 18 / 10};
    return WaitUntil(
        [&] {
            const Picture away = Shot();
            MoveTo(grip, kHoverSeconds);
            // Photograph leaves the pointer on the button; Shot would move it away first.
            const std::optional<Picture> over = Photograph();
            const Picture back = Shot();
            const auto area = static_cast<std::size_t>(look.width * look.height);
            return over && CountDifferences(away, *over, look) > area / 10 &&
                   CountDifferences(away, back, look) < area / 50;
        },
        limit);
}

Picture GameOnScreen::Shot(const std::string& name) {
    // Shots in a row skip the move and its pause, as long as nothing else has moved the pointer.
    if (!m_AtRest) {
        MoveTo(kRest, kHoverSeconds);
        m_AtRest = true;
    }
    std::optional<Picture> shot;
    EXPECT_TRUE(WaitUntil([&] { return (shot = Photograph(name)).has_value(); }));
    return shot.value_or(Picture{});
}

// A named picture is saved as the whole display, before the mapping below. The returned one always
// has the size of the game's screen, unless no screenshot could be taken.
std::optional<Picture> GameOnScreen::Photograph(const std::string& name) {
    std::optional<Picture> shot = TakeScreenshot(name.empty() ? std::string() : PicturePath(name));
    // A window at the display's corner in the game's own size needs no mapping.
    const bool asShown = m_WindowCorner.x == 0 && m_WindowCorner.y == 0 &&
                         m_Fit.Width() == kGameScreenWidth && m_Fit.Height() == kGameScreenHeight;
    if (!shot || asShown)
        return shot;
    Picture screen{kGameScreenWidth, kGameScreenHeight, {}};
    screen.pixels.resize(std::size_t{kGameScreenWidth} * kGameScreenHeight);
    for (int y = 0; y < kGameScreenHeight; ++y)
        for (int x = 0; x < kGameScreenWidth; ++x) {
            const Point at = ToDisplay({x, y});
            // Screen pixels that fall outside the display stay 0, which is black.
            if (at.x >= 0 && at.y >= 0 && at.x < shot->width && at.y < shot->height)
                screen.pixels[std::size_t(y) * kGameScreenWidth + x] = shot->At(at.x, at.y);
        }
    return screen;
}

// More than a tenth of the box must differ, so small animations do not count: in a box of 60 by 40
// that is more than 240 pixels. Without such a change in time the answer is empty.
std::optional<Picture> GameOnScreen::WaitForChange(const Picture& before, const Box& box,
                                                   std::chrono::milliseconds limit) {
    std::optional<Picture> now;
    const bool changed = WaitUntil(
        [&] {
            now = Shot();
            return CountDifferences(before, *now, box) >
                   static_cast<std::size_t>(box.width * box.height) / 10;
        },
        limit);
    return changed ? now : std::nullopt;
}

void GameOnScreen::TypeName(const char* layout, const char* field, const char* ok,
                            const char* name) {
    const std::optional<PropPlace> fieldPlace = FindLayoutProp(layout, field);
    const std::optional<PropPlace> okPlace = FindLayoutProp(layout, ok);
    ASSERT_TRUE(fieldPlace.has_value() && okPlace.has_value());
    bool named = false;
    for (int attempt = 0; attempt < 5 && !named; ++attempt) {
        ClickAt({fieldPlace->at.x + 100, fieldPlace->at.y + 17});
        // The backspaces remove up to 30 characters left in the field, among them those of an
        // earlier attempt, so the name is not entered twice. The typing comes last because it
        // takes the rest of the line as text.
        ASSERT_TRUE(Drive({"key", "--repeat", "30", "BackSpace", "type", "--delay", "40", name}));
        named = ButtonAnswers(*okPlace, 10s);
    }
    ASSERT_TRUE(named) << m_Game.Output();
}

// Each change is measured against the one picture taken before the first piece. A held piece is
// tried at all the drops, then turned by a right click at the resting point, up to four times.
// After eight pieces without success the answer is empty.
std::optional<Picture> PlaceAPiece(GameOnScreen& game, const std::vector<Point>& drops,
                                   const Box& box) {
    constexpr int kPieces = 8, kTurns = 4;
    constexpr std::size_t kChangedByAPiece = 100;
    const Picture before = game.Shot("before");
    for (int piece = 0; piece < kPieces; ++piece) {
        std::optional<Point> lowest;
        EXPECT_TRUE(
            WaitUntil([&] { return (lowest = FindLowestBeltPiece(game.Shot())).has_value(); }));
        if (!lowest)
            return std::nullopt;
        game.ClickAt(*lowest);
        for (int turn = 0; turn < kTurns; ++turn) {
            game.ClickAt(drops);
            Picture after = game.Shot();
            if (CountDifferences(before, after, box) > kChangedByAPiece)
                return after;
            game.ClickAt(GameOnScreen::kRest, kRightButton);
        }
        // The piece must leave the pointer before the next round, which begins by clicking a piece
        // on the belt.
        game.ClickAt(kBeltMiddle);
    }
    return std::nullopt;
}

}  // namespace fixtures
