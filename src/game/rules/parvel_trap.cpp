/*
 * Runs a trap whose platform sinks as a conveyor fills up, and which fires when the platform stays
 * at the bottom. Each update moves the platform towards the conveyor's fullness, shifts the
 * conveyor along with it, and then advances a timeline of warnings, fire and the player's death.
 * The platform fraction, 0 at the top and 1 at the bottom, ties the parts together: it places the
 * pictures, starts the timeline and selects the frame of the separate eyes prop. Script statements
 * reach the trap through the game manager to reset it, delay it or silence it.
 */
#include "game/rules/parvel_trap.h"

#include <algorithm>
#include <cmath>

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "player/player_profile_set.h"
#include "props/playfield_stack.h"
#include "script/script_context.h"
#include "sound/audio_library.h"
#include "sound/sound_list.h"

namespace {

const ColorValue kOpaqueWhite{255, 255, 255, 255};
constexpr float kPercent = 0.01f;

// Index 0 stands for no sound, so an unset property stays silent.
void PlayOnce(ListIndex audio) {
    if (audio == 0)
        return;
    const AudioPlayParams params{1.0f, 1.0f};
    GetAudioLibrary().PlayAudio(audio, &params);
}

// Without a play mode the trap keeps its default of being shown.
bool TrapsShown() {
    const CParvelGamePlayMode* mode = GetCurrentGamePlayMode();
    return mode == nullptr || mode->GetShowTrapArrows();
}

const CSequence* SequenceAt(ListIndex index) {
    return index != 0 ? static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(index)) : nullptr;
}

}  // namespace

PARVEL_REGISTER(CPropParvelTrap, 1.0f) {
    r.String<&Self::m_ConveyorName>("Conveyor Name");
    r.ListItem<&Self::m_BaseSequence>("Base/Base", GetSequenceLibrary);
    r.FloatPoint<&Self::m_BaseOffset>("Base/Base Offset").Default(0, 0);
    r.ListItem<&Self::m_PlatformSequence>("Moving Platform/Moving Platform", GetSequenceLibrary);
    r.FloatPoint<&Self::m_PlatformStartOffset>("Moving Platform/Moving Platform Start Offset")
        .Default(0, 0);
    r.FloatPoint<&Self::m_PlatformEndOffset>("Moving Platform/Moving Platform End Offset")
        .Default(0, 0);
    // At 20 percent per second the full travel takes 5 seconds.
    r.Float<&Self::m_DownRate>("Moving Platform/Platform Down Rate")
        .Default(20.0f)
        .Units("percent per second");
    r.Float<&Self::m_UpRate>("Moving Platform/Platform Up Rate")
        .Default(20.0f)
        .Units("percent per second");
    r.ListItem<&Self::m_DownBeginAudio>("Moving Platform/Platform Down Begin Sound",
                                        GetAudioLibrary);
    r.ListItem<&Self::m_DownLoopSound>("Moving Platform/Moving Platform Down", GetSoundList);
    r.ListItem<&Self::m_DownEndAudio>("Moving Platform/Platform Down End Sound", GetAudioLibrary);
    r.ListItem<&Self::m_UpBeginAudio>("Moving Platform/Platform Up Begin Sound", GetAudioLibrary);
    r.ListItem<&Self::m_UpLoopSound>("Moving Platform/Moving Platform Up", GetSoundList);
    r.ListItem<&Self::m_UpEndAudio>("Moving Platform/Platform Up End Sound", GetAudioLibrary);
    // All five delays count from one start, the platform reaching the bottom plus any grace, and
    // not from the step before. With the defaults the fire begins after 6 seconds and ends after
    // 10, so it lasts 4.
    r.Float<&Self::m_FirstWarningDelay>("Trap/Delay Until First Warning")
        .Default(0.1f)
        .Units("seconds");
    r.Object<&Self::m_FirstWarningEvent>("Trap/First Trap Warning Event");
    r.Float<&Self::m_SecondWarningDelay>("Trap/Delay Until Second Warning")
        .Default(1.5f)
        .Units("seconds");
    r.Object<&Self::m_SecondWarningEvent>("Trap/Second Trap Warning Event");
    r.Float<&Self::m_FinalWarningDelay>("Trap/Delay Until Final Warning")
        .Default(3.0f)
        .Units("seconds");
    r.Object<&Self::m_FinalWarningEvent>("Trap/Final Trap Warning Event");
    r.Float<&Self::m_BeginFireDelay>("Trap/Begin Fire Delay")
        .Default(6.0f)
        .Units("seconds")
        .SetAlternativeName("Trap Fire Delay");
    r.Object<&Self::m_BeginFireEvent>("Trap/Begin Fire Event");
    r.Float<&Self::m_EndFireDelay>("Trap/End Fire Delay").Default(10.0f).Units("seconds");
    r.Object<&Self::m_EndFireEvent>("Trap/End Fire Event").SetAlternativeName("Trap Fire Event");
    r.ListItem<&Self::m_DialSequence>("Dial/Rotating Dial", GetSequenceLibrary);
    r.FloatPoint<&Self::m_DialOffset>("Dial/Rotating Dial Offset").Default(0, 0);
    r.Float<&Self::m_DialStartAngle>("Dial/Dial Start Angle").Default(0).Units("degrees");
    r.Float<&Self::m_DialEndAngle>("Dial/Dial End Angle").Default(90.0f).Units("degrees");
}

CPropParvelTrap::CPropParvelTrap() = default;

CPropParvelTrap::~CPropParvelTrap() {
    // The copies go back to the sound list; no end sound is due when the trap itself goes.
    for (const Loop& loop : {Sinking(), Rising()})
        if (*loop.sound != nullptr) {
            (void)(*loop.sound)->Stop();
            loop.sound->reset();
            GetSoundList().ReleaseSoundCopy(loop.loopSound);
        }
}

// Bundles what one direction of travel needs, so that starting and stopping are written once for
// both. The sound member is reached by pointer because the helpers fill and empty it; the indices
// are copies.
CPropParvelTrap::Loop CPropParvelTrap::Sinking() {
    return {&m_SinkingLoop, m_DownLoopSound, m_DownBeginAudio, m_DownEndAudio};
}

CPropParvelTrap::Loop CPropParvelTrap::Rising() {
    return {&m_RisingLoop, m_UpLoopSound, m_UpBeginAudio, m_UpEndAudio};
}

// A null pointer means the loop is not running. Repeated calls therefore do nothing, and the end
// sound is heard only when a loop really stopped.
void CPropParvelTrap::StopLoop(const Loop& loop) {
    if (*loop.sound == nullptr)
        return;
    (void)(*loop.sound)->Stop();
    loop.sound->reset();
    GetSoundList().ReleaseSoundCopy(loop.loopSound);
    PlayOnce(loop.endAudio);
}

// Update calls this at every moving step, so it has to do nothing while the loop already runs. The
// opposite loop is stopped first, even when the trap is disabled. A direction without a loop sound
// plays no begin or end sound either.
void CPropParvelTrap::StartLoop(const Loop& loop, const Loop& other) {
    StopLoop(other);
    if (!m_Enabled || *loop.sound != nullptr || loop.loopSound == 0)
        return;
    *loop.sound = GetSoundList().CreateSoundCopy(loop.loopSound);
    // The pointer stays null here, so the next moving step tries again.
    if (*loop.sound == nullptr)
        return;
    (*loop.sound)->SetLooping(true);
    (void)(*loop.sound)->Play(0);
    PlayOnce(loop.beginAudio);
}

void CPropParvelTrap::StopLoopingSounds() {
    StopLoop(Sinking());
    StopLoop(Rising());
}

// The flag also gates the timeline: while it is off, the next pass through Timeline clears all
// progress. Stopping the loops here plays their end sounds.
void CPropParvelTrap::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (!enabled)
        StopLoopingSounds();
}

void CPropParvelTrap::OnPlayfieldShown() {
    CProp::OnPlayfieldShown();
    SetEnabled(true);
}

void CPropParvelTrap::OnPlayfieldHidden() {
    CProp::OnPlayfieldHidden();
    SetEnabled(false);
}

// Leaves m_Grace alone but zeroes the time waited, so the whole grace is waited again the next
// time the platform reaches the bottom.
void CPropParvelTrap::ClearTimeline() {
    m_BeginFireDone = m_EndFireDone = false;
    m_FirstWarningDone = m_SecondWarningDone = m_FinalWarningDone = false;
    m_Clock = 0;
    m_GraceWaited = 0;
}

// Drops the grace as well, so a script that wants both has to reset the trap first and set the
// grace afterwards.
void CPropParvelTrap::Reset() {
    StopLoopingSounds();
    ClearTimeline();
    m_Fraction = m_Target = 0;
    m_StillTime = 0;
    m_Grace = 0;
}

// The cast holds because both places that set the reference accept only a shape conveyor:
// SetConveyor by its parameter type, Update by its kind check.
CPropParvelShapeConveyor* CPropParvelTrap::GetConveyor() const {
    return static_cast<CPropParvelShapeConveyor*>(m_Conveyor.Get());
}

void CPropParvelTrap::SetConveyor(CPropParvelShapeConveyor* conveyor) {
    m_Conveyor.Set(conveyor);
}

// The conveyor is looked up by name until one of the right kind is found. Until then nothing below
// runs, the base class's update included.
void CPropParvelTrap::Update(float dt) {
    if (m_Conveyor.Get() == nullptr) {
        CProp* found = GetPlayfieldStack().FindPropByName(m_ConveyorName.CStr());
        if (found != nullptr && found->IsKindOf(CPropParvelShapeConveyor::SGetClassInfo()))
            m_Conveyor.Set(found);
    }
    CPropParvelShapeConveyor* conveyor = GetConveyor();
    if (conveyor == nullptr)
        return;

    m_Target = std::clamp(conveyor->GetFullness(), 0.0f, 1.0f);
    // The move is limited to one step and never passes the target. At 20 percent per second and a
    // dt of 0.1 the step is 0.02: from 0.5 towards 0.8 the platform goes to 0.52, while towards
    // 0.49 it moves by just -0.01 and lands on the target.
    const float diff = m_Target - m_Fraction;
    const float step = dt * m_DownRate * kPercent;
    const float move = diff >= 0 ? std::min(step, diff) : (diff < -step ? -step : diff);
    const float next = std::clamp(m_Fraction + move, 0.0f, 1.0f);
    if (std::fabs(diff) >= kAtRest) {
        m_StillTime = 0;
        // Marked before and after the change, so that both the old and the new place of the
        // platform are redrawn.
        MarkDrawAreaDirty();
        m_Fraction = next;
        MarkDrawAreaDirty();
        if (diff < 0)
            StartLoop(Rising(), Sinking());
        else
            StartLoop(Sinking(), Rising());
    } else {
        // The loops play on through a short rest, so a platform that moves in small bursts does
        // not repeat its begin and end sounds.
        m_StillTime += dt;
        if (m_StillTime > kLoopStopDelay)
            StopLoopingSounds();
        // Closes the last small gap exactly. Timeline compares with 1.0, and a fraction left just
        // below it would keep the trap from starting.
        m_Fraction = m_Target;
    }
    // Only the travel from the start offset counts, so the conveyor is unshifted at fraction 0.
    // With start y 10, end y 50 and fraction 0.5 it is shifted by 20.
    conveyor->SetVerticalOffset((m_PlatformEndOffset.y - m_PlatformStartOffset.y) * m_Fraction);
    Timeline(dt);
    CProp::Update(dt);
}

// Execute is called once per event. The two fire events get Begin first; the three warnings do
// not.
void CPropParvelTrap::RunEvent(CStatement* event, bool begin) {
    if (event == nullptr)
        return;
    ScriptContext context;
    context.owner = this;
    if (begin)
        event->Begin();
    event->Execute(context);
}

void CPropParvelTrap::Timeline(float dt) {
    // Before the fire begins, any rise of the platform from the bottom cancels the countdown. Once
    // it has begun, emptying the conveyor no longer helps, and only disabling the trap, hiding
    // traps or a reset clears the timeline.
    if (!m_Enabled || !TrapsShown() || (m_Fraction < 1.0f && !m_BeginFireDone)) {
        ClearTimeline();
        return;
    }
    // The clock stands still during the grace, which pushes every delay back: a grace of 5 seconds
    // moves the default end of fire from 10 to about 15.
    if (m_GraceWaited < m_Grace) {
        m_GraceWaited += dt;
        return;
    }
    m_Clock += dt;
    struct Warning {
        // A reference, so that setting it below marks the trap's own member.
        bool& done;
        float delay;
        CStatement* event;
    };
    // A long step may pass several delays at once; the events then run in this order. A first step
    // of 2 seconds runs the first and second default warnings together.
    for (const Warning& warning :
         {Warning{m_FirstWarningDone, m_FirstWarningDelay, m_FirstWarningEvent.get()},
          Warning{m_SecondWarningDone, m_SecondWarningDelay, m_SecondWarningEvent.get()},
          Warning{m_FinalWarningDone, m_FinalWarningDelay, m_FinalWarningEvent.get()}}) {
        if (!warning.done && m_Clock > warning.delay) {
            // Set before the event runs, because its script may reset the trap. Set afterwards,
            // the flag would stay true in the cleared timeline and that warning would be skipped
            // next time.
            warning.done = true;
            RunEvent(warning.event, false);
        }
    }
    if (!m_BeginFireDone && m_Clock > m_BeginFireDelay) {
        m_BeginFireDone = true;
        RunEvent(m_BeginFireEvent.get(), true);
    }
    // The flag makes the death count once per timeline. It is reported only when there is a player
    // profile, and before the event's script runs; the event itself runs either way.
    if (!m_EndFireDone && m_Clock > m_EndFireDelay) {
        m_EndFireDone = true;
        if (GetCurrentPlayerProfile() != nullptr)
            NotifyLevelResult(LevelResult::kDied);
        RunEvent(m_EndFireEvent.get(), true);
    }
}

// Shared by the game and the editor drawing. The platform lies on the straight line between its
// two offsets, at the current fraction of the way.
void CPropParvelTrap::DrawPictures() {
    FPoint at;
    GetCurrentPosition(at);
    const FPoint platform{at.x + m_PlatformStartOffset.x +
                              (m_PlatformEndOffset.x - m_PlatformStartOffset.x) * m_Fraction,
                          at.y + m_PlatformStartOffset.y +
                              (m_PlatformEndOffset.y - m_PlatformStartOffset.y) * m_Fraction};
    // The base covers the platform; a sequence of 0 is none.
    if (m_PlatformSequence != 0)
        DrawSequenceAtFraction(m_PlatformSequence, 0, platform.x, platform.y, 0, 1.0f, kOpaqueWhite,
                               0);
    if (m_BaseSequence != 0)
        DrawSequenceAtFraction(m_BaseSequence, 0, at.x + m_BaseOffset.x, at.y + m_BaseOffset.y, 0,
                               1.0f, kOpaqueWhite, 0);
}

void CPropParvelTrap::Draw() {
    // The pictures come first, so whatever the base class draws appears over them.
    DrawPictures();
    CProp::Draw();
}

void CPropParvelTrap::DrawEditor() {
    DrawPictures();
    CProp::DrawEditor();
}

PARVEL_REGISTER(CPropParvelTrapEyes, 1.0f) {
    r.ListItem<&Self::m_OpeningEyesSequence>("Opening Eyes Sequence", GetSequenceLibrary);
}

CPropParvelTrapEyes::CPropParvelTrapEyes() = default;
CPropParvelTrapEyes::~CPropParvelTrapEyes() = default;

// While the platform travels, its fraction picks the frame: with 8 frames, 0.5 shows frame 4. At
// the bottom the whole sequence repeats by the clock. At the top the frame is -1 and nothing is
// drawn.
void CPropParvelTrapEyes::Update(float dt) {
    CProp::Update(dt);
    const CPropParvelTrap* trap = GetGameTrap();
    const CSequence* eyes = SequenceAt(m_OpeningEyesSequence);
    if (trap == nullptr || eyes == nullptr || !TrapsShown())
        return;
    const float fraction = trap->GetPlatformFraction();
    const auto frames = static_cast<float>(eyes->GetFrameCount());
    std::int32_t frame = -1;
    if (fraction > 0 && fraction < 1.0f) {
        frame = static_cast<std::int32_t>(std::floor(frames * fraction));
        // Keeps the repeating play at its start, so it begins with frame 0 when the platform
        // arrives at the bottom.
        m_Clock = 0;
    } else if (fraction >= 1.0f) {
        frame = static_cast<std::int32_t>(std::floor(m_Clock));
        // The clock counts in frames here. With 8 frames, 7.9 still shows frame 7, and 8.0 goes
        // back to frame 0.
        if (static_cast<float>(frame) < frames) {
            m_Clock += dt * kBlinkRate;
        } else {
            frame = 0;
            m_Clock = 0;
        }
    }
    if (frame != m_Frame) {
        MarkDrawAreaDirty();
        m_Frame = frame;
        MarkDrawAreaDirty();
    }
}

void CPropParvelTrapEyes::Draw() {
    const CSequence* eyes = SequenceAt(m_OpeningEyesSequence);
    // The upper bound also covers an empty sequence, for which the update can still choose frame
    // 0.
    if (eyes == nullptr || m_Frame < 0 ||
        static_cast<std::uint32_t>(m_Frame) >= eyes->GetFrameCount())
        return;
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(m_OpeningEyesSequence, static_cast<std::uint32_t>(m_Frame), at.x, at.y, 0,
                      1.0f, kOpaqueWhite, 0);
}

PARVEL_REGISTER(CStatementResetTrap, 1.0f) {}

// Finish is called even when there is no trap, so the script does not wait on this statement.
void CStatementResetTrap::Execute(ScriptContext& context) {
    if (CPropParvelTrap* trap = GetGameTrap())
        trap->Reset();
    Finish(context);
}

PARVEL_REGISTER(CStatementSetTrapGrace, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_Grace>("Grace").Default(0).Range(0, 600).Units("seconds");
}

// Only the length is stored. Time already waited in the current countdown still counts towards the
// new grace.
void CStatementSetTrapGrace::Execute(ScriptContext& context) {
    if (CPropParvelTrap* trap = GetGameTrap())
        trap->SetGrace(m_Grace);
    Finish(context);
}

PARVEL_REGISTER(CStatementStopTrapLoopingSounds, 1.0f) {}

void CStatementStopTrapLoopingSounds::Execute(ScriptContext& context) {
    if (CPropParvelTrap* trap = GetGameTrap())
        trap->StopLoopingSounds();
    Finish(context);
}

// The kind check makes the cast valid should the manager's slot hold some other prop. Null is a
// normal answer, and the callers here test for it.
CPropParvelTrap* GetGameTrap() {
    CProp* trap = CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kTrap);
    return trap != nullptr && trap->IsKindOf(CPropParvelTrap::SGetClassInfo())
               ? static_cast<CPropParvelTrap*>(trap)
               : nullptr;
}
