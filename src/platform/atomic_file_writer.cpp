/*
 * Replaces files as a whole and reads them as a whole. A save runs through Open, any number of
 * writes and then Commit, which syncs, closes and renames in that order. A non-empty m_Temporary
 * means that a temporary file still has to be removed, and Discard relies on this after a failure,
 * on reuse and in the destructor.
 */
#include "platform/atomic_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/file_system.h"

namespace platform {
namespace {

constexpr int kNameAttempts = 100;  // against names that other writers took meanwhile

// Gives "." for "a.dat", "/" for "/a.dat" and "/x" for "/x/a.dat". The root needs its own case
// because the part before its slash is empty.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link is replaced at its target, so the link itself survives the save.
std::string FollowLink(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    // Given a null buffer, realpath allocates the result, so it is copied and then freed here.
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string target = real;
    std::free(real);
    return target;
}

constexpr std::string_view kTemporarySuffix = ".saving";

// For "save.dat" this gives ".save.dat.". Creating and cleaning up both build on it, so that the
// cleanup recognises the names.
std::string TemporaryPrefixOf(const std::string& target) {
    return "." + NameOf(target) + ".";
}

// A save whose process was killed leaves its temporary file behind; the next save of the same
// target removes those whose writer has gone, so they do not pile up beside the player's files.
// Only names of the writer's own form are touched: ".<target>.<process>-<count>.saving".
void RemoveAbandonedTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefixOf(target);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix))
            continue;
        const std::string_view tail =
            name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size());
        const std::size_t dash = tail.find('-');
        if (dash == std::string_view::npos)
            continue;
        // From ".save.dat.4321-0.saving" the tail is "4321-0" and the writer 4321. The number must
        // reach right up to the dash. Zero and negative values are refused because kill would take
        // them as process groups, and the own process is skipped because another of its saves may
        // be under way.
        int writer = 0;
        const auto [end, error] = std::from_chars(tail.data(), tail.data() + dash, writer);
        if (error != std::errc() || end != tail.data() + dash || writer <= 0 || writer == getpid())
            continue;
        // Signal 0 delivers nothing and only asks whether the process exists. A refusal for lack
        // of permission means that it does, so only ESRCH allows the removal.
        if (kill(writer, 0) != 0 && errno == ESRCH)
            (void)unlink((folder + "/" + std::string(name)).c_str());
    }
    closedir(listing);
}

// The temporary file lies beside the target, so that the final rename stays on one volume.
int CreateTemporary(const std::string& target, std::string& temporary) {
    // Shared by all threads, so two saves in one process never get the same number until it wraps
    // around.
    static std::atomic<unsigned> counter{0};
    const std::string base = FolderOf(target) + "/" + TemporaryPrefixOf(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char tail[48];
        std::snprintf(tail, sizeof tail, "%d-%u", static_cast<int>(getpid()), counter.fetch_add(1));
        temporary = base + tail + std::string(kTemporarySuffix);
        // O_EXCL makes the call fail on an existing name instead of opening another writer's file.
        // Only that failure is worth a new name; others are answered at once.
        const int descriptor = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// The rename changes the folder, so the folder is synced as well to make the new entry last
// through a crash.
bool SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Some file systems cannot sync a folder; the rename has still happened.
    const bool ok = fsync(descriptor) == 0 || errno == EINVAL;
    close(descriptor);
    return ok;
}

// Renaming needs write permission on the folder, not on the file, so the file's mode has to be
// checked separately. Mode 0444 counts as read-only and 0644 does not; a missing file does not
// either.
bool IsReadOnlyFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

bool AtomicFileWriter::Open(std::string_view path) {
    Discard();
    std::string target = FollowLink(ResolvePath(path));
    if (target.empty() || target.back() == '/')
        return false;
    struct stat info;
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && (S_ISDIR(info.st_mode) || IsReadOnlyFile(target)))
        return false;
    RemoveAbandonedTemporaries(target);
    const int descriptor = CreateTemporary(target, m_Temporary);
    if (descriptor < 0) {
        m_Temporary.clear();
        return false;
    }
    // The new file keeps the old one's permissions.
    if (exists)
        fchmod(descriptor, info.st_mode & 07777);
    std::FILE* file = fdopen(descriptor, "w+b");
    if (file == nullptr) {
        // The stream would have owned the descriptor, but without one it must be closed here.
        close(descriptor);
        unlink(m_Temporary.c_str());
        m_Temporary.clear();
        return false;
    }
    m_File.Adopt(file, m_Temporary);
    m_Target = std::move(target);
    m_Failed = false;
    return true;
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> data) {
    if (!m_File.IsOpen())
        return false;
    // A short write marks the save as failed for good, so a later successful write cannot make it
    // fit to commit.
    if (m_File.Write(data.data(), data.size()) != data.size())
        m_Failed = true;
    return !m_Failed;
}

bool AtomicFileWriter::Commit() {
    if (!m_File.IsOpen())
        return false;
    const bool written = !m_Failed && m_File.Sync();
    // Closes even after a failed write or sync, and its own result counts because closing may
    // still flush data.
    const bool closed = m_File.Close();
    if (!written || !closed || IsReadOnlyFile(m_Target) ||
        rename(m_Temporary.c_str(), m_Target.c_str()) != 0) {
        Discard();
        return false;
    }
    // The temporary name is gone after the rename, so Discard must find nothing to unlink.
    m_Temporary.clear();
    return SyncFolder(FolderOf(m_Target));
}

void AtomicFileWriter::Discard() {
    (void)m_File.Close();
    if (!m_Temporary.empty())
        unlink(m_Temporary.c_str());
    m_Temporary.clear();
    m_Failed = false;
}

// The first failing step ends the chain, and the writer's destructor then discards the save.
bool ReplaceFileContents(std::string_view path, std::span<const std::uint8_t> data) {
    AtomicFileWriter writer;
    return writer.Open(path) && writer.Write(data) && writer.Commit();
}

bool ReadFileContents(std::string_view path, std::string& out) {
    out.clear();
    FileHandle file;
    if (!file.Open(path, FileMode::Read))
        return false;
    const std::int64_t size = file.GetSize();
    out.resize(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken reads short and counts as a failure, with out
    // left empty.
    if (file.Read(out.data(), out.size()) != out.size()) {
        out.clear();
        return false;
    }
    // A file that grew meanwhile is read to its end.
    char buffer[4096];
    while (const std::size_t more = file.Read(buffer, sizeof buffer))
        out.append(buffer, more);
    return true;
}

}  // namespace platform
