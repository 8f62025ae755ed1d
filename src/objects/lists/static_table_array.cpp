/*
 * Serves a constant table as a list: the constructor counts the records before the null name, and
 * that count bounds the name lookups.
 */
#include "objects/lists/static_table_array.h"

#include "foundation/strings/narrow_text.h"

StaticTableArray::StaticTableArray(const StaticTableRecord* records) : m_Records(records) {
    while (records[m_Count].name != nullptr)
        ++m_Count;
}

const char* StaticTableArray::GetName(uint32_t index) const {
    return index < m_Count ? m_Records[index].name : nullptr;
}

DString& StaticTableArray::GetNameString(DString& out, uint32_t index) const {
    out = GetName(index);
    return out;
}

int StaticTableArray::Find(const char* name, int hint) const {
    if (hint >= 0 && static_cast<uint32_t>(hint) < m_Count &&
        CompareNoCaseText(m_Records[hint].name, name) == 0)
        return hint;
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (CompareNoCaseText(m_Records[i].name, name) == 0)
            return static_cast<int>(i);
    }
    // A separate pass, so a main name anywhere in the table beats an alternative name on an
    // earlier record.
    for (uint32_t i = 0; i < m_Count; ++i) {
        const char* alternative = m_Records[i].alternativeName;
        if (alternative != nullptr && CompareNoCaseText(alternative, name) == 0)
            return static_cast<int>(i);
    }
    // The last resort compares main names only; file-name parts of alternative names are not
    // tried.
    return FindFailing(name);
}

int StaticTableArray::Find(const DString&, int) const {
    return kNotFound;
}
