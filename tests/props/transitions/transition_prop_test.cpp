// Transition props on a pushed screen: markers snapshot what the layers below have drawn, the
// trigger statement starts a prop that waits, runs loop and reverse, and layers hide by name.

#include <gtest/gtest.h>

#include <memory>

#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/transitions/alpha_transition.h"
#include "props/transitions/transition_prop.h"
#include "props/transitions/waterfall_transition.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

// Words are laid out as 0xAARRGGBB with the top byte full. Colours read back from the screen are
// compared with that byte masked off, while a snapshot is compared with all four bytes.
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
// The lower right corner is exclusive: x runs from 10 to 29 and y from 10 to 19, so a snapshot is
// 30 - 10 = 20 pixels wide. Pixel (15, 15) lies inside, (9, 9) just outside.
const IPoint kUpperLeft{10, 10};
const IPoint kLowerRight{30, 20};

class TransitionPropTest : public fixtures::FrameTest {
protected:
    // The layout library outlives a single test, so the layout is added only when the name is not
    // found, while the push happens for every test. Layers 0 and 2 share the name "below" on
    // purpose; the hiding test depends on it.
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        if (GetPlayfieldLayoutLibrary().Find("Transition Screen") < 0) [[maybe_unused]]
            const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(
                fixtures::ReadAsLayout(
                    fixtures::LayoutText("Transition Screen", "below:Other|effects|below")),
                "Transition Screen");
        ASSERT_TRUE(GetPlayfieldStack().PushByName("Transition Screen"));
        layout = GetPlayfieldStack().GetBaseLayout();
        ASSERT_NE(layout, nullptr);
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // A transition prop named "T" over the rectangle, running a fade of a second.
    CPropABTransition& AddTransitionProp(std::unique_ptr<CABTransition> transition = nullptr,
                                         bool waitForTrigger = false) {
        // The prop is fully set up before it moves into the layer, which then owns it. The
        // returned reference is borrowed and must not be used after the stack is cleared.
        auto prop = std::make_unique<CPropABTransition>();
        prop->SetName(DString("T"));
        prop->SetRectangle(kUpperLeft, kLowerRight);
        if (transition == nullptr) {
            auto fade = std::make_unique<CABAlphaTransition>();
            fade->SetTimeToFade(1);
            transition = std::move(fade);
        }
        prop->SetTransition(std::move(transition));
        // The arguments are, in order: wait for a trigger, run the way back, the pause before the
        // way back, and loop. The default here is a single forward run.
        prop->SetCycle(waitForTrigger, false, 0, false, 0);
        auto* added =
            static_cast<CPropABTransition*>(layout->AddPropToLayer(std::move(prop), "effects"));
        added->Activate();
        return *added;
    }
    CPropABTransitionMarker& AddMarker(const char* target, TransitionFrame which) {
        auto marker = std::make_unique<CPropABTransitionMarker>();
        marker->SetTarget(DString(target), which);
        return static_cast<CPropABTransitionMarker&>(
            *layout->AddPropToLayer(std::move(marker), "effects"));
    }
    // The screen shows the colour, with the meaningless fourth byte a screen has.
    void PaintScreen(std::uint32_t word) {
        // The word's top byte is dropped and 0 passed as alpha, so kRed becomes (255, 0, 0, 0). A
        // snapshot that copied this byte unchanged would fail the opaque check.
        screen.Screen().Fill(ColorValue(static_cast<int>((word >> 16) & 0xFF),
                                        static_cast<int>((word >> 8) & 0xFF),
                                        static_cast<int>(word & 0xFF), 0));
    }
    // Each colour must be painted before its marker draws, since the marker takes whatever the
    // screen shows at that moment: blue becomes frame A, red frame B. The screen is left red, so
    // tests paint it green afterwards to tell the prop's drawing from leftovers.
    void Snapshot(const char* target = "T") {
        PaintScreen(kBlue);
        AddMarker(target, TransitionFrame::kA).Draw();
        PaintScreen(kRed);
        AddMarker(target, TransitionFrame::kB).Draw();
    }
    std::uint32_t ScreenColour() {
        return fixtures::PixelWord(screen.Screen(), 15, 15) & 0x00FFFFFF;
    }
    // Update comes before Draw, and a run that waits for its snapshots starts in Draw. The time
    // passed to the frame that starts it therefore does not advance the run.
    void Frame(CPropABTransition& prop, float dt) {
        prop.Update(dt);
        prop.Draw();
    }

    fixtures::PropTestScreen screen;
    CPlayfieldLayout* layout = nullptr;
};

TEST_F(TransitionPropTest, MarkersSnapshotTheScreenOpaqueAndTheFadeRunsOverTheRectangle) {
    CPropABTransition& prop = AddTransitionProp();
    PaintScreen(kBlue);
    CPropABTransitionMarker& first = AddMarker("T", TransitionFrame::kA);
    first.Draw();
    // Draw only marks the marker for deletion, so the reference can still be read here.
    EXPECT_TRUE(first.IsMarkedForDeletion());
    EXPECT_EQ(fixtures::PixelWord(prop.GetDestination(), 0, 0), kBlue) << "opaque frame A";
    EXPECT_EQ(prop.GetDestination().GetWidth(), 20u);
    PaintScreen(kRed);
    AddMarker("T", TransitionFrame::kB).Draw();
    EXPECT_TRUE(prop.HasFrames());

    // Green appears in neither snapshot: blue at (15, 15) proves that the prop drew, and green at
    // (9, 9) that it stayed within its rectangle.
    PaintScreen(kGreen);
    prop.Draw();
    EXPECT_TRUE(prop.IsStarted());
    EXPECT_EQ(ScreenColour(), kBlue & 0x00FFFFFF);
    EXPECT_EQ(fixtures::PixelWord(screen.Screen(), 9, 9) & 0x00FFFFFF, kGreen & 0x00FFFFFF);
    // Sixty steps of 1/60 add up to the fade's one second, which ends on frame B.
    for (int frame = 0; frame < 60; ++frame)
        Frame(prop, 1.0f / 60);
    EXPECT_EQ(ScreenColour(), kRed & 0x00FFFFFF) << "no holes where the screen's byte was 0";
}

TEST_F(TransitionPropTest, AMarkerWithoutItsTargetOrInTheEditorKeepsWaiting) {
    CPropABTransition& prop = AddTransitionProp();
    for (const char* target : {"nobody", "Other"}) {
        CPropABTransitionMarker& marker = AddMarker(target, TransitionFrame::kA);
        marker.Draw();
        EXPECT_FALSE(marker.IsMarkedForDeletion()) << target;
    }
    // Here the target does exist, so the open editor alone holds the marker back. The
    // destination's width of 0 shows that no snapshot was taken.
    screen.Hooks().editorOpen = true;
    CPropABTransitionMarker& marker = AddMarker("T", TransitionFrame::kA);
    marker.Draw();
    EXPECT_FALSE(marker.IsMarkedForDeletion());
    EXPECT_EQ(prop.GetDestination().GetWidth(), 0u);
}

// A trigger before the snapshots only arms the prop; the first draw with both snapshots starts
// it. A second trigger does not start it again.
TEST_F(TransitionPropTest, APropStartsOnceBothSnapshotsExist) {
    CPropABTransition& prop = AddTransitionProp(nullptr, true);
    CStatementTriggerABTransition trigger;
    trigger.SetTarget(DString("T"));
    CStatement::ExecuteImmediately(&trigger, nullptr, 0);
    EXPECT_TRUE(prop.IsArmed());
    EXPECT_FALSE(prop.IsStarted());
    Frame(prop, 0.5f);
    EXPECT_FALSE(prop.IsStarted());

    Snapshot();
    PaintScreen(kGreen);
    Frame(prop, 0.5f);
    EXPECT_TRUE(prop.IsStarted());
    EXPECT_EQ(ScreenColour(), kBlue & 0x00FFFFFF) << "the run starts at frame A";
    Frame(prop, 0.5f);
    // The cast holds because AddTransitionProp was given no transition and so made an alpha fade.
    // Only the second half-second step counts, giving 0.5 / 1 = 0.5.
    const auto* fade = static_cast<const CABAlphaTransition*>(prop.GetTransition());
    EXPECT_FLOAT_EQ(fade->GetAlpha(), 0.5f);
    // A restart would put alpha back to its starting value, so an unchanged 0.5 shows that the
    // running fade was left alone.
    CStatement::ExecuteImmediately(&trigger, nullptr, 0);
    EXPECT_FLOAT_EQ(fade->GetAlpha(), 0.5f);
}

// The reverse order of the previous test: with both snapshots already taken, the trigger itself
// starts the prop, before any further Draw.
TEST_F(TransitionPropTest, APropThatWaitsDrawsNothingUntilTriggered) {
    CPropABTransition& prop = AddTransitionProp(nullptr, true);
    Snapshot();
    PaintScreen(kGreen);
    Frame(prop, 0.1f);
    EXPECT_EQ(ScreenColour(), kGreen & 0x00FFFFFF);
    CStatementTriggerABTransition trigger;
    trigger.SetTarget(DString("T"));
    CStatement::ExecuteImmediately(&trigger, nullptr, 0);
    EXPECT_TRUE(prop.IsStarted());
    prop.Draw();
    EXPECT_EQ(ScreenColour(), kBlue & 0x00FFFFFF);
}

// With the way back and no loop: A to B, a pause, B to A, and there it stays.
TEST_F(TransitionPropTest, TheWayBackWithoutALoopEndsOnFrameA) {
    CPropABTransition& prop = AddTransitionProp();
    prop.SetCycle(false, true, 0.25f, false, 0);
    Snapshot();
    std::uint32_t seen[4] = {};
    // Frame 0 starts the run, so frame n shows about n/60 seconds. Frames 64 and 70 (1.07 s and
    // 1.17 s) fall in the pause from 1 s to 1.25 s. The way back ends near 2.25 s, so frame 150
    // (2.5 s) and the last frame (about 4 s) both show frame A.
    for (int frame = 0; frame < 240; ++frame) {
        Frame(prop, 1.0f / 60);
        if (frame == 64)
            seen[0] = ScreenColour();
        if (frame == 70)
            seen[1] = ScreenColour();
        if (frame == 150)
            seen[2] = ScreenColour();
    }
    seen[3] = ScreenColour();
    EXPECT_EQ(seen[0], kRed & 0x00FFFFFF);
    EXPECT_EQ(seen[1], kRed & 0x00FFFFFF) << "the pause";
    EXPECT_EQ(seen[2], kBlue & 0x00FFFFFF);
    EXPECT_EQ(seen[3], kBlue & 0x00FFFFFF);
}

// A transition that repaints only what changes needs each looped run to start on frame A.
TEST_F(TransitionPropTest, EachLoopStartsFromFrameA) {
    CPropABTransition& prop = AddTransitionProp(std::make_unique<CABWaterfallTransition>());
    prop.GetTransition()->ResetToDefaults();
    prop.SetCycle(false, false, 0, true, 0);
    Snapshot();
    int frames = 0;
    // The loop must stop on the very frame that finishes, because the next Update already begins
    // another run. The limit of 600 frames keeps a run that never finishes from hanging the test;
    // the assertion below tells the two exits apart.
    for (; frames < 600 && !(prop.IsStarted() && prop.GetTransition()->IsDone()); ++frames)
        Frame(prop, 1.0f / 60);
    ASSERT_TRUE(prop.GetTransition()->IsDone());
    EXPECT_EQ(fixtures::PixelWord(prop.GetDestination(), 5, 5) & 0x00FFFFFF, kRed & 0x00FFFFFF);
    // Update alone, with no Draw, must both restart the transition and put frame A back into the
    // destination. Without that the waterfall would begin its second run over the red picture left
    // by the first.
    prop.Update(1.0f / 60);
    EXPECT_FALSE(prop.GetTransition()->IsDone());
    EXPECT_EQ(fixtures::PixelWord(prop.GetDestination(), 5, 5) & 0x00FFFFFF, kBlue & 0x00FFFFFF);
}

TEST_F(TransitionPropTest, HidingALayerHidesEveryLayerOfThatExactName) {
    CStatementHideLayer hide;
    // "Below" differs from the layer name only in case and "missing" matches nothing, so neither
    // may hide a layer.
    for (const char* name : {"Below", "missing"}) {
        hide.SetLayerName(DString(name));
        CStatement::ExecuteImmediately(&hide, nullptr, 0);
    }
    for (std::uint32_t i = 0; i < layout->GetLayerCount(); ++i)
        EXPECT_TRUE(layout->GetLayer(i)->IsVisible()) << i;
    hide.SetLayerName(DString("below"));
    CStatement::ExecuteImmediately(&hide, nullptr, 0);
    // Both layers called "below" go, not just the first match, and "effects" between them stays
    // visible.
    EXPECT_FALSE(layout->GetLayer(0)->IsVisible());
    EXPECT_TRUE(layout->GetLayer(1)->IsVisible());
    EXPECT_FALSE(layout->GetLayer(2)->IsVisible());
}

}  // namespace
