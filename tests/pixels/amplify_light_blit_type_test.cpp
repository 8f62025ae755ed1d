/*
 * Runs the light, fading and remapping blits over one-row frames and compares the pixels with
 * separately stated results. Blit types are shared objects that keep an alpha, a colour table and
 * a list of functions, and the MMX override is global too, so the fixture puts these back around
 * each test. The functions are chosen when AddFunctions runs, so a test that changes the override
 * has to call it again before looking one up.
 */
#include "pixels/amplify_light_blit_type.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pixels/black_bias_blit_type.h"
#include "pixels/blit_type_list.h"
#include "pixels/cpu_features.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"
#include "pixels/run_length_blits.h"
#include "pixels/span_kernels.h"
#include "pixels/transparent_mask_blit_type.h"
#include "support/pixels/pixel_frame.h"
#include "support/pixels/run_coded_frame.h"

namespace {

class LightBlits : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
        // Adds the functions afresh for each test, because an earlier one may have left those
        // chosen under an MMX override that TearDown has since cleared.
        for (CBlitType* type : Types())
            type->AddFunctions();
    }
    void TearDown() override {
        GetCpuFeatures().ClearMMXOverride();
        for (CBlitType* type : Types()) {
            type->SetAlpha(1.0f);
            type->GetColorTable().Free();
        }
    }
    static std::array<CBlitType*, 3> Types() {
        return {&AmplifyLightBlitType, &BlackBiasBlitType, &TestLightBlitType};
    }

    // A remap table whose entry tells first and second apart.
    static void MakeRemapTable(CBlitType& type) {
        Palette& table = type.GetColorTable();
        table.Create(PaletteKind::kPairTable);
        // The high byte of the index is the first colour and the low byte the second. For 5 over 9
        // the entry is 35 + 27 + 1 = 63.
        for (uint32_t i = 0; i < 65536; ++i)
            table.GetData()[i] = static_cast<uint8_t>((i >> 8) * 7 + (i & 0xff) * 3 + 1);
    }
    // Must use the same formula as MakeRemapTable. Sums above 255 wrap: 200 over 9 gives 1428,
    // stored as 148.
    static uint8_t Remapped(uint32_t first, uint32_t second) {
        return static_cast<uint8_t>(first * 7 + second * 3 + 1);
    }
};

RunCodedFrame LightFrame() {
    // Opaque runs: a literal and a fill; one translucent pixel with a low alpha.
    RunCodedFrame source(16, kPixelStorageRunCodedRgb, 6, 1);
    source.SetBlock(FrameBlock::Pixels, {{{0xffff}, {0x0000}, {0x4210}, {0x4210}, {0x4210}, {}}});
    // The colour and low alpha of this pixel should have no effect under the amplifying blit,
    // which paints it white.
    source.SetTranslucent({{{}, {}, {}, {}, {}, {0x1234, 9}}});
    return source;
}

}  // namespace

TEST_F(LightBlits, AmplifiesEachFieldByUpToTwo) {
    // Green is worked out in five bits, so its lowest bit, 0x0020, is lost even with a black
    // source.
    EXPECT_EQ(Amplify565(0xffff, 0), 0xffdf);
    // A full source doubles each field: red 8 becomes 16, green 8 becomes 16 and blue 16 is capped
    // at 31.
    EXPECT_EQ(Amplify565(0x4210, 0xffff), 0x841f);
    for (uint32_t s : {0u, 0x1234u, 0xffffu})
        EXPECT_EQ(Amplify565(0, s), 0);
    // The fields against the floating-point form d (31 + s) / 31, rounded and capped.
    const float c = 1.0f / 31;
    for (uint32_t d = 0; d < 32; ++d)
        for (uint32_t s = 0; s < 32; ++s) {
            // For d 10 and s 16 this is 5.16 + 10 + 0.5, cut to 15; for d 20 and s 31 it is 40,
            // capped at 31.
            const uint32_t expected =
                std::min(31u, static_cast<uint32_t>(static_cast<float>(s * d) * c + d + 0.5f));
            ASSERT_EQ(Amplify565(d, s), expected) << d << " " << s;
            ASSERT_EQ(Amplify565(d << 11, s << 11), expected << 11);
            // The shift of 6 places the value in the upper five of green's six bits.
            ASSERT_EQ(Amplify565(d << 6, s << 6), expected << 6);
        }
}

TEST_F(LightBlits, OpaqueRunsAmplifyAtFullAlphaAndTranslucentOnesPaintWhite) {
    const RunCodedFrame source = LightFrame();
    for (bool mmx : {false, true}) {
        GetCpuFeatures().OverrideMMX(mmx);
        // The lookup below returns what was registered last, so this has to follow the override.
        AmplifyLightBlitType.AddFunctions();
        for (uint32_t under : {0x0000u, 0xffffu, 0x4210u}) {
            PixelFrame destination(16, 6, 1);
            destination.FillWith(under);
            const BlitFunction blit =
                AmplifyLightBlitType.FindFunction(16, kPixelStorageRunCodedRgb, 16, 0);
            ASSERT_EQ(blit, mmx ? AmplifyBlitRle16To16MMX : AmplifyBlitRle16To16);
            blit(source, source.Rect(), destination, destination.Rect(), AmplifyLightBlitType);
            // The first five pixels are the opaque ones: white, black and three of 0x4210. Black
            // leaves the destination's fields as they are, apart from green's lowest bit.
            for (uint32_t x = 0; x < 5; ++x)
                EXPECT_EQ(destination.Get(x, 0), Amplify565(under, x == 0   ? 0xffff
                                                                   : x == 1 ? 0
                                                                            : 0x4210));
            // White whatever lies beneath, the black destination included.
            EXPECT_EQ(destination.Get(5, 0), 0xffffu);
        }
        // Black stays black, white loses green's lowest bit.
        PixelFrame black(16, 6, 1), white(16, 6, 1);
        white.FillWith(0xffff);
        AmplifyLightBlitType.GetFunction(source, black)(source, source.Rect(), black, black.Rect(),
                                                        AmplifyLightBlitType);
        AmplifyLightBlitType.GetFunction(source, white)(source, source.Rect(), white, white.Rect(),
                                                        AmplifyLightBlitType);
        EXPECT_EQ(black.Get(0, 0), 0u);
        EXPECT_EQ(white.Get(0, 0), 0xffdfu);
    }
}

TEST_F(LightBlits, BelowFullAlphaOpaqueRunsBlend) {
    const RunCodedFrame source = LightFrame();
    AmplifyLightBlitType.SetAlpha(0.999f);
    PixelFrame destination(16, 6, 1);
    destination.FillWith(0x0841);
    AmplifyBlitRle16To16(source, source.Rect(), destination, destination.Rect(),
                         AmplifyLightBlitType);
    // The alpha byte is 255 here too, yet the run blends instead of amplifying, so the byte alone
    // does not decide between the two.
    EXPECT_EQ(destination.Get(0, 0), Blend565(0x0841, 0xffff, 255));
    EXPECT_EQ(destination.Get(5, 0), 0xffffu);
}

TEST_F(LightBlits, PlainSixteenBitsBlendInGroupsOfFourBelowFullAlpha) {
    // Source red 31 over red 0 at alpha byte 255 (alpha 0.999): grouped pixels reach 31, the
    // rest stop at 30. At alpha 1.0 rows are copied.
    for (int width : {3, 7}) {
        PixelFrame source(16, width, 1), destination(16, width, 1);
        source.FillWith(0xf800);
        AmplifyLightBlitType.SetAlpha(0.999f);
        BlendBlit16To16MMX(source, source.Rect(), destination, destination.Rect(),
                           AmplifyLightBlitType);
        // width / 4 * 4 is the number of pixels in whole groups: none of 3, and the first four of
        // 7.
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(destination.Get(x, 0) >> 11, x < width / 4 * 4 ? 31u : 30u)
                << width << " " << x;
        source.FillWith(0x1234);
        AmplifyLightBlitType.SetAlpha(1.0f);
        BlendBlit16To16MMX(source, source.Rect(), destination, destination.Rect(),
                           AmplifyLightBlitType);
        // The last pixel lies outside the groups of four at both widths, so the copy is checked on
        // the remainder.
        EXPECT_EQ(destination.Get(width - 1, 0), 0x1234u);
    }
}

TEST_F(LightBlits, EightBitFramesRemapThroughTheColourTable) {
    PixelFrame source(8, 3, 1), destination(8, 3, 1);
    source.Set(0, 0, 0);
    source.Set(1, 0, 5);
    source.Set(2, 0, 200);
    destination.FillWith(9);
    // Without a remap table nothing is drawn.
    RemapBlit8To8(source, source.Rect(), destination, destination.Rect(), AmplifyLightBlitType);
    EXPECT_EQ(destination.Get(1, 0), 9u);

    MakeRemapTable(AmplifyLightBlitType);
    AmplifyLightBlitType.SetAlpha(0.5f);  // any alpha
    RemapBlit8To8(source, source.Rect(), destination, destination.Rect(), AmplifyLightBlitType);
    // Source colour 0 is remapped like any other: over 9 it gives 0 + 27 + 1 = 28.
    for (uint32_t x = 0; x < 3; ++x)
        EXPECT_EQ(destination.Get(x, 0), Remapped(source.Get(x, 0), 9));
    // The pointer to the table in use is null once the blit has returned.
    EXPECT_EQ(CurrentColorTable, nullptr);

    // Layered: pass 1 remaps by the source, passes 2 to 5 (whose offsets are zero) by 0.
    RunCodedFrame layered(8, kPixelStorageRunCoded8, 2, 1);
    layered.SetBlock(FrameBlock::Pixels, {{{40}, {}}});
    layered.SetBlock(FrameBlock::Fifth, {{{}, {50}}});
    // Alpha does not fade a remap, it decides whether a pass draws: 214 gives the same pixels as
    // 255, and 42 leaves the 9 in place.
    for (auto [alphaByte, drawn] :
         {std::pair{255u, true}, std::pair{214u, true}, std::pair{42u, false}}) {
        AmplifyLightBlitType.SetAlpha(alphaByte / 255.0f);
        PixelFrame into(8, 2, 1);
        into.FillWith(9);
        RemapBlitRle8To8(layered, layered.Rect(), into, into.Rect(), AmplifyLightBlitType);
        EXPECT_EQ(into.Get(0, 0), drawn ? Remapped(40, 9) : 9u) << alphaByte;
        // This pixel holds 50 in its block, but the lookup uses 0, giving 28 over 9.
        EXPECT_EQ(into.Get(1, 0), drawn ? Remapped(0, 9) : 9u) << alphaByte;
    }
}

TEST_F(LightBlits, RegisterTheirFunctionsByProcessor) {
    for (bool mmx : {false, true}) {
        GetCpuFeatures().OverrideMMX(mmx);
        for (CBlitType* type : Types())
            type->AddFunctions();
        // SetUp has added the functions already and the loop adds them twice more, so an unchanged
        // count shows that repeated calls do not pile up entries.
        EXPECT_EQ(AmplifyLightBlitType.GetFunctions().GetCount(), 8u);
        EXPECT_EQ(AmplifyLightBlitType.FindFunction(16, 0, 16, 0),
                  mmx ? BlendBlit16To16MMX : NormalBlit16To16);
        EXPECT_EQ(AmplifyLightBlitType.FindFunction(24, kPixelStorageRunCodedRgb, 24, 0),
                  MaskBlitRle24To24);
        EXPECT_EQ(AmplifyLightBlitType.FindFunction(32, 0, 16, 0), nullptr);
        for (const CBlitType* fading : {&BlackBiasBlitType, &TestLightBlitType}) {
            EXPECT_EQ(fading->GetFunctions().GetCount(), 9u);
            EXPECT_EQ(fading->FindFunction(16, kPixelStorageRunCodedRgb, 16, 0),
                      mmx ? BlitRle16To16MMX : BlitRle16To16);
            // The fading types can draw 32-bit frames onto 16 bits, a pairing for which the
            // amplifying type returns null above.
            EXPECT_EQ(fading->FindFunction(32, 0, 16, 0), MaskBlit32To16);
            EXPECT_EQ(fading->FindFunction(8, kPixelStorageRunCoded8, 8, 0), RemapBlitRle8To8);
            EXPECT_EQ(fading->FindFunction(24, 0, 16, 0), nullptr);
        }
    }
}

TEST_F(LightBlits, FadingTypesKeepTheirOwnAlphaAndDrawAsTheMask) {
    BlackBiasBlitType.SetAlpha(0.6f);
    // Alpha belongs to each type, so setting one fading type leaves the other at 1.0.
    EXPECT_EQ(TestLightBlitType.GetAlpha(), 1.0f);

    const RunCodedFrame source = LightFrame();
    PixelFrame faded(16, 6, 1), masked(16, 6, 1);
    faded.FillWith(0x4208);
    masked.FillWith(0x4208);
    // Uses whichever function is registered for this processor, while the masked frame calls
    // BlitRle16To16 directly. With MMX present the two versions must therefore agree as well.
    BlackBiasBlitType.GetFunction(source, faded)(source, source.Rect(), faded, faded.Rect(),
                                                 BlackBiasBlitType);
    TransparentMaskBlitType.SetAlpha(0.6f);
    BlitRle16To16(source, source.Rect(), masked, masked.Rect(), TransparentMaskBlitType);
    // This type is not in Types(), so TearDown does not restore its alpha and it has to be done
    // here.
    TransparentMaskBlitType.SetAlpha(1.0f);
    for (uint32_t x = 0; x < 6; ++x)
        EXPECT_EQ(faded.Get(x, 0), masked.Get(x, 0)) << x;
}
