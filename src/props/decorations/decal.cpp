/*
 * Holds a frame sequence at its end by setting the playhead in the constructor and again after
 * each base update. The position override adds the decal's offset, so code that asks for the
 * current position, the inherited Draw included, works with the shifted place.
 */
#include "props/decorations/decal.h"

#include <cmath>

#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/transformed_blit.h"

PARVEL_REGISTER(CPropDecal, 1.0f) {}

namespace {

// The end of the sequence, where a decal rests.
constexpr float kLastFrame = 1.0f;
constexpr float kQuarterTurn = 90.0f;

bool SitsOnWholePixels(float angle, float scale, const FPoint& at) {
    // Whole quarter turns only: 180 degrees gives 2 and passes, 45 gives 0.5 and fails.
    const float quarters = angle / kQuarterTurn;
    return quarters == std::floor(quarters) && scale == 1.0f && at.x == std::floor(at.x) &&
           at.y == std::floor(at.y);
}

}  // namespace

CPropDecal::CPropDecal() {
    SetPlayhead(kLastFrame);
}

void CPropDecal::GetCurrentPosition(FPoint& out) const {
    CPropFrameSequence::GetCurrentPosition(out);
    out.x += m_Offset.x;
    out.y += m_Offset.y;
}

void CPropDecal::Update(float dt) {
    CPropFrameSequence::Update(dt);
    // The base update moves the playhead when the prop animates, so it is put back; FrameIndexAt
    // clamps 1.0 to the last frame.
    SetPlayhead(kLastFrame);
}

void CPropDecal::DrawEditor() {
    CProp::DrawEditor();
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    const ListIndex sequence = GetActiveSequence();
    const bool shown = sequence != 0 || hooks.IsBoundsDisplayOn() || hooks.IsLevelEditorOpen();
    if (!shown || hooks.GetEditingTool() != kAlignmentTool)
        return;
    FPoint at;
    GetCurrentPosition(at);
    ColorValue tint = SitsOnWholePixels(GetInitialAngle(), GetScale(), at)
                          ? ColorValue(50, 180, 50)
                          : ColorValue(240, 50, 50);
    tint.Set(tint.GetRed(), tint.GetGreen(), tint.GetBlue(), GetEditorSelectionPulse());
    DrawSequenceAtFraction(sequence, kLastFrame, at.x, at.y, GetInitialAngle(), GetScale(), tint,
                           CBlitXParams::kAdditive);
}
