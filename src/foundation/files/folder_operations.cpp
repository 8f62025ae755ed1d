/*
 * Creates and removes chains of folders by trying the platform call at each separator, and moves
 * files to a backup path whose folders it creates first.
 */
#include "foundation/files/folder_operations.h"

#include <string>

#include "foundation/files/disk_queries.h"
#include "foundation/files/path_text.h"
#include "platform/file_system.h"

namespace {}  // namespace

bool CreateFolderTree(std::string_view path) {
    std::string full(path);
    if (!full.empty() && IsPathSeparator(full.back()))
        full.pop_back();
    // Walks outward until a folder can be made, then starts again from the whole path, so the
    // missing folders come into being from the outermost one inward.
    std::string attempt = full;
    // With only "a" present, "a/b/c" fails, "a/b" is made, and the restart makes "a/b/c". Each
    // restart follows a newly made folder, so the loop ends.
    for (;;) {
        if (!attempt.empty() && platform::CreateFolder(attempt)) {
            if (attempt.size() == full.size())
                return true;
            attempt = full;
            continue;
        }
        const std::size_t separator = attempt.find_last_of("/\\");
        // Stops at a bare name or at a leading separator, where no outer folder is left to try.
        if (separator == std::string::npos || separator == 0)
            return false;
        attempt.resize(separator);
    }
}

bool RemoveEmptyFolders(std::string_view path) {
    bool removed = false;
    // Going from the last separator to the first empties inner folders out of outer ones: "a/b/c"
    // tries "a/b", then "a". A failed removal does not stop the loop.
    for (std::size_t end = path.size(); end-- > 0;) {
        if (!IsPathSeparator(path[end]) || end == 0)
            continue;
        const std::string folder(path.substr(0, end));
        const std::string marker = folder + "/vssver.scc";
        if (platform::IsFile(marker))
            (void)platform::DeleteFile(marker);
        if (platform::RemoveFolder(folder))
            removed = true;
    }
    return removed;
}

bool BackupFile(std::string_view path) {
    if (!FileExists(path) || !IsWritablePath(path))
        return false;
    DString backup("Backup");
    JoinPath(backup, path);
    backup += ".BAK";
    // The folder part is cut from a copy, as the full backup path is still needed for the move.
    DString folder = backup;
    CutToFolder(folder);
    (void)CreateFolderTree(folder.View());
    if (platform::Exists(backup.View()))
        (void)platform::DeleteFile(backup.View());
    return platform::MoveEntry(path, backup.View());
}
