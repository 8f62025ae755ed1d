// Small images for the tests of the image pipeline: 32-bit frames made from lists of pixels, their
// pixels read back, and the process-wide tables that drawing between depths needs.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"

namespace fixtures {

// Blue, green, red, alpha.
struct Bgra {
    std::uint8_t b = 0, g = 0, r = 0, a = 0;
    friend bool operator==(const Bgra&, const Bgra&) = default;
};

// Pixel tables and blit types, once per process.
inline void PrepareDrawing() {
    static const bool prepared = [] {
        BuildPixelTables();
        RegisterBlitTypes();
        return true;
    }();
    (void)prepared;
}

// A plain 32-bit frame of the pixels, rows top to bottom.
inline void MakeFrame32(CFrame& frame, std::uint32_t width, std::uint32_t height,
                        const std::vector<Bgra>& pixels) {
    frame.Free();
    frame.Create(width, height, 32);
    std::memcpy(frame.GetPixels(), pixels.data(), pixels.size() * 4);
}

inline std::vector<Bgra> Pixels32(const CFrame& frame) {
    std::vector<Bgra> out(std::size_t{frame.GetWidth()} * frame.GetHeight());
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        std::memcpy(out.data() + std::size_t{y} * frame.GetWidth(),
                    frame.PixelAddress(0, static_cast<std::int32_t>(y)), frame.GetWidth() * 4u);
    return out;
}

// The 24-bit pixels as blue, green, red, with alpha 0.
inline std::vector<Bgra> Pixels24(const CFrame& frame) {
    std::vector<Bgra> out;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const std::uint8_t* row = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            out.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2], 0});
    }
    return out;
}

// The stored ids of a chain's stages, in order.
inline std::vector<std::int32_t> StageIds(const CFrameFilter& head) {
    std::vector<std::int32_t> ids;
    for (const CFrameFilter* node = head.GetNext(); node; node = node->GetNext())
        ids.push_back(node->GetId());
    return ids;
}

}  // namespace fixtures
