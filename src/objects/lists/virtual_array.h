#pragma once
// VirtualArray is the named list: an ordered collection of named items, addressed by index and
// looked up by name without regard to case. It is an interface with default answers; each list
// decides how it stores its items. Class records, the class registry, the list registry, object
// libraries, named values and blit types are all named lists, so generic code and the editor's
// browsers can walk any of them. A list owns its items; whoever owns the list decides its life.

#include <cstdint>

#include "foundation/strings/dstring.h"

class CObject;
class ClassInfo;
class FolderTree;
class CNewAssetRequest;

// Root of the family: holds the list's process-wide index, which block streams use to keep one
// dictionary per list. The index is small and unique among the lists alive at the same time.
class VirtualArrayBase {
public:
    VirtualArrayBase() = default;
    VirtualArrayBase(const VirtualArrayBase&) : VirtualArrayBase() {}  // a copy is another list
    VirtualArrayBase& operator=(const VirtualArrayBase&) { return *this; }
    virtual ~VirtualArrayBase();

    // Allocated on the first call, kept until the list is destroyed.
    uint32_t GetListIndex();
    bool HasListIndex() const { return m_ListIndex >= 0; }

private:
    int32_t m_ListIndex = -1;
};

class VirtualArray : public VirtualArrayBase {
public:
    // A lookup takes the index where the caller expects the item; this means "no idea".
    static constexpr int kNoHint = -1;
    static constexpr int kNotFound = -1;

    VirtualArray() = default;
    ~VirtualArray() override = default;

    // Items. GetName answers null past the end in every list of the program.
    virtual const char* GetName(uint32_t index) const = 0;
    virtual DString& GetNameString(DString& out, uint32_t index) const = 0;
    virtual uint32_t GetCount() const = 0;
    virtual const DString& GetItemNote(uint32_t index) const;
    virtual DString GetItemDisplayName(uint32_t index) const;
    virtual void SetItemNote(uint32_t index, const DString& text);
    virtual bool IsItemEnabled(uint32_t index) const;
    virtual void SetItemEnabled(uint32_t index, bool enabled);

    // Finds by name (see the class comment). -1 when nothing matches, not even the file-name
    // part of the name.
    virtual int Find(const DString& name, int hint = kNoHint) const;
    virtual int Find(const char* name, int hint = kNoHint) const;
    // As Find, but a missing item ends the program with a report naming the item, the list, its
    // folder, the items present and the file being read. Under a lenient read policy the report
    // fails the read instead and the answer is -1.
    int FindOrFail(const DString& name, int hint = kNoHint) const;
    int FindOrFail(const char* name, int hint = kNoHint) const;
    // Binary search over a list held in case-insensitive name order; the hint is the first probe.
    int BinarySearch(const DString& name, int hint = kNoHint) const;
    int BinarySearch(const char* name, int hint = kNoHint) const;
    int SortedFind(const DString& name, int hint = kNoHint) const;
    int SortedFind(const char* name, int hint = kNoHint) const;
    // The last resort of every find: the first item whose file-name part (after the last "/" or
    // "\") equals that of the name, so "Chairs/Red" finds "Rooms/Red" and "Red" finds "Chairs/Red".
    int FindFailing(const DString& name) const;
    int FindFailing(const char* name) const;

    // What the list is, for reports and browsers.
    virtual void GetListName(DString& out) const;
    virtual const char* GetFolder() const;
    virtual FolderTree* GetFolderTree();
    virtual bool IsObjectLibrary() const;

    // Items that are objects (object libraries and the editor's browsers).
    virtual bool CanCreateItems() const;
    virtual CObject* GetItemObject(uint32_t index);
    virtual ClassInfo* GetItemClass(uint32_t index);
    virtual CObject* GetItemObjectForEditing(uint32_t index);
    virtual bool IsItemLoaded(uint32_t index) const;
    virtual bool IsItemLoading(uint32_t index) const;
    virtual void LoadItemWithReferences(uint32_t index);
    virtual bool HasItemAction() const;
    virtual const char* GetItemActionName() const;  // a button label such as "Play"
    virtual void DoItemAction(uint32_t index);
    virtual void DoItemAction2(uint32_t index);
    // Null when the list makes no new items.
    virtual CNewAssetRequest* CreateNewItemRequest();
    virtual int AddNewItem(CNewAssetRequest& request);
    // Lists that make a new entry at once, asking the user nothing: whether this list does, and
    // in enabled whether it can right now. AddDirectEntry answers the new entry, or -1.
    virtual bool CreatesEntriesDirectly(bool& enabled) const;
    virtual int AddDirectEntry();

    // Editing the list. The defaults do nothing and Add answers -1.
    virtual void Clear();
    virtual int Add(const DString& name);
    virtual int Add(const char* name);
    virtual void Remove(uint32_t index);
    virtual void Swap(uint32_t index1, uint32_t index2);

    // While set, finds use binary search: the list keeps its items in case-insensitive name order
    // (the same folding as DString::CompareNoCase). Lists clear it when they append an item.
    bool IsSorted() const { return m_Sorted; }
    void SetSorted(bool sorted) { m_Sorted = sorted; }

    // Tells every message listener that an item was added (block-stream dictionaries listen);
    // true when one of them handled the message.
    bool NotifyItemAdded(uint32_t index);

    // Ends the program with a report when two items share a file-name part.
    void CheckUniqueNames() const;

protected:
    // The linear find of unsorted lists: the hint, every item, then FindFailing.
    int LinearFind(const DString& name, int hint) const;

private:
    // The report of FindOrFail, for the name as the caller gave it.
    int ReportNotFound(const DString& name) const;

    bool m_Sorted = false;
};
