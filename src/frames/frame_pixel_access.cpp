// CFrame's single-pixel reads and writes on plain and run-coded frames, index remapping and the
// bounds of the visible pixels.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frames/frame.h"
#include "frames/rect_clipping.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"

namespace {

// Pixels of a plain frame are returned as raw bits, so a 32-bit one can hold this same value; only
// the frame's flags tell the two apart.
constexpr std::uint32_t kRunCodedPixelSet = 0xffffffff;  // GetPixel of a drawn run-coded pixel
// At 32 bits a pixel counts for the bounds from this alpha on, as for the translucent fills.
constexpr std::uint8_t kVisibleAlpha = 4;
// A 16-bit remap brightens by at most this share of the ratio above 1.
constexpr float kBrightenScale = 0.2f;
constexpr int kMidGrey = 128;

// One row of a run-coded block, walked up to the run holding a pixel.
struct RunRow {
    // Null when the frame lacks this block; FindRun then finds nothing, so callers can try layers
    // without asking which ones exist.
    const std::uint8_t* block = nullptr;
    // Byte offsets into block, indexed by row. They are needed because coded rows differ in
    // length.
    const std::uint32_t* rowTable = nullptr;
};

// Where pixel px of row py lies: the run's start in the row, its kind and its stored values.
struct RunHit {
    bool found = false;
    // True when one stored value covers the whole run, false when each pixel of it has its own.
    bool repeat = false;
    std::uint32_t runStart = 0;
    const std::uint8_t* values = nullptr;  // first stored value of the run
    std::uint32_t valuesBefore = 0;        // stored values of the row before this run
};

// Walks the row's runs until the one holding px; runs past the width, or skips, find nothing.
RunHit FindRun(const RunRow& row, std::uint32_t width, std::uint32_t valueBytes, std::int32_t px,
               std::int32_t py) {
    RunHit hit;
    if (!row.block || !row.rowTable)
        return hit;
    // px and py must already be inside the frame, since py indexes the table unchecked.
    const std::uint8_t* p = row.block + row.rowTable[py];
    std::uint32_t pos = 0;
    const auto target = static_cast<std::uint32_t>(px);
    // The walk starts at the left edge each time, because a run's column is known only from the
    // lengths of the runs before it.
    while (pos < width) {
        const std::uint8_t c = *p++;
        // A skip has no stored values, so only pos moves. Once pos is past the target, the pixel
        // lies in the gap and no later run can hold it.
        if (c & RunCode::kSkip) {
            pos += c & RunCode::kSkipLengthMask;
            if (pos > target)
                return hit;
            continue;
        }
        const std::uint32_t n = c & RunCode::kRunLengthMask;
        const bool literal = (c & RunCode::kLiteral) != 0;
        // With pos 10 and n 5 the run holds columns 10 to 14: 15 > 14 matches and 15 > 15 does
        // not. p is already past the code byte, so it points at the run's first value.
        if (pos + n > target) {
            hit.found = true;
            hit.repeat = !literal;
            hit.runStart = pos;
            hit.values = p;
            return hit;
        }
        // A literal run of 5 two-byte values moves p by 10; a repeat run moves it by 2 whatever
        // its length.
        const std::uint32_t stored = literal ? n : 1;
        p += stored * valueBytes;
        // Counts values, not pixels, because RleRowAlpha uses it as an index into alphas that are
        // stored one per colour value.
        hit.valuesBefore += stored;
        pos += n;
    }
    return hit;
}

// bytes may be 4 at most. On a little-endian machine they fill the low end of the zeroed word, so
// 0x34 0x12 gives 0x1234. The copy also copes with values left unaligned by the one-byte run
// codes.
std::uint32_t LoadValue(const std::uint8_t* p, std::uint32_t bytes) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, bytes);
    return v;
}

// Tests coverage, not value: a run that stores 0 still counts here, while RleRowPixel gives 0 for
// it just as for a gap.
bool RleRowHasPixel(const RunRow& row, std::uint32_t width, std::uint32_t valueBytes,
                    std::int32_t px, std::int32_t py) {
    return FindRun(row, width, valueBytes, px, py).found;
}

std::uint32_t RleRowPixel(const RunRow& row, std::uint32_t width, std::uint32_t valueBytes,
                          std::int32_t px, std::int32_t py) {
    const RunHit hit = FindRun(row, width, valueBytes, px, py);
    if (!hit.found)
        return 0;
    // In a literal run that starts at column 10, pixel 13 takes value 3; a repeat run has only
    // value 0 to take.
    const std::uint32_t index = hit.repeat ? 0 : static_cast<std::uint32_t>(px) - hit.runStart;
    return LoadValue(hit.values + index * valueBytes, valueBytes);
}

// The alpha byte of block 4 that belongs to the stored colour value of block 5 at the pixel.
std::uint8_t RleRowAlpha(const RunRow& colours, const RunRow& alphas, std::uint32_t width,
                         std::int32_t px, std::int32_t py) {
    if (!alphas.block || !alphas.rowTable)
        return 0;
    constexpr std::uint32_t kColourBytes = 2;
    const RunHit hit = FindRun(colours, width, kColourBytes, px, py);
    if (!hit.found)
        return 0;
    const std::uint32_t index = hit.repeat ? 0 : static_cast<std::uint32_t>(px) - hit.runStart;
    // The alpha row has no run codes of its own, so the colour row supplies the position. After a
    // literal run of 3 and a repeat run, valuesBefore is 4, and the third pixel of a following
    // literal run reads alpha byte 4 + 2 = 6.
    return alphas.block[alphas.rowTable[py] + hit.valuesBefore + index];
}

// The layers of a run-coded 8-bit frame, most opaque first.
constexpr FrameBlock kLayerOrder[] = {FrameBlock::Pixels, FrameBlock::Fifth, FrameBlock::Fourth,
                                      FrameBlock::Third, FrameBlock::Second};

RunRow RowOf(const CFrame& frame, FrameBlock block) {
    return {frame.GetBlockData(block), frame.GetBlockRowTable(block)};
}

RunRow RowOfBlock1(const CFrame& frame) {
    return {frame.GetPixels(), frame.GetRowTable()};
}

// Block 1 is reached through the frame's main pixel accessors and the others through the block
// accessors; this lets the layer loops treat them alike.
RunRow Layer(const CFrame& frame, FrameBlock block) {
    return block == FrameBlock::Pixels ? RowOfBlock1(frame) : RowOf(frame, block);
}

void ColourFrom565(ColorValue& out, std::uint32_t value, std::uint8_t alpha) {
    std::uint8_t bgr[3];
    Expand565(value, bgr);
    out.Set(bgr[kRedByte], bgr[kGreenByte], bgr[kBlueByte], alpha);
}

// The 24-bit remap table and the ratio it was built for, shared by every frame.
struct ScaleTable {
    // A ratio of two byte values is never negative, so -1 makes the first request fill the table.
    float ratio = -1;
    std::uint8_t values[256] = {};
};

// The pointer leads into the one static table, so its contents change as soon as another ratio is
// asked for.
const std::uint8_t* ScaleTableFor(float ratio) {
    static ScaleTable table;
    if (table.ratio != ratio) {
        // Rounded to the nearest value and capped: at a ratio of 1.5, 100 becomes 150, while 200
        // would become 300 and is stored as 255.
        for (int v = 0; v < 256; ++v)
            table.values[v] = static_cast<std::uint8_t>(
                std::min(255L, std::lrintf(static_cast<float>(v) * ratio)));
        table.ratio = ratio;
    }
    return table.values;
}

// How much a remap table brightens: the blue byte of the remapped mid grey over that of mid
// grey. False when there is no game palette or its mid grey has no blue.
bool RemapRatio(const Palette& table, float& ratio) {
    const Palette& game = GetGamePalette();
    if (!game.HasData() || !table.HasData())
        return false;
    // The table maps palette indices, not colours, so mid grey is first turned into its nearest
    // index and both indices are then looked up as colours.
    const std::uint8_t grey = game.FindNearest(kMidGrey, kMidGrey, kMidGrey, 0, Palette::kEntries);
    const std::uint8_t mapped = table.GetData()[grey];
    std::uint8_t r, g, greyBlue, mappedBlue;
    game.GetEntry(grey, r, g, greyBlue);
    game.GetEntry(mapped, r, g, mappedBlue);
    if (greyBlue == 0)
        return false;
    // A grey with blue 128 that maps to an entry with blue 64 gives 0.5; a table that leaves the
    // grey alone gives 1.
    ratio = static_cast<float>(mappedBlue) / static_cast<float>(greyBlue);
    return true;
}

}  // namespace

// Takes frame coordinates and removes the origin to reach the stored pixel. Plain frames give the
// raw stored bits, but run-coded ones give only kRunCodedPixelSet or 0, so no colour can be read
// from them here. 0 also answers for positions outside the frame and for depths the storage kind
// does not handle.
std::uint32_t CFrame::GetPixel(std::int32_t x, std::int32_t y) const {
    const std::int32_t px = x - m_OriginX;
    const std::int32_t py = y - m_OriginY;
    if (!GetPixels() || px < 0 || py < 0 || px >= m_Width || py >= m_Height)
        return 0;
    const std::uint32_t bits = GetBitsPerPixel();
    if (m_Flags & kPixelStorageRunCodedRgb) {
        if (bits != 16)
            return 0;
        // Block 1 holds the opaque colours and block 5 those with an alpha in block 4; a run in
        // either one makes the pixel set, whatever its alpha.
        for (FrameBlock block : {FrameBlock::Pixels, FrameBlock::Fifth})
            if (RleRowHasPixel(Layer(*this, block), m_Width, 2, px, py))
                return kRunCodedPixelSet;
        return 0;
    }
    if (m_Flags & kPixelStorageRunCoded8) {
        if (bits != 8)
            return 0;
        for (FrameBlock block : kLayerOrder)
            if (RleRowHasPixel(Layer(*this, block), m_Width, 1, px, py))
                return kRunCodedPixelSet;
        return 0;
    }
    if (!GetRowTable() || bits == 0)
        return 0;
    return LoadValue(PixelAddress(px, py), bits / 8);
}

// Goes its own way for run-coded colour frames: it sizes the stored values by the frame's depth,
// where GetPixel accepts 16 bits only.
bool CFrame::IsPixelSet(std::int32_t x, std::int32_t y) const {
    const std::int32_t px = x - m_OriginX;
    const std::int32_t py = y - m_OriginY;
    if (!GetPixels() || px < 0 || py < 0 || px >= m_Width || py >= m_Height)
        return false;
    const std::uint32_t bits = GetBitsPerPixel();
    if (m_Flags & kPixelStorageRunCodedRgb) {
        if (bits == 0 || bits == 32)
            return false;
        for (FrameBlock block : {FrameBlock::Pixels, FrameBlock::Fifth})
            if (RleRowHasPixel(Layer(*this, block), m_Width, bits / 8, px, py))
                return true;
        return false;
    }
    if (m_Flags & kPixelStorageRunCoded8)
        return bits == 8 && GetPixel(x, y) != 0;
    // A plain pixel is unset only when its whole value is 0. At 32 bits, colour with zero alpha
    // therefore counts as set here but not in GetNonEmptyBounds.
    return GetPixel(x, y) != 0;
}

// False means the frame has no pixels or the position is outside it. True does not mean that
// something is drawn there: a gap between runs and a depth that cannot be decoded also answer
// true, so callers must look at the alpha in out.
bool CFrame::GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const {
    const std::int32_t px = x - m_OriginX;
    const std::int32_t py = y - m_OriginY;
    if (!GetPixels() || px < 0 || py < 0 || px >= m_Width || py >= m_Height) {
        out.Set(0, 0, 0, 0);
        return false;
    }
    const std::uint32_t bits = GetBitsPerPixel();
    if (m_Flags & kPixelStorageRunCodedRgb) {
        std::uint32_t value = RleRowPixel(RowOfBlock1(*this), m_Width, 2, px, py);
        std::uint8_t alpha = kOpaque;
        // A 0 from block 1 passes the pixel on to the translucent layer, whose alpha replaces
        // kOpaque. With no run there either, the colour stays 0 with alpha 0.
        if (value == 0) {
            alpha = RleRowAlpha(RowOf(*this, FrameBlock::Fifth), RowOf(*this, FrameBlock::Fourth),
                                m_Width, px, py);
            if (alpha != 0)
                value = RleRowPixel(RowOf(*this, FrameBlock::Fifth), m_Width, 2, px, py);
        }
        if (bits == 16)
            ColourFrom565(out, value, alpha);
        else
            out.Set(0, 0, 0, 0);
        return true;
    }
    if (m_Flags & kPixelStorageRunCoded8) {
        std::uint32_t index = 0;
        // The first layer with a non-zero index wins. Index 0 reads as nothing drawn and lets the
        // next layer show; if all layers give 0, palette entry 0 is the answer.
        for (FrameBlock block : kLayerOrder)
            if ((index = RleRowPixel(Layer(*this, block), m_Width, 1, px, py)) != 0)
                break;
        out.SetFromPaletteIndex(static_cast<std::uint8_t>(index));
        return true;
    }
    // A missing row table or a depth of 0 leaves p null, which sends the switch to its default
    // instead of reading through it.
    const std::uint8_t* p = GetRowTable() && bits ? PixelAddress(px, py) : nullptr;
    switch (p ? bits : 0) {
    case 8:
        out.SetFromPaletteIndex(p[0]);
        break;
    case 16:
        ColourFrom565(out, LoadPixel16(p), kOpaque);
        break;
    case 24:
        out.Set(p[kRedByte], p[kGreenByte], p[kBlueByte], kOpaque);
        break;
    case 32:
        out.Set(p[kRedByte], p[kGreenByte], p[kBlueByte], p[kAlphaByte]);
        break;
    default:
        out.Set(0, 0, 0, 0);
        break;
    }
    return true;
}

// Positions outside the frame and frames without plain pixels are ignored silently. The colour is
// taken by value because ToPixelBytes needs one it may modify.
void CFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    const std::int32_t px = x - m_OriginX;
    const std::int32_t py = y - m_OriginY;
    if (!IsPlainWithPixels() || px < 0 || py < 0 || px >= m_Width || py >= m_Height)
        return;
    std::uint8_t value[4];
    if (ToPixelBytes(colour, GetBitsPerPixel(), value))
        std::memcpy(PixelAddress(px, py), value, GetBytesPerPixel());
}

// out needs room for bits / 8 bytes, four at most. For any other depth it is left unwritten, so
// the result must be checked before the bytes are used.
bool CFrame::ToPixelBytes(ColorValue& colour, std::uint32_t bits, std::uint8_t* out) {
    switch (bits) {
    case 8:
        out[0] = colour.GetPaletteIndex();
        return true;
    case 16:
        StorePixel16(out, colour.GetPixel16());
        return true;
    case 24:
        std::memcpy(out, colour.GetBgr(), 3);
        return true;
    case 32:
        std::memcpy(out, colour.GetBgra(), 4);
        return true;
    default:
        return false;
    }
}

// At 8 bits each index is mapped exactly. Deeper pixels have no index, so the table is reduced to
// one brightness ratio, applied as a black or white fill at 16 bits and as a scale on each channel
// at 24. Frames of other depths stay unchanged.
void CFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    IRect r = rect;
    if (!IsPlainWithPixels() || !table.HasData() || !ClipRectToBounds(GetRect(), r) || r.IsEmpty())
        return;
    // From here r counts from the first stored pixel, as PixelAddress expects; the 16-bit branch
    // hands the caller's own rect to FillRect instead.
    r = {r.left - m_OriginX, r.top - m_OriginY, r.right - m_OriginX, r.bottom - m_OriginY};
    const std::uint8_t* map = table.GetData();
    const std::uint32_t bits = GetBitsPerPixel();
    if (bits == 8) {
        for (std::int32_t y = r.top; y < r.bottom; ++y) {
            std::uint8_t* row = PixelAddress(r.left, y);
            for (std::int32_t x = 0; x < r.Width(); ++x)
                row[x] = map[row[x]];
        }
        return;
    }
    float ratio;
    if ((bits != 16 && bits != 24) || !RemapRatio(table, ratio))
        return;
    if (bits == 16) {
        // A ratio of 0.5 lays black at alpha 127 over the rectangle, and 1 gives alpha 0. Above 1
        // the fill is white: 2 gives 0.2 * 255 = 51, and the cap is reached at a ratio of 6.
        if (ratio <= 1.0f)
            FillRect(rect, ColorValue(0, 0, 0, static_cast<int>((1.0f - ratio) * 255.0f)));
        else
            FillRect(rect,
                     ColorValue(255, 255, 255,
                                static_cast<int>(std::min(1.0f, (ratio - 1.0f) * kBrightenScale) *
                                                 255.0f)));
        return;
    }
    const std::uint8_t* scale = ScaleTableFor(ratio);
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        std::uint8_t* row = PixelAddress(r.left, y);
        // All three channels use the same scale, so the row is walked as plain bytes: 10 pixels
        // are 30 steps.
        for (std::int32_t i = 0; i < r.Width() * 3; ++i)
            row[i] = scale[row[i]];
    }
}

// Answers true when nothing is visible, with out covering the whole frame, and false when out
// holds the tight bounds. out ignores the origin, and its right and bottom edges are exclusive.
bool CFrame::GetNonEmptyBounds(IRect& out) const {
    const auto width = static_cast<std::int32_t>(m_Width);
    const auto height = static_cast<std::int32_t>(m_Height);
    out = {0, 0, width, height};
    const bool alphaTest = GetBitsPerPixel() == 32 && IsPlainWithPixels();
    auto isSet = [&](std::int32_t px, std::int32_t py) {
        if (alphaTest)
            return PixelAddress(px, py)[kAlphaByte] >= kVisibleAlpha;
        // GetPixel subtracts the origin, so it is added back here.
        return GetPixel(px + m_OriginX, py + m_OriginY) != 0;
    };
    auto rowHasPixel = [&](std::int32_t py) {
        for (std::int32_t px = 0; px < width; ++px)
            if (isSet(px, py))
                return true;
        return false;
    };
    auto columnHasPixel = [&](std::int32_t px, std::int32_t top, std::int32_t bottom) {
        for (std::int32_t py = top; py < bottom; ++py)
            if (isSet(px, py))
                return true;
        return false;
    };
    std::int32_t top = 0;
    while (top < height && !rowHasPixel(top))
        ++top;
    // The three searches below have no limit of their own and stop only at a set pixel, so an
    // empty frame has to leave here.
    if (top == height)
        return true;
    std::int32_t bottom = height;
    while (!rowHasPixel(bottom - 1))
        --bottom;
    // Rows outside top and bottom are known to be empty, so the columns are searched only between
    // them.
    std::int32_t left = 0;
    while (!columnHasPixel(left, top, bottom))
        ++left;
    std::int32_t right = width;
    while (!columnHasPixel(right - 1, top, bottom))
        --right;
    // With pixels set only at (3, 2) and (5, 7), this is {3, 2, 6, 8}.
    out = {left, top, right, bottom};
    return false;
}
