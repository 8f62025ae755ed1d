/*
 * Stores an image as a set of blocks, each with its bytes and a row table, together with size,
 * origin and flags. The flags decide how blocks are read: plain pixels with a row table counted in
 * pixels, or run codes with byte offsets and their size in front. Create joins Allocate, which
 * yields the memory and pitch, with SetupRowTable, which must follow it. Copies and blits turn
 * rectangles relative to the origin into pixel positions, clip them, and end in BlitUnclipped,
 * which looks up the drawing function. The palette lives apart from the blocks, as a dynamic
 * property, and so survives Free.
 */
#include "frames/frame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "foundation/profiling/profile_zone.h"
#include "foundation/system/fatal_error.h"
#include "frames/editor_preview.h"
#include "frames/frame_registration.h"
#include "frames/frame_warnings.h"
#include "frames/palette_holder.h"
#include "frames/rect_clipping.h"
#include "frames/renderable_object.h"
#include "objects/libraries/object_file_names.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type.h"
#include "pixels/normal_blit_type.h"

PARVEL_REGISTER(CFrame, 2.0f) {}

namespace {

constexpr std::uint32_t kMaxFrameSide = 0xffff;   // width and height are 16-bit
constexpr std::uint32_t kMinRowTableEntries = 2;  // entry 1 is the pitch even for one row
constexpr std::uint32_t kFreedFlagsMask = kPixelDepthMask | kPixelCompressedMask;

std::uint32_t DefaultBitDepth = 8;

// Rounds down: 640 gives 9, since 512 is the largest power of two within it. Both 0 and 1 give 0.
std::uint8_t FloorLog2(std::uint32_t value) {
    return value <= 1 ? 0 : static_cast<std::uint8_t>(std::bit_width(value) - 1);
}

// Copies the bytes out instead of casting the pointer, which needs no alignment. The caller must
// make sure the block is long enough to hold the size.
std::uint32_t LeadingSizeWord(const std::uint8_t* block) {
    std::uint32_t size;
    std::memcpy(&size, block, sizeof size);
    return size;
}

// An empty rectangle does not count as reversed.
bool IsReversed(const IRect& r) {
    return r.right < r.left || r.bottom < r.top;
}

IRect Offset(const IRect& r, std::int32_t dx, std::int32_t dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

std::uint32_t GetDefaultBitDepth() {
    return DefaultBitDepth;
}

void SetDefaultBitDepth(std::uint32_t bits) {
    DefaultBitDepth = bits;
}

// One frame shared by all callers: its contents last only until the next caller fills it. Its
// pixel memory is kept and reused while size and depth stay the same.
CFrame& RunLengthScratchFrame() {
    // The frame's properties are registered first, so that their table outlives the frame.
    RegisterFrameDynamicProperties();
    static CFrame frame;
    return frame;
}

CFrame::CFrame() {
    static ProfileZone zone("CFrame_CFrame");
    ProfileZoneScope scope(zone);
}

// The palette property is used here, which is why a static frame must be constructed after the
// properties are registered.
CFrame::~CFrame() {
    RemovePalette();
    Free();
}

// New pixels start as zeros, but a plain frame that already has this size and depth keeps its old
// ones. Callers that need a cleared image must call Free first, as SplitAlphaBand does.
void CFrame::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel) {
    SetupRowTable(Allocate(width, height, bitsPerPixel), true);
}

// Answers the pitch in pixels, not bytes, or 0 if the image cannot be held. Sides above 65535
// leave an empty frame; an unknown depth or too large an image leaves the size set but no pixels,
// so callers must test GetPixels before drawing.
std::uint32_t CFrame::Allocate(std::uint32_t width, std::uint32_t height,
                               std::uint32_t bitsPerPixel) {
    if (width == m_Width && height == m_Height && bitsPerPixel == GetBitsPerPixel() &&
        GetPixels() && !IsCompressed())
        return GetPitch();
    // Has to come before the new size and depth are set, since it resets them all.
    Free();
    if (width > kMaxFrameSide || height > kMaxFrameSide)
        return 0;
    m_Width = static_cast<std::uint16_t>(width);
    m_Height = static_cast<std::uint16_t>(height);
    SetBitsPerPixel(bitsPerPixel);
    if (DepthFlagOfBits(bitsPerPixel) == 0)
        return 0;
    // Computed in 64 bits because the product can exceed 32: 40000 x 40000 pixels of 4 bytes are
    // 6.4 billion bytes, which the check below turns away.
    const std::uint64_t size = std::uint64_t{width} * height * (bitsPerPixel / 8);
    if (size == 0)
        return width;
    // Block sizes are 32-bit throughout; a larger image cannot be held.
    if (size > std::numeric_limits<std::uint32_t>::max())
        return 0;
    Block& pixels = BlockAt(FrameBlock::Pixels);
    pixels.data = std::make_unique<std::uint8_t[]>(size);
    pixels.size = static_cast<std::uint32_t>(size);
    return width;
}

// Entry y is the index of the row's first pixel, so a pitch of 100 gives 0, 100, 200 and so on.
// The origin is set to 0 in every case, even when the table is kept, so callers that care about
// the origin must set it afterwards.
void CFrame::SetupRowTable(std::uint32_t pitch, bool rebuild) {
    m_OriginX = 0;
    m_OriginY = 0;
    m_WidthLog2 = FloorLog2(m_Width);
    m_HeightLog2 = FloorLog2(m_Height);
    if (m_Height == 0 || !rebuild)
        return;
    const std::uint32_t entries = std::max<std::uint32_t>(m_Height, kMinRowTableEntries);
    auto table = std::make_unique<std::uint32_t[]>(entries);
    for (std::uint32_t y = 0; y < entries; ++y)
        table[y] = y * pitch;
    BlockAt(FrameBlock::Pixels).rowTable = std::move(table);
}

// Drops all blocks with their row tables. The origin, the palette and flags outside the depth and
// compression bits are left alone.
void CFrame::Free() {
    for (Block& block : m_Blocks)
        block = Block{};
    m_Width = 0;
    m_Height = 0;
    m_Flags &= ~kFreedFlagsMask;
}

// Changes the label only: existing pixels are not converted, and other flags stay.
void CFrame::SetBitsPerPixel(std::uint32_t bits) {
    m_Flags = (m_Flags & ~kPixelDepthMask) | DepthFlagOfBits(bits);
}

// Stored in 16 bits, so values must lie between -32768 and 32767; 40000 would come back as -25536.
void CFrame::SetOrigin(std::int32_t x, std::int32_t y) {
    m_OriginX = static_cast<std::int16_t>(x);
    m_OriginY = static_cast<std::int16_t>(y);
}

void CFrame::OffsetOrigin(std::int32_t dx, std::int32_t dy) {
    SetOrigin(m_OriginX + dx, m_OriginY + dy);
}

// The rectangle is in the source's coordinates, origin included, and gives this frame its size; a
// reversed one gives an empty frame. Parts outside the source stay clear. The new origin is 0, and
// the source's palette is taken over if it has one; otherwise this frame keeps its own.
void CFrame::CopyRect(const CFrameInterface& source, const IRect& rect) {
    // Allocating would free the very pixels to be copied, so they go through a temporary frame.
    // The second call has a different source, so the recursion ends there.
    if (&source == this) {
        CFrame copy;
        copy.CopyRect(*this, rect);
        CopyRect(copy, copy.GetRect());
        return;
    }
    const auto width = static_cast<std::uint32_t>(std::max(rect.Width(), 0));
    const auto height = static_cast<std::uint32_t>(std::max(rect.Height(), 0));
    SetupRowTable(Allocate(width, height, source.GetBitsPerPixel()), true);
    if (m_Width != 0 && m_Height != 0 && GetPixels()) {
        // With an origin of -32, a rectangle starting at -32 starts at pixel column 0.
        IRect sourceRect = Offset(rect, -source.GetOriginX(), -source.GetOriginY());
        const IRect whole = {0, 0, static_cast<std::int32_t>(m_Width),
                             static_cast<std::int32_t>(m_Height)};
        IRect destination = whole;
        const IRect sourceBounds = {0, 0, static_cast<std::int32_t>(source.GetWidth()),
                                    static_cast<std::int32_t>(source.GetHeight())};
        const bool copies =
            source.GetPixels() && ClipSourceRects(sourceBounds, sourceRect, destination);
        // A plain 32-bit source copied over the whole frame leaves nothing of it to clear.
        const bool overwritesAll = copies && destination == whole && !source.IsCompressed() &&
                                   source.GetBitsPerPixel() == 32 && GetBitsPerPixel() == 32;
        // Needed because Allocate may have kept old pixels, and a clipped copy or a compressed
        // source with skipped pixels does not write over all of them.
        if (!overwritesAll)
            Clear();
        if (copies) {
            BlitUnclipped(source, sourceRect, destination, NormalBlitType);
            CopyAlphaPlane(source, sourceRect, destination);
        }
    }
    if (const Palette* palette = source.GetPalette())
        SetPalette(*palette);
}

// For plain 16-bit frames, block 5 holds one byte per pixel, which the blit does not carry over.
// It is laid out like the pixels, so their row tables, counted in pixels, serve directly as byte
// offsets here. Positions outside the copied rectangle get 0. It relies on CopyRect having clipped
// both rectangles and built this frame's row table.
void CFrame::CopyAlphaPlane(const CFrameInterface& source, const IRect& sourceRect,
                            const IRect& destination) {
    const std::uint8_t* plane = source.GetBlockData(FrameBlock::Fifth);
    if (!plane || source.GetBitsPerPixel() != 16 || source.IsCompressed())
        return;
    const std::uint32_t size = std::uint32_t{m_Width} * m_Height;
    auto copy = std::make_unique<std::uint8_t[]>(size);
    const std::uint32_t* sourceRows = source.GetRowTable();
    const std::uint32_t* rows = GetRowTable();
    for (std::int32_t y = 0; y < destination.Height(); ++y)
        std::memcpy(copy.get() + rows[destination.top + y] + destination.left,
                    plane + sourceRows[sourceRect.top + y] + sourceRect.left,
                    static_cast<std::size_t>(destination.Width()));
    SetBlock(FrameBlock::Fifth, std::move(copy), size, nullptr);
}

void CFrame::CopyFrom(const CFrameInterface& source) {
    // Read before the copy, which resets this frame's origin; that matters when the source is this
    // same frame.
    const std::int32_t originX = source.GetOriginX();
    const std::int32_t originY = source.GetOriginY();
    CopyRect(source, source.GetRect());
    SetOrigin(originX, originY);
}

bool CFrame::IsPlainWithPixels() const {
    return GetPixels() && GetRowTable() && !IsCompressed();
}

// Visible means alpha above 0 in 32-bit pixels, any colour but black in 24-bit ones, and an index
// other than 0 in 8-bit ones. Frames that are compressed, 16-bit or without a depth answer false
// whatever they contain.
bool CFrame::HasVisiblePixels() const {
    const std::uint32_t bits = GetBitsPerPixel();
    if (!IsPlainWithPixels() || bits == 16 || bits == 0)
        return false;
    const std::uint32_t bytes = bits / 8;
    for (std::uint32_t y = 0; y < m_Height; ++y) {
        const std::uint8_t* row = PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t x = 0; x < m_Width; ++x) {
            const std::uint8_t* pixel = row + x * bytes;
            const bool visible = bits == 32   ? pixel[3] != 0
                                 : bits == 24 ? (pixel[0] | pixel[1] | pixel[2]) != 0
                                              : pixel[0] != 0;
            if (visible)
                return true;
        }
    }
    return false;
}

// Trims memory that blocks hold beyond their contents. In a compressed frame each block states its
// own length; in a plain frame the length follows from pitch, height and depth for the pixel
// block, and other blocks are left as they are.
void CFrame::CompactBlocks() {
    for (Block& block : m_Blocks) {
        if (!block.data)
            continue;
        std::uint32_t exact;
        if (IsCompressed())
            exact = block.size >= RunCode::kBlockSizeBytes ? LeadingSizeWord(block.data.get()) : 0;
        else if (&block == &m_Blocks[0])
            exact = GetPitch() * m_Height * GetBytesPerPixel();
        else
            continue;
        // Keeps the copy below within the memory actually held, should the stated length be
        // larger.
        exact = std::min(exact, block.size);
        if (exact == block.size)
            continue;
        // The copy writes every byte, so the new block is not cleared first.
        auto trimmed = std::make_unique_for_overwrite<std::uint8_t[]>(exact);
        std::memcpy(trimmed.get(), block.data.get(), exact);
        block.data = std::move(trimmed);
        block.size = exact;
    }
}

// Takes ownership of both arrays and releases what the block held; null data makes the size 0.
// Flags and dimensions are not touched, so a caller that puts in run codes must also set the
// storage flag, as CodeRunLengthFrame does.
void CFrame::SetBlock(FrameBlock block, std::unique_ptr<std::uint8_t[]> data, std::uint32_t size,
                      std::unique_ptr<std::uint32_t[]> rowTable) {
    Block& target = BlockAt(block);
    target.data = std::move(data);
    target.size = target.data ? size : 0;
    target.rowTable = std::move(rowTable);
}

std::uint32_t CFrame::GetBlockSize(FrameBlock block) const {
    return BlockAt(block).size;
}

std::uint8_t* CFrame::GetBlockForWrite(FrameBlock block) {
    return BlockAt(block).data.get();
}

const std::uint8_t* CFrame::GetBlockData(FrameBlock block) const {
    return BlockAt(block).data.get();
}

const std::uint32_t* CFrame::GetBlockRowTable(FrameBlock block) const {
    return BlockAt(block).rowTable.get();
}

// Counted in pixels. Row 0 starts at 0, so entry 1 is the distance between rows. In a run-coded
// frame that entry is a byte offset into the codes, and the result is no pitch.
std::uint32_t CFrame::GetPitch() const {
    const std::uint32_t* rows = GetRowTable();
    return rows ? rows[1] : m_Width;
}

std::uint8_t* CFrame::GetPixelsForWrite(const IRect&) {
    return GetPixels();
}

// A 64-pixel-wide frame with its origin at -32 spans -32 to 32, the right and bottom edges being
// exclusive.
IRect CFrame::GetRect() const {
    return {m_OriginX, m_OriginY, m_OriginX + m_Width, m_OriginY + m_Height};
}

// --- Palette ---------------------------------------------------------------------------------

namespace {

// The class is checked before the cast, so a property holding some other object counts as no
// palette.
CPaletteHolder* HolderOf(const CFrame& frame) {
    CObject* held = GetFramePaletteProperty().GetDynamicObject(frame);
    return held && held->IsKindOf(CPaletteHolder::SGetClassInfo())
               ? static_cast<CPaletteHolder*>(held)
               : nullptr;
}

}  // namespace

const Palette* CFrame::GetPalette() const {
    const CPaletteHolder* holder = HolderOf(*this);
    return holder ? &holder->GetPalette() : nullptr;
}

Palette* CFrame::GetPalette() {
    CPaletteHolder* holder = HolderOf(*this);
    return holder ? &holder->GetPalette() : nullptr;
}

void CFrame::EnsurePaletteHolder() {
    if (!HolderOf(*this))
        GetFramePaletteProperty().SetDynamicObject(*this, std::make_unique<CPaletteHolder>());
}

// Copies the entries into the frame's own holder, so later changes to the argument do not reach
// the frame.
void CFrame::SetPalette(const Palette& palette) {
    EnsurePaletteHolder();
    HolderOf(*this)->GetPalette().CopyFrom(palette);
}

void CFrame::RemovePalette() {
    // A frame that never had dynamic properties may have no store, and then there is nothing to
    // remove.
    if (DynamicPropertyStore* store = GetDynamicPropertyStore())
        store->Remove(GetFramePaletteProperty());
}

// --- Blits -----------------------------------------------------------------------------------

bool CFrame::Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
                  const CBlitType& blitType) {
    // A plain source without pixels (a stored frame that had a size and no image) draws nothing.
    if (!GetPixels() || (!source.IsCompressed() && !source.GetPixels()) || IsReversed(sourceRect) ||
        IsReversed(destinationRect))
        return false;
    // Both rectangles are changed for the caller, who gets back the parts really drawn. From here
    // on the source rectangle is in pixel positions, while the destination keeps its origin until
    // it has been clipped against GetRect.
    sourceRect = Offset(sourceRect, -source.GetOriginX(), -source.GetOriginY());
    if (!IsWrappingBlitType(blitType)) {
        // The blit functions read the destination's size from the source.
        const IRect sourceBounds = {0, 0, static_cast<std::int32_t>(source.GetWidth()),
                                    static_cast<std::int32_t>(source.GetHeight())};
        if (!ClipSourceRects(sourceBounds, sourceRect, destinationRect))
            return false;
        // The destination only ever shrinks to the source's size: 64 source pixels into a width of
        // 100 draw 64, with no stretching.
        destinationRect.right =
            std::min(destinationRect.right, destinationRect.left + sourceRect.Width());
        destinationRect.bottom =
            std::min(destinationRect.bottom, destinationRect.top + sourceRect.Height());
    }
    if (!ClipBlitRects(GetRect(), sourceRect, destinationRect))
        return false;
    // Must follow the clipping, because the drawing functions expect positions counted from the
    // frame's first pixel.
    destinationRect = Offset(destinationRect, -m_OriginX, -m_OriginY);
    BlitUnclipped(source, sourceRect, destinationRect, blitType);
    return true;
}

// Checks no bounds: both rectangles must already be clipped and in pixel positions. If the blit
// type has no function for this pair of frames, nothing is drawn; a compressed destination is then
// a fatal error, a compressed source to be tiled gives a warning, and other pairs pass silently.
void CFrame::BlitUnclipped(const CFrameInterface& source, const IRect& sourceRect,
                           const IRect& destinationRect, const CBlitType& blitType) {
    if (BlitFunction function = blitType.GetFunction(source, *this)) {
        function(source, sourceRect, *this, destinationRect, blitType);
        return;
    }
    if (IsCompressed())
        ShowFatalErrorAndExit(
            "Blitting To A Compressed Frame Error",
            "The game is trying to Blit to a compressed frame.\nThis is possiblly a programming "
            "issue, but just as likely a problem in the settings of a CFrames' property file.");
    if (source.IsCompressed() && IsWrappingBlitType(blitType)) {
        DString text(
            "The game is trying to Blit Wrapped (tile) a compressed frame.  This is possiblly a "
            "programming issue, but just as likely a problem in the settings of a CFrames' "
            "property file.");
        DString fileName;
        if (GetObjectFileName(source, &fileName)) {
            text += "  The frame with the problem is ";
            text += fileName;
        }
        ReportFrameWarning(text.View());
    }
}

bool CFrame::DrawRenderable(CRenderableObject& renderable) {
    return renderable.Render(*this);
}

void CFrame::AddEditorPreview(CJPropertyWindow& window) {
    CObject::AddEditorPreview(window);
    AddFramePreviewRow(window, *this);
}

// Plain frames are counted from their dimensions, whether or not they hold pixels, and without
// their other blocks. Compressed frames add up the sizes stated in their blocks, plus one
// allowance per row that is counted once for the whole frame.
std::uint32_t CFrame::GetMemoryUsage() const {
    std::uint32_t usage = GetClass()->GetObjectSize();
    if (!IsCompressed())
        return usage + std::uint32_t{m_Width} * m_Height * GetBytesPerPixel();
    for (const Block& block : m_Blocks)
        if (block.data && block.size >= RunCode::kBlockSizeBytes)
            usage += LeadingSizeWord(block.data.get());
    return usage + RunCode::kBlockSizeBytes * m_Height;
}
