/*
 * Collects file names from a search and hands them out one by one. m_Names keeps the stable
 * numbering that callers use as indexes, while m_Order holds indexes into it and is the part that
 * gets shuffled, sorted or rearranged. Load must fix the names first and derive the order from
 * them; GetNext then walks m_Order with m_Position, which is one past the entry last handed out.
 * The music list changes only how a name is found, and GetNext benefits through the virtual Find.
 */
#include "sound/file_play_list.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>

#include "foundation/files/file_search.h"
#include "foundation/math/random.h"
#include "foundation/strings/narrow_text.h"
#include "objects/files/folder_tree.h"

namespace {

// The placeholder that stands for no song at index 0.
constexpr std::string_view kNonePlaceholder = "!None";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return FoldToLower(a) == FoldToLower(b); });
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() &&
           StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view FileNamePart(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

void MoveElement(std::vector<std::uint32_t>& array, std::uint32_t destination,
                 std::uint32_t source) {
    if (destination == source || source >= array.size() || destination >= array.size())
        return;
    const auto at = [&](std::uint32_t i) { return array.begin() + static_cast<std::ptrdiff_t>(i); };
    // Rotating only the span between the two places keeps the others in sequence. With a b c d,
    // source 3 to destination 1 gives a d b c; source 0 to destination 3 gives b c d a.
    if (source > destination)
        std::rotate(at(destination), at(source), at(source) + 1);
    else
        std::rotate(at(source), at(source) + 1, at(destination) + 1);
}

// What the file search fills: names, each once without regard to case.
class FilePlayList::NameSink final : public FileListSink {
public:
    explicit NameSink(std::vector<DString>& names) : m_Names(names) {}
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }
    void Add(std::string_view name, const FileInfo*) override {
        // A view need not end in a null character, so a std::string copy supplies one.
        m_Names.emplace_back(std::string(name).c_str());
    }
    bool Contains(std::string_view name) const override {
        return std::any_of(m_Names.begin(), m_Names.end(), [&](const DString& listed) {
            return listed.CompareNoCase(std::string(name).c_str()) == 0;
        });
    }

private:
    std::vector<DString>& m_Names;
};

FilePlayList::FilePlayList() = default;
FilePlayList::~FilePlayList() = default;

std::uint32_t FilePlayList::Load(const FileSearchSpec& search, PlayOrder mode,
                                 NameComparison comparison, OpenFlags searchFlags) {
    m_Folder = search.GetFolder();
    m_Mode = mode;
    m_Names.clear();
    m_Order.clear();
    // The sorted modes leave this false, and the first GetNext then starts them at 0.
    m_PositionSet = false;
    m_LastHandedOut = -1;
    m_Loading = true;
    NameSink sink(m_Names);
    EnumerateFiles(sink, search, searchFlags);
    m_Loading = false;
    // The folder is cut only after the search, so Contains compares names in the form the search
    // gives them. With the folder "music/", "music/a.ogg" becomes "a.ogg"; a name that does not
    // start with the folder stays as it is.
    for (DString& name : m_Names) {
        if (StartsWithNoCase(name.View(), m_Folder))
            name = DString(std::string(name.View().substr(m_Folder.size())).c_str());
    }
    // Must precede the filling of m_Order, whose values are indexes into the final m_Names. Being
    // stable, it turns a, b, !None into !None, a, b.
    std::stable_partition(m_Names.begin(), m_Names.end(), [](const DString& name) {
        return StartsWithNoCase(FileNamePart(name.View()), kNonePlaceholder);
    });
    m_Order.resize(m_Names.size());
    std::iota(m_Order.begin(), m_Order.end(), 0u);
    switch (mode) {
    case PlayOrder::Found:
        m_Position = 0;
        m_PositionSet = true;
        break;
    case PlayOrder::Shuffled:
        Shuffle();
        break;
    case PlayOrder::SortedByName:
        SortOrder(nullptr);
        break;
    case PlayOrder::SortedByComparison:
        SortOrder(comparison);
        break;
    }
    // The tree is built from the finished names. A later load refills the same object, so a
    // pointer from GetFolderTree stays valid.
    if (m_FolderTree)
        m_FolderTree->Rebuild(*this);
    else
        m_FolderTree = std::make_unique<FolderTree>(*this);
    return GetCount();
}

void FilePlayList::Shuffle() {
    m_Position = 0;
    m_PositionSet = true;
    const auto count = static_cast<std::uint32_t>(m_Names.size());
    // Draws whole orders until the first entry differs from the last one handed out. After a load
    // that is -1, which matches no index, so one draw is enough. A single name could never differ
    // from itself, hence the test for at least 2.
    do {
        std::iota(m_Order.begin(), m_Order.end(), 0u);
        for (std::uint32_t i = 0; i < count; ++i)
            std::swap(m_Order[i], m_Order[GetRandom().Below(count)]);
    } while (count >= 2 && static_cast<std::int32_t>(m_Order[0]) == m_LastHandedOut);
}

void FilePlayList::SortOrder(NameComparison comparison) {
    // Only the indexes are sorted, so the numbering of the names stays. Equal names keep the order
    // in which they were found, and a null comparison falls back to ignoring case.
    std::stable_sort(m_Order.begin(), m_Order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (comparison != nullptr)
            return comparison(m_Names[a].CStr(), m_Names[b].CStr()) < 0;
        return m_Names[a].CompareNoCase(m_Names[b]) < 0;
    });
}

const char* FilePlayList::GetNext(const char* preferred) {
    if (m_Names.empty())
        return nullptr;
    const auto count = static_cast<std::uint32_t>(m_Order.size());
    // A round ends when the position reaches the count. Only a shuffled list gets a new order
    // here; the other modes repeat theirs, including any moves made for preferred names.
    if (!m_PositionSet || m_Position >= count) {
        if (m_Mode == PlayOrder::Shuffled)
            Shuffle();
        m_Position = 0;
        m_PositionSet = true;
    }
    if (preferred != nullptr && *preferred != '\0') {
        const int found = Find(preferred);
        const auto place =
            std::find(m_Order.begin(), m_Order.end(), static_cast<std::uint32_t>(found));
        // An unknown name, or an index outside the order, is ignored and the normal next entry
        // plays.
        if (found >= 0 && place != m_Order.end()) {
            const auto k = static_cast<std::uint32_t>(place - m_Order.begin());
            // Taking out an entry that has already played shifts the later ones down, so the
            // position follows. With order 3 1 4 2 and position 2, asking for 3 makes the position
            // 1 and the order 1 3 4 2; 3 is handed out and 4 is still next.
            if (k < m_Position)
                --m_Position;
            MoveElement(m_Order, m_Position, k);
        }
    }
    const std::uint32_t index = m_Order[m_Position++];
    m_LastHandedOut = static_cast<std::int32_t>(index);
    return m_Names[index].CStr();
}

const char* FilePlayList::JoinFolder(const char* name) {
    if (name == nullptr)
        return nullptr;
    // GetNextPath and GetPathAt share m_Path, so a call to either overwrites the text the other
    // returned.
    m_Path.SetPath(m_Folder.c_str(), name);
    return m_Path.CStr();
}

const char* FilePlayList::GetNextPath(const char* preferred) {
    return JoinFolder(GetNext(preferred));
}

const char* FilePlayList::GetCurrentName() const {
    // A position equal to the size is valid here: the last entry of the round has been handed out
    // and the next round has not begun.
    if (!m_PositionSet || m_Position == 0 || m_Position > m_Order.size())
        return nullptr;
    return m_Names[m_Order[m_Position - 1]].CStr();
}

const char* FilePlayList::GetNameAt(std::int32_t index) const {
    return index >= 0 ? GetName(static_cast<std::uint32_t>(index)) : nullptr;
}

const char* FilePlayList::GetPathAt(std::int32_t index) {
    return JoinFolder(GetNameAt(index));
}

const char* FilePlayList::GetName(uint32_t index) const {
    return index < m_Names.size() ? m_Names[index].CStr() : nullptr;
}

DString& FilePlayList::GetNameString(DString& out, uint32_t index) const {
    out = index < m_Names.size() ? m_Names[index] : DString();
    return out;
}

int MusicPlayList::Find(const char* name, int hint) const {
    return Find(DString(name), hint);
}

int MusicPlayList::Find(const DString& name, int hint) const {
    const int found = FilePlayList::Find(name, hint);
    if (found != kNotFound)
        return found;
    const std::string_view text = name.View();
    const std::pair<std::string_view, const char*> swaps[] = {{".wav", ".ogg"}, {".ogg", ".wav"}};
    // The two endings exclude each other, so at most one swap is tried: "Theme.wav" loses 4
    // characters and is looked up as "Theme.ogg".
    for (auto [from, to] : swaps) {
        if (!EndsWithNoCase(text, from))
            continue;
        std::string other(text.substr(0, text.size() - from.size()));
        other += to;
        const int swapped = FilePlayList::Find(DString(other.c_str()), hint);
        if (swapped != kNotFound)
            return swapped;
    }
    // Old names come last, so a file that is really in the list wins over an alias. Their indexes
    // refer to the list's numbering, not the play order, and Load does not clear them.
    for (const OldName& old : m_OldNames) {
        if (old.name.CompareNoCase(name) == 0)
            return static_cast<int>(old.index);
    }
    return kNotFound;
}

void MusicPlayList::AddOldName(const char* name, std::uint32_t index) {
    m_OldNames.push_back({DString(name), index});
}

MusicPlayList& GetMusicPlayList() {
    static MusicPlayList list;
    return list;
}
