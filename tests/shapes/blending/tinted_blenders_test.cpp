#include "shapes/blending/tinted_blenders.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const Bgra8 kWhite{255, 255, 255, 255};

// Blue, green, red, alpha of one pixel after the rule ran on it.
struct Pixel {
    std::uint8_t b, g, r, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Pixel& p) {
        return out << "(" << +p.b << ", " << +p.g << ", " << +p.r << ", " << +p.a << ")";
    }
};

constexpr int kFull = -1;  // no coverage: the rule's uncovered form

template <class Blender>
Pixel Run(Pixel destination, Bgra8 colour, Bgra8 tint, int cover = kFull) {
    std::uint8_t p[4] = {destination.b, destination.g, destination.r, destination.a};
    if (cover == kFull)
        Blender::Blend(p, colour, tint);
    else
        Blender::BlendCovered(p, colour, tint, static_cast<std::uint32_t>(cover));
    return {p[0], p[1], p[2], p[3]};
}

struct Case {
    Pixel destination;
    Bgra8 colour;
    Bgra8 tint;
    int cover;
    Pixel expected;
};

template <class Blender>
void ExpectCases(std::initializer_list<Case> cases) {
    int row = 0;
    for (const Case& c : cases)
        EXPECT_EQ(Run<Blender>(c.destination, c.colour, c.tint, c.cover), c.expected)
            << "case " << row++;
}

}  // namespace

TEST(TintedBlenders, PlainCopiesNearFullAlphaAndBlendsBelow) {
    ExpectCases<BlendPlain>({
        // Alpha 251 copies the source pixel, its alpha included; 250 blends, alpha kept.
        {{10, 20, 30, 40}, {200, 100, 50, 251}, {0, 0, 0, 0}, kFull, {200, 100, 50, 251}},
        {{0, 0, 0, 40}, {200, 100, 50, 250}, kWhite, kFull, {195, 97, 48, 40}},
        {{10, 20, 30, 40}, {200, 100, 50, 4}, kWhite, kFull, {10, 20, 30, 40}},
        // Covered: 4 x 255 leaves the pixel, 251 x 255 copies.
        {{10, 20, 30, 40}, {200, 100, 50, 4}, kWhite, 255, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, {200, 100, 50, 255}, kWhite, 251, {200, 100, 50, 255}},
        {{0, 0, 200, 9}, {255, 255, 0, 255}, kWhite, 128, {127, 127, 100, 9}},
    });
}

TEST(TintedBlenders, TintedMultipliesAndClearsTheAlphaAtFullStrength) {
    ExpectCases<BlendTinted>({
        {{9, 9, 9, 9}, {255, 100, 1, 255}, kWhite, kFull, {254, 99, 0, 0}},
        {{9, 9, 9, 9}, {200, 200, 200, 255}, {128, 64, 255, 255}, kFull, {100, 50, 199, 0}},
        // Tint alpha fades: a = 255 x 128 blends toward the tinted colour, alpha kept.
        {{0, 0, 0, 77}, {255, 255, 255, 255}, {255, 255, 255, 128}, kFull, {126, 126, 126, 77}},
        // a below 1021 does nothing.
        {{9, 9, 9, 9}, {255, 255, 255, 4}, kWhite, kFull, {9, 9, 9, 9}},
        {{9, 9, 9, 9}, {255, 255, 255, 255}, kWhite, 4, {9, 9, 9, 9}},
    });
}

TEST(TintedBlenders, AdditiveNeverDarkensAndStopsAtWhite) {
    ExpectCases<BlendAdditive>({
        {{250, 100, 0, 33}, {255, 255, 255, 255}, kWhite, kFull, {255, 255, 252, 33}},
        {{250, 100, 0, 33}, {0, 0, 0, 255}, kWhite, kFull, {250, 100, 0, 33}},
        {{10, 10, 10, 33}, {255, 128, 0, 255}, kWhite, 128, {136, 73, 10, 33}},
    });
}

TEST(TintedBlenders, CompositeMergesAlphaWithTheDestination) {
    ExpectCases<BlendComposite>({
        // Onto a transparent pixel: the tinted colour unblended, alpha (a + 255) >> 8.
        {{1, 2, 3, 0}, {100, 150, 200, 255}, {255, 255, 255, 128}, kFull, {100, 150, 200, 128}},
        // Onto alpha 128 with a = 32640: n = 49088, the alpha 191.
        {{0, 0, 0, 128}, {255, 255, 255, 255}, {255, 255, 255, 128}, kFull, {169, 169, 169, 191}},
        // Onto an opaque pixel it blends and keeps 255; near full it replaces with 255.
        {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 128}, kFull, {127, 127, 127, 255}},
        {{9, 9, 9, 9}, {10, 20, 30, 255}, kWhite, kFull, {10, 20, 30, 255}},
        {{9, 9, 9, 9}, {10, 20, 30, 255}, {255, 255, 255, 1}, kFull, {9, 9, 9, 9}},
    });
}

TEST(TintedBlenders, AdditiveCompositeKeepsTheLargerAlpha) {
    ExpectCases<BlendAdditiveComposite>({
        // ca x ta below 257 does nothing.
        {{9, 9, 9, 9}, {255, 255, 255, 1}, {255, 255, 255, 255}, kFull, {9, 9, 9, 9}},
        {{9, 9, 9, 0}, {100, 150, 200, 128}, kWhite, kFull, {99, 149, 199, 128}},
        {{200, 9, 9, 255}, {255, 255, 255, 128}, kWhite, kFull, {255, 136, 136, 255}},
        {{100, 100, 100, 64}, {200, 200, 200, 128}, kWhite, kFull, {249, 249, 249, 128}},
        {{9, 9, 9, 0}, {100, 150, 200, 255}, kWhite, 128, {99, 149, 199, 127}},
        {{9, 9, 9, 9}, {100, 150, 200, 255}, kWhite, 1, {9, 9, 9, 9}},
    });
}
