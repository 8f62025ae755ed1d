#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "foundation/messages/message.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/conveyor/conveyor_statements.h"
#include "game/board/conveyor/lightning_destroyer.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "props/plugins/movement_plugin.h"
#include "script/script_context.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/game/analysis_board.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// The belt runs straight down the left of the screen, from above its top edge.
constexpr float kBeltX = 55;
constexpr float kBeltTop = -100;
constexpr float kBeltBottom = 530;
constexpr float kForever = 1e9f;

// Conveyor services with settings a test may change and power-ups: plain props named by kind.
class TestConveyorServices : public ConveyorServices {
public:
    const ConveyorSettings& GetSettings() override { return settings; }
    bool IsPowerUp(const CProp& prop) override {
        return !prop.IsKindOf(CPropParvelShape::SGetClassInfo());
    }
    std::int32_t GetPowerUpKind(const CProp& powerUp) override {
        return std::stoi(powerUp.GetName().CStr());
    }
    float GetPowerUpExtentAbove(const CProp&) override { return 10; }
    float GetPowerUpExtentBelow(const CProp&) override { return 10; }
    std::unique_ptr<CProp> CreatePowerUp(std::int32_t kind) override {
        auto powerUp = std::make_unique<CProp>();
        powerUp->ResetToDefaults();
        powerUp->SetName(std::to_string(kind).c_str());
        return powerUp;
    }
    void OnPowerUpSelected(std::unique_ptr<CProp> powerUp) override {
        selected.push_back(std::move(powerUp));
    }
    void RecordShapeAction(std::uint32_t action, std::int32_t kind) override {
        actions.push_back({action, kind});
    }

    ConveyorSettings settings;
    std::vector<std::unique_ptr<CProp>> selected;
    std::vector<std::pair<std::uint32_t, std::int32_t>> actions;
};

class ConveyorTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        single = static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(fixtures::SinglePieceName("Rhombus").c_str()));
        board.playSet = fixtures::AddPlaySet("Rhombuses", 6, {{"Single Rhombus"}});
        board.OpenGridArea(6, {150, 50, 690, 527});
        auto owned = std::make_unique<TestConveyorServices>();
        services = owned.get();
        m_Previous = SetConveyorServices(std::move(owned));
        conveyor.ResetToDefaults();
        Polygon2D path;
        path.InsertPoint(kBeltX, kBeltTop);
        path.InsertPoint(kBeltX, kBeltBottom);
        conveyor.SetPolygon(path);
        conveyor.SetPosition(FPoint{0, 0});
        conveyor.SetCurrentPosition(FPoint{0, 0});
        SetGameConveyor(&conveyor);
        // Timed generation waits until a test asks for it.
        conveyor.SetPauseTime(kForever);
    }
    void TearDown() override {
        SetGameConveyor(nullptr);
        (void)SetConveyorServices(std::move(m_Previous));
    }

    std::unique_ptr<CPropParvelShape> Piece() const {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(single);
        piece->SetAngleAndPosition(0, {0, 0});
        return piece;
    }
    CPropParvelShape* AddPiece() {
        std::unique_ptr<CPropParvelShape> piece = Piece();
        CPropParvelShape* added = piece.get();
        conveyor.AddToConveyor(std::move(piece));
        return added;
    }
    void Run(float seconds, const std::function<void(float)>& eachFrame = {}) {
        for (float t = 0; t < seconds; t += kFrame) {
            conveyor.Update(kFrame);
            if (eachFrame)
                eachFrame(t);
        }
    }
    void Click(FPoint at, std::uint32_t mouse = 0) {
        const CMouseDownMessage down(
            mouse, kMouseLeft,
            IntPoint{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)});
        conveyor.HandleInput(down);
    }
    static FPoint PositionOf(const CProp& prop) {
        FPoint at;
        prop.GetCurrentPosition(at);
        return at;
    }
    std::uint32_t PieceCount() const {
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < services->GetItemCount(); ++i)
            if (services->GetItem(i)->IsKindOf(CPropParvelShape::SGetClassInfo()))
                ++count;
        return count;
    }

    fixtures::AnalysisBoard board;
    TestConveyorServices* services = nullptr;
    CPropParvelShapeConveyor conveyor;
    ListIndex single = 0;

private:
    std::unique_ptr<ConveyorServices> m_Previous;
};

TEST_F(ConveyorTest, AnUntouchedBeltFillsAndStopsAndARelievedOneEmpties) {
    // The first piece of an attempt comes as soon as the pause is over.
    conveyor.ResetForNewAttempt();
    Run(0.1f);
    EXPECT_EQ(PieceCount(), 1u);
    // A low belt comes faster than a fuller one.
    EXPECT_FLOAT_EQ(conveyor.GetSecondsBetweenShapes(), 1.42f);

    Run(120);
    const std::uint32_t full = PieceCount();
    EXPECT_GE(full, 8u);
    EXPECT_GT(conveyor.GetFullness(), 0.9f);
    EXPECT_TRUE(conveyor.GetFullness() >= 1.0f || conveyor.IsJammed());
    Run(10);
    EXPECT_EQ(PieceCount(), full);

    // Taking the front piece every second and throwing it away empties the belt.
    Run(60, [&](float t) {
        const float second = t - std::floor(t);
        if (second >= kFrame || services->GetItemCount() == 0)
            return;
        Click(PositionOf(*services->GetItem(0)));
        ASSERT_NE(services->GetShapeOnMouse(0), nullptr);
        (void)services->TakeShapeOnMouse(0);
    });
    EXPECT_LE(PieceCount(), 1u);
    EXPECT_LT(conveyor.GetFullness(), 0.2f);
}

// A full belt of pieces on its route down the left of the screen, for a person to look at: the
// pieces stand on the route, each the spacing behind the next, the first at its end.
TEST_F(ConveyorTest, DrawsAFullBelt) {
    StartShapeDrawing();
    fixtures::PropTestScreen screen;
    conveyor.ResetForNewAttempt();
    Run(120);
    ASSERT_GE(PieceCount(), 8u);
    CFrame& frame = screen.Screen();
    frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(40, 40, 60));
    conveyor.DrawEditor();
    conveyor.Draw();
    // Pieces draw their primitives until they have a look of their own.
    for (std::uint32_t i = 0; i < services->GetItemCount(); ++i) {
        const auto& piece = static_cast<const CPropParvelShape&>(*services->GetItem(i));
        for (std::uint32_t p = 0; p < piece.GetPrimitiveCount(); ++p)
            piece.GetPrimitive(p)->Draw();
    }
    EXPECT_FALSE(fixtures::WritePicture(frame, "conveyor full belt").empty());
    const FPoint front = PositionOf(*services->GetItem(0));
    std::uint32_t colour = 0;
    std::memcpy(
        &colour,
        frame.PixelAddress(static_cast<std::int32_t>(front.x), static_cast<std::int32_t>(front.y)),
        sizeof colour);
    EXPECT_NE(colour & 0xFFFFFFu, 0x28283Cu);
}

TEST_F(ConveyorTest, ItemsAdvanceAtTheBeltSpeedAndStopTheSpacingShortOfTheOneInFront) {
    CPropParvelShape* front = AddPiece();
    // A new piece has no extent in its first frame; in the next one, being above the screen, it
    // comes straight down until its bottom reaches the screen.
    Run(2 * kFrame);
    const float below = front->GetExtentBelow();
    ASSERT_GT(below, 0);
    EXPECT_NEAR(PositionOf(*front).y + below, CPropParvelShapeConveyor::kVisibleLine, 24 * kFrame);
    const float start = GetPropDistanceAlongPath(*front);
    Run(1.0f - kFrame / 2);
    EXPECT_NEAR(GetPropDistanceAlongPath(*front) - start, 24.0f, 0.5f);
    EXPECT_EQ(conveyor.GetFullness(), 0.0f);

    // The front piece stops at the end; the next one exactly the spacing behind it.
    CPropParvelShape* back = AddPiece();
    Run(40);
    const float length = kBeltBottom - kBeltTop;
    EXPECT_FLOAT_EQ(GetPropDistanceAlongPath(*front) + below + conveyor.GetMinShapeSpacing(),
                    length);
    EXPECT_FLOAT_EQ(
        GetPropDistanceAlongPath(*back) + back->GetExtentBelow() + conveyor.GetMinShapeSpacing(),
        GetPropDistanceAlongPath(*front) - front->GetExtentAbove());
    const float run = 2 * conveyor.GetMinShapeSpacing() + below + front->GetExtentAbove() +
                      back->GetExtentBelow() + back->GetExtentAbove();
    EXPECT_NEAR(conveyor.GetFullness(), run / (kBeltBottom - CPropParvelShapeConveyor::kJamLine),
                0.001f);
}

TEST_F(ConveyorTest, AZeroStepEndsTheWalkOfAnItemAboveTheScreen) {
    services->settings.speedModifier = 0;
    CPropParvelShape* piece = AddPiece();
    Run(kFrame);
    EXPECT_EQ(GetPropDistanceAlongPath(*piece), 0.0f);
}

TEST_F(ConveyorTest, APieceIsTakenFromTheBeltAndPutBack) {
    CPropParvelShape* piece = AddPiece();
    Run(30);
    const FPoint rest = PositionOf(*piece);

    // A click beside the piece, within a hundred pixels of its centre, picks it.
    Click({rest.x + 30, rest.y - 40});
    ASSERT_EQ(services->GetShapeOnMouse(0), piece);
    EXPECT_EQ(services->GetItemCount(), 0u);

    // Too far from the path the piece stays on the mouse.
    piece->SetCurrentPosition(FPoint{kBeltX + 70, 300});
    Click({kBeltX + 70, 300});
    EXPECT_EQ(services->GetShapeOnMouse(0), piece);
    EXPECT_EQ(services->GetItemCount(), 0u);

    piece->SetCurrentPosition(FPoint{kBeltX + 20, 300});
    Click({kBeltX + 20, 300});
    EXPECT_EQ(services->GetShapeOnMouse(0), nullptr);
    ASSERT_EQ(services->GetItemCount(), 1u);
    EXPECT_EQ(services->GetItem(0), piece);
    EXPECT_FLOAT_EQ(GetPropDistanceAlongPath(*piece), 300 - kBeltTop);
    ASSERT_EQ(services->actions.size(), 1u);
    EXPECT_EQ(services->actions[0], (std::pair<std::uint32_t, std::int32_t>{
                                        kShapeActionPutBack, static_cast<std::int32_t>(single)}));

    // At exactly a hundred pixels nothing is picked, nor outside the strip, nor with the right
    // button; a pixel closer it is.
    piece->SetCurrentPosition(FPoint{kBeltX, 300});
    Click({kBeltX, 200});
    Click({CPropParvelShapeConveyor::kStripRight, 300});
    conveyor.HandleInput(CMouseDownMessage(0, kMouseRight, IntPoint{55, 300}));
    EXPECT_EQ(services->GetShapeOnMouse(0), nullptr);
    Click({kBeltX, 201});
    EXPECT_EQ(services->GetShapeOnMouse(0), piece);
}

TEST_F(ConveyorTest, MakingRoomPushesTheRunBackThenForwardAndFailsWhenItOverflows) {
    struct Case {
        const char* what;
        std::vector<float> dist;
        float d;
        std::int32_t expected;
        std::vector<float> after;
    };
    // Items 10 long above and below, spacing 4, on a path 200 long.
    const Case cases[] = {
        {"the items behind are pushed back and those in front forward",
         {176, 152},
         160,
         1,
         {184, 160, 136}},
        {"when the back would leave the start the run moves forward",
         {100, 76, 52, 28, 12},
         95,
         1,
         {120, 96, 72, 48, 24, 0}},
        {"pushed past the end, the front comes back and the new item behind it",
         {190, 100},
         185,
         1,
         {190, 166, 100}},
        {"the front pushed past the end fails", {186, 162, 138, 114, 90, 66, 42, 18}, 160, -1, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> dist = c.dist;
        std::vector<float> above(dist.size(), 10);
        std::vector<float> below(dist.size(), 10);
        const std::int32_t k =
            CPropParvelShapeConveyor::MakeRoomForInsertion(dist, above, below, c.d, 10, 10, 4, 200);
        EXPECT_EQ(k, c.expected) << c.what;
        if (k >= 0) {
            EXPECT_EQ(dist, c.after) << c.what;
        }
    }
}

TEST_F(ConveyorTest, PowerUpsAreDrawnByWeightLeavingOutKindsOnTheBelt) {
    services->settings.powerUpProbabilities = {{0, 1}, {3, 2}, {1, 3}};
    std::map<std::int32_t, int> drawn;
    for (int i = 0; i < 400; ++i) {
        std::unique_ptr<CProp> powerUp = conveyor.CreatePowerUp(-1);
        ASSERT_NE(powerUp, nullptr);
        ++drawn[services->GetPowerUpKind(*powerUp)];
    }
    EXPECT_EQ(drawn.count(1), 0u);
    EXPECT_NEAR(drawn[2] / 400.0, 0.75, 0.08);

    // With kind 2 on the belt only kind 3 may come; with both there, none.
    ASSERT_NE(conveyor.AddRandomPowerUp(), nullptr);
    const std::int32_t first = services->GetPowerUpKind(*services->GetItem(0));
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<CProp> next = conveyor.CreatePowerUp(-1);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(services->GetPowerUpKind(*next), first);
    }
    services->InsertItem(1, services->CreatePowerUp(first == 2 ? 3 : 2));
    EXPECT_EQ(conveyor.CreatePowerUp(-1), nullptr);
    EXPECT_NEAR(conveyor.GetPowerUpFill(), 40.0f / (kBeltBottom - 14), 0.001f);

    // A power-up is used by a click across the strip at its height.
    Run(30);
    const FPoint at = PositionOf(*services->GetItem(0));
    Click({5, at.y + 5});
    EXPECT_EQ(services->selected.size(), 1u);
    EXPECT_EQ(services->GetItemCount(), 1u);
}

TEST_F(ConveyorTest, GenerationMixesItsSourcesAndBonuses) {
    // Every piece from the tickets, with both bonuses.
    services->settings.chanceToGivePlayableNotPresent = 0;
    services->settings.chanceToGiveRandomShape = 0;
    services->settings.chainLightningChance = 100;
    conveyor.GenerateConveyorShape();
    ASSERT_EQ(PieceCount(), 1u);
    auto* piece = static_cast<CPropParvelShape*>(services->GetItem(0));
    EXPECT_EQ(piece->GetStyleSheetIndex(), single);
    EXPECT_TRUE(piece->HasFoldOut());
    EXPECT_EQ(piece->GetChainLightningIndex(), 0);
    StyleCounts supply;
    conveyor.CountSupply(supply);
    EXPECT_TRUE(supply.empty() || supply[0].count == piece->GetPrimitiveCount());

    // Fold-out short of certain: of the pieces that draw both, about half keep only it.
    services->settings.foldOutChance = 99;
    int both = 0;
    int foldOnly = 0;
    for (int i = 0; i < 200; ++i) {
        conveyor.GenerateConveyorShape();
        auto* made =
            static_cast<CPropParvelShape*>(services->GetItem(services->GetItemCount() - 1));
        both += made->HasFoldOut() && made->GetChainLightningIndex() >= 0;
        foldOnly += made->HasFoldOut() && made->GetChainLightningIndex() < 0;
        (void)services->TakeItem(services->GetItemCount() - 1);
    }
    EXPECT_EQ(both, 0);
    EXPECT_GT(foldOnly, 60);

    // No tickets (the supply covers every open primitive): nothing comes.
    conveyor.ResetForNewAttempt();
    board.open.resize(1);
    AddPiece()->BuildPrimitives();
    conveyor.GenerateConveyorShape();
    EXPECT_EQ(PieceCount(), 1u);
    // Without a play set nothing comes either.
    board.playSet = 0;
    (void)services->TakeItem(0);
    conveyor.GenerateConveyorShape();
    EXPECT_EQ(PieceCount(), 0u);
}

TEST_F(ConveyorTest, LightningAndStatementsWorkTheGameConveyor) {
    for (int i = 0; i < 3; ++i)
        AddPiece();
    conveyor.InsertIntoFirstGap(services->CreatePowerUp(4));
    ScriptContext context;
    CStatementSetTimeToPauseAutomaticConveyorAdding pause;
    pause.ResetToDefaults();
    pause.Execute(context);
    EXPECT_EQ(conveyor.GetPauseTime(), 0.0f);
    CStatementSetMinChainLightningPercent chain;
    chain.ResetToDefaults();
    chain.Execute(context);
    EXPECT_EQ(conveyor.GetMinChainLightningPercent(), 0u);

    CPropParvelLightningDestroyer lightning;
    lightning.ResetToDefaults();
    std::uint32_t frames = 0;
    while (!lightning.IsMarkedForDeletion() && frames < 1000) {
        lightning.Update(kFrame);
        ++frames;
    }
    // Three pieces at 0.2 s after 0.75 s of display, and the fade.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.75f + 4 * 0.2f + 0.2f, 0.1f);
    EXPECT_EQ(PieceCount(), 0u);
    ASSERT_EQ(services->GetItemCount(), 1u);
    EXPECT_EQ(lightning.GetColor().GetAlpha(), 0);

    CStatementAddShapeToConveyor add;
    add.ResetToDefaults();
    add.Execute(context);
    EXPECT_EQ(services->GetItemCount(), 1u);
    CStatementResetConveyor reset;
    reset.ResetToDefaults();
    reset.Execute(context);
    EXPECT_EQ(services->GetItemCount(), 0u);
    EXPECT_EQ(conveyor.GetPauseTime(), CPropParvelShapeConveyor::kResetPause);
    SetGameConveyor(nullptr);
    reset.Execute(context);
}

}  // namespace
