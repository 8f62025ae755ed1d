// The game as a newcomer first plays it, through the real launcher on a virtual display of the
// game's own size: from an empty game folder a name is typed, the first level starts, a piece
// goes from the belt onto the board by the mouse, the window is closed, and a new start continues
// the game with the piece still in place. The sound that both runs made is recorded through SDL's
// disk driver, and it is not silence.
//
// The test knows the screens only from the built data: where a layout puts a button, where the
// first level's cells lie. It finds a screen by its button answering the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e/child_program.h"
#include "support/e2e/screenshot.h"
#include "support/e2e/x_display.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

// The display is as large as the game's screen, so full screen maps a pixel to a pixel.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr char kTitle[] = "Parvel";
constexpr char kPlayerName[] = "Nefertari";
// A click as a hand makes it: long enough for the game to see the button down in an update.
constexpr char kPressSeconds[] = "0.08";
constexpr char kSettleSeconds[] = "0.05";
// Long enough for a button's look to follow the pointer on or off it.
constexpr char kHoverSeconds[] = "0.4";
constexpr char kRightButton[] = "3";
// How far a cell reaches around its middle.
constexpr int kCellReach = 20;
// Where the pointer rests while the board is photographed: beside the board, off the belt.
constexpr Point kRest{785, 300};
// The belt runs down the left edge; a click on it with a piece held puts the piece back.
constexpr Point kBeltMiddle{55, 300};

fs::path BuiltData() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "data";
}

std::string Launcher() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "parvel";
}

// Object files end their lines with a carriage return and a line feed.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<Point> ParsePoint(const std::string& text, std::size_t from, const char* key) {
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t value = at + std::string(key).size();
    return Point{static_cast<int>(std::lround(std::strtod(text.c_str() + value, nullptr))),
                 static_cast<int>(
                     std::lround(std::strtod(text.c_str() + text.find(',', value) + 1, nullptr)))};
}

struct PropPlace {
    Point at;
    Point half;  // half the width and the height of its outline, where it has one
};

// Where the layout's prop of that name stands on the screen, and its reach.
std::optional<PropPlace> FindProp(const char* layout, const char* prop) {
    const std::string text =
        ReadFile(BuiltData() / "Resources/Levels" / (std::string(layout) + ".PlayfieldLayout"));
    const std::size_t named = text.find(std::string("\tName=") + prop + "\r\n");
    if (named == std::string::npos)
        return std::nullopt;
    const std::optional<Point> at = ParsePoint(text, named, "Initial Position=");
    if (!at)
        return std::nullopt;
    const std::size_t end = text.find("Set Piece=", named);
    const std::size_t outline = text.find("Polygon=", named);
    Point half{};
    if (outline < end)
        if (const std::optional<Point> corner = ParsePoint(text, outline, "Polygon="))
            half = {std::abs(corner->x), std::abs(corner->y)};
    return PropPlace{*at, half};
}

// The first level of the first set, on the screen: its primitives, and where a piece that
// covers one, two or all of a grid cell's primitives stands when it lies on its first cell, which
// every piece of the level fits at one of its turns. A piece stands at the centre of its cells.
struct FirstGlyph {
    std::vector<Point> primitives;
    std::vector<Point> drops;
};

FirstGlyph ReadFirstGlyph(const Point& board) {
    constexpr std::size_t kCellsTried = 1;
    const std::string text = ReadFile(BuiltData() / "Resources/LevelSets/Anubis.VantrelKSR");
    const std::size_t end = text.find("Level=CPropParvelLevelStyleSheet", text.find("Glyphs="));
    using Place = std::pair<double, double>;
    std::map<std::pair<int, int>, std::vector<Place>> cells;
    FirstGlyph glyph;
    auto onScreen = [&](double x, double y) {
        return Point{board.x + static_cast<int>(std::lround(x)),
                     board.y + static_cast<int>(std::lround(y))};
    };
    for (std::size_t at = text.find("Primitive=CParvelPrimitive"); at < end;
         at = text.find("Primitive=CParvelPrimitive", at + 1)) {
        auto number = [&](const char* key) {
            return std::atoi(text.c_str() + text.find(key, at) + std::string(key).size());
        };
        const std::size_t position = text.find("Position=", text.find("Grid Position W", at));
        const double x = std::strtod(text.c_str() + position + std::strlen("Position="), nullptr);
        const double y = std::strtod(text.c_str() + text.find(',', position) + 1, nullptr);
        cells[{number("Grid Position U="), number("Grid Position V=")}].push_back({x, y});
        glyph.primitives.push_back(onScreen(x, y));
    }
    std::size_t tried = 0;
    for (const auto& [cell, points] : cells) {
        if (tried++ == kCellsTried)
            break;
        Place sum{0, 0};
        for (const auto& [x, y] : points)
            sum = {sum.first + x, sum.second + y};
        const auto n = static_cast<double>(points.size());
        glyph.drops.push_back(onScreen(sum.first / n, sum.second / n));
        for (std::size_t i = 0; i < points.size(); ++i) {
            glyph.drops.push_back(onScreen(points[i].first, points[i].second));
            for (std::size_t j = i + 1; j < points.size(); ++j)
                glyph.drops.push_back(onScreen((points[i].first + points[j].first) / 2,
                                               (points[i].second + points[j].second) / 2));
        }
    }
    return glyph;
}

// The lowest piece on the belt: the first row from its foot up with bright pixels, which the
// belt's dark wood does not have.
std::optional<Point> FindLowestBeltPiece(const fixtures::Picture& shot) {
    constexpr int kLeft = 25, kRight = 85, kTop = 40, kFoot = 525, kBright = 150;
    constexpr int kIntoThePiece = 8;
    for (int y = kFoot; y >= kTop; --y)
        for (int x = kLeft; x <= kRight; ++x) {
            const std::uint32_t c = shot.At(x, y);
            if (std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) > kBright)
                return Point{55, y - kIntoThePiece};
        }
    return std::nullopt;
}

// Where a picture of the display goes for a person to look at: the folder of
// PARVEL_TEST_PICTURES when it is set, else the test's game folder.
std::string PicturePath(const std::string& name) {
    const char* folder = std::getenv("PARVEL_TEST_PICTURES");
    if (folder == nullptr || *folder == 0)
        return fixtures::GetGamePath(name + ".png");
    fs::create_directories(folder);
    return (fs::path(folder) / (name + ".png")).string();
}

// The smallest box around the points, grown by the margin.
fixtures::Box Around(const std::vector<Point>& points, int margin) {
    int left = kScreenWidth, top = kScreenHeight, right = 0, bottom = 0;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    left = std::max(0, left - margin);
    top = std::max(0, top - margin);
    right = std::min(kScreenWidth - 1, right + margin);
    bottom = std::min(kScreenHeight - 1, bottom + margin);
    return {left, top, right - left + 1, bottom - top + 1};
}

std::size_t CountDifferences(const fixtures::Picture& a, const fixtures::Picture& b,
                             const fixtures::Box& box) {
    std::size_t differ = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x)
            if (a.At(x, y) != b.At(x, y))
                ++differ;
    return differ;
}

// The recorded samples (signed 16-bit) that are not near silence.
std::size_t CountAudibleSamples(const fs::path& recording) {
    constexpr int kNearSilence = 64;
    const std::string bytes = ReadFile(recording);
    std::size_t audible = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(
            static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (std::abs(sample) > kNearSilence)
            ++audible;
    }
    return audible;
}

class FirstGame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Display.Start(kScreenWidth, kScreenHeight, true));
        m_Home = fixtures::GetGamePath("home");
        fs::create_directories(m_Home);
    }

    void StartGame(const std::string& recording) {
        ASSERT_TRUE(
            m_Game.Start({Launcher()}, {.environment = {{"PARVEL_HOME", m_Home},
                                                        {"SDL_AUDIODRIVER", "disk"},
                                                        {"SDL_DISKAUDIOFILE", recording}}}));
        ASSERT_TRUE(fixtures::WaitUntil([&] { return m_Display.FindWindow(kTitle).has_value(); }))
            << m_Game.Output();
    }
    void CloseGame() {
        ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", kTitle}).exitCode, 0);
        EXPECT_EQ(m_Game.WaitForExit(20s), 0) << m_Game.Output();
    }

    bool Drive(std::vector<std::string> arguments) { return m_Display.Drive(arguments); }
    void MoveTo(const Point& p, const char* settle = kSettleSeconds) {
        ASSERT_TRUE(
            Drive({"mousemove", std::to_string(p.x), std::to_string(p.y), "sleep", settle}));
    }
    // Presses and lets go of the button at each point in turn.
    void ClickAt(const std::vector<Point>& points, const char* button = "1") {
        std::vector<std::string> commands;
        for (const Point& p : points)
            commands.insert(commands.end(),
                            {"mousemove", std::to_string(p.x), std::to_string(p.y), "sleep",
                             kSettleSeconds, "mousedown", button, "sleep", kPressSeconds, "mouseup",
                             button, "sleep", kPressSeconds});
        ASSERT_TRUE(Drive(commands));
    }
    void ClickAt(const Point& p, const char* button = "1") { ClickAt(std::vector{p}, button); }

    // Waits until the layout's button answers the pointer: resting on the button's upper left
    // lights up its right side, which the pointer does not cover, and leaving it puts that
    // back, but for a glint or two. A screen that still fades has not settled yet. A disabled
    // button never answers. Answers the button's middle.
    Point WaitForButton(const char* layout, const char* button) {
        const std::optional<PropPlace> place = FindProp(layout, button);
        EXPECT_TRUE(place && place->half.x > 0) << layout << " " << button;
        if (!place || place->half.x == 0)
            return {};
        const bool answered = ButtonAnswers(*place, 60s);
        EXPECT_TRUE(answered) << layout << " " << button << " never answered\n" << m_Game.Output();
        if (!answered)
            (void)Shot(std::string(layout) + " without " + button);
        return place->at;
    }

    // Whether the button lights up under the pointer within the time given.
    bool ButtonAnswers(const PropPlace& place, std::chrono::milliseconds limit) {
        const Point at = place.at;
        const Point half = place.half;
        const Point grip{at.x - half.x * 8 / 10, at.y - half.y * 6 / 10};
        const fixtures::Box look{at.x + half.x * 3 / 10, at.y - half.y * 9 / 10, half.x * 6 / 10,
                                 half.y * 18 / 10};
        return fixtures::WaitUntil(
            [&] {
                const fixtures::Picture away = Shot();
                MoveTo(grip, kHoverSeconds);
                const std::optional<fixtures::Picture> over = fixtures::TakeScreenshot();
                const fixtures::Picture back = Shot();
                const auto area = static_cast<std::size_t>(look.width * look.height);
                return over && CountDifferences(away, *over, look) > area / 10 &&
                       CountDifferences(away, back, look) < area / 50;
            },
            limit);
    }

    // The display with the pointer resting away from the board and the buttons.
    fixtures::Picture Shot(const std::string& name = "") {
        MoveTo(kRest, kHoverSeconds);
        std::optional<fixtures::Picture> shot;
        EXPECT_TRUE(fixtures::WaitUntil([&] {
            return (shot =
                        fixtures::TakeScreenshot(name.empty() ? std::string() : PicturePath(name)))
                .has_value();
        }));
        return shot.value_or(fixtures::Picture{});
    }

    // Types the name into the field until OK answers, which it does only once the field holds a
    // name: keys that come while the splash shows or the screen still fades in are not taken.
    void TypeName(const PropPlace& field, const PropPlace& ok) {
        bool named = false;
        for (int attempt = 0; attempt < 5 && !named; ++attempt) {
            ClickAt({field.at.x + 100, field.at.y + 17});
            ASSERT_TRUE(Drive(
                {"key", "--repeat", "30", "BackSpace", "type", "--delay", "40", kPlayerName}));
            named = ButtonAnswers(ok, 10s);
        }
        ASSERT_TRUE(named) << m_Game.Output();
    }

    // Takes the lowest piece off the belt and tries it on the first level's cells at each of
    // its turns, until the board shows it; a piece that fits none of them goes back onto the
    // belt and the next is taken. Answers the board with the piece on it.
    std::optional<fixtures::Picture> PlaceAPiece(const FirstGlyph& glyph,
                                                 const fixtures::Box& box) {
        constexpr int kPieces = 8, kTurns = 4;
        constexpr std::size_t kChangedByAPiece = 100;
        const fixtures::Picture before = Shot("before");
        for (int piece = 0; piece < kPieces; ++piece) {
            std::optional<Point> lowest;
            EXPECT_TRUE(fixtures::WaitUntil(
                [&] { return (lowest = FindLowestBeltPiece(Shot())).has_value(); }));
            if (!lowest)
                return std::nullopt;
            ClickAt(*lowest);
            for (int turn = 0; turn < kTurns; ++turn) {
                ClickAt(glyph.drops);
                fixtures::Picture after = Shot();
                if (CountDifferences(before, after, box) > kChangedByAPiece)
                    return after;
                ClickAt(kRest, kRightButton);
            }
            ClickAt(kBeltMiddle);
        }
        return std::nullopt;
    }

    fixtures::XDisplay m_Display;
    fixtures::ChildProgram m_Game;
    std::string m_Home;
};

}  // namespace

TEST_F(FirstGame, ANamedPlayerPlacesAPieceAndContinuesAfterANewStart) {
    const std::string firstRecording = fixtures::GetGamePath("first.raw");
    StartGame(firstRecording);
    if (HasFatalFailure())
        return;

    // A new game folder asks for a name; its OK answers once there is one.
    const std::optional<PropPlace> field = FindProp("MenuNewPlayer", "Name Field");
    const std::optional<PropPlace> ok = FindProp("MenuNewPlayer", "OK");
    ASSERT_TRUE(field.has_value() && ok.has_value());
    TypeName(*field, *ok);
    ClickAt(WaitForButton("MenuNewPlayer", "OK"));
    ClickAt(WaitForButton("MenuMain", "Play"));
    WaitForButton("PlayGame", "Pause");

    const std::optional<PropPlace> board = FindProp("PlayGame", "play level");
    ASSERT_TRUE(board.has_value());
    const FirstGlyph glyph = ReadFirstGlyph(board->at);
    ASSERT_FALSE(glyph.drops.empty());
    const fixtures::Box box = Around(glyph.primitives, kCellReach);
    const std::optional<fixtures::Picture> placed = PlaceAPiece(glyph, box);
    ASSERT_TRUE(placed.has_value()) << m_Game.Output();
    (void)Shot("placed");
    CloseGame();

    // Started again, the game continues with the piece on the board.
    const std::string secondRecording = fixtures::GetGamePath("second.raw");
    StartGame(secondRecording);
    ClickAt(WaitForButton("MenuMain", "Continue"));
    WaitForButton("PlayGame", "Pause");
    const fixtures::Picture continued = Shot("continued");
    EXPECT_LT(CountDifferences(*placed, continued, box), box.width * box.height / 50u);
    CloseGame();

    for (const std::string& recording : {firstRecording, secondRecording})
        EXPECT_GT(CountAudibleSamples(recording), 1000u) << recording;
}
