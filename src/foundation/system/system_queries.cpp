/*
 * Passes small system questions to the platform layer and replaces missing answers with fixed
 * ones: 0 for the memory size, a fallback text for the names.
 */
#include "foundation/system/system_queries.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/system_info.h"

namespace {

void CopyOrFallback(const std::optional<std::string>& answer, const char* fallback, char* buffer,
                    size_t* size) {
    // Both arms are views: a mixed conditional would build a temporary string and leave the view
    // dangling.
    const std::string_view text =
        answer && !answer->empty() ? std::string_view(*answer) : std::string_view(fallback);
    // With a size of 0 the subtraction below would wrap to a huge length.
    if (*size == 0)
        return;
    // One byte is kept for the terminating zero: with a size of 8, "My Computer" becomes "My Comp"
    // and size becomes 7.
    const size_t length = std::min(text.size(), *size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    *size = length;
}

}  // namespace

uint32_t GetTotalPhysicalMemory() {
    const std::optional<platform::MemoryStatus> status = platform::GetMemoryStatus();
    if (!status)
        return 0;
    // Clamped before narrowing, because the low 32 bits of 8 GB, for example, are 0.
    return static_cast<uint32_t>(
        std::min<uint64_t>(status->totalPhysical, std::numeric_limits<uint32_t>::max()));
}

int GetScreenBitsPerPixel() {
    return platform::GetBackend().GetDesktopBitDepth();
}

void GetComputerNameOr(char* buffer, size_t* size) {
    CopyOrFallback(platform::GetComputerName(), "My Computer", buffer, size);
}

void GetUserNameOr(char* buffer, size_t* size) {
    CopyOrFallback(platform::GetUserName(), "User", buffer, size);
}

void DebugPrint(std::string_view text) {
    platform::WriteDebugOutput(text);
}
