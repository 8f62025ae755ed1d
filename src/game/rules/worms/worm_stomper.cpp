/*
 * Steps a stomper through its flight, one state per update, and runs the script statement that
 * launches the stompers. The normal path goes from start to flying and hovering, then falling,
 * then stomping and fading; a stomper that finds its worm gone on the way is diverted to flying
 * off. Both paths end by marking the prop for deletion. The steps share the velocity, the scale
 * and the timers, and a change of state takes effect at the next update. Start point and target
 * have to be set before the first update, where Begin works out the flight from them.
 */
#include "game/rules/worms/worm_stomper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/rules/game_manager.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/script_context.h"
#include "sound/audio_library.h"

namespace {

constexpr const char* kHudLayer = "hud";
constexpr const char* kEffectsLayer = "effects";
constexpr float kFullTurn = 360;  // degrees
// The target is pushed away from the middle of the screen, as if the board lay below it.
const FloatPoint kScreenCentre{400, 300};
// The target stays this far inside the screen.
constexpr float kTargetLeft = 25;
constexpr float kTargetRight = 775;
constexpr float kTargetTop = 25;
constexpr float kTargetBottom = 575;
// The area over the board where a stomper may hover.
constexpr float kStompLeft = 25;
// A target may lie as far right as 775, outside this area. Such an approach ends once the stomper
// is past 725, not at the target itself.
constexpr float kStompRight = 725;
constexpr float kStompTop = 50;
constexpr float kStompBottom = 550;
// Past these a stomper flying off has left the screen.
constexpr float kOffLeft = -50;
constexpr float kOffRight = 850;
constexpr float kOffTop = -50;
constexpr float kOffBottom = 650;
// How strongly the stomper is pulled toward its target and its scale toward 1, per second.
constexpr float kPull = 0.02f;
constexpr float kOpaque = 255;

float Length(const FloatPoint& v) {
    return std::hypot(v.x, v.y);
}

}  // namespace

// The defaults equal the member initialisers in the header, so a changed default belongs in both
// places. The "Z" properties bind the scale and its velocity.
PARVEL_REGISTER(CWormStomper, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_StomperSequence>("Sequences/Stomper Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_SquishEffectSequence>("Sequences/Squish Effect Sequence",
                                              GetSequenceLibrary);
    r.ListItem<&Self::m_StartFlightSound>("Sounds/Start Flight Sound", GetAudioLibrary);
    r.ListItem<&Self::m_TwirlingSound>("Sounds/Twirling Sound", GetAudioLibrary);
    r.ListItem<&Self::m_StompSound>("Sounds/Stomp Sound", GetAudioLibrary);
    r.Float<&Self::m_StartAndFinishScale>("Start And Finish Scale").Default(0.5f);
    r.Float<&Self::m_PerspectiveMultiplier>("Perspective Multiplier").Default(0.25f);
    r.Float<&Self::m_DistanceToStartHover>("Distance To Start Hover").Default(15.0f);
    r.Float<&Self::m_TimeToHoverAndSpeedUp>("Time To Hover And Speed Up")
        .Default(1.5f)
        .Units("Seconds");
    r.FloatPoint<&Self::m_StartingVelocity>("X and Y Starting Velocity").Default(50, 45);
    r.Float<&Self::m_StartingScaleVelocity>("Z Starting Velocity").Default(0.01f);
    r.FloatPoint<&Self::m_VelocityDamper>("X and Y Velocity Damper").Default(0.975f, 0.975f);
    r.Float<&Self::m_ScaleVelocityDamper>("Z Velocity Damper").Default(1.01f);
    r.Float<&Self::m_TimeToFall>("Time To Fall").Default(0.5f);
    r.Float<&Self::m_TimeToPauseOnBoard>("Time To Pause On Board").Default(1.0f);
    r.Float<&Self::m_RotationsPerSecond>("Rotations Per Second").Default(1.0f);
    r.Float<&Self::m_AddedRotationsAtFullSpeedUp>("Added Rotations Per Second At Full Speed Up")
        .Default(3.0f);
    r.Float<&Self::m_MaxSpeedToFlyOffScreen>("Max Speed To Fly Off Screen").Default(20.0f);
}

CWormStomper::CWormStomper() = default;
CWormStomper::~CWormStomper() = default;

void CWormStomper::SetTarget(CParvelWorm* worm) {
    m_Target.Set(worm);
}

// The downcast holds because SetTarget, the one place that stores anything but null, takes a
// CParvelWorm. The steps fetch the worm anew in each update and handle null, so none of them keeps
// the pointer.
CParvelWorm* CWormStomper::GetTarget() const {
    return static_cast<CParvelWorm*>(m_Target.Get());
}

FloatPoint CWormStomper::Position() const {
    FPoint at;
    GetCurrentPosition(at);
    return at;
}

bool CWormStomper::IsOutsideStompArea() const {
    const FloatPoint at = Position();
    return at.x < kStompLeft || at.x > kStompRight || at.y < kStompTop || at.y > kStompBottom;
}

float CWormStomper::GetSpinRate() const {
    // Without a hover time the spin is at full speed at once.
    const float speedUp = m_TimeToHoverAndSpeedUp > 0 ? m_HoverTime / m_TimeToHoverAndSpeedUp : 1;
    return speedUp * m_AddedRotationsAtFullSpeedUp + m_RotationsPerSecond;
}

// Takes off at most one turn per update and plays the twirling sound each time, so the sound
// quickens with the spin. At 4 turns per second and a dt of 0.02 the angle grows by 28.8 degrees:
// 350 becomes 378.8, then 18.8.
void CWormStomper::Spin(float dt) {
    m_Angle += GetSpinRate() * dt * kFullTurn;
    if (m_Angle >= kFullTurn) {
        PlayWormSound(m_TwirlingSound);
        m_Angle -= kFullTurn;
    }
}

void CWormStomper::Update(float dt) {
    // Position, angle, scale and colour may change below, so the area is marked both before and
    // after the step.
    MarkDrawAreaDirty();
    CProp::Update(dt);
    switch (m_State) {
    case State::kStart:
        Begin();
        break;
    case State::kFlyAndHover:
        FlyAndHover(dt);
        break;
    case State::kFall:
        Fall(dt);
        break;
    case State::kStompAndFade:
        StompAndFade(dt);
        break;
    case State::kFlyOff:
        Spin(dt);
        FlyOff();
        break;
    }
    MarkDrawAreaDirty();
}

void CWormStomper::Begin() {
    PlayWormSound(m_StartFlightSound);
    const CParvelWorm* worm = GetTarget();
    // Leaves m_Velocity at its initial (1, 1) and the scale at 1, which FlyOff then starts from.
    if (worm == nullptr) {
        m_State = State::kFlyOff;
        return;
    }
    m_Velocity = m_StartingVelocity;
    m_ScaleVelocity = m_StartingScaleVelocity;
    m_Scale = m_StartAndFinishScale;
    FloatPoint target = worm->GetHeadPosition();
    // With the default multiplier a head at x = 600 gives 600 + 200 * 0.25 = 650, while one at 760
    // gives 850, which the clamp brings back to 775.
    target.x += (target.x - kScreenCentre.x) * m_PerspectiveMultiplier;
    target.y += (target.y - kScreenCentre.y) * m_PerspectiveMultiplier;
    m_TargetPoint = {std::clamp(target.x, kTargetLeft, kTargetRight),
                     std::clamp(target.y, kTargetTop, kTargetBottom)};
    const FloatPoint way{m_TargetPoint.x - m_StartPoint.x, m_TargetPoint.y - m_StartPoint.y};
    m_LastDistance = Length(way);
    // A start right on the target has no direction; zero avoids dividing by a zero length.
    m_Direction = m_LastDistance > 0 ? FloatPoint{way.x / m_LastDistance, way.y / m_LastDistance}
                                     : FloatPoint{0, 0};
    // Each axis has its own starting speed: (50, 45) along the direction (0.6, 0.8) becomes (30,
    // 36) pixels per update.
    m_Velocity.x *= m_Direction.x;
    m_Velocity.y *= m_Direction.y;
    m_State = State::kFlyAndHover;
}

// Moves by the whole velocity in each update, while the pull and the hover time scale with dt.
// m_Reached stays set once the approach has ended, so a stomper that drifts away again goes on
// hovering.
void CWormStomper::FlyAndHover(float dt) {
    Spin(dt);
    FloatPoint at = Position();
    const FloatPoint toTarget{m_TargetPoint.x - at.x, m_TargetPoint.y - at.y};
    const float distance = Length(toTarget);
    // Passing the target, or leaving the board, ends the approach.
    if (distance > m_LastDistance || IsOutsideStompArea())
        m_Reached = true;
    m_LastDistance = distance;
    m_Velocity.x += toTarget.x * dt * kPull;
    m_Velocity.y += toTarget.y * dt * kPull;
    m_ScaleVelocity += (1 - m_Scale) * dt * kPull;
    if (m_Reached) {
        // The worm's loss is acted on only after the approach; until then the stomper keeps
        // heading for the fixed target point.
        if (GetTarget() == nullptr) {
            m_State = State::kFlyOff;
        } else {
            m_Velocity.x *= m_VelocityDamper.x;
            m_Velocity.y *= m_VelocityDamper.y;
            m_ScaleVelocity *= m_ScaleVelocityDamper;
            if (m_HoverTime < m_TimeToHoverAndSpeedUp) {
                m_HoverTime += dt;
            } else {
                // The move at the end of this method still runs in this update, so the fall's
                // start adds the velocities now and matches where the stomper will really be.
                m_FallStartScale = m_Scale + m_ScaleVelocity;
                m_FallStartPoint = {at.x + m_Velocity.x, at.y + m_Velocity.y};
                m_State = State::kFall;
            }
        }
    }
    at = {at.x + m_Velocity.x, at.y + m_Velocity.y};
    SetCurrentPosition(at);
    m_Scale += m_ScaleVelocity;
}

void CWormStomper::Fall(float dt) {
    // Tested before the division by m_TimeToFall, so a fall time of 0 goes straight to the stomp.
    if (m_FallTime >= m_TimeToFall) {
        m_State = State::kStompAndFade;
        return;
    }
    Spin(dt);
    m_FallTime += dt;
    const CParvelWorm* worm = GetTarget();
    if (worm == nullptr) {
        m_State = State::kFlyOff;
        return;
    }
    const FloatPoint head = worm->GetHeadPosition();
    FloatPoint at = Position();
    // Steps are measured from the fixed start of the fall, not from the current position, so a
    // resting head is approached at constant speed. With 0.5 seconds to fall and a dt of 0.125,
    // each of four updates covers a quarter of the way, and the fifth changes state.
    const float share = dt / m_TimeToFall;
    at.x += (head.x - m_FallStartPoint.x) * share;
    at.y += (head.y - m_FallStartPoint.y) * share;
    SetCurrentPosition(at);
    m_Scale += (m_StartAndFinishScale - m_FallStartScale) * share;
}

void CWormStomper::StompAndFade(float dt) {
    if (CParvelWorm* worm = GetTarget()) {
        PlayWormSound(m_StompSound);
        worm->Squish();
        // Clearing the target makes the sound, the squish and the effect happen once; later
        // updates only fade.
        m_Target.Set(nullptr);
        if (m_SquishEffectSequence != 0)
            (void)SpawnFrameSequenceAtProp(*this, kEffectsLayer, m_SquishEffectSequence);
    }
    if (m_FadeTime < m_TimeToPauseOnBoard) {
        m_FadeTime += dt;
        // The last step may pass the pause time, hence the floor at 0. After 0.25 of 1 second the
        // alpha is 0.75 * 255, rounded to 191. A pause of 0 never gets here and deletes the
        // stomper at once.
        const float left = std::max(0.0f, 1 - m_FadeTime / m_TimeToPauseOnBoard);
        m_Colour.Set(m_Colour.GetRed(), m_Colour.GetGreen(), m_Colour.GetBlue(),
                     static_cast<int>(std::lround(left * kOpaque)));
    } else {
        MarkForDeletion();
    }
}

void CWormStomper::FlyOff() {
    // Doubles a slow velocity once per update until it reaches the limit: with the default of 20,
    // a speed of 5 goes to 10, then 20, and stays there. The direction is kept.
    if (Length(m_Velocity) < m_MaxSpeedToFlyOffScreen) {
        m_Velocity.x *= 2;
        m_Velocity.y *= 2;
    }
    FloatPoint at = Position();
    at = {at.x + m_Velocity.x, at.y + m_Velocity.y};
    SetCurrentPosition(at);
    if (at.x < kOffLeft || at.x > kOffRight || at.y < kOffTop || at.y > kOffBottom)
        MarkForDeletion();
}

void CWormStomper::Draw() {
    CProp::Draw();
    if (m_StomperSequence == 0)
        return;
    const FloatPoint at = Position();
    DrawSequenceFrame(m_StomperSequence, 0, at.x, at.y, m_Angle, m_Scale, m_Colour, 0);
}

// --- The statement -------------------------------------------------------------------------------

PARVEL_REGISTER(CStatementStompWorms, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_StomperToClone>("Stomper To Clone");
    r.ListItem<&Self::m_SplinterEffectSequence>("Splinter Effect Sequence", GetSequenceLibrary);
}

CStatementStompWorms::CStatementStompWorms() = default;
CStatementStompWorms::~CStatementStompWorms() = default;

// Launches all stompers in one call and finishes the statement on every path, without waiting for
// their flights. Without an owner they start from the initial value of the local point and no
// splinter effect appears.
void CStatementStompWorms::Execute(ScriptContext& context) {
    auto* owner = dynamic_cast<CProp*>(context.owner);
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (m_StomperToClone != nullptr && CParvelGameManager::Get().GetLevel() != nullptr) {
        FPoint from{};
        if (owner != nullptr)
            owner->GetCurrentPosition(from);
        const std::uint32_t worms = GetWormCount();
        if (worms > 0 && m_SplinterEffectSequence != 0 && owner != nullptr)
            (void)SpawnFrameSequenceAtProp(*owner, kEffectsLayer, m_SplinterEffectSequence);
        // Counts down from the last worm: three worms give the indices 2, 1 and 0. Without a
        // layout nothing is cloned.
        for (std::uint32_t i = worms; layout != nullptr && i-- > 0;) {
            std::unique_ptr<CObject> copy = m_StomperToClone->Clone();
            if (copy == nullptr)
                break;
            // The clone comes from a CWormStomper, so the cast fits; release hands its ownership
            // to the typed pointer.
            std::unique_ptr<CWormStomper> stomper(static_cast<CWormStomper*>(copy.release()));
            // Both calls are needed: Begin measures the way from the start point, but the flight
            // moves the current position. If they differed, the first distance could exceed the
            // measured one and end the approach at once.
            stomper->SetStartPoint(from);
            stomper->SetCurrentPosition(from);
            stomper->SetTarget(GetWorm(i));
            // Without a "hud" layer the layout deletes the stomper.
            (void)layout->AddPropToLayer(std::move(stomper), kHudLayer);
        }
    }
    Finish(context);
}
