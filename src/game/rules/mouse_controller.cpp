/*
 * Turns mouse input into the carrying, turning and growing of pieces, for one system mouse whose
 * state is a function-local static and for several player mice that keep their own. The per-mouse
 * functions choose between the two by index; an index that names no mouse reads as empty and
 * ignores writes. UpdateSystemMouse samples the input, advances the hold that follows a placement,
 * then moves, turns or drops the carried piece, and DrawMouseCursors shows that piece or a cursor.
 * A hold starts in BeginPowerBuildHold and ends in EndPowerBuildHold, which books the system
 * mouse's points unless the piece goes back to the mouse.
 */
#include "game/rules/mouse_controller.h"

#include "app/input_state.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "frames/stand_alone_frame.h"
#include "game/board/board_services.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_data.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/class_registry.h"
#include "pixels/blit_type_list.h"
#include "player/level_in_progress.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/statement.h"
#include "sound/audio_library.h"

namespace {

constexpr std::uint32_t kLeftButton = CInputState::kLeft;
constexpr std::uint32_t kRightButton = CInputState::kRight;
// Each cell a placement fills is worth this many points; fold-out multiplies them.
constexpr std::int32_t kPointsPerScoreUnit = 100;
constexpr std::int32_t kFoldOutPointsPerCell = 97;

constexpr const char* kPlayScreenLayout = "PlayGame";
constexpr const char* kNoFalconsSound = "No Falcons Sound";
constexpr const char* kAttachFalconSound = "Attach Falcon To Mouse Sound";
constexpr const char* kCursorBlitType = "Transparent Mask";

// The cursors the controller shows, each looked up by name once it exists.
enum class Cursor : std::uint32_t { kMenu, kFalcon, kPowerBuild, kNone, kCount };
// Indexed by the enum, so the order must match it; the assertion below notices a missing name but
// not two that are swapped.
constexpr const char* kCursorNames[] = {"Menu Cursor", "falcon cursor", "Exploding countdown",
                                        "!None"};
static_assert(std::size(kCursorNames) == static_cast<std::size_t>(Cursor::kCount));

// The system mouse between frames. The previous values are those of the frame before, and the
// wheel is a running total of which only differences are used. The piece being carried is not here
// but in the level in progress.
struct SystemMouseState {
    IntPoint position;
    IntPoint previousPosition;
    IntPoint dragStart;
    std::int32_t wheel = 0;
    std::int32_t previousWheel = 0;
    std::uint32_t buttons = 0;
    std::uint32_t previousButtons = 0;
    bool falconAttached = false;
    // The placed piece whose hold is running. The board owns it and may remove it during the hold,
    // so it is read through AsShape and checked for null each time.
    PropPointer powerBuildPiece;
    float holdTime = 0;
    // The points that the running hold will book: first those of the placement, then the larger
    // sum if the piece folds out.
    std::int32_t pendingPoints = 0;
    bool buildUpSoundPlayed = false;
    CSequence* cursor = nullptr;
    // Library indices found so far; -1 means not found yet.
    int cursorIndex[static_cast<std::size_t>(Cursor::kCount)] = {-1, -1, -1, -1};
    // Shared by all mice.
    bool dragActive = false;
    bool pressedInArea = false;
};

SystemMouseState& System() {
    static SystemMouseState state;
    return state;
}

std::unique_ptr<MouseControllerServices>& ServicesSlot() {
    static std::unique_ptr<MouseControllerServices> services =
        std::make_unique<MouseControllerServices>();
    return services;
}

GameMiceHooks& Hooks() {
    static GameMiceHooks hooks;
    return hooks;
}

// Looks the name up once and keeps the index. A name that is not found leaves the index negative,
// so the next call searches again, and the caller gets null.
CSequence* FindCursor(Cursor which) {
    int& index = System().cursorIndex[static_cast<std::size_t>(which)];
    CSequenceLibrary& library = GetSequenceLibrary();
    if (index < 0)
        index = library.Find(kCursorNames[static_cast<std::size_t>(which)]);
    return index >= 0 ? library.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
}

// Remembers the sequence as well as passing it to the input, because DrawMouseCursors starts from
// the remembered one.
void SetCursor(CSequence* cursor) {
    System().cursor = cursor;
    (void)CInputState::Get().SetCursorSequence(cursor, true, false, false);
}

void PlayAudio(ListIndex audio) {
    // Both values stand for no sound.
    if (audio == 0 || audio == kNoItem)
        return;
    const AudioPlayParams params;  // volume and pitch as recorded
    GetAudioLibrary().PlayAudio(audio, &params);
}

// Whether the mouse index means the system mouse: always -1, and every index while no player
// mouse can be told apart.
bool IsSystemMouse(std::int32_t mouse) {
    return mouse < 0 || !SeveralMiceEnabled() || GetPlayerMouseTotal() == 0;
}

// The player mouse that the index selects, null for the system mouse or a missing one.
PlayerMouse* PlayerMouseAt(std::int32_t mouse) {
    return IsSystemMouse(mouse) ? nullptr : GetPlayerMouse(mouse);
}

// Null for a null object as well as for one of another class, so callers need only one check.
CPropParvelShape* AsShape(CObject* object) {
    return object != nullptr && object->IsKindOf(CPropParvelShape::SGetClassInfo())
               ? static_cast<CPropParvelShape*>(object)
               : nullptr;
}

std::int32_t IndexOfPlayerMouse(const PlayerMouse& mouse) {
    for (std::uint32_t i = 0; i < GetPlayerMouseTotal(); ++i)
        if (GetPlayerMouse(static_cast<std::int32_t>(i)) == &mouse)
            return static_cast<std::int32_t>(i);
    return kSystemMouse;
}

// Plays one of the falcon generator's sounds, read by name from its properties.
void PlayFalconGeneratorSound(CProp& generator, const char* property) {
    // A missing property, or one that is not a list item, makes the cast null and the call silent.
    const Property* found = generator.GetClass()->FindProperty(property);
    const auto* sound = dynamic_cast<const ListItemPropertyBase*>(found);
    if (sound != nullptr)
        PlayAudio(sound->GetValue(&generator));
}

// A glyph of the level in progress completing: its picture is revealed or the board scrolls.
bool IsAnyGlyphCompleting() {
    for (const auto& status : GetLevelInProgress().glyphStatus) {
        // A glyph without a status counts as undefined and so does not hide the cursor.
        const GlyphState state = status != nullptr ? status->GetState() : GlyphState::kUndefined;
        if (state == GlyphState::kTransition || state == GlyphState::kRevealWords ||
            state == GlyphState::kForceScroll)
            return true;
    }
    return false;
}

bool IsPlayScreenOnTop() {
    const CPlayfieldLayout* base = GetPlayfieldStack().GetBaseLayout();
    return base != nullptr && base->GetName() == kPlayScreenLayout;
}

// Clearing the remembered cursor takes the countdown off the screen: DrawMouseCursors sets the
// menu cursor when it finds none. The flag of the build-up sound is left alone;
// RunSystemPowerBuild resets it once no piece is held.
void ForgetSystemPowerBuild() {
    SystemMouseState& s = System();
    s.powerBuildPiece.Set(nullptr);
    s.holdTime = 0;
    s.pendingPoints = 0;
    s.cursor = nullptr;
}

// After a placement with the button still down: the build-up sound, then the fold-out, which
// raises the points to be booked.
void RunSystemPowerBuild() {
    SystemMouseState& s = System();
    CPropParvelShape* piece = AsShape(s.powerBuildPiece.Get());
    // With no hold running, or a piece that cannot grow, the sound is made ready for the next
    // hold. The hold itself stays open, so its points still wait for EndPowerBuildHold.
    if (piece == nullptr || !piece->HasFoldOut()) {
        s.buildUpSoundPlayed = false;
        return;
    }
    const CParvelData& data = GetCommonParvelData();
    const float buildUp = data.GetShapePlaceToBuildUpDelay();
    // With delays of 0.5 and 1.0, the sound plays once the hold passes 0.5 and the piece folds out
    // once it passes 1.5. The flag keeps the sound from starting again on every frame between.
    if (s.holdTime > buildUp && !s.buildUpSoundPlayed) {
        PlayAudio(data.GetShapePowerBuildPowerUp());
        s.buildUpSoundPlayed = true;
    }
    if (!(s.holdTime > buildUp + data.GetBuildUpToFoldOutDelay()))
        return;
    // The waiting points are turned back into score units before the sum. A placement of 3 units
    // waits with 300 points; a fold-out that fills 4 cells makes (3 + 4) * 4 * 97 = 2716. When
    // nothing is filled, the 300 stay.
    const std::int32_t filled = piece->FoldOut();
    if (filled > 0)
        s.pendingPoints =
            (s.pendingPoints / kPointsPerScoreUnit + filled) * filled * kFoldOutPointsPerCell;
    // Must come before EndPowerBuildHold, which would otherwise find the statement, run it and
    // take the piece back to the mouse although it has folded out.
    piece->DeleteNotFoldedStatement();
    GetLevelInProgress().RecordShapeAction(ShapeAction::kFoldedOut, piece->GetStyleSheetIndex());
    // Books the raised points and forgets the piece, so the fold-out happens once for each hold.
    EndPowerBuildHold(kSystemMouse);
}

// The player mice's form: the same thresholds and sound, the fold-out with no points, statistics
// or statement.
void RunPlayerPowerBuild(PlayerMouse& mouse, float dt) {
    CPropParvelShape* piece = AsShape(mouse.GetPowerBuildPiece());
    if (piece == nullptr || !piece->HasFoldOut()) {
        mouse.SetPlayedBuildUpSound(false);
        return;
    }
    // Counted here and only while the piece can grow, whereas the system mouse's time is added in
    // UpdateSystemMouse on every playing frame.
    mouse.SetHoldTime(mouse.GetHoldTime() + dt);
    const CParvelData& data = GetCommonParvelData();
    const float buildUp = data.GetShapePlaceToBuildUpDelay();
    if (mouse.GetHoldTime() > buildUp && !mouse.HasPlayedBuildUpSound()) {
        PlayAudio(data.GetShapePowerBuildPowerUp());
        mouse.SetPlayedBuildUpSound(true);
    }
    if (mouse.GetHoldTime() > buildUp + data.GetBuildUpToFoldOutDelay()) {
        (void)piece->FoldOut();
        // Forgetting the piece ends the hold; the next playing frame then takes the early return
        // above, which makes the sound ready again.
        mouse.SetPowerBuildPiece(nullptr);
        mouse.SetHoldTime(0);
    }
}

void PlayRotateSound() {
    if (CPropParvelLevel* level = CParvelGameManager::Get().GetLevel())
        level->PlayShapeRotateAudio();
}

void ChooseCursor() {
    if (IsPlayScreenOnTop() && IsAnyGlyphCompleting()) {
        SetCursor(FindCursor(Cursor::kNone));
        return;
    }
    // Only a hidden cursor is replaced, so a falcon or countdown cursor stays. The null check
    // matters because a missing sequence would otherwise equal a remembered cursor that has just
    // been cleared.
    CSequence* none = FindCursor(Cursor::kNone);
    if (none != nullptr && System().cursor == none)
        SetCursor(FindCursor(Cursor::kMenu));
}

void GiveCursorBlitType(CSequence* cursor) {
    if (cursor == nullptr)
        return;
    // If the list has no such blit type, the sequence keeps the one it has.
    const int blit = GetBlitTypeList().Find(kCursorBlitType);
    if (blit >= 0)
        cursor->SetBlitTypeIndex(static_cast<ListIndex>(blit));
}

}  // namespace

// --- Services and hooks -------------------------------------------------------------------------

void MouseControllerServices::DrawHeldPieceWithHint(CPropParvelShape& piece, CFrameInterface&,
                                                    std::int32_t) {
    piece.DrawWithPlacementHint();
    // A demonstration recorded from play shows its hand carrying the piece it took.
    piece.RecordCentreFrameForGhost();
}

std::unique_ptr<MouseControllerServices> SetMouseControllerServices(
    std::unique_ptr<MouseControllerServices> services) {
    // The old object goes to the caller, so a reference from GetMouseControllerServices is valid
    // only as long as the caller keeps it. Null installs the default, which keeps the slot filled
    // for the getter's unchecked dereference.
    std::unique_ptr<MouseControllerServices> previous = std::move(ServicesSlot());
    ServicesSlot() =
        services != nullptr ? std::move(services) : std::make_unique<MouseControllerServices>();
    return previous;
}

MouseControllerServices& GetMouseControllerServices() {
    return *ServicesSlot();
}

void GameMiceHooks::UpdateSystemMouse(float dt) {
    ::UpdateSystemMouse(dt);
}

void GameMiceHooks::UpdatePlayerMouseGame(PlayerMouse& mouse, float dt) {
    const CParvelGameManager& manager = CParvelGameManager::Get();
    const bool playing = manager.IsPlaying();
    // Runs before the check for a held piece, because during a hold the piece is normally on the
    // board and the mouse is empty.
    if (playing)
        RunPlayerPowerBuild(mouse, dt);
    CPropParvelShape* piece = AsShape(mouse.GetHeldPiece());
    if (piece == nullptr)
        return;
    piece->SetColor(mouse.GetColor());
    piece->SetCurrentPositionInt(mouse.GetPosition());
    piece->Update(0);
    if (playing) {
        // A growing wheel total turns the piece by negative steps and a right click adds one: a
        // total going from 5 to 7 gives -2, or -1 with a click in the same frame.
        std::int32_t steps = mouse.GetPreviousWheel() - mouse.GetWheel();
        if ((mouse.GetButtonsPressedThisFrame() & kRightButton) != 0)
            ++steps;
        if (steps != 0)
            piece->RotateSteps(steps);
    } else if (!manager.IsPaused()) {
        // A pause keeps the piece on the mouse; any other state that is not play drops it together
        // with the falcon.
        mouse.SetHeldPiece(nullptr);
        mouse.SetFalconAttached(false);
    }
}

bool GameMiceHooks::DrawHeldPiece(PlayerMouse& mouse, CFrameInterface& frame) {
    CPropParvelShape* piece = AsShape(mouse.GetHeldPiece());
    if (piece == nullptr || !CParvelGameManager::Get().IsPlaying())
        return false;
    GetMouseControllerServices().DrawHeldPieceWithHint(*piece, frame, IndexOfPlayerMouse(mouse));
    return true;
}

void InstallGameMouseController() {
    // The hooks object is static, so the pointer handed over stays valid while the game runs.
    InstallSeveralMiceHooks(&Hooks());
}

// --- Per-mouse operations -----------------------------------------------------------------------

IntPoint GetPlayerMousePosition(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return System().position;
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr ? player->GetPosition() : IntPoint{};
}

IntPoint GetPlayerMouseMovement(std::int32_t mouse) {
    IntPoint now, before;
    if (IsSystemMouse(mouse)) {
        now = System().position;
        before = System().previousPosition;
    } else if (const PlayerMouse* player = PlayerMouseAt(mouse)) {
        now = player->GetPosition();
        before = player->GetPreviousPosition();
    }
    return {now.x - before.x, now.y - before.y};
}

// Positive when the wheel total grew, which is the opposite sign to the rotation steps in the
// update functions.
std::int32_t GetPlayerMouseWheelDelta(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return System().wheel - System().previousWheel;
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr ? player->GetWheel() - player->GetPreviousWheel() : 0;
}

std::uint32_t GetPlayerMouseButtons(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return System().buttons;
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr ? player->GetButtons() : 0;
}

std::uint32_t GetPlayerMousePreviousButtons(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return System().previousButtons;
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr ? player->GetPreviousButtons() : 0;
}

void SetPlayerMouseDragStart(const IntPoint& point, std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        System().dragStart = point;
    else if (PlayerMouse* player = PlayerMouseAt(mouse))
        player->SetDragStart(point);
}

IntPoint GetPlayerMouseDragOffset(std::int32_t mouse) {
    IntPoint at, start;
    if (IsSystemMouse(mouse)) {
        at = System().position;
        start = System().dragStart;
    } else if (const PlayerMouse* player = PlayerMouseAt(mouse)) {
        at = player->GetPosition();
        start = player->GetDragStart();
    }
    return {at.x - start.x, at.y - start.y};
}

// One flag serves all mice: the index is only checked for naming a mouse, so what one mouse sets
// the others read.
void SetMouseDragActive(bool active, std::int32_t mouse) {
    if (IsSystemMouse(mouse) || PlayerMouseAt(mouse) != nullptr)
        System().dragActive = active;
}

bool IsMouseDragActive(std::int32_t mouse) {
    return (IsSystemMouse(mouse) || PlayerMouseAt(mouse) != nullptr) && System().dragActive;
}

void SetMousePressedInArea(bool pressed, std::int32_t mouse) {
    if (IsSystemMouse(mouse) || PlayerMouseAt(mouse) != nullptr)
        System().pressedInArea = pressed;
}

bool IsMousePressedInArea(std::int32_t mouse) {
    return (IsSystemMouse(mouse) || PlayerMouseAt(mouse) != nullptr) && System().pressedInArea;
}

// The piece stays owned by the level in progress or by the player mouse; use TakeShapeOnMouse to
// move it elsewhere.
CPropParvelShape* GetShapeOnMouse(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return GetLevelInProgress().shapeOnSystemMouse.get();
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr ? AsShape(player->GetHeldPiece()) : nullptr;
}

// Takes ownership in every case. A piece that the system mouse already carries is destroyed, and
// so is the new one when the index names no mouse.
void SetShapeOnMouse(std::unique_ptr<CPropParvelShape> piece, std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        GetLevelInProgress().shapeOnSystemMouse = std::move(piece);
    else if (PlayerMouse* player = PlayerMouseAt(mouse))
        player->SetHeldPiece(std::move(piece));
}

std::unique_ptr<CPropParvelShape> TakeShapeOnMouse(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return std::move(GetLevelInProgress().shapeOnSystemMouse);
    PlayerMouse* player = PlayerMouseAt(mouse);
    // The type is checked before anything is taken, so an object of another class stays on its
    // mouse and the cast below is valid.
    if (player == nullptr || AsShape(player->GetHeldPiece()) == nullptr)
        return nullptr;
    return std::unique_ptr<CPropParvelShape>(
        static_cast<CPropParvelShape*>(player->TakeHeldPiece().release()));
}

bool IsFalconAttachedToMouse(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return System().falconAttached;
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr && player->IsFalconAttached();
}

void ShowMenuCursor() {
    SetCursor(FindCursor(Cursor::kMenu));
}

// Acts on the system mouse only. Detaching restores the menu cursor at once, while attaching
// leaves the falcon cursor to DrawMouseCursors.
void SetFalconAttachedToMouse(bool attached, std::int32_t mouse) {
    if (!IsSystemMouse(mouse))
        return;
    SystemMouseState& s = System();
    if (s.falconAttached && !attached)
        SetCursor(FindCursor(Cursor::kMenu));
    s.falconAttached = attached;
}

// Expects an earlier hold to have been ended, because its piece, time and waiting points are
// overwritten here without being booked. The piece is only pointed to and stays owned by the
// board.
void BeginPowerBuildHold(CPropParvelShape& placed, std::int32_t mouse) {
    if (!IsSystemMouse(mouse)) {
        if (PlayerMouse* player = PlayerMouseAt(mouse)) {
            player->SetPowerBuildPiece(&placed);
            player->SetHoldTime(0);
        }
        return;
    }
    SystemMouseState& s = System();
    s.powerBuildPiece.Set(&placed);
    s.holdTime = 0;
    // A piece worth 3 units waits with 300 points; they reach the board only through
    // EndPowerBuildHold.
    s.pendingPoints = placed.GetScoreUnits() * kPointsPerScoreUnit;
    GetMouseControllerServices().SwitchOffHintEye();
}

// Ends a hold after a fold-out or an early release. Player mice merely forget the piece. For the
// system mouse, a piece that still has its statement is refused and returned; otherwise the
// placement is recorded and its points are shown.
void EndPowerBuildHold(std::int32_t mouse) {
    if (!IsSystemMouse(mouse)) {
        if (PlayerMouse* player = PlayerMouseAt(mouse)) {
            player->SetPowerBuildPiece(nullptr);
            player->SetHoldTime(0);
        }
        return;
    }
    SystemMouseState& s = System();
    CPropParvelShape* piece = AsShape(s.powerBuildPiece.Get());
    // Without a piece there is nothing to book, so a repeated call does nothing.
    if (piece == nullptr)
        return;
    if (CStatement* notFolded = piece->GetNotFoldedStatement()) {
        // Let go too early: the statement runs and the piece comes back to the mouse. The
        // statement may take the piece with it, which the pointer notices.
        const PropPointer guard(piece);
        // Forgotten before the statement runs, so that a call back into this function from the
        // statement finds no hold and cannot run it twice.
        ForgetSystemPowerBuild();
        CStatement::ExecuteImmediately(notFolded, nullptr, 0);
        piece = AsShape(guard.Get());
        if (piece == nullptr)
            return;
        // Removal hands over ownership of the piece, which then goes onto the mouse. This path
        // books no points and records no placement.
        std::unique_ptr<CPropParvelShape> back =
            GetBoardServices().RemovePlacedShape(piece->GetGlyphIndex(), *piece);
        if (back != nullptr)
            SetShapeOnMouse(std::move(back), kSystemMouse);
        return;
    }
    GetLevelInProgress().RecordShapeAction(ShapeAction::kPlaced, piece->GetStyleSheetIndex());
    FPoint at;
    piece->GetCurrentPosition(at);
    // Copied first, because forgetting the hold sets the waiting points to zero.
    const std::int32_t points = s.pendingPoints;
    ForgetSystemPowerBuild();
    GetBoardServices().SpawnFloatingScore(points, at);
}

std::int32_t GetPendingPowerBuildPoints() {
    return System().pendingPoints;
}

CPropParvelShape* GetPowerBuildShape(std::int32_t mouse) {
    if (IsSystemMouse(mouse))
        return AsShape(System().powerBuildPiece.Get());
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr ? AsShape(player->GetPowerBuildPiece()) : nullptr;
}

// One while the system mouse stands in for every index, so a loop over the players still runs
// once.
std::uint32_t GetPlayerMouseCount() {
    return IsSystemMouse(0) ? 1u : GetPlayerMouseTotal();
}

bool IsPlayerMouseAssigned(std::int32_t mouse) {
    // While the system mouse stands in, it counts as the first player: -1 and 0 are assigned, 1
    // and above are not.
    if (IsSystemMouse(mouse))
        return mouse <= 0;
    const PlayerMouse* player = PlayerMouseAt(mouse);
    return player != nullptr && player->IsAssigned();
}

// --- Each frame ---------------------------------------------------------------------------------

void UpdateSystemMouse(float dt) {
    SystemMouseState& s = System();
    CInputState& input = CInputState::Get();
    input.AdvanceCursorAnimation(dt);
    // Each old value is saved before the new one is read; the difference is what the movement,
    // wheel and button functions report.
    s.previousPosition = s.position;
    s.position = input.GetMousePosition();
    s.previousWheel = s.wheel;
    s.wheel += input.GetWheelNotches();
    s.previousButtons = s.buttons;
    s.buttons = input.GetMouseButtons();
    // Keeps the buttons that are down now and were up before: 1 before and 3 now leaves 2. A
    // button held down therefore acts once.
    const std::uint32_t pressed = s.buttons & ~s.previousButtons;

    CParvelGameManager& manager = CParvelGameManager::Get();
    CLevelInProgress& live = GetLevelInProgress();
    const bool playing = manager.IsPlaying();
    if (playing) {
        // Runs on every playing frame, with or without a piece, which is why BeginPowerBuildHold
        // has to set it to zero.
        s.holdTime += dt;
        RunSystemPowerBuild();
        if ((pressed & kRightButton) != 0) {
            // A right click puts an attached falcon back, or picks one up if the mouse is empty
            // and at least one has been generated. With a piece on the mouse the click turns the
            // piece further down.
            if (s.falconAttached) {
                SetCursor(FindCursor(Cursor::kMenu));
                s.falconAttached = false;
                if (CProp* generator = FindFalconGenerator())
                    PlayFalconGeneratorSound(*generator, kNoFalconsSound);
            } else if (live.shapeOnSystemMouse == nullptr && live.numFalconsGenerated > 0) {
                // Without a generator no falcon is attached, whereas putting one back above works
                // without it and is merely silent.
                if (CProp* generator = FindFalconGenerator()) {
                    s.falconAttached = true;
                    PlayFalconGeneratorSound(*generator, kAttachFalconSound);
                }
            }
        }
    }
    // Not limited to play: a left click away from the board area and the conveyor drops the falcon
    // without a sound.
    if (s.falconAttached && (pressed & kLeftButton) != 0 &&
        GetMouseControllerServices().IsOffBoardAreaAndConveyor(s.position))
        SetFalconAttachedToMouse(false, kSystemMouse);

    if (CPropParvelShape* held = live.shapeOnSystemMouse.get()) {
        // The piece follows the mouse before the state is checked, so it also moves during a pause
        // but cannot be turned then.
        held->SetCurrentPositionInt(s.position);
        held->Update(dt);
        if (playing) {
            std::int32_t steps = s.previousWheel - s.wheel;
            // Recorded once for a frame in which the wheel moved, however many notches it turned.
            if (steps != 0)
                live.RecordShapeAction(ShapeAction::kWheelRotated, held->GetStyleSheetIndex());
            if ((pressed & kRightButton) != 0) {
                ++steps;
                live.RecordShapeAction(ShapeAction::kClickRotated, held->GetStyleSheetIndex());
            }
            // Wheel and click can cancel out: a total going from 4 to 5 gives -1, the click makes
            // it 0, and both are recorded although the piece does not turn and no sound plays.
            if (steps != 0) {
                held->RotateSteps(steps);
                PlayRotateSound();
            }
        } else if (manager.IsPaused()) {
            return;
        } else {
            // The game is neither playing nor paused, so the carried piece is destroyed; held is
            // dangling from here on, hence the return.
            live.shapeOnSystemMouse.reset();
            s.falconAttached = false;
            return;
        }
    }
    ChooseCursor();
}

void DrawMouseCursors(CFrameInterface& frame) {
    SystemMouseState& s = System();
    CInputState& input = CInputState::Get();
    // The editor comes first: it gets the input's own cursor, and neither the carried piece nor
    // the game's cursors are drawn.
    if (IsEditorActive()) {
        GiveCursorBlitType(input.GetCursorSequence());
        input.DrawCursor(frame);
        return;
    }
    // Once the player mice have drawn their cursors, the system cursor is left out.
    if (DrawPlayerMouseCursors(frame))
        return;
    if (s.cursor == nullptr)
        SetCursor(FindCursor(Cursor::kMenu));
    const bool playing = CParvelGameManager::Get().IsPlaying();
    if (CPropParvelShape* held = GetLevelInProgress().shapeOnSystemMouse.get();
        held != nullptr && playing) {
        // The piece takes the place of the cursor, so nothing else is drawn for this mouse.
        GetMouseControllerServices().DrawHeldPieceWithHint(*held, frame, kSystemMouse);
        return;
    }
    // In order of priority: the countdown for a piece that can grow, the falcon during play, then
    // the remembered cursor. SetCursor below remembers whichever is shown, so without the resets
    // in ForgetSystemPowerBuild and SetFalconAttachedToMouse the countdown or falcon would stay on
    // screen.
    CSequence* wanted = s.cursor;
    // The countdown counts to a growth: a piece that cannot grow is simply set.
    if (const CPropParvelShape* building = AsShape(s.powerBuildPiece.Get());
        building != nullptr && building->HasFoldOut())
        wanted = FindCursor(Cursor::kPowerBuild);
    else if (s.falconAttached && playing)
        wanted = FindCursor(Cursor::kFalcon);
    else
        GiveCursorBlitType(wanted);
    // The input's sequence is compared too, because it can differ from the remembered one; setting
    // it only on a difference avoids doing so every frame.
    if (wanted != s.cursor || input.GetCursorSequence() != wanted)
        SetCursor(wanted);
    (void)input.ShowCursor();
    input.DrawCursor(frame);
}

void SetGameCursorSequence(CSequence* cursor) {
    SetCursor(cursor);
}

void ResetSystemMouse() {
    SystemMouseState& s = System();
    // Drops a running hold without booking its points. A carried piece is not touched, since it
    // belongs to the level in progress.
    ForgetSystemPowerBuild();
    s.position = s.previousPosition = s.dragStart = {};
    s.wheel = s.previousWheel = 0;
    s.buttons = s.previousButtons = 0;
    s.falconAttached = s.buildUpSoundPlayed = s.dragActive = s.pressedInArea = false;
    // Makes FindCursor search by name again, as the old indices mean nothing in a library that has
    // been loaded anew.
    for (int& index : s.cursorIndex)
        index = -1;
    // The cursors belong to the sequence library, which may go before the mouse does.
    s.cursor = nullptr;
    (void)CInputState::Get().SetCursorSequence(nullptr, true, false, false);
}
