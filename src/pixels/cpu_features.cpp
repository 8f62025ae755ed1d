#include "pixels/cpu_features.h"

#include "platform/cpu_id.h"

namespace {

// Class of a 64-bit processor: the table's class for a modern one. The table dates from before
// such processors, and gives today's family-6 parts a class that picks the lowest quality.
constexpr int kClassOf64BitProcessor = 7;
constexpr int kClassOfUnknown = 6;

ProcessorRecord ProbeProcessor() {
    const platform::CpuId& id = platform::GetCpuId();
    ProcessorRecord record;
    // A 64-bit program runs on a 64-bit processor, whatever the probe makes of it.
    record.is64Bit = id.is64Bit || sizeof(void*) == 8;
    if (!id.identified)
        return record;
    record.family = id.family;
    record.model = id.model;
    // The platform reports only what the system also supports.
    if (id.Has(platform::CpuFeature::Mmx)) {
        record.featureBits |= ProcessorRecord::kMMX;
        record.systemSupportBits |= ProcessorRecord::kMMX;
    }
    return record;
}

}  // namespace

CpuFeatures::CpuFeatures(const ProcessorRecord& processor) : m_Processor(processor) {}

bool CpuFeatures::HasMMX() const {
    if (m_MMXOverride)
        return *m_MMXOverride;
    return (m_Processor.featureBits & m_Processor.systemSupportBits & ProcessorRecord::kMMX) != 0;
}

int CpuFeatures::GetCpuClass() const {
    if (m_Processor.is64Bit)
        return kClassOf64BitProcessor;
    return ClassOf(m_Processor.family, m_Processor.model);
}

int CpuFeatures::ClassOf(uint32_t family, uint32_t model) {
    if (family >= 1 && family <= 5)
        return 1;
    if (family == 6) {
        switch (model) {
        case 1:
            return 2;
        case 3:
            return 3;
        case 5:
            return 4;
        case 7:
            return 5;
        default:
            return 6;
        }
    }
    if (family == 15)
        return model <= 2 ? 8 : 7;
    return kClassOfUnknown;
}

CpuFeatures& GetCpuFeatures() {
    static CpuFeatures features(ProbeProcessor());
    return features;
}
