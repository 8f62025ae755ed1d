// The process-wide lookup tables that every blitter and span kernel reads: channel packing into
// 5:6:5 and 5:5:5 words, the 5- and 6-bit expansions, the 16-bit value of each palette index, the
// 256 x 256 product tables of alpha scaling and the blend levels of the 8-bit paths. Engine
// start-up builds them once with BuildPixelTables; the palette tables follow the screen palette.
#pragma once

#include <array>
#include <cstdint>

class Palette;
class CBlitType;

constexpr int kChannelLevels = 256;

using ChannelTable = std::array<std::uint32_t, kChannelLevels>;
using ProductTable = std::array<ChannelTable, kChannelLevels>;

// Packing: a channel byte to its field of a 16-bit word.
extern ChannelTable Blue5;     // (31 v + 127) / 255
extern ChannelTable Green555;  // five(v) << 5
extern ChannelTable Red555;    // five(v) << 10
extern ChannelTable Green565;  // six(v) << 5, six(v) = (63 v + 127) / 255
extern ChannelTable Red565;    // five(v) << 11

// Expansion of a 5- or 6-bit field to a channel byte: (255 i + 16) / 31 and (255 i + 32) / 63.
extern const std::array<std::uint8_t, 32> Expand5;
extern const std::array<std::uint8_t, 64> Expand6;
inline const std::array<std::uint8_t, 32>& Expand5To8Table = Expand5;
inline const std::array<std::uint8_t, 64>& Expand6To8Table = Expand6;

// [a][b] = a b, and floor(a b / 255).
extern ProductTable Product;
extern ProductTable ProductDiv255;

// 5 - floor(6 v / 256): 0 for an opaque blit type .. 5 for an invisible one (8-bit paths).
extern ChannelTable BlendLevelTable;

// The 5:5:5 and 5:6:5 value of each index of the screen palette (BuildPalette16Tables).
extern ChannelTable Palette555;
extern ChannelTable Palette565;

// Row r of ProductDiv255, r being the alpha byte of the blit type being drawn: entry 255 is the
// global alpha, entry a the pixel alpha a scaled by it. Valid only during one blit.
extern const std::uint32_t* CurrentAlphaRow;

// Packs 8-bit channels. Before BuildPixelTables (colours built during static initialisation)
// a rounding formula of its own is used, which differs from the tables for a few low values.
std::uint16_t MakeRGB16(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
std::uint16_t MakeRGB15(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

// Builds every computed table above but the palette ones; engine start-up calls it once.
void BuildPixelTables();
bool ArePixelTablesBuilt();

// Fills Palette555 and Palette565 from a palette of blue, green, red triplets. Index 0 packs to
// the transparent 0, and a black entry elsewhere packs to blue 1 so that it stays visible.
void BuildPalette16Tables(const Palette& palette);
void BuildPalette16Tables(const std::uint8_t* blueGreenRed);

// Points CurrentAlphaRow at the row named by the blit type's alpha byte.
void SelectAlphaRow(const CBlitType& blitType);
void SelectAlphaRow(std::uint32_t alphaByte);

// Word-wise fill and copy of pixel bytes. FillMemory32 stores the low byte of a pattern whose four
// bytes are equal (value * 0x01010101). CopyMemory32 answers the destination position after the
// last whole 32-bit word it wrote, aligning on the destination.
void FillMemory32(void* destination, std::uint32_t pattern, std::uint32_t byteCount);
std::uint8_t* CopyMemory32(void* destination, const void* source, std::uint32_t byteCount);
