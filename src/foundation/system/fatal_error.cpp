/*
 * Reports a fatal error through one replaceable handler, or through an error message box while
 * that handler is empty. The handler lives in a function-local static that both the report and the
 * setter reach through the same accessor, so a newly installed handler takes effect from the next
 * report.
 */
#include "foundation/system/fatal_error.h"

#include <cstdlib>

#include "foundation/system/game_window_hooks.h"
#include "platform/message_box.h"

namespace {

FatalErrorHandler& InstalledHandler() {
    static FatalErrorHandler handler;
    return handler;
}

void ShowFatalMessageBox(std::string_view title, std::string_view text) {
    GameWindowHooks& window = GetGameWindowHooks();
    window.ShowArrowCursor();
    window.BringDesktopToFront();
    platform::ShowMessageBox({.title = title,
                              .text = text,
                              .buttons = platform::MessageButtons::Ok,
                              .kind = platform::MessageKind::Error});
    window.ClearCursor();
}

}  // namespace

void ShowFatalError(std::string_view title, std::string_view text) {
    if (const FatalErrorHandler& handler = InstalledHandler())
        handler(title, text);
    else
        ShowFatalMessageBox(title, text);
}

void ShowFatalErrorAndExit(std::string_view title, std::string_view text) {
    ShowFatalError(title, text);
    std::exit(kFatalExitCode);
}

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler) {
    // After the swap the parameter holds the previous handler, which is what the caller gets back.
    InstalledHandler().swap(handler);
    return handler;
}
