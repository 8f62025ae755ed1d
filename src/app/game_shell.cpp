#include "app/game_shell.h"

#include <cstdio>
#include <cstdlib>

#include "app/game_base.h"
#include "app/input_state.h"
#include "app/shell_services.h"
#include "foundation/strings/dstring.h"
#include "foundation/system/app_exiting.h"
#include "foundation/system/fatal_error.h"
#include "foundation/system/game_window_hooks.h"
#include "platform/backend.h"
#include "platform/file_system.h"

namespace {

const LauncherContext* g_LauncherContext = nullptr;
platform::Window* g_GameWindow = nullptr;
// Until the system says otherwise the window counts as active: a back end that has no focus to
// give (no window manager, or none at all) never sends the event that would make it so.
bool g_WindowActive = true;
bool g_WindowMinimised = false;
bool g_FullScreenFailed = false;
bool g_WindowedFailed = false;
bool g_CloseRequested = false;
CGameBase* g_Application = nullptr;
std::unique_ptr<CGameBase> g_ApplicationOwner;

constexpr char kNoScreenModeTitle[] = "Fatal Error!";
constexpr char kNoScreenModeText[] =
    "No valid screen mode can be initialized\nPlease check that your desktop is set to 24 or 32 "
    "bit color mode.\n\nAlso check that you have the latest video drivers installed.";

// What the lower layers ask of the game window.
class GameWindowHooksForShell final : public GameWindowHooks {
public:
    void ShowArrowCursor() override { ShowSystemCursor(); }
    void ClearCursor() override { CInputState::Get().UpdateSystemCursor(); }
    void ActivateGameWindow() override {
        if (platform::Window* window = GetGameWindow())
            window->Raise();
    }
    void PostClose() override { RequestClose(); }
};

bool NeedsQuotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\"") != std::string_view::npos;
}

[[noreturn]] void EndWithoutScreenMode() {
    ShowFatalError(kNoScreenModeTitle, kNoScreenModeText);
    // Without a picture the game cannot run: a failure, not a normal end.
    ShutDownAndExit(kNoDisplayModeExitCode);
}

}  // namespace

int GetScreenWidth() {
    return kGameScreenWidth;
}

int GetScreenHeight() {
    return kGameScreenHeight;
}

void SetLauncherContext(const LauncherContext* context) {
    g_LauncherContext = context;
}

const LauncherContext* GetLauncherContext() {
    return g_LauncherContext;
}

void GetGameTitle(DString& title) {
    title = (g_LauncherContext && g_LauncherContext->gameTitle) ? g_LauncherContext->gameTitle : "";
}

std::string JoinCommandLine(const LauncherContext& context) {
    std::string line;
    for (int i = 1; i < context.argumentCount; ++i) {
        const std::string_view argument = context.arguments[i] ? context.arguments[i] : "";
        if (!line.empty())
            line += ' ';
        if (NeedsQuotes(argument)) {
            line += '"';
            line += argument;
            line += '"';
        } else {
            line += argument;
        }
    }
    return line;
}

bool HasWholeArgument(std::string_view argument) {
    if (!g_LauncherContext)
        return false;
    for (int i = 1; i < g_LauncherContext->argumentCount; ++i) {
        const char* given = g_LauncherContext->arguments[i];
        if (given && argument == given)
            return true;
    }
    return false;
}

platform::Window* GetGameWindow() {
    // The window goes with its back end: once that is closed or replaced, there is none.
    if (g_GameWindow != nullptr && g_GameWindow != platform::GetInstalledWindow())
        g_GameWindow = nullptr;
    return g_GameWindow;
}

bool CreateGameWindow() {
    DString title;
    GetGameTitle(title);
    g_GameWindow = platform::GetBackend().OpenWindow(title.CStr());
    if (!g_GameWindow)
        return false;
    // A new window starts as the process did: active, and with both display modes still to try.
    g_WindowActive = true;
    g_WindowMinimised = g_GameWindow->IsMinimised();
    g_FullScreenFailed = false;
    g_WindowedFailed = false;
    (void)SetGameWindowHooks(std::make_unique<GameWindowHooksForShell>());
    return true;
}

bool IsWindowActive() {
    return g_WindowActive;
}

void SetWindowActive(bool active) {
    g_WindowActive = active;
}

bool IsWindowMinimised() {
    return g_WindowMinimised;
}

void SetWindowMinimised(bool minimised) {
    g_WindowMinimised = minimised;
}

bool CanCreateFile(const char* name) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    std::fclose(file);
    std::remove(name);
    return true;
}

std::uint64_t GetFreeDiskBytes(std::string_view path) {
    return platform::GetFreeSpace(path).value_or(kRequiredFreeBytes);
}

void FitWindowToScreen() {
    // The platform window keeps an 800 x 600 picture in every mode, scaled to what it shows.
}

namespace {

void TrySwitchToWindowed();

void TrySwitchToFullScreen() {
    if (g_FullScreenFailed) {
        if (g_WindowedFailed)
            EndWithoutScreenMode();
        TrySwitchToWindowed();
        return;
    }
    FitWindowToScreen();
    ShellScreen& screen = GetShellScreen();
    if (!screen.IsEnabled() || screen.SetFullScreenMode())
        return;
    g_FullScreenFailed = true;
    if (g_WindowedFailed)
        EndWithoutScreenMode();
    TrySwitchToWindowed();
}

void TrySwitchToWindowed() {
    FitWindowToScreen();
    ShellScreen& screen = GetShellScreen();
    if (!screen.IsEnabled() || screen.SetWindowedMode())
        return;
    if (g_FullScreenFailed)
        EndWithoutScreenMode();
    g_WindowedFailed = true;
    TrySwitchToFullScreen();
}

// Setting a mode starts the screen's picture anew, black, whichever way it went; the
// application draws it whole again at its next frame.
void TellApplicationOfModeChange() {
    CGameBase* application = GetApplication();
    if (application && GetShellScreen().IsEnabled())
        application->OnScreenModeChanged();
}

}  // namespace

void SwitchToFullScreen() {
    TrySwitchToFullScreen();
    TellApplicationOfModeChange();
}

void SwitchToWindowed() {
    TrySwitchToWindowed();
    TellApplicationOfModeChange();
}

bool HasFullScreenFailed() {
    return g_FullScreenFailed;
}

bool HasWindowedFailed() {
    return g_WindowedFailed;
}

CGameBase* GetApplication() {
    return g_Application;
}

void SetApplicationPointer(CGameBase* application) {
    g_Application = application;
}

void AdoptApplication(std::unique_ptr<CGameBase> application) {
    g_ApplicationOwner = std::move(application);
    g_Application = g_ApplicationOwner.get();
}

void DeleteApplication() {
    // The destructor clears the pointer; an object the shell does not own is only forgotten.
    g_ApplicationOwner.reset();
    g_Application = nullptr;
    // The request ended that application's run; one started after it runs until asked anew.
    g_CloseRequested = false;
}

void RequestClose() {
    g_CloseRequested = true;
}

bool IsCloseRequested() {
    return g_CloseRequested;
}

void ShutDownApplication() {
    GetShellSound().StopAllSounds();
    SetAppExiting();
    DeleteApplication();
    // The sound device plays into the back end's output, which closes next. The application's
    // destructor stops the device, but an end from inside the start-up comes before the shell
    // owns an application to delete, and the device would stop a freed output at exit.
    GetShellSound().Shutdown();
}

void ShutDownAndExit(int exitCode) {
    ShutDownApplication();
    platform::CloseBackend();
    std::exit(exitCode);
}
