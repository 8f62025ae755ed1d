#pragma once

// The process-wide state of the application shell: the launcher context, the one game window
// with its active and minimised flags, the display-mode switches with their fallbacks, the one
// application object, and the close request that ends the main loop. Everything here lives on the
// main thread from StartGame to the end of the process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/launcher_context.h"

class CGameBase;
class DString;

namespace platform {
class Window;
}

// The picture the game draws is always this size, whatever the window shows it at.
inline constexpr int kGameScreenWidth = 800;
inline constexpr int kGameScreenHeight = 600;
int GetScreenWidth();
int GetScreenHeight();

void SetLauncherContext(const LauncherContext* context);
const LauncherContext* GetLauncherContext();
// The title of word 0 of the launcher context; empty without a context.
void GetGameTitle(DString& title);
// The command line of the launcher context without the program, each argument that holds white
// space or a quote in double quotes, joined by blanks; what the stored command line holds.
std::string JoinCommandLine(const LauncherContext& context);
// True when one of the launcher context's arguments (after the program) is exactly this text.
bool HasWholeArgument(std::string_view argument);

// The one game window; null until CreateGameWindow succeeded, and again once the back end that
// opened it is closed or replaced.
platform::Window* GetGameWindow();
// Opens the game window with the game title and installs the hooks through which the lower
// layers reach it. False, with the reason reported, when no window can be shown.
[[nodiscard]] bool CreateGameWindow();

// The window is the one that takes the keyboard / is minimised, as the pump last learnt.
bool IsWindowActive();
void SetWindowActive(bool active);
bool IsWindowMinimised();
void SetWindowMinimised(bool minimised);

// Creates the file in the current folder and deletes it again: whether the folder can be written.
[[nodiscard]] bool CanCreateFile(const char* name);

// Free bytes on the drive that holds the path; when the system cannot tell, an amount that
// passes the start-up check.
std::uint64_t GetFreeDiskBytes(std::string_view path);
inline constexpr std::uint64_t kRequiredFreeBytes = 20'000'000;

// Full screen or a window, each falling back to the other once; when neither can be had the
// process ends after the fatal report. Before the screen is enabled only the window changes;
// after it, the application is told (`OnScreenModeChanged`) once the switch has settled.
void SwitchToFullScreen();
void SwitchToWindowed();
// The window's client area becomes 800 x 600. The platform window keeps that size by itself.
void FitWindowToScreen();
bool HasFullScreenFailed();
bool HasWindowedFailed();

// The one application object. Its constructor sets the pointer; the shell owns it from then on.
CGameBase* GetApplication();
void SetApplicationPointer(CGameBase* application);
// The shell takes ownership of the object that the game's start-up built.
void AdoptApplication(std::unique_ptr<CGameBase> application);
// Deletes the application object (which clears the pointer) and forgets its close request.
void DeleteApplication();

// The player or the system asked the game to close. The pump only records it: blocking loops
// (splash, fades, loading) end when they see it, and the main loop shuts down from the top.
void RequestClose();
bool IsCloseRequested();

// The shut-down from the top: stop all sounds, mark the application as exiting, delete the
// application object, stop the sound device, close the back end and end the process with the
// exit code.
[[noreturn]] void ShutDownAndExit(int exitCode);
// The same steps without ending the process (the part tests can watch).
void ShutDownApplication();

// The exit code of a start that found no display mode.
inline constexpr int kNoDisplayModeExitCode = -1;
