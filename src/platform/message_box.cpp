/*
 * Writes each message to stderr, then takes the answer from the installed handler, from an SDL
 * message box or from the default, in that order of preference. The handler is the state shared
 * between callers, and a mutex covers both its replacement and its reading. The default also
 * stands in when SDL fails or no button was chosen.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/message_box_guard.h"

namespace platform {
namespace {

std::mutex g_HandlerMutex;
MessageBoxHandler g_Handler;

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The display's message box waits for a person, so it is used only where a person can be there.
bool HasDisplayForMessages() {
    if (IsSet("CI"))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void WriteToStderr(const MessageRequest& request) {
    const std::string line = std::string(request.title) + ": " + std::string(request.text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

Uint32 KindFlags(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageKind::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageKind::Information:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

MessageAnswer ShowOnDisplay(const MessageRequest& request) {
    // The request holds views, which need not end in a zero as SDL's C strings must; these copies
    // live until the box has closed.
    const std::string title(request.title);
    const std::string text(request.text);
    // Each button's id is the number of its MessageAnswer, so the pressed id can be cast straight
    // back.
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         static_cast<int>(MessageAnswer::Ok), "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageAnswer::Yes), "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageAnswer::No), "No"}};
    const bool question = request.buttons == MessageButtons::YesNo;
    SDL_MessageBoxData data{};
    data.flags = KindFlags(request.kind);
    data.title = title.c_str();
    data.message = text.c_str();
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNoButtons : okButton;
    // A negative id means that no button was chosen, and a question then answers No.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        return GetDefaultAnswer(request.buttons);
    return static_cast<MessageAnswer>(pressed);
}

}  // namespace

MessageAnswer GetDefaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

MessageAnswer ShowMessageBox(const MessageRequest& request) {
    WriteToStderr(request);
    MessageBoxHandler handler;
    {
        // The handler is copied under the lock and called after its release, so it may show a
        // message or replace the handler itself without a deadlock.
        std::lock_guard lock(g_HandlerMutex);
        handler = g_Handler;
    }
    if (handler)
        return handler(request);
    // Once the game has been asked to stop, nobody is waiting to answer.
    if (!HasDisplayForMessages() || MessageBoxGuard::WasStopRequested())
        return GetDefaultAnswer(request.buttons);
    // Must live until the box has closed; its destructor passes on a stop signal only after the
    // answer has been taken.
    const MessageBoxGuard guard;
    return ShowOnDisplay(request);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_HandlerMutex);
    g_Handler = std::move(handler);
}

}  // namespace platform
