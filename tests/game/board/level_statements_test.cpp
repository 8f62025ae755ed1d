/*
 * Runs the script queries about user-made level sets, and the statements that play level
 * voice-overs, against a fake that stands in for the level set services. The fixture swaps the
 * fake in before a test and puts the previous services back afterwards. Queries are checked by the
 * value they answer, the voice-over statements by the level numbers the fake notes down when
 * GetLevel is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/board/level_set_services.h"
#include "game/board/level_statements.h"
#include "game/board/level_style_sheet.h"
#include "script/constant_expressions.h"
#include "script/expression_value.h"
#include "script/script_context.h"

namespace {

// Two user-made sets at library entries 4 and 7; set 4 has three levels, of which the player has
// unlocked 0 and 1.
class FakeLevelSets : public LevelSetServices {
public:
    std::uint32_t GetUserLevelSetCount() override { return 2; }
    std::uint32_t GetUserLevelSetLevelCount(std::uint32_t userSet) override {
        return userSet == 0 ? 3 : 1;
    }
    DString GetUserLevelSetFriendlyName(std::uint32_t userSet) override {
        return DString(userSet == 0 ? "Mine" : "Yours");
    }
    // User sets are numbered from 0, while the library has its own entries: user set 0 is entry 4
    // and user set 1 is entry 7. Methods taking userSet and those taking set must not be given
    // each other's numbers.
    std::int32_t GetLibraryIndexOfUserLevelSet(std::uint32_t userSet) override {
        return userSet == 0 ? 4 : 7;
    }
    bool IsUserMadeLevelSet(std::int32_t set) override { return set == 4 || set == 7; }
    CPropParvelLevelStyleSheet* GetLevel(std::int32_t set, std::int32_t level) override {
        // A lookup is noted even when it answers null, so voiced lists the levels asked for, in
        // order, and not sounds that were heard.
        voiced.push_back(level);
        return set == 4 && level < 3 ? &levels[level] : nullptr;
    }
    std::uint32_t GetLevelCount(std::int32_t set) override { return set == 4 ? 3 : 0; }
    bool HasCurrentPlayer() override { return true; }
    bool AreVoiceOversOff() override { return voiceOversOff; }
    bool IsLevelLockedForPlayer(std::int32_t /*set*/, std::int32_t level) override {
        return level >= 2;
    }
    CPropParvelLevelStyleSheet* SelectPlayersCurrentLevel() override { return &levels[0]; }

    CPropParvelLevelStyleSheet levels[3];
    std::vector<std::int32_t> voiced;
    bool voiceOversOff = false;
};

class LevelStatementsTest : public testing::Test {
protected:
    void SetUp() override {
        auto sets = std::make_unique<FakeLevelSets>();
        // The raw pointer is taken before the move empties sets; it is good only until TearDown
        // swaps the fake out.
        m_Sets = sets.get();
        m_Previous = SetLevelSetServices(std::move(sets));
    }
    void TearDown() override { (void)SetLevelSetServices(std::move(m_Previous)); }

    static std::unique_ptr<CExpression> Number(float value) {
        auto number = std::make_unique<CExpressionNumber>();
        number->SetValue(value);
        return number;
    }

    template <typename Query>
    CExpressionValue Ask(std::unique_ptr<CExpression> operand) {
        Query query;
        query.ResetToDefaults();
        // A null operand is passed on as it is, which is how the tests reach a query's fallback
        // answer.
        query.SetOperand(std::move(operand));
        CExpressionValue value;
        query.Evaluate(m_Context, value);
        return value;
    }

    FakeLevelSets* m_Sets = nullptr;
    std::unique_ptr<LevelSetServices> m_Previous;
    ScriptContext m_Context;
};

TEST_F(LevelStatementsTest, UserSetQueriesAnswerFromTheLevelSets) {
    CExpressionGetNumberOfUserLevelSets count;
    CExpressionValue value;
    count.Evaluate(m_Context, value);
    EXPECT_EQ(value.GetInt(), 2);
    EXPECT_TRUE(Ask<CExpressionIsLevelSetIndexAUserLevelSet>(Number(7)).IsTrue());
    EXPECT_FALSE(Ask<CExpressionIsLevelSetIndexAUserLevelSet>(Number(5)).IsTrue());
    EXPECT_EQ(Ask<CExpressionGetNumberOfUserLevelsInSet>(Number(0)).GetInt(), 3);
    EXPECT_EQ(Ask<CExpressionGetNumberOfUserLevelsInSet>(nullptr).GetInt(), 0);
    EXPECT_STREQ(Ask<CExpressionGetUserLevelSetName>(Number(1)).GetString().CStr(), "Yours");
    EXPECT_STREQ(Ask<CExpressionGetUserLevelSetName>(nullptr).GetString().CStr(), "error");
    // The library's index of the user's set, not its level count.
    EXPECT_EQ(Ask<CExpressionGetLevelSetIndexFromUserLevelSetIndex>(Number(0)).GetInt(), 4);
    EXPECT_EQ(Ask<CExpressionGetLevelSetIndexFromUserLevelSetIndex>(nullptr).GetInt(), -1);
}

TEST_F(LevelStatementsTest, PlayAllVoicesUnlockedLevelsUntilTheNextIsLocked) {
    CStatementPlayAllVoiceOverAudiosForLevelSet playAll;
    playAll.ResetToDefaults();
    playAll.SetLevelSetIndexExpression(Number(4));
    playAll.Execute(m_Context);
    CStatementUpdateForPlayAllVoiceOverAudiosForLevelSet update;
    m_Context.dt = 0.1f;
    // Ten updates of 0.1 make one second, within which level 0 is the only one looked up; level 1
    // is unlocked but not reached.
    for (int i = 0; i < 10; ++i)
        update.Execute(m_Context);
    EXPECT_EQ(m_Sets->voiced, (std::vector<std::int32_t>{0}));
}

TEST_F(LevelStatementsTest, VoiceOversOffStopsTheCurrentLevelAndCancelsPlayAll) {
    CStatementPlayAllVoiceOverAudiosForLevelSet playAll;
    playAll.ResetToDefaults();
    playAll.SetLevelSetIndexExpression(Number(4));
    playAll.Execute(m_Context);
    // Starting the run may already have looked up a level, so the list is emptied and the final
    // check covers only the calls after this point.
    m_Sets->voiced.clear();
    m_Sets->voiceOversOff = true;
    // SelectPlayersCurrentLevel does not write to voiced, so only calls to GetLevel could fill the
    // list here.
    CStatementPlayLevelVoiceOverAudioForCurrentLevel current;
    current.Execute(m_Context);
    CStatementUpdateForPlayAllVoiceOverAudiosForLevelSet update;
    for (int i = 0; i < 5; ++i)
        update.Execute(m_Context);
    EXPECT_TRUE(m_Sets->voiced.empty());
}

}  // namespace
