/*
 * Offers file and folder operations that take either slash and any ASCII letter case on a host
 * whose names are case-sensitive. A caller's path first goes through ResolvePath, which finds the
 * spelling on the disk, and the POSIX call then works on the result. Names not found as written
 * are looked up in a process-wide cache of sorted folder listings behind a mutex, which ListFolder
 * also fills. A file counts as read-only when it has no write permission bit at all, and times are
 * nanoseconds since 1970.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/atomic_file_writer.h"
#include "platform/file_handle.h"

namespace platform {
namespace {

// Folds ASCII letters only, whatever the locale. The bytes of a UTF-8 sequence pass unchanged, so
// accented letters still differ by case.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares without regard to case: negative, 0 or positive.
int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned values, so bytes from 0x80 up sort after ASCII whether or not the
        // host's char is signed.
        const auto fa = static_cast<unsigned char>(FoldCase(a[i]));
        const auto fb = static_cast<unsigned char>(FoldCase(b[i]));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // One name is now a prefix of the other, and the shorter sorts first: "map" before "maps".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Coarser than NameLess but in agreement with it, so names sorted by NameLess can be searched with
// this order.
bool FoldedLess(std::string_view a, std::string_view b) {
    return CompareFolded(a, b) < 0;
}

// Orders names without regard to case, and names that differ only in case by their bytes, so that
// a listing has one order whatever the host returned.
bool NameLess(std::string_view a, std::string_view b) {
    const int folded = CompareFolded(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareFolded(a, b) == 0;
}

// lstat looks at the entry itself, so a link whose target is gone still exists here.
bool EntryExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A folder's names, sorted by NameLess, and what the folder's modification time was when they
// were read.
struct Listing {
    std::vector<std::string> names;
    struct timespec folderChange {};
    // The folder had been left alone for a while when it was read, so a later change must move its
    // modification time on: an unchanged time proves the listing current. A folder read just
    // after a change is read again on every miss, since a second change within the same tick of
    // the file system's clock would leave the time as it was.
    bool settled = false;
};

// Long enough for the coarsest clock of a local file system.
constexpr std::int64_t kSettleNanoseconds = 2'000'000'000;

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The entries of a folder but "." and ".."; empty when the folder cannot be read.
std::optional<Listing> ReadListing(const std::string& folderPath) {
    // An empty folder path means the current folder, because resolved relative paths carry no "./"
    // in front.
    const char* path = folderPath.empty() ? "." : folderPath.c_str();
    Listing listing;
    struct stat info;
    // Taken before the names, so that a change made while they are read counts as later.
    if (stat(path, &info) != 0)
        return std::nullopt;
    listing.folderChange = info.st_mtim;
    DIR* folder = opendir(path);
    if (folder == nullptr)
        return std::nullopt;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        // The name is copied into the listing, since readdir may reuse its entry on the next call.
        if (name != "." && name != "..")
            listing.names.emplace_back(name);
    }
    closedir(folder);
    std::sort(listing.names.begin(), listing.names.end(), NameLess);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // A folder changed at 10.0 s and read at 11.5 s is not settled; read at 12.5 s it is. A
    // modification time in the future gives a negative difference and stays unsettled.
    listing.settled = Nanoseconds(now) - Nanoseconds(listing.folderChange) > kSettleNanoseconds;
    return listing;
}

// An unsettled listing fails here without a question to the host, which makes Find read the folder
// again.
bool IsUnchanged(const std::string& folderPath, const Listing& listing) {
    struct stat info;
    return listing.settled && stat(folderPath.empty() ? "." : folderPath.c_str(), &info) == 0 &&
           Nanoseconds(info.st_mtim) == Nanoseconds(listing.folderChange);
}

// The listings of the folders that paths went through. A name that a listing lacks (or that has
// gone from the disk) makes the folder be read again, unless the folder provably has not changed.
class ListingCache {
public:
    // The spelling of name in folder, or empty when the folder holds no such entry.
    std::string Find(const std::string& folderKey, const std::string& folderPath,
                     std::string_view name) {
        // Held during the disk reads too: the code below works on references into the map, which a
        // Clear or Store from another thread could invalidate or overwrite.
        std::lock_guard lock(m_Mutex);
        auto found = m_Listings.find(folderKey);
        if (found != m_Listings.end()) {
            std::string match = Lookup(found->second.names, folderPath, name);
            // An empty match is returned as a firm answer when the listing is provably current.
            // This spares a new read of the folder each time a program asks for a file that is not
            // there.
            if (!match.empty() || IsUnchanged(folderPath, found->second))
                return match;
        }
        Listing& listing = m_Listings[folderKey];
        // A folder that cannot be read leaves an empty, unsettled listing, so the next lookup
        // tries the disk again.
        listing = ReadListing(folderPath).value_or(Listing());
        return Lookup(listing.names, folderPath, name);
    }

    // Takes over a listing that was read for another purpose, which saves Find a read of its own.
    void Store(const std::string& folderKey, Listing listing) {
        std::lock_guard lock(m_Mutex);
        m_Listings[folderKey] = std::move(listing);
    }

    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Listings.clear();
    }

private:
    // A cached name counts only while it still exists, so a stale listing reads as a miss.
    static std::string Lookup(const std::vector<std::string>& names, const std::string& folderPath,
                              std::string_view name) {
        // Names that differ only in case lie side by side, and the search lands on the first of
        // them. With "Map" and "map" both on the disk, "MAP" finds "Map", whose bytes sort lower;
        // "map" is found only once "Map" is gone.
        auto first = std::lower_bound(
            names.begin(), names.end(), name,
            [](const std::string& a, std::string_view b) { return FoldedLess(a, b); });
        for (auto it = first; it != names.end() && EqualNoCase(*it, name); ++it) {
            // The folder path is joined to the name directly, so it must be empty or end in a
            // slash.
            if (EntryExists(folderPath + *it))
                return *it;
        }
        return {};
    }

    std::mutex m_Mutex;
    std::unordered_map<std::string, Listing> m_Listings;
};

ListingCache& GetListingCache() {
    static ListingCache cache;
    return cache;
}

std::string CurrentFolderWithSeparator() {
    std::string folder = GetCurrentFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Runs of separators yield no empty parts: "a//b\c" gives a, b and c, and "/" gives none. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// "a/b" gives "a", "/a" gives "/" and "a" gives ".". A slash at the end counts as a step of its
// own, so "a/b/" gives "a/b".
std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows links, unlike EntryExists, so callers see the kind, size and mode of the target. An
// empty path, which ResolvePath returns for empty input, fails here.
bool StatResolved(const std::string& path, struct stat& info) {
    return stat(path.c_str(), &info) == 0;
}

FileTime ToFileTime(const struct timespec& time) {
    return static_cast<FileTime>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

struct timespec ToTimespec(FileTime time) {
    struct timespec result;
    constexpr FileTime kNanosecondsPerSecond = 1'000'000'000;
    FileTime seconds = time / kNanosecondsPerSecond;
    FileTime rest = time % kNanosecondsPerSecond;
    // The host wants nanoseconds from 0 to 999999999, but the remainder keeps the sign of the
    // time: -1 becomes second -1 with 999999999 ns.
    if (rest < 0) {
        rest += kNanosecondsPerSecond;
        --seconds;
    }
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(rest);
    return result;
}

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// The folder must be empty or end in a slash.
FolderEntry MakeEntry(const std::string& folder, std::string name) {
    FolderEntry entry;
    struct stat info;
    const std::string path = folder + name;
    // The second call steps in for a link whose target cannot be reached, and describes the link
    // itself. If both fail, as when the entry has vanished since it was listed, only the name is
    // filled in.
    if (stat(path.c_str(), &info) == 0 || lstat(path.c_str(), &info) == 0) {
        entry.isFolder = S_ISDIR(info.st_mode);
        entry.size = entry.isFolder ? 0 : static_cast<std::uint64_t>(info.st_size);
        entry.writeTime = entry.isFolder ? 0 : ToFileTime(info.st_mtim);
    }
    entry.name = std::move(name);
    return entry;
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != text.npos;
}

bool MatchFrom(std::string_view name, std::string_view pattern) {
    // Greedy matching with one remembered star: linear in practice, no recursion.
    std::size_t n = 0, p = 0;
    std::size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star matches nothing at first; its place and the place in the name are kept in
            // case it has to take more.
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            // After a mismatch the latest star takes one more character and matching resumes
            // behind it. For "aab" against "*ab" the star first takes nothing and "b" fails on the
            // second "a"; then it takes "a" and the rest fits. Earlier stars need no second try,
            // since the latest can take up what they would.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Only stars may be left over, as they can match nothing: "a*" matches "a", "a?" does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

// The result has single forward slashes, keeps a separator at the end and stays relative if the
// input was. From the first part that is not found on, the caller's spelling is kept, so the
// result also serves to create new entries. With "data/Maps" on the disk, "Data\maps\New.txt"
// becomes "data/Maps/New.txt".
std::string ResolvePath(std::string_view path) {
    if (path.empty())
        return {};
    const bool absolute = IsSeparator(path.front());
    // The size test keeps the root alone from counting as a path with a trailing separator.
    const bool trailing = path.size() > 1 && IsSeparator(path.back());
    const std::vector<std::string_view> parts = SplitComponents(path);

    std::string resolved = absolute ? "/" : "";
    // A path that exists as written needs no lookup: one question to the host.
    std::string asWritten = resolved;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        asWritten += parts[i];
        if (i + 1 < parts.size() || trailing)
            asWritten += '/';
    }
    // The root has no parts, so it passes by this test and the loop below and comes out as "/".
    if (!parts.empty() && EntryExists(asWritten))
        return asWritten;

    bool missing = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // What is resolved so far, in the disk's spelling; it is empty or ends in a slash, as the
        // cache's lookup needs.
        const std::string folder = resolved;
        std::string spelled(part);
        // Below a missing part nothing can be found, so the disk is not asked again. Listings
        // leave out "." and "..", so these are not looked up.
        if (!missing && part != "." && part != ".." && !EntryExists(folder + spelled)) {
            // The key is absolute although the folder is read by its relative path. Otherwise a
            // listing made under one current folder would answer for a folder of the same name
            // under another.
            const std::string key = absolute ? folder : CurrentFolderWithSeparator() + folder;
            std::string match = GetListingCache().Find(key, folder, part);
            if (match.empty())
                missing = true;
            else
                spelled = std::move(match);
        }
        resolved += spelled;
        if (i + 1 < parts.size())
            resolved += '/';
    }
    if (trailing && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    if (resolved.empty())
        resolved = absolute ? "/" : "";
    return resolved;
}

void ForgetCachedListings() {
    GetListingCache().Clear();
}

// Links are followed: a link to a folder is a Folder, and one without a target is Missing. What
// exists and is not a folder counts as a File, devices included.
EntryKind GetEntryKind(std::string_view path) {
    struct stat info;
    if (!StatResolved(ResolvePath(path), info))
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

bool Exists(std::string_view path) {
    return GetEntryKind(path) != EntryKind::Missing;
}
bool IsFolder(std::string_view path) {
    return GetEntryKind(path) == EntryKind::Folder;
}
bool IsFile(std::string_view path) {
    return GetEntryKind(path) == EntryKind::File;
}

std::optional<std::uint64_t> GetFileSize(std::string_view path) {
    struct stat info;
    // A folder's st_size says nothing about its contents, so folders answer like missing paths.
    if (!StatResolved(ResolvePath(path), info) || S_ISDIR(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileTimes> GetFileTimes(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    struct statx info;
    if (statx(AT_FDCWD, resolved.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return std::nullopt;
    auto toTime = [](const statx_timestamp& t) {
        return static_cast<FileTime>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    FileTimes times;
    // Some file systems record no creation time, and the mask tells whether the field was filled.
    // The status change time stands in for it then, although it moves on with later changes to the
    // file.
    times.creation =
        (info.stx_mask & STATX_BTIME) ? toTime(info.stx_btime) : toTime(info.stx_ctime);
    times.access = toTime(info.stx_atime);
    times.write = toTime(info.stx_mtime);
    return times;
}

bool SetFileTimes(std::string_view path, std::optional<FileTime> access,
                  std::optional<FileTime> write) {
    if (!access && !write)
        return false;
    struct timespec times[2];
    // UTIME_OMIT leaves that time on the disk as it is, so one can be set without reading the
    // other back.
    times[0] = access ? ToTimespec(*access) : timespec{0, UTIME_OMIT};
    times[1] = write ? ToTimespec(*write) : timespec{0, UTIME_OMIT};
    return utimensat(AT_FDCWD, ResolvePath(path).c_str(), times, 0) == 0;
}

// A missing path is not read-only, which lets FileHandle::Open go on and create a file for
// appending.
bool IsReadOnly(std::string_view path) {
    struct stat info;
    return StatResolved(ResolvePath(path), info) && (info.st_mode & kAnyWrite) == 0;
}

bool CanWriteIn(std::string_view folder) {
    // Asks whether this process may write, whereas IsReadOnly looks at the permission bits alone.
    return access(ResolvePath(folder).c_str(), W_OK) == 0;
}

bool SetReadOnly(std::string_view path, bool readOnly) {
    const std::string resolved = ResolvePath(path);
    struct stat info;
    if (!StatResolved(resolved, info))
        return false;
    // Setting the flag clears the write bits of owner, group and others, while clearing it gives
    // back the owner's alone: 0666 becomes 0444 and then 0644. The mask below removes the file
    // type, which st_mode carries as well.
    const mode_t mode = readOnly ? (info.st_mode & ~kAnyWrite) : (info.st_mode | S_IWUSR);
    return chmod(resolved.c_str(), mode & 07777) == 0;
}

std::optional<std::uint64_t> GetFreeSpace(std::string_view path) {
    // A path that does not exist yet is measured at its nearest existing folder.
    std::string probe = ResolvePath(path);
    if (probe.empty())
        probe = ".";
    // Each round shortens the path until it exists or reaches "/" or ".", so the loop ends. With
    // only "/data" on the disk, "/data/new/save" is measured at "/data".
    while (!EntryExists(probe) && probe != "/" && probe != ".")
        probe = ParentFolder(probe);
    struct statvfs info;
    if (statvfs(probe.c_str(), &info) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Widening before the
    // product keeps it from overflowing on hosts with 32-bit fields.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool CreateFolder(std::string_view path) {
    std::string resolved = ResolvePath(path);
    // Separators at the end are dropped, but a lone "/" is kept.
    while (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    // Creates the last part only: the parent must exist, and a folder that is already there gives
    // false.
    return !resolved.empty() && mkdir(resolved.c_str(), 0777) == 0;
}

bool RemoveFolder(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    return !resolved.empty() && rmdir(resolved.c_str()) == 0;
}

std::vector<FolderEntry> ListFolder(std::string_view folder) {
    std::string resolved = ResolvePath(folder);
    // The current folder becomes an empty prefix, so entries are reached by their bare names and
    // the cache key below equals the one ResolvePath forms for a relative name.
    if (resolved.empty() || resolved == "." || resolved == "./")
        resolved.clear();
    else if (resolved.back() != '/')
        resolved += '/';
    std::optional<Listing> listing = ReadListing(resolved);
    std::vector<FolderEntry> entries;
    if (!listing)
        return entries;
    entries.reserve(listing->names.size());
    for (const std::string& name : listing->names)
        entries.push_back(MakeEntry(resolved, name));
    const bool absolute = !resolved.empty() && resolved.front() == '/';
    // Comes after the entries are built, because the listing's names are moved away here.
    GetListingCache().Store(absolute ? resolved : CurrentFolderWithSeparator() + resolved,
                            std::move(*listing));
    return entries;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (MatchFrom(name, pattern))
        return true;
    // A name without a dot is tried again with one at its end, so "*.*" also finds "readme", and
    // "*." finds just the names that have no extension.
    return name.find('.') == std::string_view::npos && MatchFrom(std::string(name) + '.', pattern);
}

std::vector<FolderEntry> FindEntries(std::string_view pattern) {
    const std::size_t split = pattern.find_last_of("/\\");
    const std::string_view folder =
        split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
    const std::string_view namePattern =
        split == std::string_view::npos ? pattern : pattern.substr(split + 1);
    std::vector<FolderEntry> found;
    if (namePattern.empty())
        return found;
    if (!HasWildcards(namePattern)) {
        const std::string resolved = ResolvePath(pattern);
        if (!EntryExists(resolved))
            return found;
        const std::size_t slash = resolved.rfind('/');
        const std::string base = slash == std::string::npos ? "" : resolved.substr(0, slash + 1);
        // The name is cut from the resolved path, so the entry shows the disk's spelling and not
        // the pattern's.
        found.push_back(MakeEntry(base, resolved.substr(base.size())));
        return found;
    }
    for (FolderEntry& entry : ListFolder(folder.empty() ? std::string_view(".") : folder)) {
        if (MatchesWildcard(entry.name, namePattern))
            found.push_back(std::move(entry));
    }
    return found;
}

// The source's kind and mode are read first, and its bytes then pass in chunks to an
// AtomicFileWriter. A failed write returns without reaching Commit.
bool CopyFile(std::string_view source, std::string_view target, CopyMode mode) {
    const std::string from = ResolvePath(source);
    struct stat info;
    if (!StatResolved(from, info) || S_ISDIR(info.st_mode))
        return false;
    if (mode == CopyMode::FailIfExists && Exists(target))
        return false;
    FileHandle input;
    if (!input.Open(from, FileMode::Read))
        return false;
    AtomicFileWriter output;
    if (!output.Open(target))
        return false;
    constexpr std::size_t kChunk = 1 << 16;  // large enough to make the copy a few big reads
    std::vector<std::uint8_t> buffer(kChunk);
    for (;;) {
        const std::size_t count = input.Read(buffer.data(), buffer.size());
        if (count == 0)
            break;
        if (!output.Write(std::span(buffer.data(), count)))
            return false;
    }
    // Taken before Commit, so the chmod does not depend on what the writer keeps afterwards.
    const std::string written = output.GetTargetPath();
    if (!output.Commit())
        return false;
    // The copy gets the permission bits of the source, so a read-only file yields a read-only
    // copy.
    return chmod(written.c_str(), info.st_mode & 07777) == 0;
}

bool DeleteFile(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    struct stat info;
    // lstat and unlink both act on a link itself, so deleting a link leaves its target alone, and
    // a link to a folder can be deleted.
    if (lstat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    // The read-only flag protects a file from deletion as it does from writing.
    if (!S_ISLNK(info.st_mode) && (info.st_mode & kAnyWrite) == 0)
        return false;
    return unlink(resolved.c_str()) == 0;
}

bool MoveEntry(std::string_view from, std::string_view to) {
    const std::string source = ResolvePath(from);
    const std::string target = ResolvePath(to);
    if (source.empty() || target.empty() || !EntryExists(source))
        return false;
    // The host checks for the target and renames in one step, so a file that appears in between is
    // not overwritten.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors say that the flag is not supported. Others, such as a target that
    // exists, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace: check first, accepting the small race.
    return !EntryExists(target) && rename(source.c_str(), target.c_str()) == 0;
}

std::string GetTemporaryFolder() {
    std::string folder;
    // The variable counts only when it names an existing folder; otherwise "/tmp" is used.
    if (const char* fromEnvironment = std::getenv("TMPDIR"); fromEnvironment && *fromEnvironment) {
        struct stat info;
        if (stat(fromEnvironment, &info) == 0 && S_ISDIR(info.st_mode))
            folder = fromEnvironment;
    }
    if (folder.empty())
        folder = "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string MakeTemporaryFile(std::string_view prefix) {
    std::string name(prefix);
    // The prefix names a file, never a folder.
    std::replace_if(name.begin(), name.end(), IsSeparator, '_');
    // mkostemp needs the six X at the end and overwrites them in place with characters that make
    // the name unique.
    std::string path = GetTemporaryFolder() + name + "XXXXXX";
    const int descriptor = mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0)
        return {};
    // Closing leaves the empty file on the disk, which keeps the name taken. The caller has to
    // delete it.
    close(descriptor);
    return path;
}

std::string GetCurrentFolder() {
    std::vector<char> buffer(256);
    // ERANGE means that the buffer is too small, so it grows to 512, 1024 and so on; another error
    // gives an empty string.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool SetCurrentFolder(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    // The current folder belongs to the whole process, so relative paths change their meaning in
    // every thread.
    return !resolved.empty() && chdir(resolved.c_str()) == 0;
}

}  // namespace platform
