// The mouse controller with the real board: a piece held by the system mouse is dropped on the
// level's glyph, and the hold that follows books its cells or folds it out.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/input_state.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

constexpr float kStep = 1.0f / 60;
// Each cell is written as grid type, u, v and w, the order in which AddGlyph hands them on. The
// first cell matters most, because HoldHexagonOverItsCells aims the piece by it.
const std::vector<GridPosition> kHexagon = {{6, 4, 4, 0}, {6, 4, 4, 1}, {6, 4, 4, 2}};
const std::vector<GridPosition> kFoldOutCells = {{6, 4, 5, 1}, {6, 3, 5, 2}};
const FPoint kStart{300, 300};

// The game's board services, writing down the points shown rising from the board.
class RecordingServices : public LevelBoardServices {
public:
    void SpawnFloatingScore(std::int32_t points, const FloatPoint& position) override {
        // Notes the points before passing them on. The base call has to stay, because the floating
        // score is what books the points that the test reads back with GetCurrentLevelScore().
        scores.push_back(points);
        LevelBoardServices::SpawnFloatingScore(points, position);
    }
    std::vector<std::int32_t> scores;
};

class HeldPieceOnLevelTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::AddPieceKind("Hexagon", kHexagon, 60);
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        platform::InstallHeadlessBackend();
        ResetSeveralMice();
        ResetSystemMouse();
        InstallGameMouseController();
        auto services = std::make_unique<RecordingServices>();
        // The raw pointer is taken before the services are moved away. The board services slot
        // owns the object from then on, so m_Services is good only until TearDown puts the
        // previous services back.
        m_Services = services.get();
        m_Previous = SetBoardServices(std::move(services));
        m_Level.ResetToDefaults();
        // These two globals point into the fixture's own members, so TearDown sets them back to
        // null while the members still exist.
        SetCurrentLevelStyleSheet(&m_Level);
        SetCurrentPlayerLevelStats(&m_Stats);
        m_Board.ResetToDefaults();
        m_Board.SetPlayMode(true);
        m_Board.SetPositionInt({static_cast<std::int32_t>(fixtures::kGridOrigin.x),
                                static_cast<std::int32_t>(fixtures::kGridOrigin.y)});
        m_Board.StoreCurrentPosition();
        CInputState::Get().ClearButtons();
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        CParvelGameManager::Get().SetLevel(&m_Board);
    }
    void TearDown() override {
        ResetSeveralMice();
        InstallSeveralMiceHooks(nullptr);
        ResetSystemMouse();
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        SetCurrentPlayerLevelStats(nullptr);
        (void)SetBoardServices(std::move(m_Previous));
    }

    void AddGlyph(const std::vector<GridPosition>& cells) {
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        for (const GridPosition& cell : cells)
            glyph->AddPrimitive(CreateGridPrimitive(
                cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
                static_cast<std::int32_t>(cell.w), PrimitiveKind::kNothing));
        m_Level.AddGlyph(std::move(glyph));
    }

    // One turn of the loop is one frame: the clock first, then the mice, then the buttons are
    // marked as seen. Frames(kStep) runs exactly one, since t equals kStep after the first turn.
    static void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            GetLevelInProgress().AddPlayTime(kStep);
            UpdateSeveralMice(kStep);
            CInputState::Get().OnButtonsSeen();
        }
    }

    // Holds a hexagon with the pointer where it covers its cells of the glyph.
    static CPropParvelShape* HoldHexagonOverItsCells() {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(
            static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Hexagon")));
        piece->SetAngleAndPosition(0, kStart);
        const CParvelPrimitive* target = nullptr;
        for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(0); ++i)
            if (GetOpenPrimitive(0, i)->GetGridPosition() == kHexagon[0])
                target = GetOpenPrimitive(0, i);
        // EXPECT and a return of null, because ASSERT can only be used in functions that return
        // void.
        EXPECT_NE(target, nullptr);
        if (target == nullptr)
            return nullptr;
        // The piece stands unturned at kStart, so the difference between the two is the offset of
        // its first cell. With that cell at 310,295 and the target at 400,350 the pointer goes to
        // 300 + 400 - 310 = 390 and 300 + 350 - 295 = 355.
        const FPoint first = *piece->GetPrimitive(0)->GetPosition();
        CInputState::Get().SetMousePosition(
            static_cast<std::int32_t>(std::lround(kStart.x + target->GetPosition()->x - first.x)),
            static_cast<std::int32_t>(std::lround(kStart.y + target->GetPosition()->y - first.y)));
        CPropParvelShape* held = piece.get();
        SetShapeOnMouse(std::move(piece), kSystemMouse);
        Frames(kStep);
        return held;
    }

    fixtures::PropTestScreen m_Screen;
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    CPlayerLevelStats m_Stats;
    RecordingServices* m_Services = nullptr;
    std::unique_ptr<BoardServices> m_Previous;
};

TEST_F(HeldPieceOnLevelTest, ADroppedPieceBooksItsCellsOrFoldsOutIntoTheOpenNeighbours) {
    // The hexagon takes three cells, so three open ones leave none and five leave two. A fold-out
    // fills those two as well and raises 500 to (500 / 100 + 2) x 2 x 97 = 1358. A hold of 0.1
    // seconds is too short for it, 0.4 is long enough.
    const struct {
        bool withNeighbours;
        float hold;
        std::int32_t points;
        std::uint32_t openAfter;
    } cases[] = {{false, 0.1f, 500, 0}, {true, 0.1f, 500, 2}, {true, 0.4f, 1358, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        m_Level.ResetToDefaults();
        std::vector<GridPosition> cells = kHexagon;
        if (c.withNeighbours)
            cells.insert(cells.end(), kFoldOutCells.begin(), kFoldOutCells.end());
        AddGlyph(cells);
        // Going through idle makes each round enter play anew, and the level is handed over only
        // after that.
        CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        CParvelGameManager::Get().SetLevel(&m_Board);
        m_Board.ResetForNewAttempt();
        m_Services->scores.clear();
        GetLevelInProgress().currentLevelScore = 0;

        CPropParvelShape* held = HoldHexagonOverItsCells();
        ASSERT_NE(held, nullptr);
        std::unique_ptr<CPropParvelShape> dropped = TakeShapeOnMouse(kSystemMouse);
        // The piece is passed by reference and held is used right after, so what lies on the board
        // has to be the same object that was in hand.
        ASSERT_TRUE(m_Board.PlaceShape(dropped, false));
        BeginPowerBuildHold(*held, kSystemMouse);
        Frames(c.hold);
        // With neighbours open and a short hold, this is what books the 500. After a fold-out it
        // must book nothing more, which the list of one entry checks.
        EndPowerBuildHold(kSystemMouse);
        EXPECT_EQ(m_Services->scores, std::vector<std::int32_t>{c.points});
        EXPECT_EQ(GetCurrentLevelScore(), c.points);
        EXPECT_EQ(GetOpenPrimitiveCount(0), c.openAfter);
    }
}

}  // namespace
