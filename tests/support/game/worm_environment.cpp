// Every test program from the game layer up starts with the sequences that worm kinds name by
// default: a body strip, a head and a tail, each drawn here in two frames so that the worms'
// sprites animate, with their origins at their centres.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "support/content_keeper.h"

namespace {

constexpr std::uint32_t kBodyLength = 24;  // pixels along the band
constexpr std::uint32_t kBodyThickness = 14;
constexpr std::uint32_t kHeadSize = 18;
constexpr std::uint32_t kTailSize = 12;
constexpr std::uint32_t kSandstone = 0xFFC8A064;
constexpr std::uint32_t kGold = 0xFFE8C040;
constexpr std::uint32_t kLapis = 0xFF2040A0;

void Put(CFrame& frame, std::uint32_t x, std::uint32_t y, std::uint32_t word) {
    std::memcpy(frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &word, sizeof word);
}

// Sandstone with a gold ring across the band, moved along by the frame.
std::unique_ptr<CFrame> BodyFrame(std::uint32_t shift) {
    auto frame = std::make_unique<CFrame>();
    frame->Create(kBodyLength, kBodyThickness, 32);
    for (std::uint32_t y = 0; y < kBodyThickness; ++y)
        for (std::uint32_t x = 0; x < kBodyLength; ++x)
            Put(*frame, x, y, (x + shift) % 8 < 2 ? kGold : kSandstone);
    return frame;
}

// A disc of sandstone; the head looks along +x with a lapis eye that blinks in frame 1.
std::unique_ptr<CFrame> DiscFrame(std::uint32_t size, bool eye) {
    auto frame = std::make_unique<CFrame>();
    frame->Create(size, size, 32);
    const float centre = static_cast<float>(size) / 2.0f - 0.5f;
    const float radius = static_cast<float>(size) / 2.0f;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            std::uint32_t word = distance < radius ? kSandstone : 0;
            if (eye && dx > radius * 0.3f && std::fabs(dy) < radius * 0.3f)
                word = kLapis;
            Put(*frame, x, y, word);
        }
    const auto half = static_cast<std::int32_t>(size / 2);
    frame->SetOrigin(-half, -half);
    return frame;
}

void AddOnce(const char* name, std::unique_ptr<CFrame> first, std::unique_ptr<CFrame> second) {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (library.Find(name) >= 0)
        return;
    auto sequence = std::make_unique<CSequence>();
    sequence->AppendFrame(std::move(first));
    sequence->AppendFrame(std::move(second));
    ASSERT_GE(library.AddLoadedItem(std::move(sequence), name), 0);
}

void AddWormSequences() {
    AddOnce("Default Snake Body", BodyFrame(0), BodyFrame(4));
    AddOnce("Default Snake Head", DiscFrame(kHeadSize, true), DiscFrame(kHeadSize, false));
    AddOnce("Default Snake Tail", DiscFrame(kTailSize, false), DiscFrame(kTailSize, false));
}

[[maybe_unused]] const bool s_Kept = fixtures::KeepContentForEveryTest(&AddWormSequences);

}  // namespace
