/*
 * Turns a path and its flags into a stream attached to a CFileBuf, and answers path questions by
 * the same rules. CFile_Open tries its special cases in a fixed order (memory file name,
 * compressed write, compressed read, load into memory) and then falls through to
 * OpenFileTryFOpenFirst, which picks the write or the read search. The roots, the archive switch
 * and the hook live in one shared OpenState, so a setter affects every later call. The path
 * routines build disk paths with JoinDataRoot, and several also ask the archive tree while
 * archives are on.
 */
#include "foundation/files/file_open.h"

#include <string>

#include "foundation/files/archive_tree.h"
#include "foundation/files/disk_queries.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/folder_operations.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/path_text.h"
#include "foundation/files/zip_archive.h"
#include "foundation/files/zlib_codec.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/narrow_text.h"
#include "platform/file_system.h"

namespace {

constexpr char kCurrentFolder[] = ".";
constexpr const char* kDefaultDataRoot = kCurrentFolder;
constexpr char kCacheFolderName[] = "Cache";
constexpr char kArchiveEntrySeparator = ';';

struct OpenState {
    std::string dataRoot = kDefaultDataRoot;
    std::string cacheRoot;
    bool archivesOn = false;
    FileAccessHook hook = nullptr;
    int hookSuspensions = 0;
};

// Each stage of the search is timed, and misses are counted by a zone that is entered and left.
ProfileZone s_OpenZone("CFile_Open");
ProfileZone s_ListedEntriesZone("OpenFromPreEnumeratedZipArchiveTree");
ProfileZone s_DiskZone("OpenFileTryFOpenFirst");
ProfileZone s_AnyEntryZone("OpenFromZipArchiveTree");
ProfileZone s_NeverFoundZone("OpenNeverFound");
ProfileZone s_IsNewerZone("IsNewer");

// The function-local static is built on first use, so a call from another file's static
// initialiser finds it ready.
OpenState& GetOpenState() {
    static OpenState state;
    return state;
}

// Takes off one separator at most: "Logs/" becomes "Logs", and "/" becomes empty. The result
// points into the argument's text, so callers keep the joined path in a named local.
std::string_view WithoutTrailingSeparator(std::string_view path) {
    if (!path.empty() && IsPathSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

// Runs before the open is attempted, so the hook hears of failed opens too.
void NotifyFileAccess(std::string_view path, OpenFlags flags) {
    const OpenState& state = GetOpenState();
    if (state.hook != nullptr && state.hookSuspensions == 0)
        state.hook(path, flags);
}

// Ignores case and needs a separator right after the name: "cache/a.bin" matches, while
// "Caches/a.bin" and plain "Cache" do not. The size test must come first, as it keeps the index
// and the comparison within the view.
bool IsInCacheFolder(std::string_view path) {
    const std::string_view folder(kCacheFolderName);
    return path.size() > folder.size() && IsPathSeparator(path[folder.size()]) &&
           CompareNoCaseTextN(path.data(), folder.data(), folder.size()) == 0;
}

void SetWideFromMark(CFileBuf& file, bool& wide) {
    wide = file.HasUnicodeMark();
}

// A path "archive;entry" names a new entry of an existing archive; any other ";" is part of an
// ordinary file name.
bool SplitArchiveEntryPath(std::string_view path, std::string_view& archive,
                           std::string_view& entry) {
    // The first separator splits, so "a.zip;b;c" names the entry "b;c" in "a.zip". The outputs are
    // set even when the final test fails; use them only after a true answer.
    const std::size_t split = path.find(kArchiveEntrySeparator);
    if (split == std::string_view::npos)
        return false;
    archive = path.substr(0, split);
    entry = path.substr(split + 1);
    return !archive.empty() && !entry.empty() && platform::IsFile(archive);
}

// A failed open becomes null, which lets the searches go on to their next stage by testing the
// pointer.
std::unique_ptr<FileStream> OpenOnDisk(std::string_view path, OpenFlags flags) {
    auto stream = std::make_unique<FileStream>();
    if (!stream->Open(path, flags))
        return nullptr;
    return stream;
}

std::unique_ptr<FileStream> OpenForWrite(std::string_view path, OpenFlags flags) {
    const bool archives = AreArchivesOn() && !(flags & kOpenPathAsGiven);
    // Without kOpenCreate the archives are not consulted: the file is opened on disk or not at
    // all.
    if (!(flags & kOpenCreate))
        return (flags & kOpenArchivesOnly) ? nullptr : OpenOnDisk(path, flags);
    std::string_view archive, entry;
    // An entry path is final. It does not depend on the archive switch, and a null writer is
    // returned without trying the disk.
    if (SplitArchiveEntryPath(path, archive, entry))
        return CreateZipEntryWriter(archive, entry);
    if (archives)
        if (auto stream = GetArchiveTree().Open(path, flags))
            return stream;
    return (flags & kOpenArchivesOnly) ? nullptr : OpenOnDisk(path, flags);
}

// The order decides which copy wins: a listed entry hides a disk file of the same name, and that
// disk file hides an entry found only by the unrestricted last stage. With kOpenArchivesOnly the
// disk stage drops out.
std::unique_ptr<FileStream> OpenForRead(std::string_view path, OpenFlags flags) {
    const bool archives = AreArchivesOn() && !(flags & kOpenPathAsGiven);
    if (archives) {
        ProfileZoneScope zone(s_ListedEntriesZone);
        if (auto stream = GetArchiveTree().Open(path, flags | kOpenListedEntriesOnly))
            return stream;
    }
    if (!(flags & kOpenArchivesOnly)) {
        ProfileZoneScope zone(s_DiskZone);
        if (auto stream = OpenOnDisk(path, flags))
            return stream;
    }
    if (archives) {
        ProfileZoneScope zone(s_AnyEntryZone);
        if (auto stream = GetArchiveTree().Open(path, flags))
            return stream;
    }
    ProfileZoneScope miss(s_NeverFoundZone);
    return nullptr;
}

}  // namespace

// Two characters are needed before the second can be examined, so "/" alone is relative. "C:x" and
// "./x" are absolute, "../x" is not.
bool IsAbsoluteDataPath(std::string_view path) {
    if (path.size() < 2)
        return false;
    return IsPathSeparator(path[0]) || path[1] == ':' || path.starts_with("./");
}

OpenFlags AddAbsoluteFlags(std::string_view path, OpenFlags flags) {
    return IsAbsoluteDataPath(path) ? flags | kOpenAbsolutePath : flags;
}

void SetDataRoot(std::string_view root) {
    GetOpenState().dataRoot = root;
}

const char* GetDataRoot() {
    return GetOpenState().dataRoot.c_str();
}

void SetArchivesOn(bool on) {
    GetOpenState().archivesOn = on;
}

bool AreArchivesOn() {
    return GetOpenState().archivesOn;
}

const char* GetCacheFolderName() {
    return kCacheFolderName;
}

void SetCacheRoot(std::string_view root) {
    GetOpenState().cacheRoot = root;
}

// The pointer refers to the stored root string and holds only until that root is set again.
const char* GetRootOf(std::string_view path) {
    const OpenState& state = GetOpenState();
    const bool cached = !state.cacheRoot.empty() && IsInCacheFolder(path);
    return cached ? state.cacheRoot.c_str() : state.dataRoot.c_str();
}

void PlaceCacheFolder() {
    // Undoes the redirection of an earlier call, so a cache folder that can be written again
    // returns to the data root.
    SetCacheRoot("");
    const DString cacheFolder = JoinDataRoot(kCacheFolderName);
    // A cache folder that does not exist yet cannot be probed, so the data root, where it would be
    // created, is tested instead.
    const DString checked = platform::Exists(cacheFolder.View()) ? cacheFolder : JoinDataRoot("");
    // The current folder is the game folder while the game runs, the player's own.
    if (!platform::CanWriteIn(checked.View()))
        SetCacheRoot(kCurrentFolder);
}

// Only the flag decides; the path is not examined for being absolute. With root "Data", "a/b.txt"
// gives "Data/a/b.txt"; a root that already ends in a separator gets no second one, and an empty
// root leaves the path unchanged.
DString JoinDataRoot(std::string_view path, OpenFlags flags) {
    if (flags & kOpenPathAsGiven)
        return DString(path);
    std::string joined = GetRootOf(path);
    if (!joined.empty() && !IsPathSeparator(joined.back()))
        joined += '/';
    joined += path;
    return DString(std::string_view(joined));
}

// Writing takes precedence when both access flags are set; with neither, the answer is null.
std::unique_ptr<FileStream> OpenFileTryFOpenFirst(std::string_view path, OpenFlags flags) {
    if (flags & kOpenWrite)
        return OpenForWrite(path, flags);
    if (flags & kOpenRead)
        return OpenForRead(path, flags);
    return nullptr;
}

bool CFile_Open(CFileBuf& file, std::string_view path, OpenFlags flags) {
    NotifyFileAccess(path, flags);
    file.m_FileName = DString(path);
    file.m_WideText = false;
    file.m_LineCount = 0;

    // Tested ahead of the flags, so a named stream is attached as it stands: nothing is expanded
    // or loaded here, even with kOpenCompressed or kOpenIntoMemory.
    if (MemoryStream* named = ParseMemoryFileName(path)) {
        // Attaching gives the file ownership of the named stream.
        named->ForgetName();
        if (!file.AttachStream(std::unique_ptr<FileStream>(named), flags))
            return false;
        SetWideFromMark(file, file.m_WideText);
        return true;
    }

    // Only memory is written until Close packs the image to m_TargetPath, so a path that cannot be
    // written shows up in the answer of Close, not here.
    if ((flags & kOpenCompressed) && (flags & kOpenWrite)) {
        file.m_TargetPath = DString(path);
        return file.AttachStream(std::make_unique<MemoryStream>(), flags);
    }

    if ((flags & kOpenCompressed) && (flags & kOpenRead)) {
        // Opens the container itself through the ordinary search. Clearing kOpenCompressed ends
        // the recursion after one step. The hook is notified a second time, with the reduced
        // flags.
        if (!CFile_Open(file, path, flags & ~(kOpenCompressed | kOpenIntoMemory)))
            return false;
        ZlibCodec codec;
        std::unique_ptr<std::uint8_t[]> expanded;
        std::uint32_t size = 0;
        switch (codec.ReadCompressed(file, expanded, size)) {
        case CompressedBlockResult::kNotBlock:
            // A plain file is accepted too: the stream already open serves the reads, rewound past
            // whatever the codec consumed while probing.
            return file.Seek(0);
        case CompressedBlockResult::kDamaged:
            file.Close();
            return false;
        case CompressedBlockResult::kBlock:
            break;
        }
        // Attaching closes the container file, which is no longer needed because the expanded
        // bytes have their own buffer.
        return file.AttachStream(std::make_unique<MemoryStream>(std::move(expanded), size), flags);
    }

    if (flags & kOpenIntoMemory) {
        std::unique_ptr<MemoryStream> stream =
            LoadFileToMemoryStream(path, flags & ~kOpenIntoMemory);
        if (!stream || !file.AttachStream(std::move(stream), flags))
            return false;
        SetWideFromMark(file, file.m_WideText);
        return true;
    }

    ProfileZoneScope zone(s_OpenZone);
    flags = AddAbsoluteFlags(path, flags);
    if (path.empty())
        return false;
    // The old stream must be closed before the search, not just by AttachStream afterwards, so
    // that reopening a file just written finds it complete.
    file.Close();
    if (!file.AttachStream(OpenFileTryFOpenFirst(path, flags), flags))
        return false;
    SetWideFromMark(file, file.m_WideText);
    return true;
}

// The test is a real open: it follows the whole search and notifies the hook, and a memory file
// name hands its stream to the local file, which destroys it on return. Of the caller's flags only
// kOpenPathAsGiven counts.
bool DataFileExists(std::string_view path, OpenFlags flags) {
    CFileBuf file;
    return CFile_Open(file, path, (flags & kOpenPathAsGiven) | kOpenAbsolute | kOpenRead);
}

bool FileExistsInArchives(std::string_view path, OpenFlags flags) {
    return AreArchivesOn() && GetArchiveTree().Exists(path, flags);
}

bool DeleteDataFile(std::string_view path, OpenFlags flags) {
    return platform::DeleteFile(JoinDataRoot(path, flags).View());
}

bool DataFolderExists(std::string_view path, OpenFlags flags) {
    const DString joined = JoinDataRoot(path, flags);
    return FileExists(WithoutTrailingSeparator(joined.View()));
}

bool EnsureDataFolderExists(std::string_view path, OpenFlags flags) {
    flags = AddAbsoluteFlags(path, flags);
    if (DataFolderExists(path, flags))
        return true;
    const DString joined = JoinDataRoot(path, flags);
    return CreateFolderTree(WithoutTrailingSeparator(joined.View()));
}

bool IsDataPathWritable(std::string_view path, OpenFlags flags) {
    flags = AddAbsoluteFlags(path, flags);
    if (AreArchivesOn()) {
        bool writable = false;
        // The return value tells whether the archives can answer at all, and the answer itself
        // comes back in the second argument. Otherwise the disk decides.
        if (GetArchiveTree().IsWritable(path, writable))
            return writable;
    }
    return IsWritablePath(JoinDataRoot(path, flags).View());
}

// A negative answer from the disk is not final; the archives are asked next when they are on.
bool IsNewer(std::string_view source, OpenFlags sourceFlags, std::string_view destination,
             OpenFlags destinationFlags) {
    ProfileZoneScope zone(s_IsNewerZone);
    if (IsFileNewer(JoinDataRoot(source, sourceFlags).View(),
                    JoinDataRoot(destination, destinationFlags).View()))
        return true;
    return AreArchivesOn() && GetArchiveTree().IsNewer(source, destination);
}

std::uint64_t GetDataFileTime(std::string_view path, OpenFlags flags, int which) {
    const std::uint64_t time = GetFileTimeOf(JoinDataRoot(path, flags).View(), which);
    // Zero means that the disk gave no time. The archive lookup that follows is not told which
    // time was wanted, so it answers alike for all three.
    if (time != 0 || !AreArchivesOn())
        return time;
    return GetArchiveTree().GetFileTime(path, flags);
}

bool SetDataFileTime(std::string_view path, std::uint64_t time, int whichBits, OpenFlags flags) {
    return SetFileTimeOf(JoinDataRoot(path, flags).View(), time, whichBits);
}

DString ResolveDataPath(std::string_view path, OpenFlags flags) {
    if (AreArchivesOn() && !(flags & kOpenPathAsGiven))
        if (const ZipArchive* archive = GetArchiveTree().GetArchiveFileOf(path))
            return JoinDataRoot(archive->GetPath(), archive->GetFlags());
    return JoinDataRoot(path, flags);
}

void MakeUniqueDataFileName(DString& out, std::string_view pattern, OpenFlags flags) {
    const DString joined = JoinDataRoot(pattern, flags);
    DString unique;
    if (!MakeUniqueFileName(unique, joined.View())) {
        out = joined;
        return;
    }
    std::string name(unique.View());
    // Cuts off what JoinDataRoot put in front, so the root must be looked up with the same
    // pattern. With root ".", "./Shots/S07.tga" loses the root and the added separator, two
    // characters, and becomes "Shots/S07.tga".
    if (!(flags & kOpenPathAsGiven)) {
        const std::string_view root = GetRootOf(pattern);
        const std::size_t rootLength = root.size();
        const bool separated = rootLength > 0 && !IsPathSeparator(root.back());
        name.erase(0, std::min(name.size(), rootLength + (separated ? 1 : 0)));
    }
    out = DString(std::string_view(name));
}

void MakeUniqueDataFileNameParts(DString& out, std::string_view folder, std::string_view pattern,
                                 std::string_view extension, OpenFlags flags) {
    std::string full(folder);
    if (!full.empty() && !IsPathSeparator(full.back()))
        full += '/';
    // Measured after the separator is added, so that it is cut off with the folder. "Shots",
    // "S%02d" and ".tga" give a length of 6; a found "Shots/S07.tga" shrinks to "S07.tga" and then
    // to "S07".
    const std::size_t folderLength = full.size();
    full += pattern;
    full += extension;
    DString name;
    MakeUniqueDataFileName(name, full, flags);
    std::string_view result = name.View();
    result.remove_prefix(std::min(result.size(), folderLength));
    if (result.size() >= extension.size())
        result.remove_suffix(extension.size());
    out = DString(result);
}

bool RemoveEmptyDataFolders(std::string_view path) {
    return RemoveEmptyFolders(JoinDataRoot(path).View());
}

bool BackupDataFile(std::string_view path) {
    return BackupFile(JoinDataRoot(path).View());
}

// Also turns the switch off, so later reads go straight to the disk and a second call does
// nothing.
void CloseAllArchives() {
    if (!AreArchivesOn())
        return;
    GetArchiveTree().CloseAll();
    SetArchivesOn(false);
}

void SetFileAccessHook(FileAccessHook hook) {
    GetOpenState().hook = hook;
}

void SuspendFileAccessHook(const char*) {
    ++GetOpenState().hookSuspensions;
}

void ResumeFileAccessHook() {
    OpenState& state = GetOpenState();
    // The count stays at zero after a surplus resume. A negative count would silence the hook,
    // since NotifyFileAccess calls it only at exactly zero.
    if (state.hookSuspensions > 0)
        --state.hookSuspensions;
}
