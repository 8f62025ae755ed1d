/*
 * Starts programs with posix_spawn, collects their end with waitpid, and hands web addresses and
 * files to an opener. Start stores the process id, and Reap alone turns the program's end into a
 * stored exit code; IsRunning, Wait and GetExitCode go through it. OpenUrl and OpenWithDesktop
 * check their input, then meet in HandToOpener, which calls the installed handler or else runs
 * xdg-open through Process itself. That handler is shared state, guarded by a mutex.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_system.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kSignalExitBase = 128;  // how shells report a program ended by a signal

// An argument reaches the program as a C string, so a NUL inside would cut it short: "a\0b" would
// arrive as "a".
bool HasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// Owns the steps the child carries out before the program runs. Copying is barred because the list
// must be destroyed once, and only when its init succeeded.
class SpawnActions {
public:
    SpawnActions() { m_Ready = posix_spawn_file_actions_init(&m_Actions) == 0; }
    ~SpawnActions() {
        if (m_Ready)
            posix_spawn_file_actions_destroy(&m_Actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    bool Configure(const ProcessOptions& options) {
        if (!m_Ready)
            return false;
        if (!options.workingFolder.empty()) {
            m_Folder = ResolvePath(options.workingFolder);
            if (!IsFolder(m_Folder) ||
                posix_spawn_file_actions_addchdir_np(&m_Actions, m_Folder.c_str()) != 0)
                return false;
        }
        if (options.hidden) {
            // Standard error is redirected too. Each stream is opened on its own number, which
            // replaces what the child would inherit there.
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
                const int flags = stream == STDIN_FILENO ? O_RDONLY : O_WRONLY;
                if (posix_spawn_file_actions_addopen(&m_Actions, stream, "/dev/null", flags, 0) !=
                    0)
                    return false;
            }
        }
        return true;
    }

    const posix_spawn_file_actions_t* Get() const { return &m_Actions; }

private:
    posix_spawn_file_actions_t m_Actions;
    std::string m_Folder;
    bool m_Ready = false;
};

std::mutex g_OpenerMutex;
UrlOpener g_Opener;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Addresses and files alike go to the desktop's opener.
bool OpenOnDesktop(std::string_view target) {
    const std::string arguments[] = {"xdg-open", std::string(target)};
    Process opener;
    if (!opener.Start(arguments, ProcessOptions{{}, true}))
        return false;
    // Somebody must collect the opener's exit, and the game need not wait for it.
    std::thread([process = std::move(opener)]() mutable { process.Wait(); }).detach();
    // True means that xdg-open was started, not that it managed to open the target.
    return true;
}

bool HandToOpener(std::string_view target) {
    UrlOpener opener;
    {
        // The handler is copied under the lock but called after its release, so a handler may
        // itself call SetUrlOpener without a deadlock.
        std::lock_guard lock(g_OpenerMutex);
        opener = g_Opener;
    }
    return opener ? opener(target) : OpenOnDesktop(target);
}

}  // namespace

// The id leaves -1 behind, so the emptied object counts as not started and cannot wait for the
// same program.
Process::Process(Process&& other) noexcept
    : m_Id(std::exchange(other.m_Id, -1)), m_ExitCode(std::exchange(other.m_ExitCode, {})) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        m_Id = std::exchange(other.m_Id, -1);
        m_ExitCode = std::exchange(other.m_ExitCode, {});
    }
    return *this;
}

bool Process::Start(std::span<const std::string> arguments, const ProcessOptions& options) {
    // A program that has already ended is collected by this check, so its id and code can be
    // dropped below.
    if (IsStarted() && IsRunning())
        return false;
    m_Id = -1;
    m_ExitCode.reset();
    if (arguments.empty() || arguments[0].empty())
        return false;
    for (const std::string& argument : arguments) {
        if (HasNul(argument))
            return false;
    }
    // A program named by a path is found like every other file; a bare name through PATH.
    const bool hasFolder = arguments[0].find_first_of("/\\") != std::string::npos;
    const std::string program = hasFolder ? ResolvePath(arguments[0]) : arguments[0];
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers refer to the strings in program and arguments, which must outlive the spawn
    // call; it takes non-const pointers but does not change the text.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::size_t i = 1; i < arguments.size(); ++i)
        argv.push_back(const_cast<char*>(arguments[i].c_str()));
    argv.push_back(nullptr);

    SpawnActions actions;
    if (!actions.Configure(options))
        return false;
    pid_t id = -1;
    const int result =
        hasFolder
            ? posix_spawn(&id, program.c_str(), actions.Get(), nullptr, argv.data(), environ)
            : posix_spawnp(&id, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    // The error number comes back as the result, not in errno; m_Id stays -1 on failure.
    if (result != 0)
        return false;
    m_Id = id;
    return true;
}

bool Process::Reap(bool block) {
    if (m_Id <= 0)
        return false;
    // Once collected, the id may be given to another process, so the stored code answers instead
    // of a second waitpid.
    if (m_ExitCode)
        return true;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(m_Id, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    // Zero comes only with WNOHANG, while the program still runs.
    if (result == 0)
        return false;
    if (result < 0) {
        // Somebody else collected it: it has ended, with an unknown code.
        m_ExitCode = -1;
        return true;
    }
    // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137.
    if (WIFEXITED(status))
        m_ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        m_ExitCode = kSignalExitBase + WTERMSIG(status);
    else
        return false;
    return true;
}

bool Process::IsRunning() {
    return m_Id > 0 && !Reap(false);
}

bool Process::Wait() {
    if (m_Id <= 0)
        return false;
    while (!Reap(true)) {
    }
    return true;
}

std::optional<int> Process::GetExitCode() {
    // Collects without blocking, so the answer stays empty while the program runs or when none was
    // started.
    Reap(false);
    return m_ExitCode;
}

bool IsOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    for (const char c : url) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as a control
        // character; unsigned, it passes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f)
            return false;
    }
    return true;
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url))
        return false;
    return HandToOpener(url);
}

bool OpenWithDesktop(std::string_view path) {
    if (path.empty())
        return false;
    const std::string resolved = ResolvePath(path);
    if (!Exists(resolved))
        return false;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(resolved, error);
    if (error)
        return false;
    return HandToOpener(absolute.lexically_normal().string());
}

void SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(g_OpenerMutex);
    g_Opener = std::move(opener);
}

}  // namespace platform
