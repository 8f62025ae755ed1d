#pragma once
// Warnings about frames that the program can go on with (a blend mode asked for something it
// cannot draw). They go to a handler that the shell or a test installs; by default nobody hears
// them.

#include <functional>
#include <string_view>

using FrameWarningHandler = std::function<void(std::string_view text)>;

void ReportFrameWarning(std::string_view text);
// Installs a handler and answers the one it replaces; an empty one silences warnings again.
FrameWarningHandler SetFrameWarningHandler(FrameWarningHandler handler);
