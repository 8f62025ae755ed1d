/*
 * Draws run-coded frames and compares them with plain blits, with a full-width decode or with
 * values worked out per pixel. RandomPicture makes a picture, Encode turns it into runs and Plain
 * into ordinary pixels, so both kinds of blit can start from the same content. Destination returns
 * the same noise whenever its arguments are equal, which lets a test rebuild the frame as it was
 * before drawing. The blit type and the lookup tables are shared state, so the fixture prepares
 * them before each test and resets the alpha and pair tables after it.
 */
#include "pixels/run_length_blits.h"

#include <gtest/gtest.h>

#include <random>

#include "pixels/blit_type_list.h"
#include "pixels/cpu_features.h"
#include "pixels/normal_blit_type.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"
#include "pixels/span_kernels.h"
#include "pixels/transparent_mask_blit_type.h"
#include "support/pixels/pixel_frame.h"
#include "support/pixels/run_coded_frame.h"

namespace {

// A picture with an alpha byte per pixel: 0 is clear, 255 opaque, others translucent.
struct Picture {
    uint32_t bits = 16;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> values;
    std::vector<uint8_t> alphas;

    // Values and alphas lie row by row under the same index, so both vectors must hold width *
    // height elements.
    uint32_t Value(uint32_t x, uint32_t y) const { return values[y * width + x]; }
    uint8_t Alpha(uint32_t x, uint32_t y) const { return alphas[y * width + x]; }
};

// Runs of repeated, varied and clear pixels, so that every kind of run turns up, long ones too.
Picture RandomPicture(uint32_t bits, uint32_t width, uint32_t height, bool translucent,
                      uint32_t seed) {
    std::mt19937 random(seed);
    Picture picture{bits, width, height, {}, {}};
    const uint32_t valueMask = bits == 24 ? 0xffffff : (1u << bits) - 1;
    uint32_t value = 1;
    uint8_t alpha = 255;
    int left = 0;
    int mode = 0;
    for (uint32_t i = 0; i < width * height; ++i) {
        // The counter is tested before it is lowered, so a run covers left + 1 pixels: a drawn 3
        // gives four pixels and a drawn 0 gives one.
        if (left-- <= 0) {
            // Mode 0 makes clear pixels and mode 2 a new value for each pixel, while 1 and 3
            // repeat one value.
            mode = static_cast<int>(random() % 4);
            left = static_cast<int>(random() % (mode == 0 ? 140 : 70));
            // The low bit is set so that a drawn pixel is never 0, the value Plain writes for a
            // clear one.
            value = (random() & valueMask) | 1;
            alpha = translucent && random() % 2 ? static_cast<uint8_t>(1 + random() % 254) : 255;
        }
        if (mode == 2) {  // varied
            value = (random() & valueMask) | 1;
            // An opaque run stays opaque, and a translucent one stays within 1 to 254. Reaching 0
            // or 255 would move a pixel to another layer in Encode.
            if (translucent && alpha != 255)
                alpha = static_cast<uint8_t>(1 + random() % 254);
        }
        picture.values.push_back(mode == 0 ? 0 : value);
        picture.alphas.push_back(mode == 0 ? 0 : alpha);
    }
    return picture;
}

// Splits the picture over two layers. Alpha 255 goes to the pixel block and 1 to 254 to the
// translucent block, each leaving a clear hole in the other, and alpha 0 is clear in both. No
// pixel is therefore drawn twice.
RunCodedFrame Encode(const Picture& picture, bool emptyRuns = false) {
    RunCodedFrame frame(picture.bits,
                        picture.bits == 8 ? kPixelStorageRunCoded8 : kPixelStorageRunCodedRgb,
                        picture.width, picture.height);
    std::vector<RunRow> opaque(picture.height), translucent(picture.height);
    bool anyTranslucent = false;
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t a = picture.Alpha(x, y);
            RunPixel clear;
            RunPixel drawn{picture.Value(x, y), a};
            opaque[y].push_back(a == 255 ? drawn : clear);
            translucent[y].push_back(a != 255 && a != 0 ? drawn : clear);
            anyTranslucent |= a != 255 && a != 0;
        }
    }
    frame.SetBlock(FrameBlock::Pixels, opaque, emptyRuns);
    // A wholly opaque picture gets no translucent block, so the blits also meet frames that have
    // just the pixel block.
    if (anyTranslucent)
        frame.SetTranslucent(translucent, emptyRuns);
    return frame;
}

// The picture as plain pixels, clear ones 0.
PixelFrame Plain(const Picture& picture) {
    PixelFrame frame(picture.bits, picture.width, picture.height);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            frame.Set(x, y, picture.Alpha(x, y) ? picture.Value(x, y) : 0);
    return frame;
}

void FillNoise(PixelFrame& frame, uint32_t seed) {
    std::mt19937 random(seed);
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t x = 0; x < frame.GetWidth(); ++x)
            frame.Set(x, y, random());
}

// A flat list lets one EXPECT_EQ compare whole frames.
std::vector<uint32_t> PixelsOf(const PixelFrame& frame) {
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t x = 0; x < frame.GetWidth(); ++x)
            pixels.push_back(frame.Get(x, y));
    return pixels;
}

constexpr int32_t kAt = 2;  // where the source lands in the destination

// The rectangle moves without changing size, so the blits have nothing to scale.
IRect Placed(const IRect& source) {
    return {source.left + kAt, source.top + kAt, source.right + kAt, source.bottom + kAt};
}

class RunLengthBlits : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
    }
    // These objects outlive a test: an alpha left at 0.3 would fade what the next test draws, and
    // the pair tables would still hold this test's bytes.
    void TearDown() override {
        NormalBlitType.SetAlpha(1.0f);
        LookupTableA.Free();
        LookupTableB.Free();
    }

    // A destination of noise with room around the picture.
    static PixelFrame Destination(uint32_t bits, const Picture& picture) {
        // Two spare pixels on every side make a write outside the picture visible in the
        // comparison.
        PixelFrame frame(bits, picture.width + 2 * kAt, picture.height + 2 * kAt);
        // The constant seed is what makes two calls with the same arguments give equal frames.
        // Tests use a second call as the state before drawing.
        FillNoise(frame, 99);
        return frame;
    }
};

}  // namespace

TEST_F(RunLengthBlits, DecodesSkipLiteralAndFillRuns) {
    // Skip 3, copy the two unaligned words after the run byte, fill 5 with the next word.
    RunCodedFrame source(16, kPixelStorageRunCodedRgb, 10, 1);
    // In these run bytes 0x80 marks a skip, 0x40 a literal run, and neither a fill, with the count
    // in the low bits. Words are stored low byte first, so 0x34, 0x12 is 0x1234. The counts 3 + 2
    // + 5 fill the row of ten.
    source.SetRawBlock(FrameBlock::Pixels,
                       {{0x83, 0x42, 0x34, 0x12, 0x78, 0x56, 0x05, 0xcd, 0xab}});
    PixelFrame destination(16, 10, 1);
    destination.FillWith(0x1111);
    BlitRle16To16(source, source.Rect(), destination, destination.Rect(), NormalBlitType);
    const std::vector<uint32_t> expected = {0x1111, 0x1111, 0x1111, 0x1234, 0x5678,
                                            0xabcd, 0xabcd, 0xabcd, 0xabcd, 0xabcd};
    EXPECT_EQ(PixelsOf(destination), expected);

    // Empty runs draw nothing, and an empty fill still has its value.
    source.SetRawBlock(FrameBlock::Pixels, {{0x40, 0x00, 0xee, 0xee, 0x8a},
                                            {0x42, 1, 0, 2, 0, 0x00, 9, 9, 0x08, 3, 0}});
    RunCodedFrame twoRows(16, kPixelStorageRunCodedRgb, 10, 2);
    // Row 0 is an empty literal run, an empty fill with its value 0xeeee and a skip of ten. In row
    // 1 the value 0x0909 of the empty fill has to be stepped over, or its 0x09 would be taken for
    // a run byte. Two literals and a fill of eight then make ten pixels.
    twoRows.SetRawBlock(FrameBlock::Pixels, {{0x40, 0x00, 0xee, 0xee, 0x8a},
                                             {0x42, 1, 0, 2, 0, 0x00, 9, 9, 0x08, 3, 0}});
    PixelFrame two(16, 10, 2);
    two.FillWith(0x1111);
    BlitRle16To16(twoRows, twoRows.Rect(), two, two.Rect(), NormalBlitType);
    EXPECT_EQ(two.Get(9, 0), 0x1111u);
    EXPECT_EQ(two.Get(0, 1), 1u);
    EXPECT_EQ(two.Get(1, 1), 2u);
    EXPECT_EQ(two.Get(2, 1), 3u);
    EXPECT_EQ(two.Get(9, 1), 3u);
}

TEST_F(RunLengthBlits, MatchPlainBlitsOfTheSamePicture) {
    struct Case {
        uint32_t from, to;
        BlitFunction runCoded, plain;
    };
    // Each run-coded function is paired with a plain one for the same two depths. The two
    // 16-into-16 forms share a reference and so have to agree with each other.
    const Case cases[] = {
        {16, 16, BlitRle16To16, MaskBlit16To16}, {16, 16, BlitRle16To16MMX, MaskBlit16To16},
        {16, 32, BlitRle16To32, Blit16To32},     {16, 24, NormalBlitRle16To24, NormalBlit16To24},
        {24, 24, MaskBlitRle24To24, Blit24To24}, {24, 32, MaskBlitRle24To32, Blit24To32},
    };
    for (const Case& c : cases) {
        for (bool emptyRuns : {false, true}) {
            // The picture is wholly opaque because Plain keeps no alpha, and the type's alpha is 1
            // here.
            const Picture picture = RandomPicture(c.from, 300, 5, false, c.from + c.to);
            const RunCodedFrame runs = Encode(picture, emptyRuns);
            const PixelFrame plain = Plain(picture);
            PixelFrame got = Destination(c.to, picture);
            PixelFrame expected = Destination(c.to, picture);
            c.runCoded(runs, runs.Rect(), got, Placed(runs.Rect()), NormalBlitType);
            c.plain(plain, plain.Rect(), expected, Placed(plain.Rect()), NormalBlitType);
            // Clear pixels keep the destination; the 24-into-32 runs keep its fourth byte.
            const PixelFrame before = Destination(c.to, picture);
            // The noise is put back under clear pixels, so the comparison does not depend on what
            // a plain function does with the value 0.
            for (uint32_t y = 0; y < picture.height; ++y)
                for (uint32_t x = 0; x < picture.width; ++x) {
                    const uint32_t old = before.Get(x + kAt, y + kAt);
                    if (picture.Alpha(x, y) == 0)
                        expected.Set(x + kAt, y + kAt, old);
                    else if (c.from == 24 && c.to == 32)
                        expected.Set(
                            x + kAt, y + kAt,
                            (expected.Get(x + kAt, y + kAt) & 0xffffff) | (old & 0xff000000));
                }
            EXPECT_EQ(PixelsOf(got), PixelsOf(expected)) << c.from << " into " << c.to;
        }
    }
}

TEST_F(RunLengthBlits, ClippedRowsMatchTheFullWidthDecode) {
    struct Case {
        uint32_t from, to;
        BlitFunction blit;
    };
    const Case cases[] = {{16, 16, BlitRle16To16},
                          {24, 32, MaskBlitRle24To32},
                          {16, 32, BlitRle16To32},
                          {24, 24, MaskBlitRle24To24}};
    std::mt19937 random(5);
    for (auto [from, to, blit] : cases) {
        const Picture picture = RandomPicture(from, 200, 6, true, from * to);
        const RunCodedFrame runs = Encode(picture);
        for (float alpha : {1.0f, 0.6f}) {
            NormalBlitType.SetAlpha(alpha);
            // One unclipped decode per alpha is the reference for all the clipped ones below, so
            // this test compares a function with itself and needs no formula.
            PixelFrame whole = Destination(to, picture);
            blit(runs, runs.Rect(), whole, Placed(runs.Rect()), NormalBlitType);
            for (int trial = 0; trial < 60; ++trial) {
                // With left at 150, right falls in 150 to 200. Empty parts and parts that reach
                // the last column can both occur, and an edge may cut a run in the middle.
                const int32_t left = static_cast<int32_t>(random() % 200);
                const int32_t right = left + static_cast<int32_t>(random() % (201 - left));
                // Rows 1 to 4 of six are drawn, so the blit has to pass over the runs of row 0
                // first and stop before row 5.
                const IRect part{left, 1, right, 5};
                PixelFrame clipped = Destination(to, picture);
                blit(runs, part, clipped, Placed(part), NormalBlitType);
                const PixelFrame untouched = Destination(to, picture);
                for (uint32_t y = 0; y < clipped.GetHeight(); ++y)
                    for (uint32_t x = 0; x < clipped.GetWidth(); ++x) {
                        const IRect at = Placed(part);
                        // The part includes its left and top edges and excludes the right and
                        // bottom ones. The casts keep the comparisons signed.
                        const bool inside = static_cast<int32_t>(x) >= at.left &&
                                            static_cast<int32_t>(x) < at.right &&
                                            static_cast<int32_t>(y) >= at.top &&
                                            static_cast<int32_t>(y) < at.bottom;
                        // Outside the part the noise must be intact, so runs that begin before the
                        // left edge or go on past the right one may not spill over.
                        ASSERT_EQ(clipped.Get(x, y), (inside ? whole : untouched).Get(x, y))
                            << from << " into " << to << " columns " << left << ".." << right
                            << " at " << x << "," << y;
                    }
            }
        }
    }
}

TEST_F(RunLengthBlits, BlendTranslucentRunsByTheirAlphaAndOpaqueOnesByTheTypes) {
    const Picture picture = RandomPicture(16, 120, 3, true, 11);
    const RunCodedFrame runs = Encode(picture);
    for (float alpha : {1.0f, 0.5f}) {
        NormalBlitType.SetAlpha(alpha);
        const uint32_t global = NormalBlitType.GetAlphaByte();
        PixelFrame got = Destination(16, picture);
        const PixelFrame before = Destination(16, picture);
        BlitRle16To16(runs, runs.Rect(), got, Placed(runs.Rect()), NormalBlitType);
        for (uint32_t y = 0; y < picture.height; ++y)
            for (uint32_t x = 0; x < picture.width; ++x) {
                const uint32_t d = before.Get(x + kAt, y + kAt);
                const uint32_t s = picture.Value(x, y);
                const uint8_t a = picture.Alpha(x, y);
                uint32_t expected = d;
                // An opaque pixel is copied at alpha 1 and otherwise blended by the type's alpha
                // alone. A translucent one uses its own alpha, scaled by the type's when that is
                // below 1: bytes 128 and 127 give 128 * 127 / 255 = 63.
                if (a == 255)
                    expected = alpha == 1.0f ? s : Blend565(d, s, global);
                else if (a != 0)
                    expected = Blend565(d, s, alpha == 1.0f ? a : ProductDiv255[global][a]);
                ASSERT_EQ(got.Get(x + kAt, y + kAt), expected) << alpha << " at " << x << "," << y;
            }
    }
}

TEST_F(RunLengthBlits, ConversionsKeepOrDropTheAlphaWhateverTheTypesAlpha) {
    const Picture picture = RandomPicture(16, 90, 2, true, 3);
    const RunCodedFrame runs = Encode(picture);
    // An alpha well below 1 would show in the results if either conversion applied it.
    NormalBlitType.SetAlpha(0.3f);
    PixelFrame into32 = Destination(32, picture);
    BlitRle16To32(runs, runs.Rect(), into32, Placed(runs.Rect()), NormalBlitType);
    PixelFrame into24 = Destination(24, picture);
    NormalBlitRle16To24(runs, runs.Rect(), into24, Placed(runs.Rect()), NormalBlitType);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            if (picture.Alpha(x, y) == 0)
                continue;
            const uint32_t v = picture.Value(x, y);
            // Blue ends up in the lowest byte and red in bits 16 to 23: 0xf800 has red 31, which
            // expands to 255 and gives 0xff0000.
            const uint32_t colour =
                Expand5[v & 31] | Expand6[(v >> 5) & 63] << 8 | Expand5[v >> 11] << 16;
            EXPECT_EQ(into32.Get(x + kAt, y + kAt),
                      colour | static_cast<uint32_t>(picture.Alpha(x, y)) << 24);
            // The 24-bit pixel has no room for an alpha, so a translucent pixel lands with its
            // full colour and is not blended.
            EXPECT_EQ(into24.Get(x + kAt, y + kAt), colour);
        }
}

TEST_F(RunLengthBlits, MMXFormBlendsGroupsOfFourExactly) {
    // A translucent fill of four at alpha 255: the grouped blend reaches the source, the one by
    // one blend stops a step short.
    RunCodedFrame source(16, kPixelStorageRunCodedRgb, 5, 1);
    // Encode would file alpha 255 under the opaque pixels, so the translucent block is set
    // directly. The clear fifth pixel keeps the fill at exactly four, one whole group.
    source.SetTranslucent({{{0xf800, 255}, {0xf800, 255}, {0xf800, 255}, {0xf800, 255}, {}}});
    PixelFrame grouped(16, 5, 1), single(16, 5, 1);
    BlitRle16To16MMX(source, source.Rect(), grouped, grouped.Rect(), NormalBlitType);
    BlitRle16To16(source, source.Rect(), single, single.Rect(), NormalBlitType);
    EXPECT_EQ(grouped.Get(0, 0), 0xf800u);
    EXPECT_EQ(single.Get(0, 0), 30u << 11);

    // A type of its own lets the registration run once per setting without touching the shared
    // blit types.
    struct Probe final : CBlitType {
        void AddFunctions() override { AddNormalRunLengthFunctions(*this); }
    };
    for (bool mmx : {false, true}) {
        // The override must be set before AddFunctions, because registration is where one of the
        // two forms is chosen.
        GetCpuFeatures().OverrideMMX(mmx);
        Probe probe;
        probe.AddFunctions();
        EXPECT_EQ(probe.FindFunction(16, kPixelStorageRunCodedRgb, 16, 0),
                  mmx ? BlitRle16To16MMX : BlitRle16To16);
        // The normal type's run-length list has no 24-into-24 entry, and the lookup answers null
        // for such a pair.
        EXPECT_EQ(probe.FindFunction(24, kPixelStorageRunCodedRgb, 24, 0), nullptr);
    }
    // The feature object is shared, so an override left in place would reach later registrations.
    GetCpuFeatures().ClearMMXOverride();
}

TEST_F(RunLengthBlits, LayeredFramesKeepTheMostOpaqueLayersForTheBlendLevel) {
    // Pass tables that tell the passes apart.
    LookupTableA.Create(PaletteKind::kPairTable);
    LookupTableB.Create(PaletteKind::kPairTable);
    for (uint32_t first = 0; first < 256; ++first)
        for (uint32_t second = 0; second < 256; ++second) {
            // The two indices weigh differently and the tables differ, so a swapped index or a
            // wrong table shows. For d = 7 and s = 10, table A gives 31 by d first and 37 by s
            // first, and table B gives 58 and 46.
            LookupTableA.GetData()[first * 256 + second] = static_cast<uint8_t>(first * 3 + second);
            LookupTableB.GetData()[first * 256 + second] =
                static_cast<uint8_t>(first + second * 5 + 1);
        }
    // Each layer covers column 0 and its own column; block 1 is the most opaque layer.
    const FrameBlock byOpacity[] = {FrameBlock::Pixels, FrameBlock::Fifth, FrameBlock::Fourth,
                                    FrameBlock::Third, FrameBlock::Second};
    RunCodedFrame source(8, kPixelStorageRunCoded8, 6, 1);
    for (int layer = 0; layer < 5; ++layer) {
        RunRow row(6);
        // Column 0 is covered by all five layers and shows the order in which they combine. The
        // column of its own shows whether a layer was drawn at all.
        row[0].value = 10 + layer;
        row[1 + layer].value = 20 + layer;
        source.SetBlock(byOpacity[layer], {row});
    }
    // Models what pass p does to destination d with source s. Pass 1 replaces, 2 and 3 look up by
    // destination first, 4 and 5 by source first, with tables A, B, B, A in that order.
    const auto pass = [](int p, uint32_t d, uint32_t s) -> uint32_t {
        const uint8_t* a = LookupTableA.GetData();
        const uint8_t* b = LookupTableB.GetData();
        switch (p) {
        case 1:
            return s;
        case 2:
            return a[d * 256 + s];
        case 3:
            return b[d * 256 + s];
        case 4:
            return b[s * 256 + d];
        default:
            return a[s * 256 + d];
        }
    };
    const std::pair<int, uint32_t> levels[] = {{0, 255}, {1, 200}, {2, 150},
                                               {3, 100}, {4, 60},  {5, 42}};
    for (auto [level, alphaByte] : levels) {
        NormalBlitType.SetAlpha(alphaByte / 255.0f);
        // The byte passes through a float on its way in, and 42 is the last byte of level 5, so
        // the level is confirmed before any pixels are compared.
        ASSERT_EQ(NormalBlitType.GetBlendLevel(), static_cast<uint32_t>(level));
        PixelFrame got(8, 6, 1);
        got.FillWith(7);
        BlitRle8To8(source, source.Rect(), got, got.Rect(), NormalBlitType);
        std::vector<uint32_t> expected(6, 7);
        // Level n skips the first n passes and gives the most opaque layers to the rest. At level
        // 3, layer 0 goes through pass 4 and layer 1 through pass 5, so column 0 goes from 7 to 10
        // + 7 * 5 + 1 = 46 and then to 11 * 3 + 46 = 79. At level 5 nothing is drawn and the 7s
        // stay.
        for (int p = level + 1; p <= 5; ++p) {
            const int layer = p - 1 - level;
            expected[0] = pass(p, expected[0], 10 + layer);
            expected[1 + layer] = pass(p, expected[1 + layer], 20 + layer);
        }
        EXPECT_EQ(PixelsOf(got), expected) << "level " << level;

        // Into 16 bits the kept layers are drawn opaque, in pass order.
        std::array<uint8_t, 768> colours{};
        // Filling the first byte of each triple makes entry i a pure blue of strength i.
        for (int i = 0; i < 256; ++i)
            colours[i * 3] = static_cast<uint8_t>(i);
        BuildPalette16Tables(colours.data());
        PixelFrame wide(16, 6, 1);
        BlitRle8To16(source, source.Rect(), wide, wide.Rect(), NormalBlitType);
        std::vector<uint32_t> kept(6, 0);
        // Here a later layer simply replaces an earlier one, so column 0 ends with the last kept
        // layer: at level 3 that is layer 1, Palette565[11]. At level 5 the frame keeps its
        // initial zeros.
        for (int p = level + 1; p <= 5; ++p) {
            const int layer = p - 1 - level;
            kept[0] = Palette565[10 + layer];
            kept[1 + layer] = Palette565[20 + layer];
        }
        EXPECT_EQ(PixelsOf(wide), kept) << "level " << level;
    }
}
