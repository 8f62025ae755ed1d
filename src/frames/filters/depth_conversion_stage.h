// The depth conversion stage, the last of the frame filter chain (ids 11 and 12): converts a
// frame in place from the depth it was built at to the depth frames are drawn at (8, 16 or 24
// bits), by plain quantisation or, for plain frames, with error diffusion. It handles plain frames
// and both run-coded forms, since the run-length stage sorts before it. Frames read back from a
// cache get one directly with an explicit depth. A conversion that would need a larger pixel
// (8 into 16 or 24 bits, 16 into 24 bits, the banded form into 16 or 24 bits) is refused: the
// frame keeps its data and its depth code.
#pragma once

#include <cstdint>

#include "frames/filters/frame_filter.h"

class CFrame;

class CDepthConversionStage : public CFrameFilter {
public:
    CDepthConversionStage(bool dither, std::uint32_t targetDepth);

    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    // Converts the whole frame (the rectangle is not used); always true. Frames that are not
    // CFrame objects are left alone; a frame without pixels only takes the target depth code.
    bool Apply(CFrameInterface& frame, const IRect& rect) override;

    [[nodiscard]] std::int32_t GetConversionDepth() const override {
        return static_cast<std::int32_t>(m_ConversionDepth);
    }
    [[nodiscard]] bool IsDithering() const override { return m_Dither; }

private:
    std::uint32_t m_ConversionDepth;
    bool m_Dither;
};

// Converts a frame as the stage does.
void ConvertFrameDepth(CFrame& frame, std::uint32_t targetDepth, bool dither);
