#pragma once
// Fixtures of the board transition tests: small solid and patterned 32-bit pictures (also as
// named sequences), a look at their pixels as 0xAARRGGBB words, and strips of a transition's
// frames side by side for a person to look at.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/list_item_property.h"
#include "pixels/normal_blit_type.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/picture_files.h"

namespace fixtures {

constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;

// The board edge that the test environment puts in the sequence library.
constexpr const char* kBoardEdgeName = "boardedge";
constexpr std::uint32_t kEdgeWidth = 6;
constexpr std::uint32_t kEdgeColour = 0xFF00FF00;

inline std::uint32_t PixelWord(const CFrame& frame, std::int32_t x, std::int32_t y) {
    std::uint32_t word = 0;
    std::memcpy(&word, frame.PixelAddress(x, y), sizeof word);
    return word;
}

inline void SetPixelWord(CFrame& frame, std::int32_t x, std::int32_t y, std::uint32_t word) {
    std::memcpy(frame.PixelAddress(x, y), &word, sizeof word);
}

inline void MakeSolidFrame(CFrame& frame, std::uint32_t width, std::uint32_t height,
                           std::uint32_t word) {
    frame.Create(width, height, 32);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            SetPixelWord(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), word);
}

// The sequence library's index of a sequence of one solid frame, added under the name by the
// first call.
inline ListIndex SolidSequence(const char* name, std::uint32_t width, std::uint32_t height,
                               std::uint32_t word) {
    CSequenceLibrary& library = GetSequenceLibrary();
    int index = library.Find(name);
    if (index < 0) {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        MakeSolidFrame(*frame, width, height, word);
        sequence->AppendFrame(std::move(frame));
        index = library.AddLoadedItem(std::move(sequence), name);
    }
    return static_cast<ListIndex>(index);
}

// Red, green and blue of every pixel equal the word's (the alpha byte is left out, as
// transitions write it as they please).
inline bool ShowsColour(const CFrame& frame, std::uint32_t word) {
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            if (((PixelWord(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) ^
                  word) &
                 0x00FFFFFF) != 0)
                return false;
    return true;
}

// Frame A of the strips: blue and yellow checks. Frame B: the same checks with an orange disc on
// them, so that a part of the picture changes and the rest stays.
inline void MakeChecksFrame(CFrame& frame, std::uint32_t width, std::uint32_t height) {
    frame.Create(width, height, 32);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            SetPixelWord(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                         ((x / 8 + y / 8) & 1) != 0 ? 0xFF2040A0 : 0xFFE0C060);
}

inline void MakeDiscFrame(CFrame& frame, std::uint32_t width, std::uint32_t height) {
    MakeChecksFrame(frame, width, height);
    const auto cx = static_cast<std::int32_t>(width / 2),
               cy = static_cast<std::int32_t>(height / 2);
    const auto radius = static_cast<std::int32_t>(std::min(width, height) / 3);
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(height); ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(width); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                SetPixelWord(frame, x, y, 0xFFFF8020);
}

// The pixels whose red, green or blue differ from the other frame's by more than the tolerance.
inline std::uint32_t CountDifferentPixels(const CFrame& frame, const CFrame& other,
                                          int tolerance = 0) {
    std::uint32_t count = 0;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
            const std::uint8_t* p =
                frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            const std::uint8_t* q =
                other.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            for (int channel = 0; channel < 3; ++channel)
                if (p[channel] - q[channel] > tolerance || q[channel] - p[channel] > tolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

// Copies of a transition's destination laid side by side, 2 pixels apart, written as one
// picture.
class TransitionStrip {
public:
    void Add(const CFrame& frame) {
        m_Frames.push_back(std::make_unique<CFrame>());
        m_Frames.back()->CopyFrom(frame);
    }
    std::string Write(const std::string& name) const {
        if (m_Frames.empty())
            return {};
        constexpr std::int32_t kGap = 2;
        const auto width = static_cast<std::int32_t>(m_Frames.front()->GetWidth());
        const auto count = static_cast<std::int32_t>(m_Frames.size());
        CFrame strip;
        strip.Create(static_cast<std::uint32_t>((width + kGap) * count),
                     m_Frames.front()->GetHeight(), 32);
        for (std::int32_t i = 0; i < count; ++i)
            strip.BlitAt(*m_Frames[static_cast<std::size_t>(i)], i * (width + kGap), 0,
                         NormalBlitType);
        return WritePicture(strip, name);
    }

private:
    std::vector<std::unique_ptr<CFrame>> m_Frames;
};

}  // namespace fixtures
