#pragma once
// The fatal data-error report: the one way the program reacts to data it cannot go on with. It
// explains in plain words what is wrong, where, and how the data should be; the caller then ends
// the process with kFatalExitCode. The report goes through a replaceable handler, so that tests
// can see it without a message box.

#include <functional>
#include <string_view>

inline constexpr int kFatalExitCode = -1;

using FatalErrorHandler = std::function<void(std::string_view title, std::string_view text)>;

// Shows the report (arrow cursor, desktop in front, a message box with only an OK button) and
// returns to the caller.
void ShowFatalError(std::string_view title, std::string_view text);
// ShowFatalError, then ends the process with kFatalExitCode.
[[noreturn]] void ShowFatalErrorAndExit(std::string_view title, std::string_view text);

// Installs a handler in place of the message box and answers the one it replaces; an empty
// handler restores the message box.
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);
