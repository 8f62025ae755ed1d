#pragma once
// The statements through which the game's screens act on the game: the level and glyph being
// edited, the level the player plays next, unlocking levels along the campaign of level sets, the
// rank's voice-over, power-ups on the conveyor, filling a board cell and the mouse cursor.
//
// The campaign: "Anubis", "Isis" and "Ra" are played in turns, a bin of levels at a time;
// "Tutankhamun" opens when all three are finished, then "Bonus1", then "Bonus2". The last entry
// of each set is its closing entry, unlocked when the last played level is won.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "script/expression.h"
#include "script/statement.h"

class CPropParvelPowerUp;

// The campaign's sets by library index (-1 for a set the library lacks) and the last indices of
// "Anubis", "Tutankhamun" and "Bonus2", as looked up on a statement's first run.
struct CampaignSets {
    enum Set : std::uint32_t {
        kTutorial,
        kAnubis,
        kIsis,
        kRa,
        kTutankhamun,
        kBonus1,
        kBonus2,
        kCount
    };
    std::int32_t index[kCount] = {};
    std::uint32_t lastAnubis = 0;
    std::uint32_t lastTutankhamun = 0;
    std::uint32_t lastBonus2 = 0;

    // Looks the sets up in the level-set library.
    static CampaignSets LookUp();
    // The current player's stats of the set's closing entry are not locked.
    bool IsLevelSetFinished(Set set) const;
    // 0 when level 0 is locked, else the level before the first locked level among 1 to
    // count-1, else count-1; -1 without the set or a current player. Creates missing stats.
    std::int32_t LastUnlockedLevelIndex(Set set) const;
};

class CStatementSetCurrentEditingLevel : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentEditingLevel, CStatement);

public:
    CStatementSetCurrentEditingLevel();
    ~CStatementSetCurrentEditingLevel() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_LevelIndex;
};

class CStatementSetCurrentEditingGlyph : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentEditingGlyph, CStatement);

public:
    CStatementSetCurrentEditingGlyph();
    ~CStatementSetCurrentEditingGlyph() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_GlyphIndex;
};

class CStatementSetCurrentMetaShapeOnLevel : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentMetaShapeOnLevel, CStatement);

public:
    CStatementSetCurrentMetaShapeOnLevel();
    ~CStatementSetCurrentMetaShapeOnLevel() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_CurrentMetaShape;
};

// Asks the conveyor for a power-up.
PARVEL_PLAIN_STATEMENT(CStatementForceSpawnPowerup);

// Unlocks the level after the current one and the next set of the campaign when one opens.
PARVEL_PLAIN_STATEMENT(CStatementUnlockNextLevel);
// The celebration that CStatementUnlockNextLevel may run when the level being played is won: the
// ending of "Tutankhamun" for its last level, that of the bonus sets for the last of "Bonus2";
// null for every other level. Whether it runs depends also on the sets finished by then.
CStatement* CelebrationOfWinningTheLevel();
// Reads ahead, one a call, the campaign's sets that CStatementUnlockNextLevel looks up when a
// level is won (LevelSetManager::ReadSetAhead), so that the winning pass does not read them all;
// answers false once every one is read.
bool ReadCampaignSetsAhead();

// Makes current the level set and level that the player plays next.
PARVEL_PLAIN_STATEMENT(CStatementSelectLevelForPlay);

// The first sequence of the library gives the default cursor back.
class CStatementSetMouseCursor : public CStatement {
    PARVEL_CLASS(CStatementSetMouseCursor, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_CursorSequence = 0;
};

class CStatementAddPowerupToConveyor : public CStatement {
    PARVEL_CLASS(CStatementAddPowerupToConveyor, CStatement);

public:
    CStatementAddPowerupToConveyor();
    ~CStatementAddPowerupToConveyor() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CPropParvelPowerUp> m_PowerUp;
};

// Kept for the screens that name it; it puts nothing on the conveyor.
PARVEL_PLAIN_STATEMENT(CStatementForceCreateObjectOnConveyor);

// Fills one layer of the open board cell nearest to a screen point.
class CStatementFillInPrimitiveClosestTo : public CStatement {
    PARVEL_CLASS(CStatementFillInPrimitiveClosestTo, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    IntPoint m_ScreenPosition{400, 300};
};

class CStatementPlayRankVoiceOver : public CStatement {
    PARVEL_CLASS(CStatementPlayRankVoiceOver, CStatement);

public:
    CStatementPlayRankVoiceOver();
    ~CStatementPlayRankVoiceOver() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_RankVoiceOverIndex;
};
