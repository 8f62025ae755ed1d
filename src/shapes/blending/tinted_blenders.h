#pragma once
// The five tinted blenders of 32-bit drawing: how one incoming colour, multiplied by a tint,
// meets one destination pixel (bytes blue, green, red, alpha). The transformed blit and the
// textured shape renderers pick one per call and run it for every pixel they produce, so the
// rules are inline, integer-only and allocate nothing. This header knows nothing of the vector
// library: TintedPixelFormat (tinted_pixel_format.h) feeds these rules from its spans.
//
// Each blender has Blend (a fully covered pixel) and BlendCovered (coverage 0..255). A rule that
// finds the incoming alpha too small leaves the pixel as it is; near full strength it copies.

#include <cstdint>

#include "pixels/blit_state.h"

// Four bytes in frame order: blue, green, red, alpha. Both the incoming colour and the tint.
struct Bgra8 {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Bgra8&, const Bgra8&) = default;
};

namespace TintedBlending {

// Byte offsets of a 32-bit pixel.
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kAlpha = 3;

inline std::uint8_t Saturate(std::uint32_t value) {
    return static_cast<std::uint8_t>(SaturationTable[value]);
}

inline void Store(std::uint8_t* p, std::uint32_t b, std::uint32_t g, std::uint32_t r,
                  std::uint32_t a) {
    p[kBlue] = static_cast<std::uint8_t>(b);
    p[kGreen] = static_cast<std::uint8_t>(g);
    p[kRed] = static_cast<std::uint8_t>(r);
    p[kAlpha] = static_cast<std::uint8_t>(a);
}

// (d - p) x a + p x 2^shift, shifted back: a linear blend toward d by weight a (of 2^shift).
template <int Shift>
inline std::uint8_t Mix(std::uint32_t p, std::uint32_t d, std::uint32_t a) {
    return static_cast<std::uint8_t>(((d - p) * a + (p << Shift)) >> Shift);
}

// The tint applied to one channel, rounded down or up.
inline std::uint32_t TintDown(std::uint32_t c, std::uint32_t t) {
    return (c * t) >> 8;
}
inline std::uint32_t TintUp(std::uint32_t c, std::uint32_t t) {
    return (c * t + 255) >> 8;
}

}  // namespace TintedBlending

// Untinted drawing: the tint is ignored.
struct BlendPlain {
    // Alpha at or below this leaves the pixel; at or above the copy threshold the pixel becomes
    // the colour, its alpha included.
    static constexpr std::uint32_t kSkip = 4;
    static constexpr std::uint32_t kCopy = 251;
    static constexpr std::uint32_t kSkipCovered = 1020;   // 4 x 255
    static constexpr std::uint32_t kCopyCovered = 64005;  // 251 x 255

    static void Blend(std::uint8_t* p, Bgra8 c, Bgra8) {
        using namespace TintedBlending;
        const std::uint32_t a = c.a;
        if (a <= kSkip)
            return;
        if (a >= kCopy) {
            Store(p, c.b, c.g, c.r, c.a);
            return;
        }
        p[kBlue] = Mix<8>(p[kBlue], c.b, a);
        p[kGreen] = Mix<8>(p[kGreen], c.g, a);
        p[kRed] = Mix<8>(p[kRed], c.r, a);
    }
    static void BlendCovered(std::uint8_t* p, Bgra8 c, Bgra8, std::uint32_t cover) {
        using namespace TintedBlending;
        const std::uint32_t a = c.a * cover;
        if (a <= kSkipCovered)
            return;
        if (a >= kCopyCovered) {
            Store(p, c.b, c.g, c.r, c.a);
            return;
        }
        p[kBlue] = Mix<16>(p[kBlue], c.b, a);
        p[kGreen] = Mix<16>(p[kGreen], c.g, a);
        p[kRed] = Mix<16>(p[kRed], c.r, a);
    }
};

// The weight of the tinted and additive rules: colour alpha x tint alpha, scaled by the coverage.
// Rule::Apply gets it (0..65025) and decides.
template <class Rule>
struct TintWeighted {
    static void Blend(std::uint8_t* p, Bgra8 c, Bgra8 t) { Rule::Apply(p, c, t, c.a * t.a); }
    static void BlendCovered(std::uint8_t* p, Bgra8 c, Bgra8 t, std::uint32_t cover) {
        Rule::Apply(p, c, t, (c.a * t.a * cover) >> 8);
    }
};

// Tinted and faded drawing. At full strength the pixel's alpha byte becomes 0 (callers of the
// screen, whose fourth byte means nothing, rely on nothing else).
struct BlendTinted : TintWeighted<BlendTinted> {
    static constexpr std::uint32_t kSkipBelow = 1021;
    static constexpr std::uint32_t kCopy = 64005;

    static void Apply(std::uint8_t* p, Bgra8 c, Bgra8 t, std::uint32_t a) {
        using namespace TintedBlending;
        if (a < kSkipBelow)
            return;
        const std::uint32_t b = TintDown(c.b, t.b);
        const std::uint32_t g = TintDown(c.g, t.g);
        const std::uint32_t r = TintDown(c.r, t.r);
        if (a >= kCopy) {
            Store(p, b, g, r, 0);
            return;
        }
        p[kBlue] = Mix<16>(p[kBlue], b, a);
        p[kGreen] = Mix<16>(p[kGreen], g, a);
        p[kRed] = Mix<16>(p[kRed], r, a);
    }
};

// Additive glow: never darkens, saturates at 255; the alpha byte stays.
struct BlendAdditive : TintWeighted<BlendAdditive> {
    static constexpr std::uint32_t kSkipBelow = 1021;

    static void Apply(std::uint8_t* p, Bgra8 c, Bgra8 t, std::uint32_t a) {
        using namespace TintedBlending;
        if (a < kSkipBelow)
            return;
        p[kBlue] = Saturate(p[kBlue] + ((TintDown(c.b, t.b) * a) >> 16));
        p[kGreen] = Saturate(p[kGreen] + ((TintDown(c.g, t.g) * a) >> 16));
        p[kRed] = Saturate(p[kRed] + ((TintDown(c.r, t.r) * a) >> 16));
    }
};

// Tinted drawing onto a destination whose alpha matters (off-screen frames composed later): the
// pixel's alpha becomes the union of both coverages.
struct BlendComposite {
    static constexpr std::uint32_t kSkipBelow = 256;
    static constexpr std::uint32_t kCopy = 64770;  // 254 x 255
    static constexpr std::uint32_t kRound = 255;

    static void Blend(std::uint8_t* p, Bgra8 c, Bgra8 t) { Apply(p, c, t, c.a * t.a); }
    static void BlendCovered(std::uint8_t* p, Bgra8 c, Bgra8 t, std::uint32_t cover) {
        Apply(p, c, t, (c.a * t.a * cover + kRound) >> 8);
    }

private:
    static void Apply(std::uint8_t* p, Bgra8 c, Bgra8 t, std::uint32_t a) {
        using namespace TintedBlending;
        if (a < kSkipBelow)
            return;
        const std::uint32_t d[3] = {TintUp(c.b, t.b), TintUp(c.g, t.g), TintUp(c.r, t.r)};
        const std::uint32_t pa = p[kAlpha];
        if (a >= kCopy) {
            Store(p, d[0], d[1], d[2], 255);
        } else if (pa == 0) {
            Store(p, d[0], d[1], d[2], (a + kRound) >> 8);
        } else if (pa == 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = Mix<16>(p[i], d[i], a);
        } else {
            const std::uint32_t k = (255 - (a >> 8)) * pa;
            const std::uint32_t n = pa * 256 - ((a * pa) >> 8) + a;
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>((k * p[i] + d[i] * a) / n);
            p[kAlpha] = static_cast<std::uint8_t>(n >> 8);
        }
    }
};

// Additive drawing onto a destination whose alpha matters.
struct BlendAdditiveComposite {
    static constexpr std::uint32_t kMinimumAlpha = 2;   // 8-bit alpha below this: nothing
    static constexpr std::uint32_t kSkipCovered = 255;  // 16-bit weight at or below: nothing
    static constexpr std::uint32_t kRound = 255;

    static void Blend(std::uint8_t* p, Bgra8 c, Bgra8 t) {
        using namespace TintedBlending;
        const std::uint32_t a8 = (c.a * t.a + kRound) >> 8;
        if (a8 < kMinimumAlpha)
            return;
        const std::uint32_t d[3] = {TintDown(c.b, t.b), TintDown(c.g, t.g), TintDown(c.r, t.r)};
        const std::uint32_t pa = p[kAlpha];
        if (pa == 0) {
            Store(p, d[0], d[1], d[2], a8);
        } else if (pa == 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = Saturate(p[i] + ((d[i] * a8) >> 8));
        } else {
            MergeAlphas(p, d, a8, pa);
        }
    }
    static void BlendCovered(std::uint8_t* p, Bgra8 c, Bgra8 t, std::uint32_t cover) {
        using namespace TintedBlending;
        const std::uint32_t a = (c.a * t.a * cover) >> 8;
        if (a <= kSkipCovered)
            return;
        const std::uint32_t d[3] = {TintDown(c.b, t.b), TintDown(c.g, t.g), TintDown(c.r, t.r)};
        const std::uint32_t pa = p[kAlpha];
        if (pa == 0) {
            Store(p, d[0], d[1], d[2], (a + kRound) >> 8);
        } else if (pa == 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = Saturate(p[i] + ((d[i] * a) >> 16));
        } else {
            MergeAlphas(p, d, (a + kRound) >> 8, pa);
        }
    }

private:
    // Both alphas partial: colours weighted by their alphas over the larger one, which the
    // pixel keeps.
    static void MergeAlphas(std::uint8_t* p, const std::uint32_t* d, std::uint32_t a8,
                            std::uint32_t pa) {
        using namespace TintedBlending;
        const std::uint32_t m = a8 > pa ? a8 : pa;
        for (int i = 0; i < 3; ++i)
            p[i] = Saturate((pa * p[i] + d[i] * a8) / m);
        p[kAlpha] = static_cast<std::uint8_t>(m);
    }
};
