#pragma once
// Starting other programs and watching them, opening web addresses in the user's browser and
// files with the desktop's programs.
// Programs are started from an argument list, never through a shell.

#include <string_view>

#include "platform/process.h"

enum class ProcessWindow { Normal = 0, Hidden = 1 };

// Starts program with its arguments: as one argument, or, with rawArguments, split at blanks
// outside double quotes. The whole command line must fit in kMaxCommandLine characters. When
// process is not null it receives the started program, which the caller may watch. workingFolder
// may be null (the current folder).
inline constexpr size_t kMaxCommandLine = 1024;
[[nodiscard]] bool RunProcess(std::string_view program, const char* arguments, ProcessWindow window,
                              platform::Process* process, const char* workingFolder,
                              bool rawArguments);
// True while the program has not ended.
[[nodiscard]] bool IsProcessRunning(platform::Process& process);

// Brings the desktop to the front and opens an http or https address in the user's browser.
[[nodiscard]] bool OpenUrlInBrowser(std::string_view address);
// Brings the desktop to the front and opens an existing file or folder with the program the
// desktop chooses for it; false when the path names nothing or nothing could be started.
[[nodiscard]] bool OpenWithShell(std::string_view path);
