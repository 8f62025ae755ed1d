/*
 * Exercises CFrameFilter as the head of a chain whose stages are added by id or inserted as
 * ready-made nodes. The chain holds one stage per id in ascending order, and most tests compare
 * that list of ids. What AddStage builds depends on the process-wide default bit depth, so a test
 * whose result depends on it sets the depth before adding. ProbeStage replaces real image work
 * where only the calls and their answers matter.
 */
#include "frames/filters/frame_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "frames/filters/image_stages.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "support/frames/image_fixtures.h"

namespace {

using fixtures::StageIds;

// The head must already hold a run-length stage. The cast relies on that id belonging to
// CRunLengthStage alone.
CRunLengthStage::Form RunLengthForm(const CFrameFilter& head) {
    return static_cast<const CRunLengthStage*>(head.FindStage(kStageRunLength))->GetForm();
}

// A stage that answers as told and counts its calls.
class ProbeStage : public CFrameFilter {
public:
    // The counter is held by reference and passed on to clones, so it must outlive the stage and
    // every copy, and all of them add to the same total.
    ProbeStage(std::int32_t id, bool answer, int& calls)
        : CFrameFilter(id), m_Answer(answer), m_Calls(calls) {}
    std::unique_ptr<CFrameFilter> Clone() const override {
        return std::make_unique<ProbeStage>(GetId(), m_Answer, m_Calls);
    }
    bool Apply(CFrameInterface&, const IRect&) override {
        ++m_Calls;
        return m_Answer;
    }

private:
    bool m_Answer;
    int& m_Calls;
};

TEST(FrameFilter, KeepsOneStageOfEachIdInAscendingOrder) {
    SetDefaultBitDepth(24);
    CFrameFilter head;
    // The second 6 is refused because the first is already held; the answer is dropped here since
    // not every call is meant to succeed.
    for (std::int32_t id : {8, 2, 6, 3, 6, 10, 5})
        (void)head.AddStage(id);
    EXPECT_EQ(StageIds(head), (std::vector<std::int32_t>{2, 3, 5, 6, 8, 10}));
    EXPECT_FALSE(head.AddStage(6));
    EXPECT_FALSE(head.AddStage(9)) << "9 is stored as 8";
    // The chain holds neither 1 nor 13, so these refusals come from the id itself and not from a
    // duplicate.
    EXPECT_FALSE(head.AddStage(1));
    EXPECT_FALSE(head.AddStage(13));
    EXPECT_FALSE(head.RemoveStage(9));
    EXPECT_TRUE(head.RemoveStage(8));
    EXPECT_FALSE(head.HasStage(8));
    // Ids 8 and 9 share one place, stored as 8. That is why 9 was refused above and could not be
    // removed, and why it can be added once 8 is gone.
    EXPECT_TRUE(head.AddStage(9));
    EXPECT_EQ(RunLengthForm(head), CRunLengthStage::Form::kAlpha);
}

TEST(FrameFilter, LockedHeadRefusesChanges) {
    CFrameFilter head;
    ASSERT_TRUE(head.AddStage(3));
    head.Lock();
    std::unique_ptr<CFrameFilter> node = std::make_unique<CCropColor0Stage>();
    EXPECT_FALSE(head.AddStage(6));
    EXPECT_FALSE(head.InsertStage(node));
    EXPECT_TRUE(node) << "a refused node stays with the caller";
    EXPECT_FALSE(head.RemoveStage(3));
    EXPECT_EQ(StageIds(head), std::vector<std::int32_t>{3});
}

TEST(FrameFilter, BlackBiasBringsUnblendingExceptForEightBitTargets) {
    struct Case {
        std::uint32_t defaultDepth;
        std::vector<std::int32_t> expected;
    };
    // Stage 4 brings stage 7 along at 16 and 24 bits, but stays alone at 8.
    const Case cases[] = {{8, {4}}, {16, {4, 7}}, {24, {4, 7}}};
    for (const Case& c : cases) {
        SetDefaultBitDepth(c.defaultDepth);
        CFrameFilter head;
        EXPECT_TRUE(head.AddStage(4));
        EXPECT_EQ(StageIds(head), c.expected) << c.defaultDepth;
    }
    SetDefaultBitDepth(24);
    CFrameFilter head;
    // An earlier removal of stage 7 is not remembered: adding stage 4 brings it back.
    ASSERT_TRUE(head.AddStage(7));
    ASSERT_TRUE(head.RemoveStage(7));
    ASSERT_TRUE(head.AddStage(4));
    EXPECT_TRUE(head.HasStage(7));
}

TEST(FrameFilter, RunLengthFormFollowsTheTargetDepth) {
    const std::pair<std::uint32_t, CRunLengthStage::Form> cases[] = {
        {8, CRunLengthStage::Form::kBanded},
        {16, CRunLengthStage::Form::kAlpha},
        {24, CRunLengthStage::Form::kAlpha}};
    for (auto [depth, form] : cases) {
        SetDefaultBitDepth(depth);
        CFrameFilter head;
        ASSERT_TRUE(head.AddStage(8));
        EXPECT_EQ(RunLengthForm(head), form) << depth;
    }
}

TEST(FrameFilter, CopyingStagesKeepsWhatTheDestinationHolds) {
    SetDefaultBitDepth(24);
    CFrameFilter source;
    ASSERT_TRUE(source.AddStage(3));
    ASSERT_TRUE(source.AddStage(9));
    CFrameFilter destination;
    ASSERT_TRUE(destination.AddStage(8));
    // At 24 bits AddStage builds the alpha form, the same as in the source. Swapping in a banded
    // stage makes the two differ, so the form read after copying tells whose stage survived.
    std::unique_ptr<CFrameFilter> banded =
        std::make_unique<CRunLengthStage>(CRunLengthStage::Form::kBanded);
    ASSERT_TRUE(destination.RemoveStage(8));
    ASSERT_TRUE(destination.InsertStage(banded));
    source.CopyStagesTo(destination);
    EXPECT_EQ(StageIds(destination), (std::vector<std::int32_t>{3, 8}));
    EXPECT_EQ(RunLengthForm(destination), CRunLengthStage::Form::kBanded);
    EXPECT_EQ(StageIds(source), (std::vector<std::int32_t>{3, 8})) << "the source is unchanged";
}

TEST(FrameFilter, TargetDepthFallsBackToTheDefault) {
    SetDefaultBitDepth(16);
    CFrameFilter head;
    ASSERT_TRUE(head.AddStage(3));
    // No depth conversion stage is present, so there is no stored depth to answer with.
    EXPECT_EQ(head.GetTargetBitDepth(), 16);
    EXPECT_EQ(head.GetOwnBitDepth(), 16);
    EXPECT_EQ(head.GetNext()->GetTargetBitDepth(), 16);
}

TEST(FrameFilter, ApplyAllRunsEveryStageAndReportsAFailure) {
    fixtures::PrepareDrawing();
    int calls = 0;
    CFrameFilter head;
    // The failing stage stands in the middle. Three calls prove that the chain goes on after a
    // failure, and the false result proves that a later success does not hide it.
    for (auto [id, answer] : {std::pair{2, true}, {3, false}, {5, true}}) {
        std::unique_ptr<CFrameFilter> probe = std::make_unique<ProbeStage>(id, answer, calls);
        ASSERT_TRUE(head.InsertStage(probe));
    }
    CFrame frame;
    frame.Create(4, 4, 32);
    EXPECT_FALSE(head.ApplyAll(frame));
    EXPECT_EQ(calls, 3);
}

TEST(FrameFilter, DefaultChainsHoldTheirStages) {
    SetDefaultBitDepth(8);
    CFrameFilter& frames = GetDefaultFrameFilterChain();
    EXPECT_EQ(StageIds(frames), (std::vector<std::int32_t>{3, 6, 7, 8, 11}));
    EXPECT_FALSE(frames.FindStage(11)->IsDithering());
    // The ids stay the same at both depths; only dithering differs, off at 8 and on at 24. The
    // chain is fetched again after the change so that it reflects the new depth.
    SetDefaultBitDepth(24);
    CFrameFilter& again = GetDefaultFrameFilterChain();
    EXPECT_EQ(StageIds(again), (std::vector<std::int32_t>{3, 6, 7, 8, 11}));
    EXPECT_TRUE(again.FindStage(11)->IsDithering());
    EXPECT_EQ(again.GetTargetBitDepth(), 24);
    // Still at 24 bits, where the frame chain dithers but the sequence chain does not.
    CFrameFilter& sequences = GetDefaultSequenceChain();
    EXPECT_FALSE(sequences.FindStage(11)->IsDithering());
}

TEST(FrameFilter, DepthConversionIsStoredOnceWithTheDepthOfItsMoment) {
    SetDefaultBitDepth(16);
    CFrameFilter head;
    // Id 12 is stored under 11 as the dithering variant and captures depth 16 now. The later 11 is
    // refused, so neither the depth nor the dithering changes.
    ASSERT_TRUE(head.AddStage(12));
    SetDefaultBitDepth(24);
    EXPECT_FALSE(head.AddStage(11));
    EXPECT_EQ(head.GetTargetBitDepth(), 16);
    EXPECT_TRUE(head.FindStage(11)->IsDithering());
}

}  // namespace
