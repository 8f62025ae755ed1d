// The play screen explains itself: each gadget around the board, the beads of the words still
// hidden and the player's rank show a tip once the mouse rests on them, a piece in hand shows
// where it would fit, and a piece dropped where it does not fit shows that it was refused.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shell_services.h"
#include "frames/frame.h"
#include "game/board/board_services.h"
#include "game/board/hint_eye.h"
#include "game/board/level_text.h"
#include "game/board/parvel_shape.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "player/level_in_progress.h"
#include "player/player_profile_set.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop.h"
#include "script/statement.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

// Pixels of the screen round the point that are plainly red.
int RedPixelsAround(IntPoint at) {
    constexpr int kReach = 24;  // pixels either way
    constexpr int kRedder = 60;
    CFrame* screen = GetShellScreen().Lock();
    if (screen == nullptr)
        return 0;
    int red = 0;
    for (int y = at.y - kReach; y < at.y + kReach; ++y)
        for (int x = at.x - kReach; x < at.x + kReach; ++x) {
            ColorValue pixel;
            if (screen->GetPixelColor(x, y, pixel) && pixel.GetRed() > pixel.GetBlue() + kRedder &&
                pixel.GetRed() > pixel.GetGreen() + kRedder)
                ++red;
        }
    GetShellScreen().Unlock();
    return red;
}

void RunStatement(const std::string& text) {
    std::unique_ptr<CStatement> statement = fixtures::ReadAs<CStatement>(text);
    ASSERT_NE(statement, nullptr) << text;
    CStatement::ExecuteImmediately(statement.get(), nullptr, 0);
}

class PlayScreenTips : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        StartGame();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Nefertari")));
    }
    // A level of the first set that shows every gadget.
    void PlayALevelWithEveryGadget() {
        RunStatement("CStatementSetGameManagerLevelSet\n{\nLevel Set=Bonus2\n}\n");
        RunStatement(
            "CStatementSetCurrentEditingLevel\n{\nLevel "
            "Index=CExpressionNumber\n{\nValue=1\n}\n}\n");
        RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
        Frames(3 * kFramesPerSecond);
        ASSERT_EQ(TopName(), "PlayGame");
    }
    // Waits for the first piece to come down the belt and takes it; null when none came.
    CPropParvelShape* HoldTheFirstPieceOfTheBelt() {
        constexpr float kWellDown = 100.0f;  // pixels from the screen's top
        CPropParvelShape* piece = nullptr;
        for (int frame = 0; frame < 20 * kFramesPerSecond && piece == nullptr; ++frame) {
            Frame();
            const auto& belt = GetLevelInProgress().conveyor;
            if (belt.Count() > 0 && belt[0] != nullptr && belt[0]->GetShape() != nullptr) {
                FPoint at;
                belt[0]->GetShape()->GetCurrentPosition(at);
                if (at.y > kWellDown)
                    piece = belt[0]->GetShape();
            }
        }
        if (piece == nullptr)
            return nullptr;
        FPoint at;
        piece->GetCurrentPosition(at);
        Click({static_cast<int>(at.x), static_cast<int>(at.y)});
        return GetBoardServices().GetShapeOnMouse(-1) == piece ? piece : nullptr;
    }
};

}  // namespace

TEST_F(PlayScreenTips, EveryGadgetTheWordsAndTheRankShowATip) {
    PlayALevelWithEveryGadget();
    for (const char* name : {"hint eye", "trash can", "trap", "level text", "rank"}) {
        CProp* prop = Find(name);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_FALSE(prop->IsHidden()) << name;
        CPropPluginToolTip* tip = GetPropToolTip(*prop);
        ASSERT_NE(tip, nullptr) << name << " has no tip";
        IntPoint rest = PlaceOf(name);
        // The words' tip shows over any of them, the first as well as the middle one.
        if (auto* text = dynamic_cast<CPropParvelLevelText*>(prop); text != nullptr) {
            ASSERT_GT(text->GetWordCount(), 1u);
            rest = {static_cast<int>(text->GetWordPosition(0).x),
                    static_cast<int>(text->GetWordPosition(0).y)};
        }
        MoveTo(rest);
        Frames(kFramesPerSecond);
        EXPECT_GE(tip->GetHoverTimer(), tip->GetHoverTime()) << name << ": the rest is not seen";
        (void)WriteScreenPicture(std::string("play screen tip of the ") + name);
        MoveTo({400, 300});
        Frames(2);
        EXPECT_LT(tip->GetHoverTimer(), tip->GetHoverTime()) << name;
    }
}

TEST_F(PlayScreenTips, APieceInHandShowsWhereItFitsAndARefusedDropShowsItsRefusal) {
    // The first level: its glyph stands in the middle of the board, its corners are empty.
    constexpr IntPoint kEmptyCorner{180, 500};
    RunStatement("CStatementSelectLevelForPlay\n{\n}\n");
    RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
    CPropParvelShape* piece = HoldTheFirstPieceOfTheBelt();
    ASSERT_NE(piece, nullptr);
    // Held near where it fits, the piece's ghost is drawn there and the eye opens.
    auto* eye = dynamic_cast<CPropParvelShapeHintEye*>(Find("hint eye"));
    ASSERT_NE(eye, nullptr);
    FPoint fit;
    float angle = 0, cost = 0;
    ASSERT_TRUE(GetBoardServices().FindClosestPlacement(*piece, 0, 99999.0f, fit, angle, cost));
    MoveTo({static_cast<int>(fit.x), static_cast<int>(fit.y)});
    Frames(2);
    EXPECT_TRUE(eye->IsActive()) << "no hint where the piece fits";
    MoveTo(kEmptyCorner);
    Frames(kFramesPerSecond / 2);
    EXPECT_FALSE(piece->IsShowingRefusal());
    EXPECT_FALSE(eye->IsActive());
    const int redBefore = RedPixelsAround(kEmptyCorner);
    Click(kEmptyCorner);
    ASSERT_EQ(GetBoardServices().GetShapeOnMouse(-1), piece) << "the piece stays in hand";
    EXPECT_TRUE(piece->IsShowingRefusal());
    (void)WriteScreenPicture("play screen a refused drop");
    EXPECT_GT(RedPixelsAround(kEmptyCorner), redBefore + 200) << "the piece in hand turns red";
    Frames(kFramesPerSecond);
    EXPECT_FALSE(piece->IsShowingRefusal()) << "the refusal passes";
    EXPECT_LE(RedPixelsAround(kEmptyCorner), redBefore + 20);
}

// The picture of the game that the README shows: the second level in play, a few pieces set, the
// belt bringing more and a piece in hand beside where it fits, its ghost there. With
// PARVEL_TEST_PICTURES set it is written as "game in play.png" (`scripts/screenshot` takes it).
TEST_F(PlayScreenTips, ThePictureOfTheGameShowsALevelInPlayWithAPieceInHand) {
    constexpr int kPiecesSet = 4;
    constexpr float kBesideTheFit = 34.0f;  // pixels, within the reach of the hint
    RunStatement("CStatementSetGameManagerLevelSet\n{\nLevel Set=Anubis\n}\n");
    RunStatement(
        "CStatementSetCurrentEditingLevel\n{\nLevel Index=CExpressionNumber\n{\nValue=1\n}\n}\n");
    RunStatement("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
    Frames(kFramesPerSecond);
    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    ASSERT_TRUE(player.PlayUntil([&] { return player.GetPiecesPlaced() >= kPiecesSet; }, 2 * 60.0f))
        << player.Failure();
    Frames(3 * kFramesPerSecond);
    CPropParvelShape* piece = HoldTheFirstPieceOfTheBelt();
    ASSERT_NE(piece, nullptr);
    FPoint fit;
    float angle = 0, cost = 0;
    ASSERT_TRUE(GetBoardServices().FindClosestPlacement(*piece, 0, 99999.0f, fit, angle, cost));
    MoveTo({static_cast<int>(fit.x + kBesideTheFit), static_cast<int>(fit.y)});
    Frames(kFramesPerSecond / 4);
    auto* eye = dynamic_cast<CPropParvelShapeHintEye*>(Find("hint eye"));
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(eye->IsActive()) << "the ghost shows where the piece fits";
    EXPECT_EQ(TopName(), "PlayGame");
    (void)WriteScreenPicture("game in play");
}
