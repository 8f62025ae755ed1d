#pragma once
// The queries that go with the player-data statements: the players, their names and difficulty,
// lock states of levels, per-level statistics of one player or of all players, the current
// game's score and counters, high scores, profile variables and suspended games. Many answer
// either with a raw number or with a text formatted for display. The two lock queries make the
// entries they ask about, as a level met for the first time starts locked.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "player/player_value_lists.h"
#include "script/expression.h"

// The display texts of the player-data expressions.
DString LevelStatisticText(LevelStatistic statistic, float value);
DString RecentResultText(RecentResult result, float value);
DString PlayerTotalText(PlayerTotal total, float value);
// "1st", "2nd", "11th", ... for the rank counted from 0; "-" for no rank (negative).
DString RankText(std::int32_t rank);

class CExpressionGetCurrentStatistic : public CExpression {
    PARVEL_CLASS(CExpressionGetCurrentStatistic, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Statistic = 0;
    bool m_ReturnAsString = false;
};

PARVEL_PLAIN_EXPRESSION(CExpressionGetCurrentPlaytime);

// True for a locked level; true also without a current player.
class CExpressionIsLevelLocked : public CExpression {
    PARVEL_CLASS(CExpressionIsLevelLocked, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

private:
    DString m_LevelSetName;
    std::uint32_t m_LevelInSet = 0;
    std::unique_ptr<CExpression> m_LevelOverride;
};

// True when the level is open and the next one still locked.
class CExpressionIsHighestUnlockedUnbeatenLevelInSet : public CExpression {
    PARVEL_CLASS(CExpressionIsHighestUnlockedUnbeatenLevelInSet, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    DString m_LevelSetName;
    std::uint32_t m_LevelInSet = 0;
    std::unique_ptr<CExpression> m_LevelOverride;
};

PARVEL_PLAIN_EXPRESSION(CExpressionGetCurrentPlayerIndex);
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumPlayers);

class CExpressionGetPlayerName : public CExpression {
    PARVEL_CLASS(CExpressionGetPlayerName, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_PlayerNumber;
};

// Whether the expression's text makes a name for a new player: true when something of it shows.
class CExpressionIsPlayerNameAcceptable : public CExpression {
    PARVEL_CLASS(CExpressionIsPlayerNameAcceptable, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_PlayerName;
};

PARVEL_PLAIN_EXPRESSION(CExpressionNoPlayerIsSelected);
PARVEL_PLAIN_EXPRESSION(CExpressionCurrentDifficultyLevel);

// A difficulty's index, for comparing with the current one.
class CExpressionSpecificDifficultyLevel : public CExpression {
    PARVEL_CLASS(CExpressionSpecificDifficultyLevel, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Difficulty = 0;
};

// Whether the score equals the best score of all players on the level; left empty without a
// current player.
class CExpressionIsCurrentScoreTheHighScoreForLevel : public CExpression {
    PARVEL_CLASS(CExpressionIsCurrentScoreTheHighScoreForLevel, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_LevelSetIndex;
    std::unique_ptr<CExpression> m_LevelInSet;
};

// A level statistic of one player, or over all players without a player number.
class CExpressionGetLevelStatistics : public CExpression {
    PARVEL_CLASS(CExpressionGetLevelStatistics, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_LevelSetIndex;
    std::unique_ptr<CExpression> m_PlayerNumber;
    std::unique_ptr<CExpression> m_LevelInSet;
    ListIndex m_Statistic = 0;
    bool m_ReturnRawData = false;
};

class CExpressionGetPlayerIndexForBestLevelStatistics : public CExpression {
    PARVEL_CLASS(CExpressionGetPlayerIndexForBestLevelStatistics, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_LevelSet;
    std::unique_ptr<CExpression> m_LevelNumber;
    ListIndex m_Statistic = 0;
};

class CExpressionGetRecentLevelResults : public CExpression {
    PARVEL_CLASS(CExpressionGetRecentLevelResults, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Statistic = 0;
    bool m_ReturnRawData = false;
};

class CExpressionGetPlayerTotals : public CExpression {
    PARVEL_CLASS(CExpressionGetPlayerTotals, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_PlayerNumber;
    ListIndex m_Total = 0;
    bool m_ReturnRawData = false;
};

class CExpressionGetPlayerIndexRankedByTotal : public CExpression {
    PARVEL_CLASS(CExpressionGetPlayerIndexRankedByTotal, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Total = 0;
    std::uint32_t m_Rank = 0;
};

PARVEL_PLAIN_EXPRESSION(CExpressionNumHighScores);

class CExpressionHighScoreRankOfLastGame : public CExpression {
    PARVEL_CLASS(CExpressionHighScoreRankOfLastGame, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    bool m_ReturnRawData = false;
};

class CExpressionHighScoreName : public CExpression {
    PARVEL_CLASS(CExpressionHighScoreName, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_Index;
};

class CExpressionHighScorePoints : public CExpression {
    PARVEL_CLASS(CExpressionHighScorePoints, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_Index;
};

class CExpressionGetIntegerVariable : public CExpression {
    PARVEL_CLASS(CExpressionGetIntegerVariable, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    DString m_VariableName;
    bool m_RetrieveAsString = false;
};

class CExpressionCurrentPlayerHasSuspendedGame : public CExpression {
    PARVEL_CLASS(CExpressionCurrentPlayerHasSuspendedGame, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    bool m_UserMade = false;
};

// Computes nothing from the suspended games: 0, or the texts of nothing.
class CExpressionGetSuspendedGameStatistic : public CExpression {
    PARVEL_CLASS(CExpressionGetSuspendedGameStatistic, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Statistic = 0;
    bool m_ReturnRawData = false;
};

PARVEL_PLAIN_EXPRESSION(CExpressionIsSaveDisabledDueToCheat);
