#pragma once

// Questions to the disk and small file operations, over the platform layer's file system (paths
// match without regard to case, with either separator). Failures answer false, 0 or leave the
// output unchanged; nothing is reported.

#include <cstdint>
#include <string_view>

#include "foundation/strings/dstring.h"

// Which time GetFileTimeOf reads, and the bits of SetFileTimeOf.
enum FileTimeField : int {
    kFileTimeCreation = 1,
    kFileTimeAccess = 2,
    kFileTimeWrite = 4,
};

// A file or folder matches the path, which may hold the wildcards "*" and "?".
[[nodiscard]] bool FileExists(std::string_view path);
// A search of the folder for "*.*" finds something. Such a search always finds the folder's own
// "." entry, so every existing folder answers true, even an empty one.
[[nodiscard]] bool FolderHasEntries(std::string_view folder);
// An existing file or folder: its read-only flag is clear. Otherwise: its folder (the text up to
// and including the last separator; the current folder when there is none) exists.
[[nodiscard]] bool IsWritablePath(std::string_view path);
[[nodiscard]] bool IsFileReadOnly(std::string_view path);
// Sets or clears the flag; a missing file is left alone (false).
bool SetFileReadOnly(std::string_view path, bool readOnly);

// The creation (kFileTimeCreation), access (kFileTimeAccess) or write (any other value) time of
// a file, as a file time (see dos_time.h); 0 when the file cannot be opened for reading.
[[nodiscard]] std::uint64_t GetFileTimeOf(std::string_view path, int which);
// Sets the times whose bits are given. This host cannot set creation times: a request for only
// that answers false.
bool SetFileTimeOf(std::string_view path, std::uint64_t time, int whichBits);
// The write time of the first match of a pattern that is a file whose name does not begin with
// "."; false when there is none.
[[nodiscard]] bool GetFirstFileTime(std::string_view pattern, std::uint64_t& time);
// Whether the source (or, for a pattern, any of its files) was written after the destination
// (which counts as time 0 when missing).
[[nodiscard]] bool IsFileNewer(std::string_view source, std::string_view destination);

// Formats 0, 1, 2, ... into the pattern, which holds one integer conversion such as "%02d"
// ("%%" stands for "%"), until no file of that name exists; destination gets the first free name.
// False (destination unchanged) for a pattern without exactly one integer conversion, where the
// search could never end.
[[nodiscard]] bool MakeUniqueFileName(DString& destination, std::string_view pattern);
// Creates a new empty file in the temporary folder, named with the prefix, and answers its path.
[[nodiscard]] bool MakeTempFileName(DString& destination, std::string_view prefix);
[[nodiscard]] bool CopyFileOnDisk(std::string_view source, std::string_view destination,
                                  bool failIfExists);
// The host belongs to the modern family of systems, which the old code called "NT": always true.
[[nodiscard]] bool IsWindowsNT();
