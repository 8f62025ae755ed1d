#include "objects/libraries/item_write_back.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/reflection/object.h"

namespace {

constexpr std::size_t kTypicalLineBytes = 24;  // for sizing the count of a file's lines

// The lines that carry something, without the white space that indents them, in sorted order;
// braces and blank lines only shape the file.
std::vector<std::string> ContentLines(CFileBuf& file) {
    std::vector<std::string> lines;
    DString line;
    while (file.ReadLine(line)) {
        std::string_view text = line.IsWide() ? std::string_view() : line.View();
        if (line.IsWide())
            text = "\x01wide";  // never equal to a line the writer makes
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            continue;
        text.remove_prefix(start);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.remove_suffix(1);
        if (text == "{" || text == "}")
            continue;
        lines.emplace_back(text);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The whole of a file's bytes.
std::vector<char> AllBytes(CFileBuf& file) {
    std::vector<char> bytes(file.GetSize());
    file.Seek(0);
    if (!bytes.empty() &&
        file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

bool HasByteOrderMark(const std::vector<char>& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// Calls take(line) for each line of a file without a byte order mark that ContentLines would
// keep, as a view of its bytes, until take answers false; answers whether every line was taken.
// A line ends at a carriage return or a line feed, and the empty lines that splitting at each
// makes are blank.
template <typename Take>
bool EachContentLine(const std::vector<char>& bytes, Take take) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        // To the next line feed, and within that at each carriage return.
        const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* lineEnd = feed != nullptr ? static_cast<const char*>(feed) : end;
        while (at < lineEnd) {
            const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(lineEnd - at));
            const char* pieceEnd = cr != nullptr ? static_cast<const char*>(cr) : lineEnd;
            std::string_view text(at, static_cast<std::size_t>(pieceEnd - at));
            const std::size_t first = text.find_first_not_of(" \t");
            if (first != std::string_view::npos) {
                text.remove_prefix(first);
                if (text != "{" && text != "}" && !take(text))
                    return false;
            }
            at = pieceEnd + (cr != nullptr ? 1 : 0);
        }
        at = feed != nullptr ? lineEnd + 1 : end;
    }
    return true;
}

// Every content line of before is among those of after, as often as before has it. Hand-made
// files mostly lose a line early on, so the file's lines are checked as they come against the
// written lines counted once.
bool HoldsEveryLine(const std::vector<char>& after, const std::vector<char>& before) {
    std::unordered_map<std::string_view, std::uint32_t> unmatched;
    unmatched.reserve(after.size() / kTypicalLineBytes);
    (void)EachContentLine(after, [&unmatched](std::string_view line) {
        ++unmatched[line];
        return true;
    });
    return EachContentLine(before, [&unmatched](std::string_view line) {
        const auto found = unmatched.find(line);
        if (found == unmatched.end() || found->second == 0)
            return false;
        --found->second;
        return true;
    });
}

}  // namespace

bool WriteBackItemFile(const CObject& object, const DString& path, OpenFlags openFlags) {
    OpenFlags flags = openFlags | object.GetSaveFlags();
    if (!(flags & kOpenCreateFolders) && !IsDataPathWritable(path.View(), flags))
        return false;
    CFileBuf original;
    if (!CFile_Open(original, path.View(), flags | kOpenRead | kOpenIntoMemory))
        return false;

    CObjectFileBuf written;
    ObjectIdMode mode = object.UsesObjectIds() ? ObjectIdMode::kUsesIds : ObjectIdMode::kNoIds;
    if (!written.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead, mode))
        return false;
    written.SetIndenting(object.UsesIndentation());
    WriteAscii(object, written, true);
    if (!written.FinishReferences())
        return false;

    // A level set runs to hundreds of kilobytes and is read at its first use: narrow text is
    // compared in place, without a string made for each line.
    const std::vector<char> beforeBytes = AllBytes(original);
    const std::vector<char> afterBytes = AllBytes(written);
    // A file already in today's form is left as it is at once.
    if (!afterBytes.empty() && afterBytes == beforeBytes)
        return true;
    bool losesNothing = false;
    if (HasByteOrderMark(beforeBytes) || HasByteOrderMark(afterBytes)) {
        original.Seek(0);
        written.Seek(0);
        const std::vector<std::string> before = ContentLines(original);
        const std::vector<std::string> after = ContentLines(written);
        losesNothing = std::includes(after.begin(), after.end(), before.begin(), before.end());
    } else {
        losesNothing = HoldsEveryLine(afterBytes, beforeBytes);
    }
    original.Close();
    if (!losesNothing)
        return false;
    written.Seek(0);
    return WriteFileIfChanged(written, path.View(), flags);
}
