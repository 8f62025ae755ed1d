#pragma once

// Makes the disk refuse writes past a size while it lives, the way a full disk does, also for a
// privileged user: a file-size limit on the process, with the signal it would raise ignored. Both
// are process-wide; the limit and the handler before come back at Lift or at the end.

#include <cstdint>

namespace fixtures {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit took hold.
    [[nodiscard]] bool IsSet() const { return m_Set; }
    // Gives the old limit back before the end, so that what follows may write again.
    void Lift();

private:
    bool m_Set = false;
    std::uint64_t m_PreviousLimit = 0;
    void (*m_PreviousHandler)(int) = nullptr;
};

}  // namespace fixtures
