#pragma once
// Stored (uncompressed) zip archives mounted into the data files. A ZipArchive knows the entries
// of one archive file by name and opens them as streams; an archive mounted under a folder can be
// rewritten in place: an entry opened for writing moves to the end of the archive, and the central
// directory is written anew when the last stream closes. ZipEntryWriteStream appends a new entry
// to an archive. Besides the standard end signature the archives may carry the variant 0x06055A4B.
// An entry whose name would lead out of the archive's folder (IsContentPath) is left out with a
// line in the log, and its archive is then never rewritten, so that the entry's bytes survive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_stream.h"
#include "foundation/files/open_flags.h"

class FileListSink;
class FileSearchSpec;

constexpr std::uint32_t kZipLocalSignature = 0x04034B50;
constexpr std::uint32_t kZipCentralSignature = 0x02014B50;
constexpr std::uint32_t kZipEndSignature = 0x06054B50;
constexpr std::uint32_t kZipEndSignatureVariant = 0x06055A4B;

// The fields of a central directory record after its signature, in stored order.
struct ZipCentralRecord {
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::uint16_t commentLength = 0;
    std::uint16_t diskNumber = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localOffset = 0;
};

struct ZipEntry {
    std::string name;  // the mount prefix, then the stored name
    ZipCentralRecord record;
    std::string extra;    // the central record's extra field and comment, written back as they
    std::string comment;  // were when the directory is rewritten
    std::uint32_t dataStart = 0;  // from the local header itself; 0 until known
    bool listed = false;          // a file search has put the entry in a list

    [[nodiscard]] std::string_view StoredName() const;
};

class ZipArchive {
public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The mount path ends in "/" ("/" alone mounts at the root). Without defer scan the archive
    // is read now and its file stays open.
    [[nodiscard]] bool Init(std::string_view path, bool writable, std::string_view mountPath,
                            bool deferScan, OpenFlags flags);
    [[nodiscard]] bool Scan();
    // A deferred archive that fails its first scan is a fatal data error.
    void EnsureScanned();

    [[nodiscard]] ZipEntry* FindEntry(std::string_view name, std::uint32_t* lowerBound = nullptr);
    [[nodiscard]] bool MatchesPrefix(std::string_view path, std::size_t length,
                                     bool allowShorter) const;
    [[nodiscard]] bool Exists(std::string_view path, OpenFlags flags);
    [[nodiscard]] std::unique_ptr<FileStream> OpenEntry(std::string_view path, OpenFlags flags);
    [[nodiscard]] bool OpenForWriting();
    // Called by a closing entry stream that shares the archive file.
    void Release();
    void Flush();
    [[nodiscard]] bool AcquireFile();
    void Enumerate(FileListSink& sink, const FileSearchSpec& search);

    [[nodiscard]] const std::string& GetPath() const { return m_Path; }
    [[nodiscard]] const std::string& GetMountPrefix() const { return m_MountPrefix; }
    [[nodiscard]] bool IsWritable() const { return m_Writable; }
    [[nodiscard]] OpenFlags GetFlags() const { return m_Flags; }
    [[nodiscard]] std::uint32_t GetEndSignature() const { return m_EndSignature; }
    [[nodiscard]] std::uint32_t GetEntryCount() const {
        return static_cast<std::uint32_t>(m_Entries.size());
    }
    // Entries in the order of their local headers.
    [[nodiscard]] const ZipEntry& GetEntry(std::uint32_t i) const { return *m_Entries[i]; }

private:
    friend class ZipEntryReadStream;

    void ReleaseAll();
    [[nodiscard]] bool OpenArchiveFile();
    enum class EndRecord { kFound, kMissing, kDamaged };
    [[nodiscard]] EndRecord ReadEndRecord(std::uint32_t& count, std::uint32_t& directoryOffset);
    [[nodiscard]] bool WalkForDirectory(std::uint32_t start, std::uint32_t& count,
                                        std::uint32_t& directoryOffset);
    [[nodiscard]] bool ReadDirectory(std::uint32_t count, std::uint32_t directoryOffset);
    void RefuseEntry(std::string_view stored);
    [[nodiscard]] bool ReadDataStart(ZipEntry& entry);
    [[nodiscard]] std::uint32_t EntryEnd(const ZipEntry& entry);
    void SortEntries();
    [[nodiscard]] bool MoveEntryToEnd(ZipEntry& entry);
    [[nodiscard]] bool WriteLocalHeader(const ZipEntry& entry);
    [[nodiscard]] bool WriteCentralDirectory();
    void EnumerateFile(FileListSink& sink, const FileSearchSpec& search, std::string_view extension,
                       ZipEntry& entry);
    void EnumerateFolders(FileListSink& sink, const FileSearchSpec& search, const ZipEntry& entry,
                          std::string& lastFolder);

    bool m_Scanned = false;
    bool m_Dirty = false;
    bool m_KeepOpen = false;
    std::unique_ptr<CFileBuf> m_File;
    std::string m_Path;
    std::string m_MountPrefix;
    std::vector<std::unique_ptr<ZipEntry>> m_Entries;  // by local header offset
    std::vector<ZipEntry*> m_NameOrder;                // by name, without regard to case
    std::uint32_t m_OpenStreams = 0;
    OpenFlags m_Flags = 0;
    std::uint32_t m_EndSignature = kZipEndSignature;
    bool m_Writable = false;
};

// One stored entry, read (and for a rewrite, written) in place in its archive file.
class ZipEntryReadStream : public FileStream {
public:
    ZipEntryReadStream(ZipArchive& archive, ZipEntry& entry, OpenFlags flags);
    ~ZipEntryReadStream() override;

    // Opens the private archive handle (kOpenPrivateArchiveHandle) or shares the archive's.
    [[nodiscard]] bool Open();

    std::uint32_t Write(const void* data, std::uint32_t n) override;
    std::uint32_t Read(void* buffer, std::uint32_t n) override;
    bool SeekRelative(std::int32_t delta) override;
    bool Seek(std::uint32_t position) override;
    [[nodiscard]] std::uint32_t Tell() override;
    [[nodiscard]] std::uint32_t GetSize() override;
    void SetSize(std::uint32_t n) override;
    bool Close() override;

private:
    [[nodiscard]] CFileBuf* ArchiveFile();
    [[nodiscard]] std::uint32_t DataEnd() const;

    bool m_OwnHandle;
    std::uint32_t m_Position = 0;  // absolute, in the archive file
    ZipEntry* m_Entry;
    std::unique_ptr<CFileBuf> m_PrivateFile;
    ZipArchive* m_Archive;
    OpenFlags m_Flags;
    bool m_Shared = false;
};

// A new stored entry appended to an archive: its data goes where the central directory was, and
// the directory with one more record follows at close.
class ZipEntryWriteStream : public FileStream {
public:
    ZipEntryWriteStream();
    ~ZipEntryWriteStream() override;

    [[nodiscard]] bool Open(std::string_view archivePath, std::string_view entryName);

    std::uint32_t Write(const void* data, std::uint32_t n) override;
    std::uint32_t Read(void* buffer, std::uint32_t n) override;
    bool SeekRelative(std::int32_t delta) override;
    bool Seek(std::uint32_t position) override;
    [[nodiscard]] std::uint32_t Tell() override;
    [[nodiscard]] std::uint32_t GetSize() override;
    void SetSize(std::uint32_t n) override;
    bool Close() override;

private:
    CFileBuf m_File;
    std::string m_EntryName;
    std::vector<std::uint8_t> m_SavedDirectory;
    std::uint16_t m_Disk = 0;
    std::uint16_t m_DirectoryDisk = 0;
    std::uint16_t m_Entries = 0;
    std::uint16_t m_TotalEntries = 0;
    std::uint32_t m_DirectorySize = 0;
    std::uint32_t m_DirectoryOffset = 0;
    std::uint16_t m_CommentLength = 0;
    std::uint32_t m_LocalOffset = 0;
    std::uint32_t m_DataStart = 0;
};

[[nodiscard]] std::unique_ptr<ZipEntryWriteStream> CreateZipEntryWriter(
    std::string_view archivePath, std::string_view entryName);
