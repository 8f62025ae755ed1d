/*
 * Takes a piece from a mouse, holds it in the can and has two mallets crunch it. The state, the
 * held piece, the mallets' distance and the pause clock sit in the level's progress record, while
 * the prop keeps the mallets and the settings. Update scans the glyphs, creates missing mallets,
 * moves the shared distance and then lets UpdateState react to whether it moved. The working round
 * is charging, ready, compacting, rebounding and charging again; SetState starts the movement that
 * belongs to a state, and UpdateState decides when to leave it.
 */
#include "game/rules/gadgets/trash_can.h"

#include <cfloat>
#include <cmath>

#include "foundation/messages/message.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/board_services.h"
#include "game/board/hint_eye.h"
#include "game/board/parvel_shape.h"
#include "game/rules/gadgets/mallet.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "player/level_in_progress.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "sound/audio_library.h"

namespace {

constexpr FPoint kNoTrashCan{400, 300};
constexpr const char* kEffectsLayer = "effects";

void PlayOnce(ListIndex audio) {
    if (audio == 0)
        return;
    const AudioPlayParams params{1.0f, 1.0f};
    GetAudioLibrary().PlayAudio(audio, &params);
}

// A range test: it counts every state from kTransition to kForceScroll, so it depends on the order
// of the GlyphState values.
bool IsGlyphTransition(std::uint32_t state) {
    return state >= static_cast<std::uint32_t>(GlyphState::kTransition) &&
           state <= static_cast<std::uint32_t>(GlyphState::kForceScroll);
}

}  // namespace

PARVEL_REGISTER(CPropParvelTrashCan, 1.0f) {
    r.ListItem<&Self::m_SquishedSequence>("Shape Squished Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_DropSound>("Sounds/Drop Shape On Trash Can Sound", GetAudioLibrary);
    r.ListItem<&Self::m_FullyChargedSound>("Sounds/Fully Charged Sound", GetAudioLibrary);
    r.ListItem<&Self::m_PauseBeforeReleaseSound>("Sounds/Pause Before Release Sound",
                                                 GetAudioLibrary);
    r.ListItem<&Self::m_ReleaseSound>("Sounds/Release Mallot Sound", GetAudioLibrary);
    r.ListItem<&Self::m_SquishSound>("Sounds/Squish Sound", GetAudioLibrary);
    r.ListItem<&Self::m_ReboundSound>("Sounds/Rebound Sound", GetAudioLibrary);
    r.Bool<&Self::m_StartReady>("Should Trash Can Start Ready").Default(false);
    r.Object<&Self::m_LeftTemplate>("Left Mallet To Clone");
    r.Object<&Self::m_RightTemplate>("Right Mallet To Clone");
    r.Float<&Self::m_ReadyDistance>("Distance From Squishing To Ready").Default(160.0f);
    r.Float<&Self::m_IdleDistance>("Distance From Squishing To Idle").Default(35.0f);
    r.Float<&Self::m_DisabledDistance>("Distance From Squishing To Disabled").Default(0);
    r.Float<&Self::m_TimeToCharge>("Time To Fully Charge Mallets").Default(15.0f).Units("Seconds");
    r.Float<&Self::m_TimeToPause>("Time To Pause Before Crunch").Default(1.0f).Units("Seconds");
    r.Float<&Self::m_TimeToCrunch>("Time To Crunch Together").Default(0.2f).Units("Seconds");
    r.Float<&Self::m_TimeToRebound>("Time To Rebound").Default(0.25f).Units("Seconds");
    r.Float<&Self::m_TimeToReset>("Time To Reset").Default(2.0f).Units("Seconds");
    r.Float<&Self::m_TimeToRetract>("Time To Retract").Default(1.0f).Units("Seconds");
    r.Float<&Self::m_TimeToRelease>("Time To Release").Default(1.0f).Units("Seconds");
}

CPropParvelTrashCan::CPropParvelTrashCan() = default;
CPropParvelTrashCan::~CPropParvelTrashCan() = default;

TrashCanState CPropParvelTrashCan::GetState() const {
    return static_cast<TrashCanState>(GetTrashCanProgress().state);
}

// Several glyphs can be in different states, so transition and inPlay may both be set; UpdateState
// tests the two together.
CPropParvelTrashCan::GlyphScan CPropParvelTrashCan::ScanGlyphs() {
    BoardServices& board = GetBoardServices();
    GlyphScan scan;
    const std::uint32_t count = board.GetGlyphCount();
    scan.any = count > 0;
    for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
        const std::uint32_t state = board.GetGlyphState(glyph);
        scan.transition = scan.transition || IsGlyphTransition(state);
        scan.inPlay = scan.inPlay || state == static_cast<std::uint32_t>(GlyphState::kPlay);
    }
    return scan;
}

void CPropParvelTrashCan::HandleInput(const CMessage& message) {
    if (!message.IsOfType(CMouseDownMessage::TypeId()) || ScanGlyphs().transition)
        return;
    const auto& down = static_cast<const CMouseDownMessage&>(message);
    if ((down.GetButtons() & kMouseLeft) == 0 || !m_Enabled)
        return;
    const FPoint point{static_cast<float>(down.GetPoint().x),
                       static_cast<float>(down.GetPoint().y)};
    // A piece that went into the can is not dropped on anything else.
    if (ContainsPoint(point) && TakePieceFromMouse(down.GetMouseIndex()))
        const_cast<CMessage&>(message).SetHandled(1);
}

// Moves the piece from the mouse to the can and reports whether it did. It refuses while the can
// still holds a piece. The can's state is not tested, so a piece dropped while the mallets charge
// waits there until they are ready.
bool CPropParvelTrashCan::TakePieceFromMouse(std::uint32_t mouseIndex) {
    // The system mouse's index is -1 read as a signed number.
    const auto mouse = static_cast<std::int32_t>(mouseIndex);
    CTrashCanProgress& progress = GetTrashCanProgress();
    if (GetShapeOnMouse(mouse) == nullptr || progress.shapeTarget != nullptr)
        return false;
    MarkDrawAreaDirty();
    PlayOnce(m_DropSound);
    // From here the progress record owns the piece, until Crunch or Reset lets it go.
    progress.shapeTarget = TakeShapeOnMouse(mouse);
    CPropParvelShape& piece = *progress.shapeTarget;
    GetLevelInProgress().RecordShapeAction(ShapeAction::kCrushed, piece.GetStyleSheetIndex());
    GetBoardServices().ShooFalconTargeting(piece);
    // The piece keeps its angle and moves to the can's position, where Draw shows it and Crunch
    // later starts the squished effect.
    FPoint at;
    GetCurrentPosition(at);
    piece.SetAngleAndPosition(piece.GetAngle(), at);
    if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout())
        if (CProp* eye = layout->FindPropByClass(CPropParvelShapeHintEye::SGetClassInfo()))
            static_cast<CPropParvelShapeHintEye*>(eye)->SetActive(false);
    MarkDrawAreaDirty();
    return true;
}

// Runs in every update and fills in what is missing, so a failed clone is tried again next time.
// The order of the calls counts: attaching sets the home that PlaceAt builds on. The distance
// comes from the progress record, so new mallets stand where the record says.
void CPropParvelTrashCan::CreateMallets() {
    CTrashCanProgress& progress = GetTrashCanProgress();
    for (auto [made, from] : {std::pair{&m_LeftMallet, m_LeftTemplate.get()},
                              std::pair{&m_RightMallet, m_RightTemplate.get()}}) {
        if (from == nullptr || *made != nullptr)
            continue;
        *made = CloneAs<CPropParvelMallet>(*from);
        if (*made == nullptr)
            continue;
        (*made)->AttachToTrashCan();
        (*made)->StopJiggle();
        (*made)->PlaceAt(progress.retractionDistance);
    }
}

// The action is a plain function pointer, so it takes lambdas without captures; loops that need dt
// or the distance are written out.
void CPropParvelTrashCan::ForEachMallet(void (*action)(CPropParvelMallet&)) {
    for (CPropParvelMallet* mallet : {m_LeftMallet.get(), m_RightMallet.get()})
        if (mallet != nullptr)
            action(*mallet);
}

void CPropParvelTrashCan::Update(float dt) {
    // Its plug-ins (a tool tip) run whatever the board is doing.
    CPropPolygon::Update(dt);
    const GlyphScan glyphs = ScanGlyphs();
    CTrashCanProgress& progress = GetTrashCanProgress();
    // A glyph that completes or scrolls stops the mallets where they are.
    if (glyphs.any && glyphs.transition && m_Enabled && m_LeftMallet != nullptr &&
        GetState() != TrashCanState::kIdle)
        progress.state = static_cast<ListIndex>(TrashCanState::kIdle);
    CreateMallets();
    for (CPropParvelMallet* mallet : {m_LeftMallet.get(), m_RightMallet.get()})
        if (mallet != nullptr)
            mallet->Update(dt);
    // The distance moves before the state is looked at, so a state set by UpdateState starts its
    // movement in the next update.
    const bool moving = MoveRetraction(dt);
    UpdateState(dt, moving, glyphs);
}

void CPropParvelTrashCan::UpdateState(float dt, bool moving, const GlyphScan& glyphs) {
    CTrashCanProgress& progress = GetTrashCanProgress();
    switch (GetState()) {
    case TrashCanState::kIdle:
        // After a freeze the mallets go on from where they stopped, with the full charge time for
        // the way that is left.
        if (!glyphs.transition && glyphs.inPlay)
            SetState(TrashCanState::kCharging);
        break;
    case TrashCanState::kReady:
        // The mallets must have come to rest and a piece must be in the can before the pause
        // starts.
        if (moving || progress.shapeTarget == nullptr)
            break;
        if (!m_PauseSoundPlayed) {
            PlayOnce(m_PauseBeforeReleaseSound);
            m_PauseSoundPlayed = true;
        }
        if (progress.timePausing < m_TimeToPause) {
            progress.timePausing += dt;
        } else {
            PlayOnce(m_ReleaseSound);
            SetState(TrashCanState::kCompacting);
        }
        break;
    case TrashCanState::kCharging:
        if (!moving) {
            PlayOnce(m_FullyChargedSound);
            SetState(TrashCanState::kReady);
        }
        break;
    case TrashCanState::kCompacting:
        if (!moving)
            Crunch();
        break;
    case TrashCanState::kRebounding: {
        // A missing mallet counts as not jiggling, so it cannot hold up the next charge. A jiggle
        // lasts its mallet's own time, which may be longer than the rebound.
        const bool jiggling = (m_LeftMallet != nullptr && m_LeftMallet->IsJiggling()) ||
                              (m_RightMallet != nullptr && m_RightMallet->IsJiggling());
        if (!moving && !jiggling)
            SetState(TrashCanState::kCharging);
        break;
    }
    case TrashCanState::kDisabled:
        // Enabling just sets a flag, so the way out of kDisabled is taken here.
        if (m_Enabled)
            SetState(TrashCanState::kReady);
        break;
    }
}

// The effect is spawned first because it needs the piece, which is released at the end. That frees
// the can for the next piece.
void CPropParvelTrashCan::Crunch() {
    CTrashCanProgress& progress = GetTrashCanProgress();
    if (progress.shapeTarget != nullptr && m_SquishedSequence != 0)
        (void)SpawnFrameSequenceAtProp(*progress.shapeTarget, kEffectsLayer, m_SquishedSequence);
    PlayOnce(m_SquishSound);
    SetState(TrashCanState::kRebounding);
    MarkDrawAreaDirty();
    progress.shapeTarget.reset();
    MarkDrawAreaDirty();
}

// Setting the current state again does nothing, so sounds and movements do not restart. The old
// state is read before it is overwritten, because kReady picks its time by it.
void CPropParvelTrashCan::SetState(TrashCanState state) {
    const TrashCanState previous = GetState();
    if (state == previous)
        return;
    CTrashCanProgress& progress = GetTrashCanProgress();
    switch (state) {
    // No new target is set, so the distance stays as it is.
    case TrashCanState::kIdle:
        break;
    case TrashCanState::kReady:
        progress.timePausing = 0;
        m_PauseSoundPlayed = false;
        // Coming from kCharging, the distance is already reached and this moves nothing; coming
        // from kDisabled, the mallets open within the release time.
        SetRetraction(m_ReadyDistance,
                      previous == TrashCanState::kDisabled ? m_TimeToRelease : m_TimeToCharge);
        break;
    case TrashCanState::kCharging:
        PlayOnce(m_ReboundSound);
        SetRetraction(m_ReadyDistance, m_TimeToCharge);
        break;
    case TrashCanState::kCompacting:
        SetRetraction(0, m_TimeToCrunch);
        break;
    case TrashCanState::kRebounding:
        ForEachMallet([](CPropParvelMallet& mallet) { mallet.StartJiggle(); });
        SetRetraction(m_IdleDistance, m_TimeToRebound);
        break;
    case TrashCanState::kDisabled:
        SetRetraction(m_DisabledDistance, m_TimeToRetract);
        break;
    }
    progress.state = static_cast<ListIndex>(state);
}

// Turns a distance and a time into a speed without sign; MoveRetraction finds the direction.
// Closing from 160 to 0 in 0.2 seconds gives 160 / 0.2 = 800 per second.
void CPropParvelTrashCan::SetRetraction(float target, float seconds) {
    CTrashCanProgress& progress = GetTrashCanProgress();
    progress.retractionTarget = target;
    const float diff = target - progress.retractionDistance;
    float speed = seconds > 0 ? std::fabs(diff / seconds) : 0;
    // A move without time (or too short to measure) arrives in one step rather than dividing
    // by zero.
    if (diff != 0 && (seconds <= 0 || !std::isfinite(speed)))
        speed = FLT_MAX;
    progress.retractionSpeed = speed;
}

// Reports whether the mallets are on the move. The step that arrives still counts as moving, and
// kIdle reports true although the distance stands still.
bool CPropParvelTrashCan::MoveRetraction(float dt) {
    if (GetState() == TrashCanState::kIdle)
        return true;
    CTrashCanProgress& progress = GetTrashCanProgress();
    const float step = std::fabs(dt * progress.retractionSpeed);
    const float diff = progress.retractionTarget - progress.retractionDistance;
    if (diff == 0)
        return false;
    // The last step lands on the exact target, so that the test for a zero difference above holds
    // in the next update. At speed 800 and a dt of 0.02 a step is 16, so a distance of 160 takes
    // about ten steps.
    if (step >= std::fabs(diff))
        progress.retractionDistance = progress.retractionTarget;
    else
        progress.retractionDistance += diff > 0 ? step : -step;
    const float distance = progress.retractionDistance;
    for (CPropParvelMallet* mallet : {m_LeftMallet.get(), m_RightMallet.get()})
        if (mallet != nullptr)
            mallet->PlaceAt(distance);
    return true;
}

void CPropParvelTrashCan::Reset() {
    CTrashCanProgress& progress = GetTrashCanProgress();
    MarkDrawAreaDirty();
    progress.shapeTarget.reset();
    MarkDrawAreaDirty();
    progress.retractionDistance = 0;
    progress.retractionTarget = 0;
    progress.timePausing = 0;
    // Written directly, so that no retraction starts. It also makes SetState see kDisabled as the
    // previous state: it then does not return early for a can that was already ready, and it opens
    // the mallets from 0 in the release time.
    progress.state = static_cast<ListIndex>(TrashCanState::kDisabled);
    if (m_StartReady)
        SetState(TrashCanState::kReady);
    else
        progress.state = static_cast<ListIndex>(TrashCanState::kIdle);
    ResetMallets();
}

void CPropParvelTrashCan::ResetMallets() {
    ForEachMallet([](CPropParvelMallet& mallet) { mallet.StopJiggle(); });
}

// Disabling sends the mallets to their disabled distance from whatever state they are in, and a
// piece in the can stays there. After enabling, a held piece is crunched once the can is ready
// again.
void CPropParvelTrashCan::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (enabled || GetState() == TrashCanState::kDisabled)
        return;
    SetRetraction(m_DisabledDistance, m_TimeToRetract);
    GetTrashCanProgress().state = static_cast<ListIndex>(TrashCanState::kDisabled);
}

void CPropParvelTrashCan::Draw() {
    CProp::Draw();
    // Drawn before the mallets, so that they cover the piece.
    if (CPropParvelShape* piece = GetTrashCanProgress().shapeTarget.get())
        piece->DrawInStyleColor();
    // Both mallets have to exist; a single one is not drawn.
    if (m_LeftMallet != nullptr && m_RightMallet != nullptr) {
        m_LeftMallet->Draw();
        m_RightMallet->Draw();
    }
}

PARVEL_REGISTER(CStatementResetTrashCan, 1.0f) {
    r.Category("Parvel");
}

void CStatementResetTrashCan::Execute(ScriptContext& context) {
    if (CPropParvelTrashCan* can = GetGameTrashCan())
        can->Reset();
    Finish(context);
}

PARVEL_REGISTER(CStatementSetTrashCanEnabled, 1.0f) {
    r.Category("Parvel");
    // Left unset, the statement disables the can.
    r.Bool<&Self::m_Enable>("Enable").Default(false);
}

void CStatementSetTrashCanEnabled::Execute(ScriptContext& context) {
    if (CPropParvelTrashCan* can = GetGameTrashCan())
        can->SetEnabled(m_Enable);
    Finish(context);
}

CTrashCanProgress& GetTrashCanProgress() {
    return GetLevelInProgress().trashCan;
}

// Searches the playfields, unlike GetGameTrashCan, which asks the game manager. The position is
// left untouched when there is no can.
bool FindTrashCanPosition(FPoint& position) {
    const CProp* can = GetPlayfieldStack().FindPropByClass(CPropParvelTrashCan::SGetClassInfo());
    if (can == nullptr)
        return false;
    can->GetCurrentPosition(position);
    return true;
}

FPoint GetTrashCanPosition() {
    FPoint position = kNoTrashCan;
    if (!FindTrashCanPosition(position))
        position = kNoTrashCan;
    return position;
}

CPropParvelTrashCan* GetGameTrashCan() {
    // The manager hands out a plain CProp, so its class is checked before the cast; a prop of
    // another class counts as no can.
    CProp* can =
        CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kTrashCan);
    return can != nullptr && can->IsKindOf(CPropParvelTrashCan::SGetClassInfo())
               ? static_cast<CPropParvelTrashCan*>(can)
               : nullptr;
}
