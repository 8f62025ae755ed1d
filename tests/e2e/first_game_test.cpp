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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/e2e/game_on_screen.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::Point;
using fixtures::PropPlace;

namespace {

constexpr char kPlayerName[] = "Nefertari";
// How far a cell reaches around its middle.
constexpr int kCellReach = 20;

// The first level of the first set, on the screen: its primitives, and where a piece that
// covers one, two or all of a grid cell's primitives stands when it lies on its first cell, which
// every piece of the level fits at one of its turns. A piece stands at the centre of its cells.
struct FirstGlyph {
    std::vector<Point> primitives;
    std::vector<Point> drops;
};

FirstGlyph ReadFirstGlyph(const Point& board) {
    constexpr std::size_t kCellsTried = 1;
    const std::string text =
        fixtures::ReadWholeFile(fixtures::BuiltData() / "Resources/LevelSets/Anubis.VantrelKSR");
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

// The smallest box around the points, grown by the margin.
fixtures::Box Around(const std::vector<Point>& points, int margin) {
    int left = fixtures::kGameScreenWidth, top = fixtures::kGameScreenHeight, right = 0, bottom = 0;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    left = std::max(0, left - margin);
    top = std::max(0, top - margin);
    right = std::min(fixtures::kGameScreenWidth - 1, right + margin);
    bottom = std::min(fixtures::kGameScreenHeight - 1, bottom + margin);
    return {left, top, right - left + 1, bottom - top + 1};
}

// The recorded samples (signed 16-bit) that are not near silence.
std::size_t CountAudibleSamples(const fs::path& recording) {
    constexpr int kNearSilence = 64;
    const std::string bytes = fixtures::ReadWholeFile(recording);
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
    void SetUp() override { ASSERT_TRUE(m_Game.StartDisplay()); }

    void StartGame(const std::string& recording) {
        m_Game.StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", recording}});
    }
    fixtures::Picture Shot(const std::string& name = "") { return m_Game.Shot(name); }

    fixtures::GameOnScreen m_Game;
};

}  // namespace

TEST_F(FirstGame, ANamedPlayerPlacesAPieceAndContinuesAfterANewStart) {
    const std::string firstRecording = fixtures::GetGamePath("first.raw");
    StartGame(firstRecording);
    if (HasFatalFailure())
        return;

    // A new game folder asks for a name; its OK answers once there is one.
    m_Game.TypeName("MenuNewPlayer", "Name Field", "OK", kPlayerName);
    m_Game.ClickAt(m_Game.WaitForButton("MenuNewPlayer", "OK"));
    m_Game.ClickAt(m_Game.WaitForButton("MenuMain", "Play"));
    m_Game.WaitForButton("PlayGame", "Pause");

    const std::optional<PropPlace> board = fixtures::FindLayoutProp("PlayGame", "play level");
    ASSERT_TRUE(board.has_value());
    const FirstGlyph glyph = ReadFirstGlyph(board->at);
    ASSERT_FALSE(glyph.drops.empty());
    const fixtures::Box box = Around(glyph.primitives, kCellReach);
    const std::optional<fixtures::Picture> placed = fixtures::PlaceAPiece(m_Game, glyph.drops, box);
    ASSERT_TRUE(placed.has_value()) << m_Game.Output();
    (void)Shot("placed");
    m_Game.CloseGame();

    // Started again, the game continues with the piece on the board.
    const std::string secondRecording = fixtures::GetGamePath("second.raw");
    StartGame(secondRecording);
    m_Game.ClickAt(m_Game.WaitForButton("MenuMain", "Continue"));
    m_Game.WaitForButton("PlayGame", "Pause");
    const fixtures::Picture continued = Shot("continued");
    EXPECT_LT(fixtures::CountDifferences(*placed, continued, box), box.width * box.height / 50u);
    m_Game.CloseGame();

    for (const std::string& recording : {firstRecording, secondRecording})
        EXPECT_GT(CountAudibleSamples(recording), 1000u) << recording;
}
