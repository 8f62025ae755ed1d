/*
 * Supplies the defaults of an abstract drawable: opaque white as its colour, no drawing by clip
 * list, and a pixel test that works for any Render by drawing into a one-pixel frame and looking
 * for a change.
 */
#include "frames/renderable_object.h"

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CRenderableObject, 1.0f) {
    r.Abstract();
}

namespace {

// A colour that renderers are unlikely to draw exactly: magenta with alpha 0.
constexpr int kProbeRed = 250;
constexpr int kProbeGreen = 0;
constexpr int kProbeBlue = 250;
constexpr int kProbeAlpha = 0;
constexpr int kProbeBits = 32;

}  // namespace

CRenderableObject::CRenderableObject() : m_Color(255, 255, 255, 255) {}

bool CRenderableObject::RenderInClips(CFrameInterface&, std::span<const IRect>) {
    return false;
}

bool CRenderableObject::GetPixelAt(std::int32_t x, std::int32_t y, ColorValue* out) {
    CFrame probe;
    probe.Create(1, 1, kProbeBits);
    // Puts the probe's only pixel at (x, y) in the object's drawing coordinates.
    probe.SetOrigin(x, y);
    probe.Fill(ColorValue(kProbeRed, kProbeGreen, kProbeBlue, kProbeAlpha));
    Render(probe);
    ColorValue found;
    probe.GetPixelColor(x, y, found);
    // An unchanged probe means nothing was drawn there; out is then left alone, and it may be
    // null.
    if (found.GetRed() == kProbeRed && found.GetGreen() == kProbeGreen &&
        found.GetBlue() == kProbeBlue && found.GetAlpha() == kProbeAlpha)
        return false;
    if (out)
        out->SetUnmarked(found.GetRed(), found.GetGreen(), found.GetBlue(), found.GetAlpha());
    return true;
}
