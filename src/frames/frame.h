#pragma once
// CFrame: the engine's image in memory and the frame class that owns pixels: sprites, sequence
// frames, glyphs, cached boards, the screen's back buffers (through subclasses) and every
// temporary image of the image pipeline. It holds an origin, a size, up to five pixel blocks with
// a row table each, and a flags word naming the depth and whether the blocks are run-coded.
//
// Plain frames keep width x height pixels in block 1, rows packed (pitch = width); the row table
// has max(height, 2) entries y x pitch, counted in pixels. A plain 16-bit frame may carry an 8-bit
// alpha plane in block 5 at the same positions. Run-coded frames keep in each block a u32 total
// size, then rows of runs; their row tables hold byte offsets of each row's first control byte.
// A control byte c is a skip of (c & 0x7f) transparent pixels when c & 0x80, a literal run of
// (c & 0x3f) stored values when c & 0x40, else one stored value repeated (c & 0x3f) times.
// Run-coded frames are only ever blit sources.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "frames/frame_interface.h"

class CFileBuf;
class CFrameFilter;
class CFrameImageIO;

// Byte values of the runs of a run-coded block.
namespace RunCode {
constexpr std::uint8_t kSkip = 0x80;
constexpr std::uint8_t kLiteral = 0x40;
constexpr std::uint8_t kSkipLengthMask = 0x7f;
constexpr std::uint8_t kRunLengthMask = 0x3f;
constexpr std::uint32_t kBlockSizeBytes = 4;  // the leading u32 of a block
}  // namespace RunCode

class CFrame : public CFrameInterface {
    PARVEL_CLASS(CFrame, CFrameInterface);

public:
    CFrame();
    ~CFrame() override;

    // --- Life cycle -------------------------------------------------------------------------
    // Allocate, then SetupRowTable(pitch, true). The usual way to make an image; zero-filled.
    void Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    // Frees and stores the size and depth, then allocates block 1 zero-filled; answers the pitch.
    // A frame that already has this size and depth, uncompressed, keeps its block and pixels.
    // An unsupported depth or a zero size leaves no pixel block (the answer is then 0 or the
    // width).
    std::uint32_t Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    // Origin (0, 0), the log2 fields, and with rebuild a new row table of max(height, 2)
    // entries y x pitch.
    void SetupRowTable(std::uint32_t pitch, bool rebuild);
    // Releases every block and row table; the size becomes 0, the depth and run-coding bits are
    // cleared; the origin and other flag bits stay.
    void Free();
    // Sets the depth bit for 8, 16, 24 or 32; any other value leaves no depth.
    void SetBitsPerPixel(std::uint32_t bits);
    void SetOrigin(std::int32_t x, std::int32_t y);
    void OffsetOrigin(std::int32_t dx, std::int32_t dy);
    // Becomes a copy of the source's rectangle (source frame coordinates) with origin (0, 0),
    // taking a 16-bit alpha plane and the palette along.
    void CopyRect(const CFrameInterface& source, const IRect& rect);
    // CopyRect of the source's whole rectangle, then the source's origin.
    void CopyFrom(const CFrameInterface& source);
    using CObject::CopyFrom;
    // Whether any pixel of a plain 8-, 24- or 32-bit frame is not transparent.
    bool HasVisiblePixels() const;
    // Trims every block to its exact size (after a filter chain).
    void CompactBlocks();
    // Moves the other frame's image (blocks, size, format, origin) here; the other is freed.
    void TakeImageFrom(CFrame& other);
    // Flags other than the depth and storage bits are the caller's (e.g. kPixelStorageExtra).
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }

    // Takes over a block and its row table (for the filter stages that produce run-coded
    // blocks). Block 1 replaces the pixel block and the main row table.
    void SetBlock(FrameBlock block, std::unique_ptr<std::uint8_t[]> data, std::uint32_t size,
                  std::unique_ptr<std::uint32_t[]> rowTable);
    // Bytes held by a block; 0 when absent.
    std::uint32_t GetBlockSize(FrameBlock block) const;
    // The block's data for writing; null when absent.
    std::uint8_t* GetBlockForWrite(FrameBlock block);

    // --- Palette ----------------------------------------------------------------------------
    const Palette* GetPalette() const override;
    Palette* GetPalette();
    // Makes sure the frame carries a palette holder (an empty one when it had none).
    void EnsurePaletteHolder();
    // Copies the palette's kind and contents into the frame's own (an empty source changes
    // nothing).
    void SetPalette(const Palette& palette);
    void RemovePalette();

    // --- Frame interface --------------------------------------------------------------------
    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    bool DrawRenderable(CRenderableObject& renderable) override;
    void ClearRect(const IRect& rect) override;
    void Clear() override;
    void Fill(ColorValue colour) override;
    void FillBytes(std::uint8_t value) override;
    void FillRect(const IRect& rect, ColorValue colour) override;

    std::uint32_t GetFlags() const override { return m_Flags; }
    std::uint32_t GetWidth() const override { return m_Width; }
    std::uint32_t GetHeight() const override { return m_Height; }
    std::uint32_t GetPitch() const override;
    std::uint8_t* GetPixels() const override { return m_Blocks[0].data.get(); }
    std::uint8_t* GetPixelsForWrite(const IRect& rect) override;
    const std::uint32_t* GetRowTable() const override { return m_Blocks[0].rowTable.get(); }
    const std::uint8_t* GetBlockData(FrameBlock block) const override;
    const std::uint32_t* GetBlockRowTable(FrameBlock block) const override;
    IRect GetRect() const override;
    std::uint32_t GetWidthLog2() const override { return m_WidthLog2; }
    std::uint32_t GetHeightLog2() const override { return m_HeightLog2; }
    std::int32_t GetOriginX() const override { return m_OriginX; }
    std::int32_t GetOriginY() const override { return m_OriginY; }

    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    bool IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;

    std::uint32_t GetMemoryUsage() const override;
    // Adds the editor's preview row below the properties.
    void AddEditorPreview(CJPropertyWindow& window) override;

    // --- Added operations -------------------------------------------------------------------
    // Both rectangles in pixel coordinates, already clipped: hands the work to the blit type's
    // function for the two formats. With none, blitting into a run-coded frame is a fatal data
    // error, and a wrapping type asked to tile a run-coded source warns; else nothing is drawn.
    virtual void BlitUnclipped(const CFrameInterface& source, const IRect& sourceRect,
                               const IRect& destinationRect, const CBlitType& blitType);
    // Loads the frame from its ".Frame" cache, rebuilding the cache first from the source image
    // when that or the description file is newer (or the cache is unreadable). The option is
    // unused here; stand-alone frames override the operation.
    [[nodiscard]] virtual bool RebuildFromSource(std::string_view folder, std::string_view name,
                                                 const CFrameFilter* chain, std::uint32_t option,
                                                 OpenFlags openFlags);

    // True when the frame is wholly transparent (alpha below 4 at 32 bits, raw value 0 else),
    // with the rectangle (0, 0, width, height); otherwise false with the pixel rectangle of the
    // set pixels.
    bool GetNonEmptyBounds(IRect& out) const;
    // The colour as a pixel of the depth (palette index, 5:6:5 word, blue-green-red, or the
    // 32-bit word) in its bytes; false for a frame without a depth.
    static bool ToPixelBytes(ColorValue& colour, std::uint32_t bits, std::uint8_t* out);
    // A one-pixel line in pixel coordinates, end points inside the frame.
    void DrawLineUnclipped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           ColorValue colour);

    // --- Stored forms -----------------------------------------------------------------------
    // The raw frame record: header, then each present block and its row table.
    [[nodiscard]] bool WriteRaw(CFileBuf& file) const;
    void WriteRawHeader(CFileBuf& file) const;
    // Reads a raw record into an empty frame. False, with the frame unchanged, for another
    // version; false, with the frame empty, for a record whose blocks, row tables or runs do not
    // hold together; also false, after a fatal data-error report, for a block over the size
    // limit.
    [[nodiscard]] bool ReadRaw(CFileBuf& file);
    // The ".Frame" cache of folder and name: origin, then the image body.
    [[nodiscard]] bool WriteFrameCache(std::string_view folder, std::string_view name,
                                       std::uint32_t quality, bool forceLossless) const;
    [[nodiscard]] bool ReadFrameCache(std::string_view folder, std::string_view name);
    // The image body alone (a plain 32-bit frame): lossless planes or JPEG colour with lossless
    // alpha, whichever is clearly smaller. The reader refuses bodies whose sizes disagree.
    [[nodiscard]] bool WriteFrameCacheBody(CFileBuf& file, std::uint32_t quality,
                                           bool forceLossless) const;
    [[nodiscard]] bool ReadFrameCacheBody(CFileBuf& file);

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> data;
        std::unique_ptr<std::uint32_t[]> rowTable;
        std::uint32_t size = 0;  // bytes of data
    };
    static constexpr int kBlockCount = 5;

    Block& BlockAt(FrameBlock block) { return m_Blocks[static_cast<int>(block) - 1]; }
    const Block& BlockAt(FrameBlock block) const { return m_Blocks[static_cast<int>(block) - 1]; }
    // Block 1 and its row table present, not run-coded.
    bool IsPlainWithPixels() const;
    void CopyAlphaPlane(const CFrameInterface& source, const IRect& sourceRect,
                        const IRect& destination);
    std::uint32_t BlockSizeForRecord(int index) const;
    [[nodiscard]] bool ReadRawBlocks(CFileBuf& file, const std::uint32_t* sizes);
    [[nodiscard]] bool ReadFrameCacheJpeg(CFileBuf& file);
    [[nodiscard]] bool BuildFromSource(CFrameImageIO& reader, std::string_view folder,
                                       std::string_view name, const CFrameFilter* chain,
                                       OpenFlags openFlags);
    [[nodiscard]] bool LoadFromCache(std::string_view folder, std::string_view name,
                                     const CFrameFilter* chain);

    std::int16_t m_OriginX = 0;
    std::int16_t m_OriginY = 0;
    std::uint8_t m_WidthLog2 = 0;
    std::uint8_t m_HeightLog2 = 0;
    std::uint16_t m_Width = 0;
    std::uint16_t m_Height = 0;
    std::uint32_t m_Flags = 0;
    Block m_Blocks[kBlockCount];
};

// The depth that frames and caches are built for: the last SetDefaultBitDepth (the engine sets
// 24 at start-up), 8 before any.
std::uint32_t GetDefaultBitDepth();
void SetDefaultBitDepth(std::uint32_t bits);

// Scratch space of the run-length stage; one frame for the whole process.
CFrame& RunLengthScratchFrame();
