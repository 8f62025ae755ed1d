/*
 * Keeps a prop's positions, flags and selection countdown, and passes movement, particles, tool
 * tips and the sequence player on to the plug-in hooks, with a fallback where a plug-in has no
 * answer. Sequence drawing runs from a fraction or an index to a frame, then to the screen, and
 * last to RecordBlit for ghosts. MarkAreaOf runs the same drawing code with the screen set to mark
 * only, and a flag shared across the file tells RecordBlit to ignore that pass. In a frame,
 * RunScript has to come before anything that compares the stored position with the current one,
 * since it takes the stored one.
 */
#include "props/prop.h"

#include <algorithm>
#include <cmath>

#include "foundation/system/tick_count.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/comment_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop_plugin_hooks.h"
#include "script/script.h"
#include "script/script_property.h"
#include "shapes/blits/transformed_blit.h"

namespace {

// The editor keeps icons this far inside the screen, so that a prop placed off it can be seen.
constexpr int32_t kEditorIconMargin = 24;  // pixels
// Half the side of the box that a marquee must touch to take the prop.
constexpr int32_t kEditorBoxHalfSide = 20;  // pixels
// The squared radius of a click on the icon (26 pixels).
constexpr int32_t kEditorHitRadiusSquared = 26 * 26;
// The selection lasts for this many update steps unless the editor marks it again.
constexpr int32_t kSelectionSteps = 2;
// The pulse of a selected item's highlight: radians per millisecond.
constexpr float kPulseRate = 0.004f;

// Set while MarkDrawAreaDirty re-runs a Draw.
bool MarkingDrawArea = false;

// Gives null for a missing screen and for one of another kind. The class check is what makes the
// static_cast valid.
CDirtyRectFrame* GetDirtyScreen() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr || !screen->IsKindOf(CDirtyRectFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CDirtyRectFrame*>(screen);
}

// Relies on the default floating-point rounding mode: 2.5 becomes 2, 3.5 becomes 4.
int32_t RoundHalfToEven(float value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

CSequence* FindSequence(uint32_t sequenceIndex) {
    CSequenceLibrary& library = GetSequenceLibrary();
    // An index past the end gives null instead of reaching the library, so callers need only the
    // null check.
    if (sequenceIndex >= library.GetCount())
        return nullptr;
    return library.GetByIndex(sequenceIndex);
}

CFrame* FindIconFrame(const char* sequenceName) {
    CSequenceLibrary& library = GetSequenceLibrary();
    const int index = library.Find(sequenceName);
    // Has to come before the cast below, which would turn a negative index into a huge unsigned
    // one.
    if (index < 0)
        return nullptr;
    CSequence* sequence = library.GetByIndex(static_cast<uint32_t>(index));
    return sequence != nullptr ? sequence->GetFrame(0) : nullptr;
}

}  // namespace

PARVEL_REGISTER(CProp, 1.0f) {
    r.String<&Self::m_Name>("Name");
    r.IntPoint<&Self::m_InitialPosition>("Initial Position")
        .Default(kDefaultInitialPosition.x, kDefaultInitialPosition.y);
}

void RegisterPropProperties() {
    RegisterPointerToBeNulledProperties();
    RegisterCommentProperty();
    AttachScriptProperty(*CProp::SGetClassInfo());
}

CProp::CProp() = default;
CProp::~CProp() = default;

bool CProp::UsesObjectIds() const {
    return GetPropPluginHooks().IsMemberOfGroup(*this);
}

bool CProp::IsMarkingDrawArea() {
    return MarkingDrawArea;
}

void CProp::MarkDrawAreaDirty() {
    // Draw is virtual, so the area marked is the one that the prop's own class draws.
    MarkAreaOf([this] { Draw(); });
}

void CProp::MarkAreaOf(const std::function<void()>& draw) {
    if (!GetPlayfieldHooks().IsPlayMode())
        return;
    CDirtyRectFrame* screen = GetDirtyScreen();
    if (screen == nullptr)
        return;
    // Mode, targets and flag are all saved and put back, so a drawing that itself marks an area
    // returns to the outer pass still marking, not to normal drawing.
    const CDirtyRectFrame::DrawMode savedMode = screen->GetDrawMode();
    const uint32_t savedTargets = screen->SetDirtyTargets(CDirtyRectFrame::kOwnAndEveryBuffer);
    screen->SetDrawMode(CDirtyRectFrame::DrawMode::kMarkOnly);
    const bool wasMarking = MarkingDrawArea;
    MarkingDrawArea = true;
    draw();
    MarkingDrawArea = wasMarking;
    screen->SetDrawMode(savedMode);
    screen->SetDirtyTargets(savedTargets);
}

void CProp::Activate() {
    if (CScript* script = GetPropScript(this))
        script->Restart();
}

void CProp::HandleInput(const CMessage& /*message*/) {}

// Without a movement position the prop stands at its initial one, so a prop that was never moved
// follows changes to the initial position.
void CProp::GetCurrentPosition(FPoint& out) const {
    if (!GetPropPluginHooks().GetMovementPosition(*this, out))
        GetInitialPosition(out);
}

// Moves the prop for play only: the initial position, which is the saved one, and the stored one
// stay as they are.
void CProp::SetCurrentPosition(const FPoint& position) {
    GetPropPluginHooks().SetMovementPosition(*this, position);
}

void CProp::SetCurrentPositionInt(const IPoint& position) {
    SetCurrentPosition(FPoint{static_cast<float>(position.x), static_cast<float>(position.y)});
}

void CProp::GetInitialPosition(FPoint& out) const {
    out = FPoint{static_cast<float>(m_InitialPosition.x), static_cast<float>(m_InitialPosition.y)};
}

const IPoint* CProp::GetPositionInt() const {
    return &m_InitialPosition;
}

// Given (10.5, 7.2), the initial position becomes (10, 7) while the stored one keeps the
// fractions. A position held by the movement plug-in is not changed here.
void CProp::SetPosition(const FPoint& position) {
    m_InitialPosition = IPoint{RoundHalfToEven(position.x), RoundHalfToEven(position.y)};
    m_StoredPosition = position;
}

void CProp::SetPositionInt(const IPoint& position) {
    m_InitialPosition = position;
    m_StoredPosition = FPoint{static_cast<float>(position.x), static_cast<float>(position.y)};
}

void CProp::StoreCurrentPosition() {
    GetCurrentPosition(m_StoredPosition);
}

void CProp::GetPositionF(FPoint& out) const {
    out = m_StoredPosition;
}

void CProp::RunScript(float dt) {
    // Taken before the script runs, so a move made by the script already counts as movement of
    // this frame, which the circle tests of polygon props depend on.
    StoreCurrentPosition();
    if (CScript* script = GetPropScript(this))
        script->Run(this, dt);
}

void CProp::Update(float dt) {
    GetPropPluginHooks().UpdatePlugins(*this, dt);
}

void CProp::UpdateCachedFrame(float /*dt*/) {}

void CProp::UpdateParticles(float dt) {
    GetPropPluginHooks().UpdateParticles(*this, dt);
}

void CProp::OnPlayfieldShown() {}
void CProp::OnPlayfieldHidden() {}

void CProp::Draw() {
    GetPropPluginHooks().DrawSequencePlayer(*this);
}

void CProp::DrawOverlay() {
    GetPropPluginHooks().DrawToolTip(*this);
}

void CProp::DrawEditor() {
    // Derived props may call this as part of their own editor drawing; it then adds nothing unless
    // the level editor is open.
    if (!GetPlayfieldHooks().IsLevelEditorOpen())
        return;
    const bool selected = IsSelected();
    DrawEditorIcon(FindIconFrame(selected ? "PropSelectedIcon" : "PropIcon"));
    if (selected)
        GetPropPluginHooks().DrawToolTip(*this);
}

// Only sets a bit, and nothing in this class clears it again. The object stays usable until its
// owner deletes it.
void CProp::MarkForDeletion() {
    m_Flags |= kMarkedForDeletion;
}

bool CProp::IsMarkedForDeletion() const {
    return (m_Flags & kMarkedForDeletion) != 0;
}

// A marked prop can stay alive for a while, until its particles have run out.
bool CProp::CanBeDeleted() const {
    return GetPropPluginHooks().HaveParticlesFinished(*this);
}

bool CProp::IsLayerTransferRequested() const {
    return (m_Flags & kLayerTransferRequested) != 0;
}

void CProp::RequestLayerTransfer() {
    m_Flags |= kLayerTransferRequested;
}

bool CProp::IsHidden() const {
    return (m_Flags & kHidden) != 0;
}

void CProp::SetHidden(bool hidden) {
    // Setting the same state again returns early, so it costs no marking pass.
    if (hidden == IsHidden())
        return;
    // The marking draws the prop itself, not through its layer, so it marks either way.
    MarkDrawAreaDirty();
    // Changes only its own bit: flags of 5 become 1 when the prop is shown again, and a pending
    // deletion survives.
    m_Flags = hidden ? m_Flags | kHidden : m_Flags & ~uint32_t{kHidden};
}

bool CProp::IsSelected() const {
    return m_SelectionCountdown > 0;
}

// The count goes from 2 to 1 on the first tick, still selected, and to 0 on the second. One tick
// between two marks therefore does not make the selection flicker.
void CProp::MarkSelected() {
    m_SelectionCountdown = kSelectionSteps;
}

void CProp::TickSelection() {
    if (m_SelectionCountdown > 0)
        --m_SelectionCountdown;
}

// On an 800 x 600 screen x stays within 24 to 776 and y within 24 to 576, so (-50, 300) becomes
// (24, 300). std::clamp needs its lower bound not above the upper one, so the screen must be at
// least 48 pixels each way.
IPoint CProp::GetEditorClampedPosition() const {
    int32_t width = 800;
    int32_t height = 600;
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
        width = static_cast<int32_t>(screen->GetWidth());
        height = static_cast<int32_t>(screen->GetHeight());
    }
    return IPoint{std::clamp(m_InitialPosition.x, kEditorIconMargin, width - kEditorIconMargin),
                  std::clamp(m_InitialPosition.y, kEditorIconMargin, height - kEditorIconMargin)};
}

bool CProp::IsNearScreenEdge(std::int32_t margin) const {
    int32_t width = 800;
    int32_t height = 600;
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
        width = static_cast<int32_t>(screen->GetWidth());
        height = static_cast<int32_t>(screen->GetHeight());
    }
    const IPoint at = m_InitialPosition;
    // The margin itself is not near: with 24 on a width of 800, x = 24 and x = 776 give false, 23
    // and 777 give true. With that margin the answer is true just when the clamped position
    // differs from the initial one.
    return at.x < margin || at.y < margin || at.x > width - margin || at.y > height - margin;
}

bool CProp::IntersectsEditorRect(const IRect& rect) const {
    const IPoint p = GetEditorClampedPosition();
    // Edges that merely meet do not count: with the icon at x = 100 the box ends at 120, so a
    // rectangle starting at 119 takes it and one starting at 120 does not. The rectangle must have
    // left <= right and top <= bottom.
    return p.x + kEditorBoxHalfSide > rect.left && p.x - kEditorBoxHalfSide < rect.right &&
           p.y + kEditorBoxHalfSide > rect.top && p.y - kEditorBoxHalfSide < rect.bottom;
}

bool CProp::HitTestEditorPoint(const IPoint& point) const {
    const IPoint p = GetEditorClampedPosition();
    const int64_t dx = point.x - p.x;
    const int64_t dy = point.y - p.y;
    // Compares squares to avoid a root. The limit is exclusive: an offset of (10, 24) gives 676
    // and misses, (10, 23) gives 629 and hits.
    return dx * dx + dy * dy < kEditorHitRadiusSquared;
}

void CProp::Rotate(float /*degrees*/) {}

float CProp::GetScale() const {
    return 1.0f;
}

void CProp::AddScale(float /*scale*/) {}

void CProp::SetVelocity(const FPoint& velocity) {
    GetPropPluginHooks().SetMovementVelocity(*this, velocity);
}

// A prop without movement reports zero velocity, so out is set in either case.
void CProp::GetVelocity(FPoint& out) const {
    if (!GetPropPluginHooks().GetMovementVelocity(*this, out))
        out = FPoint{};
}

void CProp::StopMoving() {
    SetVelocity(FPoint{});
}

void CProp::OnSequenceFinished(bool /*finished*/) {}

Polygon2D* CProp::GetPolygon() {
    return GetPropPluginHooks().GetParticlePolygon(*this);
}

void CProp::SetPolygon(const Polygon2D& polygon) {
    GetPropPluginHooks().SetParticlePolygon(*this, polygon);
}

// The fallback is the initial position, not the current one, so without a particle anchor it does
// not follow a moving prop. An override of GetPositionInt must not return null, as the result is
// dereferenced.
IPoint CProp::GetEffectAnchor() const {
    IPoint anchor;
    if (GetPropPluginHooks().GetParticleAnchor(*this, anchor))
        return anchor;
    return *GetPositionInt();
}

bool CProp::GetGhostFlag() const {
    return false;
}

bool CProp::IsRecordedForGhost() const {
    return true;
}

// Sets a global that keeps its value afterwards. Both blitting methods call this right before they
// draw, so an override can choose the setting for its own blits.
void CProp::BeforeBlit() {
    SmoothBlitPropSwitch = 1;
}

void CProp::DrawSequenceFrame(uint32_t sequenceIndex, uint32_t frameIndex, float x, float y,
                              float angle, float scale, const ColorValue& colour,
                              uint32_t blitOptions) {
    CSequence* sequence = FindSequence(sequenceIndex);
    if (sequence == nullptr || frameIndex >= sequence->GetFrameCount())
        return;
    CFrame* frame = sequence->GetFrame(frameIndex);
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (frame == nullptr)
        return;
    BeforeBlit();
    if (screen != nullptr) {
        CBlitXParams blit(frame, x, y, angle, scale, scale, colour, blitOptions, 0, 0);
        screen->DrawRenderable(blit);
    }
    // Runs even without a screen: a ghost recording depends on the prop having a valid frame, not
    // on pixels being drawn.
    RecordBlit(sequenceIndex, frameIndex, x, y, angle, scale, colour, blitOptions);
}

void CProp::BlitSequenceFrame(uint32_t sequenceIndex, CFrame* frame, float x, float y, float angle,
                              float scale, const ColorValue& colour, uint32_t blitOptions,
                              TransformedSpanCache* spans) {
    if (frame == nullptr)
        return;
    BeforeBlit();
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
        CBlitXParams blit(frame, x, y, angle, scale, scale, colour, blitOptions, 0, 0);
        // The cache belongs to the caller and may be null. It has to stay alive through the
        // drawing call.
        blit.m_SpanCache = spans;
        screen->DrawRenderable(blit);
    }
    // The caller passes a frame pointer but a recording needs an index, so the frame is searched
    // for in its sequence. Index 0 stands if the sequence or the frame is not found.
    uint32_t frameIndex = 0;
    if (CSequence* sequence = FindSequence(sequenceIndex)) {
        for (uint32_t i = 0; i < sequence->GetFrameCount(); ++i) {
            if (sequence->GetFrame(i) == frame) {
                frameIndex = i;
                break;
            }
        }
    }
    RecordBlit(sequenceIndex, frameIndex, x, y, angle, scale, colour, blitOptions);
}

void CProp::DrawSequenceAtFraction(uint32_t sequenceIndex, float fraction, float x, float y,
                                   float angle, float scale, const ColorValue& colour,
                                   uint32_t blitOptions) {
    CSequence* sequence = FindSequence(sequenceIndex);
    // An empty sequence has to leave here, since the clamp below would otherwise get an upper
    // bound of -1.
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return;
    const float count = static_cast<float>(sequence->GetFrameCount());
    // With 8 frames, a fraction of 0.5 gives frame 4. 1.0 gives 8, clamped to the last frame 7,
    // and a negative fraction gives frame 0.
    const float index = std::clamp(std::floor(count * fraction), 0.0f, count - 1.0f);
    DrawSequenceFrame(sequenceIndex, static_cast<uint32_t>(index), x, y, angle, scale, colour,
                      blitOptions);
}

void CProp::RecordBlit(uint32_t sequenceIndex, uint32_t frameIndex, float x, float y, float angle,
                       float scale, const ColorValue& colour, uint32_t blitOptions) const {
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    // Outlines are left out through IsRecordedForGhost, which polygon props override to return
    // false.
    if (!hooks.IsGhostRecording() || !IsRecordedForGhost())
        return;
    // Marking the draw area re-runs Draw without drawing: that is no blit to record.
    if (MarkingDrawArea)
        return;
    hooks.RecordSequenceBlit(RecordedSequenceBlit{GetGhostFlag(), sequenceIndex, frameIndex, x, y,
                                                  angle, scale, colour.GetPixel32(), blitOptions});
}

void CProp::DrawEditorIcon(CFrameInterface* icon) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr || icon == nullptr)
        return;
    const CBlitType* blitType = FindBlitType("Normal");
    if (blitType == nullptr)
        return;
    const IPoint clamped = GetEditorClampedPosition();
    // The positions also differ within 24 pixels of an edge, so a prop at x = 10 shows two icons
    // joined by a short line. The blit at the true position follows in either case.
    if (clamped != m_InitialPosition) {
        // A translucent white line to the true position of a prop placed off screen.
        screen->DrawSmoothLine(static_cast<float>(m_InitialPosition.x),
                               static_cast<float>(m_InitialPosition.y),
                               static_cast<float>(clamped.x), static_cast<float>(clamped.y),
                               ColorValue(255, 255, 255, 128), 1.0f);
        screen->BlitAt(*icon, clamped.x, clamped.y, *blitType);
    }
    screen->BlitAt(*icon, m_InitialPosition.x, m_InitialPosition.y, *blitType);
}

int GetEditorSelectionPulse() {
    const float t = static_cast<float>(GetTickCountMs());
    // The cosine is stretched to run from 1 down to -3 and the part below zero is cut off. The
    // highlight peaks at 255, falls to 0 where the cosine reaches 0.5, about 262 ms later, and
    // stays dark for two thirds of each period of roughly 1571 ms.
    const float pulse = (2.0f * std::cos(kPulseRate * t) - 1.0f) * 255.0f;
    return pulse > 0 ? static_cast<int>(pulse) : 0;
}
