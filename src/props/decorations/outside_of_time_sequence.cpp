/*
 * Converts the playfield's time step into the prop's chosen clock before handing it to the
 * frame-sequence base. The script, animation and cached-frame overrides share one conversion,
 * while particles have their own because a speed change may exempt moving objects. Update also
 * moves the current alpha toward its target, and Draw turns that alpha into a tint. The statement
 * at the end only sets the target and rate; the fade itself happens in later updates.
 */
#include "props/decorations/outside_of_time_sequence.h"

#include <algorithm>

#include "objects/properties/float_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "props/timing/speed_change.h"

namespace {

constexpr float kMaxAlphaChangeRate = 100000.0f;  // alpha per second

// The prop's clock index is cast straight to OutsideOfTimeClock, so these numbers must match the
// enum's values.
constexpr StaticTableRecord kClocks[] = {
    {0, "Brell Time", nullptr},
    {1, "Game Time", nullptr},
    {0, nullptr, nullptr},
};

// Null stands both for no speed change and for one that is not running, so callers need a single
// test.
const CSpeedChange* RunningSpeedChange() {
    const CSpeedChange* change = GetCurrentSpeedChange();
    return change != nullptr && change->IsRunning() ? change : nullptr;
}

}  // namespace

StaticTableArray& GetOutsideOfTimeClockList() {
    static StaticTableArray list(kClocks);
    return list;
}

PARVEL_REGISTER(CPropOutsideOfTimeFrameSequence, 1.0f) {
    r.ListItem<&Self::m_Clock>("Clock to Run at", &GetOutsideOfTimeClockList())
        .Default("Game Time");
    r.Float<&Self::m_CurrentAlpha>("Current Alpha Level").Default(1.0f).Range(0, 1.0f);
    r.Float<&Self::m_TargetAlpha>("Target Alpha Level").Default(1.0f).Range(0, 1.0f);
    r.Float<&Self::m_AlphaChangeRate>("Alpha Change Rate")
        .Default(2.0f)
        .Range(0, kMaxAlphaChangeRate)
        .Units("Alpha/sec");
}

PARVEL_REGISTER(CStatementFadeThisOutsideOfTimeProp, 1.0f) {
    r.Category("Power-up");
    r.Float<&Self::m_TargetAlpha>("Target Alpha Level").Default(0).Range(0, 1.0f);
    r.Float<&Self::m_AlphaChangeRate>("Alpha Change Rate")
        .Default(2.0f)
        .Range(0, kMaxAlphaChangeRate)
        .Units("Alpha/sec");
}

CPropOutsideOfTimeFrameSequence::CPropOutsideOfTimeFrameSequence() = default;

// The current alpha is left alone, so a new fade starts from whatever level the last one had
// reached.
void CPropOutsideOfTimeFrameSequence::SetFade(float targetAlpha, float ratePerSecond) {
    m_TargetAlpha = targetAlpha;
    m_AlphaChangeRate = ratePerSecond;
}

float CPropOutsideOfTimeFrameSequence::ClockDt(float dt) const {
    const CSpeedChange* change = RunningSpeedChange();
    if (change == nullptr)
        return dt;
    switch (static_cast<OutsideOfTimeClock>(m_Clock)) {
    case OutsideOfTimeClock::kBrellTime: {
        // With an exempt multiplier of 2, a step of 0.01 becomes 0.02. Zero leaves the step as it
        // is.
        const float exempt = change->GetExemptMultiplier();
        return exempt != 0 ? dt * exempt : dt;
    }
    case OutsideOfTimeClock::kGameTime: {
        // The playfield's step is already the real one times the general multiplier.
        const float general = change->GetGeneralMultiplier();
        // Dividing recovers the real step: at half speed 0.01 becomes 0.02. Zero is kept out of
        // the division.
        return general != 0 ? dt / general : dt;
    }
    }
    return dt;
}

float CPropOutsideOfTimeFrameSequence::ParticleDt(float dt) const {
    const CSpeedChange* change = RunningSpeedChange();
    if (change == nullptr || !change->AreMovingObjectsExempt())
        return ClockDt(dt);
    // When moving objects are exempt, the particle step is taken to include the exempt rate
    // already, so this clock needs no further change.
    if (static_cast<OutsideOfTimeClock>(m_Clock) != OutsideOfTimeClock::kGameTime)
        return dt;
    // Real time needs both multipliers divided out: 0.25 times 2 is 0.5, so a step of 0.01 becomes
    // 0.02.
    const float product = change->GetGeneralMultiplier() * change->GetExemptMultiplier();
    return product != 0 ? dt / product : dt;
}

void CPropOutsideOfTimeFrameSequence::RunScript(float dt) {
    CPropFrameSequence::RunScript(ClockDt(dt));
}

void CPropOutsideOfTimeFrameSequence::Update(float dt) {
    const float step = ClockDt(dt);
    CPropFrameSequence::Update(step);
    if (m_CurrentAlpha == m_TargetAlpha)
        return;
    // The most that alpha may move in this step: rate 2 and step 0.1 allow 0.2, so a fade from 1
    // to 0 goes to 0.8 first. A smaller remainder is taken whole, so the fade does not overshoot.
    // The converted step is used, so the fade keeps the prop's clock too.
    const float limit = m_AlphaChangeRate * step;
    const float change = std::clamp(m_TargetAlpha - m_CurrentAlpha, -limit, limit);
    const float faded = std::clamp(m_CurrentAlpha + change, 0.0f, 1.0f);
    // The screen keeps what was drawn until the prop's place is marked, so a fade of a still
    // frame would otherwise never show. Its place is marked at both levels: wholly clear, the
    // frame marks nothing, and one fading in from clear would not show.
    if (faded == m_CurrentAlpha)
        return;
    MarkDrawAreaDirty();
    m_CurrentAlpha = faded;
    MarkDrawAreaDirty();
}

void CPropOutsideOfTimeFrameSequence::UpdateCachedFrame(float dt) {
    CPropFrameSequence::UpdateCachedFrame(ClockDt(dt));
}

void CPropOutsideOfTimeFrameSequence::UpdateParticles(float dt) {
    CPropFrameSequence::UpdateParticles(ParticleDt(dt));
}

void CPropOutsideOfTimeFrameSequence::Draw() {
    // A selected prop in the editor is drawn by the base, with its own colour and the selection
    // highlight, so it can be seen even when faded out.
    if (IsSelected() && GetPlayfieldHooks().IsLevelEditorOpen()) {
        CPropFrameSequence::Draw();
        return;
    }
    const ListIndex active = GetActiveSequence();
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    if (active == 0 && !hooks.IsLevelEditorOpen() && !hooks.IsEditorOverlayHeld())
        return;
    FPoint position;
    GetCurrentPosition(position);
    // White with the fade as its alpha: a level of 0.5 gives 127. The base's colour property plays
    // no part here.
    const ColorValue faded(255, 255, 255, static_cast<int>(m_CurrentAlpha * 255.0f));
    DrawSequenceAtFraction(active, GetPlayhead(), position.x, position.y, GetInitialAngle(),
                           GetScale(), faded, 0);
}

void CStatementFadeThisOutsideOfTimeProp::Execute(ScriptContext& context) {
    // The cast gives null for an owner of another type. Finish is called either way, so the script
    // does not wait for the fade.
    if (auto* prop = dynamic_cast<CPropOutsideOfTimeFrameSequence*>(context.owner))
        prop->SetFade(m_TargetAlpha, m_AlphaChangeRate);
    Finish(context);
}
