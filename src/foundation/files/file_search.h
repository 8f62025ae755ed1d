#pragma once
// The file search over the data files: a FileSearchSpec says what to look for, EnumerateFiles
// walks the data folder on disk and then the mounted archives, and hands every name to a sink
// (a counter, a fixed table, or a FileList).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"

enum class SearchMode : std::uint32_t {
    kRecursiveAll = 0,  // into every folder
    kRecursive = 1,     // skipping folders whose name begins with "-"
    kThisFolderOnly = 2,
};

enum class SearchKind : std::uint32_t { kFiles = 0, kFolders = 1 };

class FileSearchSpec {
public:
    static constexpr std::uint32_t kMaxExtensions = 5;

    // Every file with one extension (a leading "." is dropped); mode and names-only stay.
    void InitFiles(std::string_view folder, std::string_view extension);
    // The sub-folders; with dash folders only those whose names begin with "-".
    void InitFolders(std::string_view folder, bool dashFolders);
    // A sixth extension is ignored.
    void AddExtension(std::string_view extension);

    void SetFolder(std::string_view folder) { m_Folder = folder; }
    void SetNamePrefix(std::string_view prefix) { m_NamePrefix = prefix; }
    void SetMode(SearchMode mode) { m_Mode = mode; }
    void SetKind(SearchKind kind) { m_Kind = kind; }
    void SetNamesOnly(bool namesOnly) { m_NamesOnly = namesOnly; }

    [[nodiscard]] SearchMode GetMode() const { return m_Mode; }
    [[nodiscard]] SearchKind GetKind() const { return m_Kind; }
    [[nodiscard]] bool IsNamesOnly() const { return m_NamesOnly; }
    [[nodiscard]] const std::string& GetFolder() const { return m_Folder; }
    [[nodiscard]] const std::string& GetNamePrefix() const { return m_NamePrefix; }
    [[nodiscard]] std::uint32_t GetExtensionCount() const { return m_ExtensionCount; }
    [[nodiscard]] const DString& GetExtension(std::uint32_t i) const { return m_Extensions[i]; }

private:
    SearchMode m_Mode = SearchMode::kRecursive;
    SearchKind m_Kind = SearchKind::kFiles;
    bool m_NamesOnly = false;
    std::string m_Folder;
    std::string m_NamePrefix;
    std::uint32_t m_ExtensionCount = 0;
    std::array<DString, kMaxExtensions> m_Extensions;
};

struct FileInfo {
    std::uint32_t size = 0;  // the low 32 bits; 0 for folders
    std::uint64_t time = 0;  // last write as a Windows file time; 0 for folders
};

// What a search fills.
class FileListSink {
public:
    virtual ~FileListSink() = default;
    [[nodiscard]] virtual std::uint32_t GetCount() const = 0;
    virtual void Add(std::string_view name, const FileInfo* info) = 0;
    [[nodiscard]] virtual bool Contains(std::string_view name) const = 0;
};

// The one way a search adds: false (and nothing added) when the sink holds the name already.
bool AddFile(FileListSink& sink, std::string_view name, std::uint32_t size, std::uint64_t time);

// Counts without storing, so that a table can be sized first.
class FileCounter : public FileListSink {
public:
    [[nodiscard]] std::uint32_t GetCount() const override { return m_Count; }
    void Add(std::string_view, const FileInfo*) override { ++m_Count; }
    [[nodiscard]] bool Contains(std::string_view) const override { return false; }

private:
    std::uint32_t m_Count = 0;
};

// Names in caller-owned slots of `stride` bytes, with optional u32 sizes at the same slots of
// a second area. A name longer than the maximum is a fatal data error.
class FixedNameTable : public FileListSink {
public:
    FixedNameTable(std::span<char> names, std::uint8_t* sizes, std::uint32_t stride,
                   std::uint32_t capacity, std::uint32_t maxNameLength);
    [[nodiscard]] std::uint32_t GetCount() const override { return m_Count; }
    void Add(std::string_view name, const FileInfo* info) override;
    [[nodiscard]] bool Contains(std::string_view name) const override;

private:
    std::uint32_t m_Count = 0;
    std::uint32_t m_Capacity;
    std::uint32_t m_Index = 0;
    std::uint32_t m_MaxNameLength;
    std::span<char> m_Names;
    std::uint8_t* m_Sizes;
    std::uint32_t m_Stride;
};

// Lists from the data folder on disk, then from the mounted archives; answers the sink's count.
std::uint32_t EnumerateFiles(FileListSink& sink, const FileSearchSpec& search, OpenFlags flags);
// The disk part of EnumerateFiles alone.
std::uint32_t EnumerateDiskFiles(FileListSink& sink, const FileSearchSpec& search, OpenFlags flags);
[[nodiscard]] std::uint32_t CountFiles(const FileSearchSpec& search, OpenFlags flags);
std::uint32_t ListFilesIntoTable(const FileSearchSpec& search, std::span<char> names,
                                 std::uint8_t* sizes, std::uint32_t stride, std::uint32_t capacity,
                                 OpenFlags flags);
