#include "game/rules/falcons/falcon.h"

#include <gtest/gtest.h>

#include <memory>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/level_board_services.h"
#include "game/board/parvel_shape.h"
#include "game/rules/falcons/falcon_egg.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/falcons/falcon_perch.h"
#include "game/rules/falcons/falcon_statements.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "player/level_in_progress.h"
#include "props/mice/raw_mouse_input.h"
#include "props/mice/several_mice.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"
#include "script/script_context.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr const char* kLayoutName = "Falcons On Screen";

ListIndex AddSequence(const char* name, std::uint32_t frames) {
    const int found = GetSequenceLibrary().Find(name);
    if (found >= 0)
        return static_cast<ListIndex>(found);
    auto sequence = std::make_unique<CSequence>();
    for (std::uint32_t i = 0; i < frames; ++i) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(4, 4, 32);
        sequence->AppendFrame(std::move(frame));
    }
    return static_cast<ListIndex>(GetSequenceLibrary().AddLoadedItem(std::move(sequence), name));
}

// A play screen whose generator lights one light every 20 s on a perch of five lights, and
// whose falcons fly for 5 s from the bottom left and leave past the top right.
class FalconTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        AddSequence("Falcon Tests/Lights", 5);
        if (GetPlayfieldLayoutLibrary().Find(kLayoutName) < 0) {
            auto layout = fixtures::ReadAsLayout(
                "CPlayfieldLayout\n{\nName=Falcons On Screen\nLayers=Array\n{\n"
                "Layer=CPlayfieldLayer\n{\nName=Game\nSet Pieces=Array\n{\n"
                "Set Piece=CPropParvelBeetleGenerator\n{\nName=Falcons\n"
                "Falcon To Clone=CPropParvelBeetle\n{\nFlight Time=5\n}\n"
                "Falcon Perch To Clone=CPropParvelBeetleHouse\n{\n"
                "Light Sequence=Falcon Tests/Lights\n}\n"
                "Falcon Perch Position=700.000000,550.000000\n"
                "Falcon Spawn Position=700.000000,550.000000\n"
                "Falcon Exit Position=900.000000,-100.000000\n}\n}\n}\n}\n}\n");
            ASSERT_NE(layout, nullptr);
            ASSERT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), kLayoutName), 0);
        }
        GetLevelInProgress().ResetForNewAttempt();
        ASSERT_TRUE(GetPlayfieldStack().PushByName(kLayoutName));
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        generator = FindFalconGenerator();
        ASSERT_NE(generator, nullptr);
        generator->Update(kStep);  // makes the perch
        m_Previous = SetConveyorServices(std::make_unique<ConveyorServices>());
    }
    void TearDown() override {
        [[maybe_unused]] auto piece = TakeShapeOnMouse(kSystemMouse);
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        SetConveyorServices(std::move(m_Previous));
        GetLevelInProgress().ResetForNewAttempt();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep)
            generator->Update(kStep);
    }
    // A piece on the belt at the point, with a falcon sent at it.
    CPropParvelShape* PieceOnBelt(FPoint at) {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->SetCurrentPosition(at);
        CPropParvelShape* raw = piece.get();
        GetConveyorServices().InsertItem(0, std::move(piece));
        return raw;
    }

    CPropParvelFalconGenerator* generator = nullptr;
    CPropParvelShapeConveyor belt;
    CLevelInProgress& live = GetLevelInProgress();

private:
    std::unique_ptr<ConveyorServices> m_Previous;
};

TEST_F(FalconTest, FiveLightsEarnAFalconEveryHundredSeconds) {
    generator->Activate();
    Run(1.5f);
    EXPECT_EQ(live.numFalconLights, 1u);  // the first light comes after one second
    Run(80);
    EXPECT_EQ(live.numFalconsGenerated, 1u);
    EXPECT_EQ(live.numFalconLights, 0u);
    Run(99);
    EXPECT_EQ(live.numFalconsGenerated, 1u);
    Run(2);
    EXPECT_EQ(live.numFalconsGenerated, 2u);

    // Paused, the timer stands still; awarded falcons pass the maximum, lights stop there.
    generator->SetPaused(true);
    Run(200);
    EXPECT_EQ(live.numFalconsGenerated, 2u);
    generator->SetPaused(false);
    generator->AddFalcons(20);
    EXPECT_EQ(live.numFalconsGenerated, 22u);
    Run(200);
    EXPECT_EQ(live.numFalconsGenerated, 22u);
    EXPECT_EQ(live.numFalconLights, 0u);
}

TEST_F(FalconTest, AFalconCarriesOffThePieceItIsSentAt) {
    live.numFalconsGenerated = 1;
    CPropParvelShape* piece = PieceOnBelt({300, 400});
    CPropParvelFalcon* falcon = generator->LaunchFalconAtConveyorShape(belt, *piece);
    ASSERT_NE(falcon, nullptr);
    EXPECT_EQ(live.numFalconsGenerated, 0u);
    EXPECT_EQ(generator->FindFalconWithTarget(piece, nullptr), falcon);

    Run(2.4f);
    EXPECT_EQ(GetConveyorServices().GetItemCount(), 1u);  // not yet at the piece
    Run(0.3f);
    EXPECT_EQ(GetConveyorServices().GetItemCount(), 0u);  // grabbed near half the flight
    ASSERT_FALSE(generator->HasNoFalconsInFlight());
    EXPECT_TRUE(falcon->IsCarrying());
    Run(10);
    EXPECT_TRUE(generator->HasNoFalconsInFlight());
}

TEST_F(FalconTest, FalconsLeaveEmptyHandedWhenThePieceIsSavedOrGone) {
    live.numFalconsGenerated = 3;
    // Picked up by the player: both falcons aimed at it leave and the mouse keeps it.
    CPropParvelShape* saved = PieceOnBelt({300, 400});
    generator->LaunchFalconAtConveyorShape(belt, *saved);
    generator->LaunchFalconAtConveyorShape(belt, *saved);
    Run(1);
    std::unique_ptr<CProp> taken = GetConveyorServices().TakeItem(0);
    SetShapeOnMouse(
        std::unique_ptr<CPropParvelShape>(static_cast<CPropParvelShape*>(taken.release())),
        kSystemMouse);
    Run(15);
    EXPECT_TRUE(generator->HasNoFalconsInFlight());
    EXPECT_EQ(GetShapeOnMouse(kSystemMouse), saved);

    // Deleted by the game during the attack: the falcon does not stay in the list.
    CPropParvelShape* lost = PieceOnBelt({300, 400});
    CPropParvelFalcon* falcon = generator->LaunchFalconAtConveyorShape(belt, *lost);
    while (falcon->GetState() != CPropParvelFalcon::State::kAttacking && falcon->GetTime() < 5)
        generator->Update(kStep);
    ASSERT_EQ(falcon->GetState(), CPropParvelFalcon::State::kAttacking);
    [[maybe_unused]] auto gone = GetConveyorServices().TakeItem(0);
    gone.reset();
    Run(15);
    EXPECT_TRUE(generator->HasNoFalconsInFlight());
}

// An egg dropped between its walls bounces once off the floor line and adds a falcon at the
// perch's height; without a generator it falls to the bottom and adds none.
TEST_F(FalconTest, AnEggBouncesOnceAndAddsAFalconAtThePerch) {
    for (const bool withGenerator : {true, false}) {
        SCOPED_TRACE(withGenerator);
        if (!withGenerator) {
            GetPlayfieldStack().Clear();
            CParvelGameManager::Destroy();
        }
        const std::uint32_t before = live.numFalconsGenerated;
        CPropParvelFalconEgg egg;
        egg.SetCurrentPosition(FPoint{50, 100});
        float seconds = 0;
        while (!egg.IsMarkedForDeletion() && seconds < 20) {
            egg.Update(kStep);
            seconds += kStep;
            EXPECT_GE(egg.GetAngle(), 0.0f);
            EXPECT_LE(egg.GetAngle(), 360.0f);
        }
        ASSERT_TRUE(egg.IsMarkedForDeletion());
        FPoint at;
        egg.GetCurrentPosition(at);
        EXPECT_GE(at.y, withGenerator ? 550.0f : 625.0f);
        EXPECT_TRUE(egg.HasBounced());
        EXPECT_EQ(live.numFalconsGenerated, before + (withGenerator ? 1u : 0u));
    }
}

TEST_F(FalconTest, ScriptsAwardFalconsAndAskAboutThem) {
    ScriptContext context;
    CStatementAwardFalcons award;  // one falcon without a count
    award.Execute(context);
    CExpressionValue value;
    CExpressionGetNumFalcons count;
    count.Evaluate(context, value);
    EXPECT_EQ(value.GetInt(), 1);

    CExpressionIsFalconInFlight inFlight;
    inFlight.Evaluate(context, value);
    EXPECT_FALSE(value.IsTrue());
    CPropParvelShape* piece = PieceOnBelt({300, 400});
    generator->LaunchFalconAtConveyorShape(belt, *piece);
    inFlight.Evaluate(context, value);
    EXPECT_TRUE(value.IsTrue());

    CStatementSetFalconGeneratorPause pause;  // pauses by default
    pause.Execute(context);
    const float timer = live.falconSecondsSinceLastGeneration;
    Run(1);
    EXPECT_EQ(live.falconSecondsSinceLastGeneration, timer);
}

// A piece held by a player mouse other than the first is saved as well, and stays on it.
TEST_F(FalconTest, APieceHeldByASecondPlayerMouseIsSaved) {
    platform::InstallHeadlessBackend();
    ResetRawInput();
    ResetSeveralMice();
    InstallGameMouseController();
    auto& mice = static_cast<platform::HeadlessBackend&>(platform::GetBackend()).GetHeadlessMice();
    mice.SetAvailable(true);
    SetSeveralMiceEnabled(true);
    mice.Move(3, 1, 0);
    mice.Move(5, 1, 0);
    UpdateSeveralMice(kStep);
    ASSERT_EQ(GetPlayerMouseTotal(), 2u);

    live.numFalconsGenerated = 1;
    CPropParvelShape* piece = PieceOnBelt({300, 400});
    generator->LaunchFalconAtConveyorShape(belt, *piece);
    Run(1);
    std::unique_ptr<CProp> taken = GetConveyorServices().TakeItem(0);
    SetShapeOnMouse(
        std::unique_ptr<CPropParvelShape>(static_cast<CPropParvelShape*>(taken.release())), 1);
    Run(15);
    EXPECT_TRUE(generator->HasNoFalconsInFlight());
    EXPECT_EQ(GetShapeOnMouse(1), piece);
    [[maybe_unused]] auto back = TakeShapeOnMouse(1);
    ResetSeveralMice();
    InstallSeveralMiceHooks(nullptr);
}

// A falcon with no flight time is gone at its first update, the waiting falcon spent.
TEST_F(FalconTest, AFalconWithoutFlightTimeLeavesAtOnce) {
    auto read = fixtures::ReadPropObjectText("CPropParvelFalcon\n{\nFlight Time=0\n}\n");
    ASSERT_NE(read, nullptr);
    auto& falcon = static_cast<CPropParvelFalcon&>(*read);
    falcon.Update(kStep);
    EXPECT_TRUE(falcon.IsMarkedForDeletion());
    EXPECT_EQ(falcon.GetState(), CPropParvelFalcon::State::kLeaving);
}

}  // namespace

// The trash can takes a piece through the board's services: every falcon aimed at it is sent
// off empty-handed, and none is left going for it.
TEST_F(FalconTest, FalconsAimedAtAPieceTheTrashCanTakesAreSentOff) {
    live.numFalconsGenerated = 2;
    CPropParvelShape* piece = PieceOnBelt({300, 400});
    ASSERT_NE(generator->LaunchFalconAtConveyorShape(belt, *piece), nullptr);
    ASSERT_NE(generator->LaunchFalconAtConveyorShape(belt, *piece), nullptr);
    Run(1);
    ASSERT_NE(generator->FindFalconWithTarget(piece, nullptr), nullptr);

    LevelBoardServices services;
    services.ShooFalconTargeting(*piece);
    EXPECT_EQ(generator->FindFalconWithTarget(piece, nullptr), nullptr);
    Run(15);
    EXPECT_TRUE(generator->HasNoFalconsInFlight());
}
