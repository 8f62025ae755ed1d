/*
 * Keeps one replaceable handler in a function-local static, built on first use; reports are
 * dropped while it is empty.
 */
#include "frames/frame_warnings.h"

#include <utility>

namespace {

FrameWarningHandler& Handler() {
    static FrameWarningHandler handler;
    return handler;
}

}  // namespace

void ReportFrameWarning(std::string_view text) {
    if (Handler())
        Handler()(text);
}

FrameWarningHandler SetFrameWarningHandler(FrameWarningHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
