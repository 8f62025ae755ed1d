#pragma once
// DynamicVirtualArray is the named list that owns its entries: a name, a note, an enabled flag
// and a data word each. Named values of numeric properties, the blit types and the entries of
// combo boxes live in one. The data word is whatever the owner maps the name to: a pointer, an
// index or a plain number.

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/lists/virtual_array.h"

class DynamicVirtualArray : public VirtualArray {
public:
    struct Entry {
        DString name;
        DString note;
        bool enabled = true;
        uintptr_t data = 0;
    };

    DynamicVirtualArray() = default;
    // An independent copy with the same names and data words; notes and enabled flags start
    // afresh.
    DynamicVirtualArray(const DynamicVirtualArray& other);
    DynamicVirtualArray& operator=(const DynamicVirtualArray& other);
    ~DynamicVirtualArray() override;

    using VirtualArray::Add;
    int AddCStr(const char* name, uintptr_t data);
    int Add(const DString& name, uintptr_t data);
    int Add(const DString& name) override { return Add(name, 0); }
    int Add(const char* name) override { return AddCStr(name, 0); }

    // GetName answers null past the end; the other index operations expect an index below the
    // count.
    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Entries.size()); }
    const DString& GetItemNote(uint32_t index) const override;
    void SetItemNote(uint32_t index, const DString& text) override;
    bool IsItemEnabled(uint32_t index) const override;
    void SetItemEnabled(uint32_t index, bool enabled) override;
    uintptr_t GetItemData(uint32_t index) const { return m_Entries[index]->data; }
    Entry* GetEntry(uint32_t index) { return m_Entries[index].get(); }
    const Entry* GetEntry(uint32_t index) const { return m_Entries[index].get(); }
    // The first entry whose data word equals the value, or -1.
    int IndexOfData(uintptr_t value) const;

    // Never a binary search: the hint, every entry, then the file-name parts.
    int Find(const DString& name, int hint = kNoHint) const override;
    int Find(const char* name, int hint = kNoHint) const override;

    void Clear() override;
    void Remove(uint32_t index) override;
    void Swap(uint32_t index1, uint32_t index2) override;

private:
    std::vector<std::unique_ptr<Entry>> m_Entries;
};
