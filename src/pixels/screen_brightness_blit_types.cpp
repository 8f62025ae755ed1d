/*
 * Shades pixel rows brighter or darker on their way to the destination, by two separate routes.
 * Setting a strength clamps it, writes a grey tint into CurrentBlitColor and derives per-field
 * amounts. 16-bit pixels, plain or run-coded, are then shaded through lookup tables indexed by
 * field plus or minus amount, while the tint rows add the tint to, or scale by it, the channel
 * bytes of 24- and 32-bit pixels. AddFunctions ties these routines to format pairs. Amounts and
 * tint are process-wide and read while drawing, so the strength has to be set before the blit it
 * is meant for.
 */
#include "pixels/screen_brightness_blit_types.h"

#include <algorithm>
#include <array>

#include "pixels/blit_state.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"
#include "pixels/run_length_blits.h"
#include "pixels/span_kernels.h"
#include "pixels/vector_rows.h"

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>
#endif

CBrighten565BlitType BrightenBlitType16;
CDarken565BlitType DarkenBlitType16;
// Both start at 0, and with amounts of 0 Brighten565 and Darken565 give back the 16-bit pixel
// unchanged.
BrightnessAmounts Brighten565Amounts;
BrightnessAmounts Darken565Amounts;

namespace {

constexpr int kMaxBrightness = 255;
// Differences are looked up offset by the field's range, so that no index is negative.
constexpr uint32_t kFiveBitOffset = 32;
constexpr uint32_t kSixBitOffset = 64;

using FieldTable64 = std::array<uint16_t, 64>;
using FieldTable128 = std::array<uint16_t, 128>;

// Entry i holds i - offset, held to 0..maximum and already shifted to its place in the pixel, so
// shading a field costs one lookup with no compare or shift. For example kDarkenRed[40] is (40 -
// 32) << 11 = 0x4000, and its entries 0 to 32 are all 0.
template <class Table>
constexpr Table MakeFieldTable(int shift, int maximum, int offset) {
    Table table{};
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
        table[i] = static_cast<uint16_t>(std::clamp(i - offset, 0, maximum) << shift);
    return table;
}

// Indexed by field + amount. The largest sums are 31 + 31 = 62 and 63 + 63 = 126, so 64 and 128
// entries suffice as long as the amounts come from a brightness of at most 255.
constexpr FieldTable64 kBrightenRed = MakeFieldTable<FieldTable64>(11, 31, 0);
constexpr FieldTable128 kBrightenGreen = MakeFieldTable<FieldTable128>(5, 63, 0);
constexpr FieldTable64 kBrightenBlue = MakeFieldTable<FieldTable64>(0, 31, 0);
// Indexed by field - amount + offset, which runs from 1 to 63 for red and blue and from 1 to 127
// for green. The offset must therefore be at least the largest amount, and the same one has to be
// used here and in Darken565.
constexpr FieldTable64 kDarkenRed = MakeFieldTable<FieldTable64>(11, 31, kFiveBitOffset);
constexpr FieldTable128 kDarkenGreen = MakeFieldTable<FieldTable128>(5, 63, kSixBitOffset);
constexpr FieldTable64 kDarkenBlue = MakeFieldTable<FieldTable64>(0, 31, kFiveBitOffset);

// The masks in these three drop anything above the low 16 bits, which also keeps the table indices
// in range for any 32-bit argument.
constexpr uint32_t Red(uint32_t p) {
    return (p >> 11) & 31;
}
constexpr uint32_t Green(uint32_t p) {
    return (p >> 5) & 63;
}
constexpr uint32_t Blue(uint32_t p) {
    return p & 31;
}

// Expects 0..255, as StoreBrightness answers; a larger value would index past the field tables.
// 200 gives green 50 and red/blue 25, and 255 gives 63 and 31, the full range of each field.
BrightnessAmounts AmountsOf(int brightness) {
    return {static_cast<uint32_t>(brightness) >> 2, static_cast<uint32_t>(brightness) >> 3};
}

// Put together byte by byte, low byte first, so rows need no 2-byte alignment and the result does
// not depend on the processor's byte order.
uint16_t LoadPixel16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void StorePixel16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Per channel with t the matching byte of BlitColor.
struct AddTint {
    // The sum is taken in 32 bits, up to 510, and limited before it is narrowed; narrowing first
    // would wrap bright channels to dark ones.
    static uint8_t Apply(uint32_t c, uint32_t t) {
        return static_cast<uint8_t>(std::min(c + t, 255u));
    }
};
// The division is by 256, not 255, so even t = 255 lowers a nonzero channel by one: (100 * 255) >>
// 8 = 99.
struct ScaleByTint {
    static uint8_t Apply(uint32_t c, uint32_t t) { return static_cast<uint8_t>((c * t) >> 8); }
};

// Rows from 24- or 32-bit sources: the three colour bytes through Op, then written as 5:6:5, as
// three bytes, or as a 32-bit pixel whose fourth byte is 0.
enum class Written { k565, k24, k32 };

// Only the first three bytes of a source pixel are read; the fourth byte of a 4-byte source never
// reaches the destination.
template <class Op, int kSourceBytes, Written kWritten>
void TintRow(uint8_t* d, const uint8_t* s, int count) {
    // A local copy, because writes through the byte pointer d could alias the global and would
    // force the tint to be reloaded for each pixel.
    const BlitColorBytes t = CurrentBlitColor;
    for (int i = 0; i < count; ++i, s += kSourceBytes) {
        const uint8_t blue = Op::Apply(s[0], t.blue);
        const uint8_t green = Op::Apply(s[1], t.green);
        const uint8_t red = Op::Apply(s[2], t.red);
        if constexpr (kWritten == Written::k565) {
            StorePixel16(d, Red565[red] + Green565[green] + Blue5[blue]);
            d += 2;
        } else {
            d[0] = blue;
            d[1] = green;
            d[2] = red;
            if constexpr (kWritten == Written::k32) {
                d[3] = 0;
                d += 4;
            } else {
                d += 3;
            }
        }
    }
}

// 32 into 32 bits: all four bytes through Op, the fourth with t = 255.
template <class Op>
void TintRow32(uint8_t* d, const uint8_t* s, int count) {
    const BlitColorBytes t = CurrentBlitColor;
    for (int i = 0; i < count; ++i, s += 4, d += 4) {
        d[0] = Op::Apply(s[0], t.blue);
        d[1] = Op::Apply(s[1], t.green);
        d[2] = Op::Apply(s[2], t.red);
        // With AddTint the fourth byte always ends as 255; with ScaleByTint it drops slightly, 200
        // becoming 199. The vector forms use the same 255 to match.
        d[3] = Op::Apply(s[3], 255);
    }
}

#ifdef PARVEL_VECTOR_ROWS

// The tint as bytes blue, green, red and a fourth byte, four pixels of it.
[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i TintBytes128(
    uint8_t fourth) {
    // Blue sits in the lowest byte, which is the first in memory on x86, matching the order of the
    // source pixels. The target("ssse3") helpers can also be inlined into the AVX2 row, since AVX2
    // includes SSSE3.
    const BlitColorBytes& t = CurrentBlitColor;
    const int pixel = t.blue | t.green << 8 | t.red << 16 | fourth << 24;
    return _mm_set1_epi32(pixel);
}

// Four 3-byte pixels into 4-byte lanes with a fourth byte of 0. Reads 16 bytes.
[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i Load24As32(
    const uint8_t* s) {
    // An index of -1 makes the shuffle write 0. Bytes 12 to 15 of the load belong to later pixels
    // and are ignored.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), spread);
}

// (c t) >> 8 per byte.
[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i Scale128(__m128i c,
                                                                                __m128i t) {
    // Bytes are widened to 16 bits for the multiplication. The largest product, 255 * 255 = 65025,
    // still fits an unsigned 16-bit lane, so the low half from mullo is exact, and the shift has
    // to be the logical one.
    const __m128i zero = _mm_setzero_si128();
    const __m128i t16 = _mm_unpacklo_epi8(t, zero);  // the four tint bytes repeat
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), t16), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), t16), 8);
    // Each lane is at most 254 here, so the saturating pack never alters a value.
    return _mm_packus_epi16(lo, hi);
}

constexpr int kGroup128 = 4;
// A 16-byte load of 3-byte pixels must not pass the row's end: 4 pixels take 12 of its bytes.
constexpr int kPixelsRead24 = 6;

// Draws whole groups of four and answers how many pixels it drew; the remaining count - i are left
// untouched.
template <bool kAdd, bool kFrom24>
__attribute__((target("ssse3"))) int TintRowSse(uint8_t* d, const uint8_t* s, int count) {
    // From 24 bits the loaded fourth byte is 0 and must stay 0 as in TintRow, hence a fourth tint
    // of 0; 255 would turn it into 255 when adding.
    const __m128i t = TintBytes128(kFrom24 ? 0 : 255);
    const int sourceBytes = kFrom24 ? 3 : 4;
    const int needed = kFrom24 ? kPixelsRead24 : kGroup128;
    int i = 0;
    // The check uses needed but the step is four pixels. With 3-byte sources and count 9, the
    // group at 0 is drawn, the one at 4 would need 10 pixels, and the answer is 4.
    for (; i + needed <= count; i += kGroup128) {
        const uint8_t* from = s + i * sourceBytes;
        const __m128i c =
            kFrom24 ? Load24As32(from) : _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // The saturating add equals min(c + t, 255) per byte, so it agrees with AddTint.
        const __m128i result = kAdd ? _mm_adds_epu8(c, t) : Scale128(c, t);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), result);
    }
    return i;
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i Scale256(__m256i c,
                                                                               __m256i t) {
    // Unpack and pack both work inside each 128-bit half, so the pixels return to their own places
    // and no permutation across the halves is needed.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t16 = _mm256_unpacklo_epi8(t, zero);
    const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(c, zero), t16), 8);
    const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(c, zero), t16), 8);
    return _mm256_packus_epi16(lo, hi);
}

constexpr int kGroup256 = 8;
// The second 16-byte load of eight 3-byte pixels starts 12 bytes in.
constexpr int kPixelsRead24Wide = 10;

// As TintRowSse, eight pixels a step. For 3-byte sources the second load ends at byte 28, which
// nine pixels (27 bytes) would not cover and ten (30 bytes) do.
template <bool kAdd, bool kFrom24>
__attribute__((target("avx2"))) int TintRowAvx2(uint8_t* d, const uint8_t* s, int count) {
    const __m256i t = _mm256_broadcastsi128_si256(TintBytes128(kFrom24 ? 0 : 255));
    const int sourceBytes = kFrom24 ? 3 : 4;
    const int needed = kFrom24 ? kPixelsRead24Wide : kGroup256;
    int i = 0;
    for (; i + needed <= count; i += kGroup256) {
        const uint8_t* from = s + i * sourceBytes;
        const __m256i c = kFrom24 ? _mm256_setr_m128i(Load24As32(from), Load24As32(from + 12))
                                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i result = kAdd ? _mm256_adds_epu8(c, t) : Scale256(c, t);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i * 4), result);
    }
    return i;
}

// One row operation in its AVX2, SSSE3 and plain forms, with the bytes per source and destination
// pixel. The three must give identical bytes, so a change to AddTint or ScaleByTint has to be made
// in the vector code as well.
template <bool kAdd, bool kFrom24>
constexpr RowForms kTintForms{
    TintRowAvx2<kAdd, kFrom24>, TintRowSse<kAdd, kFrom24>,
    kAdd ? (kFrom24 ? TintRow<AddTint, 3, Written::k32> : TintRow32<AddTint>)
         : (kFrom24 ? TintRow<ScaleByTint, 3, Written::k32> : TintRow32<ScaleByTint>),
    kFrom24 ? 3 : 4, 4};

#else

// Same name and plain forms without vector code, so the row functions below compile unchanged in
// either build.
template <bool kAdd, bool kFrom24>
constexpr RowForms kTintForms{
    nullptr, nullptr,
    kAdd ? (kFrom24 ? TintRow<AddTint, 3, Written::k32> : TintRow32<AddTint>)
         : (kFrom24 ? TintRow<ScaleByTint, 3, Written::k32> : TintRow32<ScaleByTint>),
    kFrom24 ? 3 : 4, 4};

#endif

template <uint16_t (*Shade)(uint32_t)>
void ShadeRow16(uint8_t* d, const uint8_t* s, int count) {
    for (int i = 0; i < count; ++i)
        StorePixel16(d + i * 2, Shade(LoadPixel16(s + i * 2)));
}

// Kernels of the run-coded 16-bit blits: the pixel shaded, then copied at alpha 1.0 or blended
// by the global alpha below it; translucent pixels blended by their own alpha, scaled below 1.0.
template <uint16_t (*Shade)(uint32_t)>
struct ShadeKernels {
    // CurrentAlphaRow turns a pixel's alpha into its scaled weight, so entry 255 is the weight of
    // a fully opaque pixel.
    static uint32_t GlobalAlpha() { return CurrentAlphaRow[255]; }
    struct Opaque {
        static constexpr int kDestinationBytes = 2;
        static constexpr int kSourceBytes = 2;
        static void Pixel(uint8_t* d, const uint8_t* s) { StorePixel16(d, Shade(LoadPixel16(s))); }
        static void Pixel(uint8_t* d, uint32_t value) { StorePixel16(d, Shade(value)); }
    };
    struct OpaqueBlended {
        static constexpr int kDestinationBytes = 2;
        static constexpr int kSourceBytes = 2;
        static void Pixel(uint8_t* d, const uint8_t* s) { Pixel(d, LoadPixel16(s)); }
        static void Pixel(uint8_t* d, uint32_t value) {
            // Only the incoming pixel is shaded. The destination goes into the blend as it stands;
            // shading it too would change it again with every overlapping blit.
            StorePixel16(d, Blend565(LoadPixel16(d), Shade(value), GlobalAlpha()));
        }
    };
    template <bool kScaled>
    struct Translucent {
        static constexpr int kDestinationBytes = 2;
        static constexpr int kSourceBytes = 2;
        // Unscaled, the pixel's own alpha is the weight; scaled, it is first looked up in the row
        // for the global alpha.
        static uint32_t Weight(uint32_t alpha) { return kScaled ? CurrentAlphaRow[alpha] : alpha; }
        static void Pixel(uint8_t* d, const uint8_t* s, uint8_t alpha) {
            Pixel(d, LoadPixel16(s), alpha);
        }
        static void Pixel(uint8_t* d, uint32_t value, uint32_t alpha) {
            StorePixel16(d, Blend565(LoadPixel16(d), Shade(value), Weight(alpha)));
        }
    };

    // Every entry of these tables is the kernel that reads its count argument, so the true run
    // length must be passed along; a count of 0 returns without drawing.
    static constexpr SpanKernelTable<SpanCopyKernel> kOpaqueCopy =
        MakeLoopSpanTable<CopyKernels<Opaque>>();
    static constexpr SpanKernelTable<SpanFillKernel> kOpaqueFill =
        MakeLoopSpanTable<FillKernels<Opaque>>();
    static constexpr SpanKernelTable<SpanCopyKernel> kBlendedCopy =
        MakeLoopSpanTable<CopyKernels<OpaqueBlended>>();
    static constexpr SpanKernelTable<SpanFillKernel> kBlendedFill =
        MakeLoopSpanTable<FillKernels<OpaqueBlended>>();
    static constexpr SpanKernelTable<SpanCopyAlphaKernel> kTranslucentCopy =
        MakeLoopSpanTable<CopyAlphaKernels<Translucent<false>>>();
    static constexpr SpanKernelTable<SpanFillAlphaKernel> kTranslucentFill =
        MakeLoopSpanTable<FillAlphaKernels<Translucent<false>>>();
    static constexpr SpanKernelTable<SpanCopyAlphaKernel> kScaledCopy =
        MakeLoopSpanTable<CopyAlphaKernels<Translucent<true>>>();
    static constexpr SpanKernelTable<SpanFillAlphaKernel> kScaledFill =
        MakeLoopSpanTable<FillAlphaKernels<Translucent<true>>>();

    // BeginBlit is called once, before any drawing, and its answer picks the tables for the whole
    // frame. Anything but kOpaque takes the blended and scaled pairs, so opaque and translucent
    // runs always follow the same global alpha.
    static void Blit(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
        constexpr RunRowLayout k16To16{2, 2};
        if (BeginBlit(blitType) == BlitPath::kOpaque)
            DrawRunCodedFrame(source, sourceRect, destination, destinationRect, k16To16,
                              {kOpaqueCopy, kOpaqueFill}, {kTranslucentCopy, kTranslucentFill});
        else
            DrawRunCodedFrame(source, sourceRect, destination, destinationRect, k16To16,
                              {kBlendedCopy, kBlendedFill}, {kScaledCopy, kScaledFill});
    }
};

void BrightenRow32To16(uint8_t* d, const uint8_t* s, int count) {
    TintRow<AddTint, 4, Written::k565>(d, s, count);
}
void DarkenRow32To16(uint8_t* d, const uint8_t* s, int count) {
    TintRow<ScaleByTint, 4, Written::k565>(d, s, count);
}

}  // namespace

// With brightness 100 the amounts are 25 for green and 12 for red and blue: fields 20, 40, 5
// become 31 (from 32), 63 (from 65) and 17. The fields do not overlap, so they are simply or-ed
// together.
uint16_t Brighten565(uint32_t pixel) {
    const BrightnessAmounts& a = Brighten565Amounts;
    return kBrightenRed[Red(pixel) + a.redBlue] | kBrightenGreen[Green(pixel) + a.green] |
           kBrightenBlue[Blue(pixel) + a.redBlue];
}

// The subtraction is unsigned and may wrap, but adding the offset wraps it back: red 5 with amount
// 12 gives index 25, whose entry is 0.
uint16_t Darken565(uint32_t pixel) {
    const BrightnessAmounts& a = Darken565Amounts;
    return kDarkenRed[Red(pixel) - a.redBlue + kFiveBitOffset] |
           kDarkenGreen[Green(pixel) - a.green + kSixBitOffset] |
           kDarkenBlue[Blue(pixel) - a.redBlue + kFiveBitOffset];
}

// In these four, the first template argument selects adding over scaling and the second 3-byte
// sources over 4-byte ones.
void BrightenRow32To32(uint8_t* destination, const uint8_t* source, int count) {
    DrawRowByLevel(kTintForms<true, false>, destination, source, count);
}
void DarkenRow32To32(uint8_t* destination, const uint8_t* source, int count) {
    DrawRowByLevel(kTintForms<false, false>, destination, source, count);
}
void BrightenRow24To32(uint8_t* destination, const uint8_t* source, int count) {
    DrawRowByLevel(kTintForms<true, true>, destination, source, count);
}
void DarkenRow24To32(uint8_t* destination, const uint8_t* source, int count) {
    DrawRowByLevel(kTintForms<false, true>, destination, source, count);
}

// Out-of-range values are limited, not refused: 300 is kept as 255. Darkening by 100 keeps 100 but
// sets a tint of 155, because the tint rows multiply by what should remain.
int CShadingBlitType::StoreBrightness(int value, bool darkening) {
    m_Brightness = std::clamp(value, 0, kMaxBrightness);
    const auto level =
        static_cast<uint8_t>(darkening ? kMaxBrightness - m_Brightness : m_Brightness);
    // Both types write this one tint, while their amounts are separate. After the other type's
    // strength is set, this type's tint rows would use the wrong tint until its own SetBrightness
    // runs again.
    CurrentBlitColor = {level, level, level, 255};
    return m_Brightness;
}

void CBrighten565BlitType::SetBrightness(int value) {
    Brighten565Amounts = AmountsOf(StoreBrightness(value, false));
}

// The amounts come from the brightness itself, not from the inverted tint, since Darken565
// subtracts them.
void CDarken565BlitType::SetBrightness(int value) {
    Darken565Amounts = AmountsOf(StoreBrightness(value, true));
}

// One row routine serves where a processor-specific form would give the same pixels.
void CBrighten565BlitType::AddFunctions() {
    AddFunction(8, 0, 16, 0, NormalBlit8To16);
    AddFunction(16, 0, 16, 0, BlitEachRow<ShadeRow16<Brighten565>>);
    AddFunction(24, 0, 16, 0, NormalBlit24To16);
    AddFunction(24, 0, 24, 0, BlitEachRow<TintRow<AddTint, 3, Written::k24>>);
    AddFunction(24, 0, 32, 0, BlitEachRow<BrightenRow24To32>);
    AddFunction(32, 0, 16, 0, BlitEachRow<BrightenRow32To16>);
    AddFunction(32, 0, 24, 0, BlitEachRow<TintRow<AddTint, 4, Written::k24>>);
    AddFunction(32, 0, 32, 0, BlitEachRow<BrightenRow32To32>);
    AddFunction(16, kPixelStorageRunCodedRgb, 16, 0, ShadeKernels<Brighten565>::Blit);
}

// 16-bit sources are darkened by subtraction, the tint rows by scaling, so the same strength acts
// differently on dark colours. At 128, a channel byte of 64 becomes (64 * 127) >> 8 = 31, while
// the matching 5-bit value 8 less 16 is held at 0.
void CDarken565BlitType::AddFunctions() {
    AddFunction(8, 0, 16, 0, NormalBlit8To16);
    AddFunction(16, 0, 16, 0, BlitEachRow<ShadeRow16<Darken565>>);
    AddFunction(24, 0, 16, 0, BlitEachRow<TintRow<ScaleByTint, 3, Written::k565>>);
    AddFunction(24, 0, 24, 0, BlitEachRow<TintRow<ScaleByTint, 3, Written::k24>>);
    AddFunction(24, 0, 32, 0, BlitEachRow<DarkenRow24To32>);
    AddFunction(32, 0, 16, 0, BlitEachRow<DarkenRow32To16>);
    AddFunction(32, 0, 24, 0, BlitEachRow<TintRow<ScaleByTint, 4, Written::k24>>);
    AddFunction(32, 0, 32, 0, BlitEachRow<DarkenRow32To32>);
    // Without this a darkened screen would draw no run-coded frame at all.
    AddFunction(16, kPixelStorageRunCodedRgb, 16, 0, ShadeKernels<Darken565>::Blit);
}
