/*
 * Builds a chain of half-size copies of a frame and picks the one that suits a drawing scale.
 * Build makes each level from the one before with DownsampleFrame and crops the images once the
 * chain is complete. ChooseLevel relies on how Build fills the slots: where halving stops, the
 * remaining slots repeat the last image.
 */
#include "frames/properties/mip_map_frame_property.h"

#include "frames/filters/frame_filter.h"
#include "frames/filters/frame_redraw.h"
#include "objects/reflection/class_registration.h"

namespace {

// Scales above this draw from a larger level: the chosen frame is never shrunk below half.
constexpr float kLevelThreshold = 0.5f;
// (a + b + c + d + 2) >> 2: the 2 x 2 average, halves rounded up.
constexpr std::uint32_t kBoxRounding = 2;

bool CanHalve(const CFrameInterface& source) {
    const std::uint32_t width = source.GetWidth();
    const std::uint32_t height = source.GetHeight();
    const std::uint32_t bits = source.GetBitsPerPixel();
    // Both sides must be even, as each result pixel needs a full 2 x 2 block. A 64 x 48 frame can
    // give 32 x 24, 16 x 12, 8 x 6 and 4 x 3, then stops at the odd height.
    if (width == 0 || height == 0 || (width == 1 && height == 1) || width % 2 != 0 ||
        height % 2 != 0)
        return false;
    return (bits == 24 || bits == 32) && source.GetPixels() && source.GetRowTable() &&
           !source.IsCompressed();
}

}  // namespace

// When the source cannot be halved, level is left untouched.
bool DownsampleFrame(CFrame& level, const CFrameInterface& source) {
    if (!CanHalve(source))
        return false;
    const std::uint32_t bytes = source.GetBytesPerPixel();
    const std::uint32_t width = source.GetWidth() / 2;
    const std::uint32_t height = source.GetHeight() / 2;
    level.Create(width, height, source.GetBitsPerPixel());
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* upper = source.PixelAddress(0, static_cast<std::int32_t>(2 * y));
        const std::uint8_t* lower = source.PixelAddress(0, static_cast<std::int32_t>(2 * y + 1));
        std::uint8_t* out = level.PixelAddress(0, static_cast<std::int32_t>(y));
        // Channels are averaged separately, alpha included. Values 10, 11, 10 and 11 sum to 42,
        // and (42 + 2) >> 2 gives 11; four times 255 gives 255, so the byte cannot overflow.
        for (std::uint32_t x = 0; x < width; ++x, upper += 2 * bytes, lower += 2 * bytes)
            for (std::uint32_t c = 0; c < bytes; ++c, ++out)
                *out = static_cast<std::uint8_t>(
                    (upper[c] + upper[bytes + c] + lower[c] + lower[bytes + c] + kBoxRounding) >>
                    2);
    }
    level.SetOrigin(source.GetOriginX() / 2, source.GetOriginY() / 2);
    return true;
}

void CMipMapFrameProperty::Build(CFrameInterface& frame) {
    CFrameInterface* previous = &frame;
    for (CFrameInterface*& slot : m_Levels) {
        auto level = std::make_unique<CFrame>();
        if (DownsampleFrame(*level, *previous)) {
            // Taken before the move, which empties the pointer. The slots only borrow the frames;
            // m_OwnedLevels keeps them alive.
            previous = level.get();
            m_OwnedLevels.push_back(std::move(level));
        }
        slot = previous;
    }
    // Every image is cropped to its visible pixels, the source as well; origins keep them in
    // place.
    CFrameFilter crop;
    (void)crop.AddStage(kStageCropColor0);
    // This changes the caller's frame itself. It must follow the loop: cropping earlier could
    // leave an odd size and end the chain too soon.
    if (CFrame* source = AsFrame(frame))
        (void)crop.ApplyAll(*source);
    for (const std::unique_ptr<CFrame>& level : m_OwnedLevels)
        (void)crop.ApplyAll(*level);
}

// The scales are changed in place to fit the image returned. A scale of 0.2 on both axes becomes
// 0.4, then 0.8, and selects m_Levels[1], a quarter of the source's size per side.
CFrameInterface* CMipMapFrameProperty::ChooseLevel(float& scaleX, float& scaleY) const {
    if (scaleX > kLevelThreshold || scaleY > kLevelThreshold || m_Levels[0] == m_SourceFrame)
        return m_SourceFrame;
    for (std::uint32_t k = 0; k < kLevelCount; ++k) {
        scaleX *= 2;
        scaleY *= 2;
        if (scaleX > kLevelThreshold || scaleY > kLevelThreshold)
            return m_Levels[k];
        // An equal next slot means the chain ended here. Doubling the scales again without a
        // smaller image would draw it too large.
        if (k + 1 < kLevelCount && m_Levels[k + 1] == m_Levels[k])
            return m_Levels[k];
    }
    return m_Levels[kLevelCount - 1];
}

CMipMapFrameProperty* GetMipMapFrameProperty(CFrameInterface& frame) {
    return GetOrCreateFrameProperty<CMipMapFrameProperty>(frame);
}

PARVEL_REGISTER(CMipMapFrameProperty, 1.0f) {}
