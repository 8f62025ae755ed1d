#pragma once
// What props and playfields ask of the layers above them: whether the game is in play, whether
// the level editor is open or its overlay key held, whether a ghost recording plays in place of
// gameplay or records, and the screen frame that props draw into. Each answer has a default that
// keeps a screen running on its own (in play, no editor, no ghost, no screen); the game installs
// the real hooks at start-up. Main thread only.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"

class CFrame;

// What a recorded sequence blit carries besides the sequence and frame indices.
struct RecordedSequenceBlit {
    bool ghostFlag = false;
    uint32_t sequenceIndex = 0;
    uint32_t frameIndex = 0;
    float x = 0;
    float y = 0;
    float angle = 0;
    float scale = 1;
    uint32_t colour = 0;
    uint32_t blitOptions = 0;
};

class PlayfieldHooks {
public:
    virtual ~PlayfieldHooks() = default;

    // The game manager's play flag: true while it plays a game (and at start-up).
    virtual bool IsPlayMode() { return true; }
    virtual bool IsLevelEditorOpen() { return false; }
    // The editor-overlay key is held.
    virtual bool IsEditorOverlayHeld() { return false; }
    // The level editor shows what props cover (a key is held).
    virtual bool IsBoundsDisplayOn() { return false; }
    // The End key went down since the last time this was asked.
    virtual bool WasEditorHideKeyPressed() { return false; }
    // A ghost recording is played back in place of gameplay.
    virtual bool IsGhostPlayingInPlaceOfGameplay() { return false; }
    virtual bool IsGhostRecording() { return false; }
    virtual void RecordSequenceBlit(const RecordedSequenceBlit& /*blit*/) {}
    // The frame that props draw into this frame; null when there is none.
    virtual CFrame* GetScreenDrawFrame() { return nullptr; }
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<PlayfieldHooks> SetPlayfieldHooks(std::unique_ptr<PlayfieldHooks> hooks);
PlayfieldHooks& GetPlayfieldHooks();
