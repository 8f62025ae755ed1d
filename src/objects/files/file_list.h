#pragma once
// FileList: a named list of the files a search found, with their sizes and write times. Object
// libraries, the data-build log and the editor's browsers fill one through EnumerateFiles; the
// list owns its items.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/files/file_search.h"
#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"
#include "objects/lists/virtual_array.h"

struct FileListItem {
    DString name;
    std::uint32_t size = 0;
    std::uint64_t time = 0;
};

class FileList : public VirtualArray {
public:
    // Compares two names like strcmp; FileList::Sort takes one.
    using NameCompare = int (*)(const char* a, const char* b);

    FileList();
    ~FileList() override;

    [[nodiscard]] const char* GetName(std::uint32_t index) const override;
    DString& GetNameString(DString& out, std::uint32_t index) const override;
    [[nodiscard]] std::uint32_t GetCount() const override {
        return static_cast<std::uint32_t>(m_Items.size());
    }
    void Clear() override;

    void AddFileItem(std::string_view name, const FileInfo* info);
    // Without regard to case.
    [[nodiscard]] bool ContainsFile(std::string_view name) const;

    // Empties the list, then searches into it; answers the count.
    std::uint32_t Fill(const FileSearchSpec& search, OpenFlags flags);
    void GetItem(DString& out, std::uint32_t index) const;
    [[nodiscard]] const char* GetItemName(std::uint32_t index) const;
    [[nodiscard]] std::uint32_t GetItemSize(std::uint32_t index) const;
    [[nodiscard]] std::uint64_t GetItemTime(std::uint32_t index) const;
    // Removes "." and one of the search's extensions from the end of every name.
    void StripExtensions(const FileSearchSpec& search);
    // Removes the search's folder from the start of every name.
    void StripFolder(const FileSearchSpec& search);
    // By name, without regard to case when no comparison is given.
    void Sort(NameCompare compare = nullptr);

private:
    std::vector<std::unique_ptr<FileListItem>> m_Items;
};

// The older name of the same list, under which fonts and sounds list their files.
using FileNameList = FileList;

// Presents a FileList as the sink that a search fills.
class FileListSinkAdapter : public FileListSink {
public:
    explicit FileListSinkAdapter(FileList& list) : m_List(list) {}
    [[nodiscard]] std::uint32_t GetCount() const override { return m_List.GetCount(); }
    void Add(std::string_view name, const FileInfo* info) override {
        m_List.AddFileItem(name, info);
    }
    [[nodiscard]] bool Contains(std::string_view name) const override {
        return m_List.ContainsFile(name);
    }

private:
    FileList& m_List;
};

// Deletes the files directly in the folder (a path used as given), first clearing their
// read-only flag when asked.
void DeleteFilesInFolder(const DString& folder, bool clearReadOnly);
