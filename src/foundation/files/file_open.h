#pragma once
// Opening files: the data root that relative paths resolve against, the search of listed archive
// entries, the disk and the other archive entries (in that order), memory file names, compressed
// containers, and the path routines that follow the same rules.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"

class CFileBuf;
class FileStream;

// Opens the file on the path; see open_flags.h for the flags. On success the stream is attached
// and the wide-text flag reflects the file's byte-order mark.
[[nodiscard]] bool CFile_Open(CFileBuf& file, std::string_view path, OpenFlags flags);

// The search of archives and disk behind CFile_Open; the caller owns the stream.
[[nodiscard]] std::unique_ptr<FileStream> OpenFileTryFOpenFirst(std::string_view path,
                                                                OpenFlags flags);

// A path of at least two characters that starts with a separator, has ":" second, or starts
// with "./" is absolute: it is used as given.
[[nodiscard]] bool IsAbsoluteDataPath(std::string_view path);
// The flags with kOpenAbsolutePath added when the path is absolute.
[[nodiscard]] OpenFlags AddAbsoluteFlags(std::string_view path, OpenFlags flags);

// The folder relative paths resolve against: "." until the data start-up sets it.
void SetDataRoot(std::string_view root);
[[nodiscard]] const char* GetDataRoot();
// Whether archive lookups are made; set by the data start-up when an archive mounted.
void SetArchivesOn(bool on);
[[nodiscard]] bool AreArchivesOn();
[[nodiscard]] const char* GetCacheFolderName();
// The folder that paths in the cache folder resolve against; empty (the default) means the data
// root. Caches are only rebuilt files, so data that cannot be written keeps them elsewhere.
void SetCacheRoot(std::string_view root);
// The folder a relative path resolves against: the cache root for the cache folder's paths
// when one is set, else the data root.
[[nodiscard]] const char* GetRootOf(std::string_view path);
// Sends the cache folder to the current folder when the data root's cannot be written.
void PlaceCacheFolder();

// The path joined to the data root, unless the flags hold kOpenPathAsGiven.
[[nodiscard]] DString JoinDataRoot(std::string_view path, OpenFlags flags = 0);

[[nodiscard]] bool DataFileExists(std::string_view path, OpenFlags flags);
[[nodiscard]] bool FileExistsInArchives(std::string_view path, OpenFlags flags);
bool DeleteDataFile(std::string_view path, OpenFlags flags);
[[nodiscard]] bool DataFolderExists(std::string_view path, OpenFlags flags);
bool EnsureDataFolderExists(std::string_view path, OpenFlags flags);
[[nodiscard]] bool IsDataPathWritable(std::string_view path, OpenFlags flags);
[[nodiscard]] bool IsNewer(std::string_view source, OpenFlags sourceFlags,
                           std::string_view destination, OpenFlags destinationFlags);
// Times are Windows file times (100 ns since 1601, UTC). which: 1 creation, 2 access, else write.
[[nodiscard]] std::uint64_t GetDataFileTime(std::string_view path, OpenFlags flags, int which);
// whichBits: 1 creation, 2 access, 4 write.
bool SetDataFileTime(std::string_view path, std::uint64_t time, int whichBits, OpenFlags flags);
// The archive file that holds the path when it lies in the newest mount group, else the path
// joined to the data root.
[[nodiscard]] DString ResolveDataPath(std::string_view path, OpenFlags flags);
// The first free name of a numbered pattern such as "Screen Shot %02d.TGA", relative to the data
// root unless kOpenPathAsGiven.
void MakeUniqueDataFileName(DString& out, std::string_view pattern, OpenFlags flags);
// The same over folder + pattern + extension; the answer is without folder and extension.
void MakeUniqueDataFileNameParts(DString& out, std::string_view folder, std::string_view pattern,
                                 std::string_view extension, OpenFlags flags);
// RemoveEmptyFolders and BackupFile of a path below the data root.
bool RemoveEmptyDataFolders(std::string_view path);
bool BackupDataFile(std::string_view path);
void CloseAllArchives();

// A notification of every file open, for tools that watch what the game reads. Suspend and
// resume nest; while suspended no notification is made.
using FileAccessHook = void (*)(std::string_view path, OpenFlags flags);
void SetFileAccessHook(FileAccessHook hook);
void SuspendFileAccessHook(const char* label);
void ResumeFileAccessHook();
