#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_system.h"

namespace platform {

InstanceLock::~InstanceLock() {
    Release();
}

bool InstanceLock::Acquire(std::string_view folder, std::string_view name) {
    Release();
    m_HeldByAnother = false;
    std::string fileName(name);
    // The name picks a file inside the folder, never another folder.
    std::replace_if(
        fileName.begin(), fileName.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    if (fileName.empty())
        return false;
    std::string path = ResolvePath(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName + ".lock";
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Locking needs only to read the file: one that another user left, or one in a folder that
    // can no longer be written, serves as well.
    if (descriptor < 0)
        descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A lock belongs to one open file, so a second Acquire fails also inside this process.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        m_HeldByAnother = errno == EWOULDBLOCK;
        close(descriptor);
        return false;
    }
    m_Descriptor = descriptor;
    return true;
}

void InstanceLock::Release() {
    if (m_Descriptor >= 0)
        close(m_Descriptor);
    m_Descriptor = -1;
}

}  // namespace platform
