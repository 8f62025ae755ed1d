#pragma once
// What the game manager asks of the player profiles, the level and play-set libraries and the
// special props that the board does not know itself (obelisk, conveyor, trap, rank, falcon
// generator, trash can, meta-shape display): the current player's variables, the grid type of a
// play set, and each prop's reset for a new attempt and its resume. The defaults ask the player
// profiles for the player, know no play set and reset nothing; the game installs the real hooks at
// start-up and keeps them alive. Main thread only.

#include <cstdint>

#include "game/rules/game_manager.h"

class CProp;
class VirtualArray;

class GameManagerHooks {
public:
    virtual ~GameManagerHooks() = default;

    // The current player's integer variables, by default those of the player profiles; without a
    // current player nothing is read or written. HasCurrentPlayer may load the profile set.
    virtual bool HasCurrentPlayer();
    virtual std::int32_t GetPlayerVariable(const char* name);
    virtual void SetPlayerVariable(const char* name, std::int32_t value);

    // The "Grid for Set" of the play set at the library index, by default from the play-set
    // library; -1 when there is none (index 0 names none).
    virtual std::int32_t GetPlaySetGridType(std::int32_t playSet);
    // The level-set library, the list that the level-set statement names.
    virtual VirtualArray& GetLevelSetList();

    // A special prop other than the level starts a new attempt, or continues a suspended game;
    // by default the conveyor does, the props not built into the board keep their state.
    virtual void ResetSpecialProp(CParvelGameManager::SpecialProp which, CProp& prop);
    virtual void ResumeSpecialProp(CParvelGameManager::SpecialProp which, CProp& prop);
    // The first meta-shape display of the visible layouts starts a new attempt.
    virtual void ResetMetaShapeDisplay() {}

    // What the level asks of the level text while it is on screen. By default the level-text
    // prop answers; a prop of another class has nothing to show.
    virtual bool IsGlyphTextDone(CProp& levelText, std::uint32_t glyph);
    virtual bool IsLevelTextDone(CProp& levelText);
};

GameManagerHooks& GetGameManagerHooks();
// Installs the hooks (null restores the defaults); the caller keeps them alive.
void SetGameManagerHooks(GameManagerHooks* hooks);
