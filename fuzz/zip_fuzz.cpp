// Stored zip archives: the end record, the central directory and the local headers, then every
// entry opened and read, and a search of the archive's files. No entry that the archive keeps may
// have a name that leads out of its folder.

#include <cstdint>
#include <string>

#include "foundation/files/file_search.h"
#include "foundation/files/file_stream.h"
#include "foundation/files/open_flags.h"
#include "foundation/files/path_text.h"
#include "foundation/files/zip_archive.h"
#include "support/fuzz_setup.h"

namespace {

class CountingSink final : public FileListSink {
public:
    std::uint32_t GetCount() const override { return m_Count; }
    void Add(std::string_view, const FileInfo*) override { ++m_Count; }
    bool Contains(std::string_view) const override { return false; }

private:
    std::uint32_t m_Count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = fuzzing::StartQuietProcess();
    (void)started;
    const std::string path = fuzzing::WriteScratchFile("fuzz.zip", {data, size});
    if (path.empty())
        return 0;
    ZipArchive archive;
    if (!archive.Init(path, false, "/", true, kOpenRead) || !archive.Scan())
        return 0;
    for (std::uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
        const std::string name(archive.GetEntry(i).StoredName());
        if (!IsContentPath(name))
            __builtin_trap();
        std::unique_ptr<FileStream> stream = archive.OpenEntry(name, kOpenRead);
        if (!stream)
            continue;
        uint8_t buffer[512];
        while (stream->Read(buffer, sizeof buffer) == sizeof buffer) {
        }
        (void)stream->Close();
    }
    CountingSink sink;
    FileSearchSpec search;
    search.InitFiles("/", "TGA");
    archive.Enumerate(sink, search);
    FileSearchSpec folders;
    folders.InitFolders("/", false);
    archive.Enumerate(sink, folders);
    return 0;
}
