#pragma once
// BoardPositionIndex: finds the entries of a list of board primitives whose area may hold a
// point without testing every entry. Entries are given with their integer bounds and land in a
// grid of square buckets; a query answers the entries of one bucket in the order they were added,
// so that a search through the candidates finds the same first match as a scan of the whole
// list. The owner of the list owns the index and rebuilds it when the list changes.

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "pixels/frame_pixels.h"

class BoardPositionIndex {
public:
    // Buckets about as large as a primitive keep the candidate lists short.
    static constexpr std::int32_t kDefaultBucketSize = 32;  // pixels

    explicit BoardPositionIndex(std::int32_t bucketSize = kDefaultBucketSize);

    void Clear();
    // Entries are added in ascending order of their numbers.
    void Add(std::uint32_t entry, const IRect& bounds);
    // Sorts the added entries into buckets; queries before this answer nothing.
    void Build();

    // The entries whose bounds hold the point, and some others of its bucket, in ascending order.
    std::span<const std::uint32_t> CandidatesAt(const FloatPoint& point) const;
    bool IsEmpty() const { return m_Added.empty(); }

private:
    struct Added {
        std::uint32_t entry;
        IRect bounds;
    };
    std::int32_t BucketColumn(float x) const;
    std::int32_t BucketRow(float y) const;

    std::int32_t m_BucketSize;
    std::vector<Added> m_Added;
    // Bucket b holds m_Entries[m_BucketStart[b] .. m_BucketStart[b + 1]).
    std::vector<std::uint32_t> m_BucketStart;
    std::vector<std::uint32_t> m_Entries;
    std::int32_t m_Left = 0;
    std::int32_t m_Top = 0;
    std::int32_t m_Columns = 0;
    std::int32_t m_Rows = 0;
};
