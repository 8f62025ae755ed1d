/*
 * Builds the bucket grid in two stages: Add only records entries, and Build measures the area they
 * cover and lays them out bucket by bucket in flat arrays. An entry is repeated in each bucket its
 * bounds touch, with its point in the same slot of a parallel array. Build keeps the recorded
 * entries, so it can run again after further Adds; Clear drops them too.
 */
#include "game/board/board_position_index.h"

#include <algorithm>
#include <climits>
#include <cmath>

// At least 1, since Build and the queries divide by it.
BoardPositionIndex::BoardPositionIndex(std::int32_t bucketSize)
    : m_BucketSize(std::max<std::int32_t>(bucketSize, 1)) {}

void BoardPositionIndex::Clear() {
    m_Added.clear();
    m_BucketStart.clear();
    m_Entries.clear();
    m_Points.clear();
    m_Columns = m_Rows = 0;
}

void BoardPositionIndex::Add(std::uint32_t entry, const IRect& bounds, const FloatPoint& point) {
    m_Added.push_back({entry, bounds, point});
}

void BoardPositionIndex::Build() {
    m_BucketStart.clear();
    m_Entries.clear();
    m_Points.clear();
    m_Columns = m_Rows = 0;
    if (m_Added.empty())
        return;
    std::int32_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Added& added : m_Added) {
        left = std::min(left, added.bounds.left);
        top = std::min(top, added.bounds.top);
        right = std::max(right, added.bounds.right);
        bottom = std::max(bottom, added.bounds.bottom);
    }
    m_Left = left;
    m_Top = top;
    // Bounds include their right and bottom edges, as the outlines' containment test does.
    m_Columns = (right - left) / m_BucketSize + 1;
    // Bounds from 10 to 74 with 32-pixel buckets give 64 / 32 + 1 = 3 rows, the last one for the
    // edge at 74.
    m_Rows = (bottom - top) / m_BucketSize + 1;
    const auto buckets = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows);

    // Two passes, counting then filling, keep each bucket in the order the entries came.
    std::vector<std::uint32_t> counts(buckets + 1, 0);
    auto forEachBucket = [&](const IRect& bounds, auto&& visit) {
        const std::int32_t c0 = (bounds.left - m_Left) / m_BucketSize;
        const std::int32_t c1 = (bounds.right - m_Left) / m_BucketSize;
        const std::int32_t r0 = (bounds.top - m_Top) / m_BucketSize;
        const std::int32_t r1 = (bounds.bottom - m_Top) / m_BucketSize;
        for (std::int32_t r = r0; r <= r1; ++r)
            for (std::int32_t c = c0; c <= c1; ++c)
                visit(static_cast<std::size_t>(r) * static_cast<std::size_t>(m_Columns) +
                      static_cast<std::size_t>(c));
    };
    for (const Added& added : m_Added)
        forEachBucket(added.bounds, [&](std::size_t bucket) { ++counts[bucket + 1]; });
    // Counts of 2, 0 and 1, stored one place up as 0, 2, 0, 1, sum to the starts 0, 2, 2, 3.
    for (std::size_t b = 1; b <= buckets; ++b)
        counts[b] += counts[b - 1];
    // Copied before the fill, which advances counts as its write positions.
    m_BucketStart = counts;
    m_Entries.resize(counts[buckets]);
    m_Points.resize(counts[buckets]);
    for (const Added& added : m_Added)
        forEachBucket(added.bounds, [&](std::size_t bucket) {
            // The point goes first, as storing the entry moves the position on.
            m_Points[counts[bucket]] = added.point;
            m_Entries[counts[bucket]++] = added.entry;
        });
}
