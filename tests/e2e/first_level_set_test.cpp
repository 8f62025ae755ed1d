// A designer's first level set, through the real launcher on a virtual display: in an empty
// game folder that holds only the editor's marker file, a player is named, "Make Levels" opens
// the glyph editor, the select-level-set window makes a new set, a cell painted on its board is
// undone and redone with the keys, and the set is saved. Started again, the game still edits
// that set; another set chosen in the list shows its own board, the new set chosen there again
// shows the painted cell, and "Test Play" plays it: a piece from the belt goes onto that cell.
//
// The screens are known from the built layouts; the select-level-set window, which the window
// toolkit centres on the screen, from its place there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e/game_on_screen.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::Box;
using fixtures::Picture;
using fixtures::Point;

namespace {

constexpr char kMarkerFile[] = "Enable Unsupported Level Editor.txt";
constexpr char kPlayerName[] = "Imhotep";
constexpr char kSetName[] = "My Temple";
constexpr char kEditor[] = "EditorGlyphs";

// The select-level-set window: its list, its first rows (a new set of the lowest rank comes
// first, its name sorting before "Template"; the third row is a shipped set) and its buttons.
constexpr Box kSetWindow{150, 170, 500, 260};
constexpr Point kFirstRow{200, 222};
constexpr Point kThirdRow{200, 250};
// Select, New, Delete and Cancel: a game without a download address shows no Download button.
constexpr Point kSelectButton{286, 432};
constexpr Point kNewButton{362, 432};
// Its name dialog, which takes the typed name and Enter as Save.
constexpr Box kNameDialog{265, 262, 270, 76};

// A place on the board away from the template level's cells, and how far a cell reaches
// around it.
constexpr Point kPaintAt{450, 300};
constexpr int kCellReach = 24;

// A board position to a tenth of a pixel: files write their numbers to different lengths.
struct CellPlace {
    long x = 0;
    long y = 0;
    bool operator<(const CellPlace& other) const {
        return std::pair(x, y) < std::pair(other.x, other.y);
    }
};
constexpr double kTenths = 10.0;

// The primitives of a level-set file, by their board position.
std::multiset<CellPlace> PrimitivePlaces(const std::string& text) {
    std::multiset<CellPlace> places;
    for (std::size_t at = text.find("Primitive=CParvelPrimitive"); at != std::string::npos;
         at = text.find("Primitive=CParvelPrimitive", at + 1)) {
        const std::size_t position = text.find("\tPosition=", at);
        const char* value = text.c_str() + position + std::string("\tPosition=").size();
        char* rest = nullptr;
        const double x = std::strtod(value, &rest);
        places.insert(
            {std::lround(x * kTenths), std::lround(std::strtod(rest + 1, nullptr) * kTenths)});
    }
    return places;
}

class FirstLevelSet : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Game.StartDisplay());
        ASSERT_TRUE(fixtures::WriteGameFile(std::string("home/") + kMarkerFile, ""));
    }

    void StartGame() { m_Game.StartGame({{"SDL_AUDIODRIVER", "dummy"}}); }
    // Once its screen shows.
    void Click(const char* layout, const char* button) {
        m_Game.ClickAt(m_Game.WaitForButton(layout, button));
    }
    // A button of the screen that shows.
    void Press(const char* layout, const char* button) {
        const std::optional<fixtures::PropPlace> place = fixtures::FindLayoutProp(layout, button);
        ASSERT_TRUE(place.has_value()) << layout << " " << button;
        m_Game.ClickAt(place->at);
    }
    fixtures::Picture Shot(const std::string& name = "") { return m_Game.Shot(name); }

    // Opens the select-level-set window from the glyph editor.
    Picture OpenSetWindow(const std::string& name) {
        const Picture before = Shot();
        Press(kEditor, "Level Sets");
        const std::optional<Picture> open = m_Game.WaitForChange(before, kSetWindow);
        EXPECT_TRUE(open.has_value()) << "no select-level-set window\n" << m_Game.Output();
        (void)Shot(name);
        return open.value_or(before);
    }
    // Chooses the row and closes the window with Select.
    void SelectRow(const Picture& window, const Point& row) {
        m_Game.ClickAt(row);
        m_Game.ClickAt(kSelectButton);
        EXPECT_TRUE(m_Game.WaitForChange(window, kSetWindow).has_value());
    }

    // Whether the box looks as it does in the picture, but for a few pixels.
    bool LooksAsIn(const Picture& picture, const Box& box) {
        return fixtures::WaitUntil([&] {
            return fixtures::CountDifferences(picture, Shot(), box) <
                   static_cast<std::size_t>(box.width * box.height) / 50;
        });
    }

    fs::path SetFile() const { return fs::path(m_Game.Home()) / "Levels" / "My Temple.VantrelKSR"; }

    fixtures::GameOnScreen m_Game;
};

}  // namespace

TEST_F(FirstLevelSet, IsMadePaintedSavedFoundAgainAndPlayed) {
    StartGame();
    if (HasFatalFailure())
        return;
    m_Game.TypeName("MenuNewPlayer", "Name Field", "OK", kPlayerName);
    Click("MenuNewPlayer", "OK");
    Click("MenuMain", "Make Levels");
    m_Game.WaitForButton(kEditor, "Level Sets");

    // A new set, named in the window's dialog, then chosen in its list.
    const Picture window = OpenSetWindow("set window");
    m_Game.ClickAt(kNewButton);
    ASSERT_TRUE(m_Game.WaitForChange(window, kNameDialog).has_value()) << m_Game.Output();
    m_Game.TypeText(kSetName);
    m_Game.PressKey("Return");
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(SetFile()); })) << m_Game.Output();
    const Picture listed = Shot("set made");
    SelectRow(listed, kFirstRow);

    // Cells are painted on the board, with the shapes shown.
    Press(kEditor, "Shapes");
    Press(kEditor, "On Board");
    Press(kEditor, "Paint");
    const Box cell{kPaintAt.x - kCellReach, kPaintAt.y - kCellReach, 2 * kCellReach,
                   2 * kCellReach};
    const Picture unpainted = Shot("unpainted");
    m_Game.ClickAt(kPaintAt);
    const std::optional<Picture> painted = m_Game.WaitForChange(unpainted, cell);
    ASSERT_TRUE(painted.has_value()) << "nothing painted\n" << m_Game.Output();
    (void)Shot("painted");
    m_Game.CtrlKey("z");
    EXPECT_TRUE(LooksAsIn(unpainted, cell)) << "not undone";
    (void)Shot("undone");
    m_Game.CtrlKey("y");
    EXPECT_TRUE(LooksAsIn(*painted, cell)) << "not redone";
    // Neither key is a screenshot's.
    EXPECT_FALSE(fs::exists(fs::path(m_Game.Home()) / "Screen Shot 00.jpg"));
    EXPECT_FALSE(fs::exists(fs::path(m_Game.Home()) / "Screen Shot 00.TGA"));

    // Saved, the set holds the template level's cells and the painted one.
    Press(kEditor, "Save");
    const std::multiset<CellPlace> shipped = PrimitivePlaces(
        fixtures::ReadWholeFile(fixtures::BuiltData() / "Resources/LevelSets/Template.VantrelKSR"));
    std::multiset<CellPlace> made;
    EXPECT_TRUE(fixtures::WaitUntil([&] {
        made = PrimitivePlaces(fixtures::ReadWholeFile(SetFile()));
        return made.size() == shipped.size() + 1;
    })) << fixtures::ReadWholeFile(SetFile());
    std::vector<CellPlace> added;
    std::set_difference(made.begin(), made.end(), shipped.begin(), shipped.end(),
                        std::back_inserter(added));
    ASSERT_EQ(added.size(), 1u);
    m_Game.CloseGame();

    // Started again, the glyph editor is on the new set, painted as it was left.
    StartGame();
    Click("MenuMain", "Make Levels");
    m_Game.WaitForButton(kEditor, "Level Sets");
    EXPECT_TRUE(LooksAsIn(*painted, cell)) << "another set after the new start";
    (void)Shot("started again");

    // Another set of the list has a board of its own; the new set, found in the list again,
    // brings the painted cell back.
    SelectRow(OpenSetWindow("list again"), kThirdRow);
    EXPECT_TRUE(m_Game.WaitForChange(*painted, cell).has_value()) << "the board kept the set";
    (void)Shot("another set");
    SelectRow(OpenSetWindow("list once more"), kFirstRow);
    EXPECT_TRUE(LooksAsIn(*painted, cell)) << "the new set was not found";

    // Played, the painted cell takes a piece from the belt.
    Press(kEditor, "Test Play");
    m_Game.WaitForButton("PlayGame", "Pause");
    const std::optional<fixtures::PropPlace> board =
        fixtures::FindLayoutProp("PlayGame", "play level");
    ASSERT_TRUE(board.has_value());
    const Point drop{board->at.x + static_cast<int>(std::lround(added.front().x / kTenths)),
                     board->at.y + static_cast<int>(std::lround(added.front().y / kTenths))};
    const Box dropBox{drop.x - kCellReach, drop.y - kCellReach, 2 * kCellReach, 2 * kCellReach};
    EXPECT_TRUE(fixtures::PlaceAPiece(m_Game, {drop}, dropBox).has_value()) << m_Game.Output();
    (void)Shot("played");
    m_Game.CloseGame();
}
