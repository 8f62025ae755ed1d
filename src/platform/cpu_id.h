#pragma once

// What the processor is and can do, probed once on first use. The pixel code picks its kernels
// from it and the quality settings a coarse processor class.

#include <cstdint>
#include <string>

namespace platform {

enum class CpuFeature : std::uint32_t {
    Mmx = 1u << 0,
    Sse = 1u << 1,
    Sse2 = 1u << 2,
    Sse3 = 1u << 3,
    Ssse3 = 1u << 4,
    Sse41 = 1u << 5,
    Sse42 = 1u << 6,
    Popcnt = 1u << 7,
    Avx = 1u << 8,
    Avx2 = 1u << 9,
    Fma = 1u << 10,
    Bmi2 = 1u << 11,
};

struct CpuId {
    bool identified = false;     // false: no identification instruction on this processor
    std::string vendor;          // such as "GenuineIntel"; empty when not identified
    std::uint32_t family = 0;    // bits 8-11 of the signature
    std::uint32_t model = 0;     // bits 4-7 of the signature
    std::uint32_t stepping = 0;  // bits 0-3 of the signature
    // With the extended fields added in, as vendors number their processors.
    std::uint32_t displayFamily = 0;
    std::uint32_t displayModel = 0;
    // CpuFeature bits that the processor reports and the operating system supports (the wide
    // registers of Avx and Avx2 must be saved by the system).
    std::uint32_t features = 0;
    bool is64Bit = false;

    bool Has(CpuFeature feature) const {
        return (features & static_cast<std::uint32_t>(feature)) != 0;
    }
};

// Probed on first call; the answer never changes.
[[nodiscard]] const CpuId& GetCpuId();

}  // namespace platform
