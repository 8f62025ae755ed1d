/*
 * Computes the packing, product and blend-level tables in static arrays, then serves colour
 * packing, palette conversion and alpha-row selection from them. The arrays start zeroed, so
 * BuildPixelTables has to run before anything reads them directly or through CurrentAlphaRow.
 * Colour packing alone works earlier, because it checks g_TablesBuilt and falls back to shifts.
 * The palette tables are filled through the same packing functions and hold copies, so a changed
 * palette needs another build. The fill and copy helpers at the end use no tables.
 */
#include "pixels/pixel_tables.h"

#include <algorithm>
#include <cstring>

#include "pixels/blit_type.h"
#include "pixels/palette.h"

ChannelTable Blue5{};
ChannelTable Green555{};
ChannelTable Red555{};
ChannelTable Green565{};
ChannelTable Red565{};
ProductTable Product{};
ProductTable ProductDiv255{};
ChannelTable BlendLevelTable{};
ChannelTable Palette555{};
ChannelTable Palette565{};

namespace {

constexpr int kMaxLevel = kChannelLevels - 1;

// Adding half the divisor rounds to nearest: for 32 entries, field 1 gives (255 + 16) / 31 = 8 and
// field 31 gives 255.
template <std::size_t kSize>
constexpr std::array<std::uint8_t, kSize> MakeExpansion() {
    constexpr std::uint32_t top = kSize - 1;
    std::array<std::uint8_t, kSize> table{};
    for (std::uint32_t i = 0; i < kSize; ++i)
        table[i] = static_cast<std::uint8_t>((255 * i + (top + 1) / 2) / top);
    return table;
}

bool g_TablesBuilt = false;

// The rounding of colours packed before the tables exist; it differs from the tables for a few
// low values (red 4 packs to 1 here, to 0 through them).
constexpr std::uint32_t FallbackField(std::uint32_t channel, std::uint32_t half,
                                      std::uint32_t shift, std::uint32_t top) {
    // The clamp stops a carry into the next field: channel 255 gives (255 + 4) >> 3 = 32, which is
    // cut to 31.
    return std::min((channel + half) >> shift, top);
}

}  // namespace

const std::array<std::uint8_t, 32> Expand5 = MakeExpansion<32>();
const std::array<std::uint8_t, 64> Expand6 = MakeExpansion<64>();

// Points at the opaque row from the start; once built, that row maps each alpha to itself, since
// 255 a / 255 = a.
const std::uint32_t* CurrentAlphaRow = ProductDiv255[kMaxLevel].data();

std::uint16_t MakeRGB16(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Masking keeps each index inside the 256 entries, so 256 wraps to 0 rather than saturating.
    red &= 0xff;
    green &= 0xff;
    blue &= 0xff;
    if (g_TablesBuilt)
        return static_cast<std::uint16_t>(Red565[red] + Green565[green] + Blue5[blue]);
    return static_cast<std::uint16_t>(
        (((FallbackField(red, 4, 3, 31) << 6) + FallbackField(green, 2, 2, 63)) << 5) +
        FallbackField(blue, 4, 3, 31));
}

std::uint16_t MakeRGB15(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    red &= 0xff;
    green &= 0xff;
    blue &= 0xff;
    if (g_TablesBuilt)
        return static_cast<std::uint16_t>(Red555[red] + Green555[green] + Blue5[blue]);
    return static_cast<std::uint16_t>(
        (((FallbackField(red, 4, 3, 31) << 5) + FallbackField(green, 4, 3, 31)) << 5) +
        FallbackField(blue, 4, 3, 31));
}

void BuildPixelTables() {
    for (std::uint32_t v = 0; v < kChannelLevels; ++v) {
        // Rounds to nearest: 4 gives 251 / 255 = 0, 5 gives 282 / 255 = 1, and 255 gives 31.
        const std::uint32_t five = (31 * v + 127) / 255;
        const std::uint32_t six = (63 * v + 127) / 255;
        Blue5[v] = five;
        Green555[v] = five << 5;
        Red555[v] = five << 10;
        Green565[v] = six << 5;
        Red565[v] = five << 11;
    }
    for (std::uint32_t a = 0; a < kChannelLevels; ++a) {
        for (std::uint32_t b = 0; b < kChannelLevels; ++b) {
            Product[a][b] = a * b;
            ProductDiv255[a][b] = a * b / 255;
        }
    }
    // Built once: the blend levels never change, and entry 128 is 2 once they exist.
    if (BlendLevelTable[128] == 0) {
        // The quotient is at most 5 (1530 / 256 for 255), so the unsigned subtraction cannot wrap;
        // 42 gives level 5, 43 gives 4.
        for (std::uint32_t v = 0; v < kChannelLevels; ++v)
            BlendLevelTable[v] = 5 - 6 * v / 256;
    }
    // Set last, so that packing uses the tables only after they are filled.
    g_TablesBuilt = true;
}

bool ArePixelTablesBuilt() {
    return g_TablesBuilt;
}

void BuildPalette16Tables(const std::uint8_t* blueGreenRed) {
    // A black entry would pack to the transparent 0; blue 8 packs to blue 1 instead.
    constexpr std::uint8_t kVisibleBlackBlue = 8;
    Palette555[kTransparentIndex] = 0;
    Palette565[kTransparentIndex] = 0;
    // Reads up to byte 767, so the caller must supply 256 full triplets, although the first is
    // ignored.
    for (std::uint32_t i = 1; i < kChannelLevels; ++i) {
        std::uint8_t blue = blueGreenRed[3 * i];
        const std::uint8_t green = blueGreenRed[3 * i + 1];
        const std::uint8_t red = blueGreenRed[3 * i + 2];
        if (blue == 0 && green == 0 && red == 0)
            blue = kVisibleBlackBlue;
        Palette555[i] = MakeRGB15(red, green, blue);
        Palette565[i] = MakeRGB16(red, green, blue);
    }
}

void BuildPalette16Tables(const Palette& palette) {
    // A palette of another kind, or one without data, leaves both tables as they were.
    if (palette.GetKind() != PaletteKind::kColors || !palette.HasData())
        return;
    BuildPalette16Tables(palette.GetData());
}

void SelectAlphaRow(std::uint32_t alphaByte) {
    // Values above 255 use the last row, which keeps the pointer inside the table.
    CurrentAlphaRow = ProductDiv255[std::min<std::uint32_t>(alphaByte, kMaxLevel)].data();
}

void SelectAlphaRow(const CBlitType& blitType) {
    SelectAlphaRow(blitType.GetAlphaByte());
}

namespace {

constexpr std::uintptr_t kWordBytes = 4;

// Bytes before the destination reaches a word boundary, at most the count.
std::uint32_t HeadBytes(const void* destination, std::uint32_t byteCount) {
    const auto misalignment = reinterpret_cast<std::uintptr_t>(destination) % kWordBytes;
    // The outer remainder turns 4 into 0 for an aligned address; a misalignment of 3 leaves 1
    // byte.
    const auto head = static_cast<std::uint32_t>((kWordBytes - misalignment) % kWordBytes);
    // Without this limit, the caller's byteCount - head would wrap on short copies.
    return std::min(head, byteCount);
}

}  // namespace

void FillMemory32(void* destination, std::uint32_t pattern, std::uint32_t byteCount) {
    std::memset(destination, static_cast<int>(pattern & 0xff), byteCount);
}

std::uint8_t* CopyMemory32(void* destination, const void* source, std::uint32_t byteCount) {
    auto* bytes = static_cast<std::uint8_t*>(destination);
    // The regions may overlap, and all bytes are copied, including any tail past the returned
    // position.
    std::memmove(bytes, source, byteCount);
    const std::uint32_t head = HeadBytes(destination, byteCount);
    const std::uint32_t words = (byteCount - head) / kWordBytes;
    // For 10 bytes at a misalignment of 3, head is 1 and words is 2, so the result is bytes + 9.
    return bytes + head + words * kWordBytes;
}
