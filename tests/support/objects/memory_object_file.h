#pragma once
// An object file held in memory, for tests that read or write objects without touching a disk.

#include <string>
#include <string_view>

#include "objects/files/object_file_buf.h"

class CObject;

namespace fixtures {

class MemoryObjectFile {
public:
    // Holds the text, positioned at its start.
    explicit MemoryObjectFile(std::string_view text = {}, bool usesObjectIds = false);

    CObjectFileBuf& File() { return m_File; }
    // Everything written so far; the position is kept.
    std::string Text();
    // The rest of the file from the position.
    std::string Rest();

private:
    CObjectFileBuf m_File;
};

// The object's text form, as an object file without IDs holds it.
std::string WrittenText(const CObject& object);

}  // namespace fixtures
