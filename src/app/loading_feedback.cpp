/*
 * Draws the loading bar from counts taken afresh out of the libraries at each redraw, so no loader
 * has to report its items. A feedback step passes its gates in order (the interval, a usable
 * screen and sequence, a new animation frame in an active window) and only then pumps events,
 * locks the screen, draws and presents. The sequence merely paces the redraws. One shared record
 * keeps the expected count and the time and frame of the last step.
 */
#include "app/loading_feedback.h"

#include <algorithm>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/message_pump.h"
#include "app/shell_services.h"
#include "foundation/system/tick_count.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"

namespace {

// The bar's place on the 800 x 600 screen, and how often it may be redrawn.
constexpr int kBarLeft = 300, kBarTop = 565, kBarBottom = 575, kBarWidth = 200;
constexpr std::uint32_t kFeedbackIntervalMilliseconds = 50;
constexpr std::uint32_t kPercent = 100;

struct LoadingProgress {
    std::uint32_t expected = 1;
    std::uint32_t lastFeedback = 0;
    std::uint32_t lastFrame = 0;
};

LoadingProgress& Progress() {
    static LoadingProgress progress;
    return progress;
}

std::uint32_t CountLoaded(ObjectLibraryBase& library) {
    std::uint32_t loaded = 0;
    for (std::uint32_t i = 0; i < library.GetCount(); ++i)
        loaded += library.IsItemLoaded(i) ? 1 : 0;
    return loaded;
}

void DrawProgress(CFrame& screen, const CLoadingFeedbackDisplayOptions& options) {
    const int x = options.GetXOffset(), y = options.GetYOffset();
    LoadingProgress& progress = Progress();
    // An expected count of 1 stands for nothing known, so only the outline is drawn.
    if (progress.expected > 1) {
        // Whole percents, capped because more items may load than were expected. With 400 expected
        // and 150 loaded this gives 37, and the bar is filled for 74 of its 200 pixels.
        const std::uint32_t percent =
            std::min(kPercent, CountLoadedItems() * kPercent / progress.expected);
        const int filled = static_cast<int>(percent) * kBarWidth / static_cast<int>(kPercent);
        screen.FillRect({x + kBarLeft, y + kBarTop, x + kBarLeft + filled, y + kBarBottom},
                        options.GetFillColor());
    }
    // The outline lies one pixel around the bar's full length.
    screen.DrawRectOutline(
        {x + kBarLeft - 1, y + kBarTop - 1, x + kBarLeft + kBarWidth + 1, y + kBarBottom + 1},
        options.GetBoundsColor());
}

}  // namespace

// The defaults given here repeat the member initialisers in the header, so the two must be changed
// together.
PARVEL_REGISTER(CLoadingFeedbackDisplayOptions, 1.0f) {
    r.ListItem<&Self::m_Sequence>("Sequence To Use", GetSequenceLibrary);
    r.Int<&Self::m_X>("X Positon").Default(400);
    r.Int<&Self::m_Y>("Y Positon").Default(300);
    r.Color<&Self::m_FillColor>("Fill Color").Default(140, 46, 43, 255).WithAlpha();
    r.Color<&Self::m_BoundsColor>("Bounds Color").Default(246, 173, 90, 255).WithAlpha();
    r.Int<&Self::m_XOffset>("X Offset").Default(0);
    r.Int<&Self::m_YOffset>("Y Offset").Default(0);
}

CSequence* CLoadingFeedbackDisplayOptions::GetSequence() const {
    if (m_Sequence == kNoItem)
        return nullptr;
    // An entry of another type gives null, which callers treat like no sequence chosen.
    return dynamic_cast<CSequence*>(GetSequenceLibrary().GetByIndex(m_Sequence));
}

CLoadingFeedbackDisplayOptions* GetLoadingFeedbackDisplayOptions() {
    // Asked of the library every time: it lets its objects go when it unloads them and when the
    // game ends, and a pointer kept from before would then lead nowhere.
    CObjectLibrary& library = GetGeneralObjectLibrary();
    const int entry = library.Find(CLoadingFeedbackDisplayOptions::kObjectName);
    if (entry < 0)
        return nullptr;
    return dynamic_cast<CLoadingFeedbackDisplayOptions*>(
        library.GetByIndex(static_cast<std::uint32_t>(entry)));
}

void ResetLoadingFeedback() {
    Progress() = LoadingProgress{};
}

void SetExpectedLoadItemCount(std::uint32_t count) {
    Progress().expected = std::max(count, 1u);
}

std::uint32_t GetExpectedLoadItemCount() {
    return Progress().expected;
}

std::uint32_t CountLoadedItems() {
    const CGameBase* application = GetApplication();
    return (application ? application->GetLoadedExtraItemCount() : 0) +
           CountLoaded(EngineFrameLibrary()) + CountLoaded(GetSequenceLibrary());
}

void UpdateLoadingFeedback() {
    LoadingProgress& progress = Progress();
    const std::uint32_t now = GetTickCountMs();
    // The unsigned difference stays right when the 32-bit count wraps: from 0xFFFFFFF0 to 0x30 is
    // 64 ms, so the step goes on.
    if (now - progress.lastFeedback <= kFeedbackIntervalMilliseconds)
        return;
    ShellScreen& screen = GetShellScreen();
    const CLoadingFeedbackDisplayOptions* options = GetLoadingFeedbackDisplayOptions();
    const CSequence* sequence = options ? options->GetSequence() : nullptr;
    // The empty sequence must be turned away here, as the frame count is the divisor below.
    // Stamping the time makes the next attempt wait a full interval too.
    if (!screen.IsEnabled() || !sequence || sequence->GetFrameCount() == 0) {
        progress.lastFeedback = now;
        return;
    }
    const std::uint32_t count = sequence->GetFrameCount();
    // The frame the clock calls for, computed in double so that the product cannot overflow 32
    // bits. At 10000 ms and 15 frames per second, 150 frames have passed, which is frame 6 of 8.
    const auto frame = static_cast<std::uint32_t>(static_cast<double>(now) *
                                                  sequence->GetFramesPerSecond() * 0.001) %
                       count;
    if (frame == progress.lastFrame || !IsWindowActive()) {
        progress.lastFeedback = now;
        return;
    }
    // Pumped before the lock is taken, because an event may switch the display mode and the screen
    // must not be locked while it does.
    ProcessSystemEvents();
    if (CFrame* target = screen.Lock()) {
        // The animation frame is advanced and fetched; only the bar is drawn.
        progress.lastFrame = (progress.lastFrame + 1) % count;
        (void)sequence->GetFrame(progress.lastFrame);
        DrawProgress(*target, *options);
        screen.Unlock();
        (void)screen.Present();
    }
    // This is the time read on entry, so what the pumping and drawing took already counts toward
    // the next interval.
    progress.lastFeedback = now;
}
