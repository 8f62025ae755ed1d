/*
 * Finds files or folders by folder, name prefix and extension and hands their names to a sink. A
 * FileSearchSpec is filled first; EnumerateFiles then runs WalkDisk over the disk and afterwards
 * the archive tree, with the same sink for both. Since AddFile refuses a name the sink already
 * holds, the disk version of a file wins over one in an archive. The count answered is the sink's
 * total, so entries it held before the search are included.
 */
#include "foundation/files/file_search.h"

#include <algorithm>
#include <cstring>

#include "foundation/files/archive_tree.h"
#include "foundation/files/dos_time.h"
#include "foundation/files/file_open.h"
#include "foundation/files/path_text.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/fatal_error.h"
#include "foundation/system/system_queries.h"
#include "platform/file_system.h"

namespace {

constexpr char kZipExtension[] = "ZIP";
constexpr char kCacheFolder[] = "cache";

ProfileZone s_EnumerateZone("EnumerateFiles");
ProfileZone s_DiskZone("EnumerateFilesNormal");
ProfileZone s_ArchivesZone("EnumerateFilesZip");

std::string_view WithoutDot(std::string_view extension) {
    if (extension.starts_with("."))
        extension.remove_prefix(1);
    return extension;
}

// The sizes are compared first because std::equal reads as many characters from b as a holds.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldToLower(x) == FoldToLower(y);
           });
}

std::string JoinPath(std::string_view path, std::string_view name) {
    std::string joined(path);
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    joined += name;
    return joined;
}

// Keeps the separator, so a name can be appended directly: "maps/a/b" gives "maps/a/", and a path
// without a separator gives an empty view.
std::string_view FolderPart(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

// Zip files are never looked for inside the cache folders, which can be large.
bool SkipsCacheFolders(const FileSearchSpec& search) {
    // Once a second extension is added the cache folders are walked again, since they may hold
    // files of that kind.
    return search.GetKind() == SearchKind::kFiles && search.GetExtensionCount() == 1 &&
           EqualsNoCase(search.GetExtension(0).View(), kZipExtension);
}

// The host may hold "\" in a name, which reads as a separator here: a name that would then lead
// out of its folder is neither listed nor entered, since paths are made from what is listed.
bool IsListableName(std::string_view base, const platform::FolderEntry& entry) {
    if (IsContentPath(entry.name))
        return true;
    DString text;
    // The temporary string supplies the terminator that a string_view lacks, and it lives until
    // Format has returned.
    text.Format("%s: \"%s\" was left out, since its name leads out of the folder\n",
                base.empty() ? "." : std::string(base).c_str(), entry.name.c_str());
    DebugPrint(text.View());
    return false;
}

void WalkDisk(FileListSink& sink, const FileSearchSpec& search, std::string_view folder,
              std::size_t cut) {
    // The recursion below passes folders with their trailing separator, so base is then the whole
    // folder and base + name is an entry's full path.
    const std::string base(FolderPart(folder));
    const bool wantFolders = search.GetKind() == SearchKind::kFolders;
    // One pass per extension, all before any sub-folder is entered. With no extension set nothing
    // is listed, though the sub-folders are still walked.
    for (std::uint32_t x = 0; x < search.GetExtensionCount(); ++x) {
        const std::string_view extension = search.GetExtension(x).View();
        const std::string pattern = JoinPath(folder, search.GetNamePrefix() + "*") + "." +
                                    std::string(extension.empty() ? "*" : extension);
        for (const platform::FolderEntry& entry : platform::FindEntries(pattern)) {
            // The dot test also drops "." and "..". IsListableName comes last because it prints a
            // message, which should appear only for entries that were otherwise wanted.
            if (entry.name.starts_with(".") || entry.isFolder != wantFolders ||
                !IsListableName(base, entry))
                continue;
            const std::string path = base + entry.name;
            // Drops the data root from the listed name: with cut 5, "data/maps/a.txt" becomes
            // "maps/a.txt". The min keeps substr from throwing when the path is shorter than cut.
            const std::string_view listed =
                search.IsNamesOnly() ? std::string_view(entry.name)
                                     : std::string_view(path).substr(std::min(cut, path.size()));
            AddFile(sink, listed, static_cast<std::uint32_t>(entry.size),
                    entry.isFolder ? 0 : FileTimeFromHostTime(entry.writeTime));
        }
    }
    if (search.GetMode() == SearchMode::kThisFolderOnly)
        return;
    const bool skipCache = SkipsCacheFolders(search);
    for (const platform::FolderEntry& entry : platform::FindEntries(base + "*.")) {
        if (!entry.isFolder || entry.name.starts_with("."))
            continue;
        // This only stops the walk from entering such a folder; a search for folders has already
        // listed it in the loop above.
        if (search.GetMode() == SearchMode::kRecursive && entry.name.starts_with("-"))
            continue;
        if (skipCache && EqualsNoCase(entry.name, kCacheFolder))
            continue;
        if (!IsListableName(base, entry))
            continue;
        WalkDisk(sink, search, base + entry.name + "/", cut);
    }
}

}  // namespace

// Call this before SetNamePrefix and further AddExtension calls, because it clears the prefix and
// starts the extensions again from one.
void FileSearchSpec::InitFiles(std::string_view folder, std::string_view extension) {
    m_Kind = SearchKind::kFiles;
    m_NamePrefix.clear();
    m_Folder = folder;
    m_ExtensionCount = 0;
    AddExtension(extension);
}

// The empty extension is needed: it gives WalkDisk its one pass, with "*" in place of the
// extension. Without it no folder would be listed.
void FileSearchSpec::InitFolders(std::string_view folder, bool dashFolders) {
    m_Kind = SearchKind::kFolders;
    m_Folder = folder;
    m_NamePrefix = dashFolders ? "-" : "";
    m_ExtensionCount = 0;
    AddExtension("");
}

void FileSearchSpec::AddExtension(std::string_view extension) {
    if (m_ExtensionCount < kMaxExtensions)
        m_Extensions[m_ExtensionCount++] = DString(WithoutDot(extension));
}

bool AddFile(FileListSink& sink, std::string_view name, std::uint32_t size, std::uint64_t time) {
    if (sink.Contains(name))
        return false;
    // The info lives only for this call, so a sink that wants to keep it must copy it.
    const FileInfo info{size, time};
    sink.Add(name, &info);
    return true;
}

// An empty names span switches off the storing of names and with it the duplicate check; null
// sizes switch off the storing of sizes.
FixedNameTable::FixedNameTable(std::span<char> names, std::uint8_t* sizes, std::uint32_t stride,
                               std::uint32_t capacity, std::uint32_t maxNameLength)
    : m_Capacity(capacity),
      m_MaxNameLength(maxNameLength),
      m_Names(names),
      m_Sizes(sizes),
      m_Stride(stride) {}

void FixedNameTable::Add(std::string_view name, const FileInfo* info) {
    // Names beyond the capacity are dropped silently, before their length is looked at.
    if (m_Count == m_Capacity)
        return;
    // The product is made in size_t so that a large table does not wrap at 32 bits. With a stride
    // of 32 the fourth name starts at byte 96.
    const std::size_t slot = std::size_t{m_Index} * m_Stride;
    if (!m_Names.empty()) {
        // A maximum of 0 turns the check off, and longer names are then cut to fit the slot.
        if (m_MaxNameLength > 0 && name.size() > m_MaxNameLength) {
            DString text;
            text.Format("\"%s\" is an illegal file name because it is more than %d characters long",
                        std::string(name).c_str(), static_cast<int>(m_MaxNameLength));
            ShowFatalErrorAndExit("Illegal file name", text.View());
        }
        // A slot holds at most stride - 1 characters and its terminator.
        const std::size_t length = std::min<std::size_t>(name.size(), m_Stride - 1);
        // A slot that would run past the end of the span stays unwritten, but is still counted
        // below.
        if (slot + length < m_Names.size()) {
            std::memcpy(&m_Names[slot], name.data(), length);
            m_Names[slot + length] = 0;
        }
    }
    if (m_Sizes != nullptr) {
        // The size is copied bytewise because a slot need not be aligned for a 32-bit value. The
        // caller's area must have room for four bytes at each slot up to the capacity.
        const std::uint32_t size = info ? info->size : 0;
        std::memcpy(m_Sizes + slot, &size, sizeof size);
    }
    ++m_Count;
    ++m_Index;
}

// Compares without regard to case, by a linear scan, so each added name costs a pass over those
// before it. The strnlen bound keeps the read inside one slot.
bool FixedNameTable::Contains(std::string_view name) const {
    for (std::uint32_t i = 0; i < m_Count && !m_Names.empty(); ++i) {
        const char* stored = &m_Names[std::size_t{i} * m_Stride];
        if (EqualsNoCase(std::string_view(stored, strnlen(stored, m_Stride)), name))
            return true;
    }
    return false;
}

std::uint32_t EnumerateDiskFiles(FileListSink& sink, const FileSearchSpec& search,
                                 OpenFlags flags) {
    if (flags & kOpenPathAsGiven) {
        WalkDisk(sink, search, search.GetFolder(), 0);
    } else {
        // The cut must match what JoinPath puts in front: root "data" has no separator, so one is
        // added and the cut is 4 + 1 = 5; "data/" also gives 5, and an empty root gives 0.
        const std::string root = GetRootOf(search.GetFolder());
        const bool separated = !root.empty() && root.back() != '/' && root.back() != '\\';
        WalkDisk(sink, search, JoinPath(root, search.GetFolder()),
                 root.size() + (separated ? 1 : 0));
    }
    return sink.GetCount();
}

std::uint32_t EnumerateFiles(FileListSink& sink, const FileSearchSpec& search, OpenFlags flags) {
    ProfileZoneScope zone(s_EnumerateZone);
    {
        ProfileZoneScope disk(s_DiskZone);
        EnumerateDiskFiles(sink, search, flags);
    }
    // A path taken as given bypasses the data root, and the archives are left out as well.
    if (AreArchivesOn() && !(flags & kOpenPathAsGiven)) {
        ProfileZoneScope archives(s_ArchivesZone);
        GetArchiveTree().Enumerate(sink, search);
    }
    return sink.GetCount();
}

// FileCounter remembers no names, so a file present both on disk and in an archive can count twice
// while it takes one slot in a table. Treat the result as an upper bound when sizing.
std::uint32_t CountFiles(const FileSearchSpec& search, OpenFlags flags) {
    FileCounter counter;
    return EnumerateFiles(counter, search, flags);
}

std::uint32_t ListFilesIntoTable(const FileSearchSpec& search, std::span<char> names,
                                 std::uint8_t* sizes, std::uint32_t stride, std::uint32_t capacity,
                                 OpenFlags flags) {
    // The longest name is stride - 1, which leaves room for the terminator: with a stride of 16,
    // 15 characters fit and 16 end the program.
    FixedNameTable table(names, sizes, stride, capacity, stride - 1);
    return EnumerateFiles(table, search, flags);
}
