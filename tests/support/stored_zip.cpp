/*
 * Builds a zip archive in memory in one pass over the entries. Each entry's local header, name and
 * data go straight to the archive, while its central record gathers in a second string that is
 * appended after the last entry, followed by the end record. Names are copied unchecked and data
 * is not compressed.
 */
#include "support/stored_zip.h"

#include <zlib.h>

#include <cstdint>

namespace fixtures {
namespace {

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so the signature 0x04034B50 comes out as the bytes 50 4B 03 04, "PK" and two
// numbers.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The fields that the local header and the central record share, from "version needed" on.
void PutCommonFields(std::string& out, std::uint32_t crc, std::size_t size, std::size_t nameSize) {
    constexpr std::uint32_t kVersionNeeded = 10;
    Put16(out, kVersionNeeded);
    Put16(out, 0);     // flags
    Put16(out, 0);     // stored
    Put16(out, 0);     // time
    Put16(out, 0x21);  // 1980-01-01
    Put32(out, crc);
    // Compressed and uncompressed size, equal because the data is stored.
    Put32(out, static_cast<std::uint32_t>(size));
    Put32(out, static_cast<std::uint32_t>(size));
    Put16(out, static_cast<std::uint32_t>(nameSize));
    Put16(out, 0);  // extra
}

}  // namespace

std::string MakeStoredZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string archive;
    std::string directory;
    for (const auto& [name, data] : entries) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Taken before the header is appended, as the central record must point at its first byte.
        // With a first entry "a" holding "hi", the second starts at 30 + 1 + 2 = 33.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        Put32(archive, 0x04034B50);
        PutCommonFields(archive, crc, data.size(), name.size());
        archive += name;
        archive += data;

        Put32(directory, 0x02014B50);
        Put16(directory, 20);  // made by
        PutCommonFields(directory, crc, data.size(), name.size());
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += name;
    }
    // Has to be read before the directory is appended; afterwards it would give the directory's
    // end.
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054B50);
    Put16(archive, 0);
    Put16(archive, 0);
    // Entries on this disk, then entries in total, the same for a single-disk archive. With no
    // entries both are 0 and the archive is just this 22-byte record.
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

}  // namespace fixtures
