#pragma once

// Modal messages to the player. Every message is also written to stderr, so that it survives where
// nobody sees a window. Without a display (or with the environment variable CI set) stderr is all
// there is and the message answers its default. A box on the display ends with the game and
// closes when the game is asked to stop (MessageBoxGuard); after such a request no further box is
// shown. Tests install a handler so that they never block.

#include <functional>
#include <string_view>

namespace platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageKind { Information, Warning, Error };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    std::string_view title;
    std::string_view text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageKind kind = MessageKind::Information;
};

using MessageBoxHandler = std::function<MessageAnswer(const MessageRequest&)>;

// Writes the message to stderr, then shows it through the handler when one is installed, else on
// the display when there is one. Without a display, or once the box was closed by a request to
// stop, the message answers its default: a Yes/No question answers No.
MessageAnswer ShowMessageBox(const MessageRequest& request);

// Replaces the display by a handler (an empty handler restores the display).
void SetMessageBoxHandler(MessageBoxHandler handler);

// The answer given when nobody can be asked: Ok, or No for a question.
MessageAnswer GetDefaultAnswer(MessageButtons buttons);

}  // namespace platform
