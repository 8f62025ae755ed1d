// The rows that frames, sequences and fonts add below their properties: a frame's picture, a
// sequence playing with its transport buttons, a font's glyph grid.

#include <gtest/gtest.h>

#include "app/gui/button.h"
#include "app/gui/tab_control.h"
#include "app/gui/windowed_browsable_image.h"
#include "editor/previews/preview_row.h"
#include "editor/property_window/property_window.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_browsable_image.h"
#include "frames/stand_alone_frame.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/property.h"
#include "shapes/fonts/font.h"
#include "support/editor/editor_window_fixture.h"

namespace {

// Closes the window on the object before the object goes.
struct ForgetOnExit {
    CObject& object;
    // Locals are destroyed in reverse order, so an instance declared after its object runs first,
    // also when an ASSERT leaves the test early. Declared before the object, it would hand on one
    // that is already gone.
    ~ForgetOnExit() { ForgetObjectInPropertyWindows(object); }
};

class PreviewRowsTest : public fixtures::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        InstallEditorPreviews();
    }
    // Opens the window on the object and returns its one custom row as an R, or null when the
    // count is not one or the row has another type. The count is tested again after the EXPECT
    // because a failed EXPECT does not stop the function. The window stays open, so the caller
    // needs a ForgetOnExit on the object.
    template <typename R>
    R* OnlyRow(CObject& object) {
        CJPropertyWindow* window = OpenPropertyWindow(object, object);
        Step();
        EXPECT_EQ(window->GetCustomRowCount(), 1);
        return window->GetCustomRowCount() == 1 ? dynamic_cast<R*>(window->GetCustomRow(0))
                                                : nullptr;
    }
};

TEST_F(PreviewRowsTest, AFrameShowsItsPictureAndTakesNoCommands) {
    CStandAloneFrame frame;
    frame.Create(30, 20, 32);
    ForgetOnExit closing{frame};
    auto* row = OnlyRow<FramePreviewRow>(frame);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetViewer(), nullptr);
    EXPECT_EQ(row->GetViewer()->GetWidth(), 30);
    EXPECT_FALSE(row->OnControl(row->GetViewer(), NotifyCode::Activated));
}

TEST_F(PreviewRowsTest, ASequenceStepsPausedAndWrapsAtItsEnd) {
    CSequence sequence;
    sequence.ResetToDefaults();
    sequence.SetFrameCount(3);
    ForgetOnExit closing{sequence};
    auto* row = OnlyRow<SequencePreviewRow>(sequence);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->GetCategory(), "Image");
    // The coordinate list is attached when the sequence had none.
    EXPECT_NE(row->GetCoordinatesBox(), nullptr);
    CSequenceBrowsableImage* image = row->GetImage();
    EXPECT_TRUE(image->IsPlaying());
    EXPECT_TRUE(row->GetPlayButton()->IsChecked());

    CJPropertyWindow* window = GetPropertyWindow();
    // Clicks go to a position on the screen, so the page with the transport buttons must be in
    // front.
    window->GetTabControl()->SelectPageByWindow(window->GetPage(DString("Image")));
    Step();
    // Only code 0 is handled.
    EXPECT_FALSE(row->OnControl(row->GetNextButton(), NotifyCode::Changed));
    Click(Centre(*row->GetPauseButton()));
    EXPECT_FALSE(image->IsPlaying());
    image->SetFrame(0);
    Click(Centre(*row->GetPlayButton()));
    EXPECT_TRUE(image->IsPlaying());
    // Pausing on frame 0 makes the steps independent of how far the sequence has played: with
    // three frames, Next gives 1, then 2, then wraps to 0.
    image->Pause();
    image->SetFrame(0);
    for (std::uint32_t expected : {1u, 2u, 0u}) {
        Click(Centre(*row->GetNextButton()));
        EXPECT_EQ(image->GetFrameIndex(), expected);
    }
    EXPECT_FALSE(image->IsPlaying());
    EXPECT_TRUE(row->GetPauseButton()->IsChecked());
    EXPECT_FALSE(row->GetPlayButton()->IsChecked());
    Click(Centre(*row->GetHotSpotBox()));
    EXPECT_TRUE(row->OnControl(row->GetHotSpotBox(), NotifyCode::Activated));
}

TEST_F(PreviewRowsTest, AHugeFrameRateStillAnswersAFrame) {
    CSequence sequence;
    sequence.ResetToDefaults();
    sequence.SetFrameCount(5);
    const Property* rate = sequence.GetClass()->FindProperty("Frames Per Second");
    ASSERT_NE(rate, nullptr);
    sequence.SetPropertyText(*rate, "300000000000000000000000000000000000000", nullptr);
    ASSERT_GT(sequence.GetFramesPerSecond(), 1.0e30f);
    CSequenceBrowsableImage image(&sequence);
    image.Play();
    // At more than 1e30 frames per second the position passes the 32-bit limit of about 4.3e9 by
    // far, where a plain conversion from float is undefined. The index must still be one of 0 to
    // 4.
    image.Update(1000.0f);
    EXPECT_LT(image.GetFrameIndex(), 5u);
}

TEST_F(PreviewRowsTest, AFontShowsItsGlyphGridOnItsLoadTab) {
    CFont font;
    font.SetPointSize(12);
    ForgetOnExit closing{font};
    auto* row = OnlyRow<FontPreviewRow>(font);
    ASSERT_NE(row, nullptr);
    // The category is the title of the page that holds the row, as "Image" is for a sequence.
    EXPECT_STREQ(row->GetCategory(), "Load");
}

}  // namespace
