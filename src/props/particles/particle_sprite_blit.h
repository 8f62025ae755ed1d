#pragma once
// The drawing of one particle: its sprite turned, scaled and tinted, sampled from the nearest
// source pixel, either added to what lies below or blended over it. Particles are drawn by the
// thousand every frame, so this renderer goes straight to the pixels of a plain 32-bit source and
// destination, one span per row cut to the turned sprite, with the same per-pixel arithmetic as
// the transformed blit; any other source or destination goes through the transformed blit. Built
// on the stack for one draw; it borrows its frame.

#include <cstdint>

#include "frames/renderable_object.h"

class CFrame;

class CParticleSpriteBlit : public CRenderableObject {
    PARVEL_CLASS(CParticleSpriteBlit, CRenderableObject);

public:
    CParticleSpriteBlit() = default;
    // At (x, y), turned by the angle in degrees (clockwise on screen) about the frame's origin.
    CParticleSpriteBlit(CFrame* frame, float x, float y, float angle, float scale,
                        const ColorValue& colour, std::uint32_t flags);

    bool Render(CFrameInterface& destination) override;

private:
    // The source pixels mapped onto the destination, one row at a time.
    void DrawSpans(CFrame& destination, const IRect& area) const;

    CFrame* m_Frame = nullptr;
    float m_Angle = 0;
    float m_Scale = 1.0f;
};
