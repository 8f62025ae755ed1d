#pragma once
// CFrameInterface: the one interface through which everything draws: in-memory frames, the
// screen's dirty-rectangle frame and the proxies that clip, offset, fade or record what passes
// through them. It adds to the pixel-access base of the blitters the frame's origin, blits through
// blend modes, fills, lines and single pixels, and the non-virtual helpers every drawing caller
// uses. Frames own their pixels; sources and renderables handed to an operation are borrowed for
// the call.
//
// Coordinates: a frame has a signed 16-bit origin (ox, oy); pixel (px, py) of its pixel block
// lies at frame coordinates (px + ox, py + oy), and every operation takes frame coordinates unless
// it says otherwise. A sprite whose hot spot is at pixel (hx, hy) has origin (-hx, -hy), so that
// BlitAt(sprite, x, y) puts the hot spot at (x, y).

#include <cstdint>

#include "foundation/math/points.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"
#include "pixels/frame_pixels.h"

class CBlitType;
class CRenderableObject;
class Palette;

class CFrameInterface : public CObject, public CFramePixels {
    PARVEL_CLASS(CFrameInterface, CObject);

public:
    // Draws the source rectangle of the source (the source's frame coordinates) into the
    // destination rectangle (this frame's) through the blit type. The rectangles are clipped in
    // place. False when nothing was drawn.
    virtual bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
                      const CBlitType& blitType) = 0;
    // Lets the renderable draw itself into this frame; answers what its Render answers.
    virtual bool DrawRenderable(CRenderableObject& renderable) = 0;

    // Pixels of the rectangle (clipped to the frame) become 0.
    virtual void ClearRect(const IRect& rect) = 0;
    // The whole pixel block becomes 0.
    virtual void Clear() = 0;
    // Every pixel takes the colour's value in the frame's format; nothing blends.
    virtual void Fill(ColorValue colour) = 0;
    // Every byte of the pixel block becomes the value.
    virtual void FillBytes(std::uint8_t value) = 0;
    // Fills the rectangle (normalised, then clipped); translucent colours blend.
    virtual void FillRect(const IRect& rect, ColorValue colour) = 0;

    // The pixel block, announced for writing into the rectangle (a dirty-rectangle frame marks
    // it dirty first).
    virtual std::uint8_t* GetPixelsForWrite(const IRect& rect) = 0;
    // (ox, oy, ox + width, oy + height).
    virtual IRect GetRect() const = 0;
    // The frame that owns the pixels: this one, or a proxy's target's.
    virtual CFrameInterface* GetFrame() { return this; }
    virtual const CFrameInterface* GetFrame() const { return this; }
    // floor(log2(width)) and floor(log2(height)); 0 for sizes 0 and 1.
    virtual std::uint32_t GetWidthLog2() const = 0;
    virtual std::uint32_t GetHeightLog2() const = 0;
    virtual std::int32_t GetOriginX() const = 0;
    virtual std::int32_t GetOriginY() const = 0;

    // One-pixel line, both end points drawn, clipped to the frame.
    virtual void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          ColorValue colour) = 0;
    // Anti-aliased line of the given width between float end points.
    virtual void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                float width) = 0;
    // The pixel's colour; false, and (0, 0, 0, 0), outside the frame.
    virtual bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const = 0;
    // The raw pixel value; 0 outside. A run-coded frame answers 0xFFFFFFFF for a drawn pixel.
    virtual std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const = 0;
    // Writes one pixel in the frame's format; nothing outside.
    virtual void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) = 0;
    // Whether the pixel is not transparent (also on run-coded frames).
    virtual bool IsPixelSet(std::int32_t x, std::int32_t y) const = 0;
    // Recolours the rectangle through a 256-entry index remap table.
    virtual void ApplyRemapTable(const IRect& rect, const Palette& table) = 0;

    // The source's whole rectangle moved by (x, y); the source's origin makes (x, y) its hot spot.
    void BlitAt(const CFrameInterface& source, std::int32_t x, std::int32_t y,
                const CBlitType& blitType);
    // As BlitAt, with the destination first cut to the clip rectangle.
    void BlitAtClipped(const CFrameInterface& source, std::int32_t x, std::int32_t y,
                       const IRect& clip, const CBlitType& blitType);
    void FillRectLTRB(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                      ColorValue colour);
    void ClearRectLTRB(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom);
    // Only when left <= right and top <= bottom.
    void ApplyRemapTableToRect(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom, const Palette& table);
    // The four one-pixel edges of the normalised rectangle, each through FillRect.
    void DrawRectOutline(const IRect& rect, ColorValue colour);
    void DrawRectOutlineLTRB(std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom, ColorValue colour);
    // Top and left edges in the first colour, bottom and right in the second, as lines.
    void DrawBevelRect(const IRect& rect, ColorValue topLeft, ColorValue bottomRight);
    void DrawSmoothLineBetween(FloatPoint a, FloatPoint b, ColorValue colour, float width);
    void DrawSmoothLineBetweenPoints(const FloatPoint& a, const FloatPoint& b, ColorValue colour,
                                     float width);
};

// Blit types that tile their source (the wrap and tile modes) read source rectangles larger than
// the source on purpose; frames clip every other blit's source rectangle to its source. Such a
// type announces itself once, when it is built.
void RegisterWrappingBlitType(const CBlitType& blitType);
bool IsWrappingBlitType(const CBlitType& blitType);
