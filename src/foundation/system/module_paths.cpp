/*
 * Takes a path from the platform layer, or the constant system folder, cuts it as a view and
 * copies it into the caller's buffer. An empty module path makes the module routines answer false.
 */
#include "foundation/system/module_paths.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/module_path.h"

namespace {

// The folder of the system's shared libraries on this host.
constexpr std::string_view kSystemFolder = "/usr/lib/";

// The terminating zero must fit too: a buffer of 5 takes four characters, while a text of five is
// refused and leaves the buffer untouched.
bool CopyOut(std::string_view text, char* buffer, size_t size) {
    if (size == 0 || text.size() >= size)
        return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return true;
}

// The module path cut after its last "\", else after its last "/", else whole.
std::string_view ModuleFolderOf(std::string_view path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string_view::npos)
        cut = path.rfind('/');
    // The separator stays, so "/opt/game/run" gives "/opt/game/".
    return cut == std::string_view::npos ? path : path.substr(0, cut + 1);
}

}  // namespace

bool GetModuleFilePath(char* buffer, size_t size) {
    const std::string& path = platform::GetModulePath();
    return !path.empty() && CopyOut(path, buffer, size);
}

bool GetModuleFolder(char* buffer, size_t size) {
    const std::string& path = platform::GetModulePath();
    return !path.empty() && CopyOut(ModuleFolderOf(path), buffer, size);
}

bool SetCurrentFolderToModuleFolder() {
    const std::string& path = platform::GetModulePath();
    return !path.empty() && platform::SetCurrentFolder(ModuleFolderOf(path));
}

bool GetModuleBaseName(char* buffer, size_t size) {
    const std::string& path = platform::GetModulePath();
    if (path.empty() || size == 0)
        return false;
    std::string_view name = path;
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // When neither character occurs, the npos count keeps the whole name; "game.v2.exe" gives
    // "game".
    name = name.substr(0, name.find_first_of(". "));
    // The name is shortened to fit here, so CopyOut does not refuse it; the zero-size test above
    // keeps size - 1 from wrapping.
    return CopyOut(name.substr(0, size - 1), buffer, size);
}

bool GetTempFolder(char* buffer, size_t size) {
    return CopyOut(platform::GetTemporaryFolder(), buffer, size);
}

bool GetSystemFolder(char* buffer, size_t size) {
    return CopyOut(kSystemFolder, buffer, size);
}
