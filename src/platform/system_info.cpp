/*
 * Answers questions about the host through POSIX calls, the environment and /proc/meminfo. The
 * three queries return nullopt when the host gives no usable answer, and two of them have a second
 * source to try first.
 */
#include "platform/system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

std::optional<std::string> GetUserName() {
    std::vector<char> buffer(4096);
    struct passwd entry;
    struct passwd* found = nullptr;
    // The call can return 0 and still leave found null when the user has no entry. The name points
    // into buffer, so it is copied before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return std::string(found->pw_name);
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (const char* name = std::getenv(variable); name && *name)
            return std::string(name);
    }
    return std::nullopt;
}

std::optional<std::string> GetComputerName() {
    // Zeroed, with the last byte withheld from gethostname, so the text ends in a null even if a
    // long name is cut off.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return std::nullopt;
    return std::string(name);
}

std::optional<MemoryStatus> GetMemoryStatus() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    MemoryStatus status;
    status.totalPhysical = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    // What could be had without swapping counts the caches the kernel would give back.
    std::uint64_t availableKiB = 0;
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, info)) {
            unsigned long long value = 0;
            // The result is 1 only when the label matched and a number followed; other lines give
            // 0 and are passed over.
            if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
                availableKiB = value;
                break;
            }
        }
        std::fclose(info);
    }
    // Zero covers both a file that did not open and a missing line. The fallback counts just the
    // free pages, without reclaimable caches.
    if (availableKiB > 0) {
        status.availablePhysical = availableKiB * 1024;
    } else {
        const long free = sysconf(_SC_AVPHYS_PAGES);
        status.availablePhysical =
            free > 0 ? static_cast<std::uint64_t>(free) * static_cast<std::uint64_t>(pageSize) : 0;
    }
    return status;
}

void WriteDebugOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
