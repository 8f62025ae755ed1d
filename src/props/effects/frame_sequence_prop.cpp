/*
 * Shows one frame of a library sequence, chosen by a playhead that runs from 0 to 1 across the
 * sequence. Update advances the playhead and marks the prop's area when the visible frame changes;
 * Draw and the editor's hit test turn the same playhead into a frame. Each of them asks
 * GetActiveSequence whether the main or the alternate sequence applies. The reading and preparing
 * methods let a caller get the main sequence ready before it is drawn.
 */
#include "props/effects/frame_sequence_prop.h"

#include <algorithm>
#include <cmath>

#include "frames/frame.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/color_property.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop_plugin_hooks.h"
#include "script/expression.h"
#include "script/expression_value.h"
#include "shapes/blits/transformed_blit.h"

PARVEL_REGISTER(CPropFrameSequence, 1.0f) {
    r.Float<&Self::m_InitialAngle>("Initial Angle").Default(0).Units("degrees");
    r.Float<&Self::m_InitialScale>("Initial Scale").Default(1.0f);
    r.ListItem<&Self::m_FrameSequence>("Frame Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_AlternateFrameSequence>("Alternate Frame Sequence", GetSequenceLibrary);
    r.Object<&Self::m_UseAlternateIf>("Use Alternate If");
    r.Bool<&Self::m_RecordForGhost>("Record For Ghost").Default(false);
    r.Bool<&Self::m_ShouldAnimate>("Should Animate").Default(false);
    r.Color<&Self::m_Color>("Color").Default(255, 255, 255, 255).WithAlpha();
    r.Bool<&Self::m_DeleteWhenDone>("Delete When Done").Default(false);
}

namespace {

// The selection highlight: green where the frame sits on whole pixels, red where it is resampled.
const ColorValue kOnPixelsTint(50, 180, 50);
const ColorValue kResampledTint(240, 50, 50);

CSequence* LibrarySequence(ListIndex index) {
    return static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(index));
}

bool IsAmplifyLight(const CSequence& sequence) {
    const int amplify = GetBlitTypeList().Find("Blend Amplify Light");
    // Find answers a negative number when the list lacks the blit type; without this test the cast
    // would turn it into a large index.
    return amplify >= 0 && sequence.GetBlitTypeIndex() == static_cast<ListIndex>(amplify);
}

bool SitsOnWholePixels(float angle, float scale, const FPoint& position) {
    const float quarterTurns = angle / 90.0f;
    return scale == 1.0f && quarterTurns == std::floor(quarterTurns) &&
           position.x == std::floor(position.x) && position.y == std::floor(position.y);
}

}  // namespace

CPropFrameSequence::CPropFrameSequence() = default;
CPropFrameSequence::~CPropFrameSequence() = default;

// The condition is evaluated on every call, so the answer can change between calls. Draw asks once
// and uses that answer for both the frame and its highlight.
ListIndex CPropFrameSequence::GetActiveSequence() const {
    if (m_UseAlternateIf != nullptr) {
        CExpressionValue value;
        CExpression::EvaluateImmediately(m_UseAlternateIf.get(), value,
                                         const_cast<CPropFrameSequence*>(this), 0);
        if (value.IsTrue())
            return m_AlternateFrameSequence;
    }
    return m_FrameSequence;
}

void CPropFrameSequence::SetAnimated(bool animate, bool deleteWhenDone) {
    m_ShouldAnimate = animate;
    m_DeleteWhenDone = deleteWhenDone;
}

uint32_t CPropFrameSequence::FrameIndexAt(float playhead, uint32_t frameCount) {
    // With 8 frames, 0.5 gives frame 4, and 1.0 gives 8, which is clamped to 7. The count must be
    // at least 1, because count - 1 is unsigned and would wrap at zero; callers test for that
    // first.
    const float index = std::floor(static_cast<float>(frameCount) * playhead);
    return static_cast<uint32_t>(std::clamp(index, 0.0f, static_cast<float>(frameCount - 1)));
}

void CPropFrameSequence::Update(float dt) {
    // A prop that does not animate gets null here and skips the whole advance, so its playhead
    // stays where it was set.
    const CSequence* sequence = m_ShouldAnimate ? LibrarySequence(GetActiveSequence()) : nullptr;
    // A sequence without frames has no length to advance through.
    if (sequence != nullptr && sequence->GetFrameCount() > 0) {
        const uint32_t count = sequence->GetFrameCount();
        // The step is a share of the whole sequence: 10 frames per second for 0.1 seconds is one
        // frame, or 0.05 of a 20-frame sequence.
        float playhead =
            m_Playhead + sequence->GetFramesPerSecond() * dt / static_cast<float>(count);
        const bool wrapped = playhead >= 1.0f;
        if (wrapped)
            playhead = std::fmod(playhead, 1.0f);
        // A single frame never changes its index, yet its one pass still ends when it wraps.
        const bool finished = wrapped && m_DeleteWhenDone;
        if (FrameIndexAt(m_Playhead, count) != FrameIndexAt(playhead, count) || finished) {
            // The area is marked before and after the playhead moves, because the old and new
            // frames may cover different places.
            MarkDrawAreaDirty();
            if (finished)
                MarkForDeletion();
            m_Playhead = playhead;
            MarkDrawAreaDirty();
        }
        // Stored even when the frame stays the same; otherwise steps shorter than one frame would
        // be lost and the animation would stand still.
        m_Playhead = playhead;
    }
    CProp::Update(dt);
}

// Index 0 means no sequence, so there is nothing to read. This method and the next three look at
// the main sequence only and do not evaluate the alternate's condition.
void CPropFrameSequence::ReadFrameSequence() const {
    if (m_FrameSequence != 0 && !GetSequenceLibrary().IsReadWhole(m_FrameSequence))
        (void)GetSequenceLibrary().ReadWhole(m_FrameSequence);
}

bool CPropFrameSequence::ReadFrameSequenceInPieces() const {
    // No sequence counts as finished, so a caller that repeats this until it answers true does not
    // wait for nothing.
    return m_FrameSequence == 0 || GetSequenceLibrary().ReadWholeInPieces(m_FrameSequence);
}

bool CPropFrameSequence::IsFrameSequenceReadWhole() const {
    return m_FrameSequence == 0 || GetSequenceLibrary().IsReadWhole(m_FrameSequence);
}

bool CPropFrameSequence::PrepareFramesForDrawing() const {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (m_FrameSequence == 0 || !library.IsReadWhole(m_FrameSequence))
        return false;
    CSequence* sequence = library.GetByIndex(m_FrameSequence);
    // Returns at the first frame for which PrepareForTransformedBlits answers true, so one call
    // handles at most one such frame and the work can be spread over several calls. False does not
    // prove that the frames are ready: it is also the answer for a sequence not yet read whole.
    for (std::uint32_t i = 0; sequence != nullptr && i < sequence->GetFrameCount(); ++i)
        if (CFrame* frame = sequence->GetFrame(i);
            frame != nullptr && PrepareForTransformedBlits(*frame))
            return true;
    return false;
}

void CPropFrameSequence::Draw() {
    if (IsMarkedForDeletion())
        return;
    const ListIndex active = GetActiveSequence();
    // The library's first entry stands for "no sequence": only the editor shows it.
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    if (active == 0 && !hooks.IsLevelEditorOpen() && !hooks.IsEditorOverlayHeld())
        return;
    const CSequence* sequence = LibrarySequence(active);
    uint32_t options = 0;
    // This blend is drawn additively, and the highlight below gets the same options so that it
    // blends as the frame does.
    if (sequence != nullptr && IsAmplifyLight(*sequence))
        options = CBlitXParams::kAdditive;
    FPoint position;
    GetCurrentPosition(position);
    DrawSequenceAtFraction(active, m_Playhead, position.x, position.y, m_InitialAngle,
                           m_InitialScale, m_Color, options);
    if (IsSelected() && GetEditorSelectionPulse() > 0)
        DrawSelectionHighlight(active, position, options);
    if (GetPropPluginHooks().HasToolTip(*this))
        GetPropPluginHooks().DrawToolTip(*this);
}

void CPropFrameSequence::DrawSelectionHighlight(ListIndex sequence, const FPoint& position,
                                                uint32_t options) {
    ColorValue tint = SitsOnWholePixels(m_InitialAngle, m_InitialScale, position) ? kOnPixelsTint
                                                                                  : kResampledTint;
    // The pulse replaces the tint's alpha, so the highlight brightens and dims over the frame
    // already drawn.
    tint.Set(tint.GetRed(), tint.GetGreen(), tint.GetBlue(), GetEditorSelectionPulse());
    DrawSequenceAtFraction(sequence, m_Playhead, position.x, position.y, m_InitialAngle,
                           m_InitialScale, tint, options);
}

bool CPropFrameSequence::HitTestEditorPoint(const IPoint& point) const {
    const CSequence* sequence = LibrarySequence(GetActiveSequence());
    const CFrame* frame = nullptr;
    if (sequence != nullptr && sequence->GetFrameCount() > 0)
        frame = sequence->GetFrame(FrameIndexAt(m_Playhead, sequence->GetFrameCount()));
    // A zero scale would divide by zero below, so such a prop is left to the base's test.
    if (frame != nullptr && m_InitialScale != 0) {
        // The point taken back into the frame's own pixels: unturned, unscaled, from its origin.
        FPoint position;
        GetCurrentPosition(position);
        // The angle is negated to undo the prop's turn. At angle 0 and scale 2, a point 10 pixels
        // right of the position gives fx 5; with an origin x of -8 that is column 13 of the frame.
        const float radians = -m_InitialAngle * 3.14159265f / 180.0f;
        const float dx = static_cast<float>(point.x) - position.x;
        const float dy = static_cast<float>(point.y) - position.y;
        const float fx = (dx * std::cos(radians) - dy * std::sin(radians)) / m_InitialScale;
        const float fy = (dx * std::sin(radians) + dy * std::cos(radians)) / m_InitialScale;
        const float px = fx - static_cast<float>(frame->GetOriginX());
        const float py = fy - static_cast<float>(frame->GetOriginY());
        // The right and bottom limits are excluded: a frame 16 wide accepts 0 up to, but not
        // including, 16.
        if (px >= 0 && py >= 0 && px < static_cast<float>(frame->GetWidth()) &&
            py < static_cast<float>(frame->GetHeight()))
            return true;
    }
    // A miss on the frame is not final: the base test still decides, as it does when there is no
    // frame.
    return CProp::HitTestEditorPoint(point);
}

// Makes an effect that plays once where the given prop stands and then deletes itself. Returns
// null when there is no current layout. The effect is handed to the layout, so the returned
// pointer is borrowed and should not be kept beyond the single pass.
CPropFrameSequence* SpawnFrameSequenceAtProp(const CProp& prop, const char* layerName,
                                             ListIndex sequence) {
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (layout == nullptr)
        return nullptr;
    auto effect = std::make_unique<CPropFrameSequence>();
    // Must come before the setters: animation and deletion both default to false, so a later reset
    // would undo them.
    effect->ResetToDefaults();
    FPoint position;
    prop.GetCurrentPosition(position);
    effect->SetCurrentPosition(position);
    effect->SetFrameSequence(sequence);
    effect->SetAnimated(true, true);
    return static_cast<CPropFrameSequence*>(layout->AddPropToLayer(std::move(effect), layerName));
}
