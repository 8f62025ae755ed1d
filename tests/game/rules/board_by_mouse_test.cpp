// The board played by the mouse alone, on every grid: mouse events injected into the headless back
// end go through the event pump, the mouse controller and the screen's dispatch to the conveyor
// and the board's click area, which hand the pieces to the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/input_state.h"
#include "app/message_pump.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/conveyor/level_conveyor_services.h"
#include "game/board/conveyor/shape_conveyor.h"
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
#include "game/rules/parvel_trap.h"
#include "platform/headless/headless_backend.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "props/mice/raw_mouse_input.h"
#include "props/mice/several_mice.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/player/player_fixture.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr std::int32_t kRoom = 3;  // cells between the figures, so that none touches another
// The conveyor's strip, where a held piece goes back onto the belt.
const IntPoint kOnTheBelt{55, 300};

struct GridCase {
    GridType grid;
    float turnStep;  // degrees
};
const GridCase kGrids[] = {
    {GridType::kKites, 60},     {GridType::kMiniamonds, 30}, {GridType::kDiponominoes, 90},
    {GridType::kCairoes, 90},   {GridType::kPolypons, 60},   {GridType::kEquillaterals, 60},
    {GridType::kRhombuses, 60},
};

std::string KindName(GridType grid) {
    return "Three Cells " + std::to_string(static_cast<std::uint32_t>(grid));
}

const CParvelPrimitive* CellAt(const GridPosition& p) {
    return GetPrimitiveGrid(p.gridType)
        ->GetPrimitive(static_cast<std::int32_t>(p.u), static_cast<std::int32_t>(p.v),
                       static_cast<std::int32_t>(p.w));
}

bool Contains(const std::vector<GridPosition>& cells, const GridPosition& p) {
    return std::find(cells.begin(), cells.end(), p) != cells.end();
}

// The cells next to the figure that are not its own.
std::vector<GridPosition> Around(const std::vector<GridPosition>& figure) {
    std::vector<GridPosition> around;
    for (const GridPosition& p : figure) {
        const CParvelPrimitive* cell = CellAt(p);
        for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n)
            if (const CParvelPrimitive* next = cell->GetNeighbour(n)) {
                const GridPosition q = next->GetGridPosition();
                if (!Contains(figure, q) && !Contains(around, q))
                    around.push_back(q);
            }
    }
    return around;
}

// The figure moved by whole grid steps, when the grid holds it there in the same shape.
bool Moved(const std::vector<GridPosition>& figure, std::int32_t du, std::int32_t dv,
           std::vector<GridPosition>& moved) {
    moved.clear();
    FPoint shift;
    for (const GridPosition& p : figure) {
        const GridPosition q{p.gridType,
                             static_cast<std::uint32_t>(static_cast<std::int32_t>(p.u) + du),
                             static_cast<std::uint32_t>(static_cast<std::int32_t>(p.v) + dv), p.w};
        const CParvelPrimitive* from = CellAt(p);
        const CParvelPrimitive* to = CellAt(q);
        if (to == nullptr)
            return false;
        const FPoint d{to->GetPosition()->x - from->GetPosition()->x,
                       to->GetPosition()->y - from->GetPosition()->y};
        if (moved.empty())
            shift = d;
        else if (std::fabs(d.x - shift.x) > 0.01f || std::fabs(d.y - shift.y) > 0.01f)
            return false;
        moved.push_back(q);
    }
    return true;
}

// What one grid's board holds: the piece's three cells, where it is placed first; the same
// figure elsewhere with two open cells beside it, which a fold-out fills; and the figure once more
// with its first cell a layer deeper, where the piece may not go. No figure touches another.
struct GridPlay {
    std::vector<GridPosition> piece;
    std::vector<GridPosition> foldOutFigure;
    std::vector<GridPosition> foldOutCells;
    std::vector<GridPosition> deeperFigure;
};

GridPlay PlanGrid(GridType grid) {
    GridPlay plan;
    const CParvelPrimitive* first = nullptr;
    for (const fixtures::PrimitiveKindContent& kind : fixtures::PrimitiveKinds())
        if (kind.cell.gridType == static_cast<std::uint32_t>(grid) && first == nullptr)
            first = CellAt(kind.cell);
    EXPECT_NE(first, nullptr);
    if (first == nullptr)
        return plan;
    // Three cells in a row of neighbours.
    plan.piece = {first->GetGridPosition()};
    for (std::uint32_t n = 0; n < first->GetNeighbourCount() && plan.piece.size() < 2; ++n)
        if (const CParvelPrimitive* next = first->GetNeighbour(n))
            plan.piece.push_back(next->GetGridPosition());
    const CParvelPrimitive* second = CellAt(plan.piece.back());
    for (std::uint32_t n = 0; n < second->GetNeighbourCount() && plan.piece.size() < 3; ++n)
        if (const CParvelPrimitive* next = second->GetNeighbour(n))
            if (!Contains(plan.piece, next->GetGridPosition()))
                plan.piece.push_back(next->GetGridPosition());
    EXPECT_EQ(plan.piece.size(), 3u);

    // Keeps a figure whose cells and surroundings share nothing with those already taken.
    std::vector<GridPosition> taken = plan.piece;
    for (const GridPosition& p : Around(plan.piece))
        taken.push_back(p);
    auto apart = [&](const std::vector<GridPosition>& figure) {
        for (const GridPosition& p : figure)
            if (Contains(taken, p))
                return false;
        for (const GridPosition& p : Around(figure))
            if (Contains(taken, p))
                return false;
        return true;
    };
    std::vector<GridPosition> moved;
    for (std::int32_t du = -4 * kRoom; du <= 4 * kRoom && plan.deeperFigure.empty(); ++du)
        for (std::int32_t dv = 0; dv <= 4 * kRoom && plan.deeperFigure.empty(); ++dv) {
            if (std::abs(du) < kRoom && dv < kRoom)
                continue;
            if (!Moved(plan.piece, du, dv, moved) || !apart(moved))
                continue;
            std::vector<GridPosition>& target =
                plan.foldOutFigure.empty() ? plan.foldOutFigure : plan.deeperFigure;
            target = moved;
            for (const GridPosition& p : moved)
                taken.push_back(p);
            for (const GridPosition& p : Around(moved))
                taken.push_back(p);
        }
    EXPECT_FALSE(plan.deeperFigure.empty());
    const std::vector<GridPosition> beside = Around(plan.foldOutFigure);
    EXPECT_GE(beside.size(), 2u);
    plan.foldOutCells.assign(beside.begin(),
                             beside.begin() + std::min<std::size_t>(2, beside.size()));
    return plan;
}

// The plans of all grids, with their piece kinds written as content: the grids are read once to
// find the cells, then the kinds are added and the content written again.
const std::vector<GridPlay>& Plans() {
    static const std::vector<GridPlay> plans = [] {
        fixtures::WriteBoardContent();
        std::vector<GridPlay> all;
        for (const GridCase& c : kGrids) {
            all.push_back(PlanGrid(c.grid));
            fixtures::AddPieceKind(KindName(c.grid), all.back().piece, c.turnStep);
        }
        return all;
    }();
    return plans;
}

ListIndex BoardSequence() {
    constexpr const char* kName = "mouse play board";
    return fixtures::SolidSequence(kName, 640, 477, 0xFF203040);
}

class BoardByMouse : public fixtures::PlayerDataTest,
                     public testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        plan = Plans()[GetParam()];
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        m_Events = &platform::InstallHeadlessBackend().GetHeadlessEvents();
        ResetRawInput();
        ResetSeveralMice();
        ResetSystemMouse();
        InstallGameMouseController();
        CInputState::Get().ClearButtons();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Tester"));
        m_PreviousBoard = InstallLevelBoardServices();
        m_PreviousConveyor = InstallLevelConveyorServices();

        const GridType grid = kGrids[GetParam()].grid;
        const std::string kind = KindName(grid);
        const ListIndex set =
            fixtures::AddPlaySet(kind, static_cast<std::uint32_t>(grid), {{kind}});
        m_Level.ResetToDefaults();
        CPropParvelLevelStyleSheet::SGetClassInfo()
            ->FindProperty("Shape Set To Play")
            ->SetValueFromText(&m_Level, std::to_string(set).c_str(), nullptr);
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        auto add = [&](const std::vector<GridPosition>& cells) {
            for (const GridPosition& cell : cells) {
                auto primitive =
                    CreateGridPrimitive(cell.gridType, static_cast<std::int32_t>(cell.u),
                                        static_cast<std::int32_t>(cell.v),
                                        static_cast<std::int32_t>(cell.w), PrimitiveKind::kNothing);
                primitive->SetPlayableDepth(cell == plan.deeperFigure.front() ? 2 : 1);
                glyph->AddPrimitive(std::move(primitive));
            }
        };
        add(plan.piece);
        add(plan.foldOutFigure);
        add(plan.foldOutCells);
        add(plan.deeperFigure);
        m_Level.AddGlyph(std::move(glyph));
        SetCurrentLevelStyleSheet(&m_Level);
        SetCurrentPlayerLevelStats(&m_Stats);

        // The belt at the left, the click area over the rest of the screen, and the trap, without
        // which nothing is placed.
        fixtures::PushPlayScreen(
            "Set Piece=CPropParvelTrap\n{\nName=Trap\n}\n"
            "Set Piece=CPropParvelShapeConveyor\n{\nName=Belt\nInitial Position=0,0\n"
            "Polygon=55,-100,55,530\n}\n"
            "Set Piece=CPropParvelClickOnGlyphArea\n{\nName=Area\nInitial Position=110,0\n"
            "Polygon=0,0,1500,0,1500,1500,0,1500,0,0\n}\n");
        CParvelGameManager& manager = CParvelGameManager::Get();
        manager.SetMode(GameManagerMode::kPlayGame);
        ASSERT_NE(GetGameTrap(), nullptr);
        m_Board.ResetToDefaults();
        m_Board.SetPlayMode(true);
        m_Board.SetBoardSequence(BoardSequence());
        fixtures::PlaceAtGridOrigin(m_Board);
        manager.SetLevel(&m_Board);
        m_Board.ResetForNewAttempt();
        GetLevelInProgress().currentLevelScore = 0;
        m_Conveyor = static_cast<CPropParvelShapeConveyor*>(
            GetPlayfieldStack().GetTopLayout()->FindPropByName("Belt"));
        ASSERT_NE(m_Conveyor, nullptr);
        m_Conveyor->ResetForNewAttempt();
        Frame();
    }

    void TearDown() override {
        GetPlayfieldStack().Clear();
        ResetSeveralMice();
        InstallSeveralMiceHooks(nullptr);
        ResetSystemMouse();
        CParvelGameManager::Destroy();
        SetCurrentLevelStyleSheet(nullptr);
        SetCurrentPlayerLevelStats(nullptr);
        (void)SetConveyorServices(std::move(m_PreviousConveyor));
        (void)SetBoardServices(std::move(m_PreviousBoard));
        PlayerDataTest::TearDown();
    }

    // One frame of the game: the pump takes the injected events, the mice update, the screen
    // gets the system mouse's messages, then the screen and the level update.
    void Frame() {
        ProcessSystemEvents();
        UpdateSeveralMice(kFrame);
        m_Dispatch.Dispatch();
        GetPlayfieldStack().Update(kFrame);
        m_Board.Update(kFrame);
        CInputState& input = CInputState::Get();
        input.OnButtonsSeen();
        (void)input.TakeWheelNotches();
    }
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            Frame();
    }

    void MoveTo(const IntPoint& point) {
        m_Events->MoveMouse(point.x, point.y);
        Frame();
    }
    void Press(platform::MouseButton button = platform::kMouseLeft) {
        m_Events->PressButton(button);
        Frame();
    }
    void Release(platform::MouseButton button = platform::kMouseLeft) {
        m_Events->ReleaseButton(button);
        Frame();
    }
    void ClickAt(const IntPoint& point, platform::MouseButton button = platform::kMouseLeft) {
        MoveTo(point);
        Press(button);
        Release(button);
    }

    // Where the pointer puts the piece onto the figure: the figure's centre on the board.
    static IntPoint Over(const std::vector<GridPosition>& figure) {
        FPoint sum;
        for (const GridPosition& cell : figure) {
            const CParvelPrimitive* board = FindOpenBoardPrimitive(0, cell.u, cell.v, cell.w);
            EXPECT_NE(board, nullptr);
            if (board == nullptr)
                return {};
            sum.x += board->GetPosition()->x;
            sum.y += board->GetPosition()->y;
        }
        const auto n = static_cast<float>(figure.size());
        return {static_cast<std::int32_t>(std::lround(sum.x / n)),
                static_cast<std::int32_t>(std::lround(sum.y / n))};
    }

    // Waits for the belt to bring a piece, and takes it off with a click; answers it.
    CPropParvelShape* TakeFromTheBelt() {
        CLevelInProgress& live = GetLevelInProgress();
        for (int i = 0; i < 600 && live.conveyor.Count() == 0; ++i)
            Frame();
        EXPECT_GT(live.conveyor.Count(), 0u);
        if (live.conveyor.Count() == 0)
            return nullptr;
        Frames(0.5f);
        CPropParvelShape* piece = live.conveyor[live.conveyor.Count() - 1]->GetShape();
        FPoint at;
        piece->GetCurrentPosition(at);
        ClickAt({static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)});
        EXPECT_EQ(GetShapeOnMouse(-1), piece);
        return piece;
    }

    // A press over the board that the level refuses leaves the piece on the mouse and the board
    // as it was.
    void ExpectRefusedAt(const IntPoint& point, CPropParvelShape& held, const char* where) {
        const std::uint32_t open = GetOpenPrimitiveCount(0);
        const std::uint32_t placed = GetPlacedShapeCount(0);
        MoveTo(point);
        Press();
        EXPECT_EQ(GetShapeOnMouse(-1), &held) << where;
        EXPECT_EQ(GetOpenPrimitiveCount(0), open) << where;
        EXPECT_EQ(GetPlacedShapeCount(0), placed) << where;
        Release();
        EXPECT_EQ(GetCurrentLevelScore(), 0) << where;
    }

    GridPlay plan;
    platform::HeadlessEvents* m_Events = nullptr;
    SystemMouseMessages m_Dispatch;
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    CPlayerLevelStats m_Stats;
    CPropParvelShapeConveyor* m_Conveyor = nullptr;

private:
    std::unique_ptr<BoardServices> m_PreviousBoard;
    std::unique_ptr<ConveyorServices> m_PreviousConveyor;
};

TEST_P(BoardByMouse, APieceGoesFromTheBeltOntoTheBoard) {
    ASSERT_EQ(plan.piece.size(), 3u);
    ASSERT_FALSE(plan.deeperFigure.empty());
    EXPECT_EQ(GetBoardServices().GetTrapState(), TrapState::kArmed);
    const std::uint32_t cells = GetOpenPrimitiveCount(0);
    CPropParvelShape* held = TakeFromTheBelt();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetStyleSheetIndex(),
              GetShapeStyleSheetLibrary().Find(KindName(kGrids[GetParam()].grid).c_str()));

    // A right click turns the piece one step; the wheel turns it back.
    MoveTo(Over(plan.piece));
    Press(platform::kMouseRight);
    Release(platform::kMouseRight);
    EXPECT_EQ(held->GetAngleIndex(), 1);
    m_Events->TurnWheel(1.0f);
    Frame();
    EXPECT_EQ(held->GetAngleIndex(), 0);
    Frames(1.0f);

    // Off the figures nothing fits; on the figure whose cells lie at two depths it may not go.
    const IntPoint over = Over(plan.piece);
    ExpectRefusedAt({over.x, over.y + 477 / 2}, *held, "where nothing fits");
    ExpectRefusedAt(Over(plan.deeperFigure), *held, "across two depths");

    // Back onto the belt, and off it again.
    MoveTo(kOnTheBelt);
    Press();
    EXPECT_EQ(GetShapeOnMouse(-1), nullptr);
    Release();
    held = TakeFromTheBelt();
    ASSERT_NE(held, nullptr);

    // Placed and let go at once: three cells score 500.
    MoveTo(Over(plan.piece));
    Press();
    EXPECT_EQ(GetShapeOnMouse(-1), nullptr);
    EXPECT_EQ(GetPlacedShapeCount(0), 1u);
    EXPECT_EQ(GetOpenPrimitiveCount(0), cells - 3);
    Release();
    EXPECT_EQ(GetCurrentLevelScore(), 500);

    // Placed and held: it folds out into the two open cells beside it, (5 + 2) x 2 x 97 = 1,358
    // points, shown and booked as 1,350.
    held = TakeFromTheBelt();
    ASSERT_NE(held, nullptr);
    MoveTo(Over(plan.foldOutFigure));
    Press();
    EXPECT_EQ(GetShapeOnMouse(-1), nullptr);
    Frames(0.4f);
    for (const GridPosition& cell : plan.foldOutCells)
        EXPECT_EQ(FindOpenBoardPrimitive(0, cell.u, cell.v, cell.w), nullptr);
    Release();
    EXPECT_EQ(GetCurrentLevelScore(), 500 + 1350);
    EXPECT_EQ(GetOpenPrimitiveCount(0), static_cast<std::uint32_t>(plan.deeperFigure.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, BoardByMouse, testing::Range<std::size_t>(0, std::size(kGrids)),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::string("Grid") + std::to_string(info.param);
                         });

}  // namespace
