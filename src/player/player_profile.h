#pragma once
// CPlayerProfile: everything the game remembers about one player: the name, difficulty and play
// mode, the statistics and lock state of every level met, named integer variables in which the
// game keeps the player's progress and settings, the completed attempts read from the file, and
// the two slots of suspended games (one for the built-in level sets, one for the user-made ones).
// The profile set owns the profiles; nothing here saves the player file.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_value_lists.h"
#include "player/suspended_game.h"

// One named integer of a player; names compare without regard to case.
class CProfileVariable : public CObject {
    PARVEL_CLASS(CProfileVariable, CObject);

public:
    CProfileVariable();
    ~CProfileVariable() override;

    DString name;
    std::int32_t value = 0;
};

// One entry of the high-score list.
class CHighScoreData : public CObject {
    PARVEL_CLASS(CHighScoreData, CObject);

public:
    CHighScoreData();
    ~CHighScoreData() override;

    DString name;
    std::uint32_t score = 0;
};

// A finished attempt as a file holds it; the game reads, keeps and writes these back.
class CCompletedLevelAttempt : public CObject {
    PARVEL_CLASS(CCompletedLevelAttempt, CObject);

public:
    CCompletedLevelAttempt();
    ~CCompletedLevelAttempt() override;

    ListIndex result = 0;  // a LevelResult
    DString playMode;      // by name, kept when the library lacks it
    CLevelAttempt data;
    DString versionNumber;
};

class CPlayerProfile : public CObject {
    PARVEL_CLASS(CPlayerProfile, CObject);

public:
    CPlayerProfile();
    ~CPlayerProfile() override;

    void AfterRead(PointerVisitor* fixUp) override;

    const DString& GetName() const { return m_Name; }
    void SetName(const DString& name) { m_Name = name; }

    // 0 for a variable the player does not have.
    std::int32_t GetVariable(const char* name) const;
    void SetVariable(const char* name, std::int32_t value);

    // The entry of the level, made (Locked) when the player has none: never fails.
    CPlayerLevelStats& GetLevelStats(const DString& levelSet, std::uint32_t level);
    // The entry of the level, or null; makes nothing.
    CPlayerLevelStats* FindLevelStats(const DString& levelSet, std::uint32_t level) const;
    // The statistic of the level, 0 without an entry.
    float GetLevelStatistic(LevelStatistic statistic, const DString& levelSet,
                            std::uint32_t level) const;
    std::uint32_t GetLevelStatsCount() const { return m_LevelStats.Count(); }
    // No range test: callers stay below the count.
    CPlayerLevelStats& GetLevelStatsAt(std::uint32_t index) const { return *m_LevelStats[index]; }
    // Entries with a win or a best score.
    std::uint32_t CountCompletedLevels() const;

    // The play mode as an index of the play-mode library; a name the library lacks reads as 0 and
    // is kept.
    std::uint32_t GetCurrentPlayMode() const;
    void SetCurrentPlayMode(std::uint32_t index);
    const DString& GetCurrentPlayModeName() const { return m_PlayModeName; }
    Difficulty GetDifficulty() const { return static_cast<Difficulty>(m_Difficulty); }
    void SetDifficulty(Difficulty difficulty) { m_Difficulty = static_cast<ListIndex>(difficulty); }

    // The index of the entry that holds this player's last game (name compared exactly), -1 when
    // none does.
    std::int32_t GetHighScoreRank() const;
    std::uint32_t GetLastGameScore() const { return m_LastGameScore; }
    void SetLastGameScore(std::uint32_t score) { m_LastGameScore = score; }

    std::uint32_t GetLevelAttemptCount() const { return m_LevelAttempts.Count(); }
    const CCompletedLevelAttempt& GetLevelAttemptAt(std::uint32_t index) const {
        return *m_LevelAttempts[index];
    }

    // The slot of the user-made or of the built-in level sets.
    bool HasSuspendedGame(bool userMade) const { return SuspendedSlot(userMade) != nullptr; }
    CSuspendedGame* GetSuspendedGame(bool userMade) const { return SuspendedSlot(userMade).get(); }
    // Puts the game in the slot; the one it replaces is deleted.
    void SetSuspendedGame(bool userMade, std::unique_ptr<CSuspendedGame> game);
    // Keeps the live level in the slot of the current level set's kind and saves.
    void SuspendCurrentGame();
    // Puts the slot's game back into play; it stays in its slot. False for an empty slot.
    bool ResumeSuspendedGame(bool userMade);
    // Empties the slot and saves, also when it was empty.
    void DeleteSuspendedGame(bool userMade);

    // Called every frame for the current player; nothing changes with time.
    void Update(float seconds);
    // The end-of-game hook of the scripts; it keeps nothing.
    void SaveDataForEndOfGame();

private:
    std::unique_ptr<CSuspendedGame>& SuspendedSlot(bool userMade) {
        return userMade ? m_SuspendedUserMade : m_SuspendedBuiltIn;
    }
    const std::unique_ptr<CSuspendedGame>& SuspendedSlot(bool userMade) const {
        return userMade ? m_SuspendedUserMade : m_SuspendedBuiltIn;
    }
    CProfileVariable* FindVariable(const char* name) const;

    DString m_Name;
    std::uint32_t m_PersonalBest = 0;  // stored; nothing updates it
    ListIndex m_Difficulty = 0;        // a Difficulty
    PropertyArray<std::unique_ptr<CPlayerLevelStats>> m_LevelStats;
    PropertyArray<std::unique_ptr<CProfileVariable>> m_ProfileVariables;
    PropertyArray<std::unique_ptr<CCompletedLevelAttempt>> m_LevelAttempts;
    std::uint32_t m_LastGameScore = 0;  // not stored
    std::unique_ptr<CSuspendedGame> m_SuspendedBuiltIn;
    std::unique_ptr<CSuspendedGame> m_SuspendedUserMade;
    DString m_PlayModeName;
};

// What became of a level: won, died or quit. The profile keeps nothing of it.
void NotifyLevelResult(LevelResult result);
