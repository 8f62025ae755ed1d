/*
 * Answers questions about files by asking the platform layer afresh on each call, so no state is
 * kept between calls. Times are converted to file times before they are compared or returned, with
 * 0 standing for no time. Searches by pattern take the entries in the order the platform gives
 * them and pass over folders and dot names when a time is wanted. Numbered names are made by first
 * splitting the pattern into literal text and one checked conversion, then trying numbers from 0
 * upward.
 */
#include "foundation/files/disk_queries.h"

#include <cstdio>
#include <string>

#include "foundation/files/dos_time.h"
#include "foundation/files/path_text.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace {

bool HasWildcards(std::string_view path) {
    return path.find_first_of("*?") != path.npos;
}

// The dot test also drops the "." and ".." entries, whatever kind they are reported as.
bool IsListedFile(const platform::FolderEntry& entry) {
    return !entry.isFolder && !entry.name.starts_with('.');
}

// The one integer conversion of a numbered pattern, split into the text before and after it.
struct NumberedPattern {
    std::string before;
    std::string conversion;  // such as "%02d"
    std::string after;
};

// Unescapes "%%" in a literal part of a pattern.
std::string Literal(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The first "%" is already in the output, so skipping the second turns "100%%" into
        // "100%".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}

// Checks the pattern before it gets near snprintf, which must find exactly one int conversion.
// "shot%03d.tga" splits into "shot", "%03d" and ".tga". The result is filled in only once the
// whole pattern has passed.
bool ParseNumberedPattern(std::string_view pattern, NumberedPattern& parsed) {
    std::size_t conversionStart = std::string_view::npos;
    std::size_t conversionEnd = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        // Both signs are passed over together; otherwise the second one would be taken for the
        // start of a conversion.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        if (conversionStart != std::string_view::npos)
            return false;  // a second conversion
        // Only flags and a width may stand before the letter. A precision, a "*" or a length
        // letter such as the "l" of "%ld" stops at the check below and rejects the pattern.
        std::size_t at = i + 1;
        while (at < pattern.size() && (pattern[at] == '0' || pattern[at] == '-' ||
                                       pattern[at] == '+' || pattern[at] == ' '))
            ++at;
        while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9')
            ++at;
        if (at >= pattern.size() ||
            (pattern[at] != 'd' && pattern[at] != 'i' && pattern[at] != 'u'))
            return false;
        conversionStart = i;
        conversionEnd = at + 1;
        // The loop's own step then moves past the conversion letter.
        i = at;
    }
    if (conversionStart == std::string_view::npos)
        return false;
    parsed.before = Literal(pattern.substr(0, conversionStart));
    parsed.conversion =
        std::string(pattern.substr(conversionStart, conversionEnd - conversionStart));
    // The conversion always reads a signed value: "u" of a counter from 0 prints the same.
    parsed.conversion.back() = 'd';
    parsed.after = Literal(pattern.substr(conversionEnd));
    return true;
}

// Only the conversion goes through snprintf; the literal parts are joined on afterwards, so a "%"
// in them is not read as a format.
std::string FormatNumbered(const NumberedPattern& pattern, int number) {
    char digits[64];
    std::snprintf(digits, sizeof digits, pattern.conversion.c_str(), number);
    return pattern.before + digits + pattern.after;
}

}  // namespace

bool FileExists(std::string_view path) {
    return !platform::FindEntries(path).empty();
}

bool FolderHasEntries(std::string_view folder) {
    return folder.empty() || platform::IsFolder(folder);
}

bool IsWritablePath(std::string_view path) {
    if (platform::Exists(path))
        return !platform::IsReadOnly(path);
    // For a missing "saves/a.txt" the question goes to "saves/". Keeping the separator matters for
    // "/a.txt", which must ask about "/" and not about the empty name, which stands for the
    // current folder.
    const std::size_t separator = path.find_last_of("/\\");
    return FolderHasEntries(separator == std::string_view::npos ? std::string_view()
                                                                : path.substr(0, separator + 1));
}

bool IsFileReadOnly(std::string_view path) {
    return platform::IsReadOnly(path);
}

bool SetFileReadOnly(std::string_view path, bool readOnly) {
    return platform::SetReadOnly(path, readOnly);
}

std::uint64_t GetFileTimeOf(std::string_view path, int which) {
    platform::FileHandle file;
    // Opening comes first as the test that the file can be read; the times are then asked for by
    // the path the handle reports.
    if (!file.Open(path, platform::FileMode::Read))
        return 0;
    const std::optional<platform::FileTimes> times = platform::GetFileTimes(file.GetPath());
    if (!times)
        return 0;
    switch (which) {
    case kFileTimeCreation:
        return FileTimeFromHostTime(times->creation);
    case kFileTimeAccess:
        return FileTimeFromHostTime(times->access);
    default:
        return FileTimeFromHostTime(times->write);
    }
}

bool SetFileTimeOf(std::string_view path, std::uint64_t time, int whichBits) {
    const std::int64_t hostTime = HostTimeFromFileTime(time);
    // A time left empty is one the caller did not ask to change. The creation bit sets neither, so
    // on its own it passes two empty values.
    std::optional<platform::FileTime> access;
    std::optional<platform::FileTime> write;
    if (whichBits & kFileTimeAccess)
        access = hostTime;
    if (whichBits & kFileTimeWrite)
        write = hostTime;
    return platform::SetFileTimes(path, access, write);
}

bool GetFirstFileTime(std::string_view pattern, std::uint64_t& time) {
    for (const platform::FolderEntry& entry : platform::FindEntries(pattern)) {
        if (IsListedFile(entry)) {
            time = FileTimeFromHostTime(entry.writeTime);
            return true;
        }
    }
    return false;
}

// The comparison is strict, so equal times do not count as newer. With a missing destination at
// time 0, a source file with a nonzero time is newer.
bool IsFileNewer(std::string_view source, std::string_view destination) {
    std::uint64_t destinationTime = 0;
    if (!GetFirstFileTime(destination, destinationTime))
        destinationTime = 0;
    if (!HasWildcards(source)) {
        std::uint64_t sourceTime = 0;
        return GetFirstFileTime(source, sourceTime) && sourceTime > destinationTime;
    }
    // A pattern cannot use GetFirstFileTime, which stops at the first file: here a later match may
    // be the newer one.
    for (const platform::FolderEntry& entry : platform::FindEntries(source)) {
        if (IsListedFile(entry) && FileTimeFromHostTime(entry.writeTime) > destinationTime)
            return true;
    }
    return false;
}

bool MakeUniqueFileName(DString& destination, std::string_view pattern) {
    NumberedPattern parsed;
    if (!ParseNumberedPattern(pattern, parsed))
        return false;
    // With "a%02d.txt" and both a00.txt and a01.txt present, the third try gives a02.txt.
    for (int number = 0; number >= 0; ++number) {
        const std::string name = FormatNumbered(parsed, number);
        if (!platform::Exists(name)) {
            destination = name;
            return true;
        }
    }
    return false;
}

bool MakeTempFileName(DString& destination, std::string_view prefix) {
    const std::string path = platform::MakeTemporaryFile(prefix);
    // An empty path is how the platform layer reports failure; the destination then keeps its old
    // text.
    if (path.empty())
        return false;
    destination = path;
    return true;
}

bool CopyFileOnDisk(std::string_view source, std::string_view destination, bool failIfExists) {
    return platform::CopyFile(
        source, destination,
        failIfExists ? platform::CopyMode::FailIfExists : platform::CopyMode::Overwrite);
}

bool IsWindowsNT() {
    return true;
}
