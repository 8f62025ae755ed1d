/*
 * Fills one shared blit type with the copy functions that NormalBlitType has for a table of depth
 * pairs, skipping pairs without one.
 */
#include "app/gui/window_texture_blit_type.h"

#include "pixels/normal_blit_type.h"
#include "pixels/pixel_format.h"

namespace {

struct DepthPair {
    std::uint32_t sourceBits;
    std::uint32_t sourceStorage;
    std::uint32_t destinationBits;
};

constexpr DepthPair kPairs[] = {
    {8, 0, 8},   {16, 0, 16}, {24, 0, 24},
    {24, 0, 32}, {32, 0, 32}, {16, kPixelStorageRunCodedRgb, 16},
};

}  // namespace

void CWindowTextureBlitType::AddFunctions() {
    for (const DepthPair& pair : kPairs) {
        if (BlitFunction function = NormalBlitType.FindFunction(pair.sourceBits, pair.sourceStorage,
                                                                pair.destinationBits, 0))
            AddFunction(pair.sourceBits, pair.sourceStorage, pair.destinationBits, 0, function);
    }
}

CBlitType& GetWindowTextureBlitType() {
    static CWindowTextureBlitType s_Type;
    static bool s_Built = false;
    // A function for 8 into 8 is the sign that NormalBlitType has been filled; until then the type
    // is returned empty and the next call tries again.
    if (!s_Built && NormalBlitType.FindFunction(8, 0, 8, 0)) {
        s_Type.AddFunctions();
        s_Built = true;
    }
    return s_Type;
}
