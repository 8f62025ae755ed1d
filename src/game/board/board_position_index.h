#pragma once
// BoardPositionIndex: finds the entries of a list of board primitives whose area may hold a
// point without testing every entry. Entries are given with their integer bounds and land in a
// grid of square buckets; a query answers the entries of one bucket in the order they were added,
// so that a search through the candidates finds the same first match as a scan of the whole
// list. The owner of the list owns the index and rebuilds it when the list changes.

#include <cmath>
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
    // Entries are added in ascending order of their numbers; the point, when given, is kept
    // beside the entry in every bucket, so that a search can weigh candidates without going to
    // the list.
    void Add(std::uint32_t entry, const IRect& bounds, const FloatPoint& point = {});
    // Sorts the added entries into buckets; queries before this answer nothing.
    void Build();

    // The entries whose bounds hold the point, and some others of its bucket, in ascending order.
    std::span<const std::uint32_t> CandidatesAt(const FloatPoint& point) const {
        if (m_Columns == 0 || !std::isfinite(point.x) || !std::isfinite(point.y))
            return {};
        const std::int32_t column = BucketColumn(point.x);
        const std::int32_t row = BucketRow(point.y);
        if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows)
            return {};
        const auto bucket = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) +
                            static_cast<std::size_t>(column);
        return std::span<const std::uint32_t>(m_Entries.data() + m_BucketStart[bucket],
                                              m_BucketStart[bucket + 1] - m_BucketStart[bucket]);
    }
    // The points added with the candidates that CandidatesAt answered, in the same order.
    std::span<const FloatPoint> PointsOf(std::span<const std::uint32_t> candidates) const {
        if (candidates.empty())
            return {};
        return {m_Points.data() + (candidates.data() - m_Entries.data()), candidates.size()};
    }
    bool IsEmpty() const { return m_Added.empty(); }

private:
    struct Added {
        std::uint32_t entry;
        IRect bounds;
        FloatPoint point;
    };
    std::int32_t BucketColumn(float x) const {
        return static_cast<std::int32_t>(
            std::floor((x - static_cast<float>(m_Left)) / static_cast<float>(m_BucketSize)));
    }
    std::int32_t BucketRow(float y) const {
        return static_cast<std::int32_t>(
            std::floor((y - static_cast<float>(m_Top)) / static_cast<float>(m_BucketSize)));
    }

    std::int32_t m_BucketSize;
    std::vector<Added> m_Added;
    // Bucket b holds m_Entries[m_BucketStart[b] .. m_BucketStart[b + 1]).
    std::vector<std::uint32_t> m_BucketStart;
    std::vector<std::uint32_t> m_Entries;
    // Beside each of m_Entries, the point its entry was added with.
    std::vector<FloatPoint> m_Points;
    std::int32_t m_Left = 0;
    std::int32_t m_Top = 0;
    std::int32_t m_Columns = 0;
    std::int32_t m_Rows = 0;
};
