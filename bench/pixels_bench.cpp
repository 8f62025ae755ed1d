// Our hot blits beside a peer doing the same work on the same pixels: the sprite and the
// cross-fade beside pixman, the 24-to-32 copy beside SDL2's converter, the 32-bit copy beside
// memcpy. Items are pixels, so items_per_second reads as pixels per second.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <random>

#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"
#include "pixels/transparent_mask_blit_type.h"
#include "support/pixels/pixel_frame.h"

namespace {

constexpr std::uint32_t kScreenWidth = 800;
constexpr std::uint32_t kScreenHeight = 600;
constexpr std::uint32_t kSprite = 128;
// The sprite's parts by area: a disc of opaque pixels in a translucent ring, the rest clear.
constexpr double kOpaqueArea = 0.45;
constexpr double kTranslucentArea = 0.15;

void StartPixels() {
    static const bool started = [] {
        BuildPixelTables();
        RegisterBlitTypes();
        return true;
    }();
    (void)started;
}

void FillRandom(PixelFrame& frame, std::uint32_t alphaMask, std::uint32_t alphaBits) {
    std::mt19937 random(7);
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            frame.Set(x, y, (random() & ~alphaMask) | alphaBits);
}

// A screen-like target with no padding between rows, as the screen's draw frame has.
PixelFrame MakeScreen() {
    PixelFrame screen(32, kScreenWidth, kScreenHeight, 0);
    FillRandom(screen, 0xff000000, 0xff000000);
    return screen;
}

PixelFrame MakeSprite() {
    PixelFrame sprite(32, kSprite, kSprite, 0);
    const double opaqueRadius = std::sqrt(kOpaqueArea / M_PI) * kSprite;
    const double outerRadius = std::sqrt((kOpaqueArea + kTranslucentArea) / M_PI) * kSprite;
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
            sprite.Set(x, y, alpha << 24 | (random() & 0xffffff));
        }
    }
    return sprite;
}

// pixman's over operator takes premultiplied colour.
std::vector<std::uint32_t> Premultiplied(const PixelFrame& frame) {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
            const std::uint32_t p = frame.Get(x, y);
            const std::uint32_t a = p >> 24;
            std::uint32_t out = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                out |= (((p >> shift) & 0xff) * a / 255) << shift;
            pixels.push_back(out);
        }
    }
    return pixels;
}

pixman_image_t* WrapForPixman(const PixelFrame& frame,
                              pixman_format_code_t format = PIXMAN_a8r8g8b8) {
    return pixman_image_create_bits(
        format, static_cast<int>(frame.GetWidth()), static_cast<int>(frame.GetHeight()),
        reinterpret_cast<std::uint32_t*>(frame.GetPixels()), static_cast<int>(frame.RowBytes()));
}

void Blit(const PixelFrame& source, PixelFrame& destination, std::int32_t x, std::int32_t y,
          const CBlitType& type) {
    const IRect to{x, y, x + static_cast<std::int32_t>(source.GetWidth()),
                   y + static_cast<std::int32_t>(source.GetHeight())};
    type.GetFunction(source, destination)(source, source.Rect(), destination, to, type);
}

// The sprite walks over the screen so that it meets different memory each time.
struct SpriteWalk {
    std::int32_t x = 0;
    std::int32_t y = 0;
    void Step() {
        x = (x + 37) % static_cast<std::int32_t>(kScreenWidth - kSprite);
        y = (y + 23) % static_cast<std::int32_t>(kScreenHeight - kSprite);
    }
};

void SpriteOver32_Ours(benchmark::State& state) {
    StartPixels();
    PixelFrame screen = MakeScreen();
    const PixelFrame sprite = MakeSprite();
    TransparentMaskBlitType.SetAlpha(1.0f);
    SpriteWalk walk;
    for (auto _ : state) {
        Blit(sprite, screen, walk.x, walk.y, TransparentMaskBlitType);
        walk.Step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

void SpriteOver32_Pixman(benchmark::State& state) {
    PixelFrame screen = MakeScreen();
    std::vector<std::uint32_t> sprite = Premultiplied(MakeSprite());
    // The screen's fourth byte means nothing, which pixman's fast paths know as x8r8g8b8.
    pixman_image_t* target = WrapForPixman(screen, PIXMAN_x8r8g8b8);
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, sprite.data(), kSprite * 4);
    SpriteWalk walk;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, walk.x,
                                 walk.y, kSprite, kSprite);
        walk.Step();
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

// One full frame drawn at half strength over another.
constexpr float kCrossFadeAlpha = 0.5f;

void CrossFade32_Ours(benchmark::State& state) {
    StartPixels();
    PixelFrame screen = MakeScreen();
    const PixelFrame next = MakeScreen();
    TransparentMaskBlitType.SetAlpha(kCrossFadeAlpha);
    for (auto _ : state) {
        Blit(next, screen, 0, 0, TransparentMaskBlitType);
        benchmark::ClobberMemory();
    }
    TransparentMaskBlitType.SetAlpha(1.0f);
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void CrossFade32_Pixman(benchmark::State& state) {
    PixelFrame screen = MakeScreen();
    const PixelFrame next = MakeScreen();
    // The screen's fourth byte means nothing, which pixman's fast paths know as x8r8g8b8.
    pixman_image_t* target = WrapForPixman(screen, PIXMAN_x8r8g8b8);
    pixman_image_t* source = WrapForPixman(next);
    const pixman_color_t half = {0, 0, 0, static_cast<std::uint16_t>(kCrossFadeAlpha * 0xffff)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&half);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, 0, 0,
                                 kScreenWidth, kScreenHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    pixman_image_unref(source);
    pixman_image_unref(target);
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void Copy24To32_Ours(benchmark::State& state) {
    StartPixels();
    PixelFrame screen = MakeScreen();
    PixelFrame picture(24, kScreenWidth, kScreenHeight, 0);
    FillRandom(picture, 0, 0);
    NormalBlitType.SetAlpha(1.0f);
    for (auto _ : state) {
        Blit(picture, screen, 0, 0, NormalBlitType);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void Copy24To32_SDL2(benchmark::State& state) {
    PixelFrame screen = MakeScreen();
    PixelFrame picture(24, kScreenWidth, kScreenHeight, 0);
    FillRandom(picture, 0, 0);
    // Our 24-bit bytes are blue, green, red; 32-bit ones blue, green, red, alpha.
    for (auto _ : state) {
        SDL_ConvertPixels(kScreenWidth, kScreenHeight, SDL_PIXELFORMAT_BGR24, picture.GetPixels(),
                          static_cast<int>(picture.RowBytes()), SDL_PIXELFORMAT_ARGB8888,
                          screen.GetPixels(), static_cast<int>(screen.RowBytes()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void Copy32To32_Ours(benchmark::State& state) {
    StartPixels();
    PixelFrame screen = MakeScreen();
    const PixelFrame picture = MakeScreen();
    NormalBlitType.SetAlpha(1.0f);
    for (auto _ : state) {
        Blit(picture, screen, 0, 0, NormalBlitType);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void Copy32To32_Memcpy(benchmark::State& state) {
    PixelFrame screen = MakeScreen();
    const PixelFrame picture = MakeScreen();
    for (auto _ : state) {
        std::memcpy(screen.GetPixels(), picture.GetPixels(), kScreenWidth * kScreenHeight * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

}  // namespace

BENCHMARK(SpriteOver32_Ours);
BENCHMARK(SpriteOver32_Pixman);
BENCHMARK(CrossFade32_Ours);
BENCHMARK(CrossFade32_Pixman);
BENCHMARK(Copy24To32_Ours);
BENCHMARK(Copy24To32_SDL2);
BENCHMARK(Copy32To32_Ours);
BENCHMARK(Copy32To32_Memcpy);
