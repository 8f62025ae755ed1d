#pragma once

// Creating and removing chains of folders, and moving a file into the backup folder before it is
// rewritten.

#include <string_view>

// Creates the missing folders of a path from the outermost inward. False when nothing could be
// created, which includes a folder that exists already as a whole.
[[nodiscard]] bool CreateFolderTree(std::string_view path);
// For every separator of the path, from the last to the first, removes the folder before it when
// it is empty (a "vssver.scc" in it is deleted first). The last component is kept unless the path
// ends with a separator. True when at least one folder was removed.
bool RemoveEmptyFolders(std::string_view path);
// Moves a writable file to "Backup/<path>.BAK" (an older backup is replaced), creating the
// folders on the way; true when the file was moved.
[[nodiscard]] bool BackupFile(std::string_view path);
