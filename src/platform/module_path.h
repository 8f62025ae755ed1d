#pragma once

// The path of the program module. The module sets it once from what its launcher hands it (the
// game folder joined with "Parvel"; no such file need exist), and everyone asks it for the
// module's folder, where the game writes its own files.

#include <string>
#include <string_view>

namespace platform {

// Takes an absolute path, or one relative to the current folder, which is made absolute.
void SetModulePath(std::string_view path);
// Empty until set.
[[nodiscard]] const std::string& GetModulePath();
// The module path up to and including its last "/"; empty until set.
[[nodiscard]] std::string GetModuleFolder();

}  // namespace platform
