/*
 * Collects the files a search finds into items the list owns, and answers for them by index. Fill
 * empties the list and passes it through the sink adapter to EnumerateFiles, which adds the items.
 * Stripping and sorting then change names and order in place, so an index or name pointer taken
 * earlier may no longer match. DeleteFilesInFolder uses the names unstripped, as paths.
 */
#include "objects/files/file_list.h"

#include <algorithm>

#include "foundation/files/disk_queries.h"
#include "foundation/files/file_open.h"
#include "foundation/strings/narrow_text.h"
#include "platform/file_system.h"

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The length test comes first: without it a short text would make the pointer start before its
    // beginning.
    return text.size() >= suffix.size() &&
           CompareNoCaseTextN(text.data() + text.size() - suffix.size(), suffix.data(),
                              suffix.size()) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CompareNoCaseTextN(text.data(), prefix.data(), prefix.size()) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

}  // namespace

FileList::FileList() = default;
FileList::~FileList() = default;

const char* FileList::GetName(std::uint32_t index) const {
    // The pointer belongs to the item, so it must not be kept past Clear or a strip.
    return index < m_Items.size() ? m_Items[index]->name.CStr() : nullptr;
}

DString& FileList::GetNameString(DString& out, std::uint32_t index) const {
    if (index < m_Items.size())
        out = m_Items[index]->name;
    else
        out.Empty();
    return out;
}

void FileList::Clear() {
    m_Items.clear();
    SetSorted(false);
}

void FileList::AddFileItem(std::string_view name, const FileInfo* info) {
    auto item = std::make_unique<FileListItem>();
    item->name = DString(name);
    // Without info the size and time stay 0, which is also the answer for an index out of range.
    if (info != nullptr) {
        item->size = info->size;
        item->time = info->time;
    }
    m_Items.push_back(std::move(item));
    // An item added at the end can break the order.
    SetSorted(false);
}

bool FileList::ContainsFile(std::string_view name) const {
    return std::any_of(m_Items.begin(), m_Items.end(),
                       [&](const auto& item) { return EqualsNoCase(item->name.View(), name); });
}

std::uint32_t FileList::Fill(const FileSearchSpec& search, OpenFlags flags) {
    Clear();
    FileListSinkAdapter sink(*this);
    return EnumerateFiles(sink, search, flags);
}

void FileList::GetItem(DString& out, std::uint32_t index) const {
    GetNameString(out, index);
}

const char* FileList::GetItemName(std::uint32_t index) const {
    return GetName(index);
}

std::uint32_t FileList::GetItemSize(std::uint32_t index) const {
    return index < m_Items.size() ? m_Items[index]->size : 0;
}

std::uint64_t FileList::GetItemTime(std::uint32_t index) const {
    return index < m_Items.size() ? m_Items[index]->time : 0;
}

void FileList::StripExtensions(const FileSearchSpec& search) {
    for (auto& item : m_Items) {
        for (std::uint32_t x = 0; x < search.GetExtensionCount(); ++x) {
            const std::string dotted = "." + std::string(search.GetExtension(x).View());
            // The first extension that matches, in the search's order, is the only one removed:
            // with "gz" before "tar", "a.tar.gz" becomes "a.tar".
            if (EndsWithNoCase(item->name.View(), dotted)) {
                item->name =
                    item->name.Left(item->name.GetLength() - static_cast<int>(dotted.size()));
                break;
            }
        }
    }
}

// With the folder "levels/", "Levels/a.dat" becomes "a.dat"; a name that does not start with the
// folder stays whole.
void FileList::StripFolder(const FileSearchSpec& search) {
    const std::string& folder = search.GetFolder();
    for (auto& item : m_Items)
        if (StartsWithNoCase(item->name.View(), folder))
            item->name = item->name.Mid(static_cast<int>(folder.size()));
}

void FileList::Sort(NameCompare compare) {
    const NameCompare order = compare ? compare : CompareNoCaseText;
    std::sort(m_Items.begin(), m_Items.end(), [order](const auto& a, const auto& b) {
        // Testing for below 0 gives the strict order std::sort needs; names that compare equal may
        // end up in either order.
        return order(a->name.CStr(), b->name.CStr()) < 0;
    });
}

void DeleteFilesInFolder(const DString& folder, bool clearReadOnly) {
    FileSearchSpec search;
    DString base = folder;
    base += "/";
    search.InitFiles(base.View(), "");
    search.SetMode(SearchMode::kThisFolderOnly);
    FileList files;
    // The whole list is gathered before the first deletion, so the search never runs over a folder
    // that is changing.
    files.Fill(search, kOpenPathAsGiven);
    for (std::uint32_t i = 0; i < files.GetCount(); ++i) {
        const char* path = files.GetItemName(i);
        // Results are ignored so that one file that cannot be changed or deleted does not stop the
        // rest.
        if (clearReadOnly)
            (void)SetFileReadOnly(path, false);
        (void)DeleteDataFile(path, kOpenPathAsGiven);
    }
}
