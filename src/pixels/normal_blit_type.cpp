/*
 * Draws a rectangle of one frame into another, converting between 8, 16, 24 and 32 bits per pixel.
 * AddFunctions registers one function per pair of depths. Each function calls BeginBlit first,
 * then hands a row function to DrawBlitRows, or goes through CopyRows when both depths are equal
 * and nothing is mixed. Only 8 to 8, 16 to 16 and 32 to 24 act on the path that BeginBlit returns.
 * Conversions into 8 bits need a filled index table and those from 8 to 24 or 32 bits a colour
 * table; without it they return and leave the destination untouched.
 */
#include "pixels/normal_blit_type.h"

#include <cstdint>
#include <cstring>

#include "pixels/blit_rows.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"
#include "pixels/row_kernels.h"
#include "pixels/span_kernels.h"

CNormalBlitType NormalBlitType;

namespace {

// Copies rows of equal depth as bytes; rows that lie end to end in both frames go as one block.
void CopyRows(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
              const IRect& destinationRect, int bytesPerPixel) {
    BlitRows rows = LocateBlitRows(source, sourceRect, destination, destinationRect);
    // Worked out in 64 bits, so that the products here and in the size test below cannot overflow
    // before they are compared.
    const std::int64_t rowBytes = static_cast<std::int64_t>(rows.width) * bytesPerPixel;
    // Both strides must equal the bytes actually copied. A rectangle narrower than its frame has a
    // gap after each row, and a joined copy would overwrite destination pixels outside the
    // rectangle.
    const bool endToEnd = rows.sourceStride == rowBytes && rows.destinationStride == rowBytes;
    // The INT32_MAX limit keeps the joined width, and width * bytesPerPixel in the row function,
    // within an int. For example, 640 x 480 pixels of 2 bytes with strides of 1280 become one row
    // of 307200 pixels, copied as 614400 bytes. Larger blocks go row by row.
    if (rows.height > 1 && endToEnd && rowBytes * rows.height <= INT32_MAX) {
        rows.width *= rows.height;
        rows.height = 1;
    }
    ForEachBlitRow(rows, [bytesPerPixel](std::uint8_t* d, const std::uint8_t* s, int width) {
        CopyMemory32(d, s, static_cast<std::uint32_t>(width * bytesPerPixel));
    });
}

// A palette-index table of the kind given, or null while it is empty.
const std::uint8_t* IndexTableOf(const Palette& table, std::uint32_t entries) {
    // The size follows from the palette's kind and is 0 without data. The callers index with a
    // whole packed colour and no further check, so a table with fewer entries than that colour can
    // address is refused here.
    if (!table.HasData() || table.GetSize() < entries)
        return nullptr;
    return table.GetData();
}

// One byte per packed colour: 32768 for 5:5:5 and 65536 for 5:6:5, the sizes
// Palette::GetSizeOfKind gives for the two inverse kinds.
constexpr std::uint32_t kIndexTable15Entries = 1u << 15;
constexpr std::uint32_t kIndexTable16Entries = 1u << 16;

}  // namespace

void NormalBlit8To8(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType& blitType) {
    if (BeginBlit(blitType) == BlitPath::kOpaque) {
        CopyRows(source, sourceRect, destination, destinationRect, 1);
        return;
    }
    // Any alpha but 1.0 mixes through the pair table, which holds one fixed ratio.
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     // The kernel is looked up in the table for each row, not once per blit, so
                     // the table must be filled before the first row is drawn.
                     SpanLookupA8[kSpanTableSize - 1](d, s, width);
                 });
}

void NormalBlit8To16(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
    // The returned path is dropped: this pair converts in the same way at any alpha.
    BeginBlit(blitType);
    DrawBlitRows(
        source, sourceRect, destination, destinationRect,
        [](std::uint8_t* d, const std::uint8_t* s, int width) { SpanCopy8To16[0](d, s, width); });
}

namespace {

// kBytes is the size of a destination pixel, 3 or 4. The colour table has three bytes per index,
// already in the byte order of the destination, so a pixel is a plain copy. Index 10 takes bytes
// 30 to 32, and index 255 ends at byte 767, so the table must hold 768 bytes.
template <int kBytes>
void Blit8ToColour(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    const std::uint8_t* colours = ColourTableBytes(blitType);
    // Tested once before the rows, as the row function reads through the pointer unchecked.
    if (!colours)
        return;
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [colours](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x, d += kBytes) {
                         std::memcpy(d, colours + 3 * s[x], 3);
                         // The copy above writes three bytes only. Without this store the fourth
                         // would keep whatever the destination held before.
                         if constexpr (kBytes == 4)
                             d[kAlphaByte] = kOpaque;
                     }
                 });
}

}  // namespace

void NormalBlit8To24(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
    Blit8ToColour<3>(source, sourceRect, destination, destinationRect, blitType);
}

void NormalBlit8To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
    Blit8ToColour<4>(source, sourceRect, destination, destinationRect, blitType);
}

void NormalBlit16To8(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    // A 16-bit pixel is itself the index, so the table needs all 65536 entries. Nothing is drawn
    // while it is empty.
    const std::uint8_t* indices = IndexTableOf(IndexTable16, kIndexTable16Entries);
    if (!indices)
        return;
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [indices](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x)
                         d[x] = indices[LoadPixel16(s + 2 * x)];
                 });
}

void NormalBlit16To16(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    if (BeginBlit(blitType) == BlitPath::kOpaque) {
        CopyRows(source, sourceRect, destination, destinationRect, 2);
        return;
    }
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     SpanBlendGlobal16[kSpanTableSize - 1](d, s, width);
                 });
}

void NormalBlit16To24(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(
        source, sourceRect, destination, destinationRect,
        [](std::uint8_t* d, const std::uint8_t* s, int width) { SpanCopy16To24[0](d, s, width); });
}

void Blit16To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    // Span16To32 already takes destination, source and width in the order DrawBlitRows passes
    // them, so it needs no wrapper.
    DrawBlitRows(source, sourceRect, destination, destinationRect, Span16To32);
}

void NormalBlit24To8(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    // A 24-bit colour is first reduced to 5:5:5, so this pair uses the smaller table, not the one
    // of the 16-bit source.
    const std::uint8_t* indices = IndexTableOf(IndexTable15, kIndexTable15Entries);
    if (!indices)
        return;
    DrawBlitRows(
        source, sourceRect, destination, destinationRect,
        [indices](std::uint8_t* d, const std::uint8_t* s, int width) {
            // Each channel goes through its own table and the three values add up to the 5:5:5
            // index. The sum has to stay below 32768, the size checked above.
            for (int x = 0; x < width; ++x, s += 3)
                d[x] = indices[Red555[s[kRedByte]] + Green555[s[kGreenByte]] + Blue5[s[kBlueByte]]];
        });
}

void NormalBlit24To16(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x, s += 3)
                         StorePixel16(d + 2 * x, Pack565(s));
                 });
}

void Blit24To24(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                const IRect& destinationRect, const CBlitType& blitType) {
    // Unlike 8 to 8 and 16 to 16, this pair copies whatever path BeginBlit returns.
    BeginBlit(blitType);
    CopyRows(source, sourceRect, destination, destinationRect, 3);
}

void Blit24To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(source, sourceRect, destination, destinationRect, CopyRow24To32);
}

void NormalBlit32To16(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    BeginBlit(blitType);
    // The top 5, 6 and 5 bits of red, green and blue, without rounding.
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x) {
                         const std::uint32_t c = LoadPixel32(s + 4 * x);
                         // Each shift brings the top bits of a channel to their place in 5:6:5 and
                         // the mask drops the rest, the alpha byte included. The fields do not
                         // overlap, so adding acts like a bitwise or. For c = 0x00ff8040 the parts
                         // are 0xf800, 0x0400 and 0x0008, giving 0xfc08.
                         StorePixel16(d + 2 * x, ((c >> 8) & 0xf800) + ((c >> 5) & 0x07e0) +
                                                     ((c >> 3) & 0x001f));
                     }
                 });
}

void NormalBlit32To24(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    // Only the alpha path blends; any other path falls through to the plain conversion below.
    if (BeginBlit(blitType) == BlitPath::kAlpha) {
        DrawBlitRows(source, sourceRect, destination, destinationRect, SpanBlend32To24Scaled);
        return;
    }
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     // Steps four bytes in the source and three in the destination; the source's
                     // alpha byte is dropped and has no effect on this path.
                     for (int x = 0; x < width; ++x)
                         std::memcpy(d + 3 * x, s + 4 * x, 3);
                 });
}

void NormalBlit32To32(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    BeginBlit(blitType);
    // All four bytes are copied, so the destination takes over the source's alpha byte as well.
    CopyRows(source, sourceRect, destination, destinationRect, 4);
}

void CNormalBlitType::AddFunctions() {
    // The row is the source depth and the column the destination depth, both in the order 8, 16,
    // 24, 32. The position alone decides the depths a function is registered for, so a misplaced
    // entry would walk rows with the wrong pixel size.
    const BlitFunction plain[4][4] = {
        {NormalBlit8To8, NormalBlit8To16, NormalBlit8To24, NormalBlit8To32},
        {NormalBlit16To8, NormalBlit16To16, NormalBlit16To24, Blit16To32},
        {NormalBlit24To8, NormalBlit24To16, Blit24To24, Blit24To32},
        {nullptr, NormalBlit32To16, NormalBlit32To24, NormalBlit32To32},
    };
    // A 32-bit source has no 8-bit conversion; that pair finds no function.
    for (std::uint32_t from = 0; from < 4; ++from) {
        for (std::uint32_t to = 0; to < 4; ++to) {
            // Index i stands for 8 * (i + 1) bits: plain[2][1] is registered as 24 into 16.
            if (plain[from][to])
                AddFunction(8 * (from + 1), 0, 8 * (to + 1), 0, plain[from][to]);
        }
    }
}
