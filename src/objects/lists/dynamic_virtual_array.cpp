/*
 * Stores each entry in its own heap block and keeps only the owning pointers in the vector, so
 * growth, Swap and the removal of other entries leave an address from GetEntry valid. All
 * additions funnel into one Add, which also clears the sorted flag. Lookups compare names in order
 * and hand a miss to the base class's FindFailing.
 */
#include "objects/lists/dynamic_virtual_array.h"

// The base is built afresh, not copied, so the copy has no list index yet and starts unsorted.
DynamicVirtualArray::DynamicVirtualArray(const DynamicVirtualArray& other) : VirtualArray() {
    for (const auto& entry : other.m_Entries)
        Add(entry->name, entry->data);
}

DynamicVirtualArray& DynamicVirtualArray::operator=(const DynamicVirtualArray& other) {
    // Without this test, assigning a list to itself would clear the source before it is read.
    if (this != &other) {
        Clear();
        for (const auto& entry : other.m_Entries)
            Add(entry->name, entry->data);
    }
    return *this;
}

DynamicVirtualArray::~DynamicVirtualArray() {
    Clear();
}

int DynamicVirtualArray::AddCStr(const char* name, uintptr_t data) {
    return Add(DString(name), data);
}

int DynamicVirtualArray::Add(const DString& name, uintptr_t data) {
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->data = data;
    m_Entries.push_back(std::move(entry));
    SetSorted(false);
    return static_cast<int>(m_Entries.size()) - 1;
}

const char* DynamicVirtualArray::GetName(uint32_t index) const {
    return index < m_Entries.size() ? m_Entries[index]->name.CStr() : nullptr;
}

DString& DynamicVirtualArray::GetNameString(DString& out, uint32_t index) const {
    out = m_Entries[index]->name;
    return out;
}

const DString& DynamicVirtualArray::GetItemNote(uint32_t index) const {
    return m_Entries[index]->note;
}

void DynamicVirtualArray::SetItemNote(uint32_t index, const DString& text) {
    m_Entries[index]->note = text;
}

bool DynamicVirtualArray::IsItemEnabled(uint32_t index) const {
    return m_Entries[index]->enabled;
}

void DynamicVirtualArray::SetItemEnabled(uint32_t index, bool enabled) {
    m_Entries[index]->enabled = enabled;
}

int DynamicVirtualArray::IndexOfData(uintptr_t value) const {
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i]->data == value)
            return static_cast<int>(i);
    }
    return kNotFound;
}

// A hint that matches wins over an earlier duplicate: with "Red" and "red" stored, looking for
// "RED" gives 1 with hint 1 and 0 without a hint.
int DynamicVirtualArray::Find(const DString& name, int hint) const {
    if (hint >= 0 && static_cast<size_t>(hint) < m_Entries.size() &&
        m_Entries[hint]->name.CompareNoCase(name) == 0)
        return hint;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i]->name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return FindFailing(name);
}

int DynamicVirtualArray::Find(const char* name, int hint) const {
    return Find(DString(name), hint);
}

void DynamicVirtualArray::Clear() {
    // Last to first, as the entries were made.
    while (!m_Entries.empty())
        m_Entries.pop_back();
}

// Later entries move down by one: after entry 1 goes, an index kept as 2 must become 1.
void DynamicVirtualArray::Remove(uint32_t index) {
    m_Entries.erase(m_Entries.begin() + index);
}

void DynamicVirtualArray::Swap(uint32_t index1, uint32_t index2) {
    std::swap(m_Entries[index1], m_Entries[index2]);
}
