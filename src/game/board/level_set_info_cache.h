#pragma once
// What the lists of level sets show of each set without reading it: its display name, its sort
// rank and its number of levels. The cache remembers these facts per library entry, is read from
// "Levelsets.dat" on first use and written back by the explicit shut-down. An entry's facts are
// refreshed whenever its set is loaded, so a set changed on disk shows stale facts only until it
// is loaded in a run. The cache is keyed by the library entry's name, so a player's set and a
// built-in one of the same file name ("./Levels/Ra" and "Ra") keep facts of their own.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CPropParvelLevelSet;

class CLevelSetInfoCacheItem : public CObject {
    PARVEL_CLASS(CLevelSetInfoCacheItem, CObject);

public:
    CLevelSetInfoCacheItem();
    ~CLevelSetInfoCacheItem() override;

    // Copies the set's name, sort rank and level count.
    void TakeFactsOf(const CPropParvelLevelSet& set);

    DString fileName;  // the library entry's name; compared without regard to case
    DString displayName;
    std::int32_t sortRank = 0;
    std::uint32_t totalLevelsInSet = 0;
};

class CLevelSetInfoCache : public CObject {
    PARVEL_CLASS(CLevelSetInfoCache, CObject);

public:
    static constexpr const char* kFileName = "Levelsets.dat";

    CLevelSetInfoCache();
    ~CLevelSetInfoCache() override;

    // The item of the entry name (any letter case); else a new item from the set, which is loaded
    // for it. Null when the library does not hold the name or the set fails its read.
    CLevelSetInfoCacheItem* FindOrAddItem(const char* entryName);
    // The item of the library entry, its facts taken again when the set is loaded already (an
    // entry that is not loaded is not loaded for this, unless it has no item yet). Null for
    // index 0 and past the end.
    CLevelSetInfoCacheItem* GetInfo(std::uint32_t libraryIndex);
    // The set just made or changed under the entry name: its facts replace those kept.
    void Refresh(const char* entryName, const CPropParvelLevelSet& set);
    // The set of the entry name is gone; a later set of that name starts afresh.
    void Forget(const char* entryName);

    std::uint32_t GetItemCount() const { return m_LevelSets.Count(); }
    CLevelSetInfoCacheItem* GetItem(std::uint32_t index) const;

private:
    CLevelSetInfoCacheItem* FindItem(const char* entryName) const;
    CLevelSetInfoCacheItem* AppendItem(const char* entryName, const CPropParvelLevelSet& set);

    PropertyArray<std::unique_ptr<CLevelSetInfoCacheItem>> m_LevelSets;
};

// Read from kFileName on first use (empty when the file is missing or unreadable).
CLevelSetInfoCache& GetLevelSetInfoCache();
// The explicit shut-down: writes the cache to kFileName, clearing a read-only flag first. False
// when the file could not be written (the old one then stays whole).
[[nodiscard]] bool SaveLevelSetInfoCache();
// A cache is rewritten over an older copy that was made read-only: the save checks that the file
// may be written before it opens it, so the flag is cleared first.
void AllowCacheOverwrite(const char* fileName);
