#include "objects/libraries/item_write_back.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/reflection/object.h"

namespace {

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

}  // namespace

bool WriteBackItemFile(const CObject& object, const DString& path, OpenFlags openFlags) {
    OpenFlags flags = openFlags | object.GetSaveFlags();
    if (!(flags & kOpenCreateFolders) && !IsDataPathWritable(path.View(), flags))
        return false;
    CFileBuf original;
    if (!CFile_Open(original, path.View(), flags | kOpenRead | kOpenIntoMemory))
        return false;
    std::vector<std::string> before = ContentLines(original);
    original.Close();

    CObjectFileBuf written;
    ObjectIdMode mode = object.UsesObjectIds() ? ObjectIdMode::kUsesIds : ObjectIdMode::kNoIds;
    if (!written.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead, mode))
        return false;
    written.SetIndenting(object.UsesIndentation());
    WriteAscii(object, written, true);
    if (!written.FinishReferences())
        return false;
    written.Seek(0);
    std::vector<std::string> after = ContentLines(written);
    if (!std::includes(after.begin(), after.end(), before.begin(), before.end()))
        return false;
    return WriteFileIfChanged(written, path.View(), flags);
}
