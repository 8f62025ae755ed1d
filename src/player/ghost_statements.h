#pragma once
// The scripts' side of the ghost recorder: statements that play a recording (a tutorial or a
// level's solution), stop it, change its speed, jog it and start automatic recordings, and the
// expressions that ask about the playback. Each statement completes in the step in which it runs.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "script/expression.h"
#include "script/statement.h"

// Plays the recording the subclass chooses, tinted, with or without the ghost mouse, over the
// game or in place of it; a clone of "When Done" runs once when the playback ends.
class CStatementPlayGhostBaseClass : public CStatement {
    PARVEL_CLASS(CStatementPlayGhostBaseClass, CStatement);

public:
    void Execute(ScriptContext& context) override;
    // The library index of the recording to play.
    virtual std::uint32_t GetRecordingIndex() const = 0;
    // The class's name followed by the chosen recording's, or "{None}".
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

private:
    ColorValue m_PlaybackColor{220, 230, 255, 192};
    bool m_DontShowMouse = false;
    bool m_StopAction = false;
    std::unique_ptr<CStatement> m_WhenDone;
};

class CStatementPlayGhost : public CStatementPlayGhostBaseClass {
    PARVEL_CLASS(CStatementPlayGhost, CStatementPlayGhostBaseClass);

public:
    std::uint32_t GetRecordingIndex() const override { return m_Ghost; }

private:
    ListIndex m_Ghost = 0;
};

// Plays the library's first recording at the multiplier's speed; "Level Index" does not choose
// among the level's solutions yet.
class CStatementPlayLevelSolution : public CStatementPlayGhostBaseClass {
    PARVEL_CLASS(CStatementPlayLevelSolution, CStatementPlayGhostBaseClass);

public:
    void Execute(ScriptContext& context) override;
    std::uint32_t GetRecordingIndex() const override { return 0; }

private:
    std::unique_ptr<CExpression> m_LevelIndex;
    float m_PlaybackMultiplier = 1.0f;
};

PARVEL_PLAIN_STATEMENT(CStatementStopGhost);

// Playing or not.
class CStatementSetGhostPlaybackRate : public CStatement {
    PARVEL_CLASS(CStatementSetGhostPlaybackRate, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    float m_PlaybackMultiplier = 1.0f;
};

class CStatementJogGhostPlaybackByTime : public CStatement {
    PARVEL_CLASS(CStatementJogGhostPlaybackByTime, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    float m_TimeToJogBy = 1.0f;  // seconds
};

// Drops a recording in progress and starts an automatic one.
PARVEL_PLAIN_STATEMENT(CStatementStartAutomaticGhostRecording);
PARVEL_PLAIN_EXPRESSION(CExpressionIsGhostPlaying);
PARVEL_PLAIN_EXPRESSION(CExpressionIsGhostPlayingInsteadOfGameplay);

// The playing recording's "Name"; empty when nothing plays.
PARVEL_PLAIN_EXPRESSION(CExpressionGhostOwnersName);
PARVEL_PLAIN_EXPRESSION(CExpressionGetGhostPlaybackRate);

// The questions about a level's solutions. How "Level Index" selects a level's recordings is
// not settled, so each leaves the value it is given as it was.
class CExpressionLevelSolutionQuery : public CExpression {
    PARVEL_CLASS(CExpressionLevelSolutionQuery, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    std::unique_ptr<CExpression> m_LevelIndex;
};

class CExpressionLevelHasSolution : public CExpressionLevelSolutionQuery {
    PARVEL_CLASS(CExpressionLevelHasSolution, CExpressionLevelSolutionQuery);
};

class CExpressionGetOwnerOfBestLevelSolution : public CExpressionLevelSolutionQuery {
    PARVEL_CLASS(CExpressionGetOwnerOfBestLevelSolution, CExpressionLevelSolutionQuery);
};

class CExpressionGetTimeOfBestSolution : public CExpressionLevelSolutionQuery {
    PARVEL_CLASS(CExpressionGetTimeOfBestSolution, CExpressionLevelSolutionQuery);

private:
    bool m_ReturnRawData = false;
};

class CExpressionGetCountOfLevelSolutions : public CExpressionLevelSolutionQuery {
    PARVEL_CLASS(CExpressionGetCountOfLevelSolutions, CExpressionLevelSolutionQuery);
};
