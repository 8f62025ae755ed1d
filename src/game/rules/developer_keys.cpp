/*
 * Turns key presses and typed console words into calls on the profiler, the level editor, the
 * ghost recorder, the worm spawner and the debug toggles. Input arrives in two ways:
 * HandleDeveloperKey is handed an engine key code and answers whether it took the key, while the
 * redraw aids poll scan codes during drawing. Both ask the installed DeveloperKeyHooks whether the
 * editor is enabled. The screenshot request is a flag set elsewhere and served here once.
 */
#include "game/rules/developer_keys.h"

#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/shell_services.h"
#include "app/window_manager.h"
#include "foundation/math/random.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "game/board/level_board_services.h"
#include "game/rules/developer_displays.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/screen_shots.h"
#include "game/rules/worms/worm_spawner.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "pixels/normal_blit_type.h"
#include "platform/file_system.h"
#include "player/ghost_recorder.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/playfield_hooks.h"
#include "sound/audio_library.h"
#include "sound/sound_list.h"

namespace {

using namespace developer_keys;

constexpr std::uint8_t kOpaque = 255;
// What the F3 aid fills the screen with: whatever stays blue was not redrawn.
const ColorValue kUnredrawnBlue(0, 0, 255, kOpaque);

// The slot starts with the default hooks and SetDeveloperKeyHooks refills it when given null, so
// GetDeveloperKeyHooks can dereference it without a test. Being a local static, it is built on
// first use, whatever the order of static initialisation.
std::unique_ptr<DeveloperKeyHooks>& InstalledHooks() {
    static std::unique_ptr<DeveloperKeyHooks> hooks = std::make_unique<DeveloperKeyHooks>();
    return hooks;
}

// While profiling runs these keys come first and are always taken.
struct ProfilingKey {
    std::uint32_t code;
    void (ProfilingReport::*action)();
};
// Adding a row is enough to give the report another key, provided the action takes no arguments
// and returns nothing.
constexpr ProfilingKey kProfilingKeys[] = {
    {kHome, &ProfilingReport::ClearMarks},          {kPageUp, &ProfilingReport::SelectPrevious},
    {kEnd, &ProfilingReport::ToggleMarkOfSelected}, {kPageDown, &ProfilingReport::SelectNext},
    {kSortZones, &ProfilingReport::Sort},
};

bool HandleProfilingKey(std::uint32_t code) {
    for (const ProfilingKey& key : kProfilingKeys) {
        if (key.code == code) {
            (ProfilingReport::Get().*key.action)();
            return true;
        }
    }
    return false;
}

// Both results are dropped, so the sound plays whether or not the picture could be written.
void TakeScreenShot(const char* pattern) {
    (void)SaveScreenShot(pattern, nullptr);
    (void)GetSoundList().PlayByName(kScreenShotSound);
}

// F6: the level editor over the layout files, as the base's own F6 opens it.
void OpenLevelEditorOnLayouts(DeveloperKeyHooks& hooks) {
    if (!hooks.IsLevelEditorEnabled() || hooks.IsLevelEditorOpen())
        return;
    if (!hooks.OpenLevelEditorOnLayouts())
        return;
    // Reached only once the hooks report success, so a refused opening leaves the command list,
    // the application and the manager's mode untouched.
    KeySequenceList::Get().Disable();
    if (CParvelGameApp* application = GetParvelGameApp())
        application->NoteEditorOpenedByKey();
    CParvelGameManager::Get().SetMode(GameManagerMode::kLevelEditProps);
}

// F9: a second press ends the recording and makes a recording of it (a recording that cannot be
// saved is reported by the recorder).
void ToggleGhostRecording(DeveloperKeyHooks& hooks) {
    CGhostRecorder& recorder = GetGhostRecorder();
    // The recorder's own state decides which press this is, so a recording ended by other means
    // does not put the key out of step.
    if (recorder.IsRecording()) {
        recorder.StopRecording();
        (void)recorder.CreateRecording();
        return;
    }
    // The editor has to be closed before StartRecording, so that the recording begins outside it.
    if (hooks.IsLevelEditorOpen())
        hooks.CloseLevelEditor();
    recorder.StartRecording(false);
}

// W: a worm of any kind, on the open cell nearest the mouse; nothing without a level or kinds.
void SpawnWormAtMouse() {
    const std::uint32_t kinds = GetWormStyleSheetLibrary().GetCount();
    // Tested before the random draw, because with no kinds there is no index to choose.
    if (kinds == 0)
        return;
    const IntPoint mouse = CInputState::Get().GetMousePosition();
    const std::uint32_t kind = GetRandom().Below(kinds);
    (void)SpawnWorm({static_cast<float>(mouse.x), static_cast<float>(mouse.y)}, kind);
}

void ToggleShowCentres() {
    GetBoardDebugToggles().showPieceCentres = !GetBoardDebugToggles().showPieceCentres;
}
void ToggleShowConnections() {
    GetBoardDebugToggles().showGridConnections = !GetBoardDebugToggles().showGridConnections;
}
void ToggleBoardDrag() {
    GetBoardDebugToggles().boardDragEnabled = !GetBoardDebugToggles().boardDragEnabled;
}

// The editor test comes first on purpose: while the editor is disabled the key press is not
// consumed and stays for other readers.
bool IsEditorKeyPressed(std::uint32_t scan) {
    return GetDeveloperKeyHooks().IsLevelEditorEnabled() &&
           WindowManager::Get().ConsumeKeyPress(scan);
}

}  // namespace

bool DeveloperKeyHooks::IsLevelEditorEnabled() {
    // Adding or removing the file while the program runs has no effect until the next start.
    static const bool enabled = platform::Exists(kEditorMarkerFile);
    return enabled;
}

bool DeveloperKeyHooks::IsLevelEditorOpen() {
    return GetPlayfieldHooks().IsLevelEditorOpen();
}

DeveloperKeyHooks& GetDeveloperKeyHooks() {
    return *InstalledHooks();
}

std::unique_ptr<DeveloperKeyHooks> SetDeveloperKeyHooks(std::unique_ptr<DeveloperKeyHooks> hooks) {
    // Between this line and the next the slot is empty, so nothing that calls GetDeveloperKeyHooks
    // may run there. A reference fetched earlier still points at the previous hooks and lives only
    // as long as the caller keeps the returned pointer.
    std::unique_ptr<DeveloperKeyHooks> previous = std::move(InstalledHooks());
    InstalledHooks() = hooks ? std::move(hooks) : std::make_unique<DeveloperKeyHooks>();
    return previous;
}

bool HandleDeveloperKey(std::uint32_t code) {
    // While profiling is off, Home, End and the other report keys fall through to the switch,
    // which leaves them to the base. Other keys work the same in both cases.
    if (IsProfiling() && HandleProfilingKey(code))
        return true;
    DeveloperKeyHooks& hooks = GetDeveloperKeyHooks();
    switch (code) {
    case kF10:
    case kF11:
        // Ctrl+Y and Ctrl+Z type the same codes as F10 and F11: with Ctrl held they are the
        // glyph editor's redo and undo, which go on to the playfield.
        if (WindowManager::Get().IsCtrlDown())
            return false;
        TakeScreenShot(code == kF10 ? kTgaScreenShotPattern : kJpegScreenShotPattern);
        return true;
    case kF6:
        // Taken also when nothing opens, so the base's own F6 never runs.
        OpenLevelEditorOnLayouts(hooks);
        return true;
    case kF9:
        if (!hooks.IsLevelEditorEnabled())
            return false;
        ToggleGhostRecording(hooks);
        return true;
    case 'W':
    case 'w':
        // With the editor open the letter is handed on, so it can still be typed there.
        if (!hooks.IsLevelEditorEnabled() || hooks.IsLevelEditorOpen())
            return false;
        SpawnWormAtMouse();
        return true;
    case kToggleProfiling:
        if (!hooks.IsLevelEditorEnabled())
            return false;
        // The request is the opposite of what is running now, so one key both starts and stops
        // profiling.
        RequestProfiling(!IsProfiling());
        return true;
    default:
        return false;
    }
}

void UnlockAllLevels() {
    CPlayerProfileSet& players = GetPlayerProfileSet();
    // Must come before the loop: with saving already off, the unlocks stay in memory and the
    // stored players keep their real progress.
    players.DisableSaving();
    for (std::uint32_t p = 0; p < players.GetProfileCount(); ++p) {
        CPlayerProfile& profile = *players.GetProfile(p);
        for (std::uint32_t i = 0; i < profile.GetLevelStatsCount(); ++i)
            profile.GetLevelStatsAt(i).Unlock();
    }
}

// The three display and drag commands flip their toggle, so typing the same word again restores
// the former state. The unlock has no way back within the run.
void RegisterGameConsoleCommands() {
    KeySequenceList& commands = KeySequenceList::Get();
    commands.Add("cheatUnlockAll", &UnlockAllLevels);
    commands.Add("showcenter", &ToggleShowCentres);
    commands.Add("showconnect", &ToggleShowConnections);
    commands.Add("toggleboarddrag", &ToggleBoardDrag);
}

void ServeRedrawKeysBeforeErase(CDirtyRectFrame& frame) {
    if (IsEditorKeyPressed(kScanF3)) {
        ShellScreen& screen = GetShellScreen();
        // The lock can fail and give null; then the fill is skipped, and so is Unlock, which
        // belongs to a successful lock.
        if (CFrame* target = screen.Lock()) {
            target->Fill(kUnredrawnBlue);
            screen.Unlock();
        }
    }
    if (IsEditorKeyPressed(kScanF2))
        frame.MarkDirtyEverywhere(nullptr);
}

void ServeFullCopyKey(CFrameInterface& screen, CDirtyRectFrame& frame) {
    // The frame is copied onto the screen as passed, with no locking here, so the caller must
    // still hold the lock.
    if (IsEditorKeyPressed(kScanF4))
        screen.BlitAt(frame, 0, 0, NormalBlitType);
}

void ServeScreenShotRequest() {
    GameDebugToggles& toggles = GetGameDebugToggles();
    if (!toggles.drawRequest)
        return;
    AudioPlayParams params;
    params.pitchRatio = 1.0f;
    params.volumeRatio = 1.0f;
    GetAudioLibrary().PlayAudioByName(kScreenShotRequestSound, &params);
    // Cleared before the save, whose result is ignored, so a request is served once even when the
    // file cannot be written.
    toggles.drawRequest = false;
    (void)SaveScreenShot(kTgaScreenShotPattern, nullptr);
}
