#include "game/rules/gadgets/trash_can.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/gadgets/mallet.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "pixels/color_value.h"
#include "player/level_in_progress.h"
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
const FPoint kCan{400, 450};

// A solid picture of the size, made once under the name.
void AddPicture(const char* name, std::uint32_t width, std::uint32_t height, std::uint32_t argb) {
    ASSERT_NE(fixtures::SolidSequence(name, width, height, argb), kNoItem);
}

std::string CanText(const std::string& extra = "") {
    const auto mallet = [](const char* side) {
        return std::string(
                   "CPropParvelMallet\n{\nMallet Sequence=Test Mallet\n"
                   "Comes From Side Of Screen=") +
               side + "\n}\n";
    };
    return "Set Piece=CPropParvelTrashCan\n{\nName=Can\nInitial Position=400,450\n"
           "Polygon=-40,-40,40,-40,40,40,-40,40,-40,-40\n"
           "Shape Squished Sequence=Test Squish\n" +
           extra + "Left Mallet To Clone=" + mallet("From Left Side Of Screen") +
           "Right Mallet To Clone=" + mallet("From Right Side Of Screen") + "}\n";
}

// A play screen with the trash can beside a board of one glyph in play; the game manager finds
// the can and starts an attempt.
class TrashCanTest : public testing::Test {
protected:
    void SetUp() override { Start(CanText()); }
    void Start(const std::string& canText) {
        // A game manager of its own: one that tests before left (with a suspended game to
        // resume, say) would not start the attempt afresh.
        CParvelGameManager::Destroy();
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        AddPicture("Test Mallet", 24, 90, 0xFF8C6A3C);
        AddPicture("Test Squish", 8, 8, 0xFFFFFFFF);
        board.AddGlyph("A", static_cast<std::uint32_t>(GlyphState::kPlay));
        layout = &fixtures::PushPlayScreen(canText);
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        can = GetGameTrashCan();
        ASSERT_NE(can, nullptr);
    }
    void TearDown() override {
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
    }

    static CTrashCanProgress& Progress() { return GetTrashCanProgress(); }
    static void Step() { GetPlayfieldStack().Update(kStep); }
    // Steps until the can is in the state; answers the time taken (or the limit).
    float RunUntil(TrashCanState state, float limit) {
        float t = 0;
        while (can->GetState() != state && t < limit) {
            Step();
            t += kStep;
        }
        return t;
    }
    static void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep)
            Step();
    }
    static void HoldPiece() {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(fixtures::SinglePieceName("Rhombus").c_str())));
        piece->SetAngleAndPosition(0, {200, 200});
        SetShapeOnMouse(std::move(piece), -1);
    }
    // Whether the can kept the click for itself.
    bool Click(std::uint32_t buttons, IntPoint point = {400, 450}) {
        CMouseDownMessage down(CMouseMessage::kSystemMouseIndex, buttons, point);
        can->HandleInput(down);
        return down.GetHandled() != 0;
    }
    void DropPiece() {
        HoldPiece();
        EXPECT_TRUE(Click(kMouseLeft));
    }
    float MalletX(const CPropParvelMallet* mallet) const {
        FPoint at;
        mallet->GetCurrentPosition(at);
        return at.x;
    }
    std::uint32_t EffectCount() const {
        for (std::uint32_t i = 0; i < layout->GetLayerCount(); ++i)
            if (layout->GetLayer(i)->GetName() == "effects")
                return layout->GetLayer(i)->GetPropCount();
        return 0;
    }

    fixtures::TestBoard board;
    fixtures::PropTestScreen screen;
    CPlayfieldLayout* layout = nullptr;
    CPropParvelTrashCan* can = nullptr;
};

TEST_F(TrashCanTest, OpensInFifteenSecondsAndCrushesADroppedPieceAfterASecond) {
    // A glyph in play sets the mallets charging, 160 pixels in 15 seconds.
    EXPECT_NEAR(RunUntil(TrashCanState::kReady, 20), 15.0f, 3 * kStep);
    EXPECT_EQ(Progress().retractionDistance, 160.0f);
    ASSERT_NE(can->GetLeftMallet(), nullptr);
    ASSERT_NE(can->GetRightMallet(), nullptr);
    EXPECT_EQ(can->GetLeftMallet()->GetHome(), kCan);
    // At rest a mallet sits half a pixel off its side of the can.
    EXPECT_EQ(MalletX(can->GetLeftMallet()), kCan.x + 0.5f - 160);
    EXPECT_EQ(MalletX(can->GetRightMallet()), kCan.x + 0.5f + 160);

    DropPiece();
    EXPECT_EQ(GetShapeOnMouse(-1), nullptr);
    ASSERT_NE(Progress().shapeTarget, nullptr);
    FPoint at;
    Progress().shapeTarget->GetCurrentPosition(at);
    EXPECT_EQ(at, kCan);
    const ListIndex kind = Progress().shapeTarget->GetStyleSheetIndex();
    EXPECT_EQ(GetLevelInProgress().levelStats.GetShapeStats(kind).crushed, 1u);

    // The pause, then the mallets slam shut in 0.2 s (settling one step after they meet).
    EXPECT_NEAR(RunUntil(TrashCanState::kCompacting, 3), 1.0f, 2 * kStep);
    EXPECT_NE(Progress().shapeTarget, nullptr);
    EXPECT_NEAR(RunUntil(TrashCanState::kRebounding, 1), 0.2f + kStep, 2 * kStep);
    EXPECT_EQ(Progress().shapeTarget, nullptr);
    EXPECT_EQ(EffectCount(), 1u);
    EXPECT_TRUE(can->GetLeftMallet()->IsJiggling());

    // They spring back to 35 pixels and jiggle for 0.75 s, then charge 125 pixels in 15 s.
    EXPECT_NEAR(RunUntil(TrashCanState::kCharging, 2), 0.75f, 3 * kStep);
    EXPECT_EQ(Progress().retractionDistance, 35.0f);
    EXPECT_FALSE(can->GetRightMallet()->IsJiggling());
    EXPECT_NEAR(RunUntil(TrashCanState::kReady, 20), 15.0f, 3 * kStep);
}

TEST_F(TrashCanTest, RefusesDropsItCannotTake) {
    (void)RunUntil(TrashCanState::kReady, 20);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::uint32_t buttons;
        IntPoint point;
    };
    const Case cases[] = {
        {"another button", [] {}, kMouseRight, {400, 450}},
        {"outside the can", [] {}, kMouseLeft, {300, 450}},
        {"disabled", [this] { can->SetEnabled(false); }, kMouseLeft, {400, 450}},
        {"during a glyph transition",
         [this] { board.glyphStates[0] = static_cast<std::uint32_t>(GlyphState::kRevealWords); },
         kMouseLeft,
         {400, 450}},
    };
    for (const Case& c : cases) {
        HoldPiece();
        c.arrange();
        EXPECT_FALSE(Click(c.buttons, c.point)) << c.what;
        EXPECT_NE(GetShapeOnMouse(-1), nullptr) << c.what;
        EXPECT_EQ(Progress().shapeTarget, nullptr) << c.what;
        can->SetEnabled(true);
        board.glyphStates[0] = static_cast<std::uint32_t>(GlyphState::kPlay);
    }
    // Nothing on the mouse, and a can that holds a piece already.
    SetShapeOnMouse(nullptr, -1);
    Click(kMouseLeft);
    EXPECT_EQ(Progress().shapeTarget, nullptr);
    DropPiece();
    CPropParvelShape* first = Progress().shapeTarget.get();
    HoldPiece();
    Click(kMouseLeft);
    EXPECT_EQ(Progress().shapeTarget.get(), first);
    EXPECT_NE(GetShapeOnMouse(-1), nullptr);
}

TEST_F(TrashCanTest, AGlyphTransitionStopsTheMalletsWhereTheyAre) {
    Run(5);
    const float opening = Progress().retractionDistance;
    EXPECT_GT(opening, 0.0f);
    board.glyphStates[0] = static_cast<std::uint32_t>(GlyphState::kTransition);
    Run(2);
    EXPECT_EQ(can->GetState(), TrashCanState::kIdle);
    EXPECT_EQ(Progress().retractionDistance, opening);
    // The next glyph in play charges again from there.
    board.glyphStates[0] = static_cast<std::uint32_t>(GlyphState::kPlay);
    Step();
    EXPECT_EQ(can->GetState(), TrashCanState::kCharging);
    Step();
    EXPECT_GT(Progress().retractionDistance, opening);
}

TEST_F(TrashCanTest, DisablingKeepsThePieceAndReEnablingCrunchesItAfterTheRelease) {
    (void)RunUntil(TrashCanState::kReady, 20);
    DropPiece();
    (void)RunUntil(TrashCanState::kCompacting, 3);
    Step();
    can->SetEnabled(false);
    EXPECT_EQ(can->GetState(), TrashCanState::kDisabled);
    Run(2);
    EXPECT_EQ(Progress().retractionDistance, 0.0f);
    EXPECT_NE(Progress().shapeTarget, nullptr);
    can->SetEnabled(true);
    Step();
    EXPECT_EQ(can->GetState(), TrashCanState::kReady);
    // Open again in "Time To Release" (1 s), then the pause and the crunch.
    EXPECT_NEAR(RunUntil(TrashCanState::kCompacting, 5), 2.0f, 3 * kStep);
    EXPECT_NEAR(RunUntil(TrashCanState::kRebounding, 1), 0.2f + kStep, 2 * kStep);
    EXPECT_EQ(Progress().shapeTarget, nullptr);
}

TEST_F(TrashCanTest, RetractionsOfNoDistanceOrNoTimeSettleAtOnce) {
    Run(1);
    const float at = Progress().retractionDistance;
    can->SetRetraction(at, 3);
    EXPECT_EQ(Progress().retractionSpeed, 0.0f);
    EXPECT_FALSE(can->MoveRetraction(kStep));
    // A move of no time arrives in its next step and reports settled after it.
    can->SetRetraction(100, 0);
    EXPECT_TRUE(can->MoveRetraction(kStep));
    EXPECT_EQ(Progress().retractionDistance, 100.0f);
    EXPECT_FALSE(can->MoveRetraction(0));
    can->SetRetraction(20, 0);
    EXPECT_TRUE(can->MoveRetraction(0));
    EXPECT_EQ(Progress().retractionDistance, 100.0f);
    EXPECT_TRUE(can->MoveRetraction(kStep));
    EXPECT_EQ(Progress().retractionDistance, 20.0f);
}

TEST_F(TrashCanTest, ANewAttemptEmptiesTheCanAndAResumeKeepsIt) {
    (void)RunUntil(TrashCanState::kReady, 20);
    DropPiece();
    // Suspending keeps the progress with the level in progress.
    std::unique_ptr<CObject> suspended = GetLevelInProgress().Clone();
    ASSERT_NE(suspended, nullptr);

    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
    CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    EXPECT_EQ(can->GetState(), TrashCanState::kIdle);
    EXPECT_EQ(Progress().shapeTarget, nullptr);
    EXPECT_EQ(Progress().retractionDistance, 0.0f);

    // Resumed on a fresh screen, the mallets come back at the stored opening with the piece.
    GetPlayfieldStack().Clear();
    CParvelGameManager::Destroy();
    GetLevelInProgress().CopyFrom(*suspended);
    layout = &fixtures::PushPlayScreen(CanText());
    CParvelGameManager::Get().SetResumeFlag(true);
    CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    can = GetGameTrashCan();
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(can->GetState(), TrashCanState::kReady);
    ASSERT_NE(Progress().shapeTarget, nullptr);
    Step();
    EXPECT_EQ(can->GetLeftMallet()->GetDistance(), 160.0f);
    EXPECT_NEAR(RunUntil(TrashCanState::kCompacting, 3), 1.0f, 2 * kStep);
}

TEST_F(TrashCanTest, TheStatementsResetAndSwitchTheGameManagersCan) {
    (void)RunUntil(TrashCanState::kReady, 20);
    ScriptContext context;
    CStatementSetTrashCanEnabled disable;
    disable.ResetToDefaults();
    disable.Execute(context);
    EXPECT_FALSE(can->IsEnabled());
    EXPECT_EQ(can->GetState(), TrashCanState::kDisabled);
    CStatementResetTrashCan reset;
    reset.Execute(context);
    EXPECT_EQ(can->GetState(), TrashCanState::kIdle);
    EXPECT_EQ(Progress().retractionDistance, 0.0f);
}

class TrashCanStartingReady : public TrashCanTest {
protected:
    void SetUp() override { Start(CanText("Should Trash Can Start Ready=1\n")); }
};

TEST_F(TrashCanStartingReady, OpensInTheReleaseTimeAndIsReadyAtOnce) {
    EXPECT_EQ(can->GetState(), TrashCanState::kReady);
    // A piece dropped while the mallets still open waits for them.
    DropPiece();
    Run(0.5f);
    EXPECT_NEAR(Progress().retractionDistance, 80.0f, 3.0f);
    EXPECT_EQ(Progress().timePausing, 0.0f);
    EXPECT_NEAR(RunUntil(TrashCanState::kCompacting, 3), 1.5f, 3 * kStep);
}

TEST_F(TrashCanTest, DrawsTheOpenCanWithItsMallets) {
    (void)RunUntil(TrashCanState::kReady, 20);
    DropPiece();
    CFrame& frame = screen.Screen();
    frame.Fill(ColorValue(0x20, 0x30, 0x40, 255));
    can->Draw();
    EXPECT_FALSE(fixtures::WritePicture(frame, "trash_can_open").empty());
    // Each mallet's picture hangs from 160 pixels off the centre; between them lies the piece.
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        return frame.GetPixel(x, y) & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(250, 480), 0x8C6A3Cu);
    EXPECT_EQ(pixel(570, 480), 0x8C6A3Cu);
    EXPECT_EQ(pixel(320, 480), 0x203040u);
}

}  // namespace
