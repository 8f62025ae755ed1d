/*
 * Runs the board prop of a level: it turns glyph sheets into board primitives, steps each glyph
 * through its states and books the win. Update leads to UpdatePlay, which calls UpdateGlyph per
 * glyph; once no open primitive holds the level back, UpdateLevelCompletion takes over. Records of
 * primitives, placed shapes and glyph states live in the level in progress, not in the prop, so
 * Resume can pick up an attempt while ResetForNewAttempt rebuilds it. Transitions blend from a
 * snapshot to a second frame, so that frame is prepared before one starts. While a glyph is
 * played, spare passes read pictures needed later.
 */
#include "game/board/parvel_level.h"

#include <algorithm>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_flow_statements.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_spawner.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/particles/particle_plugin.h"
#include "props/particles/particle_system.h"
#include "props/paths/move_path.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/playfield_stack_statements.h"
#include "props/transitions/ab_transition.h"
#include "script/script.h"
#include "script/script_context.h"
#include "script/statement.h"
#include "sound/audio_library.h"

PARVEL_REGISTER(CPropParvelLevel, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_BoardSequence>("Board Sequence", GetSequenceLibrary);
    r.Object<&Self::m_WhenGlyphCompleted>("When Glyph Completed");
    r.Object<&Self::m_WhenLevelCompleted>("When Level Completed");
    r.Bool<&Self::m_IsPlayMode>("Is Play Mode").Default(false);
    r.ListItem<&Self::m_ShapePlacedAudio>("Shape Placed", GetAudioLibrary);
    r.ListItem<&Self::m_ShapeRotateAudio>("Shape Rotate", GetAudioLibrary);
    r.ListItem<&Self::m_GlyphCompletedAudio>("Glyph Completed", GetAudioLibrary);
    r.ListItem<&Self::m_LevelCompletedAudio>("Level Completed", GetAudioLibrary);
    r.Int<&Self::m_PlacementEventId>("Placement Event ID").Default(1);
}

namespace {

CLevelInProgress& Live() {
    return GetLevelInProgress();
}

// Null both without a current level and for a glyph that has no sheet, so callers test the result
// once for either case.
CPropParvelGlyphStyleSheet* GlyphSheet(std::uint32_t glyph) {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetGlyph(static_cast<std::int32_t>(glyph)) : nullptr;
}

FloatPoint ToFloat(const IntPoint& point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// A board primitive copied from the glyph's primitive, at the glyph's origin.
std::unique_ptr<CParvelPrimitive> MakeBoardPrimitive(const CParvelPrimitive& source,
                                                     const FloatPoint& origin, PrimitiveKind kind) {
    // The grid coordinates are cut to whole numbers by the casts. The playable depth is not among
    // the arguments here, so it has to be copied over separately below.
    std::unique_ptr<CParvelPrimitive> primitive = CreateGridPrimitive(
        source.GetGridType(), static_cast<std::int32_t>(source.GetU()),
        static_cast<std::int32_t>(source.GetV()), static_cast<std::int32_t>(source.GetW()), kind);
    // Callers drop a null result, so the board may hold fewer primitives than the glyph's sheet.
    if (primitive == nullptr)
        return nullptr;
    primitive->SetPlayableDepth(source.GetPlayableDepth());
    const FPoint& at = *source.GetPosition();
    // The source position is relative to the glyph: origin (100, 50) and a source at (24, 8) give
    // (124, 58). The outline is rebuilt after this, once the position is final.
    primitive->SetPosition(origin.x + at.x, origin.y + at.y);
    primitive->RebuildOutline();
    return primitive;
}

// Later glyphs with something to fill: the board scrolls on past empty ones.
bool HasLaterGlyphWithPrimitives(std::uint32_t glyph) {
    const std::uint32_t count = GetCurrentLevelGlyphCount();
    // The search starts past the given glyph, so the last glyph gets false, and UpdateGlyph then
    // sends it straight to kComplete instead of scrolling.
    for (std::uint32_t later = glyph + 1; later < count; ++later) {
        const CPropParvelGlyphStyleSheet* sheet = GlyphSheet(later);
        if (sheet != nullptr && sheet->GetPrimitiveCount() > 0)
            return true;
    }
    return false;
}

// Rewinds the scripts of the whole level, not just of the glyph in play, since
// RunScriptsOfGlyphsPlayed runs those of finished glyphs again from their start.
void RestartGlyphScripts() {
    const std::uint32_t count = GetCurrentLevelGlyphCount();
    for (std::uint32_t g = 0; g < count; ++g)
        if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(g))
            if (CScript* script = sheet->GetGlyphScript())
                script->Restart();
}

// The particles of the glyph's markers run one step, their emitters at the markers moved by the
// offset.
void UpdateParticleMarkers(CPropParvelGlyphStyleSheet& sheet, FPoint offset, float dt) {
    for (std::uint32_t i = 0; i < sheet.GetParticleMarkerCount(); ++i) {
        CPropPositionMarker* marker = sheet.GetParticleMarker(i);
        CParticleSystem* particles = GetPropParticleSystem(marker);
        if (particles == nullptr)
            continue;
        FPoint at;
        marker->GetCurrentPosition(at);
        particles->SetEmitterPosition(at.x + offset.x, at.y + offset.y);
        particles->UpdateParticles(dt);
    }
}

}  // namespace

CPropParvelLevel::CPropParvelLevel() = default;
CPropParvelLevel::~CPropParvelLevel() {
    LetGoOfCachedFrame();
}

// Index 0 stands for no sound, so an unset audio property is silent.
void CPropParvelLevel::PlayAudio(ListIndex audio) const {
    if (audio != 0)
        GetAudioLibrary().PlayAudioDefault(audio);
}

void CPropParvelLevel::PlayShapeRotateAudio() {
    PlayAudio(m_ShapeRotateAudio);
}

void CPropParvelLevel::RunStatement(CStatement* statement) {
    if (statement == nullptr)
        return;
    ScriptContext context;
    context.owner = this;
    statement->Execute(context);
}

// False while another layout lies over the current one. UpdateGlyph holds back the scroll and
// UpdateLevelCompletion the win until this is true again.
bool CPropParvelLevel::IsLayoutOnTop() const {
    return GetPlayfieldStack().GetTopLayout() == GetCurrentPlayfieldLayout();
}

// --- Building the board --------------------------------------------------------------------------

void CPropParvelLevel::BuildBoardState() {
    // Replaces all four kinds of glyph record together, as AppendGlyphRecords adds one of each per
    // call. In play mode the primitives come from ResetGlyph as kBoardOpen; in the editor they are
    // made here as kBoardEdit.
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr)
        return;
    CLevelInProgress& live = Live();
    live.DeleteAllPlacedShapes();
    live.DeleteAllOpenPrimitives();
    live.DeleteAllClosedPrimitives();
    live.DeleteAllGlyphStatuses();
    // Whatever replaces or moves open primitives has to mark the index stale, as ResetGlyph and
    // ScrollBoard do too.
    MarkOpenIndexStale();
    const std::uint32_t count = level->GetGlyphCount();
    const IntPoint origin = *GetPositionInt();
    for (std::uint32_t g = 0; g < count; ++g) {
        CPropParvelGlyphStyleSheet* sheet = level->GetGlyph(static_cast<std::int32_t>(g));
        if (m_IsPlayMode && sheet == nullptr)
            continue;
        auto open = std::make_unique<CGameBoardOpenPrimitives>();
        auto status = std::make_unique<CGlyphStatus>();
        status->SetState(GlyphState::kPlay);
        // In play the glyphs are stacked along y: glyph 2 lies at origin.y + 2 * kGlyphSpacing.
        // This is the unscrolled place; the scroll is added where it is needed.
        if (m_IsPlayMode) {
            status->SetPosition(
                {origin.x, origin.y + kGlyphSpacing * static_cast<std::int32_t>(g)});
        } else if (sheet != nullptr) {
            // Every glyph lies at the prop while it is edited.
            for (std::uint32_t i = 0; i < sheet->GetPrimitiveCount(); ++i)
                if (const CParvelPrimitive* source = sheet->GetPrimitive(i))
                    if (auto primitive =
                            MakeBoardPrimitive(*source, ToFloat(origin), PrimitiveKind::kBoardEdit))
                        open->Append(std::move(primitive));
        }
        live.AppendGlyphRecords(std::move(open), std::make_unique<CGameBoardClosedPrimitives>(),
                                std::move(status), std::make_unique<CGameBoardPlacedShapes>());
        // Must follow the append: ResetGlyph looks up the glyph's records and returns without
        // filling anything when one of them is null.
        if (m_IsPlayMode)
            ResetGlyph(static_cast<std::int32_t>(g));
    }
}

// Empties one glyph and fills it again with open primitives, leaving its state as it was. The
// origin adds the scroll to the stored place: a glyph stored at y 700 with verticalScroll -600 is
// laid out from y 100.
void CPropParvelLevel::ResetGlyph(std::int32_t glyph) {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr)
        return;
    // The records are looked up by a real index, so the marker for the recently edited glyph is
    // turned into one first.
    if (glyph == CPropParvelLevelStyleSheet::kRecentlyEditedGlyph) {
        if (level->GetGlyph(glyph) == nullptr)
            return;
        glyph = level->GetRecentlyEditedGlyph();
    }
    CPropParvelGlyphStyleSheet* sheet = level->GetGlyph(glyph);
    const auto g = static_cast<std::uint32_t>(glyph);
    CGameBoardOpenPrimitives* open = GetOpenRecord(g);
    CGameBoardClosedPrimitives* closed = GetClosedRecord(g);
    CGameBoardPlacedShapes* placed = GetPlacedRecord(g);
    CGlyphStatus* status = GetGlyphStatus(g);
    // Everything is checked before anything is deleted, so a glyph is either reset whole or left
    // untouched.
    if (sheet == nullptr || open == nullptr || closed == nullptr || placed == nullptr ||
        status == nullptr)
        return;
    open->DeleteAll();
    closed->DeleteAll();
    placed->DeleteAll();
    MarkOpenIndexStale();
    // The glyph lies where the board has scrolled it.
    const FloatPoint origin{static_cast<float>(status->GetPosition().x),
                            static_cast<float>(status->GetPosition().y + Live().verticalScroll)};
    for (std::uint32_t i = 0; i < sheet->GetPrimitiveCount(); ++i)
        if (const CParvelPrimitive* source = sheet->GetPrimitive(i))
            if (auto primitive = MakeBoardPrimitive(*source, origin, PrimitiveKind::kBoardOpen))
                open->Append(std::move(primitive));
}

// Resets just the first glyph in kPlay and returns; glyphs waiting further down keep their
// primitives. The cached frame is marked dirty because it still shows the pieces just deleted.
void CPropParvelLevel::ResetFirstGlyphInPlay() {
    if (!m_IsPlayMode)
        return;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        if (GetGlyphStatus(g)->GetState() == GlyphState::kPlay) {
            ResetGlyph(static_cast<std::int32_t>(g));
            if (CDirtyRectFrame* cached = GetCachedBoardFrame())
                cached->MarkDirty(CDirtyRectFrame::kOwnGrid, nullptr);
            return;
        }
    }
}

// The offset is the scroll gathered by the cached frame, so it returns to zero along with it. The
// picture drawn ahead goes too, so CompleteGlyph cannot take up one made for the earlier board.
void CPropParvelLevel::DeleteBoardFrames() {
    LetGoOfCachedFrame();
    m_SecondFrame.reset();
    m_RevealedPictureAhead = {};
    m_CachedFrameOffset = 0;
}

void CPropParvelLevel::ResetForNewAttempt() {
    CLevelInProgress& live = Live();
    live.levelCompletedAudioPlayed = false;
    // Has to be zero before BuildBoardState runs, because ResetGlyph adds the scroll to every
    // primitive's position; a scroll left over would lay out the new board shifted.
    live.verticalScroll = 0;
    live.whichMetashapeIsCurrent = 0;
    live.DeleteAllWorms();
    live.DeleteAllBoardPowerUps();
    m_BoardChangeCounter = 0;
    m_LevelWonRecorded = false;
    // Puts the reading ahead back to its beginning: the next pass in play sees an unknown glyph
    // and starts its wait again.
    m_ReadAheadGlyph = kNoReadAheadGlyph;
    m_WonScreenReadAhead = 0;
    m_CelebrationReadAhead = 0;
    m_NextLevelReadAhead = 0;
    BuildBoardState();
    DeleteBoardFrames();
    ReleaseRevealedSequencesOfLastLevel();
    if (CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet()) {
        RestartGlyphScripts();
        if (CWormSpawner* spawner = level->GetWormSpawner())
            spawner->Start();
    }
}

// Continues an attempt from its kept records: glyph states, placed shapes and scroll stay, while
// frames and read-ahead marks are made anew. Board power-ups are not carried over.
void CPropParvelLevel::Resume() {
    m_BoardChangeCounter = 0;
    m_LevelWonRecorded = false;
    m_ReadAheadGlyph = kNoReadAheadGlyph;
    m_WonScreenReadAhead = 0;
    m_CelebrationReadAhead = 0;
    m_NextLevelReadAhead = 0;
    DeleteBoardFrames();
    ReleaseRevealedSequencesOfLastLevel();
    Live().DeleteAllBoardPowerUps();
    MarkOpenIndexStale();
    if (GetCurrentLevelStyleSheet() == nullptr)
        return;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        CGlyphStatus* status = GetGlyphStatus(g);
        switch (status->GetState()) {
        case GlyphState::kPlay:
            RedrawCachedFrame();
            break;
        case GlyphState::kTransition:
            // A reveal that was cut short is started over. Going back to kPlay first makes
            // CompleteGlyph treat it as a fresh completion, with its sound.
            status->SetState(GlyphState::kPlay);
            CompleteGlyph(g);
            break;
        case GlyphState::kForceScroll:
        case GlyphState::kRevealWords:
        case GlyphState::kStartScroll: {
            // Remembered here because the state is overwritten next. StartScroll takes up just the
            // glyphs in kStartScroll, so an interrupted scroll has to step back to that state to
            // be started again.
            const bool wasScrolling = status->GetState() == GlyphState::kForceScroll;
            if (wasScrolling)
                status->SetState(GlyphState::kStartScroll);
            RedrawCachedFrame();
            // These states come after the reveal, so the board has to show the revealed picture.
            // It is prepared in the second frame and copied into the cached one before StartScroll
            // takes its snapshot.
            PrepareRevealedPicture(g);
            CopySecondFrameIntoCachedFrame();
            if (wasScrolling)
                StartScroll();
            break;
        }
        default:
            break;
        }
    }
    RestartGlyphScripts();
}

// Brings the scripts up to date with no time passing, up to and including the first glyph still in
// play. With states complete, complete, play, play, the scripts of glyphs 0, 1 and 2 run and that
// of glyph 3 does not.
void CPropParvelLevel::RunScriptsOfGlyphsPlayed() {
    if (!m_IsPlayMode || GetCurrentLevelStyleSheet() == nullptr)
        return;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(g))
            if (CScript* script = sheet->GetGlyphScript())
                script->Run(this, 0);
        // Tested after the script has run, so the glyph that ends the loop has had its turn.
        const GlyphState state = GetGlyphStatus(g)->GetState();
        if (state == GlyphState::kPlay || state == GlyphState::kUndefined)
            break;
    }
}

// --- The glyph machine ---------------------------------------------------------------------------

void CPropParvelLevel::CompleteGlyph(std::uint32_t glyph) {
    // Starts the reveal of a filled glyph. The placed shapes stay for now; UpdateGlyph deletes
    // them when the reveal has ended.
    CGlyphStatus* status = GetGlyphStatus(glyph);
    CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    if (status == nullptr || sheet == nullptr)
        return;
    // Redrawn while the closed primitives still exist and the state is still the old one; both
    // change a few lines below.
    RedrawCachedFrame();
    // The old state decides about the sound, so it is read before kTransition replaces it.
    if (status->GetState() == GlyphState::kPlay)
        PlayAudio(m_GlyphCompletedAudio);
    status->SetState(GlyphState::kTransition);
    MarkBoardOnScreen();
    GetClosedRecord(glyph)->DeleteAll();
    ++m_BoardChangeCounter;
    // Uses the picture ReadRevealedSequencesAhead had drawn for this glyph if there is one;
    // otherwise it is drawn now. Either way it is ready before the reveal starts.
    if (!TakeRevealedPictureAhead(glyph))
        PrepareRevealedPicture(glyph);
    const CFrame* snapshot = MakeSnapshot(true);
    // A glyph without a reveal transition still enters kTransition; UpdateGlyph counts the missing
    // transition as done on the next pass.
    if (CABTransition* reveal = sheet->GetRevealTransition())
        reveal->Start(snapshot, GetSecondBoardFrame());
    CStatement::ExecuteImmediately(sheet->GetCompletionStatement(), this, 0);
}

// With all set, glyphs jump to kComplete with no reveal, sound or statement, and the next
// UpdatePlay finds nothing holding the level back. Otherwise the first glyph in play is completed
// the regular way.
void CPropParvelLevel::ForceCompleteGlyphs(bool all) {
    if (!m_IsPlayMode)
        return;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        CGlyphStatus* status = GetGlyphStatus(g);
        if (all) {
            status->SetState(GlyphState::kComplete);
            GetClosedRecord(g)->DeleteAll();
        } else if (status->GetState() == GlyphState::kPlay) {
            CompleteGlyph(g);
            return;
        }
    }
}

// Begins the move to the next glyph for glyphs in kStartScroll. The transition only shows the
// move; the board itself is shifted by UpdateGlyph once the transition is done.
void CPropParvelLevel::StartScroll() {
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        CGlyphStatus* status = GetGlyphStatus(g);
        if (status->GetState() != GlyphState::kStartScroll)
            continue;
        status->SetState(GlyphState::kForceScroll);
        MarkBoardOnScreen();
        // The next glyph's frame is the target of the transition, so it is made before Start is
        // given the second frame.
        PrepareNextGlyphFrame();
        const CFrame* snapshot = MakeSnapshot(false);
        if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(g)) {
            if (CABTransition* next = sheet->GetNextGlyphTransition())
                next->Start(snapshot, GetSecondBoardFrame());
            CStatement::ExecuteImmediately(sheet->GetTransitionStatement(), this, 0);
        }
    }
}

// Shifts the board vertically; offset.x is not used. With offset.y = -600, a primitive at y 650
// moves to 50 and verticalScroll goes from 0 to -600. The positions in the glyph statuses stay
// unscrolled, since ResetGlyph and GetGlyphParticleOffset add verticalScroll to them; shifting
// them as well would count the scroll twice.
void CPropParvelLevel::ScrollBoard(const IntPoint& offset) {
    const std::int32_t dy = offset.y;
    const FloatPoint move{0, static_cast<float>(dy)};
    Live().verticalScroll += dy;
    m_CachedFrameOffset += dy;
    // The frame's origin is set from the prop's position plus the gathered offset, not from its
    // last origin, so repeated scrolls add up in one place.
    if (m_CachedFrame != nullptr)
        m_CachedFrame->SetOrigin(GetPositionInt()->x, GetPositionInt()->y + m_CachedFrameOffset);
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        for (const auto& primitive : GetOpenRecord(g)->Primitives()) {
            FPoint& at = *primitive->GetPosition();
            primitive->SetPosition(at.x, at.y + move.y);
            primitive->MarkDrawAreaDirty();
        }
        for (const auto& primitive : GetClosedRecord(g)->Primitives()) {
            FPoint& at = *primitive->GetPosition();
            primitive->SetPosition(at.x, at.y + move.y);
            primitive->MarkDrawAreaDirty();
        }
    }
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        for (const auto& shape : GetPlacedRecord(g)->Shapes()) {
            FPoint at;
            shape->GetCurrentPosition(at);
            at.y += move.y;
            // Both the current and the set position move, and the shape's own primitives along
            // with them; leaving one behind would pull the piece apart from its place on the
            // board.
            shape->SetCurrentPosition(at);
            shape->SetPosition(at);
            shape->MovePrimitivesBy(move);
            shape->MarkDrawAreaDirty();
        }
    }
    MarkOpenIndexStale();
}

void CPropParvelLevel::RecordLevelWon() {
    CPlayerLevelStats* stats = GetCurrentPlayerLevelStats();
    if (stats == nullptr)
        return;
    const CLevelInProgress& live = Live();
    const auto score = static_cast<std::uint32_t>(live.currentLevelScore);
    if (score > stats->bestWinScore)
        stats->bestWinScore = score;
    // A best time of 0 means no win yet. From 0, a win in 95 stores 95; a later win in 120 leaves
    // it, and one in 80 replaces it.
    if (live.levelStats.playTime < stats->bestWinTime || stats->bestWinTime == 0)
        stats->bestWinTime = live.levelStats.playTime;
    ++stats->successes;
}

// --- Update --------------------------------------------------------------------------------------

void CPropParvelLevel::Update(float dt) {
    CProp::Update(dt);
    m_UpdatedSinceDraw = true;
    if (m_IsPlayMode)
        UpdatePlay(dt);
    else
        UpdateEditor(dt);
    // Comes last in both modes, so power-ups marked for deletion or asking for another layer
    // during this pass are dealt with in the same pass.
    TidyBoardPowerUps();
}

void CPropParvelLevel::UpdateWorms(float dt) {
    if (CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet())
        if (CWormSpawner* spawner = level->GetWormSpawner())
            spawner->Update(dt);
    // Worms that split off during the pass start moving in the next one.
    CLevelInProgress& live = Live();
    // The count is fixed before the loop, so worms appended by an Update are neither moved nor
    // looked at for deletion in this pass.
    const std::uint32_t moving = live.worms.Count();
    for (std::uint32_t i = 0; i < moving; ++i)
        live.worms[i]->Update(dt);
    // Removal waits until the worms have moved and goes from the end down, so taking one out does
    // not shift those still to be checked.
    for (std::uint32_t i = moving; i-- > 0;)
        if (live.worms[i]->IsMarkedForDeletion())
            live.RemoveWormAt(i);
}

void CPropParvelLevel::UpdatePlay(float dt) {
    if (GetCurrentLevelStyleSheet() == nullptr)
        return;
    CLevelInProgress& live = Live();
    UpdateWorms(dt);
    UpdateCurrentPowerUpSpawner(dt);
    // The size is read again at each step, so a power-up added during the loop is reached as well.
    for (std::uint32_t i = 0; i < live.boardPowerUps.size(); ++i) {
        live.boardPowerUps[i]->Update(dt);
        live.boardPowerUps[i]->UpdateParticles(dt);
    }

    m_GlyphTransitionActive = false;
    // Stays true unless UpdateGlyph meets a glyph in kPlay or kUndefined that has open primitives.
    // A glyph in its reveal does not clear it; UpdateLevelCompletion does its own waiting for the
    // level's text.
    bool allComplete = true;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g)
        UpdateGlyph(g, dt, allComplete);
    if (allComplete)
        m_GlyphTransitionActive = true;
    // The trap is off while a glyph changes over and once the level is complete, so this has to
    // follow the loop that sets the flag.
    CParvelGameManager::Get().SetTrapEnabled(!m_GlyphTransitionActive);
    if (allComplete)
        UpdateLevelCompletion();
}

// Takes one step of the glyph's states: kPlay, kTransition, kRevealWords, kStartScroll,
// kForceScroll, kComplete. The last glyph with anything to fill goes from kRevealWords to
// kComplete directly. A state set here takes effect on the next pass, as the switch has already
// chosen its case.
void CPropParvelLevel::UpdateGlyph(std::uint32_t glyph, float dt, bool& allComplete) {
    CGlyphStatus* status = GetGlyphStatus(glyph);
    CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    switch (status->GetState()) {
    case GlyphState::kUndefined:
    case GlyphState::kPlay:
        // A glyph with no open primitives does not hold the level back, even if it was empty from
        // the start.
        if (GetOpenPrimitiveCount(glyph) > 0)
            allComplete = false;
        for (std::uint32_t i = 0; i < GetPlacedRecord(glyph)->Shapes().Count(); ++i)
            GetPlacedRecord(glyph)->Shapes()[i]->Update(dt);
        if (IsGlyphInPlay(glyph))
            UpdateGlyphInPlay(glyph, dt);
        break;
    case GlyphState::kTransition: {
        m_GlyphTransitionActive = true;
        CABTransition* reveal = sheet != nullptr ? sheet->GetRevealTransition() : nullptr;
        // A transition that marks what it changes has that marked as it is drawn.
        if (reveal == nullptr || !reveal->MarksWhatItChanges())
            MarkBoardOnScreen();
        if (reveal != nullptr)
            reveal->Update(dt);
        if (reveal == nullptr || reveal->IsDone()) {
            if (reveal != nullptr)
                reveal->ReleaseWorkingMemory();
            // The pieces were kept for the length of the reveal. From here on the picture in the
            // second frame stands for the glyph, which is why it is copied into the cached frame.
            DeletePlacedShapes(glyph);
            status->SetState(GlyphState::kRevealWords);
            CopySecondFrameIntoCachedFrame();
        }
        break;
    }
    case GlyphState::kRevealWords:
        UpdateGlyphParticleMarkers(glyph, dt);
        m_GlyphTransitionActive = true;
        if (CParvelGameManager::Get().IsGlyphTextDone(glyph)) {
            // The statement for a completed glyph runs only when another glyph follows; after the
            // last one it is the level's own statement that runs.
            if (HasLaterGlyphWithPrimitives(glyph)) {
                RunStatement(m_WhenGlyphCompleted.get());
                status->SetState(GlyphState::kStartScroll);
            } else {
                status->SetState(GlyphState::kComplete);
            }
        }
        break;
    case GlyphState::kStartScroll:
        m_GlyphTransitionActive = true;
        UpdateGlyphParticleMarkers(glyph, dt);
        // If the statement run on leaving kRevealWords has pushed a layout over the board, the
        // glyph waits here until that layout is gone.
        if (IsLayoutOnTop())
            StartScroll();
        break;
    case GlyphState::kForceScroll: {
        m_GlyphTransitionActive = true;
        if (glyph + 1 >= GetLevelInProgressGlyphCount())
            break;
        CABTransition* next = sheet != nullptr ? sheet->GetNextGlyphTransition() : nullptr;
        if (next == nullptr || !next->MarksWhatItChanges())
            MarkBoardOnScreen();
        if (next != nullptr)
            next->Update(dt);
        if (next == nullptr || next->IsDone()) {
            if (next != nullptr)
                next->ReleaseWorkingMemory();
            // The primitives and shapes jump by one whole spacing in this single step, after the
            // transition has shown the way. The cached frame is reset last, when the board has its
            // new place.
            status->SetState(GlyphState::kComplete);
            ++m_BoardChangeCounter;
            ScrollBoard({0, -kGlyphSpacing});
            ResetCachedFrame();
        }
        break;
    }
    default:
        break;
    }
}

// Order matters: the script and the fades run first, then shapes marked for deletion go, and only
// then is the glyph tested for being full.
void CPropParvelLevel::UpdateGlyphInPlay(std::uint32_t glyph, float dt) {
    if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph))
        if (CScript* script = sheet->GetGlyphScript())
            script->Run(this, dt);
    CGameBoardPlacedShapes* placed = GetPlacedRecord(glyph);
    for (std::uint32_t i = 0; i < placed->Shapes().Count(); ++i)
        placed->Shapes()[i]->UpdateDeepShapeFade(dt);
    for (std::uint32_t i = placed->Shapes().Count(); i-- > 0;) {
        if (!placed->Shapes()[i]->IsMarkedForDeletion())
            continue;
        // The shape's area is marked while the shape still exists; Take removes it from the record
        // right after.
        MarkShapeDirty(*placed->Shapes()[i]);
        (void)placed->Take(i);
    }
    if (GetOpenPrimitiveCount(glyph) == 0)
        CompleteGlyph(glyph);
    else
        ReadRevealedSequencesAhead(glyph);
    // Play time is counted here alone, so reveals, texts and scrolls do not add to the time
    // RecordLevelWon compares.
    Live().AddPlayTime(dt);
}

// Spreads the loading over many passes, doing at most about one piece of work in each, so play
// does not stall. Each stage begins when the one before has nothing left: completion frames,
// revealed sequences, the revealed picture, the won screen, the celebration, the next level's
// pieces, the campaign's sets.
void CPropParvelLevel::ReadRevealedSequencesAhead(std::uint32_t glyph) {
    // A new glyph restarts the count. With a wait of 3, the first pass sets it, the next three
    // count it down, and the fifth does the first work.
    if (glyph != m_ReadAheadGlyph) {
        m_ReadAheadGlyph = glyph;
        m_ReadAheadProps = 0;
        m_ReadAheadWait = kPassesBeforeReadingAhead;
        return;
    }
    if (m_ReadAheadWait > 0) {
        --m_ReadAheadWait;
        return;
    }
    if (MakeCompletionFramesAhead(glyph))
        return;
    const CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    if (sheet == nullptr)
        return;
    constexpr auto kRevealed = CPropParvelGlyphStyleSheet::kRevealedProps;
    // The position is a member, so the loop goes on where the last pass stopped. Empty entries and
    // other kinds of prop are skipped within the pass; a frame sequence ends it, and the position
    // moves on once that sequence reports it is read.
    for (; m_ReadAheadProps < sheet->GetPropCount(kRevealed); ++m_ReadAheadProps) {
        const CProp* prop = sheet->GetProp(kRevealed, m_ReadAheadProps);
        if (prop == nullptr || !prop->IsKindOf(CPropFrameSequence::SGetClassInfo()))
            continue;
        if (static_cast<const CPropFrameSequence*>(prop)->ReadFrameSequenceInPieces())
            ++m_ReadAheadProps;
        return;
    }
    // With its pictures read, the glyph's revealed picture is drawn, in a pass of its own.
    if (m_RevealedPictureAhead.glyph != glyph && PrepareRevealedPictureAhead(glyph))
        return;
    // On the last glyph, the screen that winning the level pushes is read next, then the ending
    // that winning the set brings up.
    if (glyph + 1 != GetLevelInProgressGlyphCount())
        return;
    // The member is the reader's place in the screen's pictures, and kCelebrationRead marks it as
    // finished. A missing statement or one of another class gives null from the cast and counts as
    // finished at once.
    if (m_WonScreenReadAhead != kCelebrationRead) {
        const auto* won =
            dynamic_cast<const CStatementPushPlayfieldLayout*>(m_WhenLevelCompleted.get());
        if (won != nullptr && won->ReadPicturesAhead(m_WonScreenReadAhead))
            return;
        m_WonScreenReadAhead = kCelebrationRead;
    }
    if (m_CelebrationReadAhead != kCelebrationRead) {
        const auto* push =
            dynamic_cast<const CStatementPushPlayfieldLayout*>(CelebrationOfWinningTheLevel());
        if (push == nullptr || !push->ReadPicturesAhead(m_CelebrationReadAhead))
            m_CelebrationReadAhead = kCelebrationRead;
        return;
    }
    if (m_NextLevelReadAhead != kCelebrationRead) {
        if (ReadNextLevelPiecesAhead())
            return;
        m_NextLevelReadAhead = kCelebrationRead;
    }
    // Winning looks up every set of the campaign; those not read yet come last, one a pass.
    (void)ReadCampaignSetsAhead();
}

// Returns true when it has loaded something, which ends the caller's pass, and false when nothing
// is left or there is no next level.
bool CPropParvelLevel::ReadNextLevelPiecesAhead() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    if (set == nullptr)
        return false;
    const std::int32_t next = set->GetCurrentLevelIndex() + 1;
    // At level index 4 of 5 the next index is 5, past the end. A current index of -1 gives 0,
    // which is refused as well.
    if (next <= 0 || static_cast<std::uint32_t>(next) >= set->GetLevelCount())
        return false;
    const CPropParvelLevelStyleSheet* level = set->GetLevel(next);
    ShapePlaySetManager& playSets = GetShapePlaySetManager();
    const std::int32_t playSet = level != nullptr ? level->GetShapeSetToPlay() : 0;
    if (playSet <= 0 || static_cast<std::uint32_t>(playSet) >= playSets.GetCount())
        return false;
    const auto playSetIndex = static_cast<std::uint32_t>(playSet);
    // Loading the play set takes a pass of its own; its kinds are looked at from the next pass on.
    if (!playSets.IsItemLoaded(playSetIndex)) {
        (void)playSets.GetByIndex(playSetIndex);
        return true;
    }
    const CPropParvelShapePlaySet* pieces = playSets.GetByIndex(playSetIndex);
    CShapeStyleSheetLibrary& kinds = GetShapeStyleSheetLibrary();
    CSequenceLibrary& sequences = GetSequenceLibrary();
    for (; pieces != nullptr && m_NextLevelReadAhead < pieces->GetStyleCount();
         ++m_NextLevelReadAhead) {
        const ListIndex style = pieces->GetStyleByPosition(m_NextLevelReadAhead);
        if (style == 0 || style >= kinds.GetCount())
            continue;
        // The position is not advanced here, so the next pass returns to the same style for its
        // picture. A style with nothing loaded thus takes two passes: one for the kind, one for
        // its centre sequence.
        if (!kinds.IsItemLoaded(style)) {
            (void)kinds.GetByIndex(style);
            return true;
        }
        const CPropParvelShapeStyleSheet* kind = kinds.GetByIndex(style);
        const ListIndex picture = kind != nullptr ? kind->GetCenterSequence() : 0;
        if (picture != 0 && picture < sequences.GetCount() && !sequences.IsItemLoaded(picture)) {
            (void)sequences.GetByIndex(picture);
            // The return skips the loop's own increment, so the finished style is stepped over
            // here.
            ++m_NextLevelReadAhead;
            return true;
        }
    }
    return false;
}

// Gathers the frame sequences revealed by the level's glyphs, leaving out index 0. The result is
// sorted and free of duplicates; the binary search in ReleaseRevealedSequencesOfLastLevel depends
// on the order.
std::vector<ListIndex> CPropParvelLevel::RevealedSequencesOfLevel() const {
    std::vector<ListIndex> sequences;
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (level == nullptr)
        return sequences;
    constexpr auto kRevealed = CPropParvelGlyphStyleSheet::kRevealedProps;
    for (std::uint32_t g = 0; g < level->GetGlyphCount(); ++g) {
        const CPropParvelGlyphStyleSheet* sheet = level->GetGlyph(static_cast<std::int32_t>(g));
        if (sheet == nullptr)
            continue;
        for (std::uint32_t i = 0; i < sheet->GetPropCount(kRevealed); ++i) {
            const CProp* prop = sheet->GetProp(kRevealed, i);
            if (prop != nullptr && prop->IsKindOf(CPropFrameSequence::SGetClassInfo()))
                if (const ListIndex sequence =
                        static_cast<const CPropFrameSequence*>(prop)->GetFrameSequence())
                    sequences.push_back(sequence);
        }
    }
    std::sort(sequences.begin(), sequences.end());
    sequences.erase(std::unique(sequences.begin(), sequences.end()), sequences.end());
    return sequences;
}

void CPropParvelLevel::ReleaseRevealedSequencesOfLastLevel() {
    if (!m_IsPlayMode)
        return;
    // The play screen makes a level prop afresh for each level, so what the last one revealed
    // is kept for the process, with the names, since a new start of the game in the process
    // fills the library anew.
    struct Revealed {
        ListIndex sequence;
        DString name;
    };
    static std::vector<Revealed> s_LastRevealed;
    const std::vector<ListIndex> current = RevealedSequencesOfLevel();
    CSequenceLibrary& library = GetSequenceLibrary();
    // Frames are released when this level does not reveal them and the index still carries the
    // remembered name. If the last level revealed 3 and 7 and this one 7 and 9, then 3 is
    // released, 7 stays loaded, and 7 and 9 are remembered. The range test must come before
    // GetName.
    for (const Revealed& last : s_LastRevealed)
        if (!std::binary_search(current.begin(), current.end(), last.sequence) &&
            last.sequence < library.GetCount() && last.name == library.GetName(last.sequence))
            (void)library.ReleaseFrames(last.sequence);
    s_LastRevealed.clear();
    for (const ListIndex sequence : current)
        s_LastRevealed.push_back({sequence, DString(library.GetName(sequence))});
}

FPoint CPropParvelLevel::GetGlyphParticleOffset(std::uint32_t glyph) const {
    // The glyph's place on the screen already holds the level's own height, so only the level's
    // x is added to it.
    FPoint level;
    GetCurrentPosition(level);
    const CGlyphStatus* status = GetGlyphStatus(glyph);
    const std::int32_t top = status != nullptr ? status->GetPosition().y : 0;
    // With the level at (40.7, 30) and a glyph stored at y 630, a scroll of -600 gives (40, 30):
    // the fraction of x is cut off.
    return {static_cast<float>(static_cast<std::int32_t>(level.x)),
            static_cast<float>(GetVerticalScroll() + top)};
}

void CPropParvelLevel::UpdateEditor(float dt) {
    UpdateEditorPreview(dt);
    CParvelGameManager& manager = CParvelGameManager::Get();
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (!manager.ShowsParticles() || manager.GetPropLayer() != 0 || level == nullptr ||
        level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph) == nullptr)
        return;
    // The markers' particles keep running at the board while the glyph is edited.
    CPropParvelGlyphStyleSheet* sheet =
        level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph);
    // In the editor each glyph lies at the prop itself, so its position is the whole offset,
    // without the scroll and spacing used in play.
    const IntPoint board = GetLevelPropPosition();
    UpdateParticleMarkers(*sheet, {static_cast<float>(board.x), static_cast<float>(board.y)}, dt);
}

// UpdateGlyph calls this in kRevealWords and kStartScroll, so the markers' particles start once
// the reveal is over and pause during the scroll.
void CPropParvelLevel::UpdateGlyphParticleMarkers(std::uint32_t glyph, float dt) {
    CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    if (sheet == nullptr)
        return;
    UpdateParticleMarkers(*sheet, GetGlyphParticleOffset(glyph), dt);
}

// Called on each pass while the level counts as complete, so it returns early until the text is
// done and no other layout covers the board.
void CPropParvelLevel::UpdateLevelCompletion() {
    if (!CParvelGameManager::Get().IsLevelTextDone() || !IsLayoutOnTop())
        return;
    // The win is booked once per attempt, however long the screen stays.
    if (!m_LevelWonRecorded) {
        m_LevelWonRecorded = true;
        RecordLevelWon();
    }
    if (m_WhenLevelCompleted == nullptr)
        return;
    CLevelInProgress& live = Live();
    // This flag lives in the level in progress and is cleared by ResetForNewAttempt but not by
    // Resume, so a resumed attempt does not play the sound twice.
    if (!live.levelCompletedAudioPlayed)
        PlayAudio(m_LevelCompletedAudio);
    live.levelCompletedAudioPlayed = true;
    RunStatement(m_WhenLevelCompleted.get());
    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
}

void CPropParvelLevel::DeletePlacedShapes(std::uint32_t glyph) {
    if (CGameBoardPlacedShapes* placed = GetPlacedRecord(glyph))
        placed->DeleteAll();
}

void CPropParvelLevel::TidyBoardPowerUps() {
    CLevelInProgress& live = Live();
    // Goes from the end down because both branches take entries out of the list.
    for (std::uint32_t i = static_cast<std::uint32_t>(live.boardPowerUps.size()); i-- > 0;) {
        CProp& powerUp = *live.boardPowerUps[i];
        if (powerUp.IsMarkedForDeletion()) {
            (void)live.TakeBoardPowerUp(i);
        } else if (powerUp.IsLayerTransferRequested()) {
            // Ownership passes from the board to the last layer of the current layout. Without a
            // layout or a layer the power-up is destroyed when this block ends.
            std::unique_ptr<CProp> taken = live.TakeBoardPowerUp(i);
            CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
            if (layout != nullptr && layout->GetLayerCount() > 0)
                layout->GetLayer(layout->GetLayerCount() - 1)->AddProp(std::move(taken));
        }
    }
}

// --- Input ---------------------------------------------------------------------------------------

// --- The level prop of the playfield
// ---------------------------------------------------------------

namespace {

// The static cast relies on the lookup by class; a null result passes through it, and callers have
// to test for it.
CPropParvelLevel* FindLevelProp() {
    return static_cast<CPropParvelLevel*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelLevel::SGetClassInfo()));
}

}  // namespace

// Gives the prop's current position with fractions cut off, or the default point when the
// playfield has no level prop.
IntPoint GetLevelPropPosition() {
    const CPropParvelLevel* level = FindLevelProp();
    if (level == nullptr)
        return {};
    FPoint at;
    level->GetCurrentPosition(at);
    return {static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
}

IRect GetLevelPropBoardRect() {
    // Static so that the last known rectangle is still returned when there is no level prop;
    // before one has been found it is a default rectangle.
    static IRect rect;
    if (const CPropParvelLevel* level = FindLevelProp())
        rect = level->GetBoardRect();
    return rect;
}
