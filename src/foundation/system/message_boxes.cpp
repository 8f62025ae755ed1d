/*
 * Shows platform message boxes after asking the installed window hooks for the arrow cursor.
 */
#include "foundation/system/message_boxes.h"

#include "foundation/system/game_window_hooks.h"

platform::MessageAnswer ShowMessage(std::string_view title, std::string_view text) {
    GetGameWindowHooks().ShowArrowCursor();
    return platform::ShowMessageBox({.title = title, .text = text});
}

bool AskYesNo(std::string_view title, std::string_view text, bool raiseDesktop) {
    GameWindowHooks& window = GetGameWindowHooks();
    window.ShowArrowCursor();
    if (raiseDesktop)
        window.BringDesktopToFront();
    const platform::MessageAnswer answer = platform::ShowMessageBox(
        {.title = title, .text = text, .buttons = platform::MessageButtons::YesNo});
    // The answer waits in a local so that the cursor can be cleared before returning.
    window.ClearCursor();
    // An answer other than Yes counts as a refusal.
    return answer == platform::MessageAnswer::Yes;
}
