#pragma once

// A buffered, binary file handle: the disk back end of the game's file buffers sits on it. It
// reads, updates files in place and appends; whole-file saves go through AtomicFileWriter instead,
// so that a failed save never leaves a half-written file. The owner of the object owns the handle.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

enum class FileMode {
    Read,    // an existing file, read only
    Update,  // an existing file, read and written in place
    Append,  // written at its end; created when missing
};

class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Closes what was open first. The path goes through ResolvePath.
    [[nodiscard]] bool Open(std::string_view path, FileMode mode);
    bool IsOpen() const { return m_File != nullptr; }
    // The resolved path of the open file.
    const std::string& GetPath() const { return m_Path; }

    // Answer the bytes moved; 0 when closed.
    std::size_t Read(void* buffer, std::size_t count);
    std::size_t Write(const void* data, std::size_t count);

    [[nodiscard]] bool Seek(std::int64_t position);
    [[nodiscard]] bool SeekRelative(std::int64_t delta);
    [[nodiscard]] bool SeekToEnd();
    // -1 when closed.
    std::int64_t Tell() const;
    // 0 when closed.
    std::int64_t GetSize() const;
    // Cuts or extends the file; the position stays where it was.
    [[nodiscard]] bool Truncate(std::int64_t size);
    [[nodiscard]] bool Flush();
    // Flushes and waits until the bytes are on the disk.
    [[nodiscard]] bool Sync();
    // Flushes and closes; false when buffered bytes could not be written.
    bool Close();

private:
    friend class AtomicFileWriter;
    enum class LastAccess { None, Read, Write };

    void Adopt(std::FILE* file, std::string path);
    void PrepareFor(LastAccess access);

    std::FILE* m_File = nullptr;
    std::string m_Path;
    LastAccess m_LastAccess = LastAccess::None;
};

}  // namespace platform
