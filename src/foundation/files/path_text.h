#pragma once

// Text routines for paths: joining, splitting off the file name or the folder, and reading or
// changing the extension. "/" and "\" are both separators; joins add "/" unless a routine says
// otherwise. Paths live in growable strings, so no join can overrun a buffer.

#include <string_view>

#include "foundation/strings/dstring.h"

// Whether the character is "/" or "\".
[[nodiscard]] constexpr bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

// Appends "/" (unless path is empty or already ends in a separator) and then name; an empty path
// becomes name.
void JoinPath(DString& path, std::string_view name);
// As JoinPath, with "\" as the separator added.
void JoinPathBackslash(DString& path, std::string_view name);
// Join an empty name: a separator is added to a non-empty path that lacks one.
void AddTrailingSeparator(DString& path);
void AddTrailingBackslash(DString& path);
// Removes one final separator; answers the length before.
int RemoveTrailingSeparator(DString& path);

// destination = folder joined with name.
void JoinPathCopy(DString& destination, std::string_view folder, std::string_view name);
// As JoinPathCopy, then the extension appended as given (with its dot, if any).
void JoinPathWithExtension(DString& destination, std::string_view folder, std::string_view name,
                           std::string_view extension);
void JoinPathWithSuffixes(DString& destination, std::string_view folder, std::string_view name,
                          std::string_view suffix1, std::string_view suffix2);

// The text after the last separator, or the whole path; a null path gives "In Path Name Null!".
[[nodiscard]] const char* GetFileNamePart(const char* path);
[[nodiscard]] std::string_view GetFileNamePart(std::string_view path);
// Keeps the path up to and including its last separator; without one the path becomes empty.
void CutToFolder(DString& path);
// The last "." of the file-name part and what follows, or the end of the path when the name has
// no ".".
[[nodiscard]] const char* GetFileExtension(const char* path);
// The index of that ".", or the length of the path.
[[nodiscard]] int FindFileExtension(std::string_view path);
// Replaces the extension (or appends, when there is none) by extension, which holds its dot.
void SetFileExtension(DString& path, std::string_view extension);

// The one rule for a name that content supplies (an archive entry, a file the disk lists in a
// content folder, an item name that becomes a file): it may become a path only when it is
// relative (no root, no drive), has no "." or ".." component and holds no zero byte. Such a path
// stays below the folder it is joined to however the resolver spells it, since every component is
// looked up by name in the folder before it. Empty components and a final separator (the folder
// records of archives) are allowed; an empty name is not.
[[nodiscard]] bool IsContentPath(std::string_view path);
