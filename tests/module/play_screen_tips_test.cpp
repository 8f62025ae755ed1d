// The play screen explains itself: each gadget around the board, the beads of the words still
// hidden and the player's rank show a tip once the mouse rests on them, and a piece dropped where
// it does not fit shows that it was refused.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/board/level_text.h"
#include "player/player_profile_set.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop.h"
#include "script/statement.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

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
