#pragma once
// ListRegistry is the one place that knows every named list that holds content: each object
// library enters itself with its list name and, for most, the folder its items come from.
// Through it the engine hands the folders to the libraries at start-up and disposes of every
// loaded item at shut-down, the editor and the object-file writer learn which list holds an
// object and under which file, and whole-content passes load, build, lock or unload items. It is
// itself a named list of the registered lists, in the order of registration. It does not own
// the lists, which must live as long as it is used. One registry, made on first use.

#include <cstdint>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/libraries/item_view.h"
#include "objects/lists/virtual_array.h"

class CObject;
class ObjectLibraryBase;

class ListRegistry : public VirtualArray {
public:
    struct Record {
        DString name;
        DString folder;  // empty when the library was given none
        ObjectLibraryBase* list = nullptr;
        ItemViewFactory itemViewFactory = nullptr;
        bool unloadWhenUnused = false;
    };

    ListRegistry() = default;
    ~ListRegistry() override;

    // Answers the new record's index. A null folder is an empty one. The first registration also
    // installs the registry as a handler of object file names.
    uint32_t Register(const char* name, const char* folder, ObjectLibraryBase* list,
                      ItemViewFactory factory, bool unloadWhenUnused);
    // The records of a list that is going away keep their places (indices stay as they were) but
    // no longer reach it, so that every pass skips them.
    void Forget(const VirtualArray* list);
    Record* FindRecord(const VirtualArray* list);
    int IndexOfList(const VirtualArray* list) const;
    const Record& GetRecord(uint32_t index) const { return m_Records[index]; }

    // Hands each record's folder, when it has one, to its library, which enumerates it on first
    // use. Start-up calls this once, after the engine's own libraries have registered.
    void ApplyFolders();
    // The first list, in registration order, that holds the object; the outputs stay untouched
    // when none does.
    bool FindObject(const CObject& object, uint32_t& outListIndex, uint32_t& outItemIndex);
    // The file of an object that belongs to a library.
    bool GetObjectFilePath(const CObject& object, DString* outPath);
    void ClearReferenceMarks();

    // Whole-content passes. DisposeAll runs from the last registered list to the first and skips
    // lists that have not enumerated their folder yet; the others run in registration order.
    // Each prints a line per list on the loading overlay.
    void DisposeAll();
    // Empties every list after DisposeAll, from the last registered to the first; the records
    // stay, so that the lists keep their places for a later start in the same process.
    void EmptyAll();
    void LoadAll(bool withReferences);
    // Skips the three lists given (null matches none); records what it built in the build log.
    void BuildAll(bool withReferences, const VirtualArray* skip1, const VirtualArray* skip2,
                  const VirtualArray* skip3);
    void UnloadUnused(float seconds);
    void LockLoadedItems();
    void SetUnloadWhenUnused(const VirtualArray* list, bool unload);

    // The named list of the registered lists.
    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Records.size()); }

private:
    std::vector<Record> m_Records;
    bool m_HandlerInstalled = false;
};

ListRegistry& GetListRegistry();
// Forget on the registry of GetListRegistry, when it was made and is not yet gone; a library's
// destructor calls it, so that a library that dies first leaves no dangling record.
void ForgetInListRegistry(const VirtualArray* list);
