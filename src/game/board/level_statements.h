#pragma once
// The statements through which the game's screen scripts reach the board: reset or
// force-complete glyphs, and play or stop the voice-over of the current level; and a prop that
// shows the board's background on another layer. The voice-over is one for the whole program.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/statement.h"

class CStatementResetGlyph : public CStatement {
    PARVEL_CLASS(CStatementResetGlyph, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementCheatForceGlyphComplete : public CStatement {
    PARVEL_CLASS(CStatementCheatForceGlyphComplete, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_ShouldCompleteAllGlyphs = false;
};

class CStatementPlayLevelVoiceOverAudioForCurrentLevel : public CStatement {
    PARVEL_CLASS(CStatementPlayLevelVoiceOverAudioForCurrentLevel, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementStopLevelVoiceOverAudio : public CStatement {
    PARVEL_CLASS(CStatementStopLevelVoiceOverAudio, CStatement);

public:
    void Execute(ScriptContext& context) override;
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
