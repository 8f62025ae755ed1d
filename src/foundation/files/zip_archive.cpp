/*
 * Serves the entries of an uncompressed zip archive as file streams, under names that begin with a
 * mount prefix. A scan reads the end record and then the central directory into m_Entries, kept in
 * the order of the data, and m_NameOrder, an index by name over the same objects; lookups and
 * searches scan on first need. The open archive file is shared: AcquireFile and Release count its
 * streams, and rewriting needs that count to be zero. A rewritten entry goes behind all others and
 * marks the archive dirty, after which Release or Flush has to write a new central directory.
 */
#include "foundation/files/zip_archive.h"

#include <algorithm>
#include <string>

#include "foundation/files/dos_time.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/files/path_text.h"
#include "foundation/files/zip_records.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/fatal_error.h"
#include "foundation/system/system_queries.h"

namespace {

constexpr OpenFlags kArchiveFileFlags = kOpenArchiveFile | kOpenRead;
constexpr std::uint32_t kMaxZipEntries = 0xFFFF;  // the end record counts in 16 bits

char FoldPathChar(char c) {
    return c == '\\' ? '/' : FoldToLower(c);
}

// Names compare without regard to case, and "\" equals "/", so that any spelling of a path finds
// its entry; sorting and searching must use this same order.
int ComparePathNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = FoldPathChar(a[i]);
        const char y = FoldPathChar(b[i]);
        // Compared as unsigned, bytes from 0x80 up sort after ASCII whether or not char is signed
        // on the platform.
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    // A name that is a prefix of another sorts before it, so the entries below a folder follow the
    // folder's own name in one run, which Enumerate relies on.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           ComparePathNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           ComparePathNoCase(text.substr(text.size() - suffix.size()), suffix) == 0;
}

// The length includes the separator: "mods/x/a.txt" gives 7, and a name without a folder gives 0.
std::size_t FolderPartLength(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

bool ReadExactly(CFileBuf& file, void* buffer, std::uint32_t n) {
    return file.Read(buffer, n) == n;
}

// Reads at the current position and moves past the 4 bytes; value is left alone when the read
// falls short.
bool ReadU32At(CFileBuf& file, std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!ReadExactly(file, bytes, 4))
        return false;
    value = ZipFieldReader(bytes).U32();
    return true;
}

bool WriteAll(CFileBuf& file, const std::vector<std::uint8_t>& bytes) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    return file.Write(bytes.data(), n) == n;
}

}  // namespace

std::string_view ZipEntry::StoredName() const {
    // The name is the mount prefix plus the stored name, and record.nameLength counts the stored
    // part alone. With "mods/x/a.txt" and a nameLength of 5, the view starts at 12 - 5 = 7. Code
    // that changes one of the two must change the other.
    return std::string_view(name).substr(name.size() - record.nameLength);
}

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive() {
    ReleaseAll();
}

// Writes nothing: a pending central directory is dropped here, since writing it is the work of
// Release and Flush. The entries are destroyed, so no ZipEntry pointer or reference may be used
// afterwards. Path, prefix, flags and m_KeepOpen survive, which lets Scan begin with this call.
void ZipArchive::ReleaseAll() {
    if (m_File)
        m_File->Close();
    m_File.reset();
    m_Entries.clear();
    m_NameOrder.clear();
    m_Scanned = false;
    m_Dirty = false;
    m_OpenStreams = 0;
}

bool ZipArchive::Init(std::string_view path, bool writable, std::string_view mountPath,
                      bool deferScan, OpenFlags flags) {
    ReleaseAll();
    m_Path = path;
    // The prefix is put before the stored names as it is, so a mount path has to bring its own
    // final separator. "/" stands for no prefix, which leaves the stored names unchanged.
    m_MountPrefix = mountPath == "/" ? std::string() : std::string(mountPath);
    m_Writable = writable;
    m_Flags = flags;
    // A default for the signature that WriteCentralDirectory writes; ReadEndRecord replaces it by
    // the one the archive carries.
    m_EndSignature = kZipEndSignature;
    // A deferred archive reports success without touching its file; a bad one shows up later, in
    // EnsureScanned.
    if (deferScan)
        return true;
    // Has to be set before Scan, which otherwise closes the file again at its end.
    m_KeepOpen = true;
    return Scan();
}

// A file that is already open is reused in whatever mode it has, so a handle opened for writing
// serves reads as well. After a failed open m_File is null, not a closed object.
bool ZipArchive::OpenArchiveFile() {
    if (m_File && m_File->IsOpen())
        return true;
    m_File = std::make_unique<CFileBuf>();
    if (CFile_Open(*m_File, m_Path, m_Flags | kArchiveFileFlags))
        return true;
    m_File.reset();
    return false;
}

bool ZipArchive::Scan() {
    ReleaseAll();
    if (!OpenArchiveFile())
        return false;
    std::uint32_t count = 0;
    std::uint32_t directoryOffset = 0;
    bool found = false;
    switch (ReadEndRecord(count, directoryOffset)) {
    case EndRecord::kFound:
        found = true;
        break;
    // A damaged record ends the scan; the walk is tried for a missing one alone.
    case EndRecord::kDamaged:
        break;
    case EndRecord::kMissing:
        // The walk starts where the test of the end record left the file: at its start only
        // when it is too short to hold an end record, else at its end, so that an archive whose
        // end record is not its last 22 bytes (one with a comment) is refused.
        found = WalkForDirectory(m_File->GetSize() < kZipEndRecordSize ? 0 : m_File->GetSize(),
                                 count, directoryOffset);
        break;
    }
    if (!found || !ReadDirectory(count, directoryOffset)) {
        // ReadDirectory may have entered some entries before it failed, and they must not remain
        // visible.
        ReleaseAll();
        return false;
    }
    m_Scanned = true;
    SortEntries();
    if (!m_KeepOpen) {
        m_File->Close();
        m_File.reset();
    }
    return true;
}

// The end record is the last 22 bytes; an archive comment is not supported.
ZipArchive::EndRecord ZipArchive::ReadEndRecord(std::uint32_t& count,
                                                std::uint32_t& directoryOffset) {
    // The size is tested first, since size - kZipEndRecordSize would wrap for a shorter file.
    const std::uint32_t size = m_File->GetSize();
    if (size < kZipEndRecordSize || !m_File->Seek(size - kZipEndRecordSize))
        return EndRecord::kMissing;
    std::uint8_t bytes[kZipEndRecordSize];
    if (!ReadExactly(*m_File, bytes, kZipEndRecordSize))
        return EndRecord::kMissing;
    ZipFieldReader in(bytes);
    const std::uint32_t signature = in.U32();
    if (signature != kZipEndSignature && signature != kZipEndSignatureVariant)
        return EndRecord::kMissing;
    // Kept so that a rewritten directory ends with the same signature variant as before.
    m_EndSignature = signature;
    // Skips the two disk numbers and the entry count of this disk; the total count comes next.
    in.U16();
    in.U16();
    in.U16();
    count = in.U16();
    const std::uint32_t directorySize = in.U32();
    directoryOffset = in.U32();
    if (directoryOffset == kZipNoDirectory)
        return EndRecord::kMissing;
    const std::uint32_t directoryEnd = size - kZipEndRecordSize;
    // The offset is checked first so that the subtraction cannot wrap, and no sum is formed that
    // could. In a file of 1000 bytes the directory must end by 978: offset 900 with size 78
    // passes, and with size 79 is damaged.
    if (directoryOffset > directoryEnd || directorySize > directoryEnd - directoryOffset)
        return EndRecord::kDamaged;
    return EndRecord::kFound;
}

// Without a usable end record the archive is walked from its start over the local headers to
// the central directory, whose records are then counted.
bool ZipArchive::WalkForDirectory(std::uint32_t start, std::uint32_t& count,
                                  std::uint32_t& directoryOffset) {
    if (!m_File->Seek(start))
        return false;
    std::uint32_t signature = 0;
    for (;;) {
        if (!ReadU32At(*m_File, signature))
            return false;
        if (signature != kZipLocalSignature)
            break;
        std::uint8_t fields[kZipLocalHeaderSize - 4];
        if (!ReadExactly(*m_File, fields, sizeof fields))
            return false;
        // The signature has already been read, so 14 bytes on lies the compressed size, followed
        // by the uncompressed size and the lengths of name and extra field.
        ZipFieldReader in(std::span<const std::uint8_t>(fields).subspan(14));
        const std::uint32_t packed = in.U32();
        in.U32();
        const std::uint32_t skip = in.U16() + in.U16() + packed;
        if (!m_File->Seek(m_File->Tell() + skip))
            return false;
    }
    if (signature != kZipCentralSignature)
        return false;
    // The signature just read belongs to the first central record, so the directory starts 4 bytes
    // back.
    directoryOffset = m_File->Tell() - 4;
    count = 0;
    while (signature == kZipCentralSignature) {
        std::uint8_t fields[kZipCentralFieldsSize];
        if (!ReadExactly(*m_File, fields, sizeof fields))
            return false;
        const ZipCentralRecord r = ParseCentralRecord(fields);
        if (!m_File->Seek(m_File->Tell() + r.nameLength + r.extraLength + r.commentLength) ||
            !ReadU32At(*m_File, signature))
            return false;
        ++count;
    }
    return signature == kZipEndSignature || signature == kZipEndSignatureVariant;
}

// Each turn starts with the record's signature already read and ends by reading the next one. An
// archive with a count of 0 whose first signature is an end record passes as valid and empty.
bool ZipArchive::ReadDirectory(std::uint32_t count, std::uint32_t directoryOffset) {
    const std::uint32_t size = m_File->GetSize();
    if (!m_File->Seek(directoryOffset))
        return false;
    m_Entries.reserve(count);
    std::uint32_t records = 0;
    std::uint32_t signature = 0;
    if (!ReadU32At(*m_File, signature))
        return false;
    while (signature == kZipCentralSignature && m_Entries.size() < count) {
        std::uint8_t fields[kZipCentralFieldsSize];
        if (!ReadExactly(*m_File, fields, sizeof fields))
            return false;
        auto entry = std::make_unique<ZipEntry>();
        entry->record = ParseCentralRecord(fields);
        const ZipCentralRecord& r = entry->record;
        // The entry streams need data that is stored as is, so a method other than 0 refuses the
        // whole archive, not just the entry.
        if (r.method != 0) {
            DString text;
            text.Format(
                "%s has been created using an unsupported type of compression.  All zip archives "
                "must be created with compression set to none or a type of compression supported "
                "by the game engine.",
                m_Path.c_str());
            // Archives come from players too, so the report is shown and the archive refused.
            ShowFatalError("Compressed Zip File Found", text.View());
            return false;
        }
        // Data has to begin before the directory, and stored data has equal sizes; a record that
        // breaks either rule refuses the archive.
        if (r.localOffset >= directoryOffset || r.compressedSize != r.uncompressedSize)
            return false;
        // The three variable fields follow the fixed part in this order and must be read in full,
        // even for an entry that is then refused, so that the next signature is found.
        std::string stored(r.nameLength, '\0');
        entry->extra.resize(r.extraLength);
        entry->comment.resize(r.commentLength);
        if (!ReadExactly(*m_File, stored.data(), r.nameLength) ||
            !ReadExactly(*m_File, entry->extra.data(), r.extraLength) ||
            !ReadExactly(*m_File, entry->comment.data(), r.commentLength))
            return false;
        // Refused entries count here but do not enter m_Entries, so the final comparison with the
        // declared count needs this separate number.
        ++records;
        // The test sees the stored name alone, before the prefix is added, because the prefix
        // comes from the caller of Init and may well be an absolute path.
        if (IsContentPath(stored)) {
            entry->name = m_MountPrefix + stored;
            m_Entries.push_back(std::move(entry));
        } else {
            RefuseEntry(stored);
        }
        if (!ReadU32At(*m_File, signature))
            return false;
    }
    if (signature == kZipCentralSignature && records == count)
        return m_File->Tell() <= size;
    return records == count &&
           (signature == kZipEndSignature || signature == kZipEndSignatureVariant);
}

// A name that would leave the archive's folder is never entered, so nothing derives a path from
// it; the other entries stay usable. The archive is no longer rewritten, since a new directory
// would lose the refused entry.
void ZipArchive::RefuseEntry(std::string_view stored) {
    // ReleaseAll does not restore this, so the archive stays read-only until the next Init.
    m_Writable = false;
    // Control bytes (a zero would end the text) are shown as "?".
    std::string shown(stored);
    // The test for c >= 0 spares bytes from 0x80 up, which are negative where char is signed.
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c >= 0 && c < ' '; }, '?');
    DString text;
    text.Format(
        "%s: the entry \"%s\" was left out, since its name leads out of the archive's "
        "folder\n",
        m_Path.c_str(), shown.c_str());
    DebugPrint(text.View());
}

// Both orders have to be rebuilt whenever a local offset changes. MoveEntryToEnd and
// WriteCentralDirectory take m_Entries.back() for the last data in the file, and FindEntry
// searches m_NameOrder by halves. Sorting moves the owning pointers and not the entries, so
// references to a ZipEntry stay valid.
void ZipArchive::SortEntries() {
    std::sort(m_Entries.begin(), m_Entries.end(), [](const auto& a, const auto& b) {
        return a->record.localOffset < b->record.localOffset;
    });
    m_NameOrder.clear();
    for (const auto& entry : m_Entries)
        m_NameOrder.push_back(entry.get());
    std::sort(m_NameOrder.begin(), m_NameOrder.end(), [](const ZipEntry* a, const ZipEntry* b) {
        return ComparePathNoCase(a->name, b->name) < 0;
    });
}

// Callers get no result to test: a failed scan ends in the fatal error. A scan replaces m_File and
// the entries, so this must run before either is used.
void ZipArchive::EnsureScanned() {
    if (m_Scanned || Scan())
        return;
    DString text;
    text.Format("There is something wrong with %s.  It may be an empty or damaged archive.",
                m_Path.c_str());
    ShowFatalErrorAndExit("FATAL ERROR IN ZIP", text.View());
}

// The lower bound is set even when nothing matches; Enumerate uses it as the start of a folder's
// run. If several entries have equal names the first in m_NameOrder is returned, and std::sort
// does not fix which one that is.
ZipEntry* ZipArchive::FindEntry(std::string_view name, std::uint32_t* lowerBound) {
    const auto at = std::lower_bound(m_NameOrder.begin(), m_NameOrder.end(), name,
                                     [](const ZipEntry* e, std::string_view key) {
                                         return ComparePathNoCase(e->name, key) < 0;
                                     });
    if (lowerBound != nullptr)
        *lowerBound = static_cast<std::uint32_t>(at - m_NameOrder.begin());
    if (at == m_NameOrder.end() || ComparePathNoCase((*at)->name, name) != 0)
        return nullptr;
    return *at;
}

// With allowShorter a search folder above the mount folder matches too: for the prefix
// "data/mod/", the folder "data/" is compared over 5 characters and passes. Without it a length of
// 5 is below 9 and fails at once.
bool ZipArchive::MatchesPrefix(std::string_view path, std::size_t length, bool allowShorter) const {
    if (!allowShorter && length < m_MountPrefix.size())
        return false;
    const std::size_t n = std::min({length, m_MountPrefix.size(), path.size()});
    return ComparePathNoCase(path.substr(0, n), std::string_view(m_MountPrefix).substr(0, n)) == 0;
}

bool ZipArchive::Exists(std::string_view path, OpenFlags) {
    EnsureScanned();
    return MatchesPrefix(path, FolderPartLength(path), false) && FindEntry(path) != nullptr;
}

// The data starts after the local header's own name and extra field, which may differ from the
// central record's.
bool ZipArchive::ReadDataStart(ZipEntry& entry) {
    // 0 means not yet read; a real start lies at least one local header into the file. The result
    // is cached, and the file must be open when it is not.
    if (entry.dataStart != 0)
        return true;
    std::uint8_t header[kZipLocalHeaderSize];
    if (!m_File->Seek(entry.record.localOffset) || !ReadExactly(*m_File, header, sizeof header))
        return false;
    ZipFieldReader in(header);
    if (in.U32() != kZipLocalSignature)
        return false;
    ZipFieldReader lengths(std::span<const std::uint8_t>(header).subspan(26));
    const std::uint32_t nameLength = lengths.U16();
    const std::uint32_t extraLength = lengths.U16();
    // Summed in 64 bits so that large offsets cannot wrap past the size check. An offset of 100
    // with a 5-byte name and no extra field gives 100 + 30 + 5 = 135.
    const std::uint64_t start =
        std::uint64_t{entry.record.localOffset} + kZipLocalHeaderSize + nameLength + extraLength;
    if (start + entry.record.compressedSize > m_File->GetSize())
        return false;
    entry.dataStart = static_cast<std::uint32_t>(start);
    return true;
}

// Needs dataStart, so ReadDataStart must have succeeded for the entry, and it may move the file
// position. The descriptor's signature is optional, hence the look at the file: data at 200 with
// 50 bytes ends at 250 without a descriptor, at 262 with an unsigned one and at 266 with a signed
// one.
std::uint32_t ZipArchive::EntryEnd(const ZipEntry& entry) {
    std::uint32_t end = entry.dataStart + entry.record.compressedSize;
    if (entry.record.flags & kZipHasDataDescriptor) {
        std::uint32_t signature = 0;
        constexpr std::uint32_t kDescriptorFields = 12;  // CRC and both sizes
        const bool signed_ = m_File->Seek(end) && ReadU32At(*m_File, signature) &&
                             signature == kZipDataDescriptorSignature;
        end += kDescriptorFields + (signed_ ? 4 : 0);
    }
    return end;
}

bool ZipArchive::OpenForWriting() {
    // Rewriting moves entries within the file, which would shift the data under a stream that is
    // still open.
    if (!m_Writable || m_OpenStreams != 0)
        return false;
    EnsureScanned();
    if (m_File && m_File->IsOpen() && (m_File->GetOpenFlags() & kOpenWrite))
        return true;
    // A handle open for reading is closed and replaced by one that can write; without kOpenCreate
    // the archive's contents are kept.
    if (m_File)
        m_File->Close();
    m_File = std::make_unique<CFileBuf>();
    if (CFile_Open(*m_File, m_Path, m_Flags | kArchiveFileFlags | kOpenWrite))
        return true;
    m_File.reset();
    return false;
}

// The stream is counted after the open has succeeded, so a failed call must not be paired with a
// Release.
bool ZipArchive::AcquireFile() {
    if (!OpenArchiveFile())
        return false;
    ++m_OpenStreams;
    return true;
}

// A dirty archive gets its directory as soon as a stream is released, and its writing handle is
// closed even under m_KeepOpen; the next open then goes back to reading. Otherwise the file is
// closed with the last stream, unless it is to be kept open.
void ZipArchive::Release() {
    if (m_OpenStreams > 0)
        --m_OpenStreams;
    const bool writing = m_File && m_File->IsOpen() && (m_File->GetOpenFlags() & kOpenWrite);
    if (m_Dirty && writing) {
        (void)WriteCentralDirectory();
        m_File->Close();
        m_File.reset();
    }
    if (m_OpenStreams == 0 && !m_KeepOpen && m_File) {
        m_File->Close();
        m_File.reset();
    }
}

// Acts on a writing handle alone; a file open for reading is left as it is.
void ZipArchive::Flush() {
    if (!m_File || !m_File->IsOpen() || !(m_File->GetOpenFlags() & kOpenWrite))
        return;
    if (m_Dirty)
        (void)WriteCentralDirectory();
    m_File->Close();
    m_File.reset();
}

// The entries after this one move down over it, and it goes last, where it may grow freely.
bool ZipArchive::MoveEntryToEnd(ZipEntry& entry) {
    // The data starts are needed before anything moves: the loop below subtracts the gap from each
    // of them, and an unread 0 would wrap. EntryEnd needs the last one as well.
    for (auto& e : m_Entries)
        if (!ReadDataStart(*e))
            return false;
    const auto at = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [&](const auto& e) { return e.get() == &entry; });
    // An entry that is already last keeps its offset and is rewritten in place.
    if (at + 1 == m_Entries.end())
        return true;
    const std::uint32_t gapStart = entry.record.localOffset;
    const std::uint32_t nextStart = (*(at + 1))->record.localOffset;
    const std::uint32_t lastEnd = EntryEnd(*m_Entries.back());
    // With the entry at 100, the next at 150 and the last data ending at 400, the 250 bytes from
    // 150 go to 100. The gap is 50, the next entry then starts at 100 and the moved one at 350.
    // The moved entry's old bytes are overwritten, so this suits an entry about to be rewritten.
    if (!m_File->MoveBytes(gapStart, nextStart, lastEnd - nextStart))
        return false;
    const std::uint32_t gap = nextStart - gapStart;
    for (auto e = at + 1; e != m_Entries.end(); ++e) {
        (*e)->record.localOffset -= gap;
        (*e)->dataStart -= gap;
    }
    // Its dataStart still holds the old place; OpenEntry sets it once the new header is written.
    entry.record.localOffset = lastEnd - gap;
    // The offsets have changed, so the entry has to become m_Entries.back() before the directory
    // is written.
    SortEntries();
    return true;
}

// Writes the stored name, without the mount prefix, and no extra field, so record.extraLength must
// be 0 by then.
bool ZipArchive::WriteLocalHeader(const ZipEntry& entry) {
    ZipFieldWriter out;
    ::WriteLocalHeader(out, entry.record);
    const std::string_view stored = entry.StoredName();
    out.Bytes(stored.data(), stored.size());
    return m_File->Seek(entry.record.localOffset) && WriteAll(*m_File, out.Get());
}

// The directory goes directly behind the last data, so the size in the last entry's record must be
// final before this runs. Everything is built in memory first and written in one piece; m_Dirty is
// cleared after the write has succeeded.
bool ZipArchive::WriteCentralDirectory() {
    // The count is narrowed to 16 bits below and would lose its upper part.
    if (m_Entries.size() > kMaxZipEntries)
        return false;
    std::uint32_t start = 0;
    if (!m_Entries.empty()) {
        if (!ReadDataStart(*m_Entries.back()))
            return false;
        start = EntryEnd(*m_Entries.back());
    }
    ZipFieldWriter out;
    for (const auto& entry : m_Entries) {
        ZipCentralRecord record = entry->record;
        // The lengths are taken from the bytes that are written, so that the record and the data
        // behind it agree.
        record.extraLength = static_cast<std::uint16_t>(entry->extra.size());
        record.commentLength = static_cast<std::uint16_t>(entry->comment.size());
        WriteCentralRecord(out, record);
        const std::string_view stored = entry->StoredName();
        out.Bytes(stored.data(), stored.size());
        out.Bytes(entry->extra.data(), entry->extra.size());
        out.Bytes(entry->comment.data(), entry->comment.size());
    }
    // Taken before the end record is added to the same buffer, since the end record is not part of
    // the directory's size.
    const std::uint32_t directorySize = out.Size();
    const auto count = static_cast<std::uint16_t>(m_Entries.size());
    out.U32(m_EndSignature);
    out.U16(0);
    out.U16(0);
    out.U16(count);
    out.U16(count);
    out.U32(directorySize);
    out.U32(start);
    out.U16(0);
    if (!m_File->Seek(start) || !WriteAll(*m_File, out.Get()))
        return false;
    // Cuts off what an older, longer archive left behind; ReadEndRecord expects the end record in
    // the very last bytes.
    m_File->SetSize(start + out.Size());
    m_Dirty = false;
    return true;
}

// kOpenCreate rewrites an entry that exists and does not add one: an unknown name gives null in
// either mode. Without that flag the entry is opened on the existing data.
std::unique_ptr<FileStream> ZipArchive::OpenEntry(std::string_view path, OpenFlags flags) {
    EnsureScanned();
    if (path.empty() || m_Entries.empty() || !MatchesPrefix(path, FolderPartLength(path), false))
        return nullptr;
    ZipEntry* entry = FindEntry(path);
    if (entry == nullptr)
        return nullptr;
    if ((flags & kOpenListedEntriesOnly) && !entry->listed)
        return nullptr;
    if (flags & kOpenCreate) {
        // The move comes before the header is written, as it decides the offset the header goes to
        // and frees the space behind the entry.
        if (!OpenForWriting() || !MoveEntryToEnd(*entry))
            return nullptr;
        ZipCentralRecord& r = entry->record;
        // The entry starts out empty.
        r.compressedSize = r.uncompressedSize = 0;
        GetDosNow(r.dosDate, r.dosTime);
        r.crc = 0;
        // The local header is written without an extra field, and the central record's copy is
        // dropped with it.
        r.extraLength = 0;
        entry->extra.clear();
        // The rewritten header carries the sizes, so no descriptor follows the data.
        r.flags &= static_cast<std::uint16_t>(~kZipHasDataDescriptor);
        if (!WriteLocalHeader(*entry))
            return nullptr;
        // Computed here because a cached value would still point behind the old header; the extra
        // field is gone, so just the name follows the fixed part.
        entry->dataStart = r.localOffset + kZipLocalHeaderSize + r.nameLength;
        // The new header may already lie over the old central directory, so a new one is due even
        // if nothing is written to the stream.
        m_Dirty = true;
    } else {
        if (!OpenArchiveFile() || !ReadDataStart(*entry))
            return nullptr;
    }
    auto stream = std::make_unique<ZipEntryReadStream>(*this, *entry, flags);
    if (!stream->Open())
        return nullptr;
    return stream;
}

// Names below the folder form one run in m_NameOrder, so each pass starts at the lower bound and
// stops at the first name outside it. There is one pass for each extension, and none when the
// search has no extensions.
void ZipArchive::Enumerate(FileListSink& sink, const FileSearchSpec& search) {
    EnsureScanned();
    const std::string& folder = search.GetFolder();
    if (!MatchesPrefix(folder, folder.size(), true))
        return;
    for (std::uint32_t x = 0; x < search.GetExtensionCount(); ++x) {
        std::uint32_t first = 0;
        (void)FindEntry(folder, &first);
        std::string lastFolder;
        for (std::uint32_t i = first; i < m_NameOrder.size(); ++i) {
            ZipEntry& entry = *m_NameOrder[i];
            if (!StartsWithNoCase(entry.name, folder))
                break;
            if (search.GetKind() == SearchKind::kFiles)
                EnumerateFile(sink, search, search.GetExtension(x).View(), entry);
            else
                EnumerateFolders(sink, search, entry, lastFolder);
        }
    }
}

void ZipArchive::EnumerateFile(FileListSink& sink, const FileSearchSpec& search,
                               std::string_view extension, ZipEntry& entry) {
    const std::string_view name = entry.name;
    if (name.empty() || name.back() == '/')
        return;  // a folder record
    // The extension comes without its dot: for "a.txt" and "txt" the character at 5 - 3 - 1 = 1
    // has to be the dot. An empty extension accepts each file.
    if (!extension.empty() && !(EndsWithNoCase(name, extension) && name.size() > extension.size() &&
                                name[name.size() - extension.size() - 1] == '.'))
        return;
    const std::string_view below = name.substr(search.GetFolder().size());
    const std::size_t fileStart = FolderPartLength(below);
    if (search.GetMode() == SearchMode::kRecursive) {
        // A folder below the search folder whose name begins with "-" hides its files.
        for (std::size_t at = 0; at < fileStart; ++at)
            if ((at == 0 || below[at - 1] == '/') && below[at] == '-')
                return;
    }
    const std::string_view listed =
        search.IsNamesOnly() ? name.substr(FolderPartLength(name)) : name;
    const std::uint64_t time = DosToFileTime(entry.record.dosDate, entry.record.dosTime);
    // OpenEntry checks this mark under kOpenListedEntriesOnly; it holds the answer of the latest
    // AddFile for the entry.
    entry.listed = AddFile(sink, listed, entry.record.uncompressedSize, time);
}

// Derives folders from the entry's path, so a folder without a record of its own is found too. For
// the folder "maps/" and "maps/a/b/x.bsp", base is 5 and folderEnd 9, which gives "a" and then
// "b"; the file name is not reached.
void ZipArchive::EnumerateFolders(FileListSink& sink, const FileSearchSpec& search,
                                  const ZipEntry& entry, std::string& lastFolder) {
    const std::string_view name = entry.name;
    const std::size_t base = search.GetFolder().size();
    const std::size_t folderEnd = FolderPartLength(name);
    for (std::size_t start = base; start < folderEnd;) {
        const std::size_t end = name.find('/', start);
        const std::string_view component = name.substr(start, end - start);
        if (search.GetMode() == SearchMode::kRecursive && component.starts_with("-"))
            return;
        // A folder that fails the name prefix is not listed, but a recursive search still goes on
        // to the folders below it.
        if (StartsWithNoCase(component, search.GetNamePrefix())) {
            const std::string_view full = name.substr(0, end);
            const std::string_view listed = search.IsNamesOnly() ? component : full;
            // Name order brings the entries of one folder together, so comparing with the folder
            // listed last drops direct repeats.
            if (ComparePathNoCase(listed, lastFolder) != 0) {
                AddFile(sink, listed, 0, 0);
                lastFolder = listed;
            }
        }
        if (search.GetMode() == SearchMode::kThisFolderOnly)
            return;
        start = end + 1;
    }
}
