#pragma once
// Level sets: a named, ordered list of levels stored as one object file. The game ships its sets
// in the level-set library's folder; players make their own, which live below "./Levels" and
// which the library lists after its own. A small cache file remembers the name and level count
// of each user-made set, so that lists can show them without reading every set.
//
// The library owns every set; a set owns its levels. Sets below "./Levels" come from players and
// are read under LevelSetReadPolicy: a set that names an unknown class, a statement, expression
// or prop beyond what a level needs, or a piece set that the game does not have, is reported by
// its name and the fault, and left out whole.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/read_policy.h"
#include "objects/reflection/object.h"

class CNewAssetRequest;
class CPropParvelLevelStyleSheet;

class CPropParvelLevelSet : public CObject {
    PARVEL_CLASS(CPropParvelLevelSet, CObject);

public:
    // The current level, as an index.
    static constexpr std::int32_t kCurrentLevel = -1;

    CPropParvelLevelSet();
    ~CPropParvelLevelSet() override;

    // The props in the glyphs of its levels refer to each other by object ID.
    bool UsesObjectIds() const override { return true; }
    // Empty level entries of a file are dropped, so that every index below the count is a level.
    void AfterRead(PointerVisitor* fixUp) override;

    const DString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    std::int32_t GetSortRank() const { return m_SortRank; }
    void SetSortRank(std::int32_t rank) { m_SortRank = rank; }
    std::uint32_t GetLevelCount() const { return m_Levels.Count(); }

    // An empty set first receives a copy of the "Template" set's level 0. kCurrentLevel gives the
    // current level (level 0 when the index lies past the end); other indices past the end give
    // null, as does a missing or empty "Template".
    CPropParvelLevelStyleSheet* GetLevel(std::int32_t index);
    // At min(index, count); null inserts a copy of the "Template" set's level 0 (nothing without
    // one).
    void InsertLevel(std::uint32_t index, std::unique_ptr<CPropParvelLevelStyleSheet> level);
    // Nothing past the end.
    void RemoveLevel(std::uint32_t index);
    // Nothing unless both indices exist.
    void SwapLevels(std::uint32_t first, std::uint32_t second);

    // The current player's "level index", also kept in the set; -1 without a current player.
    std::int32_t GetCurrentLevelIndex();
    // Nothing without a current player.
    void SetCurrentLevelIndex(std::int32_t index);
    // The index kept in the set, as last read or written.
    std::int32_t GetStoredLevelIndex() const { return m_CurrentLevelIndex; }

    // Whether a player made the set (its class says so).
    bool IsUserMade() const;
    bool IsDeleted() const { return m_Deleted; }
    void SetDeleted(bool deleted) { m_Deleted = deleted; }

private:
    DString m_Name;
    std::int32_t m_SortRank = 0;
    PropertyArray<std::unique_ptr<CPropParvelLevelStyleSheet>> m_Levels;
    bool m_Deleted = false;
    std::int32_t m_CurrentLevelIndex = -1;
};

// A set made by a player.
class CPropParvelLevelSetUserMade : public CPropParvelLevelSet {
    PARVEL_CLASS(CPropParvelLevelSetUserMade, CPropParvelLevelSet);
};

// The read of a set that a player made or downloaded: an unknown name fails the read, and so does
// any statement, expression or prop that is not one of those a level needs (the level's board,
// glyphs, conveyor, text, gadgets, effects, sounds and music, waits, conditions, triggers, its
// props' own variables and its transitions). Every object the file creates is asked about, at any
// depth: statements in lists and conditions, expressions in statements, props in glyphs and the
// statements of their scripts.
class LevelSetReadPolicy final : public ReadPolicy {
public:
    // reading: where the read keeps the set while it is being read, or null.
    explicit LevelSetReadPolicy(CObject* const* reading = nullptr)
        : ReadPolicy(OnFault::kFailRead), m_Reading(reading) {}
    bool AcceptsClass(const ClassInfo& cls) const override;
    // Fails the read of a set that has a level whose piece set is not one of the playSetCount
    // sets of the game: its belt would stay empty and the level could never be won.
    void CheckPlaySets(CPropParvelLevelSet& set, std::uint32_t playSetCount);
    // The "Name" of the set when the read refused it, as far as it had been read.
    const DString& GetSetName() const { return m_SetName; }
    // The statement, expression and prop classes that a player's set may hold.
    static std::vector<std::string_view> GetAllowedClassNames();

private:
    CObject* const* m_Reading;
    mutable DString m_SetName;
};

class LevelSetManager final : public ObjectLibraryOf<CPropParvelLevelSet> {
public:
    static constexpr const char* kTypeName = "VantrelKSR";
    static constexpr const char* kListName = "Level Sets";
    static constexpr const char* kFolder = "Resources/LevelSets";
    static constexpr const char* kUserFolder = "./Levels";
    static constexpr const char* kTemplateName = "Template";

    LevelSetManager() : ObjectLibraryOf(kTypeName) { SetEditable(true); }

    // Whole-file reads with object IDs; players' sets from kUserFolder.
    OpenFlags GetOpenFlags() const override;
    bool GetReadMode() const override { return true; }
    const char* GetExtraFolder() const override { return kUserFolder; }

    // The set at the game manager's current level-set index (entry 0 past the end), or null.
    CPropParvelLevelSet* GetCurrentLevelSet();
    // Loads every set, the players' too, first entering the players' files that appeared since
    // MarkDirty; a player's set that fails its read is reported once and stays unloaded for the
    // rest of the run.
    void LoadAllLevelSets();
    // A player's set file was written outside the library.
    void MarkDirty() { m_Dirty = true; }

    // The players' sets: the entries below kUserFolder that no archive holds, in library order.
    std::uint32_t GetUserLevelSetCount();
    // The library index of a user set, or -1.
    std::int32_t GetUserLevelSetLibraryIndex(std::uint32_t userIndex);
    // Empty / 0 past the end.
    DString GetUserLevelSetName(std::uint32_t userIndex);
    DString GetUserLevelSetFriendlyName(std::uint32_t userIndex);
    std::uint32_t GetUserLevelSetLevelCount(std::uint32_t userIndex);
    // Whether the entry is one of the players' sets.
    bool IsUserLevelSet(std::uint32_t index);
    // The user list is rebuilt on its next use.
    void ForgetUserList() { m_UserList.clear(); }

    // Reads the set ahead of its first use (CObjectLibrary::ReadAhead), so that a pass that
    // looks many sets up does not read them all; the burns it makes draw their grit at that first
    // use, where its read used to, so the effects generator's draws stay as they were. Answers
    // whether the set is loaded.
    bool ReadSetAhead(std::uint32_t index);
    // Whether a ReadSetAhead of the entry failed in this run (its first use still reads it).
    bool FailedToReadAhead(std::uint32_t index) const;

    bool IsEntryOutsideArchives(std::uint32_t index);
    // What a player's set read last failed on, for the report; empty when none failed.
    const DString& GetLastRefusal() const { return m_LastRefusal; }

    // Null when the type name is shorter than two letters.
    CNewAssetRequest* CreateNewAssetRequest();
    // Enters a set under a name (a path below kUserFolder for a player's set); answers its index.
    // An entry of that name whose set was deleted in this run takes the new set.
    int AddEntry(std::unique_ptr<CPropParvelLevelSet> set, const char* name);
    void ClearEntries() override;
    // Also forgets the last refusal, which belongs to the run that read the set.
    void Empty() override;

protected:
    std::unique_ptr<CObject> CreateItemObject(const char* folder, const char* fileName,
                                              CObject** slot) override;
    void FirstUseOfReadAhead(std::uint32_t index) override;

private:
    void BuildUserList();
    void EnterNewUserSets();

    std::vector<std::uint32_t> m_UserList;
    DString m_LastRefusal;
    std::vector<DString> m_Refused;  // paths of players' sets whose read failed
    // The grit refills held back by each set read ahead and not used since: entry, count.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_HeldGritRefills;
    std::vector<std::uint32_t> m_FailedReadsAhead;
    bool m_Dirty = false;
};

LevelSetManager& GetLevelSetManager();
void RegisterLevelSetLibrary();
// Whether the current level set is a player's.
bool IsCurrentLevelSetUserMade();

// What the cache remembers of one user set.
class CPropParvelLevelSetInfoCacheItem : public CObject {
    PARVEL_CLASS(CPropParvelLevelSetInfoCacheItem, CObject);

public:
    CPropParvelLevelSetInfoCacheItem();
    ~CPropParvelLevelSetInfoCacheItem() override;

    std::int32_t numberOfLevels = 1;
    DString friendlyName;
    DString fileName;  // the library entry name of the set
};

class CPropParvelLevelSetInfoCache : public CObject {
    PARVEL_CLASS(CPropParvelLevelSetInfoCache, CObject);

public:
    static constexpr const char* kFileName = "LevelSetCache.dat";

    CPropParvelLevelSetInfoCache();
    ~CPropParvelLevelSetInfoCache() override;

    // The first item of the file name (any letter case); else a new item from the set, which is
    // loaded for it (a name the library does not hold is fatal). Null when the set fails its read.
    CPropParvelLevelSetInfoCacheItem* FindOrAdd(const char* fileName);
    std::uint32_t GetItemCount() const { return m_Items.Count(); }
    CPropParvelLevelSetInfoCacheItem* GetItem(std::uint32_t index) const;

private:
    PropertyArray<std::unique_ptr<CPropParvelLevelSetInfoCacheItem>> m_Items;
};

// Reads a cache file; a missing or damaged file (an unknown name, a class other than the
// cache's) leaves the cache empty and answers false.
[[nodiscard]] bool ReadLevelSetInfoCache(CPropParvelLevelSetInfoCache& cache, const char* path);
// Read from kFileName on first use.
CPropParvelLevelSetInfoCache& GetUserLevelSetInfoCache();
// The explicit shut-down: writes the cache to kFileName, clearing a read-only flag first.
[[nodiscard]] bool SaveUserLevelSetInfoCache();
