#pragma once
// Plain message boxes to the player, owned by the game window, with the arrow cursor shown.

#include <string_view>

#include "platform/message_box.h"

// A message with an OK button.
platform::MessageAnswer ShowMessage(std::string_view title, std::string_view text);
// A Yes/No question; true for Yes. raiseDesktop brings the desktop to the front first.
bool AskYesNo(std::string_view title, std::string_view text, bool raiseDesktop);
