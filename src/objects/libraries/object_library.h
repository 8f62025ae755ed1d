#pragma once
// Every content type of the game lives in an object library: a named list of content items, each
// one object file in the library's folder, named by its path relative to that folder without
// the extension ("Menus/Main"). A library learns its folder at start-up, scans it the first time
// it is asked anything, keeps the names sorted, and loads an item's object only when the item is
// first asked for, counting uses, loads and unloads per item. Content refers to content by name:
// a property that names a play mode looks the name up in the play-mode library, which loads the
// object on demand. The library owns its items' objects; libraries enter the list registry,
// which disposes of their items at shut-down.
//
// ObjectLibraryBase is what the list registry's passes need of any library; CObjectLibrary is the
// library of object files; ObjectLibraryOf<T> is one for items of class T.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"
#include "objects/libraries/item_usage_stats.h"
#include "objects/libraries/item_view.h"
#include "objects/lists/virtual_array.h"

class CObject;
class ClassInfo;
class FileSearchSpec;
class FolderTree;

class ObjectLibraryBase : public VirtualArray {
public:
    ObjectLibraryBase() = default;
    ~ObjectLibraryBase() override;

    // Null for an index at or past the end.
    virtual ItemUsageStats* GetUsageStats(uint32_t index) = 0;
    virtual CObject* LoadItem(uint32_t index) = 0;
    virtual void UnloadItem(uint32_t index) = 0;
    virtual void ClearReferenceMarks();
    virtual bool IsItemReferenced(uint32_t index);
    virtual bool IsItemLocked(uint32_t index);
    virtual void SetItemLocked(uint32_t index, bool locked);
    virtual ClassInfo* GetItemBaseClass() const;
    // The file of an object held by the library.
    virtual bool GetObjectFilePath(const CObject& object, DString* outPath);
    // The item holding the object, or -1.
    virtual int IndexOfObject(const CObject* object);
    // Whether no folder is waiting to be scanned.
    virtual bool IsEnumerationDone() const;
    // Hands over a folder to scan on first use. With a list name the library takes that name
    // and registers itself without a folder of its own.
    virtual void SetPendingFolder(const char* listName, const char* folder, uint32_t flags);
    virtual void RegisterInList(const char* listName, const char* folder);
    // Back to the state of a library that was never handed a folder: no items, no aliases,
    // nothing waiting to be scanned. The shut-down empties every library once its items are
    // disposed, so that a later start in the same process scans the folders it hands over.
    virtual void Empty();

    // Another name under which the C-string find answers an item; a missing item is fatal.
    void AddAlias(const char* alias, const char* itemName);
    // The item of an alias (case-insensitive), or -1.
    int FindAlias(const char* name) const;

    // The passes of the list registry.
    void DisposeItems();
    void LoadItems(bool withReferences);
    void LockLoadedItems();
    void UnloadUnreferenced();
    // Unloads every item but the first that is loaded, not locked and unused for the time given
    // (0 or less: three minutes), and prints what it unloaded on the loading overlay.
    virtual void UnloadUnused(float seconds);
    // Loads every item that the build log does not record as built, recording it, and unloads
    // what it loaded; a list the log records as wholly built is skipped.
    virtual void BuildList(bool withReferences);

    static constexpr float kDefaultUnusedSeconds = 180;

private:
    struct Alias {
        DString name;
        uint32_t index;
    };
    std::vector<Alias> m_Aliases;
};

class CObjectLibrary : public ObjectLibraryBase {
public:
    // Empty, nameless, nothing pending and not registered.
    CObjectLibrary();
    // Takes the list name and registers the library with the folder.
    CObjectLibrary(const char* listName, const char* folder);
    ~CObjectLibrary() override;

    // What differs between libraries. The type names are a comma-separated list, each of which is
    // a file extension ("Object"); a library whose items are folders has none.
    virtual const char* GetTypeNameText() const;
    ClassInfo* GetItemBaseClass() const override;
    virtual OpenFlags GetOpenFlags() const;
    // Whether item files are read with object IDs.
    virtual bool GetReadMode() const;
    // A further folder on plain disk whose files of the library's types are items too.
    virtual const char* GetExtraFolder() const;
    virtual ItemViewFactory GetItemViewFactory() const;

    // The item's object, loaded on first use; an index past the end means item 0, an empty
    // library answers null, and an item that asks for itself while it loads ends the program.
    CObject* GetByIndex(uint32_t index);
    // Loads the item ahead of its first use, without marking it used; its first GetByIndex after
    // that runs FirstUseOfReadAhead. The write-back of its file waits for WriteBackReadAhead (or
    // that first use, whichever comes first), so that the reading can be spread over two calls.
    // Answers whether the item is loaded.
    bool ReadAhead(uint32_t index);
    // Writes back the file of one item read ahead whose write-back waits; answers whether there
    // was one.
    bool WriteBackReadAhead();
    // FindOrFail, then GetByIndex.
    CObject* GetByName(const char* name);
    CObject* GetByName(const DString& name);
    void LoadAllItems();
    // Enters an object under a name, without a file being read; answers its index, or -1 for an
    // object not of the library's class or a name that climbs out of the folder.
    int AddLoadedItem(std::unique_ptr<CObject> object, const char* name);
    // "." and each type name, in order.
    void GetTypeNames(std::vector<DString>& out) const;
    // The file of an item: the folder, the name and the first type name.
    virtual void GetItemFilePath(uint32_t index, DString& out);
    // Destroys every entry, from the last to the first.
    virtual void ClearEntries();
    // Whether the editor may create items here. Set by libraries whose items the editor makes.
    void SetEditable(bool editable) { m_Editable = editable; }
    bool WasEnumerated() const { return m_Enumerated; }
    // Enters an item that a scan found (usage record reset, nothing loaded).
    void AppendFoundItem(const DString& name) { AppendEntry(name); }
    // The item's file read again into a new object, the item left as it is; null when the file
    // does not read, or the item is being loaded.
    std::unique_ptr<CObject> ReadItemAgain(uint32_t index);
    // Puts the object (of the library's class, else nothing happens) in the place of the item's
    // loaded one, which is freed: whoever holds that one must have let go of it.
    void ReplaceItemObject(uint32_t index, std::unique_ptr<CObject> object);

    // ObjectLibraryBase.
    ItemUsageStats* GetUsageStats(uint32_t index) override;
    CObject* LoadItem(uint32_t index) override { return GetByIndex(index); }
    void UnloadItem(uint32_t index) override;
    bool GetObjectFilePath(const CObject& object, DString* outPath) override;
    int IndexOfObject(const CObject* object) override;
    bool IsEnumerationDone() const override { return !m_EnumerationPending; }
    void SetPendingFolder(const char* listName, const char* folder, uint32_t flags) override;
    void RegisterInList(const char* listName, const char* folder) override;
    void Empty() override;

    // The named list of the items. Those that read entries first scan a pending folder.
    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override;
    using VirtualArray::Find;
    // The find of every named list, then the aliases.
    int Find(const char* name, int hint = kNoHint) const override;
    void GetListName(DString& out) const override;
    const char* GetFolder() const override { return m_Folder.CStr(); }
    FolderTree* GetFolderTree() override;
    bool IsObjectLibrary() const override { return true; }
    bool IsItemLoaded(uint32_t index) const override;
    bool IsItemLoading(uint32_t index) const override;
    void LoadItemWithReferences(uint32_t index) override;
    void Clear() override { ClearEntries(); }

    CObject* GetItemObject(uint32_t index) override { return GetByIndex(index); }
    ClassInfo* GetItemClass(uint32_t index) override;
    bool CanCreateItems() const override { return m_Editable; }
    using VirtualArray::Add;
    // A new item of default values under the name (less the first type name), saved to its file.
    int Add(const DString& name) override;
    CNewAssetRequest* CreateNewItemRequest() override;
    int AddNewItem(CNewAssetRequest& request) override;

protected:
    struct Entry {
        DString name;
        std::unique_ptr<CObject> object;
        bool loading = false;
        CObject* readingObject = nullptr;  // the object while its file is read
        bool readAhead = false;            // loaded by ReadAhead and not used since
        DString heldWriteBack;             // the file whose write-back waits, when one does
        ItemUsageStats stats;
    };

    // What reading an item did that must happen where its first use would have read it; the
    // item was loaded by ReadAhead.
    virtual void FirstUseOfReadAhead(uint32_t /*index*/) {}

    // Scans the folder afresh (the folder text may name a sub-folder after a "|").
    void Enumerate(const char* folderText, uint32_t flags);
    // Lists the item sources of the types below the search folder; libraries whose items are
    // folders list folders instead.
    virtual void ListSources(const char* searchFolder, const std::vector<DString>& typeNames,
                             uint32_t flags);
    // When no source was found: lists cached items, and answers the type names that the cached
    // entries carry in place of the source ones.
    virtual void ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                                 uint32_t flags);
    // Reads one object file; the slot holds the object while it is read.
    virtual std::unique_ptr<CObject> CreateItemObject(const char* folder, const char* fileName,
                                                      CObject** slot);
    // Appends what the search finds.
    void AppendFound(const FileSearchSpec& search, uint32_t flags);
    void LoadItemObject(uint32_t index);
    // The entry's write-back that ReadAhead held, made now while the entry is as read.
    void WriteBackHeld(Entry& entry);
    // Reads the entry's file, with the entry marked as loading meanwhile.
    std::unique_ptr<CObject> ReadEntryFile(Entry& entry);
    // The folder and file name that reading the entry gives CreateItemObject.
    void GetEntryFileParts(const Entry& entry, DString& folder, DString& fileName) const;
    int AppendEntry(const DString& name);
    Entry* GetEntry(uint32_t index) const;
    void RunPendingEnumeration() const;
    // Saves a new item through the editor and tells the listeners; answers its index.
    int AddCreatedItem(std::unique_ptr<CObject> object, const DString& name);

    std::vector<std::unique_ptr<Entry>> m_Entries;

private:
    void StripEntryNames(uint32_t first, const char* prefix, const std::vector<DString>& typeNames,
                         bool dropDash);
    // Sorts the entries from first on by name and drops the later of two equal names.
    void SortAndDropDuplicates(uint32_t first);
    void ListExtraFolder(const std::vector<DString>& typeNames, uint32_t flags);
    const char* GetNameForMessages() const;
    bool IsSafeItemName(const DString& name) const;

    // Holds the write-back of the item read into this slot (ReadAhead), and its file.
    CObject** m_WriteBackHeldSlot = nullptr;
    DString m_HeldWriteBackPath;
    DString m_Folder;
    DString m_SearchFolder;
    const char* m_ListName = nullptr;
    std::unique_ptr<FolderTree> m_FolderTree;
    bool m_Enumerated = false;
    bool m_EnumerationPending = false;
    bool m_Editable = false;
    DString m_PendingFolder;
    uint32_t m_PendingFlags = 0;
};

// A library of the items of class T, whose files carry the given type names.
template <typename T>
class ObjectLibraryOf : public CObjectLibrary {
public:
    explicit ObjectLibraryOf(const char* typeNames) : m_TypeNames(typeNames) {}
    ObjectLibraryOf(const char* typeNames, const char* listName, const char* folder)
        : m_TypeNames(typeNames) {
        RegisterInList(listName, folder);
    }

    const char* GetTypeNameText() const override { return m_TypeNames; }
    ClassInfo* GetItemBaseClass() const override { return T::SGetClassInfo(); }

    T* GetByIndex(uint32_t index) { return static_cast<T*>(CObjectLibrary::GetByIndex(index)); }
    T* GetByName(const char* name) { return static_cast<T*>(CObjectLibrary::GetByName(name)); }
    T* GetByName(const DString& name) { return static_cast<T*>(CObjectLibrary::GetByName(name)); }

private:
    const char* m_TypeNames;
};

// The library of general objects of any class, from files with the extension "Object".
CObjectLibrary& GetGeneralObjectLibrary();
