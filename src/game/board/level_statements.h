#pragma once
// The statements and expressions through which the game's screen scripts reach the board and the
// level sets: reset or force-complete glyphs, play level voice-overs one at a time or for every
// unlocked level of a set in turn, and ask about the user-made level sets for the menus; and a
// prop that shows the board's background on another layer. The voice-over state is one for the
// whole program.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/expression.h"
#include "script/statement.h"

PARVEL_PLAIN_STATEMENT(CStatementResetGlyph);

class CStatementCheatForceGlyphComplete : public CStatement {
    PARVEL_CLASS(CStatementCheatForceGlyphComplete, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_ShouldCompleteAllGlyphs = false;
};

PARVEL_PLAIN_STATEMENT(CStatementPlayLevelVoiceOverAudioForCurrentLevel);

class CStatementPlaySpecificLevelVoiceOverAudio : public CStatement {
    PARVEL_CLASS(CStatementPlaySpecificLevelVoiceOverAudio, CStatement);

public:
    CStatementPlaySpecificLevelVoiceOverAudio();
    ~CStatementPlaySpecificLevelVoiceOverAudio() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_LevelSetIndex;
    std::unique_ptr<CExpression> m_LevelIndex;
};

class CStatementPlayAllVoiceOverAudiosForLevelSet : public CStatement {
    PARVEL_CLASS(CStatementPlayAllVoiceOverAudiosForLevelSet, CStatement);

public:
    CStatementPlayAllVoiceOverAudiosForLevelSet();
    ~CStatementPlayAllVoiceOverAudiosForLevelSet() override;
    void Execute(ScriptContext& context) override;
    void SetLevelSetIndexExpression(std::unique_ptr<CExpression> expression) {
        m_LevelSetIndexExpression = std::move(expression);
    }

private:
    std::unique_ptr<CExpression> m_LevelSetIndexExpression;
};

// Run every frame while a play-all sequence runs.
PARVEL_PLAIN_STATEMENT(CStatementUpdateForPlayAllVoiceOverAudiosForLevelSet);
PARVEL_PLAIN_STATEMENT(CStatementStopLevelVoiceOverAudio);
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumberOfUserLevelSets);

// An expression over one integer operand, which each kind names for itself.
class CLevelSetQueryExpression : public CExpression {
    PARVEL_CLASS(CLevelSetQueryExpression, CExpression);

public:
    CLevelSetQueryExpression();
    ~CLevelSetQueryExpression() override;
    void SetOperand(std::unique_ptr<CExpression> operand) { m_Operand = std::move(operand); }

protected:
    // False without the operand.
    bool EvaluateOperand(ScriptContext& context, std::int32_t& value) const;
    std::unique_ptr<CExpression> m_Operand;
};

class CExpressionIsLevelSetIndexAUserLevelSet : public CLevelSetQueryExpression {
    PARVEL_CLASS(CExpressionIsLevelSetIndexAUserLevelSet, CLevelSetQueryExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionGetNumberOfUserLevelsInSet : public CLevelSetQueryExpression {
    PARVEL_CLASS(CExpressionGetNumberOfUserLevelsInSet, CLevelSetQueryExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionGetUserLevelSetName : public CLevelSetQueryExpression {
    PARVEL_CLASS(CExpressionGetUserLevelSetName, CLevelSetQueryExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// The index in the level-set library of the user-made set.
class CExpressionGetLevelSetIndexFromUserLevelSetIndex : public CLevelSetQueryExpression {
    PARVEL_CLASS(CExpressionGetLevelSetIndexFromUserLevelSetIndex, CLevelSetQueryExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// Draws the board's background where the board lies, in the layer of this prop.
class CPropParvelLevelBackgroundProxy : public CProp {
    PARVEL_CLASS(CPropParvelLevelBackgroundProxy, CProp);

public:
    void Draw() override;
};

// The voice-over of the program: an entry of the audio library that is a plain sound plays as a
// copy of its sound; other kinds play nothing.
void PlayLevelVoiceOver(ListIndex audio);
void StopLevelVoiceOver();
bool IsLevelVoiceOverPlaying();
