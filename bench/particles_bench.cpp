// One frame of 2,000 live particles as the game runs them in play: the areas they leave marked
// dirty, their step, the areas they reach marked, then their drawing onto the screen; and the
// same onto a plain frame, which marks nothing. Each is a
// 16-pixel soft sprite, turned to its heading, scaled and tinted along its life, half of them
// adding their light and half blending over. Items are particles, so items_per_second reads as
// particles per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "drawing_start.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "props/particles/particle_system.h"
#include "props/playfield_hooks.h"

namespace {

constexpr std::uint32_t kParticleCount = 2000;
constexpr std::uint32_t kSpriteSize = 16;
constexpr float kFrameTime = 1.0f / 60;

class BenchScreenHooks : public PlayfieldHooks {
public:
    explicit BenchScreenHooks(CFrame& screen) : m_Screen(screen) {}
    CFrame* GetScreenDrawFrame() override { return &m_Screen; }

private:
    CFrame& m_Screen;
};

void MakeSprite(CFrame& frame) {
    frame.Create(kSpriteSize, kSpriteSize, 32);
    const float centre = kSpriteSize / 2.0f - 0.5f;
    for (std::uint32_t y = 0; y < kSpriteSize; ++y) {
        for (std::uint32_t x = 0; x < kSpriteSize; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float falloff = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / centre);
            const std::uint32_t word =
                (static_cast<std::uint32_t>(255.0f * falloff * falloff) << 24) | 0x00FFFFFF;
            std::memcpy(
                frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &word, sizeof word);
        }
    }
    frame.SetOrigin(-static_cast<std::int32_t>(kSpriteSize / 2),
                    -static_cast<std::int32_t>(kSpriteSize / 2));
}

void StartDrawing() {
    static const bool started = [] {
        StartDrawingOnce();
        auto sequence = std::make_unique<CSequence>();
        auto sprite = std::make_unique<CFrame>();
        MakeSprite(*sprite);
        sequence->AppendFrame(std::move(sprite));
        (void)GetSequenceLibrary().AddLoadedItem(std::move(sequence), "ParticleBasicBlur");
        return true;
    }();
    (void)started;
}

// A burst of 2,000 long-lived, slow particles spread over most of the screen.
std::unique_ptr<CParticleSystem> MakeScatteredBurst() {
    auto system = std::make_unique<CParticleSystem>();
    system->ResetToDefaults();
    const float burst[] = {static_cast<float>(kParticleCount)};
    system->SetGenerateCounts(burst);
    system->SetHowLongToGenerate(0);
    system->SetSpeed(12);
    const FloatPoint area[] = {{-350, -250}, {350, -250}, {350, 250}, {-350, 250}};
    system->SetPolygon(Polygon2D(4, area));
    const ColorValue colours[] = {ColorValue(255, 230, 120), ColorValue(255, 80, 0)};
    const float alphas[] = {255, 128};
    const float scales[] = {0.8f, 1.4f};
    for (ParticleBlendMode mode : {ParticleBlendMode::kIntense, ParticleBlendMode::kNormal}) {
        auto definition = std::make_unique<CParticleDefinition>();
        definition->ResetToDefaults();
        definition->SetTimeToLive(1e6f);
        definition->SetBlendMode(mode);
        definition->SetColors(colours);
        definition->SetCurve(CParticleDefinition::Curve::kAlpha, alphas);
        definition->SetCurve(CParticleDefinition::Curve::kScale, scales);
        system->AddDefinition(std::move(definition));
    }
    return system;
}

// The screen as the game has it (marking the areas dirty) or a plain frame (step and drawing only).
template <class Screen>
void RunParticleFrames(benchmark::State& state) {
    StartDrawing();
    Screen screen;
    screen.Create(800, 600, 32);
    screen.Fill(ColorValue(16, 32, 48));
    [[maybe_unused]] auto previous = SetPlayfieldHooks(std::make_unique<BenchScreenHooks>(screen));
    std::unique_ptr<CParticleSystem> source = MakeScatteredBurst();
    CParticleSystem running;
    running.Restart(source.get());
    running.SetEmitterPosition(400, 300);
    running.UpdateParticles(kFrameTime);
    if (running.CountLiveParticles() != kParticleCount)
        state.SkipWithError("the burst did not emit its particles");
    for (auto _ : state) {
        running.UpdateParticles(kFrameTime);
        running.Draw();
        benchmark::DoNotOptimize(screen.GetPixels());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kParticleCount);
    [[maybe_unused]] auto ours = SetPlayfieldHooks(nullptr);
}

void BM_ParticlesFrame(benchmark::State& state) {
    RunParticleFrames<CDirtyRectFrame>(state);
}
BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMillisecond);

void BM_ParticlesFrameWithoutMarking(benchmark::State& state) {
    RunParticleFrames<CFrame>(state);
}
BENCHMARK(BM_ParticlesFrameWithoutMarking)->Unit(benchmark::kMillisecond);

}  // namespace
