// COpacityProxyFrame: draws into its target with the alpha of every colour, blit and renderable
// multiplied by an opacity. The window toolkit puts one between a window's offset-clipped proxy
// and its target while it draws a window that is not fully opaque. Clearing and remapping pass
// unchanged. While the opacity is 0 or less (or not a number) the scaled operations draw nothing.
#pragma once

#include "frames/proxies/proxy_frame.h"

class COpacityProxyFrame : public CProxyFrame {
    PARVEL_CLASS(COpacityProxyFrame, CProxyFrame);

public:
    COpacityProxyFrame() = default;
    COpacityProxyFrame(CFrameInterface* target, float opacity)
        : CProxyFrame(target), m_Opacity(opacity) {}

    // Callers keep it within 0 to 1; it is not clamped.
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    float GetOpacity() const { return m_Opacity; }

    // The blit type's alpha is scaled for the call and always restored, as blit types are
    // shared.
    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    // The renderable's colour alpha, truncated, for the call.
    bool DrawRenderable(CRenderableObject& renderable) override;
    void Fill(ColorValue colour) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;

private:
    bool IsVisible() const { return m_Opacity > 0.0f; }
    // A new colour with the alpha scaled and rounded to the nearest (halves to even).
    ColorValue Faded(const ColorValue& colour) const;

    float m_Opacity = 1.0f;
};
