/*
 * Registers one list of blit functions for two separate blit type objects, with no drawing code of
 * its own, and picks the MMX versions at registration.
 */
#include "pixels/black_bias_blit_type.h"

#include "pixels/amplify_light_blit_type.h"
#include "pixels/cpu_features.h"
#include "pixels/normal_blit_type.h"
#include "pixels/run_length_blits.h"
#include "pixels/transparent_mask_blit_type.h"

CBlackBiasBlitType BlackBiasBlitType;
CBlackBiasBlitType TestLightBlitType;

void CBlackBiasBlitType::AddFunctions() {
    const bool mmx = GetCpuFeatures().HasMMX();
    AddFunction(8, 0, 8, 0, RemapBlit8To8);
    AddFunction(16, 0, 16, 0, mmx ? BlendBlit16To16MMX : NormalBlit16To16);
    AddFunction(32, 0, 16, 0, MaskBlit32To16);
    AddFunction(24, 0, 24, 0, Blit24To24);
    AddFunction(32, 0, 24, 0, MaskBlit32To24);
    AddFunction(32, 0, 32, 0, NormalBlit32To32);
    AddFunction(8, kPixelStorageRunCoded8, 8, 0, RemapBlitRle8To8);
    // Runs are not amplified here: this entry and the 32-bit to 16-bit one set the list apart from
    // that of CAmplifyLightBlitType.
    AddFunction(16, kPixelStorageRunCodedRgb, 16, 0, mmx ? BlitRle16To16MMX : BlitRle16To16);
    AddFunction(24, kPixelStorageRunCodedRgb, 24, 0, MaskBlitRle24To24);
}
