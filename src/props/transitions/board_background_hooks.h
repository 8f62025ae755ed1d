#pragma once
// What the board transitions ask of the game above them: the picture of the current level's
// empty board, over which the glow lights up what changes. The default answers that there is no
// level, so the transitions run on their own; the game installs the real hooks at start-up.
// Main thread only.

#include <memory>

class CFrame;

class BoardBackgroundHooks {
public:
    virtual ~BoardBackgroundHooks() = default;

    // Fills the frame with the level's board background; false when the game has no level.
    virtual bool DrawBoardBackground(CFrame& /*frame*/) { return false; }
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<BoardBackgroundHooks> SetBoardBackgroundHooks(
    std::unique_ptr<BoardBackgroundHooks> hooks);
BoardBackgroundHooks& GetBoardBackgroundHooks();
