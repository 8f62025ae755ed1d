/*
 * Carries the process from the launcher's record through the start-up checks into the loop and out
 * through the shutdown. The module path is set first, because the file type, the instance lock,
 * the space check and the writability check all use the module's folder. The start-up function
 * must be installed before the game is run. From there on the close request links the parts: the
 * pump notes it, and the start-up and the loop look at it before going further.
 */
#include "app/main_loop.h"

#include <cmath>
#include <cstdlib>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/level_pack_file_type.h"
#include "app/message_pump.h"
#include "app/shell_services.h"
#include "app/startup_texts.h"
#include "foundation/files/file_open.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/dstring.h"
#include "foundation/system/command_line.h"
#include "foundation/system/fatal_error.h"
#include "foundation/system/game_window_hooks.h"
#include "foundation/system/message_boxes.h"
#include "foundation/system/module_paths.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/module_path.h"

namespace {

constexpr char kInstanceLockName[] = "TolvCurrentlyRunningMutex";
constexpr char kInsufficientSpaceTitle[] = "Insufficient Space";
constexpr char kWritabilityProbe[] = "TestDestinationReadibility.txt";
constexpr int kStartFailureExitCode = -1;
constexpr std::uint64_t kBytesPerMegabyte = 1'000'000;
constexpr std::size_t kNameCapacity = 260;
constexpr float kMillisecondsPerSecond = 1000.0f;

GameStartup g_Startup = nullptr;

// A folder without a lock file that can be made is no sign of another copy: the writability
// check that follows refuses it with its own text.
bool IsSecondInstance() {
    // Held for the life of the process.
    static platform::InstanceLock lock;
    return !lock.Acquire(platform::GetModuleFolder(), kInstanceLockName) && lock.IsHeldByAnother();
}

void EndUnlessEnoughSpace() {
    const std::string folder = platform::GetModuleFolder();
    // Without a folder there is no disk to ask about, so the check is passed over.
    if (folder.empty())
        return;
    const std::uint64_t free = GetFreeDiskBytes(folder);
    if (free >= kRequiredFreeBytes)
        return;
    char name[kNameCapacity] = "";
    (void)GetModuleBaseName(name, sizeof name);
    DString text;
    // Both figures are decimal megabytes cut to whole ones: 149,900,000 free bytes are shown as
    // 149 MB.
    text.Format(
        "%s requires at least %i MB available hard drive space to run.\nYou only have %i MB "
        "Available.\nPlease free up more space in order to run %s.",
        name, static_cast<int>(kRequiredFreeBytes / kBytesPerMegabyte),
        static_cast<int>(free / kBytesPerMegabyte), name);
    (void)platform::ShowMessageBox({kInsufficientSpaceTitle, text.CStr()});
    std::exit(kStartFailureExitCode);
}

void StartApplication() {
    // The hook stays suspended for the whole start-up and is resumed before any error is shown, so
    // a return added in between would leave it suspended.
    SuspendFileAccessHook("Setup Game");
    std::unique_ptr<CGameBase> application = g_Startup ? g_Startup() : nullptr;
    ResumeFileAccessHook();
    // No application together with a close request means the start-up was abandoned, not failed.
    // No error is shown then; the null is adopted and the main loop is skipped.
    if (!application && !IsCloseRequested()) {
        ShowFatalError("FATAL ERROR", "The game could not be started.");
        ShutDownAndExit(kStartFailureExitCode);
    }
    AdoptApplication(std::move(application));
}

}  // namespace

void SetGameStartup(GameStartup startup) {
    g_Startup = startup;
}

std::int32_t RunGame(const LauncherContext* context) {
    if (!context)
        return kAlreadyRunning;
    SetLauncherContext(context);
    platform::SetModulePath(context->moduleHandle ? context->moduleHandle : "");
    StoreCommandLine(JoinCommandLine(*context));
    RegisterLevelPackFileType();
    if (IsSecondInstance()) {
        (void)platform::ShowMessageBox(
            {startup_texts::kAlreadyRunningTitle, startup_texts::kAlreadyRunningText});
        return kAlreadyRunning;
    }
    EndUnlessEnoughSpace();
    if (!CreateGameWindow()) {
        ShowFatalError("FATAL ERROR", "Can't allocate my window");
        std::exit(kStartFailureExitCode);
    }
    // The order matters: the probe has no folder in its name, so it tests the game's folder only
    // once that is the current one.
    if (!SetCurrentFolderToModuleFolder() || !CanCreateFile(kWritabilityProbe)) {
        GetGameWindowHooks().ShowArrowCursor();
        (void)ShowMessage(startup_texts::kFolderNotWritableTitle,
                          startup_texts::FolderNotWritableText(platform::GetModuleFolder()));
        return kFolderNotWritable;
    }
    StartApplication();
    if (!IsCloseRequested()) {
        ShellScreen& screen = GetShellScreen();
        if (screen.IsEnabled() && !screen.IsFullScreen())
            SwitchToWindowed();
        RunMainLoopUntilClosed();
    }
    ShutDownAndExit(0);
}

std::uint32_t RunMainLoopPass() {
    BeginEverything();
    ProcessSystemEvents();
    // Read after the pump, so that a focus change or minimising handled in this pass already
    // counts.
    const bool focused = IsWindowActive() && !IsWindowMinimised();
    float wait = 0;
    if (CGameBase* application = GetApplication()) {
        application->SetForeground(focused);
        // Behind other windows only the pump runs, and it waits by itself.
        if (focused || application->RunsInBackground())
            wait = application->Tick();
    }
    EndEverything();
    EndFrame();
    // Rounded up, so that the loop does not wake before the time is over: 0.0162 s becomes 17 ms.
    // Cutting instead would turn a wait of 0.0004 s into 0 and make the loop spin.
    return wait > 0 ? static_cast<std::uint32_t>(std::ceil(wait * kMillisecondsPerSecond)) : 0;
}

void RunMainLoopUntilClosed() {
    while (!IsCloseRequested()) {
        const std::uint32_t sleep = RunMainLoopPass();
        // The pass may itself have brought the close request; asking again lets the loop end
        // without a last sleep.
        if (sleep && !IsCloseRequested())
            platform::Clock::Sleep(sleep);
    }
}
