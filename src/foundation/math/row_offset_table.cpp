#include "foundation/math/row_offset_table.h"

#include <algorithm>

namespace {
// Two entries even for a single row, so that the distance between rows can always be read.
constexpr uint32_t kMinimumEntries = 2;
}  // namespace

RowOffsetTable BuildRowOffsetTable(uint32_t stride, uint32_t count) {
    RowOffsetTable table;
    table.offsets.resize(std::max(count, kMinimumEntries));
    for (uint32_t k = 0; k < table.offsets.size(); ++k)
        table.offsets[k] = k * stride;
    table.endOffset = count * stride;
    return table;
}

void FreeRowOffsetTable(std::vector<uint32_t>& offsets) {
    std::vector<uint32_t>().swap(offsets);
}
