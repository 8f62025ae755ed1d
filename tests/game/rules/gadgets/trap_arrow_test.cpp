#include "game/rules/gadgets/trap_arrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/parvel_trap.h"
#include "pixels/color_value.h"
#include "props/playfield_stack.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/game/play_content.h"
#include "support/game/test_belt.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kFlightStep = 800.0f * kStep;

// An arrow picture: a shaft with a head pointing toward +x, its tip at the prop's position.
void AddArrowPicture() {
    if (GetSequenceLibrary().Find("Test Arrow") >= 0)
        return;
    auto sequence = std::make_unique<CSequence>();
    auto frame = std::make_unique<CFrame>();
    fixtures::MakeSolidFrame(*frame, 40, 9, 0);
    for (std::int32_t x = 0; x < 40; ++x)
        for (std::int32_t y = 0; y < 9; ++y) {
            const bool shaft = y == 4 && x < 32;
            const bool head = x >= 32 && std::abs(y - 4) <= (39 - x) / 2;
            const bool fletching = x < 6 && (y == 2 || y == 6);
            if (shaft || head || fletching)
                fixtures::SetPixelWord(*frame, x, y, head ? 0xFFD0D0D0 : 0xFFB07840);
        }
    sequence->AppendFrame(std::move(frame));
    ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), "Test Arrow"), 0);
}

std::string ArrowText(const char* name, const char* position, const char* side) {
    return std::string("Set Piece=CPropParvelArrow\n{\nName=") + name +
           "\nInitial Position=" + position +
           "\nDrawn Sequence=Test Arrow\nShot Sequence=Test Arrow\n"
           "Stuck Sequence=Test Arrow\nComes From Side Of Screen=" +
           side + "\n}\n";
}

// A play screen with the trap under a belt that runs down the left of the screen, and an arrow
// on each side.
class TrapArrowTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        AddArrowPicture();
        single = static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(fixtures::SinglePieceName("Rhombus").c_str()));
        board.playSet = fixtures::AddPlaySet("Rhombuses", 6, {{"Single Rhombus"}});
        board.OpenGridArea(6, {150, 50, 690, 527});
        fixtures::PushPlayScreen("Set Piece=CPropParvelTrap\n{\nName=Trap\n}\n" +
                                 ArrowText("Left", "20,300", "From Left Side Of Screen") +
                                 ArrowText("Right", "780,200", "From Right Side Of Screen"));
        CPlayfieldStack& stack = GetPlayfieldStack();
        trap = static_cast<CPropParvelTrap*>(stack.FindPropByName("Trap"));
        left = static_cast<CPropParvelArrow*>(stack.FindPropByName("Left"));
        right = static_cast<CPropParvelArrow*>(stack.FindPropByName("Right"));
        ASSERT_NE(trap, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        trap->SetConveyor(&conveyor);
        trap->SetEnabled(true);
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    void Step() {
        conveyor.Update(kStep);
        GetPlayfieldStack().Update(kStep);
    }
    template <typename Done>
    float RunUntil(Done done, float limit) {
        float t = 0;
        while (!done() && t < limit) {
            Step();
            t += kStep;
        }
        return t;
    }
    static float X(const CProp& prop) {
        FPoint at;
        prop.GetCurrentPosition(at);
        return at.x;
    }

    fixtures::AnalysisBoard board;
    fixtures::TestBelt belt;
    CPropParvelShapeConveyor& conveyor = belt.Conveyor();
    fixtures::PropTestScreen screen;
    CPropParvelTrap* trap = nullptr;
    CPropParvelArrow* left = nullptr;
    CPropParvelArrow* right = nullptr;
    ListIndex single = 0;
};

using State = CPropParvelArrow::State;

TEST_F(TrapArrowTest, EngagesJigglesFliesAndSticksAndASecondShotFliesAgain) {
    (void)RunUntil([] { return false; }, 1);
    EXPECT_EQ(left->GetState(), State::kIdle);
    EXPECT_EQ(X(*left), 20.0f);

    // It comes in a quarter of a second after the platform reaches the bottom.
    ASSERT_TRUE(belt.Fill(single));
    (void)RunUntil([&] { return trap->GetPlatformFraction() >= 1.0f; }, 10);
    EXPECT_NEAR(RunUntil([&] { return left->GetState() == State::kDrawn; }, 2), 0.25f, 2 * kStep);
    // It peeks 15 pixels in over a second, then jiggles a pixel either way on alternate steps.
    (void)RunUntil([&] { return X(*left) >= 35.0f - 0.01f; }, 2);
    EXPECT_NEAR(X(*left), 35.0f, 0.01f);
    EXPECT_NEAR(X(*right), 765.0f, 0.01f);
    EXPECT_EQ(right->GetAngle(), 180.0f);
    // With the platform fully down each jiggle follows the last at once.
    std::vector<float> jiggled;
    for (int i = 0; i < 12; ++i) {
        const bool wasJiggling = left->IsJiggling();
        Step();
        if (wasJiggling)
            jiggled.push_back(X(*left));
    }
    ASSERT_GE(jiggled.size(), 8u);
    // Around its home, which the last engaging step may have passed by a fraction of a step.
    for (std::size_t i = 1; i < jiggled.size(); ++i) {
        EXPECT_NEAR(std::fabs(jiggled[i] - jiggled[i - 1]), 2.0f, 0.01f) << i;
        EXPECT_NEAR(jiggled[i] + jiggled[i - 1], 70.0f, 1.0f) << i;
    }

    // The trap begins to fire six seconds after the platform came down.
    (void)RunUntil([&] { return left->GetState() == State::kShot; }, 6);
    ASSERT_EQ(left->GetState(), State::kShot);
    EXPECT_TRUE(trap->HasBegunFire());
    const float stick = left->GetStickDistance();
    EXPECT_GE(stick, 200.0f);
    EXPECT_LT(stick, 500.0f);
    const float flightTime = RunUntil([&] { return left->GetState() == State::kStuck; }, 2);
    EXPECT_NEAR(flightTime, stick / 800.0f, 2 * kStep);
    EXPECT_GE(left->GetDistanceFlown(), stick);
    EXPECT_LT(left->GetDistanceFlown(), stick + kFlightStep + 0.01f);
    EXPECT_LT(X(*right), 765.0f - 150.0f);  // flying toward -x

    // Once the platform is back at the top the arrow hides; the trap, still firing, draws it
    // again, and the next shot flies a distance of its own instead of sticking at once.
    belt.Empty();
    (void)RunUntil([&] { return left->GetState() == State::kIdle; }, 10);
    EXPECT_EQ(left->GetDistanceFlown(), 0.0f);
    (void)RunUntil([&] { return left->GetState() == State::kShot; }, 5);
    ASSERT_EQ(left->GetState(), State::kShot);
    const float again = RunUntil([&] { return left->GetState() == State::kStuck; }, 2);
    EXPECT_GE(again, 200.0f / 800.0f - kStep);
    EXPECT_GE(left->GetDistanceFlown(), left->GetStickDistance());
}

TEST_F(TrapArrowTest, WithoutATrapItStaysIdle) {
    GetPlayfieldStack().Clear();
    fixtures::PushPlayScreen(
        "Set Piece=CPropParvelArrow\n{\nName=Alone\nInitial Position=20,300\n"
        "Time Pressed To Engage=0\n}\n");
    auto* alone = static_cast<CPropParvelArrow*>(GetPlayfieldStack().FindPropByName("Alone"));
    ASSERT_NE(alone, nullptr);
    (void)RunUntil([] { return false; }, 2);
    EXPECT_EQ(alone->GetState(), State::kIdle);
    EXPECT_EQ(X(*alone), 20.0f);
}

TEST_F(TrapArrowTest, APlayModeWithoutTrapArrowsNeitherMovesNorDraws) {
    fixtures::WritePlayContent();
    fixtures::TestPlayHooks player;
    player.hasPlayer = true;
    player.variables["Current Play Mode"] = GetGamePlayModeLibrary().Find("Relaxed");
    ASSERT_FALSE(GetCurrentGamePlayMode()->GetShowTrapArrows());
    ASSERT_TRUE(belt.Fill(single));
    (void)RunUntil([] { return false; }, 8);
    EXPECT_EQ(left->GetState(), State::kIdle);
    EXPECT_EQ(X(*left), 20.0f);
    CFrame& frame = screen.Screen();
    frame.Fill(ColorValue(0, 0, 0, 255));
    left->Draw();
    EXPECT_EQ(frame.GetPixel(10, 304) & 0xFFFFFFu, 0u);
}

TEST_F(TrapArrowTest, DrawsTheArrowInFlight) {
    ASSERT_TRUE(belt.Fill(single));
    (void)RunUntil([&] { return left->GetState() == State::kShot; }, 15);
    (void)RunUntil([&] { return left->GetDistanceFlown() >= 100.0f; }, 1);
    CFrame& frame = screen.Screen();
    frame.Fill(ColorValue(0x20, 0x30, 0x40, 255));
    left->Draw();
    right->Draw();
    EXPECT_FALSE(fixtures::WritePicture(frame, "trap_arrows_in_flight").empty());
    // The arrow from the left points right; the one from the right is turned around.
    const auto pixel = [&](float x, float y) {
        return frame.GetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) &
               0xFFFFFFu;
    };
    EXPECT_NE(pixel(X(*left) + 10, 304), 0x203040u);
}

}  // namespace
