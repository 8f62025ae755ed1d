/*
 * Allocates text copies and raw blocks that the caller frees; copies are made inside a profiling
 * zone, and a failed raw allocation ends the program.
 */
#include "foundation/strings/text_allocation.h"

#include <cstdlib>
#include <cstring>

#include "foundation/profiling/profile_zone.h"
#include "foundation/system/fatal_error.h"

namespace {

constexpr float kAllocateThreshold = 1.0f;
ProfileZone g_AllocateZone("AllocateDString", 0, kAllocateThreshold);

}  // namespace

char* AllocateDString(const char* text) {
    if (text == nullptr)
        return nullptr;
    // Opened after the null test, so calls without a text do not enter the zone.
    ProfileZoneScope scope(g_AllocateZone);
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void* AllocateOrExit(size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr)
        ShowFatalErrorAndExit("Out of memory... exiting.", "NO MEM");
    return block;
}
