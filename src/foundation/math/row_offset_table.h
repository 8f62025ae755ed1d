#pragma once
// Byte offsets of the rows of a pixel block, as frames and their caches index them.

#include <cstdint>
#include <vector>

struct RowOffsetTable {
    std::vector<uint32_t> offsets;  // row k starts at k x stride; at least two entries
    uint32_t endOffset = 0;         // one past the last row: count x stride
};

RowOffsetTable BuildRowOffsetTable(uint32_t stride, uint32_t count);
// Releases the storage of a table's offsets.
void FreeRowOffsetTable(std::vector<uint32_t>& offsets);
