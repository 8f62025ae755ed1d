/*
 * Lowers the process's RLIMIT_FSIZE with SIGXFSZ ignored, so that a write past the limit fails
 * with an error instead of ending the process.
 */
#include "support/platform/file_size_limit.h"

#include <sys/resource.h>

#include <csignal>

namespace fixtures {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_PreviousLimit = limit.rlim_cur;
    // Only the soft limit changes: an unprivileged process could not raise a lowered hard limit
    // again.
    limit.rlim_cur = bytes;
    m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_Set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!m_Set)
        std::signal(SIGXFSZ, m_PreviousHandler);
}

void FileSizeLimit::Lift() {
    if (!m_Set)
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = m_PreviousLimit;
        (void)setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, m_PreviousHandler);
    m_Set = false;
}

}  // namespace fixtures
