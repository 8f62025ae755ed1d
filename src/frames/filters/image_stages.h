#pragma once
// The stages of the frame filter chain that prepare a decoded image's pixels: the hot spot in the
// middle, faint alpha cut, alpha from brightness for the black-bias blend, dark pixels removed for
// the light-amplifying blend, transparent borders cropped, colour blended over black restored,
// and a palette made from the image's colours. Each is a chain node owned by its head.

#include <cstdint>

#include "frames/filters/frame_filter.h"

// The frame's origin moves by half its size, so that its hot spot lies in its middle.
class CCenterHotSpotStage : public CFrameFilter {
public:
    CCenterHotSpotStage() : CFrameFilter(kStageCenterHotSpot) {}
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;
};

// 32-bit frames: alpha below the threshold becomes 0; the colour stays.
class CAlphaThresholdStage : public CFrameFilter {
public:
    // The threshold is the fraction of 255, truncated.
    explicit CAlphaThresholdStage(float fraction);
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;
    [[nodiscard]] std::uint32_t GetThreshold() const { return m_Threshold; }

private:
    explicit CAlphaThresholdStage(std::uint32_t threshold)
        : CFrameFilter(kStageAlphaThreshold), m_Threshold(threshold) {}
    std::uint32_t m_Threshold;
};

// For 8-bit targets dark pixels are removed; otherwise a frame gains alpha from its brightness
// (24-bit frames turn 32-bit first), for the black-bias blend.
class CBlackBiasStage : public CFrameFilter {
public:
    CBlackBiasStage() : CFrameFilter(kStageBlackBias) {}
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;
};

// 32-bit frames: pixels darker than the threshold become clear black.
class CAmplifyLightStage : public CFrameFilter {
public:
    explicit CAmplifyLightStage(std::uint32_t threshold)
        : CFrameFilter(kStageAmplifyLight), m_Threshold(threshold) {}
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;

private:
    std::uint32_t m_Threshold;
};

// The frame shrinks to its non-transparent pixels; they stay where they were relative to the
// hot spot. A wholly transparent frame becomes empty.
class CCropColor0Stage : public CFrameFilter {
public:
    CCropColor0Stage() : CFrameFilter(kStageCropColor0) {}
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;
};

// 32-bit frames: colour premultiplied by alpha (an image blended over black) becomes plain colour.
class CUnblendBlackStage : public CFrameFilter {
public:
    CUnblendBlackStage() : CFrameFilter(kStageUnblendBlack) {}
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;
};

// The frame's palette becomes 254 colours quantised from its 24-bit pixels (entry 0 black, 255
// white); the pixels are not changed. The frame must carry a palette.
class CPaletteStage : public CFrameFilter {
public:
    CPaletteStage() : CFrameFilter(kStagePalette) {}
    [[nodiscard]] std::unique_ptr<CFrameFilter> Clone() const override;
    bool Apply(CFrameInterface& frame, const IRect& rect) override;
};

// What the stages compute, on 32-bit pixels (blue, green, red, alpha) in place.
void ApplyAlphaThreshold(std::uint8_t* pixels, std::uint32_t count, std::uint32_t threshold);
void ApplyAmplifyLight(std::uint8_t* pixels, std::uint32_t count, std::uint32_t threshold);
void UnblendBlack(std::uint8_t* pixels, std::uint32_t count);
