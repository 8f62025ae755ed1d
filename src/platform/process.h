#pragma once

// Other programs: started from an argument vector (never through a shell, so no argument is ever
// interpreted), watched and waited for. Opening a web address in the user's browser, and a file
// or folder with the desktop's program for it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct ProcessOptions {
    std::string workingFolder;  // empty: this process's current folder
    bool hidden = false;        // standard input and output go nowhere
};

class Process {
public:
    Process() = default;
    // Leaves a running program running.
    ~Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // arguments[0] is the program: a path, or a name looked up in PATH. False when it cannot be
    // started.
    [[nodiscard]] bool Start(std::span<const std::string> arguments,
                             const ProcessOptions& options = {});
    bool IsStarted() const { return m_Id > 0; }
    [[nodiscard]] bool IsRunning();
    // Waits for the end; false when nothing was started.
    bool Wait();
    // The exit code once the program has ended (128 + the signal for a killed program).
    [[nodiscard]] std::optional<int> GetExitCode();
    int GetId() const { return m_Id; }

private:
    bool Reap(bool block);

    int m_Id = -1;
    std::optional<int> m_ExitCode;
};

// Opens an http or https address in the user's browser; any other scheme, or an address with
// blanks or control characters, is refused.
[[nodiscard]] bool OpenUrl(std::string_view url);
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

// Opens an existing file or folder with the program the desktop chooses for it. The path is
// resolved like every other (ResolvePath) and handed on as an absolute path, so that no name is
// ever read as an option or a web address; a path that names nothing is refused.
[[nodiscard]] bool OpenWithDesktop(std::string_view path);

// Replaces the desktop's opener of addresses and files, which receives the address or the
// absolute path (tests; an empty handler restores it).
using UrlOpener = std::function<bool(std::string_view url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace platform
