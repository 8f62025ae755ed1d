#pragma once
// What the pixel benchmarks hand alike to our blits and to their peers: 800 x 600 frames of
// noise, a soft-edged disc sprite (straight alpha for us, premultiplied for the peers, each as its
// own users keep their pictures), places scattered by a seeded generator that never clip, and the
// largest difference between the two pictures, so that a run shows both did the same work.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace PixelJobs {

struct PixmanUnref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanUnref>;

constexpr std::uint32_t kScreenWidth = 800;
constexpr std::uint32_t kScreenHeight = 600;
constexpr std::uint32_t kSprite = 128;
// Sprites drawn per pass, each at its own place.
constexpr int kPlacesPerPass = 64;
// The cross-fade's opacity, 100/255: not a half, for which some libraries take a short cut.
constexpr std::uint32_t kCrossFadeOpacity = 100;
constexpr std::uint32_t kOpaqueAlphaBits = 0xff000000;

// Noise with an opaque alpha byte, as a screen holds it.
inline void FillNoise(std::uint32_t* pixels, std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = random() | kOpaqueAlphaBits;
}

// A disc of opaque pixels in a translucent ring that fades outwards, the corners clear; colours
// at random. Straight alpha: the colour bytes are not multiplied by it.
inline std::vector<std::uint32_t> MakeDisc() {
    // The parts by area: 45% opaque, 15% translucent, the rest clear.
    const double opaqueRadius = std::sqrt(0.45 / M_PI) * kSprite;
    const double outerRadius = std::sqrt(0.60 / M_PI) * kSprite;
    std::vector<std::uint32_t> pixels(kSprite * kSprite);
    std::mt19937 random(11);
    for (std::uint32_t y = 0; y < kSprite; ++y) {
        for (std::uint32_t x = 0; x < kSprite; ++x) {
            const double r = std::hypot(x + 0.5 - kSprite / 2.0, y + 0.5 - kSprite / 2.0);
            std::uint32_t alpha = 0;
            if (r < opaqueRadius)
                alpha = 255;
            else if (r < outerRadius)
                alpha = static_cast<std::uint32_t>(8 + 240 * (outerRadius - r) /
                                                           (outerRadius - opaqueRadius));
            pixels[y * kSprite + x] = alpha << 24 | (random() & 0xffffff);
        }
    }
    return pixels;
}

// The same picture with each colour byte multiplied by the alpha, rounded to nearest.
inline std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& straight) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(straight.size());
    for (const std::uint32_t p : straight) {
        const std::uint32_t a = p >> 24;
        std::uint32_t out = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((p >> shift) & 0xff) * a + 127) / 255) << shift;
        pixels.push_back(out);
    }
    return pixels;
}

struct Place {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Top-left corners of a size x size box, scattered over the screen and wholly inside it.
inline std::vector<Place> ScatterPlaces(std::uint32_t size, std::uint32_t seed,
                                        int count = kPlacesPerPass) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> across(
        0, static_cast<std::int32_t>(kScreenWidth - size));
    std::uniform_int_distribution<std::int32_t> down(
        0, static_cast<std::int32_t>(kScreenHeight - size));
    std::vector<Place> places(static_cast<std::size_t>(count));
    for (Place& place : places)
        place = {across(random), down(random)};
    return places;
}

// The largest difference of a blue, green or red byte between two screens; the fourth byte is
// left out, as an x8r8g8b8 target gives it no meaning.
inline int LargestColourDifference(const std::uint32_t* a, const std::uint32_t* b,
                                   std::size_t count) {
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                                 static_cast<int>((b[i] >> shift) & 0xff)));
    return largest;
}

}  // namespace PixelJobs

// The two sides of a job, each in a benchmark of its own. A job builds its inputs once;
// Ours(screen) draws one pass of ours, BindPeer(screen) wraps a screen for the peer and Peer()
// draws the same pass through it. Items are pixels, counted alike for both, so items_per_second
// reads as pixels drawn per second; colour_difference is the largest byte difference between one
// pass of each over the same screen, one sprite where a pass draws many.
namespace PixelJobs {

template <class Job>
int ColourDifference() {
    static const int difference = [] {
        // One place: where sprites overlap, the roundings of both sides add up.
        Job job(1);
        auto ours = Job::MakeScreen();
        auto theirs = Job::MakeScreen();
        job.Ours(ours);
        job.BindPeer(theirs);
        job.Peer();
        return LargestColourDifference(Job::ScreenPixels(ours), Job::ScreenPixels(theirs),
                                       std::size_t{kScreenWidth} * kScreenHeight);
    }();
    return difference;
}

template <class Job>
void Count(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Job::kPixelsPerPass));
    state.counters["colour_difference"] = ColourDifference<Job>();
}

// What one turn of either side works on: the job's inputs and the screen it draws on.
template <class Job>
struct Turn {
    Job job;
    decltype(Job::MakeScreen()) screen = Job::MakeScreen();
};

// Most jobs take fresh inputs every turn. A job whose rate is the memory's (a copy) says
// kSameBuffersEveryTurn and keeps one set for the whole process, so that both sides copy between
// the very same two buffers in every turn: where a buffer lies (its alignment, its offset from
// the other, the pages behind it) can move a copy's rate, and fresh buffers lie elsewhere in
// each turn, the peer's elsewhere than ours.
template <class Job>
std::shared_ptr<Turn<Job>> TurnInputs() {
    if constexpr (requires { requires Job::kSameBuffersEveryTurn; }) {
        static const auto kept = std::make_shared<Turn<Job>>();
        return kept;
    } else {
        return std::make_shared<Turn<Job>>();
    }
}

template <class Job>
void RunOurs(benchmark::State& state) {
    const std::shared_ptr<Turn<Job>> turn = TurnInputs<Job>();
    for (auto _ : state) {
        turn->job.Ours(turn->screen);
        benchmark::ClobberMemory();
    }
    Count<Job>(state);
}

template <class Job>
void RunPeer(benchmark::State& state) {
    const std::shared_ptr<Turn<Job>> turn = TurnInputs<Job>();
    turn->job.BindPeer(turn->screen);
    for (auto _ : state) {
        turn->job.Peer();
        benchmark::ClobberMemory();
    }
    Count<Job>(state);
}

}  // namespace PixelJobs

// Registers the benchmarks Name_Ours and Name_Peer of a job.
#define PIXEL_JOB(Name, Job, Peer)                                              \
    [[maybe_unused]] const bool Name##Registered = [] {                         \
        benchmark::RegisterBenchmark(#Name "_Ours", PixelJobs::RunOurs<Job>);   \
        benchmark::RegisterBenchmark(#Name "_" #Peer, PixelJobs::RunPeer<Job>); \
        return true;                                                            \
    }()
