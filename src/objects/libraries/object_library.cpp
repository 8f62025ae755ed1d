/*
 * Turns a folder of object files into a named list whose items are loaded on demand. The first
 * question that needs the entries runs a pending scan, which fills the list with names cut down
 * from file paths, sorts them and rebuilds the folder tree. Lookups by name end in GetByIndex,
 * which reads the entry's file when no object is held and marks the use. ReadAhead does that
 * reading early and leaves the write-back and the first-use hook to later calls. The base class's
 * passes mark, lock, load and unload items through the virtual methods, and new items from the
 * editor enter the list with their objects already made.
 */
#include "objects/libraries/object_library.h"

#include <algorithm>
#include <cmath>

#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/files/path_text.h"
#include "foundation/system/debug_overlay_text.h"
#include "foundation/system/tick_count.h"
#include "objects/editor_hooks.h"
#include "objects/files/folder_tree.h"
#include "objects/files/object_file_access.h"
#include "objects/libraries/data_build_log.h"
#include "objects/libraries/item_write_back.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/read_policy.h"
#include "objects/reflection/object.h"

namespace {

constexpr const char* kCacheExtension = "property";  // the binary form of an object file
constexpr const char* kGeneralTypeName = "Object";

// The players' own items ("./Levels/...") lie below the game folder, not the library's folder. A
// name that merely begins with a dot is the library's like any other.
bool IsPathAsGiven(const DString& name) {
    // "./Levels/One" and "/One" are taken as given; ".One" and "../One" are not, as their second
    // character is no separator. An empty name reads as two zeros and answers false.
    const char16_t first = name.GetAtOrZero(0);
    const char16_t second = name.GetAtOrZero(1);
    const auto isSeparator = [](char16_t c) { return c == '/' || c == '\\'; };
    return isSeparator(first) || (first == '.' && isSeparator(second));
}

void PrintProgress(const DString& text) {
    GetDebugOverlayText().Print(text.View(), true, 0);
}

// Appends every file a search finds to the library, without the duplicate test of other sinks:
// the same file on disk and in an archive arrives twice, and enumeration drops the second.
class LibrarySink : public FileListSink {
public:
    explicit LibrarySink(CObjectLibrary& library) : m_Library(library) {}

    std::uint32_t GetCount() const override { return m_Library.GetCount(); }
    void Add(std::string_view name, const FileInfo*) override {
        m_Library.AppendFoundItem(DString(name));
    }
    bool Contains(std::string_view) const override { return false; }

private:
    CObjectLibrary& m_Library;
};

}  // namespace

// ObjectLibraryBase.

// Every kind of library may have entered itself in the registry; one that dies leaves no record
// that still reaches it.
ObjectLibraryBase::~ObjectLibraryBase() {
    ForgetInListRegistry(this);
}

// Both marks go together: with referencesFixed left set, LoadItemWithReferences would return
// before FixUpPointers, and whatever the item refers to would miss its own mark in the new pass.
void ObjectLibraryBase::ClearReferenceMarks() {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (ItemUsageStats* stats = GetUsageStats(i)) {
            stats->referenced = false;
            stats->referencesFixed = false;
        }
    }
}

// An index without a usage record counts as not referenced.
bool ObjectLibraryBase::IsItemReferenced(uint32_t index) {
    ItemUsageStats* stats = GetUsageStats(index);
    return stats && stats->referenced;
}

bool ObjectLibraryBase::IsItemLocked(uint32_t index) {
    ItemUsageStats* stats = GetUsageStats(index);
    return stats && stats->locked;
}

void ObjectLibraryBase::SetItemLocked(uint32_t index, bool locked) {
    if (ItemUsageStats* stats = GetUsageStats(index))
        stats->locked = locked;
}

ClassInfo* ObjectLibraryBase::GetItemBaseClass() const {
    return nullptr;
}

bool ObjectLibraryBase::GetObjectFilePath(const CObject&, DString*) {
    return false;
}

int ObjectLibraryBase::IndexOfObject(const CObject*) {
    return kNotFound;
}

bool ObjectLibraryBase::IsEnumerationDone() const {
    return true;
}

void ObjectLibraryBase::SetPendingFolder(const char*, const char*, uint32_t) {}

void ObjectLibraryBase::RegisterInList(const char*, const char*) {}

// Aliases hold indexes, so they mean nothing once the items are gone.
void ObjectLibraryBase::Empty() {
    m_Aliases.clear();
}

// The name is resolved now and the alias keeps the index, not the name, so aliases belong to a
// list whose order is settled.
void ObjectLibraryBase::AddAlias(const char* alias, const char* itemName) {
    int index = FindOrFail(itemName, kNoHint);
    if (index != kNotFound)
        m_Aliases.push_back({DString(alias), static_cast<uint32_t>(index)});
}

// When one alias was added twice, the earlier one answers.
int ObjectLibraryBase::FindAlias(const char* name) const {
    for (const Alias& alias : m_Aliases) {
        if (alias.name.CompareNoCase(name) == 0)
            return static_cast<int>(alias.index);
    }
    return kNotFound;
}

void ObjectLibraryBase::DisposeItems() {
    // GetCount would scan a waiting folder, which is wasted work when the aim is to let go of
    // items.
    if (!IsEnumerationDone())
        return;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (IsItemLoaded(i))
            UnloadItem(i);
    }
}

void ObjectLibraryBase::LoadItems(bool withReferences) {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        LoadItem(i);
        if (withReferences)
            LoadItemWithReferences(i);
    }
}

void ObjectLibraryBase::LockLoadedItems() {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (IsItemLoaded(i))
            SetItemLocked(i, true);
    }
}

// Relies on the marks of an earlier pass: ClearReferenceMarks first, then LoadItemWithReferences
// for whatever is still needed. Without that marking, everything loaded and not locked is
// unloaded.
void ObjectLibraryBase::UnloadUnreferenced() {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (IsItemLoaded(i) && !IsItemReferenced(i) && !IsItemLocked(i))
            UnloadItem(i);
    }
}

void ObjectLibraryBase::UnloadUnused(float seconds) {
    constexpr float kMillisecondsPerSecond = 1000;
    if (seconds <= 0)
        seconds = kDefaultUnusedSeconds;
    const uint32_t now = GetTickCountMs();
    // The default of 180 seconds gives 180000 milliseconds. The test below is a strict "less
    // than", so an item unused for exactly the limit is unloaded.
    const auto limit = static_cast<uint32_t>(std::lround(seconds * kMillisecondsPerSecond));
    DString names;
    int unloaded = 0;
    // The first item stays: it is what a lookup past the end answers.
    for (uint32_t i = 1; i < GetCount(); ++i) {
        ItemUsageStats* stats = GetUsageStats(i);
        if (!stats || !IsItemLoaded(i) || stats->locked || now - stats->lastUse < limit)
            continue;
        UnloadItem(i);
        ++unloaded;
        // The name is still there after UnloadItem, which frees the object and leaves the entry in
        // the list.
        names += GetFileNamePart(GetName(i));
        names += ",";
    }
    if (unloaded == 0)
        return;
    // The number goes in before the names are appended, so a percent sign in an item's name cannot
    // be taken for the placeholder.
    DString text("<><> Unloaded %d Assets: ");
    text.SubstituteInt(unloaded);
    text += names;
    PrintProgress(text);
}

void ObjectLibraryBase::BuildList(bool withReferences) {
    DataBuildLog& log = GetDataBuildLog();
    DString listName;
    GetListName(listName);
    // The record for the whole list has a key with a prefix of its own, apart from the records of
    // single items. It is made after the loop, so a pass that is cut short does not count as a
    // finished list.
    const DString wholeList = DataBuildLog::MakeKey(DataBuildLog::kWholeListPrefix, listName);
    if (log.Contains(wholeList))
        return;
    DString itemName;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        GetNameString(itemName, i);
        // Remembered before anything is loaded, so that the pass leaves the items that others had
        // loaded in place and unloads the rest.
        const bool wasLoaded = IsItemLoaded(i);
        if (!wasLoaded && !log.IsBuilt(listName.CStr(), itemName)) {
            LoadItem(i);
            log.MarkBuilt(listName.CStr(), itemName);
        }
        // Runs even for an item the log records as built, and then loads it, since its references
        // are followed from the object. The unload below covers that case too, and does nothing
        // when no object is held.
        if (withReferences)
            LoadItemWithReferences(i);
        if (!wasLoaded)
            UnloadItem(i);
    }
    log.MarkBuilt(wholeList);
}

// CObjectLibrary: construction and per-class answers.

CObjectLibrary::CObjectLibrary() = default;

CObjectLibrary::CObjectLibrary(const char* listName, const char* folder) {
    // The call is qualified because virtual calls in a constructor stop at this class anyway: the
    // view factory registered here is this class's null, not one from a derived class.
    CObjectLibrary::RegisterInList(listName, folder);
}

CObjectLibrary::~CObjectLibrary() {
    // The registry lets go first, so that it cannot reach the library while its items are being
    // destroyed. ClearEntries below runs this class's version, since the derived part is already
    // gone.
    ForgetInListRegistry(this);
    ClearEntries();
}

const char* CObjectLibrary::GetTypeNameText() const {
    return kGeneralTypeName;
}

ClassInfo* CObjectLibrary::GetItemBaseClass() const {
    return CObject::SGetClassInfo();
}

OpenFlags CObjectLibrary::GetOpenFlags() const {
    return 0;
}

bool CObjectLibrary::GetReadMode() const {
    return false;
}

const char* CObjectLibrary::GetExtraFolder() const {
    return nullptr;
}

ItemViewFactory CObjectLibrary::GetItemViewFactory() const {
    return nullptr;
}

// "Level,Object" becomes ".Level" and ".Object"; the first one is the extension used for building
// paths. An empty text gives an empty list, which callers test for before they take the first
// element.
void CObjectLibrary::GetTypeNames(std::vector<DString>& out) const {
    out.clear();
    DString rest(GetTypeNameText());
    while (!rest.IsEmpty()) {
        DString piece;
        DString after;
        rest.SplitAtChar(',', &piece, &after);
        DString type(".");
        type += piece;
        out.push_back(type);
        rest = after;
    }
}

// Registration and folders.

void CObjectLibrary::RegisterInList(const char* listName, const char* folder) {
    // Keeps the pointer, not a copy, so the text must live as long as the library; a string
    // literal does.
    m_ListName = listName;
    GetListRegistry().Register(listName, folder, this, GetItemViewFactory(), false);
}

// Nothing is scanned here. A call on a library that was already scanned makes the next question
// scan again, and Enumerate then destroys the present entries with their objects.
void CObjectLibrary::SetPendingFolder(const char* listName, const char* folder, uint32_t flags) {
    m_EnumerationPending = true;
    m_PendingFolder = folder;
    m_PendingFlags = flags;
    if (listName != nullptr) {
        m_ListName = listName;
        // A library keeps its one record: a later start hands it its folder again.
        if (GetListRegistry().IndexOfList(this) < 0)
            GetListRegistry().Register(listName, nullptr, this, GetItemViewFactory(), false);
    }
}

// Frees the loaded objects as well. The list name, the registry record and the editable flag stay,
// so that SetPendingFolder can start the library again.
void CObjectLibrary::Empty() {
    ObjectLibraryBase::Empty();
    ClearEntries();
    m_Folder.Clear();
    m_SearchFolder.Clear();
    m_PendingFolder.Clear();
    m_PendingFlags = 0;
    m_EnumerationPending = false;
    m_Enumerated = false;
    m_FolderTree.reset();
}

void CObjectLibrary::RunPendingEnumeration() const {
    if (!m_EnumerationPending)
        return;
    // Scanning on first use is what the const questions of a named list mean for a library.
    auto& self = const_cast<CObjectLibrary&>(*this);
    // Cleared before the scan, because the scan's sink answers its count through GetCount, which
    // comes back here; with the flag still set that would start another scan inside this one.
    self.m_EnumerationPending = false;
    DString folder = m_PendingFolder;
    self.Enumerate(folder.CStr(), m_PendingFlags);
}

// A library without a name of its own is looked up in the registry, and one that is not there
// either gives an empty text, never null.
const char* CObjectLibrary::GetNameForMessages() const {
    if (m_ListName != nullptr)
        return m_ListName;
    const ListRegistry::Record* record =
        GetListRegistry().FindRecord(static_cast<const VirtualArray*>(this));
    return record ? record->name.CStr() : "";
}

void CObjectLibrary::Enumerate(const char* folderText, uint32_t flags) {
    DString message("Enumerating ");
    message += GetNameForMessages();
    message += "...";
    PrintProgress(message);
    m_Enumerated = true;

    // A local list, since ListCachedItems may replace it with the cache extension for the rest of
    // this scan; GetTypeNames goes on answering the library's own types.
    std::vector<DString> typeNames;
    GetTypeNames(typeNames);
    ClearEntries();

    // "Resources|Fonts": the items live in Fonts below Resources and are named from Resources.
    DString text(folderText);
    m_Folder = text;
    if (text.FindChar('|') >= 0)
        text.SplitAtChar('|', &m_Folder, nullptr);
    m_SearchFolder = m_Folder;

    ListSources(m_SearchFolder.CStr(), typeNames, flags);
    DString prefix = m_Folder;
    prefix += "/";
    // Cached files are a fallback for the whole library: a single source file found is enough to
    // leave the cache out. The prefix changes along with the place searched, as the names found
    // there begin with the cache folder.
    if (m_Entries.empty()) {
        ListCachedItems(m_SearchFolder.CStr(), typeNames, flags);
        prefix.SetPath3(GetCacheFolderName(), m_Folder.CStr(), "");
        if (prefix.IsEmpty() || prefix.GetAt(prefix.GetLength() - 1) != '/')
            prefix += "/";
    }
    // Names are stripped before sorting, because order and duplicates are judged by the final
    // names: the same item from two places becomes equal only after this.
    StripEntryNames(0, prefix.CStr(), typeNames, true);
    SortAndDropDuplicates(0);
    // The extra folder's items follow the library's own: indexes that stored files keep (a
    // player's current level set) then stay the same whatever the extra folder holds.
    const auto extraFirst = static_cast<uint32_t>(m_Entries.size());
    ListExtraFolder(typeNames, flags);
    if (m_Entries.size() > extraFirst) {
        SortAndDropDuplicates(extraFirst);
        // SortAndDropDuplicates has just marked the list as sorted, but that holds for the two
        // runs separately. With own items "A", "M" and an extra "./B" behind them the whole is out
        // of order, and a search relying on the order could miss items.
        SetSorted(false);
    }
    if (m_FolderTree)
        m_FolderTree->Rebuild(*this);
    else
        m_FolderTree = std::make_unique<FolderTree>(*this);
}

void CObjectLibrary::AppendFound(const FileSearchSpec& search, uint32_t flags) {
    LibrarySink sink(*this);
    EnumerateFiles(sink, search, flags);
}

// Makes one recursive search per type name, so entries arrive grouped by type; the sort in
// Enumerate mixes them.
void CObjectLibrary::ListSources(const char* searchFolder, const std::vector<DString>& typeNames,
                                 uint32_t flags) {
    DString folder(searchFolder);
    folder += "/";
    for (const DString& type : typeNames) {
        FileSearchSpec search;
        search.InitFiles(folder.View(), type.View());
        search.SetMode(SearchMode::kRecursive);
        AppendFound(search, flags);
    }
}

void CObjectLibrary::ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                                     uint32_t flags) {
    DString cacheFolder;
    cacheFolder.SetPath3(GetCacheFolderName(), searchFolder, "");
    DString cacheType(".");
    cacheType += kCacheExtension;
    typeNames.assign(1, cacheType);
    ListSources(cacheFolder.CStr(), typeNames, flags);
}

// The names keep their folder, as no prefix is stripped: "./Levels/One.Level" from the extra
// folder "./Levels" becomes "./Levels/One" when ".Level" is a type. IsPathAsGiven knows it by its
// start, so the item is later read from there and not from below the library's folder.
void CObjectLibrary::ListExtraFolder(const std::vector<DString>& typeNames, uint32_t flags) {
    const char* extra = GetExtraFolder();
    if (extra == nullptr)
        return;
    const auto first = static_cast<uint32_t>(m_Entries.size());
    DString folder(extra);
    folder += "/";
    for (const DString& type : typeNames) {
        FileSearchSpec search;
        search.InitFiles(folder.View(), type.View());
        search.SetMode(SearchMode::kRecursive);
        AppendFound(search, flags | kOpenPathAsGiven);
    }
    StripEntryNames(first, nullptr, typeNames, false);
}

void CObjectLibrary::StripEntryNames(uint32_t first, const char* prefix,
                                     const std::vector<DString>& typeNames, bool dropDash) {
    for (uint32_t i = first; i < m_Entries.size(); ++i) {
        DString& name = m_Entries[i]->name;
        if (prefix != nullptr)
            name.StripPrefix(prefix);
        for (const DString& type : typeNames)
            name.StripSuffix(type);
        if (!dropDash)
            continue;
        // Finds where the last part of the path begins, so that a dash is dropped from the file
        // name and not from a folder: "Menus/-Main" becomes "Menus/Main", while "-Menus/Main"
        // stays.
        int part = static_cast<int>(GetFileNamePart(name.CStr()) - name.CStr());
        if (name.GetAtOrZero(part) == '-')
            name.RemoveRange(part, 1);
    }
}

void CObjectLibrary::SortAndDropDuplicates(uint32_t first) {
    const auto begin = m_Entries.begin() + static_cast<std::ptrdiff_t>(first);
    if (m_Entries.size() > first + 1) {
        // The sort is stable, so among equal names the one found first stays in front and survives
        // the pass below. The comparison ignores case, as does the test for duplicates.
        std::stable_sort(begin, m_Entries.end(), [](const auto& a, const auto& b) {
            return a->name.CompareNoCase(b->name) < 0;
        });
    }
    SetSorted(!m_Entries.empty());
    // Goes backwards so that an erase does not shift entries still to be compared. With three
    // entries and first at 0 it compares 2 with 1, then 1 with 0; the entry before first is not
    // touched, so an extra item is not compared with the library's own.
    for (size_t i = m_Entries.size(); i-- > first + 1;) {
        if (m_Entries[i]->name.CompareNoCase(m_Entries[i - 1]->name) == 0)
            m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int CObjectLibrary::AppendEntry(const DString& name) {
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    m_Entries.push_back(std::move(entry));
    // The new entry goes to the end whatever its name, so the order can no longer be relied on.
    SetSorted(false);
    return static_cast<int>(m_Entries.size() - 1);
}

void CObjectLibrary::ClearEntries() {
    // Popping fixes the order of destruction, last item first, which vector's clear does not
    // promise.
    while (!m_Entries.empty())
        m_Entries.pop_back();
}

CObjectLibrary::Entry* CObjectLibrary::GetEntry(uint32_t index) const {
    return index < m_Entries.size() ? m_Entries[index].get() : nullptr;
}

// Loading.

CObject* CObjectLibrary::GetByIndex(uint32_t index) {
    // An entry is held by pointer in the vector, so the reference taken below stays good even if
    // loading this item adds others and the vector grows.
    RunPendingEnumeration();
    if (m_Entries.empty())
        return nullptr;
    if (index >= m_Entries.size())
        index = 0;
    Entry& entry = *m_Entries[index];
    // The flag is set by ReadEntryFile, so this is reached when reading an item's file leads back
    // to the same item, directly or through others.
    if (entry.loading) {
        DString text("Got stuck in an infinite loop while trying to load \"");
        text += entry.name;
        text +=
            "\".  This is usually caused by that file refering to itself.  The actions in this "
            "file need to be re-scripted to go through a canned object or relay or some other "
            "indirect method";
        CurrentReadPolicy().ReportFault("Fatal Error", text);
        return nullptr;
    }
    // A file that did not read leaves the object null, so the next call tries it again.
    if (!entry.object)
        LoadItemObject(index);
    if (entry.readAhead) [[unlikely]] {
        // Cleared before the hook runs, so that a hook asking for this same item does not run
        // itself again. The held write-back comes first, while the object is still as it was read.
        entry.readAhead = false;
        WriteBackHeld(entry);
        FirstUseOfReadAhead(index);
    }
    entry.stats.MarkUsed();
    return entry.object.get();
}

bool CObjectLibrary::ReadAhead(uint32_t index) {
    RunPendingEnumeration();
    Entry* entry = GetEntry(index);
    if (entry == nullptr || entry->loading)
        return false;
    if (entry->object)
        return true;
    // CreateItemObject compares its slot with this one and holds back the write for this entry
    // alone; other items loaded while this one is read have other slots and are written back at
    // once.
    m_WriteBackHeldSlot = &entry->readingObject;
    m_HeldWriteBackPath.Empty();
    LoadItemObject(index);
    m_WriteBackHeldSlot = nullptr;
    entry->readAhead = entry->object != nullptr;
    // The path moves to the entry because the library has room for one held path, while many
    // entries may wait. An item that did not read leaves nothing waiting.
    if (entry->readAhead)
        entry->heldWriteBack = m_HeldWriteBackPath;
    m_HeldWriteBackPath.Empty();
    return entry->readAhead;
}

bool CObjectLibrary::WriteBackReadAhead() {
    // Handles one entry per call, so a caller can spread the writes over time and stop at the
    // first false.
    for (const std::unique_ptr<Entry>& entry : m_Entries) {
        if (!entry->heldWriteBack.IsEmpty()) {
            WriteBackHeld(*entry);
            return true;
        }
    }
    return false;
}

void CObjectLibrary::WriteBackHeld(Entry& entry) {
    if (entry.heldWriteBack.IsEmpty())
        return;
    // Taken out of the entry before the write, so that the same file is not written back a second
    // time.
    const DString path = std::move(entry.heldWriteBack);
    entry.heldWriteBack.Empty();
    if (entry.object)
        (void)WriteBackItemFile(*entry.object, path, 0);
}

CObject* CObjectLibrary::GetByName(const char* name) {
    int index = FindOrFail(name, kNoHint);
    return index == kNotFound ? nullptr : GetByIndex(static_cast<uint32_t>(index));
}

CObject* CObjectLibrary::GetByName(const DString& name) {
    int index = FindOrFail(name, kNoHint);
    return index == kNotFound ? nullptr : GetByIndex(static_cast<uint32_t>(index));
}

void CObjectLibrary::LoadAllItems() {
    RunPendingEnumeration();
    for (uint32_t i = 0; i < m_Entries.size(); ++i)
        GetByIndex(i);
}

void CObjectLibrary::GetEntryFileParts(const Entry& entry, DString& folder,
                                       DString& fileName) const {
    DString path;
    if (IsPathAsGiven(entry.name))
        path = entry.name;
    else
        path.SetPath(m_Folder.CStr(), entry.name.CStr());
    // For the item "Menus/Main" in the folder "Data" the sub-folder goes to the folder part, and
    // the file name is "Main".
    path.SplitPath(&folder, &fileName);
}

std::unique_ptr<CObject> CObjectLibrary::ReadEntryFile(Entry& entry) {
    // While the flag is set, GetByIndex reports a loop and the other readers refuse the entry; it
    // must be reset however the reading went, or the item would stay out of reach.
    entry.loading = true;
    DString folder;
    DString fileName;
    GetEntryFileParts(entry, folder, fileName);
    std::unique_ptr<CObject> object =
        CreateItemObject(folder.CStr(), fileName.CStr(), &entry.readingObject);
    entry.loading = false;
    return object;
}

void CObjectLibrary::LoadItemObject(uint32_t index) {
    Entry* entry = GetEntry(index);
    if (entry == nullptr || entry->object || entry->loading)
        return;
    entry->object = ReadEntryFile(*entry);
    // Counts the load without marking a use, which is GetByIndex's part; ReadAhead relies on the
    // difference.
    entry->stats.MarkLoaded();
}

// The new object belongs to the caller and the usage record is not touched. The entry's reading
// slot is in use meanwhile, so IndexOfObject can find the new object until the reading ends.
std::unique_ptr<CObject> CObjectLibrary::ReadItemAgain(uint32_t index) {
    RunPendingEnumeration();
    Entry* entry = GetEntry(index);
    if (entry == nullptr || entry->loading)
        return nullptr;
    return ReadEntryFile(*entry);
}

void CObjectLibrary::ReplaceItemObject(uint32_t index, std::unique_ptr<CObject> object) {
    Entry* entry = GetEntry(index);
    // The library's callers take every item for one of its class.
    if (entry == nullptr || entry->loading || (object && !object->IsKindOf(GetItemBaseClass())))
        return;
    if (entry->object)
        entry->stats.MarkUnloaded();
    entry->object = std::move(object);
    // The read-ahead state belonged to the old object: a write-back kept from it would write the
    // new object to the file, and the first-use hook would run for an object it was not meant for.
    entry->readAhead = false;
    entry->heldWriteBack.Empty();
    if (entry->object)
        entry->stats.MarkLoaded();
}

std::unique_ptr<CObject> CObjectLibrary::CreateItemObject(const char* folder, const char* fileName,
                                                          CObject** slot) {
    std::vector<DString> typeNames;
    GetTypeNames(typeNames);
    DString path;
    // The scan stripped the extension from the name, so the path is built with the first type
    // name.
    path.SetPath3(folder, fileName, typeNames.empty() ? "" : typeNames[0].CStr());
    std::unique_ptr<CObject> object =
        CreateObjectFromFile(path, GetOpenFlags(), false, slot, GetReadMode());
    // Cleared before the object may be freed below or handed on, so the entry keeps no pointer to
    // an object it does not own.
    if (slot != nullptr)
        *slot = nullptr;
    // The file's top class decides what is created; the library's callers take the item for
    // one of its class.
    if (object && !object->IsKindOf(GetItemBaseClass()))
        object.reset();
    if (object && slot != nullptr && slot == m_WriteBackHeldSlot)
        m_HeldWriteBackPath = path;
    else if (object)
        (void)WriteBackItemFile(*object, path, 0);
    return object;
}

void CObjectLibrary::UnloadItem(uint32_t index) {
    RunPendingEnumeration();
    Entry* entry = GetEntry(index);
    if (entry == nullptr || !entry->object)
        return;
    // A write-back still waiting is dropped along with the object; the next load reads the file
    // and arranges it anew.
    entry->object.reset();
    entry->stats.MarkUnloaded();
    entry->loading = false;
    entry->readAhead = false;
    entry->heldWriteBack.Empty();
}

void CObjectLibrary::LoadItemWithReferences(uint32_t index) {
    RunPendingEnumeration();
    // Tested before the range check, since -1 as an unsigned number lies past the end and would
    // otherwise stand for item 0.
    if (index == static_cast<uint32_t>(kNotFound) || m_Entries.empty())
        return;
    if (index >= m_Entries.size())
        index = 0;
    Entry& entry = *m_Entries[index];
    entry.stats.referenced = true;
    CObject* object = GetByIndex(index);
    if (entry.stats.referencesFixed)
        return;
    // Set before FixUpPointers, so that items referring to each other in a circle end here: a call
    // that comes back to this item returns at the test above.
    entry.stats.referencesFixed = true;
    if (object != nullptr)
        object->FixUpPointers();
}

// Questions about items.

ItemUsageStats* CObjectLibrary::GetUsageStats(uint32_t index) {
    Entry* entry = GetEntry(index);
    return entry ? &entry->stats : nullptr;
}

int CObjectLibrary::IndexOfObject(const CObject* object) {
    // While a scan waits the answer is -1 rather than a scan, so looking for an object's owner
    // does not make libraries read their folders.
    if (m_EnumerationPending || object == nullptr)
        return kNotFound;
    for (uint32_t i = 0; i < m_Entries.size(); ++i) {
        // Matching the object being read as well lets it be traced to its file before the entry
        // owns it.
        if (m_Entries[i]->object.get() == object || m_Entries[i]->readingObject == object)
            return static_cast<int>(i);
    }
    return kNotFound;
}

bool CObjectLibrary::GetObjectFilePath(const CObject& object, DString* outPath) {
    // The class test spares the walk through the entries for objects this library could not hold.
    if (m_EnumerationPending || !object.IsKindOf(GetItemBaseClass()))
        return false;
    int index = IndexOfObject(&object);
    if (index == kNotFound)
        return false;
    DString path;
    GetItemFilePath(static_cast<uint32_t>(index), path);
    if (outPath != nullptr)
        *outPath = path;
    return true;
}

// With the folder "Data", the item "Menus/Main" and the first type ".Object" this gives
// "Data/Menus/Main.Object"; a name taken as given gets just the extension. An index past the end
// gives an empty path.
void CObjectLibrary::GetItemFilePath(uint32_t index, DString& out) {
    RunPendingEnumeration();
    Entry* entry = GetEntry(index);
    if (entry == nullptr) {
        out.Empty();
        return;
    }
    std::vector<DString> typeNames;
    GetTypeNames(typeNames);
    DString extension = typeNames.empty() ? DString(".") : typeNames[0];
    if (IsPathAsGiven(entry->name)) {
        out = entry->name;
    } else {
        out = GetFolder();
        out += "/";
        out += entry->name;
    }
    out += extension;
}

// The text belongs to the entry and goes with it at the next scan or clearing. Past the end this
// answers null, where GetNameString gives an empty text.
const char* CObjectLibrary::GetName(uint32_t index) const {
    RunPendingEnumeration();
    Entry* entry = GetEntry(index);
    return entry ? entry->name.CStr() : nullptr;
}

DString& CObjectLibrary::GetNameString(DString& out, uint32_t index) const {
    RunPendingEnumeration();
    Entry* entry = GetEntry(index);
    if (entry)
        out = entry->name;
    else
        out.Empty();
    return out;
}

uint32_t CObjectLibrary::GetCount() const {
    RunPendingEnumeration();
    return static_cast<uint32_t>(m_Entries.size());
}

int CObjectLibrary::Find(const char* name, int hint) const {
    int found = VirtualArray::Find(name, hint);
    // Items come before aliases, so an alias that equals an item's name is not reached.
    return found != kNotFound ? found : FindAlias(name);
}

void CObjectLibrary::GetListName(DString& out) const {
    out = m_ListName;
}

FolderTree* CObjectLibrary::GetFolderTree() {
    RunPendingEnumeration();
    return m_FolderTree.get();
}

// Does not scan a waiting folder, unlike GetName and GetCount.
bool CObjectLibrary::IsItemLoaded(uint32_t index) const {
    Entry* entry = GetEntry(index);
    return entry && entry->object;
}

bool CObjectLibrary::IsItemLoading(uint32_t index) const {
    Entry* entry = GetEntry(index);
    return entry && entry->loading;
}

// Loads the item, since its class is known from the object alone.
ClassInfo* CObjectLibrary::GetItemClass(uint32_t index) {
    CObject* object = GetByIndex(index);
    return object ? object->GetClass() : nullptr;
}

// New items.

bool CObjectLibrary::IsSafeItemName(const DString& name) const {
    // A new item's file is written at the folder joined with its name, or for an item of the
    // players' own folder ("./Levels/...") at the name below the game folder.
    if (name.IsWide())
        return false;
    std::string_view path = name.View();
    // "./Levels/One" is judged as "Levels/One"; a bare "./" is too short for the cut and is judged
    // whole.
    if (path.size() > 2 && path[0] == '.' && IsPathSeparator(path[1]))
        path.remove_prefix(2);
    return IsContentPath(path);
}

int CObjectLibrary::AddLoadedItem(std::unique_ptr<CObject> object, const char* name) {
    RunPendingEnumeration();
    DString itemName(name);
    // The library's callers take every item for one of its class.
    if (!IsSafeItemName(itemName) || (object && !object->IsKindOf(GetItemBaseClass())))
        return kNotFound;
    // Appended at the end, so the indexes already handed out stay valid; the list then counts as
    // unsorted until the next scan. The folder tree is rebuilt to include the new item.
    int index = AppendEntry(itemName);
    m_Entries.back()->object = std::move(object);
    if (m_FolderTree)
        m_FolderTree->Rebuild(*this);
    else
        m_FolderTree = std::make_unique<FolderTree>(*this);
    return index;
}

int CObjectLibrary::AddCreatedItem(std::unique_ptr<CObject> object, const DString& name) {
    if (!object || !object->IsKindOf(GetItemBaseClass()))
        return kNotFound;
    // The plain pointer outlives the move, as the entry then owns the object. Saving comes after
    // entering because the library can name the object's file only once an entry holds it. The
    // outcome of saving is not looked at, so the item stays in the list either way.
    CObject* created = object.get();
    int index = AddLoadedItem(std::move(object), name.CStr());
    if (index == kNotFound)
        return kNotFound;
    (void)GetEditorHooks().SaveObject(*created);
    return index;
}

int CObjectLibrary::Add(const DString& name) {
    if (!m_Editable)
        return kNotFound;
    RunPendingEnumeration();
    std::vector<DString> typeNames;
    GetTypeNames(typeNames);
    DString itemName = name;
    // "Main.Object" and "Main" give the same item name when ".Object" is the first type.
    if (!typeNames.empty())
        itemName.StripSuffix(typeNames[0]);
    ClassInfo* cls = GetItemBaseClass();
    std::unique_ptr<CObject> object = cls ? cls->CreateObject() : nullptr;
    if (!object)
        return kNotFound;
    object->ResetToDefaults();
    return AddCreatedItem(std::move(object), itemName);
}

CNewAssetRequest* CObjectLibrary::CreateNewItemRequest() {
    if (!m_Editable)
        return nullptr;
    RunPendingEnumeration();
    std::vector<DString> typeNames;
    GetTypeNames(typeNames);
    constexpr int kShortestExtension = 2;  // a dot and one letter
    // Without a real extension there is no file to create, as for a library whose items are
    // folders. A bare "." has length 1 and is refused too.
    if (typeNames.empty() || typeNames[0].GetLength() < kShortestExtension)
        return nullptr;
    ClassInfo* cls = GetItemBaseClass();
    auto* request = new CNewAssetOfClassRequest(cls, cls);
    request->location = m_Folder;
    request->extension = typeNames[0];
    request->typeName = cls ? cls->GetDisplayName() : "";
    return request;
}

int CObjectLibrary::AddNewItem(CNewAssetRequest& request) {
    if (!m_Editable)
        return kNotFound;
    RunPendingEnumeration();
    std::vector<DString> typeNames;
    GetTypeNames(typeNames);
    DString itemName = request.itemName;
    if (!typeNames.empty())
        itemName.StripSuffix(typeNames[0]);
    std::unique_ptr<CObject> object;
    // A copy keeps the model's values, while a newly created object is reset to defaults. If
    // neither gives an object, AddCreatedItem refuses the null and the answer is -1.
    if (const CObject* model = request.GetTemplate()) {
        object = model->Clone();
    } else {
        ClassInfo* cls = request.GetChosenClass() ? request.GetChosenClass() : GetItemBaseClass();
        if (cls != nullptr && (object = cls->CreateObject()))
            object->ResetToDefaults();
    }
    int index = AddCreatedItem(std::move(object), itemName);
    if (index != kNotFound)
        NotifyItemAdded(static_cast<uint32_t>(index));
    return index;
}

namespace {

// Holds objects of any class; the editor makes new ones in it.
class GeneralObjectLibrary : public CObjectLibrary {
public:
    GeneralObjectLibrary() { SetEditable(true); }
};

}  // namespace

CObjectLibrary& GetGeneralObjectLibrary() {
    // Made at the first call, so it is ready for whoever asks first during start-up. It begins
    // without a folder or a list name until one is handed to it.
    static GeneralObjectLibrary library;
    return library;
}
