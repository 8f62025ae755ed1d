#pragma once

// Makes sure that only one copy of the program runs on one game folder: a lock on a file in that
// folder, held until Release or the end of the process. A second lock of the same name and folder
// fails, in another process and in this one alike.

#include <string>
#include <string_view>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock "<folder>/<name>.lock"; false when someone holds it or the file can neither
    // be made nor read. The file's descriptor is closed on exec.
    [[nodiscard]] bool Acquire(std::string_view folder, std::string_view name);
    void Release();
    bool IsHeld() const { return m_Descriptor >= 0; }
    // After a failed Acquire: true when another holder has the lock, false when there was no
    // file to lock.
    bool IsHeldByAnother() const { return m_HeldByAnother; }

private:
    int m_Descriptor = -1;
    bool m_HeldByAnother = false;
};

}  // namespace platform
