#pragma once
// The statements with which the player-selection, options, level-select and results screens
// change the player data: add, delete and select players, set the difficulty, unlock levels,
// reset and change the score of the level being played, keep named integers, save, and suspend,
// resume or delete the suspended game. Each does its work once and completes in the step in which
// it runs; those that need a current player do nothing without one.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "script/expression.h"
#include "script/statement.h"

// A new player named by the expression's text without the blanks around it, made current;
// nothing for a text that shows nothing.
class CStatementAddPlayer : public CStatement {
    PARVEL_CLASS(CStatementAddPlayer, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_PlayerName;
};

// Deletes the player whose number the expression gives; the file is saved in every case.
class CStatementDeletePlayer : public CStatement {
    PARVEL_CLASS(CStatementDeletePlayer, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_PlayerNumber;
};

PARVEL_PLAIN_STATEMENT(CStatementSaveProfiles);

// The current player's difficulty; not saved.
class CStatementSetCurrentDifficulty : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentDifficulty, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_Difficulty = 0;
};

// Unlocks a level of a set for the current player and saves, when the set has that level.
class CStatementUnlockLevel : public CStatement {
    PARVEL_CLASS(CStatementUnlockLevel, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

private:
    DString m_LevelSetName;
    std::uint32_t m_LevelInSet = 0;
    std::unique_ptr<CExpression> m_LevelOverride;
};

// The score of the level being played becomes 0.
PARVEL_PLAIN_STATEMENT(CStatementResetStatisticsForStartOfGame);
PARVEL_PLAIN_STATEMENT(CStatementSaveDataForEndOfGame);

// Adds the expression's integer to the score.
class CStatementGivePoints : public CStatement {
    PARVEL_CLASS(CStatementGivePoints, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_NumberToGive;
};

// Sets a counter of the current game; only the score has a setter.
class CStatementSetCurrentStatistic : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentStatistic, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_Statistic = 0;
    std::unique_ptr<CExpression> m_NewValue;
};

// A named integer of the current player; not saved.
class CStatementSetIntegerVariable : public CStatement {
    PARVEL_CLASS(CStatementSetIntegerVariable, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_VariableName;
    std::unique_ptr<CExpression> m_Value;
};

// Keeps the level being played as the current player's suspended game; the slot follows the
// kind of the current level set. The stored flag changes nothing.
class CStatementSaveSuspendedGame : public CStatement {
    PARVEL_CLASS(CStatementSaveSuspendedGame, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_SaveForLevelInProgress = true;
};

class CStatementResumeCurrentPlayersSuspendedGame : public CStatement {
    PARVEL_CLASS(CStatementResumeCurrentPlayersSuspendedGame, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_UserMade = false;
};

// The game counts as quit, and its slot is emptied and the file saved.
class CStatementDeleteCurrentPlayersSuspendedGame : public CStatement {
    PARVEL_CLASS(CStatementDeleteCurrentPlayersSuspendedGame, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_UserMade = false;
};

// Selects the player of the index, or none past the last; not saved.
class CStatementSetCurrentPlayer : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentPlayer, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::uint32_t m_PlayerIndex = 0;
};
