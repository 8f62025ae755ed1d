/*
 * Runs the egg as a small state machine that does the work of one state per Update. Start picks
 * the random speeds and the height to reach, Fall moves the egg and chooses the next state, and
 * the two bounce steps change the speeds and hand back to Fall, so a bounce takes one update in
 * which the egg does not move. Arrive adds the falcon through the generator's perch and marks the
 * egg for deletion.
 */
#include "game/rules/falcons/falcon_egg.h"

#include <algorithm>

#include "foundation/math/random.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/falcons/falcon_assets.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/falcons/falcon_perch.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/effects/frame_sequence_prop.h"
#include "sound/audio_library.h"

PARVEL_REGISTER(CPropParvelFalconEgg, 1.0f) {
    r.ListItem<&Self::m_EggSequence>("Egg Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_AddFalconEffectSequence>("Add Falcon Effect Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_BounceSound>("Bounce Sound", GetAudioLibrary);
    r.ListItem<&Self::m_AwardSound>("Award Sound", GetAudioLibrary);
    r.Float<&Self::m_MaxFallSpeed>("Max Fall Speed").Default(800).Units("Pixels Per Second");
    r.Float<&Self::m_FallAcceleration>("Fall Acceleration").Default(500);
    r.Float<&Self::m_BounceFraction>("Fraction To Multiply Bounce").Default(0.25f);
    r.Float<&Self::m_HorizontalDrag>("Horizontal Drag").Default(0.985f);
    r.Float<&Self::m_MaxRotationsPerSecond>("Max Rotations Per Second").Default(4);
    r.Float<&Self::m_RotationDrag>("Rotation Drag").Default(0.99f);
    r.Float<&Self::m_ChanceToBounce>("Percent Chance To Bounce").Default(0.5f).Range(0, 1);
    r.Float<&Self::m_MinX>("Min X Value").Default(10);
    r.Float<&Self::m_MaxX>("Max X Value").Default(100);
    r.Float<&Self::m_MinStartingFallSpeed>("Starting Values/Min Starting Fall Speed").Default(-50);
    r.Float<&Self::m_MaxStartingFallSpeed>("Starting Values/Max Starting Fall Speed").Default(20);
    r.Float<&Self::m_MinStartingHorizontalSpeed>("Starting Values/Min Starting Horizontal Speed")
        .Default(-100);
    r.Float<&Self::m_MaxStartingHorizontalSpeed>("Starting Values/Max Starting Horizontal Speed")
        .Default(100);
    r.Float<&Self::m_MinStartingRotation>("Starting Values/Min Starting Rotation Per Sec")
        .Default(-4);
    r.Float<&Self::m_MaxStartingRotation>("Starting Values/Max Starting Rotation Per Sec")
        .Default(4);
    r.Float<&Self::m_Scale>("Scale").Default(0.5f);
    r.Float<&Self::m_FloorY>("Final Y Position To Bounce Off").Default(500);
}

namespace {

const ColorValue kUntinted(255, 255, 255, 255);
constexpr float kFullTurn = 360;

}  // namespace

CPropParvelFalconEgg::CPropParvelFalconEgg() = default;
CPropParvelFalconEgg::~CPropParvelFalconEgg() = default;

void CPropParvelFalconEgg::Start() {
    // Only the height of this target is used, as the arrival line in Fall. Without a generator the
    // default target stays, with its height of 625.
    if (const CPropParvelFalconGenerator* generator = FindFalconGenerator())
        m_Target = generator->GetPerchPosition();
    Random& random = GetRandom();
    m_VerticalSpeed = random.Float(m_MinStartingFallSpeed, m_MaxStartingFallSpeed);
    m_HorizontalSpeed = random.Float(m_MinStartingHorizontalSpeed, m_MaxStartingHorizontalSpeed);
    m_RotationSpeed = random.Float(m_MinStartingRotation, m_MaxStartingRotation);
    m_Angle = random.Float(0, kFullTurn);
    m_State = State::kFalling;
    MarkDrawAreaDirty();
}

// The position moves with the speeds of the previous update, and only then do gravity and drag
// change them. The state checks at the end run in rising priority: a later one overwrites an
// earlier one, so arrival beats the floor bounce and the floor bounce beats a side bounce.
void CPropParvelFalconEgg::Fall(float dt) {
    FPoint at;
    GetCurrentPosition(at);
    at.x += dt * m_HorizontalSpeed;
    at.y += dt * m_VerticalSpeed;
    m_Angle += dt * m_RotationSpeed * kFullTurn;
    // One correction is enough while an update turns the egg by less than a full turn. At 4 turns
    // per second that holds for updates shorter than 0.25 seconds.
    if (m_Angle > kFullTurn)
        m_Angle -= kFullTurn;
    else if (m_Angle < 0)
        m_Angle += kFullTurn;
    // The cap limits downward speed only; upward speeds are negative and pass through unchanged.
    m_VerticalSpeed = std::min(m_VerticalSpeed + dt * m_FallAcceleration, m_MaxFallSpeed);
    // Drag is applied once per update and is not scaled by dt. With 0.985 and 60 updates, about
    // 40% of the horizontal speed is left.
    m_HorizontalSpeed *= m_HorizontalDrag;
    m_RotationSpeed *= m_RotationDrag;
    // Clamping puts the egg exactly on the wall, and the bounce that follows must turn the speed
    // around, or the next Fall would meet the same wall again.
    if (at.x <= m_MinX) {
        at.x = m_MinX;
        m_State = State::kSideBounce;
    } else if (at.x >= m_MaxX) {
        at.x = m_MaxX;
        m_State = State::kSideBounce;
    }
    SetCurrentPosition(at);
    // m_Bounced limits this to one bounce; without it the egg would bounce again in every update
    // spent below the floor line.
    if (at.y >= m_FloorY && !m_Bounced)
        m_State = State::kFloorBounce;
    if (at.y >= m_Target.y)
        m_State = State::kArrived;
    MarkDrawAreaDirty();
}

void CPropParvelFalconEgg::BounceOffSide() {
    PlayFalconSound(m_BounceSound);
    Random& random = GetRandom();
    // The new speed points the other way and has at least half the starting limit, so the egg
    // clearly leaves the wall. With the defaults, a hit at -30 gives 50 to 100, and a hit at 30
    // gives -100 to -50.
    if (m_HorizontalSpeed < 0)
        m_HorizontalSpeed =
            random.Float(0.5f * m_MaxStartingHorizontalSpeed, m_MaxStartingHorizontalSpeed);
    else
        m_HorizontalSpeed =
            random.Float(m_MinStartingHorizontalSpeed, 0.5f * m_MinStartingHorizontalSpeed);
    // Vertical motion is reversed and damped: falling at 400 with a fraction of 0.25 becomes
    // rising at 100.
    m_VerticalSpeed = -m_VerticalSpeed * m_BounceFraction;
    if (m_RotationSpeed < 0)
        m_RotationSpeed = random.Float(0, m_MaxStartingRotation);
    else
        m_RotationSpeed = random.Float(-m_MaxStartingRotation, 0);
    m_State = State::kFalling;
    MarkDrawAreaDirty();
}

void CPropParvelFalconEgg::BounceOffFloor() {
    m_Bounced = true;
    PlayFalconSound(m_BounceSound);
    const CPropParvelFalconGenerator* generator = GetManagersFalconGenerator();
    if (generator != nullptr && generator->GetPerch() != nullptr) {
        FPoint perch;
        generator->GetPerch()->GetCurrentPosition(perch);
        FPoint at;
        GetCurrentPosition(at);
        m_VerticalSpeed = 0;
        // Aims the egg sideways at the perch, faster the farther away it is. With the perch 60
        // pixels to the right and a drag of 0.985, the speed is 60 * 1.985, about 119 pixels per
        // second. Without a perch the egg keeps its old speeds.
        m_HorizontalSpeed = (perch.x - at.x) * (1 + m_HorizontalDrag);
    }
    m_State = State::kFalling;
    MarkDrawAreaDirty();
}

// The egg is marked for deletion even when there is no generator or perch; then no falcon is
// added.
void CPropParvelFalconEgg::Arrive() {
    if (CPropParvelFalconGenerator* generator = GetManagersFalconGenerator()) {
        PlayFalconSound(m_AwardSound);
        if (CPropParvelFalconPerch* perch = generator->GetPerch()) {
            perch->AddFalcon();
            if (m_AddFalconEffectSequence != 0)
                SpawnFrameSequenceAtProp(*perch, "hud", m_AddFalconEffectSequence);
        }
    }
    MarkForDeletion();
    MarkDrawAreaDirty();
}

void CPropParvelFalconEgg::Update(float dt) {
    MarkDrawAreaDirty();
    CProp::Update(dt);
    // Fall only sets m_State, so the step it chose runs in the next update.
    switch (m_State) {
    case State::kStart:
        Start();
        break;
    case State::kFalling:
        Fall(dt);
        break;
    case State::kSideBounce:
        BounceOffSide();
        break;
    case State::kFloorBounce:
        BounceOffFloor();
        break;
    case State::kArrived:
        Arrive();
        break;
    }
}

void CPropParvelFalconEgg::Draw() {
    CProp::Draw();
    if (m_EggSequence == 0)
        return;
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(m_EggSequence, 0, at.x, at.y, m_Angle, m_Scale, kUntinted, 0);
}
