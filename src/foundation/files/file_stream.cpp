/*
 * Reads and writes disk files through one DiskFile, which holds an opened handle, a borrowed
 * handle or a pending save. Open builds it locally and installs it only on success; the transfer
 * and seek calls then reach the right handle through File(). A short write or a failed resize sets
 * m_Failed, and Close uses that mark to choose between committing and discarding a save. Derived
 * streams share the mark, and ReadLine works on their overrides of Read, Seek and Tell.
 */
#include "foundation/files/file_stream.h"

#include <string>

#include "foundation/files/file_open.h"
#include "foundation/files/folder_operations.h"
#include "foundation/files/text_lines.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/dstring.h"
#include "platform/atomic_file_writer.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace {

constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
// The reads ask for one byte less than the chunk size, so they grow as 79, 159, 319 and so on.
constexpr std::size_t kFirstLineChunk = 80;

ProfileZone s_DiskOpenZone("fopen");

}  // namespace

// A disk file is either a handle on an existing file (read, update, append) or a whole-file save
// that replaces its target when it is committed at close.
struct FileStream::DiskFile {
    platform::FileHandle handle;
    platform::AtomicFileWriter save;
    bool isSave = false;
    bool writeOnly = false;  // appending: reads would only mark the handle as failed

    platform::FileHandle* borrowed = nullptr;  // a handle that stays its owner's

    // A borrowed handle takes precedence, then the save's file; the plain handle is the remaining
    // case.
    platform::FileHandle& File() {
        if (borrowed != nullptr)
            return *borrowed;
        return isSave ? save.File() : handle;
    }
};

FileStream::FileStream() = default;

// Inside a destructor this call reaches FileStream::Close, not an override, so a derived class
// must free its own data itself. A pending save with no failed write is committed here too, and
// its result is lost; call Close first to learn it.
FileStream::~FileStream() {
    Close();
}

std::uint32_t FileStream::Write(const void* data, std::uint32_t n) {
    if (!m_Disk)
        return 0;
    const auto written = static_cast<std::uint32_t>(m_Disk->File().Write(data, n));
    // The mark stays until the stream is closed, reopened or gives up its handle, so later good
    // writes do not hide an earlier short one.
    if (written != n)
        MarkFailed();
    return written;
}

std::uint32_t FileStream::Read(void* buffer, std::uint32_t n) {
    if (!m_Disk || m_Disk->writeOnly)
        return 0;
    return static_cast<std::uint32_t>(m_Disk->File().Read(buffer, n));
}

bool FileStream::SeekRelative(std::int32_t delta) {
    return m_Disk && m_Disk->File().SeekRelative(delta);
}

bool FileStream::Seek(std::uint32_t position) {
    return m_Disk && m_Disk->File().Seek(position);
}

// Positions are kept to 32 bits, as in GetSize.
std::uint32_t FileStream::Tell() {
    return m_Disk ? static_cast<std::uint32_t>(m_Disk->File().Tell()) : kNoPosition;
}

std::uint32_t FileStream::GetSize() {
    return m_Disk ? static_cast<std::uint32_t>(m_Disk->File().GetSize()) : 0;
}

void FileStream::SetSize(std::uint32_t n) {
    if (m_Disk && !m_Disk->File().Truncate(n))
        MarkFailed();
}

bool FileStream::Close() {
    // Without a disk file the answer comes from the mark alone. MemoryStream::Close relies on this
    // to report its failed writes. A further Close answers true.
    if (!m_Disk)
        return !std::exchange(m_Failed, false);
    bool ok = !m_Failed;
    if (m_Disk->borrowed != nullptr) {
        // Flush stands before ok so that it runs even after a failed write. The handle itself
        // stays open for its owner.
        ok = m_Disk->borrowed->Flush() && ok;
    } else if (m_Disk->isSave) {
        if (ok)
            ok = m_Disk->save.Commit();
        else
            m_Disk->save.Discard();
    } else {
        // The handle is closed first for the same reason: with ok in front, a failed stream would
        // skip the call.
        ok = m_Disk->handle.Close() && ok;
    }
    m_Disk.reset();
    m_Failed = false;
    return ok;
}

// The handle must outlive the stream, since Close and therefore the destructor still flush it.
std::unique_ptr<FileStream> FileStream::WrapHandle(platform::FileHandle& handle) {
    auto stream = std::make_unique<FileStream>();
    stream->m_Disk = std::make_unique<DiskFile>();
    stream->m_Disk->borrowed = &handle;
    return stream;
}

platform::FileHandle FileStream::ReleaseHandle() {
    // In these cases the stream is left as it was and can still be used.
    if (!m_Disk || m_Disk->borrowed != nullptr || m_Disk->isSave)
        return {};
    // The handle has to be moved out before the reset, which destroys the DiskFile that holds it.
    platform::FileHandle handle = std::move(m_Disk->handle);
    m_Disk.reset();
    m_Failed = false;
    return handle;
}

std::uint8_t* FileStream::MapBytes(std::uint32_t) {
    return nullptr;
}

std::unique_ptr<std::uint8_t[]> FileStream::DetachBuffer() {
    return nullptr;
}

bool FileStream::ReadLineWide(DString&) {
    return false;
}

// Reads through Read, Seek and Tell only, so that the archive entry streams share it. A chunk is
// read at a time; when it holds no line end the chunk doubles and the read starts again.
bool FileStream::ReadLine(DString& out) {
    std::string chunk;
    std::size_t chunkSize = kFirstLineChunk;
    const std::uint32_t start = Tell();
    for (;;) {
        chunk.resize(chunkSize - 1);
        // Read may come back short only at the end of the data, because a short chunk without a
        // line end is taken as the last line.
        const std::uint32_t got = Read(chunk.data(), static_cast<std::uint32_t>(chunk.size()));
        chunk.resize(got);
        const std::size_t end = chunk.find_first_of("\r\n");
        if (end == std::string::npos) {
            if (got == 0) {
                Seek(start);
                AssignText(out, {});
                return false;
            }
            if (got < chunkSize - 1) {
                AssignText(out, chunk);
                return true;
            }
            // A line of 100 characters is missed by the first read of 79 bytes; the stream goes
            // back to start and the read of 159 finds the end at index 100.
            Seek(start);
            chunkSize *= 2;
            continue;
        }
        // The bytes after the line end decide how many belong to it; they may lie beyond the
        // chunk, so they are read from the stream itself.
        char next[2] = {0, 0};
        Seek(start + static_cast<std::uint32_t>(end) + 1);
        const std::uint32_t nextCount = Read(next, 2);
        const std::uint32_t consumed =
            LineEndLength(chunk[end], nextCount > 0 ? next[0] : 0, nextCount > 1 ? next[1] : 0);
        // The consumed length counts from the line end byte itself, so the next read begins right
        // after the whole line end.
        Seek(start + static_cast<std::uint32_t>(end) + consumed);
        chunk.resize(end);
        AssignText(out, chunk);
        return true;
    }
}

bool FileStream::Open(std::string_view path, OpenFlags flags) {
    ProfileZoneScope zone(s_DiskOpenZone);
    // This commits a save still pending from an earlier Open and drops the result.
    Close();
    const bool write = (flags & kOpenWrite) != 0;
    const DString target = JoinDataRoot(path, flags);
    // This view points into target, which must stay alive and unchanged until the open is done.
    const std::string_view targetPath = target.CStr();

    if (write && (flags & kOpenClearReadOnly) && platform::IsFile(targetPath) &&
        platform::IsReadOnly(targetPath))
        (void)platform::SetReadOnly(targetPath, false);

    auto disk = std::make_unique<DiskFile>();
    if (write && (flags & (kOpenCreate | kOpenAppend))) {
        // Append wins when both flags are set, so the existing file is extended and not replaced.
        const bool append = (flags & kOpenAppend) != 0;
        auto tryOpen = [&] {
            if (append) {
                disk->writeOnly = true;
                return disk->handle.Open(targetPath, platform::FileMode::Append);
            }
            disk->isSave = true;
            return disk->save.Open(targetPath);
        };
        bool opened = tryOpen();
        // The retry is made once, and only when the target is missing. The answer of
        // CreateFolderTree is ignored because it is also false for a folder that exists already;
        // the second open decides.
        if (!opened && (flags & kOpenCreateFolders) && !platform::Exists(targetPath)) {
            const std::size_t cut = targetPath.find_last_of("/\\");
            if (cut != std::string_view::npos) {
                (void)CreateFolderTree(targetPath.substr(0, cut));
                opened = tryOpen();
            }
        }
        if (!opened)
            return false;
    } else {
        const platform::FileMode mode =
            write ? platform::FileMode::Update : platform::FileMode::Read;
        // The path under the data root is tried first, then the path exactly as given. With
        // kOpenPathAsGiven only the second attempt is made.
        bool opened = false;
        if (!(flags & kOpenPathAsGiven))
            opened = disk->handle.Open(targetPath, mode);
        if (!opened && !disk->handle.Open(path, mode))
            return false;
    }
    // Reached only on success, so a failed Open leaves the stream closed.
    m_Disk = std::move(disk);
    m_Failed = false;
    return true;
}
