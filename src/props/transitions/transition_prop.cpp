/*
 * Captures two pictures of a screen rectangle, runs a transition between them in a private
 * destination frame, and copies that frame to the screen. Markers fill the frames from their own
 * Draw and then remove themselves. The transition prop starts its run from Draw once it is armed
 * and both frames exist, while its Update advances the run and times the way back and the loops. A
 * script statement can arm the prop, and another can hide layers between snapshots.
 */
#include "props/transitions/transition_prop.h"

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/transitions/transition_pixels.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr std::int32_t kCaptionGap = 2;  // pixels between an editor icon and its caption
constexpr const char* kCaptionFont = "EditorComboBox";
const ColorValue kOpaqueWhite(255, 255, 255, 255);

const StaticTableRecord kWhichFrameNames[] = {
    {static_cast<uint32_t>(TransitionFrame::kA), "A Frame", nullptr},
    {static_cast<uint32_t>(TransitionFrame::kB), "B Frame", nullptr},
    {0, nullptr, nullptr},
};

// Null when the name is unknown or the sequence has no frames, so callers must check before
// drawing.
CFrame* CurrentSequenceFrame(const char* sequenceName) {
    CSequenceLibrary& library = GetSequenceLibrary();
    const int index = library.Find(sequenceName);
    if (index < 0)
        return nullptr;
    const CSequence* sequence = library.GetByIndex(static_cast<ListIndex>(index));
    return sequence != nullptr && sequence->GetFrameCount() > 0 ? sequence->GetFrameForClock()
                                                                : nullptr;
}

// The editor's picture of a prop: the current frame of the sequence at the prop, unscaled, with
// the caption centred below it.
void DrawEditorPicture(const CProp& prop, const char* sequenceName, const DString& caption) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    FPoint position;
    prop.GetCurrentPosition(position);
    CFrame* icon = CurrentSequenceFrame(sequenceName);
    // Without an icon the caption hangs from the prop's own position. With the prop at y 100 and
    // an icon whose rectangle ends at 32, the text goes to 100 + 32 + 2 = 134.
    float bottom = position.y;
    if (icon != nullptr) {
        CBlitXParams blit(icon, position.x, position.y, 0, 1, 1, kOpaqueWhite, 0, 0, 0);
        (void)screen->DrawRenderable(blit);
        bottom += static_cast<float>(icon->GetRect().bottom);
    }
    CFontLibrary& fonts = GetFontLibrary();
    const int font = fonts.Find(kCaptionFont);
    CFont* captionFont = font >= 0 ? fonts.GetByIndex(static_cast<ListIndex>(font)) : nullptr;
    if (captionFont != nullptr)
        captionFont->DrawText(*screen, static_cast<std::int32_t>(position.x),
                              static_cast<std::int32_t>(bottom) + kCaptionGap, caption,
                              kAlignCenter);
}

}  // namespace

VirtualArray& GetTransitionFrameList() {
    static StaticTableArray list(kWhichFrameNames);
    return list;
}

PARVEL_REGISTER(CPropABTransition, 2.0f) {
    r.Object<&Self::m_Transition>("Transition");
    r.IntPoint<&Self::m_UpperLeftPoint>("Upper Left Point");
    r.IntPoint<&Self::m_LowerRightPoint>("Lower Right Point").Default(400, 300);
    r.Bool<&Self::m_ShouldWaitForTrigger>("Should Wait For Trigger").Default(false);
    r.Bool<&Self::m_ShouldTransitionReverse>("Should Transition Reverse").Default(false);
    r.Float<&Self::m_TimeBetweenTransitionReverse>("Time Between Transition Reverse");
    r.Bool<&Self::m_ShouldTransitionLoop>("Should Transition Loop").Default(false);
    r.Float<&Self::m_TimeBetweenTransitionLoops>("Time Between Transition Loops");
}

PARVEL_REGISTER(CPropABTransitionMarker, 1.0f) {
    r.String<&Self::m_ABTransitionPropName>("A B Transition Prop Name");
    r.ListItem<&Self::m_WhichFrame>("Which Frame", GetTransitionFrameList).Default("A Frame");
}

PARVEL_REGISTER(CStatementTriggerABTransition, 1.0f) {
    r.String<&Self::m_ABTransitionPropName>("A B Transition Prop Name");
}

PARVEL_REGISTER(CStatementHideLayer, 1.0f) {
    r.String<&Self::m_LayerName>("Layer Name");
}

CPropABTransition::CPropABTransition() = default;
CPropABTransition::~CPropABTransition() = default;

// CaptureFrame creates frames only with a positive size, so a width above 0 serves as the sign
// that a snapshot was taken.
bool CPropABTransition::HasFrames() const {
    return m_FrameA.GetWidth() > 0 && m_FrameB.GetWidth() > 0;
}

void CPropABTransition::CaptureFrame(TransitionFrame which) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    // Corners (100, 50) and (500, 350) give a frame of 400 by 300; the lower right corner itself
    // lies outside it.
    const std::int32_t width = m_LowerRightPoint.x - m_UpperLeftPoint.x;
    const std::int32_t height = m_LowerRightPoint.y - m_UpperLeftPoint.y;
    // A rectangle turned inside out holds nothing to capture.
    if (screen == nullptr || width <= 0 || height <= 0)
        return;
    CFrame& target = which == TransitionFrame::kB ? m_FrameB : m_FrameA;
    // The depth must be 32 bits: PixelRows32 gives an empty view for any other, and the alpha loop
    // below would then do nothing.
    target.Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 32);
    IRect source{m_UpperLeftPoint.x, m_UpperLeftPoint.y, m_LowerRightPoint.x, m_LowerRightPoint.y};
    IRect placed{0, 0, width, height};
    (void)target.Blit(*screen, source, placed, NormalBlitType);
    // The screen's fourth byte means nothing; the transitions blend by it, so it must be opaque.
    const PixelRows32 pixels(target);
    for (std::int32_t y = 0; y < pixels.height; ++y)
        for (std::int32_t x = 0; x < pixels.width; ++x)
            pixels.At(x, y)[3] = 255;
    // Copied after the alpha loop, so that the destination starts out opaque too.
    if (which == TransitionFrame::kA)
        m_Destination.CopyFrom(m_FrameA);
}

void CPropABTransition::Trigger() {
    // Draw calls this every time, so a started run must not begin again. When a snapshot is still
    // missing, m_Started stays false and a later call can succeed.
    if (m_Started || m_Transition == nullptr || !HasFrames())
        return;
    m_Started = true;
    m_Transition->Start(&m_FrameA, &m_FrameB);
}

// Calls Start directly, because Trigger refuses once m_Started is set.
void CPropABTransition::RestartCycle() {
    m_CycleTimer = 0;
    // With the way back enabled the runs alternate: A to B, B to A, A to B. Without it this is
    // false each time and every run goes from A to B.
    const bool backwards = m_Forward && m_ShouldTransitionReverse;
    const CFrame& from = backwards ? m_FrameB : m_FrameA;
    const CFrame& to = backwards ? m_FrameA : m_FrameB;
    // Set only after the choice above, which needs the direction of the run that has just ended.
    m_Forward = !backwards;
    // The transitions that repaint only what changes start from what the destination shows.
    m_Destination.BlitAt(from, 0, 0, NormalBlitType);
    if (m_Transition != nullptr)
        m_Transition->Start(&from, &to);
}

void CPropABTransition::Activate() {
    CProp::Activate();
    // Overwrites any earlier Arm, so a prop that waits for its trigger must be armed after its
    // activation.
    m_Armed = !m_ShouldWaitForTrigger;
}

void CPropABTransition::Update(float dt) {
    CProp::Update(dt);
    // The run is started by Draw, so no transition time passes before the first picture can be
    // painted.
    if (m_Transition == nullptr || !m_Started || !m_Armed)
        return;
    if (!m_Transition->IsDone() && HasFrames())
        m_Transition->Update(dt);
    // Checked again because the Update above may just have ended the run. With neither a loop nor
    // a way back, the prop rests here and Draw goes on showing the end.
    if (!m_Transition->IsDone() || !(m_ShouldTransitionLoop || m_ShouldTransitionReverse))
        return;
    // The step that ends a run already counts towards the wait, so with a wait of 0 the next run
    // starts in the same Update.
    m_CycleTimer += dt;
    float wait = 0;
    // With a reverse wait of 1 s and a loop wait of 3 s, the order is A to B, 1 s, B to A, 3 s,
    // then A to B again. Without the way back, the loop wait follows each run.
    if (m_Forward && m_ShouldTransitionReverse)
        wait = m_TimeBetweenTransitionReverse;
    else if (m_ShouldTransitionLoop)
        wait = m_TimeBetweenTransitionLoops;
    if (m_CycleTimer < wait)
        return;
    // The way back without a loop ends the cycle.
    if (!m_Forward && !m_ShouldTransitionLoop)
        return;
    RestartCycle();
}

void CPropABTransition::Draw() {
    CProp::Draw();
    // Until the prop is armed and has both frames it paints nothing, leaving what is below it in
    // view.
    if (m_Transition == nullptr || !HasFrames() || !m_Armed)
        return;
    Trigger();
    // The destination is not cleared between draws, since some transitions add to what they
    // painted before. The screen is redrawn from it in full each time.
    m_Transition->Draw(m_Destination);
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        screen->BlitAt(m_Destination, m_UpperLeftPoint.x, m_UpperLeftPoint.y, NormalBlitType);
}

void CPropABTransition::DrawEditor() {
    CProp::DrawEditor();
    if (!GetPlayfieldHooks().IsLevelEditorOpen())
        return;
    DrawEditorPicture(*this, "ABTransition", GetName());
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        screen->DrawRectOutlineLTRB(m_UpperLeftPoint.x, m_UpperLeftPoint.y, m_LowerRightPoint.x,
                                    m_LowerRightPoint.y, kOpaqueWhite);
}

// The snapshot is taken during Draw because the screen then holds just what was drawn before this
// marker.
void CPropABTransitionMarker::Draw() {
    CProp::Draw();
    CProp* target = GetPlayfieldStack().FindPropByName(m_ABTransitionPropName.CStr());
    // A marker whose target is not found stays and looks again at its next Draw. The class check
    // makes the cast below valid, and with the level editor open the marker must not delete
    // itself.
    if (target == nullptr || !target->IsKindOf(CPropABTransition::SGetClassInfo()) ||
        GetPlayfieldHooks().IsLevelEditorOpen())
        return;
    static_cast<CPropABTransition*>(target)->CaptureFrame(m_WhichFrame != 0 ? TransitionFrame::kB
                                                                            : TransitionFrame::kA);
    MarkForDeletion();
}

void CPropABTransitionMarker::DrawEditor() {
    CProp::DrawEditor();
    if (!GetPlayfieldHooks().IsLevelEditorOpen())
        return;
    DrawEditorPicture(*this, m_WhichFrame == 0 ? "ATransitionMarker" : "BTransitionMarker",
                      m_ABTransitionPropName);
}

void CStatementTriggerABTransition::Execute(ScriptContext& context) {
    CProp* target = GetPlayfieldStack().FindPropByName(m_ABTransitionPropName.CStr());
    if (target != nullptr && target->IsKindOf(CPropABTransition::SGetClassInfo())) {
        auto* transition = static_cast<CPropABTransition*>(target);
        // Arming matters even if Trigger does nothing for lack of a snapshot: the prop then starts
        // from its own Draw once both exist.
        transition->Arm();
        transition->Trigger();
    }
    // Reached even when no prop matches, so a wrong name does not keep the statement from
    // finishing.
    Finish(context);
}

void CStatementHideLayer::Execute(ScriptContext& context) {
    if (CPlayfieldLayout* layout = GetPlayfieldStack().GetBaseLayout()) {
        for (std::uint32_t i = 0; i < layout->GetLayerCount(); ++i) {
            CPlayfieldLayer* layer = layout->GetLayer(i);
            // The loop runs on after a match because several layers may share a name.
            if (layer != nullptr && layer->GetName() == m_LayerName)
                layer->SetVisible(false);
        }
    }
    Finish(context);
}
