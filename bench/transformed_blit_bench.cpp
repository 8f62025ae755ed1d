// A sprite drawn rotated and scaled with bilinear sampling onto an 800 x 600 screen, by the
// transformed blit and beside it by pixman. Items are the pixels of the transformed sprite's area
// (its width x height x the scales), the same for both, so items_per_second reads as drawn
// pixels per second; pixman also walks the rest of the bounding box.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "drawing_start.h"
#include "frames/frame.h"
#include "shapes/blits/transformed_blit.h"

namespace {

constexpr std::uint32_t kScreenWidth = 800;
constexpr std::uint32_t kScreenHeight = 600;
constexpr std::uint32_t kSprite = 128;
constexpr float kAngle = 30.0f;  // degrees
constexpr float kScale = 1.5f;
constexpr double kDrawnPixels = double{kSprite} * kSprite * kScale * kScale;
constexpr double kRadiansPerDegree = M_PI / 180.0;

// An opaque disc in a translucent ring, the corners clear; colours at random. The hot spot is
// the centre.
void MakeSprite(CFrame& sprite) {
    sprite.Create(kSprite, kSprite, 32);
    std::mt19937 random(11);
    const double opaque = kSprite * 0.38;
    const double outer = kSprite * 0.48;
    for (std::uint32_t y = 0; y < kSprite; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sprite.PixelAddress(0, static_cast<int>(y)));
        for (std::uint32_t x = 0; x < kSprite; ++x) {
            const double r = std::hypot(x + 0.5 - kSprite / 2.0, y + 0.5 - kSprite / 2.0);
            std::uint32_t alpha = 0;
            if (r < opaque)
                alpha = 255;
            else if (r < outer)
                alpha = static_cast<std::uint32_t>(8 + 240 * (outer - r) / (outer - opaque));
            row[x] = alpha << 24 | (random() & 0xffffff);
        }
    }
    sprite.SetOrigin(-static_cast<int>(kSprite / 2), -static_cast<int>(kSprite / 2));
}

void MakeScreen(CFrame& screen) {
    screen.Create(kScreenWidth, kScreenHeight, 32);
    std::mt19937 random(7);
    auto* pixels = reinterpret_cast<std::uint32_t*>(screen.GetPixels());
    for (std::uint32_t i = 0; i < kScreenWidth * kScreenHeight; ++i)
        pixels[i] = random() | 0xff000000;
}

// The sprite's centre walks over the screen so that it meets different memory each time.
struct Walk {
    float x = 200;
    float y = 150;
    void Step() {
        x = 150 + std::fmod(x - 150 + 37, 500.0f);
        y = 150 + std::fmod(y - 150 + 23, 300.0f);
    }
};

void RotatedScaledSprite_Ours(benchmark::State& state) {
    StartDrawingOnce();
    CFrame screen, sprite;
    MakeScreen(screen);
    MakeSprite(sprite);
    SmoothBlitPropSwitch = 1;
    Walk walk;
    for (auto _ : state) {
        CBlitXParams blit(&sprite, walk.x, walk.y, kAngle, kScale, kScale,
                          ColorValue(255, 255, 255, 255), 0, 0, 0, 1);
        benchmark::DoNotOptimize(blit.Render(screen));
        walk.Step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kDrawnPixels));
}

void RotatedScaledSprite_Pixman(benchmark::State& state) {
    StartDrawingOnce();
    CFrame screen, sprite;
    MakeScreen(screen);
    MakeSprite(sprite);
    // pixman's over operator takes premultiplied colour.
    std::vector<std::uint32_t> premultiplied(kSprite * kSprite);
    const auto* raw = reinterpret_cast<const std::uint32_t*>(sprite.GetPixels());
    for (std::uint32_t i = 0; i < kSprite * kSprite; ++i) {
        const std::uint32_t a = raw[i] >> 24;
        std::uint32_t out = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            out |= (((raw[i] >> shift) & 0xff) * a / 255) << shift;
        premultiplied[i] = out;
    }
    pixman_image_t* target = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight,
        reinterpret_cast<std::uint32_t*>(screen.GetPixels()), kScreenWidth * 4);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite,
                                                      premultiplied.data(), kSprite * 4);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);

    // The bounding box of the turned, scaled sprite about its centre.
    const double angle = kAngle * kRadiansPerDegree;
    const double half =
        kSprite * kScale / 2.0 * (std::fabs(std::cos(angle)) + std::fabs(std::sin(angle)));
    const int box = static_cast<int>(std::ceil(2 * half));
    Walk walk;
    for (auto _ : state) {
        // Destination to source: about the box's corner, back through the rotation and scale.
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        pixman_f_transform_translate(&forward, nullptr, -(kSprite / 2.0), -(kSprite / 2.0));
        pixman_f_transform_scale(&forward, nullptr, kScale, kScale);
        pixman_f_transform_rotate(&forward, nullptr, std::cos(angle), std::sin(angle));
        pixman_f_transform_translate(&forward, nullptr, half, half);
        pixman_f_transform inverse;
        pixman_f_transform_invert(&inverse, &forward);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        pixman_image_set_transform(source, &transform);
        const int left = static_cast<int>(walk.x - half);
        const int top = static_cast<int>(walk.y - half);
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, left, top,
                                 box, box);
        walk.Step();
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kDrawnPixels));
}

}  // namespace

BENCHMARK(RotatedScaledSprite_Ours);
BENCHMARK(RotatedScaledSprite_Pixman);
