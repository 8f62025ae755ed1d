/*
 * Wraps one C stream so that it has a single owner and can change between reading and writing.
 * Open resolves the path, checks the opened stream and passes it to Adopt, which sets the three
 * fields together; Close resets them together. Read and Write go through PrepareFor, which
 * repositions the stream when the direction changes. The seeks and Truncate clear that record,
 * since they reposition the stream themselves.
 */
#include "platform/file_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/file_system.h"

namespace platform {

FileHandle::~FileHandle() {
    Close();
}

// The source is left with a null stream, so its destructor closes nothing and the stream keeps one
// owner.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_File(std::exchange(other.m_File, nullptr)),
      m_Path(std::move(other.m_Path)),
      m_LastAccess(other.m_LastAccess) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this test a self-assignment would close the stream it is about to take over.
    if (this != &other) {
        Close();
        m_File = std::exchange(other.m_File, nullptr);
        m_Path = std::move(other.m_Path);
        m_LastAccess = other.m_LastAccess;
    }
    return *this;
}

bool FileHandle::Open(std::string_view path, FileMode mode) {
    Close();
    std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return false;
    // The read-only flag is honoured also where the host would let a privileged user write.
    if (mode != FileMode::Read && IsReadOnly(resolved))
        return false;
    const char* modeText = mode == FileMode::Read ? "rb" : mode == FileMode::Update ? "r+b" : "ab";
    std::FILE* file = std::fopen(resolved.c_str(), modeText);
    if (file == nullptr)
        return false;
    // A folder can be opened for reading on POSIX hosts, so the kind is checked here. Asking the
    // descriptor and not the path makes the answer hold for the very file that was opened.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    Adopt(file, std::move(resolved));
    return true;
}

void FileHandle::Adopt(std::FILE* file, std::string path) {
    Close();
    m_File = file;
    m_Path = std::move(path);
    m_LastAccess = LastAccess::None;
}

// The C library needs a seek or flush between reading and writing the same stream.
void FileHandle::PrepareFor(LastAccess access) {
    // A seek by 0 keeps the position and still meets that rule. A Read after a Write triggers it,
    // a second Read in a row does not.
    if (m_LastAccess != LastAccess::None && m_LastAccess != access)
        fseeko(m_File, 0, SEEK_CUR);
    m_LastAccess = access;
}

std::size_t FileHandle::Read(void* buffer, std::size_t count) {
    // An empty request returns before PrepareFor, so it does not count as a change of direction.
    if (m_File == nullptr || count == 0)
        return 0;
    PrepareFor(LastAccess::Read);
    return std::fread(buffer, 1, count, m_File);
}

std::size_t FileHandle::Write(const void* data, std::size_t count) {
    if (m_File == nullptr || count == 0)
        return 0;
    PrepareFor(LastAccess::Write);
    return std::fwrite(data, 1, count, m_File);
}

bool FileHandle::Seek(std::int64_t position) {
    if (m_File == nullptr || position < 0)
        return false;
    m_LastAccess = LastAccess::None;
    return fseeko(m_File, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool FileHandle::SeekRelative(std::int64_t delta) {
    if (m_File == nullptr)
        return false;
    m_LastAccess = LastAccess::None;
    return fseeko(m_File, static_cast<off_t>(delta), SEEK_CUR) == 0;
}

bool FileHandle::SeekToEnd() {
    if (m_File == nullptr)
        return false;
    m_LastAccess = LastAccess::None;
    return fseeko(m_File, 0, SEEK_END) == 0;
}

std::int64_t FileHandle::Tell() const {
    if (m_File == nullptr)
        return -1;
    return static_cast<std::int64_t>(ftello(m_File));
}

std::int64_t FileHandle::GetSize() const {
    if (m_File == nullptr)
        return 0;
    // The host's size leaves out bytes still in the buffer: after writing 10 bytes to an empty
    // file it could still be 0.
    std::fflush(m_File);
    struct stat info;
    if (fstat(fileno(m_File), &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_size);
}

bool FileHandle::Truncate(std::int64_t size) {
    // The flush must come before the cut. Bytes left in the buffer would be written after it and
    // could make the file longer again.
    if (m_File == nullptr || size < 0 || std::fflush(m_File) != 0)
        return false;
    const off_t position = ftello(m_File);
    if (ftruncate(fileno(m_File), static_cast<off_t>(size)) != 0)
        return false;
    // Re-seeking drops read-ahead that may hold bytes the file no longer has.
    m_LastAccess = LastAccess::None;
    return fseeko(m_File, position, SEEK_SET) == 0;
}

bool FileHandle::Flush() {
    return m_File != nullptr && std::fflush(m_File) == 0;
}

bool FileHandle::Sync() {
    // Flush hands the buffer to the system, and only then can fsync push those bytes to the disk.
    return Flush() && fsync(fileno(m_File)) == 0;
}

bool FileHandle::Close() {
    if (m_File == nullptr)
        return true;
    // Must be read before fclose, which ends the stream's life. It brings up an error of an
    // earlier call even when the close itself succeeds.
    const bool hadError = std::ferror(m_File) != 0;
    const bool closed = std::fclose(m_File) == 0;
    const bool ok = !hadError && closed;
    m_File = nullptr;
    m_Path.clear();
    m_LastAccess = LastAccess::None;
    return ok;
}

}  // namespace platform
