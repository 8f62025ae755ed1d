#include "game/rules/parvel_trap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/game/test_belt.h"
#include "support/props/prop_fixtures.h"
#include "support/script/script_fixtures.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A trap under a belt that runs straight down the left of the screen; its events log themselves.
class TrapTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::ProbeLog().clear();
        single = static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(fixtures::SinglePieceName("Rhombus").c_str()));
        board.playSet = fixtures::AddPlaySet("Rhombuses", 6, {{"Single Rhombus"}});
        board.OpenGridArea(6, {150, 50, 690, 527});

        // The end of the fire under its older name.
        auto read = fixtures::ReadAs<CPropParvelTrap>(
            "CPropParvelTrap\n{\n"
            "First Trap Warning Event=CTestProbeStatement\n{\nLabel=first\nFinishes=1\n}\n"
            "Final Trap Warning Event=CTestProbeStatement\n{\nLabel=final\nFinishes=1\n}\n"
            "Begin Fire Event=CTestProbeStatement\n{\nLabel=fire\nFinishes=1\n}\n"
            "Trap Fire Event=CTestProbeStatement\n{\nLabel=end\nFinishes=1\n}\n}\n");
        ASSERT_NE(read, nullptr);
        trap = std::move(read);
        trap->SetConveyor(&conveyor);
        trap->OnPlayfieldShown();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            conveyor.Update(kFrame);
            trap->Update(kFrame);
        }
    }
    // The events run once the platform is down, in order.
    static std::vector<std::string> Ran() {
        std::vector<std::string> ran;
        for (const std::string& line : fixtures::ProbeLog())
            if (line.rfind("run ", 0) == 0)
                ran.push_back(line.substr(4));
        return ran;
    }

    fixtures::AnalysisBoard board;
    fixtures::TestBelt belt;
    CPropParvelShapeConveyor& conveyor = belt.Conveyor();
    std::unique_ptr<CPropParvelTrap> trap;
    ListIndex single = 0;
};

TEST_F(TrapTest, AnUntouchedBeltFillsTheTrapAndItFires) {
    ASSERT_TRUE(belt.Fill(single));
    Run(60);
    ASSERT_GE(conveyor.GetFullness(), 1.0f);
    EXPECT_EQ(trap->GetPlatformFraction(), 1.0f);
    EXPECT_TRUE(trap->HasEndedFire());
    EXPECT_EQ(Ran(), (std::vector<std::string>{"first", "final", "fire", "end"}));
    // After the end the trap stays silent until it is reset.
    Run(20);
    EXPECT_EQ(Ran().size(), 4u);
    trap->Reset();
    EXPECT_EQ(trap->GetPlatformFraction(), 0.0f);
    EXPECT_FALSE(trap->HasEndedFire());
}

TEST_F(TrapTest, ThePlatformSinksAtItsRateAndAReliefInTimeDisarmsIt) {
    ASSERT_TRUE(belt.Fill(single));
    // 20 percent per second: halfway after 2.5 s, whatever the belt does.
    Run(2.5f);
    EXPECT_NEAR(trap->GetPlatformFraction(), 0.5f, 0.02f);
    Run(5);
    ASSERT_EQ(trap->GetPlatformFraction(), 1.0f);
    EXPECT_FALSE(trap->HasBegunFire());
    EXPECT_FALSE(Ran().empty());

    // Taking pieces off before the fire begins lifts the platform and clears the timeline.
    belt.Empty();
    Run(1);
    EXPECT_LT(trap->GetPlatformFraction(), 1.0f);
    EXPECT_EQ(trap->GetClock(), 0.0f);
    Run(20);
    EXPECT_FALSE(trap->HasEndedFire());
}

TEST_F(TrapTest, ADisabledTrapKeepsItsTimelineCleared) {
    ASSERT_TRUE(belt.Fill(single));
    trap->SetEnabled(false);
    Run(20);
    EXPECT_EQ(trap->GetPlatformFraction(), 1.0f);
    EXPECT_EQ(trap->GetClock(), 0.0f);
    EXPECT_TRUE(Ran().empty());
}

constexpr const char* kTrapLayoutName = "Trap On Screen";

// An eight-frame sequence for the eyes, made once.
void AddEyesSequence() {
    if (GetSequenceLibrary().Find("Trap Eyes") >= 0)
        return;
    auto sequence = std::make_unique<CSequence>();
    for (int i = 0; i < 8; ++i) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(4, 4, 32);
        sequence->AppendFrame(std::move(frame));
    }
    ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), "Trap Eyes"), 0);
}

// The belt, the trap under it and the eyes on a layout, found by the game manager.
class TrapOnScreen : public TrapTest {
protected:
    void SetUp() override {
        TrapTest::SetUp();
        AddEyesSequence();
        fixtures::RegisterPropsForTests();
        if (GetPlayfieldLayoutLibrary().Find(kTrapLayoutName) < 0) {
            auto layout = fixtures::ReadAsLayout(
                "CPlayfieldLayout\n{\nName=Trap On Screen\nLayers=Array\n{\n"
                "Layer=CPlayfieldLayer\n{\nName=Game\nSet Pieces=Array\n{\n"
                "Set Piece=CPropParvelTrap\n{\nName=Trap\nConveyor Name=Belt\n}\n"
                "Set Piece=CPropParvelTrapEyes\n{\nName=Eyes\n"
                "Opening Eyes Sequence=Trap Eyes\n}\n}\n}\n}\n}\n");
            ASSERT_NE(layout, nullptr);
            ASSERT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), kTrapLayoutName),
                      0);
        }
        ASSERT_TRUE(GetPlayfieldStack().PushByName(kTrapLayoutName));
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        onScreen = GetGameTrap();
        ASSERT_NE(onScreen, nullptr);
        eyes = static_cast<CPropParvelTrapEyes*>(GetPlayfieldStack().FindPropByName("Eyes"));
        ASSERT_NE(eyes, nullptr);
    }
    void TearDown() override {
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        TrapTest::TearDown();
    }
    void RunScreen(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            conveyor.Update(kFrame);
            onScreen->Update(kFrame);
            eyes->Update(kFrame);
        }
    }

    CPropParvelTrap* onScreen = nullptr;
    CPropParvelTrapEyes* eyes = nullptr;
};

TEST_F(TrapOnScreen, TheEyesOpenWithThePlatformAndBlinkWhileItIsDown) {
    // The belt is not on the layout: the trap under a name it cannot find does nothing.
    onScreen->Update(kFrame);
    EXPECT_EQ(onScreen->GetConveyor(), nullptr);
    onScreen->SetConveyor(&conveyor);
    EXPECT_EQ(eyes->GetShownFrame(), -1);
    ASSERT_TRUE(belt.Fill(single));
    RunScreen(2.5f);
    EXPECT_EQ(eyes->GetShownFrame(), 4);  // half way down, half open
    RunScreen(2.6f);
    ASSERT_EQ(onScreen->GetPlatformFraction(), 1.0f);
    // Fully down: the eight frames at fifteen a second, then round again.
    std::vector<std::int32_t> shown;
    for (int i = 0; i < 40; ++i) {
        RunScreen(kFrame / 2);
        if (shown.empty() || shown.back() != eyes->GetShownFrame())
            shown.push_back(eyes->GetShownFrame());
    }
    EXPECT_GE(shown.size(), 8u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 8) << i;

    // A new attempt puts the platform back up and shuts the eyes.
    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
    CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    EXPECT_EQ(onScreen->GetPlatformFraction(), 0.0f);
    belt.Empty();
    RunScreen(kFrame);
    EXPECT_EQ(eyes->GetShownFrame(), -1);
}

// A level's grace, given by its statement: the trap stands at its bottom that long before its
// countdown starts, a relief within the grace starts the wait over, and a new attempt takes the
// grace away.
TEST_F(TrapOnScreen, ALevelsGraceDelaysTheCountdownUntilTheNextAttempt) {
    constexpr float kGrace = 20;
    constexpr float kDown = 5.1f;  // the platform's whole way at 20 percent a second
    auto grace =
        fixtures::ReadAs<CStatementSetTrapGrace>("CStatementSetTrapGrace\n{\nGrace=20\n}\n");
    ASSERT_NE(grace, nullptr);
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*grace, kFrame, 2), 1);
    EXPECT_EQ(onScreen->GetGrace(), kGrace);
    onScreen->SetConveyor(&conveyor);
    ASSERT_TRUE(belt.Fill(single));
    RunScreen(kDown + kGrace - 1);
    ASSERT_EQ(onScreen->GetPlatformFraction(), 1.0f);
    EXPECT_EQ(onScreen->GetClock(), 0.0f);

    belt.Empty();
    RunScreen(1);
    ASSERT_LT(onScreen->GetPlatformFraction(), 1.0f);
    ASSERT_TRUE(belt.Fill(single));
    RunScreen(kGrace);  // down again within a second, and waiting the rest
    ASSERT_EQ(onScreen->GetPlatformFraction(), 1.0f);
    EXPECT_EQ(onScreen->GetClock(), 0.0f);
    EXPECT_FALSE(onScreen->HasBegunFire());
    // Past the grace the trap counts as it always does, to the end of its fire.
    RunScreen(2 + 10.1f);
    EXPECT_TRUE(onScreen->HasEndedFire());

    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
    CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    EXPECT_EQ(onScreen->GetGrace(), 0.0f);
}

}  // namespace
