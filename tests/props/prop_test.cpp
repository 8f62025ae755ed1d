/*
 * Checks the base prop: position and rounding, selection, editor picking, deletion and transfer
 * flags, reading and cloning, dirty marking and script runs. Many tests use a bare prop and its
 * accessors. Those that touch drawing or picking also create a test screen, whose hooks switch
 * play mode and ghost recording. A small drawing prop and a one-frame sequence provide something
 * visible to mark and record.
 */
#include <gtest/gtest.h>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "pixels/color_value.h"
#include "props/prop.h"
#include "support/props/prop_fixtures.h"
#include "support/script/script_fixtures.h"

class PropTest : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterPropsForTests(); }
};

TEST_F(PropTest, WithoutMovementTheInitialPositionIsCurrentAndVelocityIsZero) {
    CProp prop;
    prop.ResetToDefaults();
    FPoint current;
    // Starts away from zero, so the check proves that GetVelocity writes its result even when the
    // prop has no movement.
    FPoint velocity{1, 1};
    prop.GetCurrentPosition(current);
    prop.GetVelocity(velocity);
    EXPECT_EQ(current, (FPoint{400, 300}));
    EXPECT_EQ(velocity, (FPoint{0, 0}));
}

TEST_F(PropTest, SetPositionRoundsHalvesToEvenAndKeepsTheFloats) {
    // Halves go to the even neighbour: 10.5 becomes 10 but 11.5 becomes 12, and -2.5 becomes -2.
    // Rounding halves upwards would fail the first of these.
    const std::pair<FPoint, IPoint> cases[] = {
        {{10.6f, 20.4f}, {11, 20}}, {{10.5f, 11.5f}, {10, 12}}, {{-2.5f, -0.4f}, {-2, 0}}};
    for (auto [given, rounded] : cases) {
        CProp prop;
        prop.SetPosition(given);
        FPoint stored;
        prop.GetPositionF(stored);
        EXPECT_EQ(*prop.GetPositionInt(), rounded) << given.x;
        EXPECT_EQ(stored, given);
    }
}

TEST_F(PropTest, SelectionLastsTwoUpdateStepsUnlessMarkedAgain) {
    CProp prop;
    prop.MarkSelected();
    // The first tick after marking leaves the prop selected and the second ends it. A further tick
    // must not bring the selection back.
    prop.TickSelection();
    EXPECT_TRUE(prop.IsSelected());
    prop.TickSelection();
    EXPECT_FALSE(prop.IsSelected());
    prop.TickSelection();
    EXPECT_FALSE(prop.IsSelected());
}

TEST_F(PropTest, AnOffScreenPropIsPickedAtItsClampedIcon) {
    fixtures::PropTestScreen screen;
    CProp prop;
    // The x of 5 is too close to the edge, so the icon is placed at x 24. It can be picked up to
    // 25 pixels away: 49 hits and 50 misses.
    prop.SetPositionInt(IPoint{5, 300});
    EXPECT_TRUE(prop.HitTestEditorPoint(IPoint{24, 300}));
    EXPECT_TRUE(prop.HitTestEditorPoint(IPoint{49, 300}));
    EXPECT_FALSE(prop.HitTestEditorPoint(IPoint{50, 300}));
    // The point is at the prop's own x but 30 below it, outside the icon's reach.
    EXPECT_FALSE(prop.HitTestEditorPoint(IPoint{5, 330}));
    // The marquee box is 40 pixels wide around the clamped point, with open bounds.
    EXPECT_TRUE(prop.IntersectsEditorRect(IRect{43, 0, 100, 600}));
    EXPECT_FALSE(prop.IntersectsEditorRect(IRect{44, 0, 100, 600}));
}

TEST_F(PropTest, MarkingAndLayerTransferAreIndependentFlags) {
    CProp prop;
    EXPECT_TRUE(prop.CanBeDeleted());
    // A transfer request must not look like a deletion, and marking for deletion afterwards must
    // not cancel the request.
    prop.RequestLayerTransfer();
    EXPECT_FALSE(prop.IsMarkedForDeletion());
    prop.MarkForDeletion();
    EXPECT_TRUE(prop.IsMarkedForDeletion());
    EXPECT_TRUE(prop.IsLayerTransferRequested());
}

TEST_F(PropTest, ReadsAndClonesItsNameAndPosition) {
    auto prop = fixtures::ReadPropObjectText("CProp\n{\nName=Lamp\nInitial Position=12, 34\n}\n");
    ASSERT_NE(prop, nullptr);
    std::unique_ptr<CObject> copy = prop->Clone();
    ASSERT_NE(copy, nullptr);
    const auto& cloned = static_cast<const CProp&>(*copy);
    EXPECT_EQ(cloned.GetName(), "Lamp");
    EXPECT_EQ(*cloned.GetPositionInt(), (IPoint{12, 34}));
}

namespace {

// Draws frame 0 of its sequence at (100, 100).
class SequenceDrawer : public CProp {
public:
    explicit SequenceDrawer(uint32_t sequence) : m_Sequence(sequence) {}
    void Draw() override {
        // A fixed place, independent of the prop's position, so the tests know which pixels to
        // look at.
        DrawSequenceFrame(m_Sequence, 0, 100, 100, 0, 1, ColorValue(255, 255, 255), 0);
    }

private:
    uint32_t m_Sequence;
};

uint32_t AddDotSequence() {
    auto frame = std::make_unique<CFrame>();
    frame->Create(4, 4, 32);
    // The whole 4 x 4 frame is red, so the pixel at (101, 101) changes whenever the frame is
    // really drawn at (100, 100).
    frame->FillRectLTRB(0, 0, 4, 4, ColorValue(255, 0, 0));
    auto sequence = std::make_unique<CSequence>();
    sequence->ResetToDefaults();
    sequence->AppendFrame(std::move(frame));
    // The library takes over the sequence and returns its index, or a negative number on failure,
    // so the check comes before the cast to unsigned.
    const int index = GetSequenceLibrary().AddLoadedItem(std::move(sequence), "Test/Dot");
    EXPECT_GE(index, 0);
    return static_cast<uint32_t>(index);
}

}  // namespace

TEST_F(PropTest, MarkingTheDrawAreaMarksWithoutDrawingOrRecording) {
    fixtures::PropTestScreen screen;
    CDirtyRectFrame& frame = screen.Screen();
    // Recording is on from the start, so the empty record after the marking pass means that
    // marking itself does not record.
    screen.Hooks().ghostRecording = true;
    SequenceDrawer prop(AddDotSequence());
    const uint32_t untouched = frame.GetPixel(101, 101);

    frame.ClearOwnDirty();
    prop.MarkDrawAreaDirty();
    EXPECT_EQ(frame.GetPixel(101, 101), untouched);
    EXPECT_TRUE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
    // The normal mode must be back after marking; the ordinary Draw below depends on it to put out
    // pixels.
    EXPECT_EQ(frame.GetDrawMode(), CDirtyRectFrame::DrawMode::kDrawAndMark);
    EXPECT_TRUE(screen.Hooks().recorded.empty());

    prop.Draw();
    EXPECT_NE(frame.GetPixel(101, 101), untouched);
    ASSERT_EQ(screen.Hooks().recorded.size(), 1u);
    EXPECT_EQ(screen.Hooks().recorded[0].x, 100.0f);

    screen.Hooks().playMode = false;
    // The Draw above has left marks of its own, so they are cleared before checking that marking
    // does nothing outside play mode.
    frame.ClearOwnDirty();
    prop.MarkDrawAreaDirty();
    EXPECT_FALSE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
}

TEST_F(PropTest, RunScriptStoresThePositionAndRunsTheScript) {
    auto prop = fixtures::ReadPropObjectText(
        "CTestLogProp\n{\nName=P\nInitial Position=7, 8\nScript=CScript\n{\nStates=Array\n{\n"
        "State=CState\n{\nName=Only\nStatements=Array\n{\n"
        "Statement=CTestProbeStatement\n{\nLabel=S\n}\n}\n}\n}\n}\n}\n");
    ASSERT_NE(prop, nullptr);
    auto& p = static_cast<CProp&>(*prop);
    // The log is shared between tests, so it is emptied before the script runs.
    fixtures::ProbeLog().clear();
    // The prop is activated before its script is run.
    p.Activate();
    p.RunScript(0.1f);
    FPoint stored;
    p.GetPositionF(stored);
    EXPECT_EQ(stored, (FPoint{7, 8}));
    ASSERT_FALSE(fixtures::ProbeLog().empty());
    EXPECT_EQ(fixtures::ProbeLog().front(), "begin S");
    // One RunScript call both begins the statement and runs it, in that order.
    EXPECT_EQ(fixtures::ProbeLog().back(), "run S");
}
