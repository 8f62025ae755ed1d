/*
 * Scales alpha on the way to the base proxy, in one of two ways. Colours arrive by value and are
 * replaced by a faded copy, while blit types and renderables are changed in place, drawn and put
 * back. Proxies stacked on each other multiply: 0.5 over 0.5 draws at a quarter.
 */
#include "frames/proxies/opacity_proxy_frame.h"

#include <cmath>

#include "frames/renderable_object.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type.h"

ColorValue COpacityProxyFrame::Faded(const ColorValue& colour) const {
    // With the default rounding mode 255 at opacity 0.5 is 127.5 and becomes 128, while 125 gives
    // 62.5 and becomes 62.
    const long alpha = std::lrintf(static_cast<float>(colour.GetAlpha()) * m_Opacity);
    return ColorValue(colour.GetRed(), colour.GetGreen(), colour.GetBlue(),
                      static_cast<int>(alpha));
}

bool COpacityProxyFrame::Blit(const CFrameInterface& source, IRect& sourceRect,
                              IRect& destinationRect, const CBlitType& blitType) {
    if (!IsVisible())
        return false;
    // Blit types are process-wide objects that their users set up before drawing; this proxy
    // does the same for the length of the call.
    CBlitType& shared = const_cast<CBlitType&>(blitType);
    const float alpha = shared.GetAlpha();
    shared.SetAlpha(alpha * m_Opacity);
    const bool drawn = CProxyFrame::Blit(source, sourceRect, destinationRect, shared);
    // Puts back the saved value rather than dividing by the opacity, which could leave a rounding
    // error behind after each blit.
    shared.SetAlpha(alpha);
    return drawn;
}

bool COpacityProxyFrame::DrawRenderable(CRenderableObject& renderable) {
    if (!IsVisible())
        return false;
    const ColorValue saved = renderable.m_Color;
    // The cast cuts the fraction off, so 255 at opacity 0.5 gives 127 here where Faded gives 128.
    const auto alpha = static_cast<int>(static_cast<float>(saved.GetAlpha()) * m_Opacity);
    renderable.m_Color.SetUnmarked(saved.GetRed(), saved.GetGreen(), saved.GetBlue(), alpha);
    const bool drawn = CProxyFrame::DrawRenderable(renderable);
    // The whole colour is copied back, whether or not the target drew anything, so repeated draws
    // do not fade the renderable further.
    renderable.m_Color = saved;
    return drawn;
}

void COpacityProxyFrame::Fill(ColorValue colour) {
    if (IsVisible())
        CProxyFrame::Fill(Faded(colour));
}

void COpacityProxyFrame::FillRect(const IRect& rect, ColorValue colour) {
    if (IsVisible())
        CProxyFrame::FillRect(rect, Faded(colour));
}

void COpacityProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2, ColorValue colour) {
    if (IsVisible())
        CProxyFrame::DrawLine(x1, y1, x2, y2, Faded(colour));
}

void COpacityProxyFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                        float width) {
    if (IsVisible())
        CProxyFrame::DrawSmoothLine(x1, y1, x2, y2, Faded(colour), width);
}

void COpacityProxyFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    if (IsVisible())
        CProxyFrame::SetPixel(x, y, Faded(colour));
}

PARVEL_REGISTER(COpacityProxyFrame, 0.0f) {}
