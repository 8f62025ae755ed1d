#pragma once
// CObjectFileBuf is the file that object text files are read from and written to: a CFileBuf
// with the state that a read or write of objects keeps across the nested objects of one file,
// such as whether the file carries object IDs and whether default values are written.

#include "foundation/files/file_buf.h"

class CObjectFileBuf : public CFileBuf {
public:
    CObjectFileBuf() = default;
    explicit CObjectFileBuf(bool usesObjectIds) : m_UsesObjectIds(usesObjectIds) {}

    bool UsesObjectIds() const { return m_UsesObjectIds; }
    void SetUsesObjectIds(bool uses) { m_UsesObjectIds = uses; }
    // While set, the writer writes values equal to their defaults.
    bool WritesDefaults() const { return m_WritesDefaults; }
    void SetWritesDefaults(bool writes) { m_WritesDefaults = writes; }

private:
    bool m_UsesObjectIds = false;
    bool m_WritesDefaults = false;
};
