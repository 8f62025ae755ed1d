/*
 * Reads the processor's vendor, signature and feature bits with the CPUID instruction on x86;
 * elsewhere it only records whether pointers have 64 bits. Probe asks for one leaf after another,
 * each only when the processor reports that it has it, and GetCpuId keeps the single result for
 * the life of the process.
 */
#include "platform/cpu_id.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

namespace platform {
namespace {

#if defined(__x86_64__) || defined(__i386__)

struct Registers {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// __get_cpuid_count compares the leaf with the highest one supported and answers 0 when it lies
// beyond, so out is filled only when this returns true.
bool Query(unsigned leaf, unsigned subleaf, Registers& out) {
    return __get_cpuid_count(leaf, subleaf, &out.eax, &out.ebx, &out.ecx, &out.edx) != 0;
}

bool Bit(unsigned value, int bit) {
    return (value >> bit) & 1u;
}

// Bits 1 and 2 of the extended control register: the system saves the SSE and AVX registers.
bool SystemSavesWideRegisters() {
    unsigned low = 0, high = 0;
    // This instruction faults unless the system has enabled it, so bit 27 of ecx in leaf 1 must be
    // tested before the call.
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    constexpr unsigned kSseAndAvxState = 0x6;
    return (low & kSseAndAvxState) == kSseAndAvxState;
}

CpuId Probe() {
    CpuId id;
    Registers vendor;
    if (!Query(0, 0, vendor))
        return id;
    id.identified = true;
    char name[13] = {};
    // The twelve letters of the vendor name come in the order ebx, edx, ecx. The thirteenth byte
    // stays 0 and ends the string.
    std::memcpy(name, &vendor.ebx, 4);
    std::memcpy(name + 4, &vendor.edx, 4);
    std::memcpy(name + 8, &vendor.ecx, 4);
    id.vendor = name;
    const unsigned highestLeaf = vendor.eax;

    Registers basic;
    if (highestLeaf >= 1 && Query(1, 0, basic)) {
        id.stepping = basic.eax & 0xf;
        id.model = (basic.eax >> 4) & 0xf;
        id.family = (basic.eax >> 8) & 0xf;
        const unsigned extendedModel = (basic.eax >> 16) & 0xf;
        const unsigned extendedFamily = (basic.eax >> 20) & 0xff;
        constexpr unsigned kExtendedFamilyMarker = 15;  // vendors add the extended field past it
        id.displayFamily =
            id.family == kExtendedFamilyMarker ? id.family + extendedFamily : id.family;
        // The extended model supplies the upper four bits. Signature 0x906EA has family 6, model
        // 0xE and extended model 9, which gives display model 0x9E.
        id.displayModel = (id.family == 6 || id.family == kExtendedFamilyMarker)
                              ? id.model + (extendedModel << 4)
                              : id.model;

        // The order of the operands matters: the register is read only when bit 27 allows it.
        const bool wideRegisters = Bit(basic.ecx, 27) && SystemSavesWideRegisters();
        const struct {
            bool present;
            CpuFeature feature;
        } standard[] = {
            {Bit(basic.edx, 23), CpuFeature::Mmx},
            {Bit(basic.edx, 25), CpuFeature::Sse},
            {Bit(basic.edx, 26), CpuFeature::Sse2},
            {Bit(basic.ecx, 0), CpuFeature::Sse3},
            {Bit(basic.ecx, 9), CpuFeature::Ssse3},
            {Bit(basic.ecx, 19), CpuFeature::Sse41},
            {Bit(basic.ecx, 20), CpuFeature::Sse42},
            {Bit(basic.ecx, 23), CpuFeature::Popcnt},
            {Bit(basic.ecx, 28) && wideRegisters, CpuFeature::Avx},
            {Bit(basic.ecx, 12) && wideRegisters, CpuFeature::Fma},
        };
        for (const auto& entry : standard) {
            if (entry.present)
                id.features |= static_cast<std::uint32_t>(entry.feature);
        }
        Registers structured;
        if (highestLeaf >= 7 && Query(7, 0, structured)) {
            // Avx2 needs the wide registers saved; Bmi2 works on general registers, so its bit is
            // enough.
            if (Bit(structured.ebx, 5) && wideRegisters)
                id.features |= static_cast<std::uint32_t>(CpuFeature::Avx2);
            if (Bit(structured.ebx, 8))
                id.features |= static_cast<std::uint32_t>(CpuFeature::Bmi2);
        }
    }
    constexpr unsigned kExtendedLeaves = 0x80000000u;
    Registers extended;
    // The first extended leaf reports in eax the highest one there is, so that is checked before
    // the next is asked. The second query overwrites the answer of the first.
    if (Query(kExtendedLeaves, 0, extended) && extended.eax >= kExtendedLeaves + 1 &&
        Query(kExtendedLeaves + 1, 0, extended))
        id.is64Bit = Bit(extended.edx, 29);  // long mode
    return id;
}

#else

CpuId Probe() {
    // The defaults stay for the rest: not identified, no vendor, and Has answers false for each
    // feature.
    CpuId id;
    id.is64Bit = sizeof(void*) == 8;
    return id;
}

#endif

}  // namespace

const CpuId& GetCpuId() {
    static const CpuId id = Probe();
    return id;
}

}  // namespace platform
