/*
 * Runs the shape-hint power-up and draws the eye that shows its strength, ringed by ticks for the
 * seconds at full strength. The timers live in the board services: StartHintPowerUp sets them
 * going, and Update takes them through ramp-up, full and decay. From the state Update derives a
 * strength, blends the hint distances by it, and asks for a redraw when the visible look changes.
 * Drawing works back from the blended distance to the strength, so the distances have to be
 * current before the look is taken.
 */
#include "game/board/hint_eye.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/blits/transformed_blit.h"

namespace {

using State = HintEyeTimers::State;

constexpr float kPulseRate = 7.5f;  // radians per second
constexpr float kPulseDepth = 0.7f;
constexpr float kPulseFloor = 0.3f;
constexpr float kFullCircle = 6.2831855f;
const ColorValue kOpaqueWhite(255, 255, 255, 255);

// D at strength 0, P at 1, and the straight line between.
float Blend(float strength, float powerUp, float standard) {
    // The two ends are answered without arithmetic, so that the eye at rest uses the tuning values
    // exactly. In between, strength 0.25 with 40 powered up and 20 standard gives 25.
    if (strength == 0)
        return standard;
    if (strength == 1)
        return powerUp;
    return strength * (powerUp - standard) + standard;
}

// Index 0 stands for no sequence and counts as having no frames, whatever the library answers for
// it.
std::uint32_t FrameCountOf(ListIndex sequence) {
    const auto* found = static_cast<const CSequence*>(GetSequenceLibrary().GetByIndex(sequence));
    return sequence != 0 && found != nullptr ? found->GetFrameCount() : 0;
}

}  // namespace

PARVEL_REGISTER(CPropParvelShapeHintEye, 1.0f) {
    r.ListItem<&Self::m_EyeSequence>("Eye Sequence Index", GetSequenceLibrary);
    r.ListItem<&Self::m_TickSequence>("Tick Sequence Index", GetSequenceLibrary);
    r.ListItem<&Self::m_TickGlowSequence>("Tick Glow Sequence Index", GetSequenceLibrary);
    r.Float<&Self::m_TickRadius>("Tick Radius").Default(1.2f).Units("pixels");
    r.Object<&Self::m_BeginDecayStatement>("Begin Decay Statement");
    r.Object<&Self::m_EndOfPowerUpStatement>("End Of Power Up Statement");
}

PARVEL_REGISTER(CStatementGiveShapeHintingPowerup, 1.0f) {
    r.Category("Parvel");
}

CPropParvelShapeHintEye::CPropParvelShapeHintEye() = default;
CPropParvelShapeHintEye::~CPropParvelShapeHintEye() = default;

// No redraw is requested here: the sequences are part of the look that Update compares, and it
// marks the area when they differ.
void CPropParvelShapeHintEye::SetSequences(ListIndex eye, ListIndex tick, ListIndex tickGlow) {
    m_EyeSequence = eye;
    m_TickSequence = tick;
    m_TickGlowSequence = tickGlow;
}

// The pulse restarts on the change from inactive to active alone, so repeated calls while active
// do not disturb its phase. At time 0 the ratio is 1, the same as the steady value, so the pulse
// starts without a jump.
void CPropParvelShapeHintEye::SetActive(bool active) {
    if (active && !m_Active)
        m_PulseTime = 0;
    m_Active = active;
}

void CPropParvelShapeHintEye::StartHintPowerUp(float rampUp, float full, float decay) {
    BoardServices& board = GetBoardServices();
    // This is a copy; nothing takes effect until it is written back at the end.
    HintEyeTimers timers = board.ReadHintEyeTimers();
    switch (timers.state) {
    // Already at full strength, so just the hold time starts over, with no new ramp.
    case State::kFull:
        timers.timeRemaining = full;
        break;
    case State::kDecay: {
        // The ramp resumes at the strength the decay had come down to.
        const float strength = timers.decayTime > 0
                                   ? std::clamp(timers.timeRemaining / timers.decayTime, 0.0f, 1.0f)
                                   : 0.0f;
        // With 1 of 4 seconds of decay left the strength is 0.25, so a ramp of 2 seconds has 1.5
        // left. Update then reads (2 - 1.5) / 2 = 0.25 when the stored ramp time is also 2.
        timers.timeRemaining = (1.0f - strength) * rampUp;
        timers.state = State::kRampUp;
        break;
    }
    case State::kNoPowerUp:
    case State::kRampUp:
    default:
        timers.timeRemaining = rampUp;
        timers.rampUpTime = rampUp;
        timers.fullHintTime = full;
        timers.decayTime = decay;
        timers.state = State::kRampUp;
        break;
    }
    board.WriteHintEyeTimers(timers);
}

void CPropParvelShapeHintEye::Update(float dt) {
    // Its plug-ins (a tool tip) run whatever the board is doing.
    CProp::Update(dt);
    BoardServices& board = GetBoardServices();
    // Without a level, or while glyphs change, the timers, the pulse and the hint distances all
    // stand still.
    if (!board.HasLevel() || board.IsGlyphTransitionActive())
        return;
    HintEyeTimers timers = board.ReadHintEyeTimers();
    if (m_Active) {
        m_PulseTime += dt;
        // The ratio swings between 0.3 and 1. Taking the absolute value halves the cosine's
        // period, so one pulse lasts about 0.42 seconds.
        timers.pulseRatio =
            std::fabs(FastCos(m_PulseTime * kPulseRate)) * kPulseDepth + kPulseFloor;
    } else {
        timers.pulseRatio = 1.0f;
    }

    CStatement* toRun = nullptr;
    float strength = 0;
    // Strength is taken before the time step is subtracted, and at most one state change happens
    // per update. Time beyond the end of a state is dropped, not carried into the next. With no
    // power-up the strength stays 0.
    switch (timers.state) {
    case State::kRampUp:
        // With 0.5 of 2 seconds left the strength is 0.75. A ramp time of zero counts as finished,
        // which also avoids the division.
        strength = timers.rampUpTime > 0
                       ? (timers.rampUpTime - timers.timeRemaining) / timers.rampUpTime
                       : 1.0f;
        timers.timeRemaining -= dt;
        if (timers.timeRemaining <= 0) {
            timers.timeRemaining = timers.fullHintTime;
            timers.state = State::kFull;
        }
        break;
    case State::kFull:
        strength = 1.0f;
        timers.timeRemaining -= dt;
        if (timers.timeRemaining <= 0) {
            timers.timeRemaining = timers.decayTime;
            timers.state = State::kDecay;
            // The statement is just noted here and run once the new state has been stored.
            toRun = m_BeginDecayStatement.get();
        }
        break;
    case State::kDecay:
        strength = timers.decayTime > 0 ? timers.timeRemaining / timers.decayTime : 0.0f;
        timers.timeRemaining -= dt;
        if (timers.timeRemaining <= 0) {
            timers.timeRemaining = 0;
            timers.state = State::kNoPowerUp;
            toRun = m_EndOfPowerUpStatement.get();
        }
        break;
    case State::kNoPowerUp:
    default:
        break;
    }
    // The timers are stored before the statement runs, which may start the power-up again.
    board.WriteHintEyeTimers(timers);
    if (toRun != nullptr)
        CStatement::ExecuteImmediately(toRun, this, dt);

    // A forced level lifts the strength part of the way to 1: level 0.4 turns 0.5 into 0.6 * 0.5 +
    // 0.4 = 0.7, and level 1 gives full strength.
    const float forced = board.GetForcedShapeHintLevel();
    if (forced > 0)
        strength = (1 - forced) * strength + forced;
    const ShapeHintTuning& hint = board.GetTuning().shapeHint;
    m_CurrentMaxDistance = Blend(strength, hint.maxDistanceWithPowerUp, hint.maxDistanceDefault);
    m_CurrentDistancePerAngle = Blend(strength, hint.distancePerAngleDifferenceWithPowerUp,
                                      hint.distancePerAngleDifferenceDefault);
    m_CurrentMaxTrashHintDistance =
        Blend(strength, hint.maxTrashHintDistanceWithPowerUp, hint.maxTrashHintDistanceDefault);
    // The eye is drawn again only when what it shows changes: its frame steps only now and then
    // as it pulses, and a tick only once a second. The held piece switches the eye while it is
    // drawn, after this update, so a switch shows from the next update on.
    const Look look = LookNow();
    if (look != m_MarkedLook) {
        m_MarkedLook = look;
        MarkDrawAreaDirty();
    }
}

// Gathers what Draw's picture depends on. Anything new that Draw comes to use belongs here too, or
// a change in it would not lead to a redraw.
CPropParvelShapeHintEye::Look CPropParvelShapeHintEye::LookNow() const {
    Look look;
    FPoint at;
    GetCurrentPosition(at);
    look.x = at.x;
    look.y = at.y;
    look.tickRadius = m_TickRadius;
    look.eye = m_EyeSequence;
    look.tick = m_TickSequence;
    look.tickGlow = m_TickGlowSequence;
    look.eyeFrame = GetEyeFrameIndex();
    look.ticks = GetTickCount();
    // Counting up to the first unlit tick is enough, because the lit ones form an unbroken run
    // from tick 0.
    while (look.litTicks < look.ticks && IsTickLit(look.litTicks))
        ++look.litTicks;
    return look;
}

// Undoes the blend made in Update: with a default of 20 and 40 powered up, a current distance of
// 25 gives 0.25.
float CPropParvelShapeHintEye::GetStrengthRatio() const {
    const ShapeHintTuning& hint = GetBoardServices().GetTuning().shapeHint;
    const float span = hint.maxDistanceWithPowerUp - hint.maxDistanceDefault;
    // Equal distances with and without the power-up leave the eye at its least open.
    return span != 0 ? (m_CurrentMaxDistance - hint.maxDistanceDefault) / span : 0.0f;
}

std::int32_t CPropParvelShapeHintEye::GetEyeFrameIndex() const {
    const auto last = static_cast<std::int32_t>(FrameCountOf(m_EyeSequence)) - 1;
    if (last < 0)
        return -1;
    std::int32_t least = GetBoardServices().GetTuning().shapeHint.minimumEyeFrameIndex;
    // A least frame beyond the end of the sequence would make the range negative, so the whole
    // sequence is used instead.
    if (least > last)
        least = 0;
    const auto frame =
        static_cast<std::int32_t>(static_cast<float>(last - least) * GetStrengthRatio()) + least;
    const float pulse = GetBoardServices().ReadHintEyeTimers().pulseRatio;
    const auto pulsed =
        static_cast<std::int32_t>(std::nearbyint(static_cast<float>(frame) * pulse));
    return std::clamp(pulsed, 0, last);
}

// One tick for each whole second: 10.5 seconds give 10 ticks.
std::uint32_t CPropParvelShapeHintEye::GetTickCount() const {
    const float seconds = GetBoardServices().GetTuning().shapeHint.timeToRemainFull;
    return seconds > 0 ? static_cast<std::uint32_t>(seconds) : 0;
}

bool CPropParvelShapeHintEye::IsTickLit(std::uint32_t tick) const {
    const HintEyeTimers timers = GetBoardServices().ReadHintEyeTimers();
    const auto at = static_cast<float>(tick);
    // While ramping, ticks light in proportion to strength: 10 ticks at 0.25 give 2.5, which
    // lights ticks 0, 1 and 2. At full strength 7.4 seconds left light ticks 0 to 7, and the
    // highest goes out first. In the other states none is lit.
    if (timers.state == State::kRampUp)
        return GetStrengthRatio() * static_cast<float>(GetTickCount()) > at;
    return timers.state == State::kFull && timers.timeRemaining > at;
}

void CPropParvelShapeHintEye::Draw() {
    if (IsMarkedForDeletion())
        return;
    FPoint at;
    GetCurrentPosition(at);
    const std::int32_t frame = GetEyeFrameIndex();
    if (frame >= 0) {
        const auto index = static_cast<std::size_t>(frame);
        // Each eye frame has its own span cache. The array grows but does not shrink, so going
        // back to an earlier frame finds its cache again.
        m_EyeSpans.resize(std::max(m_EyeSpans.size(), index + 1));
        DrawKeepingSpans(m_EyeSequence, static_cast<std::uint32_t>(frame), at.x, at.y,
                         m_EyeSpans[index]);
    }
    const std::uint32_t ticks = GetTickCount();
    // Two caches per tick, plain at i * 2 and glowing at i * 2 + 1, so switching a tick does not
    // mix the spans of two pictures.
    m_TickSpans.resize(std::size_t{ticks} * 2);
    for (std::uint32_t i = 0; i < ticks; ++i) {
        // Tick 0 sits at the top and the rest follow clockwise, since y grows downwards: four
        // ticks lie at the top, right, bottom and left.
        const float angle = static_cast<float>(i) * kFullCircle / static_cast<float>(ticks);
        const float x = at.x + FastSin(angle) * m_TickRadius;
        const float y = at.y - FastCos(angle) * m_TickRadius;
        const bool lit = IsTickLit(i);
        const ListIndex sequence = lit ? m_TickGlowSequence : m_TickSequence;
        if (sequence != 0)
            DrawKeepingSpans(sequence, 0, x, y, m_TickSpans[std::size_t{i} * 2 + lit]);
    }
}

void CPropParvelShapeHintEye::DrawKeepingSpans(ListIndex sequence, std::uint32_t frame, float x,
                                               float y,
                                               std::unique_ptr<TransformedSpanCache>& spans) {
    CSequenceLibrary& library = GetSequenceLibrary();
    // The index is compared with the library's count before the lookup, and the frame with the
    // sequence's length after it; a miss draws nothing and creates no cache.
    CSequence* frames = sequence < library.GetCount() ? library.GetByIndex(sequence) : nullptr;
    if (frames == nullptr || frame >= frames->GetFrameCount())
        return;
    if (spans == nullptr)
        spans = std::make_unique<TransformedSpanCache>();
    BlitSequenceFrame(sequence, frames->GetFrame(frame), x, y, 0, 1.0f, kOpaqueWhite, 0,
                      spans.get());
}

// Does nothing unless the current screen has an eye, since it is the eye's Update that counts the
// timers down.
void CStatementGiveShapeHintingPowerup::Execute(ScriptContext& /*context*/) {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (layout == nullptr ||
        layout->FindPropByClass(CPropParvelShapeHintEye::SGetClassInfo()) == nullptr)
        return;
    const ShapeHintTuning& hint = GetBoardServices().GetTuning().shapeHint;
    CPropParvelShapeHintEye::StartHintPowerUp(hint.timeToRampUp, hint.timeToRemainFull,
                                              hint.timeToDecay);
}
