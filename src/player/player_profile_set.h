#pragma once
// CPlayerProfileSet: the root of everything the game remembers about its players: the profiles
// with the index of the current one, the high-score list and a random identifier of the
// installation, all kept in the compressed player file "Player.dat". One set exists: it is made
// and then loaded by the first GetPlayerProfileSet, saved after every change that matters and
// once more by the explicit shut-down, which also frees it.
//
// A player must never lose progress: a file is read into a separate set and replaces the live
// state only once it has been read whole; a damaged file is set aside under a new name (the
// player is told) and the game starts without players; when it cannot be set aside nothing is
// saved in that run, so the file stays for a person to rescue. Saves replace the file atomically
// and answer whether they did. A save made during play (SaveInBackground) takes a snapshot of the
// file's text and leaves the writing to a thread of its own; every later read or write of the
// file, and the end of the set, waits for it first.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"
#include "player/player_file_writer.h"
#include "player/player_profile.h"
#include "player/player_value_lists.h"

class CPlayerProfileSet : public CObject {
    PARVEL_CLASS(CPlayerProfileSet, CObject);

public:
    // What stands in the stored index while no player is selected.
    static constexpr std::uint32_t kNoPlayer = 0xFFFFFFFF;
    // The high-score list keeps this many entries.
    static constexpr std::uint32_t kMaxHighScores = 100;

    CPlayerProfileSet();
    ~CPlayerProfileSet() override;

    bool WritesDefaultValues() const override { return m_WritingDefaults; }

    // Replaces the live state with the player file (see the top of this file).
    void Load();
    // Writes the player file; false when nothing was written: saving is disabled or blocked, or
    // the write failed (the old file is then whole, and the player is told once).
    [[nodiscard]] bool Save();
    // The save of the shut-down, which also writes the values that equal their defaults.
    [[nodiscard]] bool SaveAtExit();
    // Takes the file's text now and writes it on the writer's thread; false when nothing was
    // handed over (saving disabled or blocked). A failed write is told as Save tells it, once
    // ReportBackgroundFailure, the next save or the shut-down finds it.
    bool SaveInBackground();
    // Tells the player, as a failed Save does, when a background write has failed since.
    void ReportBackgroundFailure();
    // Until the program ends nothing is written (the console's unlock-all cheat).
    void DisableSaving() { m_SaveDisabled = true; }
    bool IsSaveDisabled() const { return m_SaveDisabled; }
    // A damaged file could not be set aside, so this run writes nothing over it.
    bool IsSavingBlocked() const { return m_SavingBlocked; }
    // Where the last damaged file was set aside; empty when none was.
    const DString& GetSetAsideFileName() const { return m_SetAsideFileName; }
    std::uint32_t GetGuid() const { return m_Guid; }
    static void GetPlayerFileName(DString& out);

    std::uint32_t GetProfileCount() const { return m_Profiles.Count(); }
    // Null out of range.
    CPlayerProfile* GetProfile(std::uint32_t index) const;
    // The stored index, -1 for none.
    std::int32_t GetCurrentPlayerIndex() const {
        return static_cast<std::int32_t>(m_CurrentPlayer);
    }
    // The profile's name, "{Nobody}" out of range.
    DString GetPlayerName(std::uint32_t index) const;
    // The index when it names a profile, else no player. Does not save.
    void SetCurrentPlayer(std::uint32_t index);
    // A new profile of that name, made current; the file is saved.
    bool AddPlayer(const DString& name);
    // Deletes the profile when the index names one; the current player stays the same player (or
    // none when it was the one deleted). The file is saved in every case.
    bool DeletePlayer(std::uint32_t index);

    std::uint32_t GetHighScoreCount() const { return m_HighScores.Count(); }
    const CHighScoreData* GetHighScore(std::uint32_t index) const;
    // Highest first; a new entry goes after those of an equal score; at most kMaxHighScores stay.
    void AddHighScore(const DString& name, std::uint32_t score);

    // Over all profiles: the smallest positive best time, the largest best percent or score, or
    // the sum of any other statistic.
    float AggregateLevelStatistic(LevelStatistic statistic, const DString& levelSet,
                                  std::uint32_t level) const;
    // The profile with the best value of the statistic, -1 when none qualifies.
    std::int32_t GetBestPlayerIndex(LevelStatistic statistic, const DString& levelSet,
                                    std::uint32_t level) const;
    // Profiles in list order: the rank when below the count, else -1.
    std::int32_t GetPlayerIndexRankedByTotal(PlayerTotal total, std::uint32_t rank) const;
    // Nothing is summed into the totals yet.
    float GetPlayerTotal(PlayerTotal total, std::uint32_t index) const;
    float GetTotalOverAllPlayers(PlayerTotal total) const;

private:
    // The set of a first start: no players, a new identifier.
    void StartWithoutPlayers();
    void SetDamagedFileAside(const DString& path);
    void DrawGuidIfNone();
    // What a read file needs before it goes live: a stored "no player" selects the first player
    // whenever there are players, and a set without an identifier draws one.
    void SettleAfterRead();
    // Clears the file's read-only mark; false when saving is disabled or blocked.
    bool PrepareToSave(DString& path);
    void ReportSaveFailure(const DString& path);
    // Waits for the background write; false when one failed since the last look.
    bool WaitForBackgroundWrite();

    std::uint32_t m_CurrentPlayer = 0;
    PropertyArray<std::unique_ptr<CPlayerProfile>> m_Profiles;
    PropertyArray<std::unique_ptr<CHighScoreData>> m_HighScores;
    std::uint32_t m_Guid = 0;
    bool m_SaveDisabled = false;
    bool m_SavingBlocked = false;
    bool m_WritingDefaults = false;
    bool m_SaveFailureShown = false;
    DString m_SetAsideFileName;
    // Last, so that it finishes its write while the rest of the set still exists.
    std::unique_ptr<PlayerFileWriter> m_Writer;
};

// A typed name as a player is kept under it: without the blanks before and after it. Empty when
// nothing of it would show.
DString TrimmedPlayerName(const DString& typed);

// The one set: made and loaded by the first call.
CPlayerProfileSet& GetPlayerProfileSet();
// The profile at the current index; null when none is selected or there are no players.
CPlayerProfile* GetCurrentPlayerProfile();
// The current profile's integer variable; 0, and nothing written, without a current player.
std::int32_t GetCurrentPlayerVariable(const char* name);
void SetCurrentPlayerVariable(const char* name, std::int32_t value);
// Tells the player of a failed background write of the set, when there is a set.
void ReportPlayerFileWriteFailure();
// The shut-down: the set is saved with its defaults and freed. False when that save failed.
bool ShutDownPlayerProfileSet();
// Frees the set without saving; the next GetPlayerProfileSet loads the file again.
void DestroyPlayerProfileSet();
