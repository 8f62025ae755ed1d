/*
 * Builds the clamp table at compile time: entry 254 holds 254, and entries 255 to 511 hold 255.
 */
#include "pixels/blit_state.h"

namespace {

constexpr SaturationTableType MakeSaturationTable() {
    SaturationTableType table{};
    for (std::uint32_t i = 0; i < table.size(); ++i)
        table[i] = i < 255 ? i : 255;
    return table;
}

}  // namespace

BlitColorBytes CurrentBlitColor;
constinit const SaturationTableType SaturationTable = MakeSaturationTable();
