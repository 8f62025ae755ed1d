#pragma once

// Whole-file saves: the new content goes into a temporary file beside the target, which is synced
// and then renamed over the target, so a reader sees either the old file or the new one, never a
// mix. A save that is not committed (failure, early return) is discarded and the old file stays
// whole. Every whole-file save in the program goes through here. A read-only target is refused.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace platform {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    // Discards an uncommitted save.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Starts a save of path (through ResolvePath; a link is replaced at its target). False when
    // the target is read-only or its folder is missing or not writable.
    [[nodiscard]] bool Open(std::string_view path);
    bool IsOpen() const { return m_File.IsOpen(); }

    // The temporary file, empty at the start; it may be written, sought and read back.
    FileHandle& File() { return m_File; }
    [[nodiscard]] bool Write(std::span<const std::uint8_t> data);

    // Syncs the temporary file and renames it over the target. False (and the old file kept)
    // when any write failed or the target became read-only meanwhile.
    [[nodiscard]] bool Commit();
    // Throws the new content away.
    void Discard();

    // The target's resolved path.
    const std::string& GetTargetPath() const { return m_Target; }

private:
    FileHandle m_File;
    std::string m_Target;
    std::string m_Temporary;
    bool m_Failed = false;
};

// Replaces a whole file with data through an AtomicFileWriter.
[[nodiscard]] bool ReplaceFileContents(std::string_view path, std::span<const std::uint8_t> data);

// Reads a whole file; false when it cannot be opened or read.
[[nodiscard]] bool ReadFileContents(std::string_view path, std::string& out);

}  // namespace platform
