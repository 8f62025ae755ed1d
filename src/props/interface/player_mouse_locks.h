#pragma once
// What the several-mice selector button asks of the player mice: a mouse taken by a player
// shows that player's colour until the lock is released. The several-mice input installs the
// real answers; until then there are no player mice, so nothing can be taken. Main thread only.

#include <cstdint>
#include <memory>

#include "pixels/color_value.h"

class PlayerMouseLocks {
public:
    virtual ~PlayerMouseLocks() = default;

    // Gives the mouse to a player in the colour; false when it cannot be taken.
    virtual bool AssignPlayerMouse(std::int32_t /*mouse*/, const ColorValue& /*colour*/) {
        return false;
    }
    // The mouse is free again, in white.
    virtual void UnassignPlayerMouse(std::int32_t /*mouse*/) {}
    virtual bool IsPlayerMouseTaken(std::int32_t /*mouse*/) { return false; }
};

// Answers the previous locks; null restores the defaults.
std::unique_ptr<PlayerMouseLocks> SetPlayerMouseLocks(std::unique_ptr<PlayerMouseLocks> locks);
PlayerMouseLocks& GetPlayerMouseLocks();
