// CMipMapFrameProperty: the frame property that keeps a chain of successively halved copies of a
// frame, so that a frame drawn at a small scale is drawn from a copy of about the right size
// instead of skipping source pixels. The transformed blit asks for it on its first scaled draw of
// a frame; the chain is built whole then and kept, unchanged, until the frame dies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "frames/frame.h"
#include "frames/properties/frame_properties.h"

class CMipMapFrameProperty : public CObject {
    PARVEL_CLASS(CMipMapFrameProperty, CObject);

public:
    static constexpr std::uint32_t kLevelCount = 12;

    // Halves the frame as long as both sides are even and it is larger than 1 x 1: slot k holds
    // the frame halved k times, or repeats the last frame that could be made (the source when
    // none could). Then crops the source and every level to its visible pixels, keeping each
    // image in place.
    void Build(CFrameInterface& frame);
    void SetSourceFrame(CFrameInterface* frame) { m_SourceFrame = frame; }

    // The frame to draw for the scales (the source or one level); both scales are doubled for
    // each level descended, so that the answer drawn at them covers the source's area. The level
    // is the deepest one at which the larger scale still stays at most 1.
    CFrameInterface* ChooseLevel(float& scaleX, float& scaleY) const;

    CFrameInterface* GetSourceFrame() const { return m_SourceFrame; }
    // Slot 1 to 12.
    CFrameInterface* GetLevel(std::uint32_t slot) const { return m_Levels[slot - 1]; }

    static const ObjectProperty& Descriptor();

private:
    CFrameInterface* m_SourceFrame = nullptr;
    std::array<CFrameInterface*, kLevelCount> m_Levels{};
    // The level frames this chain made, each once; never the source.
    std::vector<std::unique_ptr<CFrame>> m_OwnedLevels;
};

CMipMapFrameProperty* GetMipMapFrameProperty(CFrameInterface& frame);

// Makes the level a 2 x 2 box-filtered half of a plain 24- or 32-bit source, rounding halves up,
// with the source's origin halved toward zero. Refused (false, level untouched) for a source of
// 1 x 1, with an odd or zero side, run-coded, or of another depth.
bool DownsampleFrame(CFrame& level, const CFrameInterface& source);
