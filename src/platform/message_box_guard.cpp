#include "platform/message_box_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <new>

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};
constexpr std::size_t kStopSignalCount = std::size(kStopSignals);
// How a box's process that must not show its box ends; the library then answers as for a box
// that could not be shown.
constexpr int kNotShownExitCode = 1;
constexpr std::size_t kMaxDescriptors = 1024;
constexpr std::size_t kListingBytes = 4096;

// What the game and the box's process both see: the fork shares this page instead of copying it.
struct SharedState {
    std::atomic<pid_t> boxProcess{0};
    std::atomic<int> stopSignal{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "signal handlers and the fork's child may only touch lock-free atomics");

SharedState* g_Shared = nullptr;
std::atomic<bool> g_Guarding{false};
pthread_t g_GuardThread{};
pid_t g_GameProcess = 0;
std::atomic<int> g_PendingSignal{0};
std::atomic<bool> g_StopRequested{false};
struct sigaction g_Before[kStopSignalCount];
bool g_Watched[kStopSignalCount] = {};

SharedState* MakeSharedState() {
    void* page = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : new (page) SharedState;
}

void OnStopSignal(int signal) {
    g_StopRequested = true;
    g_PendingSignal = signal;
    if (!g_Shared)
        return;
    // The box's process sees this when it starts later than the signal.
    g_Shared->stopSignal = signal;
    if (const pid_t box = g_Shared->boxProcess; box > 0)
        (void)kill(box, SIGKILL);
}

// Parses a listed descriptor's name; -1 for "." and "..".
int DescriptorNumber(const char* name) {
    if (*name == '\0')
        return -1;
    int number = 0;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9')
            return -1;
        number = number * 10 + (*name - '0');
    }
    return number;
}

// What an exec would close. The listing is read with the system call itself, since the child of
// a fork may not allocate.
void CloseCloseOnExecDescriptors() {
    const int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    int listed[kMaxDescriptors];
    std::size_t count = 0;
    alignas(dirent64) char listing[kListingBytes];
    for (ssize_t got; (got = getdents64(folder, listing, sizeof listing)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
            at += entry->d_reclen;
            const int descriptor = DescriptorNumber(entry->d_name);
            if (descriptor >= 0 && descriptor != folder && count < kMaxDescriptors)
                listed[count++] = descriptor;
        }
    }
    close(folder);
    for (std::size_t i = 0; i < count; ++i) {
        const int flags = fcntl(listed[i], F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) != 0)
            close(listed[i]);
    }
}

// Runs in the child of every fork of the process; acts only in the one that the box's thread
// makes while a guard lives.
void PrepareBoxProcess() {
    if (!g_Guarding || !pthread_equal(pthread_self(), g_GuardThread))
        return;
    g_Guarding = false;
    (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended before the line above took hold.
    if (getppid() != g_GameProcess)
        _exit(kNotShownExitCode);
    for (int stop : kStopSignals)
        (void)signal(stop, SIG_DFL);
    if (g_Shared) {
        g_Shared->boxProcess = getpid();
        if (g_Shared->stopSignal != 0)
            _exit(kNotShownExitCode);
    }
    CloseCloseOnExecDescriptors();
}

}  // namespace

MessageBoxGuard::MessageBoxGuard() {
    static SharedState* const shared = MakeSharedState();
    static const bool watchingForks = pthread_atfork(nullptr, nullptr, &PrepareBoxProcess) == 0;
    (void)watchingForks;
    g_Shared = shared;
    if (g_Shared) {
        g_Shared->boxProcess = 0;
        g_Shared->stopSignal = 0;
    }
    g_PendingSignal = 0;
    g_GameProcess = getpid();
    g_GuardThread = pthread_self();
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int stop : kStopSignals)
        sigaddset(&action.sa_mask, stop);
    for (std::size_t i = 0; i < kStopSignalCount; ++i) {
        g_Watched[i] = sigaction(kStopSignals[i], &action, &g_Before[i]) == 0;
        // A signal that the game ignores stays ignored.
        if (g_Watched[i] && g_Before[i].sa_handler == SIG_IGN) {
            (void)sigaction(kStopSignals[i], &g_Before[i], nullptr);
            g_Watched[i] = false;
        }
    }
    g_Guarding = true;
}

MessageBoxGuard::~MessageBoxGuard() {
    g_Guarding = false;
    if (g_Shared)
        g_Shared->boxProcess = 0;
    for (std::size_t i = 0; i < kStopSignalCount; ++i) {
        if (g_Watched[i])
            (void)sigaction(kStopSignals[i], &g_Before[i], nullptr);
        g_Watched[i] = false;
    }
    if (const int signal = g_PendingSignal.exchange(0); signal != 0)
        (void)raise(signal);
}

bool MessageBoxGuard::WasStopRequested() {
    return g_StopRequested;
}

}  // namespace platform
