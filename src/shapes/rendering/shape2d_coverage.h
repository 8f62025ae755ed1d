#pragma once
// Shape2DCoverage: the anti-aliased coverage of a filled path, kept from one drawing to the next.
// A fill or textured shape renderer given one (their m_Coverage) works it out while it draws the
// path and, as long as the path lands on the same pixels (the same position and frame origin),
// paints from it again instead of rasterising the path: the same pixels, for the blending alone.
// It serves shapes that stay put while they are drawn again and again in changing colours or
// textures. Its owner keeps it beside the path and clears it whenever the path changes.

#include <cstdint>
#include <span>
#include <vector>

#include "pixels/frame_pixels.h"

class Shape2DCoverage {
public:
    // Where a path was rasterised: the renderer's position and the frame's origin.
    struct Placement {
        float x = 0;
        float y = 0;
        std::int32_t originX = 0;
        std::int32_t originY = 0;

        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // A run of covered pixels of one row, in the frame's buffer pixels; its coverage values
    // (0..255) start at firstCover in the cover list.
    struct Span {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint32_t length = 0;
        std::uint32_t firstCover = 0;
    };

    // Nothing recorded: the next drawing rasterises the path.
    void Clear();
    bool IsFor(const Placement& placement) const { return m_Recorded && m_Placement == placement; }

    // Starts a recording at the placement, with the path's bounds in frame coordinates, uncut.
    void Begin(const Placement& placement, const IRect& bounds);
    // Rows from the top, the spans of a row from the left.
    void AddSpan(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> covers);

    const IRect& GetBounds() const { return m_Bounds; }
    std::span<const Span> GetSpans() const { return m_Spans; }
    const std::uint8_t* GetCovers(const Span& span) const {
        return m_Covers.data() + span.firstCover;
    }
    // The least and greatest buffer column of any span; 0 and -1 without spans.
    std::int32_t GetLeft() const { return m_Left; }
    std::int32_t GetRight() const { return m_Right; }

private:
    bool m_Recorded = false;
    Placement m_Placement;
    IRect m_Bounds;
    std::int32_t m_Left = 0;
    std::int32_t m_Right = -1;
    std::vector<Span> m_Spans;
    std::vector<std::uint8_t> m_Covers;
};
