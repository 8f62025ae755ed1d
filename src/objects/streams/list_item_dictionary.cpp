/*
 * Keeps tables that let a stream send an item's number in place of its name once the name has gone
 * across. The expected path is GetTable, then CreateTable when that answers null, then reads and
 * updates of the entries. The dictionary owns its tables, while a table merely points at its list.
 * An added-item message empties the dictionary unless it is set not to follow list changes.
 */
#include "objects/streams/list_item_dictionary.h"

#include "objects/lists/item_added_message.h"
#include "objects/lists/virtual_array.h"

ListItemTable::ListItemTable(VirtualArray& list, uint32_t count)
    : m_List(&list), m_Entries(count, kUnknown) {}

bool ListItemTable::IsKnown(uint32_t item) const {
    return item < m_Entries.size() && m_Entries[item] != kUnknown;
}

void ListItemTable::MarkSent(uint32_t item) {
    if (item < m_Entries.size())
        m_Entries[item] = 0;
}

bool ListItemTable::Resolve(uint32_t item, const char* name) {
    if (item >= m_Entries.size())
        return false;
    int found = m_List->Find(name, VirtualArray::kNoHint);
    if (found == VirtualArray::kNotFound)
        return false;
    m_Entries[item] = found;
    return true;
}

void ListItemTable::SetLocalIndex(uint32_t item, int32_t localIndex) {
    if (item < m_Entries.size())
        m_Entries[item] = localIndex;
}

uint32_t ListItemTable::GetListIndex(uint32_t item) const {
    // An entry marked by MarkSent is 0 as well, so a result of 0 does not tell a sent item from an
    // unknown one; IsKnown does.
    if (!IsKnown(item))
        return 0;
    return static_cast<uint32_t>(m_Entries[item]);
}

ListItemDictionary::ListItemDictionary(const ListItemDictionary& other) : CMessageListener() {
    *this = other;
}

ListItemDictionary& ListItemDictionary::operator=(const ListItemDictionary& other) {
    if (this == &other)
        return *this;
    m_FollowsListChanges = other.m_FollowsListChanges;
    m_Tables.clear();
    m_Tables.resize(other.m_Tables.size());
    for (size_t i = 0; i < other.m_Tables.size(); ++i) {
        // Empty slots stay empty, because a table's position is its list index. The copied table
        // points at the same list.
        if (other.m_Tables[i])
            m_Tables[i] = std::make_unique<ListItemTable>(*other.m_Tables[i]);
    }
    return *this;
}

ListItemDictionary::~ListItemDictionary() = default;

ListItemTable* ListItemDictionary::GetTable(VirtualArray& list) {
    uint32_t index = list.GetListIndex();
    if (index >= m_Tables.size() || !m_Tables[index])
        return nullptr;
    // A list index is reused once its list is gone; the table of the old list is no guide.
    if (&m_Tables[index]->GetList() != &list)
        return nullptr;
    // Growing m_Tables leaves this pointer good, but Clear, an assignment or CreateTable for the
    // same index destroys the table.
    return m_Tables[index].get();
}

ListItemTable& ListItemDictionary::CreateTable(VirtualArray& list, uint32_t count) {
    uint32_t index = list.GetListIndex();
    if (index >= m_Tables.size())
        m_Tables.resize(index + 1);
    m_Tables[index] = std::make_unique<ListItemTable>(list, count);
    return *m_Tables[index];
}

void ListItemDictionary::Clear() {
    m_Tables.clear();
}

bool ListItemDictionary::OnMessage(CMessage& message) {
    if (m_FollowsListChanges && message.IsOfType(CItemAddedToVirtualArrayMessage::TypeId()))
        Clear();
    return false;
}
