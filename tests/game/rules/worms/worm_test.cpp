// Worms on a real board: a glyph that is one corridor of cells, so that a worm's way is known, and
// the level prop that updates and draws them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/input_state.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/developer_keys.h"
#include "game/rules/game_manager.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_spawner.h"
#include "game/rules/worms/worm_stomper.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile_set.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/script_context.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr std::uint32_t kCorridorLength = 12;
constexpr const char* kMealName = "Worm Meal";
constexpr std::uint32_t kMealStart = 5;  // the meal covers this cell and the two after it
constexpr std::uint32_t kBoardColour = 0xFF302418;

const CParvelPrimitive* GridCell(const GridPosition& p) {
    return GetPrimitiveGrid(p.gridType)
        ->GetPrimitive(static_cast<std::int32_t>(p.u), static_cast<std::int32_t>(p.v),
                       static_cast<std::int32_t>(p.w));
}

bool Touches(const GridPosition& a, const GridPosition& b) {
    const CParvelPrimitive* cell = GridCell(a);
    for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n)
        if (const CParvelPrimitive* next = cell->GetNeighbour(n))
            if (next->GetGridPosition() == b)
                return true;
    return false;
}

// Cells of one grid, each a neighbour of the one before and of no other, so that a worm in it has
// one way forward and one back.
const std::vector<GridPosition>& Corridor() {
    static const std::vector<GridPosition> corridor = [] {
        fixtures::WriteBoardContent();
        std::vector<GridPosition> cells{
            {static_cast<std::uint32_t>(GridType::kDiponominoes), 4, 6, 1}};
        while (cells.size() < kCorridorLength) {
            const CParvelPrimitive* last = GridCell(cells.back());
            bool grown = false;
            for (std::uint32_t n = 0; n < last->GetNeighbourCount() && !grown; ++n) {
                const CParvelPrimitive* next = last->GetNeighbour(n);
                if (next == nullptr)
                    continue;
                const GridPosition p = next->GetGridPosition();
                const bool apart = std::none_of(cells.begin(), cells.end() - 1,
                                                [&](auto& c) { return c == p || Touches(c, p); });
                if (apart && !(p == cells.back())) {
                    cells.push_back(p);
                    grown = true;
                }
            }
            EXPECT_TRUE(grown) << cells.size();
            if (!grown)
                break;
        }
        fixtures::AddPieceKind(
            kMealName, {cells[kMealStart], cells[kMealStart + 1], cells[kMealStart + 2]}, 90);
        return cells;
    }();
    return corridor;
}

// A worm kind of the defaults with the properties given as text.
ListIndex Kind(const std::string& name, const std::map<std::string, std::string>& values = {}) {
    WormStyleSheetLibrary& library = GetWormStyleSheetLibrary();
    int index = library.Find(name.c_str());
    if (index < 0) {
        auto kind = std::make_unique<CParvelWormStyleSheet>();
        kind->ResetToDefaults();
        for (const auto& [path, value] : values) {
            // Descriptors answer to the last part of their path.
            const std::string name = path.substr(path.rfind('/') + 1);
            Property* property = CParvelWormStyleSheet::SGetClassInfo()->FindProperty(name.c_str());
            EXPECT_NE(property, nullptr) << path;
            if (property != nullptr)
                property->SetValueFromText(kind.get(), value.c_str(), nullptr);
        }
        index = library.AddLoadedItem(std::move(kind), name.c_str());
    }
    EXPECT_GE(index, 0);
    return static_cast<ListIndex>(index);
}

ListIndex BoardSequence() {
    constexpr const char* kName = "worm test board";
    return fixtures::SolidSequence(kName, 640, 477, kBoardColour);
}

class WormTest : public testing::Test {
protected:
    void SetUp() override {
        cells = Corridor();
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        m_PreviousServices = InstallLevelBoardServices();
        DestroyPlayerProfileSet();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Tester"));
        m_Level.ResetToDefaults();
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        for (const GridPosition& cell : cells) {
            auto primitive = CreateGridPrimitive(
                cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
                static_cast<std::int32_t>(cell.w), PrimitiveKind::kNothing);
            primitive->SetPlayableDepth(1);
            glyph->AddPrimitive(std::move(primitive));
        }
        m_Level.AddGlyph(std::move(glyph));
        SetCurrentLevelStyleSheet(&m_Level);
        SetCurrentPlayerLevelStats(&m_Stats);
        // The click area covers the screen, so that every cell counts for spawning.
        fixtures::PushPlayScreen(
            "Set Piece=CPropParvelClickOnGlyphArea\n{\nName=Area\nInitial Position=0,0\n"
            "Polygon=0,0,800,0,800,600,0,600,0,0\n}\n");
        m_Board.ResetToDefaults();
        m_Board.SetPlayMode(true);
        fixtures::PlaceAtGridOrigin(m_Board);
        CParvelGameManager::Get().SetLevel(&m_Board);
        m_Board.ResetForNewAttempt();
        live.currentLevelScore = 0;
        live.levelStats.wormsStomped = 0;
        live.levelStats.piecesEaten = 0;
    }

    void TearDown() override {
        GetPlayfieldStack().Clear();
        DestroyPlayerProfileSet();
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        SetCurrentPlayerLevelStats(nullptr);
        (void)SetBoardServices(std::move(m_PreviousServices));
    }

    CParvelPrimitive* Open(std::uint32_t i) {
        return FindOpenBoardPrimitive(0, cells[i].u, cells[i].v, cells[i].w);
    }
    CParvelPrimitive* Filled(std::uint32_t i) {
        return FindClosedBoardPrimitive(0, cells[i].u, cells[i].v, cells[i].w);
    }
    FloatPoint At(std::uint32_t i) {
        CParvelPrimitive* cell = Open(i) != nullptr ? Open(i) : Filled(i);
        return cell != nullptr ? *cell->GetPosition() : FloatPoint{};
    }

    // A worm of the kind on the corridor's cells, head first; the level in progress owns it.
    CParvelWorm& AddWorm(ListIndex kind, std::vector<std::uint32_t> body, float offset,
                         float length) {
        auto worm = std::make_unique<CParvelWorm>();
        worm->SetStyleSheetIndex(kind);
        worm->SetWormDepth(1);
        for (std::uint32_t i : body)
            worm->AppendWaypoint(CParvelWormWaypoint::MakeOn(*Open(i), 0));
        worm->SetOffset(offset);
        worm->SetLength(length);
        CParvelWorm& added = *worm;
        AddWormToLevelInProgress(std::move(worm));
        return added;
    }

    // A one-cell piece placed by the level on the open cell.
    void DropPieceOn(std::uint32_t i) {
        auto piece = CPropParvelShape::CreateShapeForBoardPrimitive(*Open(i));
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(m_Board.PlaceShape(piece, false));
    }
    // The corridor's three-cell piece, placed from its first cell on.
    void DropMeal() {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(
            static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find(kMealName)));
        const FloatPoint a = At(kMealStart);
        const FloatPoint b = At(kMealStart + 1);
        const FloatPoint c = At(kMealStart + 2);
        const FPoint centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        piece->SetAngleAndPosition(0, centre);
        ASSERT_TRUE(m_Board.PlaceShape(piece, false));
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep)
            m_Board.Update(kStep);
    }
    // Pieces on the glyph that the level has not yet taken away.
    std::uint32_t LivePieces() {
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < GetPlacedShapeCount(0); ++i)
            count += GetPlacedShape(0, i)->IsMarkedForDeletion() ? 0 : 1;
        return count;
    }

    std::vector<GridPosition> cells;
    fixtures::PropTestScreen m_Screen;
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    CPlayerLevelStats m_Stats;
    CLevelInProgress& live = GetLevelInProgress();
    std::unique_ptr<BoardServices> m_PreviousServices;
};

// --- Crawling and eating -------------------------------------------------------------------------

TEST_F(WormTest, ADefaultWormEatsOneCellInSixSecondsAndLeavesTheRestAsSingleCells) {
    DropMeal();
    ASSERT_EQ(LivePieces(), 1u);
    live.currentLevelScore = 1000;
    // Backed against the start of the corridor, the worm can only crawl toward the meal.
    CParvelWorm& worm = AddWorm(Kind("Default Worm"), {2, 1, 0}, 0, 2);

    float eatingFrom = -1;
    float t = 0;
    for (; t < 30 && Open(kMealStart) == nullptr; t += kStep) {
        m_Board.Update(kStep);
        if (eatingFrom < 0 && worm.GetEatTime() > 0)
            eatingFrom = t;
    }
    ASSERT_GE(eatingFrom, 0);
    EXPECT_NEAR(t - eatingFrom, 6.0f, 2 * kStep);
    // The head sits on the eaten cell; the other two cells are pieces of one cell each.
    ASSERT_NE(Open(kMealStart), nullptr);
    EXPECT_EQ(worm.GetWaypoint(0)->GetPrimitive(), Open(kMealStart));
    Run(kStep);
    ASSERT_EQ(LivePieces(), 2u);
    for (std::uint32_t i = 0; i < GetPlacedShapeCount(0); ++i)
        EXPECT_EQ(GetPlacedShape(0, i)->GetPrimitiveCount(), 1u);
    EXPECT_NE(Filled(kMealStart + 1), nullptr);
    EXPECT_NE(Filled(kMealStart + 2), nullptr);
    EXPECT_EQ(live.levelStats.piecesEaten, 1u);
    EXPECT_EQ(live.currentLevelScore, 1000 - 200);

    // The next covered cell is a new meal that takes its own six seconds.
    float second = 0;
    while (second < 30 && Open(kMealStart + 1) == nullptr) {
        m_Board.Update(kStep);
        second += kStep;
    }
    EXPECT_GE(second, 6.0f);
}

TEST_F(WormTest, AWormThatCannotEatBacksUpInsteadAndAOneCellHeadTakesFreeCellsFirst) {
    DropMeal();
    CParvelWorm& fussy =
        AddWorm(Kind("Fussy Worm", {{"Eating/When he Eat", "Cant Eat Pieces"}}), {4, 3}, 1, 1);
    Run(3);
    EXPECT_EQ(live.levelStats.piecesEaten, 0u);
    for (std::uint32_t i = 0; i < fussy.GetWaypointCount(); ++i)
        EXPECT_NE(fussy.GetWaypoint(i)->GetPrimitive(), Filled(kMealStart));

    // A lone head beside a filled cell and a free one goes to the free one, whatever its kind.
    live.DeleteAllWorms();
    CParvelWorm& greedy =
        AddWorm(Kind("Greedy Worm", {{"Eating/When he Eat", "Every Chance He Gets"}}),
                {kMealStart - 1}, 0, 1);
    EXPECT_TRUE(greedy.AdvanceHead());
    EXPECT_EQ(greedy.GetWaypoint(0)->GetPrimitive(), Open(kMealStart - 2));
    // With a body, it goes for the piece rather than back along its neck.
    CParvelWorm& hungry = AddWorm(Kind("Greedy Worm"), {kMealStart - 1, kMealStart - 2}, 0, 1);
    EXPECT_TRUE(hungry.AdvanceHead());
    EXPECT_EQ(hungry.GetWaypoint(0)->GetPrimitive(), Filled(kMealStart));
}

TEST_F(WormTest, GrowthFollowsTheDesiredLengthWithoutOvershootingUpToTheMaximum) {
    CParvelWorm& worm = AddWorm(Kind("Default Worm"), {6, 5}, 0.5f, 1);
    float last = worm.GetCurrentLength();
    for (int i = 0; i < 60 * 40; ++i) {
        m_Board.Update(kStep);
        ASSERT_FALSE(worm.IsMarkedForDeletion());
        EXPECT_LE(worm.GetCurrentLength(), worm.GetDesiredLength() + 1e-4f);
        EXPECT_GE(worm.GetCurrentLength(), last - 1e-4f);
        last = worm.GetCurrentLength();
    }
    EXPECT_FLOAT_EQ(worm.GetDesiredLength(), 5.0f);
    EXPECT_NEAR(worm.GetCurrentLength(), 5.0f, 1e-3f);
    // The chain grew a waypoint for every segment of body.
    EXPECT_GE(worm.GetWaypointCount(), 6u);
}

TEST_F(WormTest, TheBodyTurnsAtItsRateAndAHalfTurnGoesThePositiveWay) {
    CParvelWorm& worm = AddWorm(Kind("Default Worm"), {6, 5}, 0, 1);
    const float target = worm.GetDirectionAt(0);
    worm.GetWaypoint(0)->SetBodyAngle(std::fmod(target + 3.1415927f, 6.2831855f));
    worm.TurnBody(0.1f);
    // A full turn per second: a tenth of a turn, positive.
    const float turned =
        worm.GetWaypoint(0)->GetBodyAngle() - std::fmod(target + 3.1415927f, 6.2831855f);
    EXPECT_NEAR(std::remainder(turned, 6.2831855f), 0.62831855f, 1e-4f);
}

// --- Cuts, splits and death ----------------------------------------------------------------------

TEST_F(WormTest, APieceAcrossTheBodyCutsOffATailThatBacksUpOrDies) {
    struct Case {
        const char* kind;
        bool tailDies;
    };
    for (const Case c : {Case{"Default Worm", true}, Case{"Hardy Worm", false}}) {
        SCOPED_TRACE(c.kind);
        live.DeleteAllWorms();
        m_Board.ResetForNewAttempt();
        const ListIndex kind = Kind(c.kind, {{"Death/Tail Dies When Cut", c.tailDies ? "1" : "0"}});
        CParvelWorm& worm = AddWorm(kind, {2, 3, 4, 5, 6}, 0.2f, 3.6f);
        DropPieceOn(4);
        worm.CheckCuts();
        EXPECT_FALSE(worm.IsMarkedForDeletion());
        // The front ends a little before the covered cell.
        EXPECT_NEAR(worm.GetOffset() + worm.GetCurrentLength(), 1.4f, 1e-5f);
        ASSERT_EQ(GetWormCount(), 2u);
        CParvelWorm* tail = GetWorm(1);
        EXPECT_NEAR(tail->GetCurrentLength(), 0.2f + 3.6f - 2.5f, 1e-5f);
        EXPECT_NEAR(tail->GetOffset(), 0.5f, 1e-5f);
        EXPECT_EQ(tail->IsMarkedForDeletion(), c.tailDies);
        EXPECT_EQ(tail->IsBackingUp(), !c.tailDies);
        EXPECT_EQ(tail->GetWaypoint(0)->GetPrimitive(), Filled(4));
    }
    // A tail no longer than the shortest worm is not kept.
    live.DeleteAllWorms();
    m_Board.ResetForNewAttempt();
    CParvelWorm& worm = AddWorm(Kind("Default Worm"), {2, 3, 4, 5}, 0, 2.55f);
    DropPieceOn(4);
    worm.CheckCuts();
    EXPECT_EQ(GetWormCount(), 1u);
}

TEST_F(WormTest, APieceOnTheHeadBeforeItsMiddleSquishesTheWormAfterItIsEaten) {
    // Offset below a half: a cut at the head, which kills the front with score.
    CParvelWorm& cut = AddWorm(Kind("Default Worm"), {3, 2, 1}, 0.3f, 1.5f);
    DropPieceOn(3);
    // The part behind the cell split off and died; the level takes it away a pass later.
    Run(2 * kStep);
    EXPECT_EQ(GetWormCount(), 0u);
    EXPECT_EQ(live.levelStats.wormsStomped, 1u);
    EXPECT_EQ(live.currentLevelScore, 500);
    (void)cut;

    // Offset past a half: the same piece is a meal.
    m_Board.ResetForNewAttempt();
    CParvelWorm& eater = AddWorm(Kind("Default Worm"), {3, 2, 1}, 0.7f, 1.5f);
    DropPieceOn(3);
    Run(0.2f);
    ASSERT_EQ(GetWormCount(), 1u);
    EXPECT_GT(eater.GetEatTime(), 0);
    EXPECT_GT(eater.GetOffset(), 0.5f);
}

TEST_F(WormTest, AFullGrownWormSplitsIntoTwoThatCrawlApart) {
    const ListIndex kind = Kind("Splitting Worm", {{"Split/Split at Max Length", "1"}});
    CParvelWorm& worm = AddWorm(kind, {1, 2, 3, 4, 5, 6, 7}, 0.3f, 5.0f);
    worm.SplitAtMaxLength();
    EXPECT_NEAR(worm.GetCurrentLength(), 2.5f, 1e-5f);
    ASSERT_EQ(GetWormCount(), 2u);
    CParvelWorm& back = *GetWorm(1);
    EXPECT_NEAR(back.GetCurrentLength(), 2.5f, 1e-5f);
    // Turned round: its head is where the old tail ended.
    EXPECT_EQ(back.GetWaypoint(0)->GetPrimitive(), Open(7));
    EXPECT_NEAR(back.GetOffset(), (6 - 2) - (2.5f + (2.8f - 2)), 1e-5f);
    std::uint32_t tailAt = 0;
    const FloatPoint tail = worm.GetTailPosition(&tailAt);
    EXPECT_EQ(tailAt, 2u);  // the body ends at 2.8, between waypoints 2 and 3
    const FloatPoint end = worm.GetPointAtDistance(worm.GetCurrentLength());
    EXPECT_NEAR(tail.x, end.x, 1e-3f);
    EXPECT_NEAR(tail.y, end.y, 1e-3f);
    const FloatPoint start = back.GetPointAtDistance(back.GetCurrentLength());
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_NEAR(end.y, start.y, 1e-3f);
}

TEST_F(WormTest, ADyingWormFillsTheCellsUnderItsBodyWhenItsKindSaysSo) {
    const ListIndex kind = Kind("Filling Worm", {{"Death/Fills Primitive on Death", "1"}});
    CParvelWorm& worm = AddWorm(kind, {3, 2, 1}, 0.2f, 1.5f);
    worm.Die();
    EXPECT_TRUE(worm.IsMarkedForDeletion());
    for (std::uint32_t i : {1u, 2u, 3u})
        EXPECT_NE(Filled(i), nullptr) << i;
    EXPECT_EQ(LivePieces(), 3u);
    // Dying again changes nothing.
    worm.Die();
    EXPECT_EQ(LivePieces(), 3u);
}

TEST_F(WormTest, AWormWhoseCellLeftTheBoardIsRemovedQuietly) {
    AddWorm(Kind("Default Worm"), {3, 2}, 0.5f, 1);
    // The board is rebuilt under the worm with a glyph that lacks the cells.
    CPropParvelGlyphStyleSheet* glyph = m_Level.GetGlyph(0);
    while (glyph->GetPrimitiveCount() > 0)
        glyph->RemovePrimitiveAt(0);
    m_Board.ResetGlyph(0);
    m_Board.Update(kStep);
    EXPECT_EQ(GetWormCount(), 0u);
    EXPECT_EQ(live.levelStats.wormsStomped, 0u);
}

// --- Spawning ------------------------------------------------------------------------------------

TEST_F(WormTest, SpawnedWormsStartOnTheCellWithTheMostOpenNeighboursNearestThePoint) {
    const ListIndex kind =
        Kind("Short Worm", {{"Spawn Length", "0.1"}, {"Death/Min Length", "0.5"}});
    CParvelWorm* worm = SpawnWorm(At(0), kind);
    ASSERT_NE(worm, nullptr);
    // The end cell has one open neighbour; the next cell two.
    EXPECT_EQ(worm->GetWaypoint(0)->GetPrimitive(), Open(1));
    EXPECT_FLOAT_EQ(worm->GetCurrentLength(), 0.5f);
    EXPECT_FLOAT_EQ(worm->GetDesiredLength(), 0.5f);
    EXPECT_EQ(worm->GetWormDepth(), 1);
    EXPECT_EQ(SpawnWorm(At(kCorridorLength - 1), kind)->GetWaypoint(0)->GetPrimitive(),
              Open(kCorridorLength - 2));

    CParvelGameManager::Get().SetLevel(nullptr);
    EXPECT_EQ(SpawnWorm(At(0), kind), nullptr);
    EXPECT_EQ(CountOpenPrimitivesInClickArea(), 0u);

    // A kind that spawns longer than it may grow starts so, and is held to its cap at once.
    CParvelGameManager::Get().SetLevel(&m_Board);
    CParvelWorm* longer = SpawnWorm(At(0), Kind("Long Worm", {{"Spawn Length", "8"}}));
    ASSERT_NE(longer, nullptr);
    EXPECT_FLOAT_EQ(longer->GetCurrentLength(), 8);
    m_Board.Update(kStep);
    EXPECT_LE(longer->GetDesiredLength(), 5);
}

TEST_F(WormTest, TheSpawnerNeedsOpenCellsAndWeighsKindsByTheirWormsOnTheBoard) {
    CWormTypeSpawnInfo info;
    info.ResetToDefaults();
    EXPECT_FLOAT_EQ(info.GetWeight(0), 3);
    EXPECT_FLOAT_EQ(info.GetWeight(2), 5);
    EXPECT_FLOAT_EQ(info.GetWeight(3), 0);

    // Three checks a second; open cells beyond the need make a spawn certain.
    auto spawner = std::make_unique<CWormSpawner>();
    spawner->ResetToDefaults();
    const std::string kindName = "Default Worm";
    (void)Kind(kindName);
    auto* spawnerClass = CWormSpawner::SGetClassInfo();
    spawnerClass->FindProperty("Min Time Between Spawns")
        ->SetValueFromText(spawner.get(), "0", nullptr);
    spawnerClass->FindProperty("Max Time Between Spawns")
        ->SetValueFromText(spawner.get(), "0", nullptr);
    spawnerClass->FindProperty("Num to Spawn at Start")
        ->SetValueFromText(spawner.get(), "2", nullptr);
    auto typeInfo = std::make_unique<CWormTypeSpawnInfo>();
    typeInfo->ResetToDefaults();
    CWormTypeSpawnInfo::SGetClassInfo()
        ->FindProperty("Style Sheet")
        ->SetValueFromText(typeInfo.get(), kindName.c_str(), nullptr);
    auto* infos = static_cast<const ArrayProperty*>(spawnerClass->FindProperty("Info by Type"));
    infos->SetCount(spawner.get(), 1);
    *static_cast<std::unique_ptr<CWormTypeSpawnInfo>*>(infos->GetElement(spawner.get(), 0)) =
        std::move(typeInfo);
    CWormSpawner* raw = spawner.get();
    m_Level.SetWormSpawner(std::move(spawner));

    // A new attempt spawns the starting worms at the first update, then waits.
    m_Board.ResetForNewAttempt();
    m_Board.Update(kStep);
    EXPECT_EQ(GetWormCount(), 2u);
    EXPECT_FLOAT_EQ(raw->GetTimer(), 3.0f);

    // 12 open cells against a need of 3 and a ramp of 6: every check spawns, up to the cap.
    live.DeleteAllWorms();
    raw->Update(4);
    EXPECT_EQ(GetWormCount(), 1u);
    for (int i = 0; i < 5; ++i)
        raw->Update(1);
    EXPECT_EQ(GetWormCount(), 3u);

    // Two open cells are too few.
    live.DeleteAllWorms();
    while (GetOpenPrimitiveCount(0) > 2)
        DropPieceOn(kCorridorLength - GetOpenPrimitiveCount(0));
    for (int i = 0; i < 20; ++i)
        raw->Update(1);
    EXPECT_EQ(GetWormCount(), 0u);
    // Without a ramp the need alone decides, and nothing divides by the ramp.
    spawnerClass->FindProperty("Num Open Pieces Needed to Spawn")
        ->SetValueFromText(raw, "2", nullptr);
    spawnerClass->FindProperty("Num Open Pieces to Decrease Spawn Rate")
        ->SetValueFromText(raw, "0", nullptr);
    raw->Update(1);
    EXPECT_EQ(GetWormCount(), 1u);
}

// --- Stomping ------------------------------------------------------------------------------------

TEST_F(WormTest, StompersSquishEveryWormOnceAndTheSpareOnesFlyOff) {
    AddWorm(Kind("Default Worm"), {3, 2}, 0.5f, 1);
    AddWorm(Kind("Default Worm"), {8, 9}, 0.5f, 1);
    auto statement = fixtures::ReadPropObjectText(
        "CStatementStompWorms\n{\nStomper To Clone=CWormStomper\n{\n}\n}\n");
    ASSERT_NE(statement, nullptr);
    CProp owner;
    owner.SetCurrentPosition(FPoint{400, 300});
    // Twice: two stompers for each worm.
    for (int i = 0; i < 2; ++i)
        CStatement::ExecuteImmediately(static_cast<CStatement*>(statement.get()), &owner, 0);
    CPlayfieldLayer* hud = GetPlayfieldStack().GetCurrentLayout()->FindLayer("hud");
    ASSERT_NE(hud, nullptr);
    auto stompers = [&] {
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < hud->GetPropCount(); ++i)
            count += dynamic_cast<CWormStomper*>(hud->GetProp(i)) != nullptr ? 1 : 0;
        return count;
    };
    EXPECT_EQ(stompers(), 4u);
    for (int i = 0; i < 60 * 10 && stompers() > 0; ++i) {
        GetPlayfieldStack().Update(kStep);
        m_Board.Update(kStep);
        GetPlayfieldStack().DeleteMarkedProps();
    }
    EXPECT_EQ(stompers(), 0u);
    EXPECT_EQ(GetWormCount(), 0u);
    EXPECT_EQ(live.levelStats.wormsStomped, 2u);
    EXPECT_EQ(live.currentLevelScore, 1000);
}

TEST_F(WormTest, AStomperAimsPastTheHeadAwayFromTheMiddleAndStartsTowardIt) {
    struct Case {
        FloatPoint from;
        FloatPoint head;
        FloatPoint target;
        FloatPoint velocity;
    };
    const Case cases[] = {
        {{400, 300}, {700, 560}, {775, 575}, {50 * 375 / 465.027f, 45 * 275 / 465.027f}},
        {{400, 300}, {600, 300}, {650, 300}, {50, 0}},
    };
    for (const Case& c : cases) {
        live.DeleteAllWorms();
        CParvelWorm& worm = AddWorm(Kind("Default Worm"), {3}, 0, 1);
        Open(3)->SetPosition(c.head.x, c.head.y);
        CWormStomper stomper;
        stomper.ResetToDefaults();
        stomper.SetStartPoint(c.from);
        stomper.SetCurrentPosition(c.from);
        stomper.SetTarget(&worm);
        EXPECT_FLOAT_EQ(stomper.GetSpinRate(), 1.0f);
        stomper.Update(kStep);
        EXPECT_EQ(stomper.GetState(), CWormStomper::State::kFlyAndHover);
        EXPECT_NEAR(stomper.GetTargetPoint().x, c.target.x, 1e-3f);
        EXPECT_NEAR(stomper.GetTargetPoint().y, c.target.y, 1e-3f);
        EXPECT_NEAR(stomper.GetVelocity().x, c.velocity.x, 0.05f);
        EXPECT_NEAR(stomper.GetVelocity().y, c.velocity.y, 0.05f);
    }
}

TEST_F(WormTest, StompersWithNoTimesStillStompAndEndAndOneWithoutAWormFliesOff) {
    CParvelWorm& worm = AddWorm(Kind("Default Worm"), {3, 2}, 0.5f, 1);
    auto stomper = std::make_unique<CWormStomper>();
    stomper->ResetToDefaults();
    for (const char* name :
         {"Time To Hover And Speed Up", "Time To Fall", "Time To Pause On Board"})
        CWormStomper::SGetClassInfo()->FindProperty(name)->SetValueFromText(stomper.get(), "0",
                                                                            nullptr);
    stomper->SetStartPoint({400, 300});
    stomper->SetCurrentPosition(FPoint{400, 300});
    stomper->SetTarget(&worm);
    for (int i = 0; i < 600 && !stomper->IsMarkedForDeletion(); ++i)
        stomper->Update(kStep);
    EXPECT_TRUE(stomper->IsMarkedForDeletion());
    EXPECT_TRUE(worm.IsMarkedForDeletion());
    EXPECT_TRUE(std::isfinite(stomper->GetAngle()));

    CWormStomper lonely;
    lonely.ResetToDefaults();
    lonely.SetCurrentPosition(FPoint{400, 300});
    lonely.Update(kStep);
    EXPECT_EQ(lonely.GetState(), CWormStomper::State::kFlyOff);
    for (int i = 0; i < 600 && !lonely.IsMarkedForDeletion(); ++i)
        lonely.Update(kStep);
    EXPECT_TRUE(lonely.IsMarkedForDeletion());
}

// --- Suspending ----------------------------------------------------------------------------------

TEST_F(WormTest, ASuspendedGameKeepsItsWormsAndTheirBodies) {
    CParvelWorm& worm = AddWorm(Kind("Hardy Worm"), {5, 4, 3, 2}, 0.4f, 2.7f);
    Run(0.5f);
    worm.SetBackingUp(true);
    const float offset = worm.GetOffset();
    const float length = worm.GetCurrentLength();
    const std::uint32_t waypoints = worm.GetWaypointCount();
    const GridPosition head = worm.GetWaypoint(0)->GetPrimitive()->GetGridPosition();

    std::unique_ptr<CObject> suspended = live.Clone();
    ASSERT_NE(suspended, nullptr);
    m_Board.ResetForNewAttempt();
    EXPECT_EQ(GetWormCount(), 0u);
    live.CopyFrom(*suspended);
    m_Board.Resume();

    ASSERT_EQ(GetWormCount(), 1u);
    CParvelWorm& back = *GetWorm(0);
    EXPECT_EQ(back.GetStyleSheetIndex(), Kind("Hardy Worm"));
    EXPECT_FLOAT_EQ(back.GetOffset(), offset);
    EXPECT_FLOAT_EQ(back.GetCurrentLength(), length);
    EXPECT_TRUE(back.IsBackingUp());
    ASSERT_EQ(back.GetWaypointCount(), waypoints);
    EXPECT_EQ(back.GetWaypoint(0)->GetPrimitive()->GetGridPosition(), head);
    // Body angles are not kept: they come back upright and turn into shape.
    EXPECT_FLOAT_EQ(back.GetWaypoint(1)->GetBodyAngle(), CParvelWormWaypoint::kUprightAngle);
    Run(1);
    EXPECT_EQ(GetWormCount(), 1u);
}

// --- Drawing -------------------------------------------------------------------------------------

TEST_F(WormTest, DrawsABandBetweenTailAndHeadAndANewWormAsItsHeadAlone) {
    m_Board.SetBoardSequence(BoardSequence());
    DropMeal();
    CParvelWorm& worm = AddWorm(Kind("Default Worm"), {4, 3, 2, 1, 0}, 0.3f, 3.2f);
    Run(1);  // the body turns into shape, and the head reaches the meal
    CParvelWorm* lone = SpawnWorm(At(kCorridorLength - 2), Kind("Default Worm"));
    ASSERT_NE(lone, nullptr);
    ASSERT_EQ(lone->GetWaypointCount(), 1u);
    m_Board.UpdateCachedFrame(kStep);
    m_Board.Draw();
    EXPECT_FALSE(fixtures::WritePicture(m_Screen.Screen(), "worms_on_a_board").empty());

    auto changed = [&](const FloatPoint& p) {
        return (fixtures::PixelWord(m_Screen.Screen(), static_cast<std::int32_t>(p.x),
                                    static_cast<std::int32_t>(p.y)) &
                0xFFFFFF) != (kBoardColour & 0xFFFFFF);
    };
    // The band covers the middle of the body; the board away from the corridor stays bare.
    EXPECT_TRUE(changed(worm.GetPointAtDistance(1.5f)));
    EXPECT_FALSE(changed({fixtures::kGridOrigin.x + 10, fixtures::kGridOrigin.y + 10}));
    EXPECT_TRUE(changed(lone->GetHeadPosition()));

    // The editor's overlay marks the head and the waypoints.
    m_Screen.Hooks().overlayHeld = true;
    worm.Draw();
    const FloatPoint head = worm.GetHeadPosition();
    const std::uint32_t mark = fixtures::PixelWord(
        m_Screen.Screen(), static_cast<std::int32_t>(head.x), static_cast<std::int32_t>(head.y));
    EXPECT_GT((mark >> 8) & 0xFF, (mark >> 16) & 0xFF);  // greener than the sandstone under it
}

// --- The developer key ------------------------------------------------------------------------

// The editor's marker stands in as present, and no editor is open.
class EditorEnabled final : public DeveloperKeyHooks {
public:
    bool IsLevelEditorEnabled() override { return true; }
    bool IsLevelEditorOpen() override { return false; }
};

TEST_F(WormTest, WSpawnsAWormOfSomeKindAtTheMouseOnlyWhileTheEditorIsEnabled) {
    (void)Kind("Default Worm");
    const FloatPoint mouse = At(0);
    CInputState::Get().SetMousePosition(static_cast<int>(mouse.x), static_cast<int>(mouse.y));
    EXPECT_FALSE(HandleDeveloperKey('W'));
    EXPECT_EQ(GetWormCount(), 0u);

    std::unique_ptr<DeveloperKeyHooks> previous =
        SetDeveloperKeyHooks(std::make_unique<EditorEnabled>());
    EXPECT_TRUE(HandleDeveloperKey('w'));
    ASSERT_EQ(GetWormCount(), 1u);
    EXPECT_EQ(GetWorm(0)->GetWaypoint(0)->GetPrimitive(), Open(1));
    (void)SetDeveloperKeyHooks(std::move(previous));
}

}  // namespace
