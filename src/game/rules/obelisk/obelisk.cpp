/*
 * Keeps two levels apart: successLevel is the target that AddSuccess and ApplySuccess raise, and
 * visualSuccessPercent is the height shown, which Update moves a little each frame. Both live with
 * the state and the countdown in the level in progress, so methods fetch them afresh instead of
 * caching them in the prop. Update runs UpdateRising or UpdateFalling by state, and ReachMaximum
 * takes over once the shown level has climbed to 100. GetTowerPosition turns the shown level into
 * a screen position. The tower and its icons are kept in one cached frame, which RefreshTowerFrame
 * must repair after the frame's changes and before Draw copies it.
 */
#include "game/rules/obelisk/obelisk.h"

#include <algorithm>
#include <cmath>

#include "app/input_state.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/conveyor/largest_possible_shape_magic.h"
#include "game/board/parvel_shape.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "pixels/normal_blit_type.h"
#include "props/particles/particle_system.h"
#include "props/playfield_hooks.h"
#include "script/script_context.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/fonts/font_library.h"
#include "sound/audio_library.h"

namespace {

// The warning shudders of the last 1.8 seconds before a fall: the countdown picks one of these
// sink rates (times the fall rate), from the end of the countdown backwards.
constexpr float kShudder[] = {0, 0, 0, 0, 0, 0, 0, 0, 0.6f, 0, 0.5f, 0.2f, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0.3f, 0.1f};
// The highest valid index, 24 for the 25 entries; GetObeliskShudderStep clamps to it. A change in
// the table's length also needs kShudderSteps and the two warning steps adjusted.
constexpr std::int32_t kLastShudder = static_cast<std::int32_t>(std::size(kShudder)) - 1;
constexpr float kShudderTime = 1.8f;         // seconds
constexpr float kShudderSteps = 13.888889f;  // 25 steps over 1.8 seconds
constexpr std::int32_t kFirstWarningStep = 23;
constexpr std::int32_t kSecondWarningStep = 10;
// A tower lower than this does not shudder.
constexpr float kLowestShudderLevel = 10.0f;
constexpr float kPercent = 0.01f;
// Success added at the maximum without a number of bonus shapes.
constexpr std::int32_t kDefaultBonusShapes = 4;

ProfileZone s_DrawZone("Obelisk_Draw");

const ColorValue kUntinted(255, 255, 255, 255);

}  // namespace

// The defaults here equal the member initialisers in the header; keep the two in step when one
// changes.
PARVEL_REGISTER(CPropParvelObelisk, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_MaxTimeBeforeFalling>("Max Time Before Falling").Default(8).Units("seconds");
    r.Float<&Self::m_TimeBeforeFallPerSuccess>("Time Before Fall Per Success")
        .Default(3)
        .Units("seconds per success");
    r.Float<&Self::m_FallRate>("Fall Rate").Default(1).Units("success per second");
    r.Float<&Self::m_MaxVisualSuccessIncrease>("Max Visual Success Increase")
        .Default(10)
        .Units("percent per second")
        .AlsoKnownAs("Max Success Change Rate");
    r.ListItem<&Self::m_BaseSequence>("Base Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_TowerSequence>("Tower Sequence", GetSequenceLibrary);
    r.Float<&Self::m_PeekABoo>("Tower Peek-A-Boo").Default(0).Units("pixels");
    r.Float<&Self::m_SlideRange>("Tower Slide Range").Default(100).Units("pixels");
    r.ListItem<&Self::m_AtMaximumParticle>("At Maximum Particle", GetParticleSystemLibrary);
    r.Float<&Self::m_EmbeddedShapeScale>("Embedded Shape Scale").Default(1.0f);
    r.FloatPoint<&Self::m_EmbeddedShapesOffset>("Embedded Shapes Offset").Default(0, 0);
    r.FloatPoint<&Self::m_CountOffset>("Magic Shapes Count Offset").Default(0, 0);
    r.ListItem<&Self::m_ShapeCountFont>("Shape Count Font", GetFontLibrary);
    r.ListItem<&Self::m_ThrowShapeAudio>("Throw Shape Audio", GetAudioLibrary);
    r.ListItem<&Self::m_PlacedAudio>("Thrown Shape Placed Audio", GetAudioLibrary);
    r.Object<&Self::m_PlacedEffect>("Thrown Shape Placed Effect");
    r.ListItem<&Self::m_AllUsedUpAudio>("All Used Up Audio", GetAudioLibrary);
    r.Color<&Self::m_EmbeddedShapeGray>("Embedded Shape Gray")
        .Default(255, 255, 255, 255)
        .WithAlpha();
    // May be set below zero; ReachMaximum raises it to 0 before the conversion to unsigned, which
    // would otherwise give a huge number of shapes.
    r.Int<&Self::m_NumberOfMagicShapes>("Number Of Magic Shapes").Default(10);
    r.Float<&Self::m_FlyIntoPlace>("Fly Into Place").Default(1).Units("seconds");
    r.ListItem<&Self::m_FirstWarningAudio>("Progress Audio/First Fall Warning Audio",
                                           GetAudioLibrary);
    r.ListItem<&Self::m_SecondWarningAudio>("Progress Audio/Second Fall Warning Audio",
                                            GetAudioLibrary);
    r.ListItem<&Self::m_ProgressStoppedAudio>("Progress Audio/Progress Stopped Audio",
                                              GetAudioLibrary);
    r.ListItem<&Self::m_ProgressMaxedOutAudio>("Progress Audio/Progress Maxed Out",
                                               GetAudioLibrary);
    r.Array<&Self::m_MoveUpAudioArray>(
         "Progress Audio/Move Up Audios",
         std::make_unique<ListItemProperty>("Progress Audio/Move Up Audio", 0,
                                            ListSource(GetAudioLibrary),
                                            Property::Visibility::kShown, nullptr, nullptr, false))
        .SetMemberName("m_MoveUpAudioArray");
    r.Float<&Self::m_MaxInsetShapeWidth>("Max Inset Shape Width")
        .Default(60)
        .Range(0, 200)
        .Step(1)
        .Units("pixels");
    r.Object<&Self::m_FullyRaised>("Events/Fully Raised");
    r.Object<&Self::m_ShapeButtonPressed>("Events/Shape Button Pressed");
}

CPropParvelObelisk::CPropParvelObelisk() = default;
CPropParvelObelisk::~CPropParvelObelisk() = default;

CPropParvelObelisk::State CPropParvelObelisk::GetState() const {
    return static_cast<State>(GetLiveObeliskProgress().obeliskState);
}

// Level 0 puts the tower at the prop's y plus m_PeekABoo, and level 100 puts it m_SlideRange
// higher. With a range of 200, a peek of 10 and a shown level of 25, it stands at y + 10 - 50.
// Screen y grows downwards, so rising subtracts.
FPoint CPropParvelObelisk::GetTowerPosition() const {
    FPoint at;
    GetCurrentPosition(at);
    const float shown = std::clamp(GetVisualLevel(), 0.0f, kFullLevel);
    // The tower stands on whole pixels: so it is copied upright in every frame that draws it
    // rather than resampled, and it covers exactly the screen cells that its moves mark.
    return {std::round(at.x), std::round(at.y + m_PeekABoo - shown * m_SlideRange / kFullLevel)};
}

// --- Success ------------------------------------------------------------------------------------

std::int32_t GetObeliskMoveUpIndex(std::uint32_t count, float level) {
    // Must come first: count is unsigned, so count - 1 would wrap round for an empty list.
    if (count == 0)
        return -1;
    // A level out of range takes the nearest end.
    const float index = std::floor(static_cast<float>(count - 1) * level * kPercent);
    // With 5 sounds, level 50 gives floor(4 * 0.5) = 2 and level 99 gives floor(3.96) = 3, so the
    // last sound is kept for a full level.
    return static_cast<std::int32_t>(std::clamp(index, 0.0f, static_cast<float>(count - 1)));
}

std::int32_t GetObeliskShudderStep(float countdown) {
    // A countdown that went negative, or rounding at the start of the shudders, must not read
    // past either end of the table.
    const float step = std::floor(countdown * kShudderSteps);
    // A countdown of 0.9 gives floor(12.5) = 12. At 1.8 the product is about 25, one past the
    // table, and is clamped to 24.
    return static_cast<std::int32_t>(std::clamp(step, 0.0f, static_cast<float>(kLastShudder)));
}

void CPropParvelObelisk::PlayMoveUpAudio(float level) const {
    const std::int32_t index = GetObeliskMoveUpIndex(m_MoveUpAudioArray.Count(), level);
    if (index >= 0)
        PlayObeliskSound(m_MoveUpAudioArray[static_cast<std::uint32_t>(index)]);
}

void CPropParvelObelisk::PlayLastMoveUpAudio() const {
    if (m_MoveUpAudioArray.Count() > 0)
        PlayObeliskSound(m_MoveUpAudioArray[m_MoveUpAudioArray.Count() - 1]);
}

// Raises only the target level; the tower itself follows in UpdateRising at its limited speed.
void CPropParvelObelisk::AddSuccess(float amount) {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    // Written as a negated comparison so that a NaN amount is turned away along with zero and
    // negative ones.
    if (m_GrowPaused || GetState() == State::kFalling || !(amount > 0))
        return;
    // Restarted before the test for a full level: the target can be 100 while the tower is still
    // climbing, and the countdown runs until it arrives. Success earned in that time must still
    // hold off the fall.
    progress.secondsUntilAutoDecrease = m_TimeBeforeFallPerSuccess;
    // The exact comparison works because std::min below stores kFullLevel itself when the sum goes
    // over: 95 + 10 becomes exactly 100.
    if (progress.successLevel == kFullLevel) {
        PlayObeliskSound(m_ProgressMaxedOutAudio);
        return;
    }
    progress.successLevel = std::min(progress.successLevel + amount, kFullLevel);
    if (GetState() != State::kAtMaximum)
        PlayMoveUpAudio(progress.successLevel);
}

// Unlike AddSuccess, this checks neither the grow pause nor a fall. Setting the state to kRising
// ends a fall under way, and since UpdateFalling holds the target at 0, the new target is then
// just the amount.
void CPropParvelObelisk::ApplySuccess(float amount, std::int32_t bonusShapes) {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    if (GetState() == State::kAtMaximum) {
        // Only 0 stands for the default of 4; any other number, negative ones included, is passed
        // on as it is.
        AddRemainingMagicShapes(bonusShapes != 0 ? bonusShapes : kDefaultBonusShapes);
        PlayLastMoveUpAudio();
        return;
    }
    progress.obeliskState = static_cast<ListIndex>(State::kRising);
    // Bonus shapes wait for the maximum; a negative number takes none away.
    if (bonusShapes > 0)
        progress.accumulatedMagicShapes += static_cast<std::uint32_t>(bonusShapes);
    progress.secondsUntilAutoDecrease = m_TimeBeforeFallPerSuccess;
    progress.successLevel = std::min(progress.successLevel + amount, kFullLevel);
    PlayMoveUpAudio(progress.successLevel);
}

void CPropParvelObelisk::ResetForNewAttempt() {
    // The tower's place follows from the shown level, so the area is marked once before the level
    // is cleared and once at the end, covering both the old and the new position.
    MarkDrawAreaDirty();
    CObeliskProgress& progress = GetLiveObeliskProgress();
    progress.successLevel = 0;
    progress.visualSuccessPercent = 0;
    // UpdateRising still subtracts the frame time from this, but a float near 9e9 is too coarse to
    // change by fractions of a second. The tower therefore cannot fall before a first success sets
    // a real countdown.
    progress.secondsUntilAutoDecrease = kNeverFalls;
    progress.obeliskState = static_cast<ListIndex>(State::kRising);
    progress.remainingMagicShapes = 0;
    progress.accumulatedMagicShapes = 0;
    GetLevelInProgress().levelStats.obelisksRaised = 0;
    m_FallPaused = false;
    m_GrowPaused = false;
    m_Emptied = false;
    m_FirstWarningPlayed = false;
    m_SecondWarningPlayed = false;
    DropPiecesInFlight();
    MarkDrawAreaDirty();
}

void CPropParvelObelisk::ResumePlay() {
    m_FallPaused = false;
    m_GrowPaused = false;
    DropPiecesInFlight();
}

// Shared by a new attempt and a resumed game. Besides the flying pieces it forgets queued clicks
// and the hovered icon, and the cleared board key makes the next placement test start afresh.
void CPropParvelObelisk::DropPiecesInFlight() {
    // Pieces in flight belong to the board that they were thrown at: they must not land on the
    // board of another attempt, nor on a resumed one.
    MarkThrownShapesDirty();
    for (auto& shape : m_MagicShapes) {
        shape->piece.reset();
        shape->thrown = false;
        shape->queuedThrows = 0;
        shape->flyFraction = 0;
        shape->placeable = false;
        shape->boardKey = ObeliskMagicShape::kNoBoardKey;
    }
    m_HoverIndex = kNoIcon;
    if (m_TowerFrame != nullptr)
        m_TowerFrame->MarkDirty(CDirtyRectFrame::kOwnGrid, nullptr);
}

// Makes the shown level the target as well. A tower falling at 42.5 stays at 42.5 and starts
// rising again, and one shown at 50 on its way to 80 loses the 30 it had not yet climbed. The
// countdown starts afresh; a tower at the maximum keeps its state.
void CPropParvelObelisk::SyncToVisualLevel() {
    // While this flag is set the tower cannot be caught; the end of the fall or a new attempt
    // clears it.
    if (m_Emptied)
        return;
    CObeliskProgress& progress = GetLiveObeliskProgress();
    progress.successLevel = progress.visualSuccessPercent;
    progress.secondsUntilAutoDecrease = m_TimeBeforeFallPerSuccess;
    if (GetState() != State::kAtMaximum)
        progress.obeliskState = static_cast<ListIndex>(State::kRising);
}

void CPropParvelObelisk::SetPauses(bool paused) {
    m_FallPaused = paused;
    m_GrowPaused = paused;
}

// --- Update -------------------------------------------------------------------------------------

void CPropParvelObelisk::Update(float dt) {
    constexpr float kPulseRate = 15.0f;  // radians per second
    // DrawHoverPulse changes the hovered icon's look while the tower is up, so its area needs
    // drawing again even when nothing else moves.
    if (GetState() == State::kAtMaximum)
        MarkMagicShapeDirty(m_HoverIndex);
    LayoutMagicShapes();
    UpdateThrownShapes(dt);
    m_PulsePhase += kPulseRate * dt;

    CObeliskProgress& progress = GetLiveObeliskProgress();
    // Refilled ahead of the switch, so UpdateRising takes one frame's time from a full countdown:
    // 3 seconds less 0.02 is refilled again next frame and never runs out. A fall already under
    // way is not held by this, since UpdateFalling overwrites the countdown and keeps sinking.
    if (m_FallPaused || GetBoardServices().IsGlyphTransitionActive())
        progress.secondsUntilAutoDecrease = m_TimeBeforeFallPerSuccess;
    switch (GetState()) {
    case State::kFalling:
        UpdateFalling(dt);
        break;
    case State::kRising:
        UpdateRising(dt);
        break;
    case State::kAtMaximum:
        break;
    }
    // Comes last so that the icon changes marked earlier in this update reach both the cached
    // tower and the screen in the same frame.
    RefreshTowerFrame();
}

// Sinks the shown level by m_FallRate per second: from 60 at a rate of 20 it takes 3 seconds. At 0
// the state returns to kRising, ready for the next success.
void CPropParvelObelisk::UpdateFalling(float dt) {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    // Set on every falling frame, also over the refill in Update, so the tower that comes back to
    // kRising at 0 has no countdown running that would make it fall again.
    progress.secondsUntilAutoDecrease = kNeverFalls;
    progress.successLevel = 0;
    MarkDrawAreaDirty();
    progress.visualSuccessPercent -= dt * m_FallRate;
    if (progress.visualSuccessPercent <= 0) {
        progress.visualSuccessPercent = 0;
        m_Emptied = false;
        progress.obeliskState = static_cast<ListIndex>(State::kRising);
    }
    MarkDrawAreaDirty();
}

void CPropParvelObelisk::UpdateRising(float dt) {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    progress.secondsUntilAutoDecrease -= dt;
    // Only the state and the target change here. The shown level keeps its height, and the sinking
    // starts with the next update.
    if (progress.secondsUntilAutoDecrease <= 0) {
        progress.secondsUntilAutoDecrease = 0;
        progress.successLevel = 0;
        progress.obeliskState = static_cast<ListIndex>(State::kFalling);
        PlayObeliskSound(m_ProgressStoppedAudio);
        return;
    }
    const float old = progress.visualSuccessPercent;
    ChangeVisualLevel(dt);
    // Catches the overshoot of a frame's step: 39.9 plus 10 * 0.02 gives 40.1, set back to a
    // target of 40. The maximum is reached here, when the tower arrives, and not when the target
    // becomes 100.
    if (progress.visualSuccessPercent >= progress.successLevel) {
        progress.visualSuccessPercent = progress.successLevel;
        if (progress.successLevel >= kFullLevel)
            ReachMaximum();
    }
    if (progress.visualSuccessPercent != old) {
        // Where the tower stood, and where it stands now.
        const float now = progress.visualSuccessPercent;
        // The old level is put back for a moment because the area to mark depends on the level
        // stored at the time of the call. Without it the strip the tower has just left would not
        // be redrawn.
        progress.visualSuccessPercent = old;
        MarkDrawAreaDirty();
        progress.visualSuccessPercent = now;
        MarkDrawAreaDirty();
    }
}

// Near the end of the countdown a tower above level 10 stops climbing and only jolts downwards;
// otherwise it climbs by m_MaxVisualSuccessIncrease per second. UpdateRising then caps the result
// at the target.
void CPropParvelObelisk::ChangeVisualLevel(float dt) {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    const float countdown = progress.secondsUntilAutoDecrease;
    if (progress.visualSuccessPercent > kLowestShudderLevel && countdown < kShudderTime) {
        const std::int32_t step = GetObeliskShudderStep(countdown);
        // Compared with <= and not ==, since a long frame can skip a step: going from 1.75 to 1.6
        // seconds moves from step 24 to 22, and the warning must still sound. The flag keeps it to
        // one playing per countdown.
        if (step <= kFirstWarningStep && !m_FirstWarningPlayed) {
            m_FirstWarningPlayed = true;
            PlayObeliskSound(m_FirstWarningAudio);
        }
        if (step <= kSecondWarningStep && !m_SecondWarningPlayed) {
            m_SecondWarningPlayed = true;
            PlayObeliskSound(m_SecondWarningAudio);
        }
        // Most entries are 0, so the tower stands still between jolts. At step 8 with a fall rate
        // of 1, a frame of 0.02 seconds sinks it by 0.6 * 0.02 = 0.012.
        progress.visualSuccessPercent -= kShudder[step] * m_FallRate * dt;
        return;
    }
    // Outside the shudders both warnings are armed again, so a success that restarts the countdown
    // lets the next one warn anew.
    m_FirstWarningPlayed = false;
    m_SecondWarningPlayed = false;
    progress.visualSuccessPercent += dt * m_MaxVisualSuccessIncrease;
}

void CPropParvelObelisk::ReachMaximum() {
    CObeliskProgress& progress = GetLiveObeliskProgress();
    const auto granted = static_cast<std::uint32_t>(std::max(m_NumberOfMagicShapes, 0));
    // Replaces the old count instead of adding to it: 3 bonus shapes saved while rising and 10
    // granted give 13. The saved ones are then cleared so that they are not paid out twice.
    progress.remainingMagicShapes = progress.accumulatedMagicShapes + granted;
    MarkMagicShapeCountDirty();
    progress.accumulatedMagicShapes = 0;
    progress.obeliskState = static_cast<ListIndex>(State::kAtMaximum);
    // Runs after the state and the counts are set, so a script that applies success from here
    // finds the tower at its maximum and adds magic shapes.
    RunEvent(m_FullyRaised.get());
    ++GetLevelInProgress().levelStats.obelisksRaised;
    // A tower frame that does not exist yet needs no mark, because GetTowerFrame draws the icons
    // when it builds it.
    if (m_TowerFrame != nullptr)
        m_TowerFrame->MarkDirty(CDirtyRectFrame::kOwnGrid, nullptr);
    // A button held down when the tower arrives throws nothing until it is let go; with no
    // button held, the first click throws.
    m_ClickLock = (CInputState::Get().GetMouseButtons() & CInputState::kLeft) != 0;
    ClearQueuedThrows();
    // The icons are tested afresh: the board may have changed since they were last shown.
    for (auto& shape : m_MagicShapes)
        shape->boardKey = ObeliskMagicShape::kNoBoardKey;
}

// Events are optional, and a null one does nothing. The obelisk is handed to the script as the
// owner.
void CPropParvelObelisk::RunEvent(CStatement* event) {
    if (event == nullptr)
        return;
    ScriptContext context;
    context.owner = this;
    event->Execute(context);
}

// --- The tower frame ----------------------------------------------------------------------------

CFrame* CPropParvelObelisk::GetSequenceFrame(ListIndex sequence) const {
    if (sequence == 0 || sequence >= GetSequenceLibrary().GetCount())
        return nullptr;
    const CSequence* found = GetSequenceLibrary().GetByIndex(sequence);
    return found != nullptr ? found->GetFrame(0) : nullptr;
}

// Builds the cached frame on first use and returns the same one afterwards. Without a usable
// picture it answers null and tries again at the next call. The picture's origin is copied so that
// the cached frame lines up as the picture itself would.
CDirtyRectFrame* CPropParvelObelisk::GetTowerFrame() {
    if (m_TowerFrame != nullptr)
        return m_TowerFrame.get();
    CFrame* tower = GetSequenceFrame(m_TowerSequence);
    if (tower == nullptr || tower->GetWidth() == 0 || tower->GetHeight() == 0)
        return nullptr;
    m_TowerFrame = std::make_unique<CDirtyRectFrame>();
    m_TowerFrame->Create(tower->GetWidth(), tower->GetHeight(), 32);
    m_TowerFrame->SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    m_TowerFrame->SetDirtyTargets(0);
    m_TowerFrame->SetOrigin(tower->GetOriginX(), tower->GetOriginY());
    IRect source = tower->GetRect();
    IRect destination = source;
    (void)m_TowerFrame->Blit(*tower, source, destination, NormalBlitType);
    // The icons' positions are in tower frame coordinates and must be worked out before they are
    // drawn.
    LayoutMagicShapes();
    DrawMagicShapesIntoTower();
    // Everything has just been drawn in full, so the marks left by building are dropped; otherwise
    // RefreshTowerFrame would do the same work again.
    m_TowerFrame->ClearOwnDirty();
    return m_TowerFrame.get();
}

// Repairs only the marked parts of the cached tower: first the bare picture, which wipes the old
// icons, then the icons over it. The repaired rectangles are then marked on the screen at the
// tower's place.
void CPropParvelObelisk::RefreshTowerFrame() {
    CDirtyRectFrame* frame = GetTowerFrame();
    if (frame == nullptr || !frame->HasDirty(CDirtyRectFrame::kOwnGrid))
        return;
    CFrame* tower = GetSequenceFrame(m_TowerSequence);
    frame->SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
    frame->SetDirtyTargets(0);
    IRect source = tower->GetRect();
    IRect destination = source;
    (void)frame->Blit(*tower, source, destination, NormalBlitType);
    DrawMagicShapesIntoTower();
    RectArray dirty;
    frame->GetDirtyRects(dirty, CDirtyRectFrame::kOwnGrid);
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen != nullptr && screen->IsKindOf(CDirtyRectFrame::SGetClassInfo())) {
        const FPoint at = GetTowerPosition();
        // GetTowerPosition already answers whole numbers, so this only changes the type. With the
        // tower at (300, 150), a rectangle starting at (10, 20) is marked from (310, 170).
        const auto dx = static_cast<std::int32_t>(std::lround(at.x));
        const auto dy = static_cast<std::int32_t>(std::lround(at.y));
        for (std::uint32_t i = 0; i < dirty.GetCount(); ++i) {
            const IRect& rect = dirty[i];
            static_cast<CDirtyRectFrame*>(screen)->MarkDirty(
                CDirtyRectFrame::kOwnAndEveryBuffer,
                IRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy});
        }
    }
    // Cleared only after the rectangles have been read and passed on to the screen; earlier, they
    // would be lost.
    frame->ClearOwnDirty();
}

// --- Drawing ------------------------------------------------------------------------------------

void CPropParvelObelisk::Draw() {
    ProfileZoneScope zone(s_DrawZone);
    if (GetPlayfieldHooks().IsLevelEditorOpen())
        return;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const bool atMaximum = GetState() == State::kAtMaximum;
    if (CDirtyRectFrame* tower = GetTowerFrame()) {
        const FPoint at = GetTowerPosition();
        CBlitXParams blit(tower, at.x, at.y, 0, 1, 1, kUntinted, 0, 0, 0);
        screen->DrawRenderable(blit);
    }
    if (atMaximum)
        DrawHoverPulse();
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(m_BaseSequence, 0, at.x, at.y, 0, 1, kUntinted, 0);
    if (atMaximum)
        DrawMagicShapeCount();
    DrawThrownShapes();
}

// Draws the tower at both ends of its slide, fully raised and fully lowered, so that the range can
// be judged while editing. It uses the plain picture, without icons or the cached frame.
void CPropParvelObelisk::DrawEditor() {
    FPoint at;
    GetCurrentPosition(at);
    DrawSequenceFrame(m_TowerSequence, 0, at.x, at.y + m_PeekABoo - m_SlideRange, 0, 1, kUntinted,
                      0);
    DrawSequenceFrame(m_TowerSequence, 0, at.x, at.y + m_PeekABoo, 0, 1, kUntinted, 0);
    DrawSequenceFrame(m_BaseSequence, 0, at.x, at.y, 0, 1, kUntinted, 0);
}

CPropParvelObelisk* GetGameObelisk() {
    CProp* obelisk =
        CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kObelisk);
    // The manager hands out a plain CProp, so its class is checked before the cast; a prop of
    // another class answers null as well.
    return obelisk != nullptr && obelisk->IsKindOf(CPropParvelObelisk::SGetClassInfo())
               ? static_cast<CPropParvelObelisk*>(obelisk)
               : nullptr;
}

void PlayObeliskSound(ListIndex audio) {
    if (audio == 0)
        return;
    const AudioPlayParams params{1.0f, 1.0f};
    GetAudioLibrary().PlayAudio(audio, &params);
}
