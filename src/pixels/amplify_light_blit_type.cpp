/*
 * Draws light effects by table lookup: 16-bit pixels are brightened field by field through three
 * tables built at compile time, 8-bit pixels are mapped through a remap table taken from the blit
 * type. Per-pixel structs are expanded into span kernels, which the plain functions call once per
 * row and the run-coded ones pass on in kernel sets. The remap kernels find their table in the
 * global CurrentColorTable, so a blit function sets it before drawing. AddFunctions ties each pair
 * of formats to its function.
 */
#include "pixels/amplify_light_blit_type.h"

#include <algorithm>

#include "pixels/blit_rows.h"
#include "pixels/cpu_features.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"
#include "pixels/run_length_blits.h"
#include "pixels/span_kernels.h"
#include "pixels/transparent_mask_blit_type.h"

CAmplifyLightBlitType AmplifyLightBlitType;
const uint8_t* CurrentColorTable = nullptr;
std::array<RemapOffsetTable, 4> RemapPassOffsets{};

namespace {

constexpr int kFieldLevels = 32;  // a 5-bit field
constexpr uint32_t kFieldMax = 31;
constexpr uint32_t kRemapTableBytes = 256 * 256;
constexpr uint32_t kRemapIndexMask = kRemapTableBytes - 1;
constexpr uint16_t kWhite565 = 0xffff;

// d (31 + s) / 31 rounded half up, capped at 31.
constexpr uint32_t Amplify(uint32_t d, uint32_t s) {
    // Doubling both sides of the division keeps the half-up rounding in integers. For d = 10 and s
    // = 15 this is (920 + 31) / 62 = 15, the exact value being about 14.8; d = 16 and s = 31 gives
    // 32, held to 31. A d of 0 stays 0, so black is not brightened by any source.
    return std::min(kFieldMax, (2 * d * (kFieldMax + s) + kFieldMax) / (2 * kFieldMax));
}

using AmplifyTable = std::array<uint16_t, kFieldLevels * kFieldLevels>;

// The entry for d and s sits at d * 32 + s and is already shifted to its field's place in the
// pixel, so three entries can be combined with OR.
constexpr AmplifyTable MakeAmplifyTable(int shift) {
    AmplifyTable table{};
    for (uint32_t d = 0; d < kFieldLevels; ++d)
        for (uint32_t s = 0; s < kFieldLevels; ++s)
            table[d * kFieldLevels + s] = static_cast<uint16_t>(Amplify(d, s) << shift);
    return table;
}

constexpr AmplifyTable AmplifyRed = MakeAmplifyTable(11);
constexpr AmplifyTable AmplifyGreen = MakeAmplifyTable(6);
constexpr AmplifyTable AmplifyBlue = MakeAmplifyTable(0);

uint16_t LoadPixel16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void StorePixel16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Remap kernels: T[s * 256 + d] for pass 1, T[O_p[s] + d] for passes 2 to 5. They draw nothing
// while no remap table is current.
struct RemapReady {
    static bool Ready() { return CurrentColorTable != nullptr; }
    static constexpr int kDestinationBytes = 1;
    static constexpr int kSourceBytes = 1;
};

template <int kPass>
uint8_t Remap(uint32_t source, uint8_t destination) {
    uint32_t index;
    if constexpr (kPass == 1)
        index = source * 256 + destination;
    else
        index = RemapPassOffsets[kPass - 2][source] + destination;
    // Pass 1 stays inside the table by itself, as its largest index is 255 * 256 + 255 = 65535.
    // The later passes add an offset from a writable table, and the mask wraps whatever comes out
    // back into the 65,536 bytes.
    return CurrentColorTable[index & kRemapIndexMask];
}

template <int kPass>
struct RemapCopy : RemapReady {
    static void Pixel(uint8_t* d, const uint8_t* s) { *d = Remap<kPass>(*s, *d); }
};
template <int kPass>
struct RemapFill : RemapReady {
    // The mask keeps the value below 256, the size of the offset tables that passes 2 to 5 index
    // with it.
    static void Pixel(uint8_t* d, uint32_t value) { *d = Remap<kPass>(value & 0xff, *d); }
};

template <int kPass>
constinit const SpanKernelTable<SpanCopyKernel> RemapCopyTable =
    MakeLoopSpanTable<CopyKernels<RemapCopy<kPass>>>();
template <int kPass>
constinit const SpanKernelTable<SpanFillKernel> RemapFillTable =
    MakeLoopSpanTable<FillKernels<RemapFill<kPass>>>();

template <int kPass>
const RunKernels kRemapPass{RemapCopyTable<kPass>, RemapFillTable<kPass>};

struct Amplify16 {
    static constexpr int kDestinationBytes = 2;
    static constexpr int kSourceBytes = 2;
    static void Pixel(uint8_t* d, const uint8_t* s) {
        StorePixel16(d, Amplify565(LoadPixel16(d), LoadPixel16(s)));
    }
    static void Pixel(uint8_t* d, uint32_t value) {
        StorePixel16(d, Amplify565(LoadPixel16(d), value));
    }
};
struct White16 {
    static constexpr int kDestinationBytes = 2;
    static constexpr int kSourceBytes = 2;
    // Source and alpha are ignored, so even a run with a low alpha replaces the destination with
    // full white.
    static void Pixel(uint8_t* d, const uint8_t*, uint8_t) { StorePixel16(d, kWhite565); }
    static void Pixel(uint8_t* d, uint32_t, uint32_t) { StorePixel16(d, kWhite565); }
};

constinit const SpanKernelTable<SpanCopyKernel> AmplifyCopy16 =
    MakeLoopSpanTable<CopyKernels<Amplify16>>();
constinit const SpanKernelTable<SpanFillKernel> AmplifyFill16 =
    MakeLoopSpanTable<FillKernels<Amplify16>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> WhiteCopy16 =
    MakeLoopSpanTable<CopyAlphaKernels<White16>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> WhiteFill16 =
    MakeLoopSpanTable<FillAlphaKernels<White16>>();

const RunKernels kAmplify{AmplifyCopy16, AmplifyFill16};
const RunAlphaKernels kWhite{WhiteCopy16, WhiteFill16};
const RunKernels kBlendGlobal{SpanBlendGlobal16, SpanBlendFillGlobal16};
const RunKernels kBlendGlobalMMX{SpanBlendGlobal16MMX, SpanBlendFillGlobal16MMX};

constexpr RunRowLayout k16To16{2, 2};

// The blit type's colour table as the remap table, when it holds all of it.
const uint8_t* RemapTableOf(const CBlitType& blitType) {
    const Palette& table = blitType.GetColorTable();
    // The remap would read past the end of a smaller table, so such a table counts as none.
    return table.GetSize() >= kRemapTableBytes ? table.GetData() : nullptr;
}

void AmplifyRle(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                const IRect& destinationRect, const CBlitType& blitType,
                const RunKernels& blendGlobal) {
    // BeginBlit has to run before the drawing: besides making the choice, it selects the alpha row
    // for the blending path. Translucent runs get kWhite on either path.
    const bool opaque = BeginBlit(blitType) == BlitPath::kOpaque;
    DrawRunCodedFrame(source, sourceRect, destination, destinationRect, k16To16,
                      opaque ? kAmplify : blendGlobal, kWhite);
}

}  // namespace

// Each pair of fields picks one table entry. Destination 0x8410 holds 16 in all three fields:
// source 0xffff lifts each to 31 and gives 0xffdf, while source 0 gives 0x8410 back.
uint16_t Amplify565(uint32_t destination, uint32_t source) {
    const auto red = [](uint32_t p) { return (p >> 11) & kFieldMax; };
    const auto green = [](uint32_t p) { return (p >> 6) & kFieldMax; };
    const auto blue = [](uint32_t p) { return p & kFieldMax; };
    return AmplifyRed[red(destination) * kFieldLevels + red(source)] |
           AmplifyGreen[green(destination) * kFieldLevels + green(source)] |
           AmplifyBlue[blue(destination) * kFieldLevels + blue(source)];
}

void RemapBlit8To8(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    CurrentColorTable = RemapTableOf(blitType);
    // Remap reads through the pointer without a test of its own, so a missing table has to stop
    // the draw here.
    if (CurrentColorTable)
        ForEachBlitRow(LocateBlitRows(source, sourceRect, destination, destinationRect),
                       RemapCopyTable<1>[kSpanTableSize - 1]);
    // Cleared so that no later kernel reads through a pointer into this blit type's table.
    CurrentColorTable = nullptr;
}

void RemapBlitRle8To8(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    CurrentColorTable = RemapTableOf(blitType);
    // The kernel sets go in pass order, 1 to 5. The blend level is handed over directly and no
    // alpha row is selected, since the remap kernels read none.
    DrawLayeredFrame(
        source, sourceRect, destination, destinationRect, blitType.GetBlendLevel(), 1,
        {&kRemapPass<1>, &kRemapPass<2>, &kRemapPass<3>, &kRemapPass<4>, &kRemapPass<5>});
}

void BlendBlit16To16MMX(const CFramePixels& source, const IRect& sourceRect,
                        CFramePixels& destination, const IRect& destinationRect,
                        const CBlitType& blitType) {
    const BlitRows rows = LocateBlitRows(source, sourceRect, destination, destinationRect);
    if (BeginBlit(blitType) == BlitPath::kOpaque) {
        ForEachBlitRow(rows, [](uint8_t* d, const uint8_t* s, int width) {
            CopyMemory32(d, s, static_cast<uint32_t>(width) * 2);
        });
        return;
    }
    // The table's last kernel is called with the full row width; the alpha row was selected by
    // BeginBlit above.
    ForEachBlitRow(rows, SpanBlendGlobal16MMX[kSpanTableSize - 1]);
}

void AmplifyBlitRle16To16(const CFramePixels& source, const IRect& sourceRect,
                          CFramePixels& destination, const IRect& destinationRect,
                          const CBlitType& blitType) {
    AmplifyRle(source, sourceRect, destination, destinationRect, blitType, kBlendGlobal);
}

void AmplifyBlitRle16To16MMX(const CFramePixels& source, const IRect& sourceRect,
                             CFramePixels& destination, const IRect& destinationRect,
                             const CBlitType& blitType) {
    AmplifyRle(source, sourceRect, destination, destinationRect, blitType, kBlendGlobalMMX);
}

void CAmplifyLightBlitType::AddFunctions() {
    // The processor is asked here and not per blit, so the choice holds until AddFunctions runs
    // again. Plain 16-bit frames are blended or copied; the amplifying functions serve the
    // run-coded ones.
    const bool mmx = GetCpuFeatures().HasMMX();
    AddFunction(8, 0, 8, 0, RemapBlit8To8);
    AddFunction(16, 0, 16, 0, mmx ? BlendBlit16To16MMX : NormalBlit16To16);
    AddFunction(24, 0, 24, 0, Blit24To24);
    AddFunction(32, 0, 24, 0, MaskBlit32To24);
    AddFunction(32, 0, 32, 0, NormalBlit32To32);
    AddFunction(8, kPixelStorageRunCoded8, 8, 0, RemapBlitRle8To8);
    AddFunction(16, kPixelStorageRunCodedRgb, 16, 0,
                mmx ? AmplifyBlitRle16To16MMX : AmplifyBlitRle16To16);
    AddFunction(24, kPixelStorageRunCodedRgb, 24, 0, MaskBlitRle24To24);
}
