#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "foundation/math/random.h"
#include "game/board/conveyor/largest_possible_shape_magic.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "support/game/analysis_board.h"

namespace {

// Three rhombuses around one corner, and two lone rhombuses well away from them and each other.
const std::vector<GridPosition> kHexagon = {{6, 4, 4, 0}, {6, 4, 4, 1}, {6, 4, 4, 2}};
const GridPosition kLone = {6, 9, 6, 0};
const GridPosition kSecondLone = {6, 9, 10, 0};

class ShapeAnalysisTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::AddPieceKind("Hexagon", kHexagon, 60);
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        hexagon = Style("Hexagon");
        single = Style(fixtures::SinglePieceName("Rhombus").c_str());
        board.playSet = fixtures::AddPlaySet("Hexagons", 6, {{"Hexagon"}, {"Single Rhombus"}});
        for (const GridPosition& cell : kHexagon)
            board.AddOpen(cell);
        board.AddOpen(kLone);
    }

    static ListIndex Style(const char* kind) {
        const int index = GetShapeStyleSheetLibrary().Find(kind);
        EXPECT_GT(index, 0) << kind;
        return static_cast<ListIndex>(index);
    }

    std::unique_ptr<CPropParvelShape> Held(ListIndex style, FPoint at) const {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(style);
        piece->SetAngleAndPosition(0, at);
        return piece;
    }

    static std::map<ListIndex, std::uint32_t> AsMap(const StyleCounts& counts) {
        std::map<ListIndex, std::uint32_t> map;
        for (const StyleCount& entry : counts)
            map[entry.style] = entry.count;
        return map;
    }

    fixtures::AnalysisBoard board;
    LargestPossibleShapeMagic analysis;
    ListIndex hexagon = 0;
    ListIndex single = 0;
};

TEST_F(ShapeAnalysisTest, TalliesTheLargestKindsThatCoverEachOpenPrimitive) {
    // A primitive outside the click area counts for nothing.
    const FPoint& lone = *board.open[3]->GetPosition();
    CParvelPrimitive& outside = board.AddOpen(kSecondLone);
    board.clickArea = {0, 0, static_cast<std::int32_t>(lone.x) + 20,
                       static_cast<std::int32_t>(lone.y) + 20};
    ASSERT_FALSE(board.IsInGlyphClickArea(*outside.GetPosition()));

    analysis.Refresh();
    // The hexagon covers its three cells; the single covers those too, but only as playable.
    using Map = std::map<ListIndex, std::uint32_t>;
    EXPECT_EQ(AsMap(analysis.GetLargestTally()), (Map{{hexagon, 3}, {single, 1}}));
    EXPECT_EQ(AsMap(analysis.GetPlayableTally()), (Map{{hexagon, 3}, {single, 4}}));
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(board.open[i]->GetPriorityRatio(), 0.0f);
    EXPECT_EQ(board.open[3]->GetPriorityRatio(), 1.0f);
    EXPECT_EQ(outside.GetPriorityRatio(), LargestPossibleShapeMagic::kOutsideClickArea);

    EXPECT_EQ(analysis.GetPlacesToFit(hexagon), 1u);
    EXPECT_EQ(analysis.GetPlacesToFit(single), 4u);
    // "None" has no primitives; a kind past the library's end is no kind.
    EXPECT_EQ(analysis.GetPlacesToFit(0), 0u);
    EXPECT_EQ(analysis.GetPlacesToFit(GetShapeStyleSheetLibrary().GetCount()), 0u);
}

TEST_F(ShapeAnalysisTest, RecomputesOnlyWhenTheBoardChanges) {
    analysis.Refresh();
    const std::uint32_t tests = board.fitTests;
    ASSERT_GT(tests, 0u);
    std::vector<ListIndex> playable;
    analysis.GetPlayable(playable, nullptr);
    EXPECT_EQ(board.fitTests, tests);

    // Each of the four cached values makes a new run.
    auto changes = std::vector<std::function<void()>>{
        [&] { ++board.changeCounter; }, [&] { board.scroll -= 3; },
        [&] { board.AddOpen(kSecondLone); },
        [&] { board.playSet = fixtures::AddPlaySet("Singles", 6, {{"Single Rhombus"}}); }};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::uint32_t before = board.fitTests;
        changes[i]();
        analysis.Refresh();
        EXPECT_GT(board.fitTests, before) << i;
    }
    // A set of one group ranks every covered primitive first.
    EXPECT_EQ(analysis.GetProbeGroupCount(), 1u);
    for (const auto& open : board.open)
        EXPECT_EQ(open->GetPriorityRatio(), 0.0f);
}

TEST_F(ShapeAnalysisTest, PlayableKindsAndTicketsLeaveOutWhatTheSupplyCovers) {
    std::vector<ListIndex> playable;
    analysis.GetPlayable(playable, nullptr);
    EXPECT_EQ(playable, (std::vector<ListIndex>{hexagon, single}));
    const StyleCounts coveringHexagon = {{hexagon, 3}};
    analysis.GetPlayable(playable, &coveringHexagon);
    EXPECT_EQ(playable, (std::vector<ListIndex>{single}));

    // Tickets: the hexagon holds min(3, 2), the single min(1, 2).
    std::map<ListIndex, int> drawn;
    for (int i = 0; i < 3000; ++i)
        ++drawn[analysis.DrawTicket(2, nullptr)];
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[hexagon] / 3000.0, 2.0 / 3, 0.05);
    // Covered kinds hold no tickets; with every kind covered nothing is drawn.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(analysis.DrawTicket(2, &coveringHexagon), single);
    const StyleCounts coveringAll = {{single, 5}, {hexagon, 4}};
    EXPECT_EQ(analysis.DrawTicket(2, &coveringAll), 0u);
    EXPECT_EQ(analysis.DrawTicket(0, nullptr), 0u);
}

TEST_F(ShapeAnalysisTest, FindsTheClosestAndTheTightestPlacementOfAHeldPiece) {
    const FPoint lone = *board.open[3]->GetPosition();
    std::unique_ptr<CPropParvelShape> held = Held(single, {lone.x + 6, lone.y - 8});
    FloatPoint position;
    float angle = 0;
    float cost = 0;
    ASSERT_TRUE(analysis.FindClosest(*held, position, 0.1f, angle, 200, cost));
    EXPECT_NEAR(position.x, lone.x, 0.01f);
    EXPECT_NEAR(position.y, lone.y, 0.01f);
    EXPECT_NEAR(cost, 10.0f + std::fabs(held->GetAngle() - angle) * 0.1f, 0.01f);
    // Out of reach: nothing, and the cost is the limit.
    EXPECT_FALSE(analysis.FindClosest(*held, position, 0.1f, angle, 5, cost));
    EXPECT_EQ(cost, 5.0f);

    // The lone cell has no open neighbours, the hexagon's cells two each; of two lone cells the
    // later one wins.
    FloatPoint tightest{-1, -1};
    ASSERT_TRUE(analysis.FindTightest(*held, tightest, angle));
    EXPECT_NEAR(tightest.x, lone.x, 0.01f);
    EXPECT_NEAR(tightest.y, lone.y, 0.01f);
    const FPoint second = *board.AddOpen(kSecondLone).GetPosition();
    ASSERT_TRUE(analysis.FindTightest(*held, tightest, angle));
    EXPECT_NEAR(tightest.x, second.x, 0.01f);
    EXPECT_NEAR(tightest.y, second.y, 0.01f);

    // Without a level nothing is found and the position is left alone.
    board.hasLevel = false;
    tightest = {-1, -1};
    EXPECT_FALSE(analysis.FindTightest(*held, tightest, angle));
    EXPECT_FALSE(analysis.FindClosest(*held, position, 0.1f, angle, 200, cost));
    EXPECT_EQ(tightest, (FloatPoint{-1, -1}));
}

}  // namespace
