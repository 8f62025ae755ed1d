// Every board transition, run as a level runs it (an update and a draw per frame at 60 frames per
// second, the destination showing frame A at the start), ends on frame B, also when run again
// after its working memory was freed; each writes a strip of its frames for a person to look at.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "props/transitions/alpha_transition.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/flip_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/transitions/laser_worm_transition.h"
#include "props/transitions/scroll_transition.h"
#include "props/transitions/waterfall_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kFrameLimit = 6000;
constexpr std::uint32_t kWidth = 128;
constexpr std::uint32_t kHeight = 80;
constexpr int kStripFrames = 8;

struct TransitionCase {
    const char* name;
    std::function<std::unique_ptr<CABTransition>()> make;
    // Frames at 60 per second until done, when the transition has a set duration.
    int expectedFrames;
    // Pixels that may still differ from frame B at the end.
    std::uint32_t specks;
};

template <typename T>
std::unique_ptr<CABTransition> Make() {
    auto transition = std::make_unique<T>();
    transition->ResetToDefaults();
    return transition;
}

// With fire colours, and again after a test has emptied the library.
std::unique_ptr<CABTransition> MakeBurn() {
    BurnTransitionStyleSheetLibrary& library = GetBurnTransitionStyleSheetLibrary();
    if (library.GetCount() == 0) [[maybe_unused]]
        const int index =
            library.AddLoadedItem(std::make_unique<CABBurnTransitionStyleSheet>(), "Strip Burn");
    const ColorValue fire[] = {ColorValue(255, 255, 200), ColorValue(255, 160, 0),
                               ColorValue(120, 0, 0)};
    library.GetByIndex(0)->SetColors(fire);
    return Make<CABBurnTransition>();
}

class EveryTransitionTest : public fixtures::FrameTest,
                            public testing::WithParamInterface<TransitionCase> {
protected:
    void SetUp() override {
        fixtures::MakeChecksFrame(a, kWidth, kHeight);
        fixtures::MakeDiscFrame(b, kWidth, kHeight);
    }
    // Runs the transition from the start; answers the frames it took to finish, or -1. With a
    // strip, every `stripEvery` frames go into it.
    int Run(CABTransition& transition, fixtures::TransitionStrip* strip = nullptr,
            int stripEvery = 1) {
        destination.CopyFrom(a);
        transition.Start(&a, &b);
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (strip != nullptr && frame % stripEvery == 0)
                strip->Add(destination);
            if (transition.IsDone()) {
                transition.Draw(destination);
                return frame;
            }
            transition.Update(kFrameTime);
            transition.Draw(destination);
        }
        return -1;
    }
    CFrame a, b, destination;
};

TEST_P(EveryTransitionTest, EndsOnFrameB) {
    const TransitionCase& test = GetParam();
    std::unique_ptr<CABTransition> transition = test.make();
    const int frames = Run(*transition);
    ASSERT_GT(frames, 0);
    if (test.expectedFrames > 0) {
        EXPECT_NEAR(frames, test.expectedFrames, 1);
    }
    EXPECT_LE(fixtures::CountDifferentPixels(destination, b), test.specks);

    fixtures::TransitionStrip strip;
    (void)Run(*transition, &strip, std::max(1, frames / (kStripFrames - 1)));
    strip.Add(destination);
    EXPECT_FALSE(strip.Write(std::string("transition_strip_") + test.name).empty());
}

// A level frees a finished transition's working frames and maps; drawing it then is harmless,
// and the next run builds them again and ends on frame B as the first did.
TEST_P(EveryTransitionTest, RunsAgainAfterItsWorkingMemoryIsReleased) {
    const TransitionCase& test = GetParam();
    std::unique_ptr<CABTransition> transition = test.make();
    const int first = Run(*transition);
    ASSERT_GT(first, 0);
    transition->ReleaseWorkingMemory();
    transition->Draw(destination);
    const int second = Run(*transition);
    ASSERT_GT(second, 0);
    if (test.expectedFrames > 0) {
        EXPECT_EQ(second, first);
    }
    EXPECT_LE(fixtures::CountDifferentPixels(destination, b), test.specks);
}

// A transition that marks what it changes, as a level that copies only that to the screen needs:
// every pixel that differs from the frame before lies in a box its draw marked, on a destination
// whose origin is not at its first pixel; and some draws leave most of the picture unmarked.
class MarkingTransitionTest : public EveryTransitionTest {};

TEST_P(MarkingTransitionTest, MarksEveryPixelItChangesWhereItSaysItDoes) {
    const TransitionCase& test = GetParam();
    std::unique_ptr<CABTransition> transition = test.make();
    ASSERT_TRUE(transition->MarksWhatItChanges());
    constexpr std::int32_t kLeft = 0, kTop = 0;
    constexpr auto kColumns = static_cast<std::int32_t>(kWidth);
    constexpr auto kRows = static_cast<std::int32_t>(kHeight);
    constexpr std::int32_t kPixels = kColumns * kRows;
    CDirtyRectFrame shown;
    shown.Create(kWidth, kHeight, 32);
    shown.CopyFrom(a);
    shown.SetOrigin(-kLeft, -kTop);
    shown.SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    (void)shown.SetDirtyTargets(CDirtyRectFrame::kCurrentBuffer);
    transition->Start(&a, &b);
    std::vector<std::uint32_t> before(kPixels);
    int draws = 0, changedPixels = 0, partlyMarked = 0;
    for (; draws < kFrameLimit && !transition->IsDone(); ++draws) {
        for (std::int32_t y = 0; y < kRows; ++y)
            for (std::int32_t x = 0; x < kColumns; ++x)
                before[y * kColumns + x] = fixtures::PixelWord(shown, x, y);
        shown.ClearBufferGrids();
        transition->Update(kFrameTime);
        transition->Draw(shown);
        RectArray marked;
        shown.GetDirtyRects(marked, CDirtyRectFrame::kCurrentBuffer);
        std::vector<bool> inMarks(kPixels, false);
        for (std::uint32_t i = 0; i < marked.GetCount(); ++i)
            for (std::int32_t y = std::max(marked[i].top + kTop, 0);
                 y < std::min(marked[i].bottom + kTop, kRows); ++y)
                for (std::int32_t x = std::max(marked[i].left + kLeft, 0);
                     x < std::min(marked[i].right + kLeft, kColumns); ++x)
                    inMarks[y * kColumns + x] = true;
        int unmarked = 0;
        for (std::int32_t y = 0; y < kRows; ++y) {
            for (std::int32_t x = 0; x < kColumns; ++x) {
                unmarked += inMarks[y * kColumns + x] ? 0 : 1;
                if (fixtures::PixelWord(shown, x, y) == before[y * kColumns + x])
                    continue;
                ++changedPixels;
                ASSERT_TRUE(inMarks[y * kColumns + x])
                    << "draw " << draws << " changed (" << x << ", " << y << ") unmarked";
            }
        }
        partlyMarked += unmarked > kPixels / 2 ? 1 : 0;
    }
    EXPECT_TRUE(transition->IsDone());
    EXPECT_GT(changedPixels, kPixels);
    EXPECT_GT(partlyMarked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, EveryTransitionTest,
    testing::Values(TransitionCase{"fade", Make<CABAlphaTransition>, 75, 0},
                    TransitionCase{"burn", MakeBurn, 0, 0},
                    TransitionCase{"flip", Make<CABFlipTransition>, 208, 0},
                    TransitionCase{"glow", Make<CABGlowTransition>, 0, 0},
                    TransitionCase{"laser", Make<CABLaserWormTransition>, 0, kWidth* kHeight / 50},
                    TransitionCase{"scroll", Make<CABScrollTransition>, 120, 0},
                    TransitionCase{"waterfall", Make<CABWaterfallTransition>, 0, 0}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

// The fade and the scroll take the whole picture as changed.
INSTANTIATE_TEST_SUITE_P(
    Transitions, MarkingTransitionTest,
    testing::Values(TransitionCase{"burn", MakeBurn, 0, 0},
                    TransitionCase{"flip", Make<CABFlipTransition>, 208, 0},
                    TransitionCase{"glow", Make<CABGlowTransition>, 0, 0},
                    TransitionCase{"laser", Make<CABLaserWormTransition>, 0, kWidth* kHeight / 50},
                    TransitionCase{"waterfall", Make<CABWaterfallTransition>, 0, 0}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

}  // namespace
