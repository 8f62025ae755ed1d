// Proxy frames: frames without pixels of their own that stand in front of another frame, their
// target, and pass every operation on to it, changing on the way only what their kind is for.
// Whatever draws takes a CFrameInterface, so a routine handed a proxy has all it draws moved,
// clipped, faded or recorded without knowing. A proxy never owns its target, which may change
// between any two operations; it is usually a member or a local of the code that draws through it.
//
// CProxyFrame forwards everything unchanged. The pixel-memory accessors (GetPixels,
// GetPixelsForWrite, the row tables) are forwarded by every kind, so code that writes pixels
// directly bypasses the mapping. A proxy without a target draws nothing and answers 0 or false.
#pragma once

#include <cstdint>

#include "frames/frame_interface.h"

class CProxyFrame : public CFrameInterface {
    PARVEL_CLASS(CProxyFrame, CFrameInterface);

public:
    CProxyFrame() = default;
    explicit CProxyFrame(CFrameInterface* target) : m_Target(target) {}

    virtual void SetTarget(CFrameInterface* target) { m_Target = target; }
    CFrameInterface* GetTarget() const { return m_Target; }

    std::uint32_t GetMemoryUsage() const override;

    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    bool DrawRenderable(CRenderableObject& renderable) override;
    void ClearRect(const IRect& rect) override;
    void Clear() override;
    void Fill(ColorValue colour) override;
    void FillBytes(std::uint8_t value) override;
    void FillRect(const IRect& rect, ColorValue colour) override;

    std::uint32_t GetFlags() const override;
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    std::uint32_t GetPitch() const override;
    std::uint32_t GetBitsPerPixel() const override;
    std::uint32_t GetBytesPerPixel() const override;
    std::uint8_t* GetPixels() const override;
    std::uint8_t* GetPixelsForWrite(const IRect& rect) override;
    const std::uint32_t* GetRowTable() const override;
    const std::uint8_t* GetBlockData(FrameBlock block) const override;
    const std::uint32_t* GetBlockRowTable(FrameBlock block) const override;
    IRect GetRect() const override;
    CFrameInterface* GetFrame() override;
    const CFrameInterface* GetFrame() const override;
    std::uint32_t GetWidthLog2() const override;
    std::uint32_t GetHeightLog2() const override;
    std::int32_t GetOriginX() const override;
    std::int32_t GetOriginY() const override;

    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    bool IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;

    // A proxy has no palette of its own, whatever its target has.
    const Palette* GetPalette() const override { return nullptr; }

protected:
    CFrameInterface* m_Target = nullptr;
};

// Limits drawing to a clip rectangle in the target's coordinates. Pixel tests treat the clip's
// right and bottom edges as outside.
class CClippedProxyFrame : public CProxyFrame {
    PARVEL_CLASS(CClippedProxyFrame, CProxyFrame);

public:
    // No target, an empty clip.
    CClippedProxyFrame() = default;
    // The clip becomes the target's rectangle.
    explicit CClippedProxyFrame(CFrameInterface* target);

    // The clip becomes the new target's whole rectangle.
    void SetTarget(CFrameInterface* target) override;
    // Stored as it is, not normalised.
    void SetClipRect(const IRect& clip) { m_ClipRect = clip; }
    const IRect& GetClipRect() const { return m_ClipRect; }

    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    // The renderable is clipped to the clip (and to its own clip, when it has one) for the call.
    bool DrawRenderable(CRenderableObject& renderable) override;
    void ClearRect(const IRect& rect) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;
    // The clip cut to the target; an empty one answers right = left and bottom = top.
    IRect GetRect() const override;
    // Of the clip rectangle; 0 for an empty one.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    // False, with the colour untouched, outside the clip.
    bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const override;
    bool IsPixelSet(std::int32_t x, std::int32_t y) const override;

private:
    bool IsInside(std::int32_t x, std::int32_t y) const;

    IRect m_ClipRect;
};

// Moves every coordinate: a point (x, y) given to the proxy reaches the target as
// (x - offset x, y - offset y).
class COffsetProxyFrame : public CProxyFrame {
    PARVEL_CLASS(COffsetProxyFrame, CProxyFrame);

public:
    COffsetProxyFrame() = default;
    COffsetProxyFrame(CFrameInterface* target, IntPoint offset)
        : CProxyFrame(target), m_OffsetX(offset.x), m_OffsetY(offset.y) {}

    void SetOffset(std::int32_t x, std::int32_t y) {
        m_OffsetX = x;
        m_OffsetY = y;
    }
    std::int32_t GetOffsetX() const { return m_OffsetX; }
    std::int32_t GetOffsetY() const { return m_OffsetY; }

    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    // The renderable's position, and its own clip when it has one, move for the call.
    bool DrawRenderable(CRenderableObject& renderable) override;
    void ClearRect(const IRect& rect) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;
    // The target's rectangle moved by the offset.
    IRect GetRect() const override;
    // The offset.
    std::int32_t GetOriginX() const override { return m_OffsetX; }
    std::int32_t GetOriginY() const override { return m_OffsetY; }
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const override;
    bool IsPixelSet(std::int32_t x, std::int32_t y) const override;

private:
    IRect Moved(const IRect& rect) const;

    std::int32_t m_OffsetX = 0;
    std::int32_t m_OffsetY = 0;
};

// Moves coordinates by minus the offset, then limits them to a clip kept in the target's
// coordinates: the proxy through which every window draws (offset = its position, clip = its
// area). Set the offset first and the clip second: a later offset does not move the clip.
class COffsetClippedProxyFrame : public CProxyFrame {
    PARVEL_CLASS(COffsetClippedProxyFrame, CProxyFrame);

public:
    COffsetClippedProxyFrame();
    // Offset (0, 0), the clip the target's rectangle.
    explicit COffsetClippedProxyFrame(CFrameInterface* target);

    // The clip becomes the whole new target; the offset stays.
    void SetTarget(CFrameInterface* target) override;
    void SetOffset(std::int32_t x, std::int32_t y) { m_OffsetProxy.SetOffset(x, y); }
    std::int32_t GetOffsetX() const { return m_OffsetProxy.GetOffsetX(); }
    std::int32_t GetOffsetY() const { return m_OffsetProxy.GetOffsetY(); }
    // The rectangle in the proxy's own coordinates; stored moved by minus the current offset.
    void SetClipRect(const IRect& clip);

    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    bool DrawRenderable(CRenderableObject& renderable) override;
    void ClearRect(const IRect& rect) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;
    // The clip, cut to the target, moved by the offset: the proxy's own coordinates.
    IRect GetRect() const override;
    std::uint32_t GetWidth() const override { return m_ClippedProxy.GetWidth(); }
    std::uint32_t GetHeight() const override { return m_ClippedProxy.GetHeight(); }
    // The target's origin plus the offset.
    std::int32_t GetOriginX() const override;
    std::int32_t GetOriginY() const override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const override;
    bool IsPixelSet(std::int32_t x, std::int32_t y) const override;

private:
    // The inner offset proxy draws into the inner clipped proxy, which draws into the target.
    COffsetProxyFrame m_OffsetProxy;
    CClippedProxyFrame m_ClippedProxy;
};
