// The tinted 32-bit blends and the screen's brightness rows over a full 800 x 600 frame, in the
// widest vector form and in the scalar one. Items are pixels.

#include <benchmark/benchmark.h>

#include <random>

#include "pixels/blit_state.h"
#include "pixels/pixel_tables.h"
#include "pixels/row_kernels.h"
#include "pixels/screen_brightness_blit_types.h"
#include "pixels/tinted_blit_types.h"
#include "support/pixels/pixel_frame.h"

namespace {

constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 600;

PixelFrame RandomFrame(std::uint32_t bits, std::uint32_t seed) {
    PixelFrame frame(bits, kWidth, kHeight, 0);
    std::mt19937 random(seed);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x)
            frame.Set(x, y, random());
    return frame;
}

// Draws the whole source over the destination with the blit type, at the row level asked for
// by the benchmark's argument (0 scalar, else the best).
void DrawFrames(benchmark::State& state, CBlitType& type, std::uint32_t sourceBits) {
    BuildPixelTables();
    type.AddFunctions();
    SetRowLevel(state.range(0) == 0 ? RowLevel::kScalar : GetBestRowLevel());
    const PixelFrame source = RandomFrame(sourceBits, 1);
    PixelFrame destination = RandomFrame(32, 2);
    const BlitFunction blit = type.GetFunction(source, destination);
    for (auto _ : state) {
        blit(source, source.Rect(), destination, destination.Rect(), type);
        benchmark::DoNotOptimize(destination.GetPixels());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    SetRowLevel(GetBestRowLevel());
}

void TintBlend32(benchmark::State& state) {
    CBlitType32 type;
    CurrentBlitColor = {200, 180, 255, 255};
    DrawFrames(state, type, 32);
}

void TintAdd32(benchmark::State& state) {
    CBlitType32Additive type;
    CurrentBlitColor = {200, 180, 255, 255};
    DrawFrames(state, type, 32);
}

void Brighten32To32(benchmark::State& state) {
    BrightenBlitType16.SetBrightness(60);
    DrawFrames(state, BrightenBlitType16, 32);
}

void Darken32To32(benchmark::State& state) {
    DarkenBlitType16.SetBrightness(60);
    DrawFrames(state, DarkenBlitType16, 32);
}

void Brighten24To32(benchmark::State& state) {
    BrightenBlitType16.SetBrightness(60);
    DrawFrames(state, BrightenBlitType16, 24);
}

void Darken24To32(benchmark::State& state) {
    DarkenBlitType16.SetBrightness(60);
    DrawFrames(state, DarkenBlitType16, 24);
}

}  // namespace

BENCHMARK(TintBlend32)->ArgName("vector")->Arg(0)->Arg(1);
BENCHMARK(TintAdd32)->ArgName("vector")->Arg(0)->Arg(1);
BENCHMARK(Brighten32To32)->ArgName("vector")->Arg(0)->Arg(1);
BENCHMARK(Darken32To32)->ArgName("vector")->Arg(0)->Arg(1);
BENCHMARK(Brighten24To32)->ArgName("vector")->Arg(0)->Arg(1);
BENCHMARK(Darken24To32)->ArgName("vector")->Arg(0)->Arg(1);
