#pragma once

// Small questions about the host: who runs the program, on which computer, with how much memory,
// and a channel for diagnostics that a developer reads (stderr).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] std::optional<std::string> GetUserName();
[[nodiscard]] std::optional<std::string> GetComputerName();

struct MemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
};
[[nodiscard]] std::optional<MemoryStatus> GetMemoryStatus();

// Writes diagnostics for developers to stderr as they are; no line break is added.
void WriteDebugOutput(std::string_view text);

}  // namespace platform
