/*
 * Keeps one item of facts per library entry name, so that lists can show a set without loading it.
 * A lookup scans the items by name and, on a miss, loads the set through the level-set library and
 * appends an item made from it. GetInfo also copies the facts again from a set that is already
 * loaded, while Refresh and Forget take in a change or a removal. The shared cache is read by the
 * first GetLevelSetInfoCache call and written back by SaveLevelSetInfoCache.
 */
#include "game/board/level_set_info_cache.h"

#include <utility>

#include "foundation/files/disk_queries.h"
#include "foundation/files/open_flags.h"
#include "game/board/level_set.h"
#include "objects/files/object_file_access.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registration.h"
#include "props/owned_object_array.h"

namespace {

constexpr const char* kLevelSetsName = "Level Sets";
// A plain file of the working folder in the compressed container, whole into memory.
constexpr OpenFlags kCacheReadFlags = kOpenCompressed | kOpenIntoMemory | kOpenPathAsGiven;
constexpr OpenFlags kCacheWriteFlags = kOpenCompressed | kOpenPathAsGiven;

// InsertOwned and TakeOwned need the array's property beside the array itself. The result is cast
// and dereferenced unchecked, so kLevelSetsName must stay registered as an array of
// CLevelSetInfoCache.
const ArrayProperty& LevelSetsArray() {
    return *static_cast<const ArrayProperty*>(
        CLevelSetInfoCache::SGetClassInfo()->FindProperty(kLevelSetsName));
}

}  // namespace

PARVEL_REGISTER(CLevelSetInfoCacheItem, 1.0f) {
    r.String<&Self::fileName>("File Name");
    r.String<&Self::displayName>("Display Name");
    r.Int<&Self::sortRank>("Sort Rank").Default(0);
    r.Enum<&Self::totalLevelsInSet>("Total Levels In Set");
}

CLevelSetInfoCacheItem::CLevelSetInfoCacheItem() = default;
CLevelSetInfoCacheItem::~CLevelSetInfoCacheItem() = default;

// Leaves fileName alone: it is the key under which the library holds the set, and the set does not
// know it.
void CLevelSetInfoCacheItem::TakeFactsOf(const CPropParvelLevelSet& set) {
    displayName = set.GetName();
    sortRank = set.GetSortRank();
    totalLevelsInSet = set.GetLevelCount();
}

PARVEL_REGISTER(CLevelSetInfoCache, 1.0f) {
    r.Array<&Self::m_LevelSets>(kLevelSetsName, "Level Set").SetMemberName("m_LevelSets");
}

CLevelSetInfoCache::CLevelSetInfoCache() = default;
CLevelSetInfoCache::~CLevelSetInfoCache() = default;

CLevelSetInfoCacheItem* CLevelSetInfoCache::GetItem(std::uint32_t index) const {
    return index < m_LevelSets.Count() ? m_LevelSets[index].get() : nullptr;
}

CLevelSetInfoCacheItem* CLevelSetInfoCache::FindItem(const char* entryName) const {
    for (std::uint32_t i = 0; i < m_LevelSets.Count(); ++i)
        if (m_LevelSets[i]->fileName.CompareNoCase(entryName) == 0)
            return m_LevelSets[i].get();
    return nullptr;
}

CLevelSetInfoCacheItem* CLevelSetInfoCache::AppendItem(const char* entryName,
                                                       const CPropParvelLevelSet& set) {
    auto item = std::make_unique<CLevelSetInfoCacheItem>();
    // The reset comes before the fields are filled, as it would wipe them afterwards.
    item->ResetToDefaults();
    item->fileName = entryName;
    item->TakeFactsOf(set);
    // Inserting at Count() appends. The item has been moved away by then, so the result is fetched
    // from the array by the index that InsertOwned answers.
    const std::uint32_t at =
        InsertOwned(LevelSetsArray(), this, m_LevelSets, std::move(item), m_LevelSets.Count());
    return m_LevelSets[at].get();
}

CLevelSetInfoCacheItem* CLevelSetInfoCache::FindOrAddItem(const char* entryName) {
    if (CLevelSetInfoCacheItem* item = FindItem(entryName))
        return item;
    LevelSetManager& library = GetLevelSetManager();
    const int index = library.Find(entryName);
    if (index < 0)
        return nullptr;
    CPropParvelLevelSet* set = library.GetByIndex(static_cast<std::uint32_t>(index));
    return set != nullptr ? AppendItem(entryName, *set) : nullptr;
}

CLevelSetInfoCacheItem* CLevelSetInfoCache::GetInfo(std::uint32_t libraryIndex) {
    LevelSetManager& library = GetLevelSetManager();
    // With 5 entries, indices 1 to 4 pass.
    if (libraryIndex == 0 || libraryIndex >= library.GetCount())
        return nullptr;
    const char* entryName = library.GetName(libraryIndex);
    CLevelSetInfoCacheItem* item = FindOrAddItem(entryName);
    // IsItemLoaded is asked first because GetByIndex would load the set, which the cache is there
    // to avoid.
    if (item != nullptr && library.IsItemLoaded(libraryIndex))
        if (CPropParvelLevelSet* set = library.GetByIndex(libraryIndex))
            item->TakeFactsOf(*set);
    return item;
}

void CLevelSetInfoCache::Refresh(const char* entryName, const CPropParvelLevelSet& set) {
    if (CLevelSetInfoCacheItem* item = FindItem(entryName))
        item->TakeFactsOf(set);
    else
        (void)AppendItem(entryName, set);
}

void CLevelSetInfoCache::Forget(const char* entryName) {
    // Runs from the end and does not stop at a match, so duplicates go too. With 3 items i takes
    // 2, 1 and 0, and a removal shifts only items already checked; with none the body is skipped.
    for (std::uint32_t i = m_LevelSets.Count(); i-- > 0;)
        if (m_LevelSets[i]->fileName.CompareNoCase(entryName) == 0)
            (void)TakeOwned(LevelSetsArray(), this, m_LevelSets, i);
}

CLevelSetInfoCache& GetLevelSetInfoCache() {
    static CLevelSetInfoCache* cache = [] {
        // Defaults are set before the read, so that a failed one still leaves a usable object.
        static CLevelSetInfoCache loaded;
        loaded.ResetToDefaults();
        // A missing or unreadable file leaves the cache empty; it fills again as sets are listed.
        (void)LoadFromFile(loaded, CLevelSetInfoCache::kFileName, kCacheReadFlags);
        return &loaded;
    }();
    return *cache;
}

bool SaveLevelSetInfoCache() {
    AllowCacheOverwrite(CLevelSetInfoCache::kFileName);
    // When nothing has used the cache yet, this call reads the file first, so the items of earlier
    // runs are written back rather than an empty list.
    return SaveToFile(GetLevelSetInfoCache(), CLevelSetInfoCache::kFileName, kCacheWriteFlags);
}

void AllowCacheOverwrite(const char* fileName) {
    if (IsFileReadOnly(fileName))
        (void)SetFileReadOnly(fileName, false);
}
