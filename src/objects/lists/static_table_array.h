#pragma once
// StaticTableArray is a read-only named list over a table in the program's constant data: records
// of a value, a name and an optional alternative name, ended by a record without a name. Small
// fixed choices (interpolation shapes, modes) are offered to the editor and files this way.

#include <cstdint>

#include "objects/lists/virtual_array.h"

struct StaticTableRecord {
    uint32_t value;
    const char* name;             // null ends the table
    const char* alternativeName;  // null when the item has none
};

class StaticTableArray : public VirtualArray {
public:
    // The table must outlive the list; it is counted once here.
    explicit StaticTableArray(const StaticTableRecord* records);

    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return m_Count; }
    uint32_t GetValue(uint32_t index) const { return m_Records[index].value; }

    // By C string: the hint, the names, then the alternative names, then the file-name parts.
    int Find(const char* name, int hint = kNoHint) const override;
    // Tables are looked up by C string; this form finds nothing.
    int Find(const DString& name, int hint = kNoHint) const override;

private:
    const StaticTableRecord* m_Records;
    uint32_t m_Count = 0;
};
