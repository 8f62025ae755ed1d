// The loading stage shows the distribution channel's picture before the splash when the
// installation has one beside the program.

#include <gtest/gtest.h>

#include "app/screen_frame.h"
#include "app/start_info.h"
#include "foundation/files/open_flags.h"
#include "frames/frame.h"
#include "frames/images/jpeg_file_io.h"
#include "game/rules/parvel_game_app.h"
#include "props/decorations/channel_logo.h"
#include "support/app/shell_fixture.h"
#include "support/props/transition_fixtures.h"

namespace {

class ChannelPicture : public fixtures::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetDefaultBitDepth(24);
        ASSERT_TRUE(CScreenFrame::Get().SetMode(false));
    }
};

}  // namespace

TEST_F(ChannelPicture, ShowsThePictureFirstOnlyWhenThereIsOne) {
    StartInfo start;
    EXPECT_FALSE(ShowChannelPicture(start));
    EXPECT_EQ(start.GetFrame(), nullptr);

    CFrame picture;
    fixtures::MakeSolidFrame(picture, 40, 20, 0xFFFFFFFF);
    ASSERT_TRUE(SaveFrameAsJPEG(picture, CPropChannelLogo::kSplashLogoPath, kScreenshotJpegQuality,
                                kOpenPathAsGiven, true));
    EXPECT_TRUE(ShowChannelPicture(start));
    // The shown picture belongs to the start-up now, not to the prop that read it.
    ASSERT_NE(start.GetFrame(), nullptr);
    EXPECT_EQ(start.GetFrame()->GetWidth(), 40u);
    EXPECT_EQ(start.GetFrame()->GetHeight(), 20u);
    start.SetDisplayTime(0);
    start.End();
    EXPECT_EQ(start.GetFrame(), nullptr);
}
