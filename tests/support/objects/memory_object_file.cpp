/*
 * Backs an object file with a memory stream, so the same handle can be written, rewound and read;
 * the two text queries move its position and then put it back.
 */
#include "support/objects/memory_object_file.h"

#include <memory>

#include "foundation/files/memory_stream.h"
#include "foundation/files/open_flags.h"
#include "objects/files/object_text_file.h"

namespace fixtures {

MemoryObjectFile::MemoryObjectFile(std::string_view text, bool usesObjectIds)
    : m_File(usesObjectIds) {
    (void)m_File.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead);
    m_File.Write(text.data(), static_cast<uint32_t>(text.size()));
    // Writing leaves the position at the end, where a reader would find nothing.
    m_File.Seek(0);
}

std::string MemoryObjectFile::Text() {
    uint32_t position = m_File.Tell();
    std::string text(m_File.GetSize(), '\0');
    m_File.Seek(0);
    m_File.Read(text.data(), static_cast<uint32_t>(text.size()));
    m_File.Seek(position);
    return text;
}

std::string MemoryObjectFile::Rest() {
    uint32_t position = m_File.Tell();
    // With 10 bytes in the file and the position at 4, this makes room for 6.
    std::string rest(m_File.GetSize() - position, '\0');
    m_File.Read(rest.data(), static_cast<uint32_t>(rest.size()));
    m_File.Seek(position);
    return rest;
}

std::string WrittenText(const CObject& object) {
    MemoryObjectFile file;
    WriteAscii(object, file.File());
    return file.Text();
}

}  // namespace fixtures
