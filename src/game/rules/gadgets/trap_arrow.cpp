/*
 * Runs the arrow as a four-state machine. While arrows are shown, Update takes a fresh reading of
 * the trap and calls the handler of the current state, which moves the arrow, advances its clocks
 * and decides on the next state. The usual round is idle, drawn, shot, stuck and idle again, with
 * a way back from drawn to idle when the trap's clock returns to zero. Clocks and flags carry over
 * between states, so a handler that ends a phase must clear what the next round starts from.
 */
#include "game/rules/gadgets/trap_arrow.h"

#include <cstdlib>

#include "foundation/math/random.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/gadgets/screen_side.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/parvel_trap.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/playfield_stack.h"
#include "sound/audio_library.h"

namespace {

const ColorValue kOpaqueWhite{255, 255, 255, 255};
constexpr const char* kEffectsLayer = "effects";
constexpr float kTurnedAround = 180.0f;  // degrees

void PlayOnce(ListIndex audio) {
    if (audio == 0)
        return;
    const AudioPlayParams params{1.0f, 1.0f};
    GetAudioLibrary().PlayAudio(audio, &params);
}

// Without a play mode the arrows keep their default of being shown.
bool ArrowsShown() {
    const CParvelGamePlayMode* mode = GetCurrentGamePlayMode();
    return mode == nullptr || mode->GetShowTrapArrows();
}

}  // namespace

// The defaults here equal the member initialisers in the header, so a change to one has to be made
// in both.
PARVEL_REGISTER(CPropParvelArrow, 1.0f) {
    r.ListItem<&Self::m_IdleSequence>("Sequences/Idle Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_DrawnSequence>("Sequences/Drawn Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_ShotSequence>("Sequences/Shot Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_StuckSequence>("Sequences/Stuck Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_StuckEffectSequence>("Sequences/Stuck Effect Sequence Index",
                                             GetSequenceLibrary);
    r.ListItem<&Self::m_EngageSound>("Sounds/Engage Sound", GetAudioLibrary);
    r.ListItem<&Self::m_DisengageSound>("Sounds/Disengage Sound", GetAudioLibrary);
    r.ListItem<&Self::m_ShotSound>("Sounds/Shot Sound", GetAudioLibrary);
    r.ListItem<&Self::m_JiggleSound>("Sounds/Jiggle Sound", GetAudioLibrary);
    r.ListItem<&Self::m_StuckSound>("Sounds/Stuck Sound", GetAudioLibrary);
    r.Bool<&Self::m_JiggleRandomly>("Should Jiggle Randomly").Default(false);
    r.Bool<&Self::m_JiggleInX>("Should X Jiggle").Default(true);
    r.Bool<&Self::m_JiggleInY>("Should Y Jiggle").Default(false);
    r.Float<&Self::m_Scale>("Scale Factor").Default(1.0f);
    r.ListItem<&Self::m_Side>("Comes From Side Of Screen", GetScreenSideList);
    r.Float<&Self::m_EngageTrigger>("Time Pressed To Engage").Default(0.25f);
    r.Float<&Self::m_EngageTime>("Time To Engage Arrow").Default(1.0f).Units("Seconds");
    r.Int<&Self::m_PeekDistance>("Number Of Pixels To Peek On Engage").Default(15);
    r.Float<&Self::m_FlightSpeed>("Flight Speed").Default(800.0f).Units("Pixels Per Second");
    r.Float<&Self::m_ShotDelay>("Delay Shot").Default(0).Units("Seconds");
    r.Float<&Self::m_JiggleDuration>("Jiggle Duration").Default(0.5f).Units("Seconds");
    r.Float<&Self::m_JiggleInterval>("Max Time Between Jiggles").Default(20.0f).Units("Seconds");
    r.Int<&Self::m_JiggleSpread>("Distance Jiggle Spreads").Default(1);
    r.Float<&Self::m_NearestStickDistance>("Minimum Distance To Stick").Default(200.0f);
    r.Float<&Self::m_FarthestStickDistance>("Maximum Distance To Stick").Default(500.0f);
}

CPropParvelArrow::CPropParvelArrow() = default;
CPropParvelArrow::~CPropParvelArrow() = default;

// The cast relies on the lookup by class. Without a trap the default reading keeps an idle arrow
// idle, sends a drawn one back and lets a stuck one return to idle.
CPropParvelArrow::TrapReading CPropParvelArrow::ReadTrap() {
    TrapReading reading;
    const auto* trap = static_cast<const CPropParvelTrap*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelTrap::SGetClassInfo()));
    if (trap == nullptr)
        return reading;
    reading.found = true;
    reading.clock = trap->GetClock();
    reading.platformFraction = trap->GetPlatformFraction();
    reading.begunFire = trap->HasBegunFire();
    return reading;
}

// The sign of x movement into view: an arrow on the right moves toward smaller x. Retreating uses
// the opposite sign.
float CPropParvelArrow::TowardScreen() const {
    return static_cast<ScreenSide>(m_Side) == ScreenSide::kRight ? -1.0f : 1.0f;
}

float CPropParvelArrow::EngageStep(float dt) const {
    // With 15 pixels, an engage time of 1 second and a dt of 0.02, a step is 0.3 pixels. The sign
    // of the setting is dropped, because TowardScreen supplies the direction.
    const auto peek = static_cast<float>(std::abs(m_PeekDistance));
    // An arrow that engages in no time peeks all the way in one step.
    return m_EngageTime > 0 ? peek * (dt / m_EngageTime) : peek;
}

void CPropParvelArrow::MoveTo(const FPoint& position) {
    FPoint at;
    GetCurrentPosition(at);
    if (at.x == position.x && at.y == position.y)
        return;
    MarkDrawAreaDirty();
    SetCurrentPosition(position);
    MarkDrawAreaDirty();
}

void CPropParvelArrow::MoveBy(float dx, float dy) {
    FPoint at;
    GetCurrentPosition(at);
    MoveTo({at.x + dx, at.y + dy});
}

void CPropParvelArrow::ResetJiggle() {
    m_JiggleWaitClock = 0;
    m_Jiggling = false;
    m_JiggleClock = 0;
    m_JiggleSoundPlayed = false;
    // JiggleOffset flips this before using it, so the first alternating offset of a jiggle is the
    // negated spread.
    m_Alternation = true;
}

void CPropParvelArrow::Update(float dt) {
    // While arrows are hidden the whole machine stands still, clocks included, and later resumes
    // in the state it was in.
    if (!ArrowsShown())
        return;
    // Zero or less means that no distance is chosen yet; UpdateStuck sets it back to 0 to ask for
    // a new choice.
    if (m_StickDistance <= 0)
        m_StickDistance = GetRandom().Float(m_NearestStickDistance, m_FarthestStickDistance);
    CProp::Update(dt);
    const TrapReading trap = ReadTrap();
    switch (m_State) {
    case State::kIdle:
        UpdateIdle(dt, trap);
        break;
    case State::kDrawn:
        UpdateDrawn(dt, trap);
        break;
    case State::kShot:
        UpdateShot(dt);
        break;
    case State::kStuck:
        UpdateStuck(trap);
        break;
    }
}

void CPropParvelArrow::UpdateIdle(float dt, const TrapReading& trap) {
    // An arrow that had engaged retreats for as long as it took to come in.
    if (m_EngageClock > 0) {
        // The clock that counted up during the slide in now counts down, and the trap is not
        // consulted until it runs out.
        m_EngageClock -= dt;
        MoveBy(-TowardScreen() * EngageStep(dt), 0);
        return;
    }
    FPoint at;
    GetCurrentPosition(at);
    FPoint initial;
    GetInitialPosition(initial);
    // The retreat's steps need not add up to exactly the way in, so x is put back to the initial
    // position. The current y is kept.
    MoveTo({initial.x, at.y});
    if (static_cast<ScreenSide>(m_Side) == ScreenSide::kRight)
        m_Angle = kTurnedAround;
    if (trap.found && m_EngageTrigger <= trap.clock) {
        // The content has always sounded its "disengage" sound as the arrow comes in.
        PlayOnce(m_DisengageSound);
        m_State = State::kDrawn;
        ResetJiggle();
    }
}

void CPropParvelArrow::UpdateDrawn(float dt, const TrapReading& trap) {
    // The slide in is finished before the trap's clock or its firing is looked at.
    if (m_EngageClock < m_EngageTime) {
        m_EngageClock += dt;
        MoveBy(TowardScreen() * EngageStep(dt), 0);
        if (m_EngageClock >= m_EngageTime) {
            GetCurrentPosition(m_JiggleHome);
            m_JiggleWaitClock = 0;
        }
        return;
    }
    if (trap.clock <= 0) {
        m_State = State::kIdle;
        ResetJiggle();
        // ...and its "engage" sound as it goes back.
        PlayOnce(m_EngageSound);
    }
    // Tested after the clock, so firing wins if both conditions hold.
    if (trap.begunFire)
        m_State = State::kShot;
    if (!m_Jiggling) {
        // The lower the platform, the sooner the next jiggle.
        const float waitLimit = (1.0f - trap.platformFraction) * m_JiggleInterval;
        // With an interval of 20 seconds, a platform fraction of 0 gives a wait of 20 seconds,
        // 0.75 gives 5 and 1 gives none.
        if (waitLimit <= m_JiggleWaitClock)
            m_Jiggling = true;
        else
            m_JiggleWaitClock += dt;
        return;
    }
    if (m_JiggleClock >= m_JiggleDuration) {
        // The wait clock starts over too, and the arrow goes back to the exact spot it jiggled
        // around.
        ResetJiggle();
        MoveTo(m_JiggleHome);
        return;
    }
    Jiggle(dt);
}

void CPropParvelArrow::Jiggle(float dt) {
    if (!m_JiggleSoundPlayed) {
        PlayOnce(m_JiggleSound);
        m_JiggleSoundPlayed = true;
    }
    m_JiggleClock += dt;
    FPoint at;
    GetCurrentPosition(at);
    // Offsets are added to the home, not to the current position, so they do not pile up. An axis
    // that does not jiggle keeps its coordinate.
    if (m_JiggleInX)
        at.x = m_JiggleHome.x + JiggleOffset();
    if (m_JiggleInY)
        at.y = m_JiggleHome.y + JiggleOffset();
    MoveTo(at);
}

float CPropParvelArrow::JiggleOffset() {
    if (m_JiggleRandomly)
        return static_cast<float>(GetRandom().Range(-m_JiggleSpread, m_JiggleSpread));
    m_Alternation = !m_Alternation;
    return static_cast<float>(m_Alternation ? m_JiggleSpread : -m_JiggleSpread);
}

void CPropParvelArrow::UpdateShot(float dt) {
    // The delay counts from the first update in this state; at 0 the arrow flies at once.
    if (m_ShotDelayClock < m_ShotDelay) {
        m_ShotDelayClock += dt;
        return;
    }
    if (!m_ShotSoundPlayed) {
        PlayOnce(m_ShotSound);
        m_ShotSoundPlayed = true;
    }
    // At 800 pixels per second and a dt of 0.02 the arrow flies 16 pixels a step. The distance is
    // tested after the move, so the arrow can pass the chosen distance by less than one step.
    const float step = dt * m_FlightSpeed;
    MoveBy(TowardScreen() * step, 0);
    m_DistanceFlown += step;
    if (m_DistanceFlown < m_StickDistance)
        return;
    PlayOnce(m_StuckSound);
    if (m_StuckEffectSequence != 0)
        (void)SpawnFrameSequenceAtProp(*this, kEffectsLayer, m_StuckEffectSequence);
    m_State = State::kStuck;
}

void CPropParvelArrow::UpdateStuck(const TrapReading& trap) {
    if (trap.platformFraction > 0)
        return;
    m_State = State::kIdle;
    m_ShotDelayClock = 0;
    // With the engage clock at 0, UpdateIdle skips the slow retreat and puts the arrow straight
    // back to its initial x.
    m_EngageClock = 0;
    m_ShotSoundPlayed = false;
    // The next shot flies a distance of its own.
    m_DistanceFlown = 0;
    m_StickDistance = 0;
}

ListIndex CPropParvelArrow::PictureOfState() const {
    switch (m_State) {
    case State::kIdle:
        return m_IdleSequence;
    case State::kDrawn:
        return m_DrawnSequence;
    case State::kShot:
        return m_ShotSequence;
    case State::kStuck:
        return m_StuckSequence;
    }
    // Index 0 means no picture, and Draw then leaves the arrow undrawn.
    return 0;
}

void CPropParvelArrow::Draw() {
    if (!ArrowsShown())
        return;
    CProp::Draw();
    const ListIndex picture = PictureOfState();
    if (picture == 0)
        return;
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(picture, 0, at.x, at.y, m_Angle, m_Scale, kOpaqueWhite, 0);
}
