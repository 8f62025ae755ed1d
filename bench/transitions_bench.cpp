// One frame of each board transition at board size (800 x 477): the work a glyph's reveal or
// next-glyph transition adds to a frame. Items are the board's pixels, so items_per_second reads
// as board pixels per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "drawing_start.h"
#include "frames/frame.h"
#include "props/transitions/alpha_transition.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/flip_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/transitions/laser_worm_transition.h"
#include "props/transitions/scroll_transition.h"
#include "props/transitions/waterfall_transition.h"

namespace {

constexpr std::uint32_t kBoardWidth = 800;
constexpr std::uint32_t kBoardHeight = 477;
constexpr float kFrameTime = 1.0f / 60;

void StartDrawing() {
    static const bool started = [] {
        StartDrawingOnce();
        // The shipped fire's colours and grain.
        auto sheet = std::make_unique<CABBurnTransitionStyleSheet>();
        const ColorValue fire[] = {ColorValue(255, 250, 210), ColorValue(255, 215, 90),
                                   ColorValue(250, 150, 35),  ColorValue(215, 85, 15),
                                   ColorValue(90, 28, 4),     ColorValue(0, 0, 0)};
        sheet->SetColors(fire);
        sheet->SetFireGrittiness(32);
        (void)GetBurnTransitionStyleSheetLibrary().AddLoadedItem(std::move(sheet), "Bench Burn");
        (void)GetGlowTransitionStyleSheetLibrary().AddLoadedItem(
            std::make_unique<CABGlowTransitionStyleSheet>(), "Bench Glow");
        return true;
    }();
    (void)started;
}

// Two different pictures: stripes and a gradient, opaque.
struct Board {
    CFrame a, b, destination;
    Board() {
        for (CFrame* frame : {&a, &b, &destination})
            frame->Create(kBoardWidth, kBoardHeight, 32);
        for (std::uint32_t y = 0; y < kBoardHeight; ++y) {
            for (std::uint32_t x = 0; x < kBoardWidth; ++x) {
                const std::uint32_t stripes =
                    ((x / 16 + y / 16) & 1) != 0 ? 0xFF2040A0 : 0xFFE0C060;
                const std::uint32_t gradient = 0xFF000000 | ((x * 255 / kBoardWidth) << 16) |
                                               ((y * 255 / kBoardHeight) << 8) | 0x40;
                std::memcpy(
                    a.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                    &stripes, 4);
                std::memcpy(
                    b.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                    &gradient, 4);
            }
        }
        destination.CopyFrom(a);
    }
};

void RunFrames(benchmark::State& state, CABTransition& transition) {
    Board board;
    transition.Start(&board.a, &board.b);
    for (auto _ : state) {
        if (transition.IsDone()) {
            state.PauseTiming();
            board.destination.CopyFrom(board.a);
            transition.Start(&board.a, &board.b);
            state.ResumeTiming();
        }
        transition.Update(kFrameTime);
        transition.Draw(board.destination);
        benchmark::DoNotOptimize(board.destination.GetPixels());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBoardWidth *
                            kBoardHeight);
}

// Whole runs of a transition, each pass (an Update and a Draw) timed on its own: the counters
// give the typical (median) and the costliest pass of the runs, in frame copies (a memcpy of an
// 800 x 600 32-bit frame, timed in the same process) and the costliest in milliseconds. The
// times are the thread's processor time, which a loaded machine's other work does not add to.
struct Clock {
    using time_point = double;  // milliseconds
    static time_point now() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) * 1e-6;
    }
};

double Milliseconds(double milliseconds) {
    return milliseconds;
}

double MedianFrameCopyMilliseconds() {
    constexpr std::size_t kScreenPixels = 800 * 600;
    std::vector<std::uint32_t> from(kScreenPixels, 0x00336699), to(kScreenPixels);
    std::vector<double> copies;
    for (int copy = 0; copy < 51; ++copy) {
        const Clock::time_point start = Clock::now();
        std::memcpy(to.data(), from.data(), kScreenPixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(Milliseconds(Clock::now() - start));
    }
    std::nth_element(copies.begin(), copies.begin() + 25, copies.end());
    return copies[25];
}

void RunPasses(benchmark::State& state, CABTransition& transition) {
    Board board;
    std::vector<double> passes;
    for (auto _ : state) {
        board.destination.CopyFrom(board.a);
        transition.Start(&board.a, &board.b);
        while (!transition.IsDone()) {
            const Clock::time_point start = Clock::now();
            transition.Update(kFrameTime);
            transition.Draw(board.destination);
            benchmark::DoNotOptimize(board.destination.GetPixels());
            passes.push_back(Milliseconds(Clock::now() - start));
        }
    }
    if (passes.empty())
        return;
    const double copy = MedianFrameCopyMilliseconds();
    std::sort(passes.begin(), passes.end());
    state.counters["passes"] = static_cast<double>(passes.size()) /
                               static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["median_copies"] = passes[passes.size() / 2] / copy;
    state.counters["p99_copies"] = passes[passes.size() * 99 / 100] / copy;
    state.counters["max_copies"] = passes.back() / copy;
    state.counters["max_ms"] = passes.back();
}

template <typename Transition>
void BM_TransitionPasses(benchmark::State& state) {
    StartDrawing();
    Transition transition;
    RunPasses(state, transition);
}
BENCHMARK(BM_TransitionPasses<CABBurnTransition>)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionPasses<CABFlipTransition>)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionPasses<CABGlowTransition>)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionPasses<CABWaterfallTransition>)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionPasses<CABLaserWormTransition>)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_AlphaFadeFrame(benchmark::State& state) {
    StartDrawing();
    CABAlphaTransition fade;
    RunFrames(state, fade);
}
BENCHMARK(BM_AlphaFadeFrame);

void BM_BurnFrame(benchmark::State& state) {
    StartDrawing();
    CABBurnTransition burn;
    RunFrames(state, burn);
}
BENCHMARK(BM_BurnFrame);

void BM_FlipFrame(benchmark::State& state) {
    StartDrawing();
    CABFlipTransition flip;
    RunFrames(state, flip);
}
BENCHMARK(BM_FlipFrame);

// The glow's frames average cheap fades with nine building frames; its heaviest frames are the
// building steps, each measured on its own below.
void BM_GlowFrame(benchmark::State& state) {
    StartDrawing();
    CABGlowTransition glow;
    RunFrames(state, glow);
}
BENCHMARK(BM_GlowFrame);

// One building step of the glow at board size, with the default blur radius of 16: the whole
// step (pieces 1), or the share of it that one of the transition's Updates does (pieces 0: as
// many as the transition shares it out over).
enum class GlowStep { kMask, kBlurAcross, kBlurDown, kColorize };

void BM_GlowBuildingStep(benchmark::State& state) {
    StartDrawing();
    Board board;
    CABGlowTransition glow;
    glow.Start(&board.a, &board.b);
    glow.PrepareGlowFrames();
    auto& frame = const_cast<CFrame&>(*glow.GetGlowFrame(false));
    glow.BuildGlowMask(frame, board.a, board.b);
    const auto step = static_cast<GlowStep>(state.range(0));
    const std::int32_t pieces =
        state.range(1) == 0 ? glow.GetBuildingPieces() : static_cast<std::int32_t>(state.range(1));
    const GlowBand rows{0, static_cast<std::int32_t>((kBoardHeight + pieces - 1) / pieces)};
    const GlowBand columns{0, static_cast<std::int32_t>((kBoardWidth + pieces - 1) / pieces)};
    constexpr std::int32_t kRadius = 16;
    // The blurs start each time from the mask, as the transition's do: blurred again and again,
    // the alpha would flatten into stretches the blur passes over.
    CFrame mask;
    mask.CopyFrom(frame);
    for (auto _ : state) {
        if (step == GlowStep::kBlurAcross || step == GlowStep::kBlurDown) {
            state.PauseTiming();
            std::memcpy(frame.GetPixels(), mask.GetPixels(),
                        std::size_t{4} * kBoardWidth * kBoardHeight);
            state.ResumeTiming();
        }
        switch (step) {
        case GlowStep::kMask:
            glow.BuildGlowMask(frame, board.a, board.b, rows);
            break;
        case GlowStep::kBlurAcross:
            BlurAlphaHorizontal(frame, kRadius, rows);
            break;
        case GlowStep::kBlurDown:
            BlurAlphaVertical(frame, kRadius, columns);
            break;
        case GlowStep::kColorize:
            glow.ColorizeGlowFrame(frame, board.a, board.b, rows);
            break;
        }
        benchmark::DoNotOptimize(frame.GetPixels());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBoardWidth *
                            kBoardHeight / pieces);
}
BENCHMARK(BM_GlowBuildingStep)
    ->ArgNames({"step", "pieces"})
    ->ArgsProduct({{static_cast<int>(GlowStep::kMask), static_cast<int>(GlowStep::kBlurAcross),
                    static_cast<int>(GlowStep::kBlurDown), static_cast<int>(GlowStep::kColorize)},
                   {1, 0}});

// Preparing a glow frame from the board (black here), which one Update does at board size.
void BM_GlowPrepare(benchmark::State& state) {
    StartDrawing();
    Board board;
    CABGlowTransition glow;
    glow.Start(&board.a, &board.b);
    for (auto _ : state)
        glow.PrepareGlowFrame(false);
}
BENCHMARK(BM_GlowPrepare);

void BM_LaserWormFrame(benchmark::State& state) {
    StartDrawing();
    CABLaserWormTransition laser;
    RunFrames(state, laser);
}
BENCHMARK(BM_LaserWormFrame);

void BM_ScrollFrame(benchmark::State& state) {
    StartDrawing();
    CABScrollTransition scroll;
    RunFrames(state, scroll);
}
BENCHMARK(BM_ScrollFrame);

void BM_WaterfallFrame(benchmark::State& state) {
    StartDrawing();
    CABWaterfallTransition waterfall;
    RunFrames(state, waterfall);
}
BENCHMARK(BM_WaterfallFrame);

}  // namespace
