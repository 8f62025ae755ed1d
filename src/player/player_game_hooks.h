#pragma once
// What the player data ask of the game around them: the level sets and play modes by name and
// index, and the suspending and resuming of games. The profiles key everything by
// the level set's name, so that statistics survive a set that is renamed, removed or not yet
// installed; the hooks turn the indices that scripts and the game manager use into those names.
// The default knows no level set and no play mode; the game installs the real one at start-up.

#include <cstdint>

#include "foundation/strings/dstring.h"

class CPlayerProfile;
class CSuspendedGame;

class PlayerGameHooks {
public:
    virtual ~PlayerGameHooks() = default;

    // The name of the level set at the library index; empty when there is none.
    virtual DString GetLevelSetName(std::int32_t index) const;
    // The number of levels of the named set; -1 when the library does not hold it.
    virtual std::int32_t GetLevelCount(const DString& levelSetName) const;
    // The entries of the level-set library; 0 while none are known, when a suspended game cannot
    // be judged and is kept.
    virtual std::uint32_t GetLevelSetCount() const;

    // The play modes: the name at an index (empty when none) and the index of a name (0, the
    // first mode, when the library does not hold it).
    virtual DString GetPlayModeName(std::uint32_t index) const;
    virtual std::uint32_t FindPlayMode(const DString& name) const;

    // Suspended games: keep the live level in the profile's slot of the current set's kind (the
    // player file is then saved), and put a slot's game back into play. The default keeps and
    // resumes nothing.
    virtual void SuspendCurrentGame(CPlayerProfile& profile);
    // False when the slot is empty or nothing was resumed.
    virtual bool ResumeSuspendedGame(CPlayerProfile& profile, bool userMade);
    // Whether the game names a set of the library other than entry 0 (which a name no longer in
    // the library reads as) and a level of that set; always true while no sets are known.
    bool IsResumable(const CSuspendedGame& game) const;
};

PlayerGameHooks& GetPlayerGameHooks();
// Installs the game's hooks (null restores the default); the caller keeps them alive.
void SetPlayerGameHooks(PlayerGameHooks* hooks);
