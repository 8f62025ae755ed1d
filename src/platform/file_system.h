#pragma once

// The host's file system, seen the way the game expects it: paths take "/" or "\" alike and match
// names without regard to letter case. Every operation here resolves its paths through one
// resolver (ResolvePath), so callers never deal with the host's spelling of a name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Nanoseconds since 1970-01-01 00:00 UTC.
using FileTime = std::int64_t;

// Finds the host's spelling of a path: "\" becomes "/", repeated separators collapse, and each
// component that does not exist as written is looked up without regard to case in its folder's
// listing. Components that exist nowhere are kept as written, so the result also names files about
// to be created. A trailing separator is kept. Links are followed like folders.
[[nodiscard]] std::string ResolvePath(std::string_view path);

// Drops every cached folder listing (for code that changed folders behind the resolver's back).
void ForgetCachedListings();

enum class EntryKind { Missing, File, Folder };

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;  // 0 for folders
    FileTime writeTime = 0;
};

struct FileTimes {
    FileTime creation = 0;  // the change time where the file system keeps no birth time
    FileTime access = 0;
    FileTime write = 0;
};

[[nodiscard]] EntryKind GetEntryKind(std::string_view path);
[[nodiscard]] bool Exists(std::string_view path);
[[nodiscard]] bool IsFolder(std::string_view path);
[[nodiscard]] bool IsFile(std::string_view path);
[[nodiscard]] std::optional<std::uint64_t> GetFileSize(std::string_view path);

[[nodiscard]] std::optional<FileTimes> GetFileTimes(std::string_view path);
// Sets the access and/or the write time; an empty value leaves that time alone. Creation times
// cannot be set on this host.
[[nodiscard]] bool SetFileTimes(std::string_view path, std::optional<FileTime> access,
                                std::optional<FileTime> write);

// A file is read-only when nobody may write it. Clearing the flag gives the owner write access.
[[nodiscard]] bool IsReadOnly(std::string_view path);
[[nodiscard]] bool SetReadOnly(std::string_view path, bool readOnly);
// Whether this process may write in the folder, by its owner, its rights and its volume.
[[nodiscard]] bool CanWriteIn(std::string_view folder);

// Bytes that an unprivileged user may still write on the volume that holds path.
[[nodiscard]] std::optional<std::uint64_t> GetFreeSpace(std::string_view path);

// Creates one folder; false when it exists already or its parent is missing.
[[nodiscard]] bool CreateFolder(std::string_view path);
// Removes an empty folder.
[[nodiscard]] bool RemoveFolder(std::string_view path);

// The entries of a folder except "." and "..", sorted by name without regard to case. Empty when
// the folder is missing.
[[nodiscard]] std::vector<FolderEntry> ListFolder(std::string_view folder);

// Matches a name against a pattern of "*" (any run) and "?" (one character), without regard to
// case. A name without a "." also matches as if it ended in one, so "*.*" finds every name and
// "*." finds the names that have no extension.
[[nodiscard]] bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The entries of the pattern's folder whose names match its last component (see MatchesWildcard),
// sorted like ListFolder. A pattern without wildcards finds at most the one entry it names.
[[nodiscard]] std::vector<FolderEntry> FindEntries(std::string_view pattern);

enum class CopyMode { Overwrite, FailIfExists };

// Copies a file's bytes and permissions; the target is replaced atomically.
[[nodiscard]] bool CopyFile(std::string_view source, std::string_view target, CopyMode mode);
[[nodiscard]] bool DeleteFile(std::string_view path);
// Moves a file or folder; false when the target exists (ReplaceFileContents replaces files).
[[nodiscard]] bool MoveEntry(std::string_view from, std::string_view to);

// The folder for temporary files, ending with "/".
[[nodiscard]] std::string GetTemporaryFolder();
// Creates a new, empty file named prefix + a unique tail in the temporary folder and answers its
// path, or an empty text on failure.
[[nodiscard]] std::string MakeTemporaryFile(std::string_view prefix);

[[nodiscard]] std::string GetCurrentFolder();
[[nodiscard]] bool SetCurrentFolder(std::string_view path);

}  // namespace platform
