/*
 * Streams over the stored entries of a zip archive. ZipEntryReadStream works in place on an
 * existing entry, through the archive's shared file or a handle of its own, and keeps the entry's
 * record in step with what is written. ZipEntryWriteStream saves the old central directory in
 * memory, puts a new entry where it stood and writes the directory back behind the data. Open
 * comes first; Close finishes CRC, header and, for an appended entry, the directory, and both
 * destructors call it.
 */
#include <algorithm>
#include <vector>

#include "foundation/files/crc32.h"
#include "foundation/files/file_open.h"
#include "foundation/files/zip_archive.h"
#include "foundation/files/zip_records.h"

namespace {

constexpr OpenFlags kArchiveFileFlags = kOpenArchiveFile | kOpenRead;
constexpr OpenFlags kAppendArchiveFlags = kOpenPathAsGiven | kOpenRead | kOpenWrite;
constexpr std::uint16_t kAppendedVersionMadeBy = 0x2A;
constexpr std::uint16_t kStoredVersionNeeded = 10;

bool WriteAll(CFileBuf& file, const std::vector<std::uint8_t>& bytes) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    return file.Write(bytes.data(), n) == n;
}

}  // namespace

ZipEntryReadStream::ZipEntryReadStream(ZipArchive& archive, ZipEntry& entry, OpenFlags flags)
    : m_OwnHandle((flags & kOpenPrivateArchiveHandle) != 0),
      m_Position(entry.dataStart),
      m_Entry(&entry),
      m_Archive(&archive),
      m_Flags(flags) {}

ZipEntryReadStream::~ZipEntryReadStream() {
    Close();
}

bool ZipEntryReadStream::Open() {
    if (m_OwnHandle) {
        m_PrivateFile = std::make_unique<CFileBuf>();
        if (!CFile_Open(*m_PrivateFile, m_Archive->GetPath(),
                        m_Archive->GetFlags() | kArchiveFileFlags)) {
            m_PrivateFile.reset();
            // With m_Entry cleared, reads, writes and seeks fail and Close writes no header, so a
            // failed Open leaves the entry alone.
            m_Entry = nullptr;
            return false;
        }
        return true;
    }
    // A successful acquire is paired with one Release in Close; m_Shared remembers that it is
    // owed.
    m_Shared = m_Archive->AcquireFile();
    if (!m_Shared)
        m_Entry = nullptr;
    return m_Shared;
}

CFileBuf* ZipEntryReadStream::ArchiveFile() {
    if (m_Entry == nullptr)
        return nullptr;
    return m_OwnHandle ? m_PrivateFile.get() : m_Archive->m_File.get();
}

std::uint32_t ZipEntryReadStream::DataEnd() const {
    return m_Entry->dataStart + m_Entry->record.uncompressedSize;
}

std::uint32_t ZipEntryReadStream::Read(void* buffer, std::uint32_t n) {
    CFileBuf* file = ArchiveFile();
    // Streams sharing the archive file also share its position, so it is set anew before each
    // transfer. With dataStart 100, size 50 and position 140, a read of 20 is cut to the 10 bytes
    // left.
    if (file == nullptr || m_Position >= DataEnd() || !file->Seek(m_Position))
        return 0;
    const std::uint32_t got = file->Read(buffer, std::min(n, DataEnd() - m_Position));
    m_Position += got;
    return got;
}

std::uint32_t ZipEntryReadStream::Write(const void* data, std::uint32_t n) {
    CFileBuf* file = ArchiveFile();
    if (file == nullptr || !file->Seek(m_Position)) {
        MarkFailed();
        return 0;
    }
    const std::uint32_t written = file->Write(data, n);
    if (written != n)
        MarkFailed();
    m_Position += written;
    // Writes are not cut at the old end: with dataStart 100, size 50 and position 140, writing 20
    // bytes gives size 60. Both sizes stay equal because the data is stored.
    const std::uint32_t size = m_Position - m_Entry->dataStart;
    if (size > m_Entry->record.uncompressedSize)
        m_Entry->record.uncompressedSize = m_Entry->record.compressedSize = size;
    return written;
}

bool ZipEntryReadStream::SeekRelative(std::int32_t delta) {
    if (m_Entry == nullptr)
        return false;
    // The sum is taken in 64 bits so that it cannot wrap. The end itself is refused here, while
    // Seek accepts position == size.
    const std::int64_t target = std::int64_t{m_Position} + delta;
    if (target < m_Entry->dataStart || target >= DataEnd())
        return false;
    m_Position = static_cast<std::uint32_t>(target);
    return true;
}

bool ZipEntryReadStream::Seek(std::uint32_t position) {
    if (m_Entry == nullptr || position > m_Entry->record.uncompressedSize)
        return false;
    m_Position = m_Entry->dataStart + position;
    return true;
}

std::uint32_t ZipEntryReadStream::Tell() {
    return m_Entry ? m_Position - m_Entry->dataStart : 0xFFFFFFFFu;
}

std::uint32_t ZipEntryReadStream::GetSize() {
    return m_Entry ? m_Entry->record.uncompressedSize : 0xFFFFFFFFu;
}

void ZipEntryReadStream::SetSize(std::uint32_t n) {
    if (m_Entry == nullptr)
        return;
    // Only the record changes here, not the archive file. It must change first, as DataEnd below
    // uses the new size.
    m_Entry->record.uncompressedSize = m_Entry->record.compressedSize = n;
    m_Position = std::min(m_Position, DataEnd());
}

// A rewritten entry gets the CRC of its data and a local header with its final sizes.
bool ZipEntryReadStream::Close() {
    if (m_Entry == nullptr)
        return FileStream::Close();
    bool ok = !HasFailed();
    if (m_Flags & kOpenWrite) {
        // The CRC is computed by reading this stream, so m_Entry must still be set, and the header
        // needs the finished CRC.
        m_Entry->record.crc = StreamCrc32(*this);
        ok = m_Archive->WriteLocalHeader(*m_Entry) && ok;
    }
    m_Entry = nullptr;
    if (m_OwnHandle) {
        ok = m_PrivateFile->Close() && ok;
        m_PrivateFile.reset();
    } else if (m_Shared) {
        m_Shared = false;
        // Release comes after the record is final, since the last release can make the archive
        // write its central directory.
        m_Archive->Release();
    }
    return FileStream::Close() && ok;
}

ZipEntryWriteStream::ZipEntryWriteStream() = default;

ZipEntryWriteStream::~ZipEntryWriteStream() {
    Close();
}

bool ZipEntryWriteStream::Open(std::string_view archivePath, std::string_view entryName) {
    m_EntryName = entryName;
    if (m_EntryName.size() > 0xFFFF || !CFile_Open(m_File, archivePath, kAppendArchiveFlags))
        return false;
    const std::uint32_t size = m_File.GetSize();
    std::uint8_t end[kZipEndRecordSize];
    // The end record is looked for only in the last 22 bytes, without a search back over an
    // archive comment.
    if (size < kZipEndRecordSize || !m_File.Seek(size - kZipEndRecordSize) ||
        m_File.Read(end, sizeof end) != sizeof end) {
        m_File.Close();
        return false;
    }
    ZipFieldReader in(end);
    const std::uint32_t signature = in.U32();
    m_Disk = in.U16();
    m_DirectoryDisk = in.U16();
    m_Entries = in.U16();
    m_TotalEntries = in.U16();
    m_DirectorySize = in.U32();
    m_DirectoryOffset = in.U32();
    m_CommentLength = in.U16();
    const std::uint32_t directoryEnd = size - kZipEndRecordSize;
    // Subtracting keeps the range check from wrapping: in a file of 1000 bytes directoryEnd is
    // 978, so a directory at 900 may hold at most 78 bytes. A count of 0xFFFF is refused because
    // Close stores one more in 16 bits.
    if ((signature != kZipEndSignature && signature != kZipEndSignatureVariant) ||
        m_DirectoryOffset > directoryEnd || m_DirectorySize > directoryEnd - m_DirectoryOffset ||
        m_TotalEntries == 0xFFFF) {
        m_File.Close();
        return false;
    }
    // The directory must be in memory before the new local header overwrites it below.
    m_SavedDirectory.resize(m_DirectorySize);
    if (!m_File.Seek(m_DirectoryOffset) ||
        m_File.Read(m_SavedDirectory.data(), m_DirectorySize) != m_DirectorySize) {
        m_File.Close();
        return false;
    }
    m_LocalOffset = m_DirectoryOffset;
    // Sizes and CRC are still 0, but the header's length is final, so Close can overwrite it
    // without moving the data.
    ZipCentralRecord record;
    record.versionNeeded = kStoredVersionNeeded;
    record.nameLength = static_cast<std::uint16_t>(m_EntryName.size());
    ZipFieldWriter header;
    WriteLocalHeader(header, record);
    header.Bytes(m_EntryName.data(), m_EntryName.size());
    if (!m_File.Seek(m_LocalOffset) || !WriteAll(m_File, header.Get())) {
        m_File.Close();
        return false;
    }
    // A header at 900 with a 5 byte name puts the data at 900 + 30 + 5 = 935. Cutting the file
    // there removes the rest of the old directory, so GetSize counts entry data alone.
    m_DataStart = m_LocalOffset + header.Size();
    m_File.SetSize(m_DataStart);
    return true;
}

std::uint32_t ZipEntryWriteStream::Write(const void* data, std::uint32_t n) {
    const std::uint32_t written = m_File.Write(data, n);
    if (written != n)
        MarkFailed();
    return written;
}

std::uint32_t ZipEntryWriteStream::Read(void* buffer, std::uint32_t n) {
    return m_File.Read(buffer, n);
}

bool ZipEntryWriteStream::SeekRelative(std::int32_t delta) {
    return m_File.SeekRelative(delta);
}

bool ZipEntryWriteStream::Seek(std::uint32_t position) {
    return m_File.Seek(m_DataStart + position);
}

std::uint32_t ZipEntryWriteStream::Tell() {
    return m_File.Tell() - m_DataStart;
}

std::uint32_t ZipEntryWriteStream::GetSize() {
    return m_File.GetSize() - m_DataStart;
}

void ZipEntryWriteStream::SetSize(std::uint32_t n) {
    m_File.SetSize(m_DataStart + n);
}

// The entry's header gets its sizes and CRC; the old directory and one new record follow the
// data, closed by an end record with the variant signature.
bool ZipEntryWriteStream::Close() {
    if (!m_File.IsOpen())
        return FileStream::Close();
    bool ok = !HasFailed();
    // Size and CRC are taken while the file still ends with the entry's data; once the tail is
    // written, GetSize would count it too.
    const std::uint32_t size = GetSize();
    ZipCentralRecord record;
    record.versionMadeBy = kAppendedVersionMadeBy;
    record.versionNeeded = kStoredVersionNeeded;
    record.compressedSize = record.uncompressedSize = size;
    record.nameLength = static_cast<std::uint16_t>(m_EntryName.size());
    record.localOffset = m_LocalOffset;
    record.crc = StreamCrc32(*this);

    ZipFieldWriter header;
    WriteLocalHeader(header, record);
    // A failed step only clears ok, so the directory is still written back after it. The name
    // behind the header stays from Open.
    ok = m_File.Seek(m_LocalOffset) && WriteAll(m_File, header.Get()) && ok;

    const std::uint32_t directoryOffset = m_DataStart + size;
    ZipFieldWriter tail;
    // The old records go back byte for byte: no earlier entry has moved, so their offsets still
    // hold.
    tail.Bytes(m_SavedDirectory.data(), m_SavedDirectory.size());
    WriteCentralRecord(tail, record);
    tail.Bytes(m_EntryName.data(), m_EntryName.size());
    tail.U32(kZipEndSignatureVariant);
    tail.U16(m_Disk);
    tail.U16(m_DirectoryDisk);
    tail.U16(static_cast<std::uint16_t>(m_Entries + 1));
    tail.U16(static_cast<std::uint16_t>(m_TotalEntries + 1));
    // With 100 bytes of data at 935 and an old directory of 78, the new one starts at 1035 and
    // takes 78 + 46 + 5 = 129 bytes.
    tail.U32(m_DirectorySize + kZipCentralRecordSize + record.nameLength);
    tail.U32(directoryOffset);
    tail.U16(m_CommentLength);
    ok = m_File.Seek(directoryOffset) && WriteAll(m_File, tail.Get()) && ok;
    m_File.SetSize(directoryOffset + tail.Size());
    ok = m_File.Close() && ok;
    m_SavedDirectory.clear();
    return FileStream::Close() && ok;
}

std::unique_ptr<ZipEntryWriteStream> CreateZipEntryWriter(std::string_view archivePath,
                                                          std::string_view entryName) {
    auto stream = std::make_unique<ZipEntryWriteStream>();
    if (!stream->Open(archivePath, entryName))
        return nullptr;
    return stream;
}
