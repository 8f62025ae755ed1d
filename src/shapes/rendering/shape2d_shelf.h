#pragma once
// Shape2DShelf: what a renderer worked out for a shape (its coverage, its stroke's spans), kept by
// the shape itself. Anti-aliased rasterisation depends only on where a shape's vertices fall
// within the pixel grid, so a shape moved by whole pixels covers the same pixels moved with it. A
// renderer given a shelf keys the shape by its vertices in sub-pixel steps relative to the pixel
// of its first vertex, and paints what it finds there at the shape's own pixel instead of
// rasterising it again. It serves boards of many cells of a few shapes. The shelf forgets
// everything once it holds kMaxShapes shapes, and its owner may keep it as long as it likes.
// The places are made once and reused, their lists keeping their room, so that a shelf that has
// filled once records new shapes without allocating: the first drawing of a board is where most
// shapes are new. Kept needs a Clear() that empties it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

template <class Kept, std::size_t kMaxShapesKept>
class Shape2DShelf {
public:
    static constexpr std::size_t kMaxShapes = kMaxShapesKept;

    // What is kept for the shape, or null.
    const Kept* Find(std::span<const std::int32_t> shape) const {
        if (m_Count == 0)
            return nullptr;
        const std::uint64_t hash = Hash(shape);
        for (std::size_t slot = hash & kSlotMask;; slot = (slot + 1) & kSlotMask) {
            const std::int32_t index = m_Slots[slot];
            if (index < 0)
                return nullptr;
            const Place& place = m_Places[static_cast<std::size_t>(index)];
            if (place.hash == hash &&
                std::equal(shape.begin(), shape.end(), place.shape.begin(), place.shape.end()))
                return &place.kept;
        }
    }
    // A new, empty place for the shape (not on the shelf), to be filled by the caller.
    Kept& Add(std::span<const std::int32_t> shape) {
        if (m_Places.empty()) {
            m_Places.resize(kMaxShapes);
            Clear();
        }
        if (m_Count >= kMaxShapes)
            Clear();
        Place& place = m_Places[m_Count];
        place.hash = Hash(shape);
        place.shape.assign(shape.begin(), shape.end());
        place.kept.Clear();
        std::size_t slot = place.hash & kSlotMask;
        while (m_Slots[slot] >= 0)
            slot = (slot + 1) & kSlotMask;
        m_Slots[slot] = static_cast<std::int32_t>(m_Count);
        ++m_Count;
        return place.kept;
    }
    void Clear() {
        m_Slots.assign(kSlots, -1);
        m_Count = 0;
    }
    std::size_t GetCount() const { return m_Count; }

private:
    // Twice the places, a power of two: linear probes stay short.
    static constexpr std::size_t kSlots = [] {
        std::size_t slots = 1;
        while (slots < 2 * kMaxShapes)
            slots *= 2;
        return slots;
    }();
    static constexpr std::size_t kSlotMask = kSlots - 1;

    struct Place {
        std::uint64_t hash = 0;
        std::vector<std::int32_t> shape;
        Kept kept;
    };

    static std::uint64_t Hash(std::span<const std::int32_t> shape) {
        // FNV-1a over the words, folded so that the low bits see the high ones.
        std::uint64_t hash = 14695981039346656037ull;
        for (const std::int32_t word : shape) {
            hash ^= static_cast<std::uint32_t>(word);
            hash *= 1099511628211ull;
        }
        return hash ^ (hash >> 29);
    }

    std::vector<Place> m_Places;
    // Made with the places, on the first shape: a shelf costs nothing until it is used.
    std::vector<std::int32_t> m_Slots;
    std::size_t m_Count = 0;
};
