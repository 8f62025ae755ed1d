/*
 * Runs the application around the playfield: start-up, shutdown, debug words, time scaling and the
 * passing of input. The constructor makes the object reachable through g_GameApp and sets up
 * options, music and script hooks; Init then gives the libraries their folders, shows the splash,
 * loads content, builds the window toolkit and fades the screen up, an order in which later steps
 * use what earlier ones loaded. Afterwards mouse changes are turned into messages for the
 * playfield stack, held back where a window has the mouse. The libraries, the draw frame and the
 * debug switches are function statics that outlive one application object.
 */
#include "game/rules/parvel_game_app.h"

#include "app/frame_holder.h"
#include "app/game_shell.h"
#include "app/gui/screen_window.h"
#include "app/gui/window.h"
#include "app/input_state.h"
#include "app/loading_feedback.h"
#include "app/message_pump.h"
#include "app/overlays/frame_overlay_options.h"
#include "app/screen_frame.h"
#include "app/start_info.h"
#include "app/start_up_loading.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/settings/settings_section.h"
#include "foundation/system/app_exiting.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/filtered_frame_library.h"
#include "frames/filters/frame_filter.h"
#include "frames/sequences/sequence_library.h"
#include "frames/stand_alone_frame.h"
#include "game/rules/developer_displays.h"
#include "game/rules/game_manager.h"
#include "game/rules/level_editor_hooks.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "player/ghost_recording.h"
#include "props/decorations/channel_logo.h"
#include "props/interface/volume_settings.h"
#include "props/particles/particle_system.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/timing/speed_change.h"
#include "script/system/application_hooks.h"
#include "shapes/fonts/font_library.h"
#include "sound/audio_library.h"
#include "sound/file_play_list.h"
#include "sound/music_mixer.h"

namespace {

// Used until a picture is found; both splash pictures set their own shorter time.
constexpr float kStartInfoDisplaySeconds = 5.0f;
constexpr float kSplashDisplaySeconds = 3.0f;
constexpr float kFadeUpSeconds = 0.5f;
constexpr int kFirstFeedbackSteps = 3;
constexpr int kEmptyPlayfieldRed = 0x1B, kEmptyPlayfieldGreen = 0x2A, kEmptyPlayfieldBlue = 0x3A;
constexpr int kOpaque = 255;
constexpr const char* kSplashName = "Splash";
constexpr const char* kGuiFontName = "Small White";
constexpr const char* kVSyncOption = "VSynch";
constexpr const char* kGeneralObjectListName = "General Objects";
constexpr const char* kGeneralObjectFolder = "Resources";
constexpr const char* kAudioListName = "Audio";
constexpr const char* kAudioFolder = "Sounds";
constexpr const char* kSilentSong = "!None.ogg";
constexpr const char* kThemeSong = "Theme.ogg";
constexpr const char* kUserInterfaceTexturesFolder = "Resources/Editor UI/Textures";

// Engine key codes of the function keys the game takes.
constexpr std::uint32_t kKeyF5 = 2;
constexpr std::uint32_t kKeyF6 = 28;
constexpr std::uint32_t kKeyF7 = 21;

// Set by the constructor and cleared by the destructor, so it is null outside an application's
// life and users of it have to test it.
CParvelGameApp* g_GameApp = nullptr;
// Borrowed, not owned. While it is set, it replaces the playfield's frame in GetScreenDrawFrame.
CFrame* g_DrawFrameOverride = nullptr;
// Seconds for which input has been disabled without a break. It is a file variable, so the
// constructor resets it for a second start in the same process.
float g_InputWatchdogTime = 0;

// Lets scripts reach the application without holding a pointer to it. Each call goes through
// g_GameApp, so a script that runs without an application gets 0, no effect, or the base class's
// Quit.
class GameScriptHooks final : public ScriptApplicationHooks {
public:
    float GetSecondsSinceMouseMoved() override {
        return g_GameApp ? g_GameApp->GetMouseStillTime() : 0;
    }
    void ResetSecondsSinceMouseMoved() override {
        if (g_GameApp)
            g_GameApp->ResetMouseStillTime();
    }
    void Quit() override {
        if (g_GameApp)
            g_GameApp->Quit();
        else
            ScriptApplicationHooks::Quit();
    }
};

// The toggles are free functions because the key sequence list is given plain function pointers.
void ToggleTextureCache1() {
    GetGameDebugToggles().showTextureCache1 = !GetGameDebugToggles().showTextureCache1;
}
void ToggleTextureCache2() {
    GetGameDebugToggles().showTextureCache2 = !GetGameDebugToggles().showTextureCache2;
}
void ToggleFpsLine() {
    if (CGameBase* application = GetApplication())
        application->SetShowFps(!application->GetShowFps());
}
void ToggleFpsGraph() {
    GetGameDebugToggles().graphFps = !GetGameDebugToggles().graphFps;
    // The counter is reset on switching off as well as on, so counts from before the change do not
    // carry over.
    ResetTransformedBlitCounter();
}
void ToggleVSync() {
    CScreenFrame& screen = CScreenFrame::Get();
    screen.SetVSync(!screen.IsVSync());
    // Stores the state read back from the screen, not the one asked for. The constructor reads the
    // same key at the next start.
    GetOptionsSection().SetInt(kVSyncOption, screen.IsVSync() ? 1 : 0);
}

// The menus play the theme; the quiet track is the silent song.
void GiveMixerItsTracks() {
    CMusicMixer& mixer = GetMusicMixer();
    MusicPlayList& songs = GetMusicPlayList();
    mixer.SetTrackSong(kAmbientTrack, songs.Find(kSilentSong));
    mixer.SetTrackSong(kMediumMixTrack, songs.Find(kThemeSong));
    mixer.Update(0);
}

// Tells each library where its items lie; the content itself is loaded later in Init. The audio
// library takes its list name and folder through its own Init instead of GiveLibraryFolder.
void RegisterEngineLibraries() {
    GiveLibraryFolder(GetSequenceLibrary(), CSequenceLibrary::kListName, CSequenceLibrary::kFolder);
    GetAudioLibrary().Init(kAudioListName, kAudioFolder);
    GiveLibraryFolder(GetPlayfieldLayoutLibrary(), CPlayfieldLayoutLibrary::kListName,
                      CPlayfieldLayoutLibrary::kFolder);
    GiveLibraryFolder(GetParticleSystemLibrary(), ParticleSystemLibrary::kTypeName,
                      ParticleSystemLibrary::kFolder);
    GiveLibraryFolder(GetGhostRecordingLibrary(), CGhostRecordingLibrary::kTypeName,
                      CGhostRecordingLibrary::kFolder);
    GiveLibraryFolder(GetGeneralObjectLibrary(), kGeneralObjectListName, kGeneralObjectFolder);
}

void SetUpUserInterfaceTextures() {
    FilteredFrameLibrary& textures = GetUserInterfaceTextureLibrary();
    // The library is static and outlives the application, so a second start finds the chain
    // already set and leaves it alone.
    if (!textures.IsFilterChainSet()) {
        CFrameFilter chain;
        (void)chain.AddStage(kStageDepthConversionDithered);
        textures.SetFilterChain(chain);
    }
    GiveLibraryFolder(textures, kUserInterfaceTexturesListName, kUserInterfaceTexturesFolder);
}

// Returns null for an unknown name. The sign is tested before the cast, since -1 as an unsigned
// index would be a huge number.
CFont* FindFont(const char* name) {
    CFontLibrary& fonts = GetFontLibrary();
    const int index = fonts.Find(name);
    return index >= 0 ? fonts.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
}

// The screen shows only what the playfield's frame marks as changed; marked whole in every
// buffer, the next frame copies all of it again.
void RedrawWholePicture() {
    // With an override in place the playfield's frame is not what the screen shows, so there is
    // nothing to mark.
    if (!g_DrawFrameOverride)
        GetPlayfieldDrawFrame().MarkDirtyEverywhere(nullptr);
}

}  // namespace

void GiveLibraryFolder(CObjectLibrary& library, const char* listName, const char* folder) {
    // A library already in the registry keeps its one record there.
    const bool listed = GetListRegistry().IndexOfList(&library) >= 0;
    // A null list name keeps the library from being entered in the registry a second time, while
    // its folder is still set. This matters on a later start, when the static libraries are
    // already listed.
    library.SetPendingFolder(listed ? nullptr : listName, folder, 0);
}

// One library for the whole process, built on first use.
FilteredFrameLibrary& GetUserInterfaceTextureLibrary() {
    static FilteredFrameLibrary library(CStandAloneFrame::SGetClassInfo());
    return library;
}

CParvelGameApp* GetParvelGameApp() {
    return g_GameApp;
}

GameDebugToggles& GetGameDebugToggles() {
    static GameDebugToggles toggles;
    return toggles;
}

CDirtyRectFrame& GetPlayfieldDrawFrame() {
    // Never destroyed: it would outlive the reflection state its destructor reaches.
    static CDirtyRectFrame* frame = new CDirtyRectFrame;
    // A width of 0 means the frame has not been created yet. The first call therefore fixes its
    // size from the screen's size at that moment, and later calls return it unchanged.
    if (frame->GetWidth() == 0) {
        frame->Create(static_cast<std::uint32_t>(GetScreenWidth()),
                      static_cast<std::uint32_t>(GetScreenHeight()), 32);
        // What shows where no layout draws, also when the content holds none.
        frame->SetBackgroundColour(kEmptyPlayfieldRed, kEmptyPlayfieldGreen, kEmptyPlayfieldBlue,
                                   kOpaque);
    }
    return *frame;
}

// Gives the override if there is one, otherwise the playfield's frame, which this call may create.
CFrame* GetScreenDrawFrame() {
    return g_DrawFrameOverride ? g_DrawFrameOverride : &GetPlayfieldDrawFrame();
}

// The frame stays the caller's, who must pass null here before destroying it; null brings the
// playfield's frame back.
void SetScreenDrawFrameOverride(CFrame* frame) {
    g_DrawFrameOverride = frame;
}

CParvelGameApp::CParvelGameApp(const char* title)
    : CGameBase(kGameMinStep, kGameStep, kGameMaxElapsed, title, nullptr, nullptr) {
    // Set before the hooks are installed, because they find the application through this pointer.
    g_GameApp = this;
    g_InputWatchdogTime = 0;
    // Without a stored option the value is 0, which means off.
    CScreenFrame::Get().SetVSync(GetOptionsSection().GetInt(kVSyncOption, 0) != 0);
    ApplyVolumeOptions();
    ApplyMusicVolumeOption();
    GiveMixerItsTracks();
    (void)SetScriptApplicationHooks(std::make_unique<GameScriptHooks>());
}

CParvelGameApp::~CParvelGameApp() {
    // The layouts go first, while g_GameApp and the script hooks are still in place for whatever
    // their destruction calls.
    GetPlayfieldStack().Clear();
    (void)SetScriptApplicationHooks(nullptr);
    // The developer switches belong to the run: a later start in the same process begins with
    // them off.
    GetGameDebugToggles() = {};
    // Off at once, also when a switch asked for in the last frame still waits for its frame's end.
    RequestProfiling(false);
    EndFrame();
    // If another application object has registered itself in the meantime, its pointer must
    // survive this destructor.
    if (g_GameApp == this)
        g_GameApp = nullptr;
}

float CParvelGameApp::GetInputWatchdogTime() const {
    return g_InputWatchdogTime;
}

// Works with a null startInfo, in which case no splash is shown. The folders must be set before
// the splash, which already looks up frames, and the content must be prepared before the window
// toolkit, which needs its font and textures.
void CParvelGameApp::Init(StartInfo* startInfo) {
    CGameBase::Init(startInfo);
    RegisterEngineLibraries();
    SetUpUserInterfaceTextures();
    ShowSplash(startInfo);
    for (int step = 0; step < kFirstFeedbackSteps; ++step)
        UpdateLoadingFeedback();
    // Keeps the loading display moving while objects load. It is taken off again after the window
    // toolkit is built, so loads during play do not drive it.
    SetObjectLoadHook(&UpdateLoadingFeedback);
    SetUpContentLibraries();
    EndIfOnlyBuildingData();
    // The windows' textures come from the interface textures, which the toolkit reads once, as
    // the first window is built: without them every window and menu is drawn transparent.
    SetUpGui(GetScreenDrawFrame(), &EngineFrameLibrary(), &GetUserInterfaceTextureLibrary(),
             FindFont(kGuiFontName), nullptr);
    SetObjectLoadHook(nullptr);
    if (startInfo)
        startInfo->End();
    // A close requested during loading ends the start here: the screen is not faded up, and debug
    // words and cursors are not registered.
    if (IsCloseRequested())
        return;
    CScreenFrame::Get().FadeScreenUp(kFadeUpSeconds, false);
    RegisterDebugWords();
    SetShowFps(false);
    RegisterCursors();
    // Waiting events are handled first and the key and button states cleared after that. In the
    // other order, keys and clicks made during loading would still count in the first step of the
    // game.
    ProcessSystemEvents();
    WindowManager::Get().ResetKeys(false);
    CInputState::Get().ClearButtons();
}

// Returns false without touching startInfo when there is no logo to load. Otherwise the logo is
// taken out of the local prop, which ends with this function, and moves into the holder.
bool ShowChannelPicture(StartInfo& startInfo) {
    CPropChannelLogo logo;
    if (!logo.LoadSplashLogo())
        return false;
    startInfo.SetDisplayTime(kSplashDisplaySeconds);
    startInfo.Show(std::make_unique<FrameHolder>(logo.TakeLogo()));
    return true;
}

void CParvelGameApp::ShowSplash(StartInfo* startInfo) {
    if (!startInfo)
        return;
    startInfo->SetDisplayTime(kStartInfoDisplaySeconds);
    // The result is ignored on purpose of flow: the splash below is shown whether or not there was
    // a channel picture.
    ShowChannelPicture(*startInfo);
    FilteredFrameLibrary& frames = EngineFrameLibrary();
    const int splash = frames.Find(kSplashName);
    if (splash < 0)
        return;
    CFrame* frame = frames.GetByIndex(static_cast<std::uint32_t>(splash));
    if (!frame)
        return;
    CFrameOverlayOptionsLibrary& designs = GetFrameOverlayOptionsLibrary();
    // The overlay design shares the splash's name and is optional; without one a null design is
    // passed.
    const int design = designs.Find(kSplashName);
    startInfo->SetDisplayTime(kSplashDisplaySeconds);
    startInfo->Show(std::make_unique<FrameHolder>(frame, false),
                    design >= 0 ? designs.GetByIndex(static_cast<std::uint32_t>(design)) : nullptr);
}

void CParvelGameApp::SetUpContentLibraries() {
    LoadContentLibraries();
}

void CParvelGameApp::LoadContentLibraries() {
    // Asked before the engine content is prepared, so the decision does not depend on what that
    // step changes.
    const bool everything = ShouldLoadEverything();
    PrepareEngineContent(*this);
    if (!everything)
        return;
    // Reached only when everything is to be loaded up front. Frames come before the libraries
    // after them, and the sequences come last.
    LoadAllFrames();
    GetFontLibrary().LoadAllItems();
    GetAudioLibrary().LoadAllItems();
    GetParticleSystemLibrary().LoadAllItems();
    GetGeneralObjectLibrary().LoadAllItems();
    GetGhostRecordingLibrary().LoadAll();
    LoadAllSequences();
}

void CParvelGameApp::RegisterDebugWords() {
    KeySequenceList& words = KeySequenceList::Get();
    // The words are matched as typed text, so their spelling is what a developer has to enter.
    // Nothing responds until Enable is called at the end.
    words.Add("showTextureCache1", &ToggleTextureCache1);
    words.Add("showTextureCache2", &ToggleTextureCache2);
    words.Add("showFPS", &ToggleFpsLine);
    words.Add("graphfps", &ToggleFpsGraph);
    words.Add("toggleVsynch", &ToggleVSync);
    words.Enable();
}

void CParvelGameApp::RegisterCursors() {
    CSequenceLibrary& sequences = GetSequenceLibrary();
    const int cursor = sequences.Find(kGameCursorSequence);
    // Without the cursor sequence the current cursor stays as it is, and the window cursors below
    // are still set.
    if (cursor >= 0)
        (void)CInputState::Get().SetCursorSequence(
            sequences.GetByIndex(static_cast<std::uint32_t>(cursor)), true, false, false);
    for (const GuiCursorName& name : GetGuiCursorNames())
        SetGuiCursor(static_cast<int>(name.kind), name.sequence, &sequences);
}

bool CParvelGameApp::SetFocused(bool focused) {
    const bool changed = CGameBase::SetFocused(focused);
    // Marks the picture only on a real change of focus, since a full redraw copies the entire
    // frame.
    if (changed)
        RedrawWholePicture();
    return changed;
}

void CParvelGameApp::OnScreenModeChanged() {
    RedrawWholePicture();
}

bool CParvelGameApp::OnCharacterTyped(std::uint32_t code) {
    // Only raises a request flag; the drawing itself does not happen in this handler.
    if (code == kKeyF5)
        GetGameDebugToggles().drawRequest = true;
    if (code == kKeyF6 || code == kKeyF7) {
        m_DebugDraw = false;
        // F6 passes true and edits layout files, F7 passes false. The key is not swallowed: it
        // still goes to the playfield and the base class below.
        OpenLevelEditorForKey(code == kKeyF6);
    }
    SendPlayfieldInput(CCharacterTypedMessage(code));
    return CGameBase::OnCharacterTyped(code);
}

void CParvelGameApp::OpenLevelEditorForKey(bool editLayoutFiles) {
    LevelEditorHooks& editor = GetLevelEditorHooks();
    // A second key press while the editor is open does nothing, so the typed words are not
    // disabled again and the game mode is not set twice.
    if (!editor.IsEnabled() || editor.IsOpen())
        return;
    // The console's typed words would take the designer's keys; the editor opens it again
    // when it closes.
    KeySequenceList::Get().Disable();
    editor.Open(editLayoutFiles);
    // F7 opens the editor without changing the game manager's mode.
    if (editLayoutFiles)
        CParvelGameManager::Get().SetMode(GameManagerMode::kLevelEditProps);
}

void CParvelGameApp::ReleaseInputDisable() {
    if (IsInputDisabled())
        EnableInput(true);
}

void CParvelGameApp::Quit() {
    // The exiting flag is set before the close is requested, so code that reacts to the request
    // already sees it.
    SetAppExiting();
    RequestClose();
}

void CParvelGameApp::UpdateMouseStillTime(float dt) {
    const IntPoint at = CInputState::Get().GetMousePosition();
    if (at.x == m_MouseStillX && at.y == m_MouseStillY) {
        m_MouseStillTime += dt;
        return;
    }
    m_MouseStillTime = 0;
    m_MouseStillX = at.x;
    m_MouseStillY = at.y;
}

// Keeps the game from staying deaf to input: once input has been off for longer than the limit it
// is switched on again. The time returns to 0 on the next call that finds input enabled, so
// separate short pauses do not add up.
void CParvelGameApp::UpdateInputWatchdog(float dt) {
    if (IsAllInputEnabled()) {
        g_InputWatchdogTime = 0;
        return;
    }
    g_InputWatchdogTime += dt;
    if (g_InputWatchdogTime > kInputWatchdogSeconds)
        SetAllInputEnabled(true);
}

// Returns dt unchanged unless a speed change is running. Otherwise the call also moves that change
// forward, so it should run once per step: a second call would advance the change twice.
float CParvelGameApp::ScaleTime(float dt) {
    CSpeedChange* change = GetCurrentSpeedChange();
    if (!change || !change->IsRunning())
        return dt;
    return AdvanceCurrentSpeedChange(dt);
}

CSpeedChange* CParvelGameApp::GetSpeedChangeState() const {
    return GetCurrentSpeedChange();
}

// Works on a copy, so the caller's object is neither kept nor altered. The pointer is fetched
// again after the copy is installed, because it is the installed change that must be started.
void CParvelGameApp::ApplySpeedChange(const CSpeedChange& state) {
    SetCurrentSpeedChange(state.Copy());
    if (CSpeedChange* change = GetCurrentSpeedChange())
        change->Start();
}

void CParvelGameApp::FinishFadeDown(std::int32_t argument) {
    // Meant to be called repeatedly: it does nothing until a pending fade has ended, then runs the
    // rest once and clears the flag.
    if (!m_FadeDownPending || CScreenFrame::Get().IsFading())
        return;
    // Input is enabled and the fade up begun before OnFadeDownFinished runs, so that handler finds
    // the screen already on its way back.
    SetAllInputEnabled(true);
    CScreenFrame::Get().FadeScreenUp(kFadeUpSeconds, false);
    (void)OnFadeDownFinished(argument);
    m_FadeDownPending = false;
}

void CParvelGameApp::DeleteMarkedProps() {
    GetPlayfieldStack().DeleteMarkedProps();
}

bool CParvelGameApp::GuiHasMouse() const {
    CScreenWindow* root = CScreenWindow::Get();
    if (!root)
        return false;
    // A modal window in front claims the mouse wherever it points. Otherwise a shown window must
    // lie under the mouse.
    CJWindow* front = root->GetFirstChild();
    if (front && front->IsModal())
        return true;
    return root->FindShownChildAt(CInputState::Get().GetMousePosition()) != nullptr;
}

void CParvelGameApp::SendPlayfieldInput(const CMessage& message) {
    GetPlayfieldStack().HandleInput(message);
}

// Compares the mouse with the state remembered from the previous call and sends the differences in
// a fixed order: movement, presses, releases, wheel.
void CParvelGameApp::DispatchMouseInput() {
    const CInputState& input = CInputState::Get();
    const IntPoint at = input.GetMousePosition();
    const std::uint32_t buttons = input.GetMouseButtons();
    // The first call takes the present state as its starting point, so a button already held gives
    // no press and the position gives no jump from the initial values.
    if (!m_MouseStarted) {
        m_MouseStarted = true;
        m_PreviousButtons = buttons;
        m_LastMousePosition = at;
    }
    const bool gui = GuiHasMouse();
    CScreenWindow* root = CScreenWindow::Get();
    // Returns before anything is remembered. After the modal window closes, the next call reports
    // the whole movement since it opened as one step, along with any difference in the buttons.
    if (root && root->GetFirstChild() && root->GetFirstChild()->IsModal())
        return;
    const std::uint32_t mouse = CMouseMessage::kSystemMouseIndex;
    // Movement is sent even over a window. From (100, 50) to (110, 45) the message carries the
    // offset (10, -5).
    if (at != m_LastMousePosition) {
        SendPlayfieldInput(CMouseMovedMessage(
            mouse, at, {at.x - m_LastMousePosition.x, at.y - m_LastMousePosition.y}));
        m_LastMousePosition = at;
    }
    if (buttons != m_PreviousButtons) {
        // The buttons are bits: going from 01 to 10 gives pressed 10 and released 01, so both
        // messages can go out in one call.
        const std::uint32_t pressed = buttons & ~m_PreviousButtons;
        const std::uint32_t released = m_PreviousButtons & ~buttons;
        if (pressed && !gui)
            SendPlayfieldInput(CMouseDownMessage(mouse, pressed, at));
        // A release goes out even over a window, so a drag begun on the playfield ends.
        if (released)
            SendPlayfieldInput(CMouseUpMessage(mouse, released, at));
        // Also taken over when a window kept the press from the playfield. Dragging off that
        // window with the button held therefore sends no late press.
        m_PreviousButtons = buttons;
    }
    // Like a press, wheel movement over a window is not passed to the playfield.
    if (const int notches = input.GetWheelNotches(); notches != 0 && !gui)
        SendPlayfieldInput(CMouseWheelMovedMessage(mouse, notches, at));
}
