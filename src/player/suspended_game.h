#pragma once
// CSuspendedGame: a level left in the middle, kept in a player's profile until it is resumed,
// replaced or deleted. It owns its copy of the level in progress. A suspended game whose block in
// the player file held a fault (an unknown piece kind, state or play mode) is marked while it is
// read, and its profile drops that game alone.

#include <memory>

#include "objects/reflection/object.h"
#include "player/level_in_progress.h"

class CSuspendedGame : public CObject {
    PARVEL_CLASS(CSuspendedGame, CObject);

public:
    CSuspendedGame();
    ~CSuspendedGame() override;

    void BeforeRead() override;
    void AfterRead(PointerVisitor* fixUp) override;

    CLevelInProgress* GetSuspendedLevel() const { return m_SuspendedLevel.get(); }
    void SetSuspendedLevel(std::unique_ptr<CLevelInProgress> level) {
        m_SuspendedLevel = std::move(level);
    }
    // The last read of this game met a fault.
    bool WasReadWithFaults() const { return m_ReadWithFaults; }

private:
    std::unique_ptr<CLevelInProgress> m_SuspendedLevel;
    std::uint32_t m_FaultsBeforeRead = 0;
    bool m_ReadWithFaults = false;
};
