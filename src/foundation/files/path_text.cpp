/*
 * Joins, cuts and inspects paths, with "/" and "\" both read as separators. The joins all come
 * down to JoinWith, which decides whether a separator is needed, and the trailing-separator
 * routines are joins of an empty name. Growable strings are scanned from the end for a separator
 * or a dot, while IsContentPath walks a name component by component to decide whether it may
 * become a path.
 */
#include "foundation/files/path_text.h"

namespace {

bool EndsWithSeparator(const DString& path) {
    const int length = path.GetLength();
    return length > 0 && IsPathSeparator(static_cast<char>(path.GetAt(length - 1)));
}

// Scans by character, so that a UTF-16 path is cut as well as an 8-bit one.
int FindLastSeparator(const DString& path) {
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        const char16_t c = path.GetAt(i);
        if (c == '/' || c == '\\')
            return i;
    }
    return -1;
}

// The scan stops at a separator, so a dot in a folder name is not taken for an extension: "a.b/c"
// gives 5, its length, and SetFileExtension then cuts nothing before it appends.
int FindExtension(const DString& path) {
    const int length = path.GetLength();
    for (int i = length - 1; i >= 0; --i) {
        const char16_t c = path.GetAt(i);
        if (c == '.')
            return i;
        if (c == '/' || c == '\\')
            break;
    }
    return length;
}

// A default string_view has a null data pointer, so empty text is kept away from AppendChars.
void Append(DString& path, std::string_view text) {
    if (!text.empty())
        path.AppendChars(text.data(), static_cast<int>(text.size()));
}

void JoinWith(DString& path, std::string_view name, char separator) {
    if (path.IsEmpty()) {
        path = name;
        return;
    }
    if (!EndsWithSeparator(path))
        path.AppendChar(separator);
    Append(path, name);
}

}  // namespace

void JoinPath(DString& path, std::string_view name) {
    JoinWith(path, name, '/');
}

void JoinPathBackslash(DString& path, std::string_view name) {
    JoinWith(path, name, '\\');
}

void AddTrailingSeparator(DString& path) {
    JoinPath(path, {});
}

void AddTrailingBackslash(DString& path) {
    JoinPathBackslash(path, {});
}

int RemoveTrailingSeparator(DString& path) {
    const int length = path.GetLength();
    if (EndsWithSeparator(path))
        path.Truncate(length - 1);
    return length;
}

// The name is read after destination has been overwritten, so it must not be a view of
// destination's own text.
void JoinPathCopy(DString& destination, std::string_view folder, std::string_view name) {
    destination = folder;
    JoinPath(destination, name);
}

void JoinPathWithExtension(DString& destination, std::string_view folder, std::string_view name,
                           std::string_view extension) {
    JoinPathCopy(destination, folder, name);
    Append(destination, extension);
}

void JoinPathWithSuffixes(DString& destination, std::string_view folder, std::string_view name,
                          std::string_view suffix1, std::string_view suffix2) {
    JoinPathCopy(destination, folder, name);
    Append(destination, suffix1);
    Append(destination, suffix2);
}

const char* GetFileNamePart(const char* path) {
    if (path == nullptr)
        return "In Path Name Null!";
    const char* name = path;
    for (const char* at = path; *at != '\0'; ++at) {
        if (IsPathSeparator(*at))
            name = at + 1;
    }
    return name;
}

std::string_view GetFileNamePart(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// "a/b.txt" has its last separator at 1 and is cut to 2 characters, "a/".
void CutToFolder(DString& path) {
    const int separator = FindLastSeparator(path);
    if (separator < 0)
        path.Empty();
    else
        path.Truncate(separator + 1);
}

int FindFileExtension(std::string_view path) {
    const std::string_view name = GetFileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return static_cast<int>(path.size());
    // The dot's index counts from the file name, so the folder's length is added: "maps/a.b.txt"
    // gives 12 - 7 + 3 = 8.
    return static_cast<int>(path.size() - name.size() + dot);
}

const char* GetFileExtension(const char* path) {
    if (path == nullptr)
        return nullptr;
    // Without an extension this points at the terminating zero, so the caller gets an empty string
    // and not null.
    return path + FindFileExtension(path);
}

void SetFileExtension(DString& path, std::string_view extension) {
    path.Truncate(FindExtension(path));
    Append(path, extension);
}

bool IsContentPath(std::string_view path) {
    if (path.empty() || IsPathSeparator(path.front()) || path.find('\0') != path.npos)
        return false;
    // "C:..." names a drive wherever it stands first, and the file layer opens it as given.
    if (path.size() >= 2 && path[1] == ':')
        return false;
    std::size_t start = 0;
    // A start equal to the size is still a valid substr position and gives the empty component
    // after a final separator. "a/../b" yields "a", then "..", and is refused there; "..." is an
    // ordinary name.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        const std::string_view component = path.substr(start, end - start);
        if (component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}
