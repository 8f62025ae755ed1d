/*
 * Keeps the module's path in one string, with forward slashes and absolute unless empty, and cuts
 * the folder from it on request.
 */
#include "platform/module_path.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/key_store.h"

namespace platform {
namespace {

std::string& StoredModulePath() {
    static std::string path;
    return path;
}

}  // namespace

void SetModulePath(std::string_view path) {
    std::string absolute(path);
    std::replace(absolute.begin(), absolute.end(), '\\', '/');
    // An empty path stays empty; "bin/Parvel" set in "/opt" becomes "/opt/bin/Parvel".
    if (!absolute.empty() && absolute.front() != '/')
        absolute = GetCurrentFolder() + "/" + absolute;
    StoredModulePath() = std::move(absolute);
    // The key stores live in the module's folder.
    ResetKeyStores();
}

const std::string& GetModulePath() {
    return StoredModulePath();
}

std::string GetModuleFolder() {
    const std::string& path = StoredModulePath();
    const std::size_t slash = path.rfind('/');
    // Keeps the slash, so a file name can be appended directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
