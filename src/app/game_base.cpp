/*
 * Starts and stops the engine, steps its clock and draws its frame-rate line. The constructor runs
 * the start-up in a fixed order, because the folder test picks the options file and the options
 * then pick the display mode. After that, Tick turns elapsed time into Update calls followed by at
 * most one Draw, and carries the unused time to the next tick. Messages arrive through three
 * listeners that forward to overridable methods or to the sound service. The rate meters' counters
 * sit at file level, outside the object, and depend on m_UpdateCount rising with each update.
 */
#include "app/game_base.h"

#include <cstdlib>
#include <memory>

#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/loading_feedback.h"
#include "app/message_pump.h"
#include "app/overlays/frame_overlay_options.h"
#include "app/polygon_label_painter.h"
#include "app/shell_services.h"
#include "app/shell_zones.h"
#include "app/window_manager.h"
#include "foundation/containers/frame_build_settings.h"
#include "foundation/containers/performance_counter.h"
#include "foundation/files/archive_tree.h"
#include "foundation/files/file_open.h"
#include "foundation/localization/localization.h"
#include "foundation/profiling/rate_meter.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "foundation/system/app_exiting.h"
#include "foundation/system/command_line.h"
#include "foundation/system/debug_overlay_text.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "objects/libraries/list_registry.h"
#include "objects/reflection/class_registry.h"
#include "pixels/pixel_tables.h"
#include "platform/message_box.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_face.h"
#include "shapes/fonts/font_library.h"
#include "sound/streamed_sound.h"

namespace {

constexpr char kDataFolder[] = "Data";
// CanCreateFile opens this name for writing and then removes it, so a real save must not use the
// name: its contents would be lost at the next start.
constexpr char kWritabilityProbe[] = "TestSave.dat";
constexpr char kArtistMarker[] = "Artist.txt";
constexpr std::uint32_t kDefaultFrameDepth = 24;
// The standard library's generator starts the same way every run; the game's own is seeded
// elsewhere.
constexpr unsigned kLibraryRandomSeed = 0x8787;
constexpr char kStartMovie[] = "Movies/corvane.swf";
constexpr int kStartMovieWidth = 640, kStartMovieHeight = 480;
// Compared with each argument as a whole and with case, so "remove" or "/REMOVE" does not match.
constexpr char kUninstallArgument[] = "REMOVE";
constexpr char kNoUninstallerTitle[] = "Uninstall";
constexpr char kNoUninstallerText[] =
    "This game has no uninstaller. To remove it, delete its folder.";

// The frame-rate line's colour goes from blue at this rate and above to red at the lower one.
constexpr float kGoodFrameRate = 40.0f;
constexpr float kPoorFrameRate = 30.0f;
constexpr std::uint8_t kFullChannel = 255;

// The last update rate, kept for the frame-rate line.
float g_UpdateRate = 0;
// Update counts at which each meter was last started, so that one update starts it once.
std::uint32_t g_UpdateMeterStartedAt = 0;
std::uint32_t g_AllMeterStartedAt = 0;
std::uint32_t g_DrawMeterStartedAt = 0;
// Ticks that updated since the last draw.
std::uint32_t g_DrawCounter = 0;

RateMeter& Meter(FrameRateMeter which) {
    return GetFrameRateMeter(which);
}

// Installed as the file access hook by the constructor; it ignores what it is told.
void NoFileAccessNotice(std::string_view, OpenFlags) {}

ColorValue FrameRateColour(float rate) {
    if (rate >= kGoodFrameRate)
        return ColorValue(0, 0, 1, kFullChannel);
    if (rate < kPoorFrameRate)
        return ColorValue(kFullChannel, 0, 0, kFullChannel);
    // Red grows as the rate falls: at 35 it is (40 - 35) / 10 * 255 = 127.5, cut to 127. The tests
    // above leave only rates from 30 to just under 40, so the result stays within 0 to 255.
    const auto red = static_cast<std::uint8_t>((kGoodFrameRate - rate) /
                                               (kGoodFrameRate - kPoorFrameRate) * kFullChannel);
    return ColorValue(red, 0, 0, kFullChannel);
}

}  // namespace

CGameBase::CGameBase(float minStep, float step, float maxElapsed, const char* /*title*/,
                     const char* themeMusic, const char* const* introNames)
    : m_MinStep(minStep),
      m_Step(step),
      m_MaxElapsed(maxElapsed),
      m_IdleListener(this, &CGameBase::OnIdleMessage, CDoIdleProcessingMessage::TypeId()),
      m_CharacterListener(this, &CGameBase::OnCharacterMessage, CCharacterTypedMessage::TypeId()),
      m_SoundListener(this, &CGameBase::OnPlaySoundMessage, CPlaySoundMessage::TypeId()) {
    // An earlier application of this process has gone; this one saves as any start does, and
    // its loading display starts from nothing known.
    ClearAppExiting();
    ResetLoadingFeedback();
    GetClassRegistry().Sort();
    if (HasWholeArgument(kUninstallArgument)) {
        // Nothing is copied out of the data or run: there is no uninstaller to run.
        (void)platform::ShowMessageBox({kNoUninstallerTitle, kNoUninstallerText});
        // On this path StartEngine never runs. The object is still whole and will be destroyed as
        // usual, so m_FpsFont and m_ScreenWindow stay null, and the methods that use them test for
        // that. RequestClose only sets a flag for others to read.
        SetApplicationPointer(this);
        RequestClose();
        return;
    }
    // Set before StartEngine because the display switch inside it looks the application up and
    // calls OnScreenModeChanged. The derived class is not built yet at that point, so the call
    // reaches the empty version here and not the game's override.
    SetApplicationPointer(this);
    SetFileAccessHook(&NoFileAccessNotice);
    SuspendFileAccessHook("Engine start-up");
    StartEngine(themeMusic, introNames);
    ResumeFileAccessHook();
}

void CGameBase::StartEngine(const char* themeMusic, const char* const* introNames) {
    CInputState::Get().HideCursor();
    // Must come first among the steps that use it: the options file name and the start of the
    // theme music both depend on m_FolderWritable.
    m_FolderWritable = CanCreateFile(kWritabilityProbe);
    // The options need their file before ApplyDisplayOptions reads brightness and full-screen from
    // them.
    PointOptionsAtGameFile();
    OpenDataArchives(kDataFolder, 0, false, false);
    ApplyCommandLineSwitches();
    LookForIntro(introNames);
    ApplyDisplayOptions();
    LoadEngineContent();
    GetShellScreen().PlayMovie(kStartMovie, kStartMovieWidth, kStartMovieHeight);
    GetShellSound().InitDevice();
    StartThemeMusic(themeMusic);
    std::srand(kLibraryRandomSeed);
    BuildPixelTables();
    (void)CLocalization::Get().Load(kLocalizationFileName, true);
    m_VariableStep = true;
    m_DebugLineIndex = 0;
    m_UpdateCount = 0;
    m_DrawCount = 0;
    const SettingsSection& options = GetOptionsSection();
    m_ShowFps = options.Get(options::kDisplayFps) != 0;
    m_ShowOverlaysInEditor = options.Get(options::kShowOverlaysInEditor) != 0;
}

void CGameBase::PointOptionsAtGameFile() {
    DString title;
    GetGameTitle(title);
    const std::string path = MakeOptionsFileName(title.CStr(), m_FolderWritable);
    GetOptionsSection().SetFilePath(path);
    // The windows keep their places beside the options, in sections of their own.
    GetShellGui().SetWindowSettingsFile(path);
}

void CGameBase::ApplyCommandLineSwitches() {
    // Either the marker file or the switch is enough. Both build settings are only ever turned off
    // here, so leaving a switch out keeps whatever was set before.
    if (DataFileExists(kArtistMarker, 0) || HasCommandLineToken("/NoJPEG"))
        GetFrameBuildSettings().jpegAllowed = false;
    if (HasCommandLineToken("/NoCompression"))
        GetFrameBuildSettings().compression = false;
}

void CGameBase::LookForIntro(const char* const* introNames) {
    // Only whether one exists is asked; the intro itself belongs to the movie player.
    if (!introNames || HasCommandLineToken("/SkipMovies"))
        return;
    for (const char* const* name = introNames; *name; ++name) {
        DString movie, picture;
        movie.Format("Movies/%s.bik", *name);
        picture.Format("Interface/%s.tga", *name);
        if (DataFileExists(movie.CStr(), 0) || DataFileExists(picture.CStr(), 0))
            return;
    }
}

void CGameBase::ApplyDisplayOptions() {
    ShellScreen& screen = GetShellScreen();
    screen.Enable();
    SetDefaultBitDepth(kDefaultFrameDepth);
    const SettingsSection& options = GetOptionsSection();
    screen.SetBrightness(options.Get(options::kScreenBrightness));
    // Neither switch reports failure. Each falls back to the other mode, and if both fail the
    // process exits from inside this constructor, before the shell owns the application.
    if (options.Get(options::kFullScreen) != 0)
        SwitchToFullScreen();
    else
        SwitchToWindowed();
    CInputState::Get().HideCursor();
    DebugOverlayText& overlay = GetDebugOverlayText();
    // The size is the game's fixed picture size, not that of the window, so it holds in both
    // display modes.
    overlay.SetArea(GetScreenWidth(), GetScreenHeight());
    overlay.Enable();
}

void CGameBase::LoadEngineContent() {
    EngineFrameLibrary().SetPendingFolder("Frames", "Resources", 0);
    RegisterFrameOverlayOptionsLibrary();
    InitFontSystem();
    RegisterFontLibrary();
    // Lists registered before now learn their folders again.
    GetListRegistry().LoadAll(false);
}

void CGameBase::StartThemeMusic(const char* themeMusic) {
    // A null name or a track that fails to start is no error; start-up goes on without music.
    if (!themeMusic || !GetShellSound().StartMusic(themeMusic))
        return;
    if (m_FolderWritable) {
        GetShellSound().PumpMusic();
        ProcessSystemEvents();
    }
}

// The derived application is already gone when this body runs, so virtual calls made from here
// reach the engine's versions. That is also why queued calls, which may refer to the game, must
// not be run now.
CGameBase::~CGameBase() {
    // Queued calls are dropped unrun, newest first.
    while (!m_DeferredCalls.empty())
        m_DeferredCalls.pop_back();
    SetAppExiting();
    GetShellSound().Shutdown();
    ReleaseDataArchives();
    // The root window was given a frame and a font in SetUpGui, so it goes while the lists still
    // hold their items.
    m_ScreenWindow.reset();
    // The edge-number painter draws in this application's font, which goes with its libraries.
    if (m_FpsFont)
        (void)SetPolygonLabelPainter(nullptr);
    GetListRegistry().DisposeAll();
    GetListRegistry().EmptyAll();
    GetShellSound().Release();
    // A later start in the same process lists its own music.
    DestroyMusicStream();
    // A newer application sets the pointer in its own constructor. If this older one is destroyed
    // afterwards, as when AdoptApplication replaces it, the pointer must keep naming the newer
    // one.
    if (GetApplication() == this)
        SetApplicationPointer(nullptr);
}

bool CGameBase::OnMessage(CMessage& /*message*/) {
    return false;
}

void CGameBase::Init(StartInfo* /*startInfo*/) {
    GetShellSound().RegisterSoundFolder();
}

bool CGameBase::OnIdle() {
    GetShellSound().PumpMusic();
    return true;
}

bool CGameBase::OnCharacterTyped(std::uint32_t /*code*/) {
    return false;
}

// The listener is bound to this private method, which calls the virtual OnIdle so that a game's
// override is reached.
bool CGameBase::OnIdleMessage(CMessage& /*message*/) {
    return OnIdle();
}

bool CGameBase::OnCharacterMessage(CMessage& message) {
    // The cast relies on m_CharacterListener being registered for this message type alone.
    return OnCharacterTyped(static_cast<CCharacterTypedMessage&>(message).GetCode());
}

bool CGameBase::OnPlaySoundMessage(CMessage& message) {
    GetShellSound().PlayNamedSound(static_cast<CPlaySoundMessage&>(message).GetName());
    // The message counts as handled whether or not a sound was played.
    return true;
}

bool CGameBase::SetFocused(bool focused) {
    // m_HasFocus starts true, so a first report of gained focus changes nothing and answers false.
    if (focused == m_HasFocus)
        return false;
    // Done on loss and on gain alike: a key let go while another window has the focus sends no
    // release here and would otherwise stay down.
    WindowManager::Get().ResetKeys(true);
    CInputState& input = CInputState::Get();
    if (focused) {
        input.OnMouseInClient();
    } else {
        input.OnMouseOutsideClient();
        // A drag in progress cannot see its button release once the focus is gone, so the capture
        // ends here.
        input.EndCapture();
    }
    m_HasFocus = focused;
    return true;
}

void CGameBase::SetUpGui(CFrame* target, ObjectLibraryBase* icons, ObjectLibraryBase* textures,
                         CFont* defaultFont, CFont* fpsFont) {
    ShellGui& gui = GetShellGui();
    gui.SetDefaultFont(defaultFont);
    gui.SetFrameLibraries(icons, textures);
    // The font is borrowed: nothing here deletes it, and it must outlive its use by the frame-rate
    // line and the label painter.
    m_FpsFont = fpsFont ? fpsFont : defaultFont;
    // Outlines drawn with their edge numbers write them in the same font.
    (void)SetPolygonLabelPainter(std::make_unique<FontPolygonLabelPainter>(m_FpsFont));
    // With a null target no window is made, and a window from an earlier call stays in place.
    if (target)
        m_ScreenWindow = CreateScreenWindow(target, defaultFont);
}

std::unique_ptr<ShellRootWindow> CGameBase::CreateScreenWindow(CFrame* target, CFont* font) {
    return GetShellGui().CreateScreenWindow(target, font);
}

void CGameBase::OpenPopupMenu(CJPopupMenu* menu, bool centred) {
    if (m_ScreenWindow)
        m_ScreenWindow->OpenPopupMenu(menu, centred);
}

bool CGameBase::IsFeatureEnabled(std::string_view /*name*/) {
    return true;
}

void CGameBase::ReportMessageA(const DString& /*text*/) {}
void CGameBase::ReportProgrammingError(const DString& /*text*/) {}
void CGameBase::ReportFrameProblem(const DString& /*text*/) {}
void CGameBase::ReportMessageD(const DString& /*text*/) {}

void CGameBase::DrawJWindows() {
    ProfileZoneScope zone(GetShellZone(ShellZone::DrawJWindows));
    if (m_ScreenWindow)
        m_ScreenWindow->DrawTree();
}

void CGameBase::DisposeAllLists() {
    GetListRegistry().DisposeAll();
}

void CGameBase::DisableInput(bool secondary) {
    // A count, not a flag: after two disables, one enable leaves 1 and input stays off.
    ++(secondary ? m_InputDisabledSecondary : m_InputDisabled);
}

void CGameBase::EnableInput(bool secondary) {
    // Each call must pair with an earlier DisableInput of the same kind. The count has no floor,
    // so an extra call would cancel a later disable.
    --(secondary ? m_InputDisabledSecondary : m_InputDisabled);
}

bool CGameBase::IsInputDisabled() {
    // The first count blocks input whatever IsInputExempt says; the exemption is asked only when
    // the secondary count alone is above zero.
    return m_InputDisabled > 0 || (m_InputDisabledSecondary > 0 && !IsInputExempt());
}

void CGameBase::SetShowFps(bool show) {
    m_ShowFps = show;
    GetOptionsSection().SetInt(options::kDisplayFps.key, show ? 1 : 0);
}

void CGameBase::QueueDeferredCall(std::unique_ptr<DeferredCall> call) {
    // Null is dropped here, which lets RunDeferredCalls use each entry without a test.
    if (call)
        m_DeferredCalls.push_back(std::move(call));
}

void CGameBase::RunDeferredCalls() {
    // Calls queued while running are run in the same pass.
    while (!m_DeferredCalls.empty()) {
        // The call is moved out and its slot erased before it runs, since Run may queue more and
        // make the vector reallocate, or start this loop again. A call that queues a successor
        // every time would keep the loop from ending.
        std::unique_ptr<DeferredCall> call = std::move(m_DeferredCalls.front());
        m_DeferredCalls.erase(m_DeferredCalls.begin());
        call->Run();
    }
}

void CGameBase::ResetRateMeters() {
    for (FrameRateMeter which : {FrameRateMeter::All, FrameRateMeter::Draw, FrameRateMeter::Present,
                                 FrameRateMeter::Update})
        Meter(which).Reset();
}

void CGameBase::StartUpdateMeters() {
    // Update calls this before raising m_UpdateCount, so the first update compares 0 with 0 and
    // starts nothing, while the second finds 0 < 1 and starts both meters. Another call at the
    // same count does nothing.
    if (g_UpdateMeterStartedAt < m_UpdateCount) {
        Meter(FrameRateMeter::Update).Start();
        g_UpdateMeterStartedAt = m_UpdateCount;
    }
    if (g_AllMeterStartedAt < m_UpdateCount) {
        Meter(FrameRateMeter::All).Start();
        g_AllMeterStartedAt = m_UpdateCount;
    }
}

void CGameBase::StartDrawMeter() {
    // The count compared is that of updates, so repeated draws with no update between them start
    // the meter once.
    if (g_DrawMeterStartedAt < m_UpdateCount) {
        Meter(FrameRateMeter::Draw).Start();
        g_DrawMeterStartedAt = m_UpdateCount;
    }
}

// With the game's steps and 0.040 s elapsed, two updates of 1/60 s run, then one draw. About
// 0.0067 s is carried, and the answer is about 0.010 s.
float CGameBase::Tick() {
    const std::uint64_t now = static_cast<std::uint64_t>(GetPerformanceCounter());
    // Without the variable step, each tick counts as exactly one step, however long it really
    // took.
    float elapsed = m_Step;
    if (m_VariableStep) {
        // m_LastCounter starts at 0, so the first tick measures the counter's whole value and
        // relies on the limit below to cut it down.
        elapsed = static_cast<float>(static_cast<double>(now - m_LastCounter) /
                                     static_cast<double>(GetPerformanceFrequency())) +
                  m_Carry;
        // A long stall is dropped, not caught up: 0.5 s becomes 1/15 s, about four updates, and
        // the game runs late instead of freezing in a burst of updates.
        if (elapsed > m_MaxElapsed) {
            elapsed = m_MaxElapsed;
            m_Carry = 0;
        }
    }
    // Profiling replaces the measured time and the carry, so a tick's work does not vary with the
    // slowdown that measuring causes.
    if (IsProfiling())
        elapsed = m_Step;
    m_LastCounter = now;
    // Too little time means no update and no draw; the time is kept in m_Carry and added at the
    // next tick.
    if (elapsed >= m_MinStep) {
        do {
            // A remainder between the smallest step and the full step is used up in one shorter
            // update. Where the two are equal, as in the game's values, this happens only on an
            // exact match.
            if (elapsed <= m_Step) {
                RunUpdateStep(elapsed, true);
                elapsed = 0;
            } else {
                RunUpdateStep(m_Step, false);
                elapsed -= m_Step;
            }
        } while (m_DrawInterval == 1 && elapsed >= m_MinStep);
        // With an interval of 3, two ticks that update pass without a draw and the third draws.
        // Such a tick also runs a single update, because the loop above repeats only at an
        // interval of 1.
        if (++g_DrawCounter >= m_DrawInterval) {
            g_DrawCounter = 0;
            ProfileZoneScope zone(GetShellZone(ShellZone::Draw));
            (void)Draw();
        }
    }
    m_Carry = elapsed;
    // Can be zero or negative when the draw interval left a whole step or more in the carry,
    // meaning the next tick is already due.
    return m_MinStep - m_Carry;
}

void CGameBase::RunUpdateStep(float dt, bool inZone) {
    if (inZone) {
        ProfileZoneScope zone(GetShellZone(ShellZone::Update));
        Update(dt);
    } else {
        Update(dt);
    }
    // Added after the update, so Update itself sees the game time at which its step begins.
    m_GameTime += dt;
}

void CGameBase::Update(float dt) {
    ProfileZoneScope zone(GetShellZone(ShellZone::GameBaseUpdate));
    StartUpdateMeters();
    ++m_UpdateCount;
    // Runs before sound, screen and windows are updated, so they see what the queued calls
    // changed.
    RunDeferredCalls();
    GetShellSound().Update(dt);
    ShellScreen& screen = GetShellScreen();
    if (screen.IsEnabled()) {
        ProfileZoneScope screenZone(GetShellZone(ShellZone::ScreenUpdate));
        screen.UpdateFadeAndBrightness(dt);
    }
    if (m_ScreenWindow)
        m_ScreenWindow->Update(dt);
    // This update has looked at the mouse: a release held back for it applies now.
    CInputState::Get().OnButtonsSeen();
    // Kept in a file-level variable because the line that shows it is drawn later, in Draw.
    g_UpdateRate = Meter(FrameRateMeter::Update).Lap();
}

bool CGameBase::Draw() {
    ProfileZoneScope zone(GetShellZone(ShellZone::GameBaseDraw));
    StartDrawMeter();
    ++m_DrawCount;
    // Drawn before Present so that it lands on the picture about to be shown.
    if (m_FpsFont)
        DrawFpsLine();
    bool presented = false;
    // Starts false, so nothing is presented until SetForeground(true); the draw is counted all the
    // same.
    if (m_Foreground) {
        ProfileZoneScope flip(GetShellZone(ShellZone::Flip));
        presented = GetShellScreen().Present();
    }
    // Reset only after the picture is finished, so lines taken during the next frame start at the
    // top again.
    m_DebugLineIndex = 0;
    return presented;
}

void CGameBase::DrawFpsLine() {
    // The three laps are taken before the test below, so the meters keep running while the line is
    // hidden.
    const float allRate = Meter(FrameRateMeter::All).Lap();
    const float drawRate = Meter(FrameRateMeter::Draw).Lap();
    const float presentRate = Meter(FrameRateMeter::Present).Lap();
    if (!m_ShowFps || presentRate == 0)
        return;
    // After "P:" the whole frame's rate, after "A:" the period between presents.
    DString text;
    text.Format("U:%3.1f D:%3.1f P:%3.1f A:%3.1f FPS", g_UpdateRate, drawRate, allRate,
                presentRate);
    ShellScreen& screen = GetShellScreen();
    CFrame* target = screen.Lock();
    // A failed lock leaves nothing to unlock and takes no debug line.
    if (!target)
        return;
    // Every character takes the width of an "X", so the line does not jitter as digits change.
    constexpr std::uint32_t kFixedAdvance = 'X';
    const int lineHeight = static_cast<int>(m_FpsFont->GetPointSize());
    const int width = static_cast<int>(m_FpsFont->GetCharWidth(kFixedAdvance)) * text.GetLength();
    const int centre = GetScreenWidth() / 2;
    // Goes below lines already taken with TakeDebugLine in this frame: with two taken, the top is
    // at twice the line height.
    const int top = static_cast<int>(m_DebugLineIndex) * lineHeight;
    // Halves are rounded down, so an odd width such as 161 gives a bar of 160.
    target->FillRect({centre - width / 2, top, centre + width / 2, top + lineHeight},
                     FrameRateColour(allRate));
    m_FpsFont->DrawText(*target, centre, top, text, kAlignCenter, kFixedAdvance);
    screen.Unlock();
    ++m_DebugLineIndex;
}
