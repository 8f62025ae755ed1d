#pragma once

// What the processor offers the blitters: whether the MMX forms of the 16-bit blends are used,
// and a coarse processor class from which the quality settings pick their defaults. Probed once,
// on first use; tests may override the MMX answer before they build the blit types they check.

#include <cstdint>
#include <optional>

// What the probe found; all zero when the processor cannot be identified.
struct ProcessorRecord {
    enum FeatureBit : uint32_t { kMMX = 1 };

    uint32_t family = 0;  // bits 8-11 of the identification signature
    uint32_t model = 0;   // bits 4-7
    uint32_t featureBits = 0;
    uint32_t systemSupportBits = 0;  // features the operating system lets us use
    bool is64Bit = false;
};

class CpuFeatures {
public:
    explicit CpuFeatures(const ProcessorRecord& processor);

    bool HasMMX() const;
    // 1 for the oldest processors up to 8; every 64-bit processor is class 7, the table's
    // answer for a modern processor, so that no current machine is taken for an old one.
    int GetCpuClass() const;
    const ProcessorRecord& GetProcessor() const { return m_Processor; }

    // The class table by family and model.
    static int ClassOf(uint32_t family, uint32_t model);

    // Replaces the MMX answer until cleared; the blit types ask it when they are built.
    void OverrideMMX(bool hasMMX) { m_MMXOverride = hasMMX; }
    void ClearMMXOverride() { m_MMXOverride.reset(); }

private:
    ProcessorRecord m_Processor;
    std::optional<bool> m_MMXOverride;
};

// The process's features; the first call probes the processor.
CpuFeatures& GetCpuFeatures();
