#pragma once
// The program module's own path and folder, and the system's folders, into caller buffers. Every
// routine answers false rather than cut a path that does not fit.

#include <cstddef>

[[nodiscard]] bool GetModuleFilePath(char* buffer, size_t size);
// The module path cut after its last "\" or, when it has none, after its last "/".
[[nodiscard]] bool GetModuleFolder(char* buffer, size_t size);
// The current folder of the process becomes the module's folder.
[[nodiscard]] bool SetCurrentFolderToModuleFolder();
// The module's file name without its folder, cut at its first "." and at its first blank, copied
// with at most size - 1 characters.
[[nodiscard]] bool GetModuleBaseName(char* buffer, size_t size);
// The system's folder for temporary files, ending with a separator.
[[nodiscard]] bool GetTempFolder(char* buffer, size_t size);
// The folder of the system's shared libraries, ending with a separator.
[[nodiscard]] bool GetSystemFolder(char* buffer, size_t size);
