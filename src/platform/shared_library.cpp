/*
 * Keeps one dlopen handle, where null means closed. Open first closes what was loaded before, so a
 * failed Open leaves the object closed with the reason in m_Error. Pointers from FindSymbol must
 * not be used after the library is unloaded.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <utility>

#include "platform/file_system.h"

namespace platform {

SharedLibrary::~SharedLibrary() {
    Close();
}

// Swapping the source's handle for null leaves it closed, so its destructor does not unload the
// library that has moved here.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_Handle(std::exchange(other.m_Handle, nullptr)), m_Error(std::move(other.m_Error)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        m_Handle = std::exchange(other.m_Handle, nullptr);
        m_Error = std::move(other.m_Error);
    }
    return *this;
}

bool SharedLibrary::Open(std::string_view path) {
    Close();
    m_Error.clear();
    if (path.empty()) {
        m_Error = "no library named";
        return false;
    }
    const bool hasFolder = path.find_first_of("/\\") != std::string_view::npos;
    const std::string name = hasFolder ? ResolvePath(path) : std::string(path);
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the symbols from serving libraries loaded later.
    m_Handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_Handle == nullptr) {
        const char* error = dlerror();
        m_Error = error ? error : "the library could not be loaded";
        return false;
    }
    return true;
}

void* SharedLibrary::FindSymbol(std::string_view name) const {
    if (m_Handle == nullptr)
        return nullptr;
    return dlsym(m_Handle, std::string(name).c_str());
}

void SharedLibrary::Close() {
    if (m_Handle != nullptr)
        dlclose(m_Handle);
    m_Handle = nullptr;
}

}  // namespace platform
