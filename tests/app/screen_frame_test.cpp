// The screen frame: its mode table, the blend mode that fade and brightness choose, the fade's
// course, and drawing and presenting through the game window of the headless back end.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "app/screen_frame.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "pixels/normal_blit_type.h"
#include "pixels/screen_brightness_blit_types.h"
#include "platform/headless/headless_window.h"
#include "support/app/shell_fixture.h"

using fixtures::ShellTest;

namespace {

TEST(ScreenModeTable, AcceptsOnlyModesOfAboutFourToThree) {
    // 600x480 has the ratio 1.25, like the accepted 1280x1024, so it is refused for something
    // other than its shape. 1280x720 (1.78) and 1600x1024 (1.56) are too wide, and 800x600 fails
    // because its 16 bits are not the 32 asked for.
    const std::pair<ScreenMode, bool> cases[] = {
        {{640, 480, 32}, true},   {{1280, 960, 32}, true},   {{1280, 1024, 32}, true},
        {{1280, 720, 32}, false}, {{1600, 1024, 32}, false}, {{600, 480, 32}, false},
        {{800, 600, 16}, false},
    };
    for (const auto& [mode, accepted] : cases)
        EXPECT_EQ(ScreenModeTable::Accepts(mode, 32), accepted) << mode.width << "x" << mode.height;
}

TEST(ScreenModeTable, KeepsOneEntryPerSizeWhenTwentyFourBitsTakeThirtyTwo) {
    ScreenModeTable table;
    // 800x600 is offered at both depths and must give one entry; 1024x768 comes only at 32 bits
    // and must still be listed, as a 24-bit mode. The offers are unsorted, while the entries are
    // expected from the smallest size up.
    const ScreenMode offered[] = {{1024, 768, 32}, {800, 600, 24}, {800, 600, 32}, {640, 480, 24}};
    table.Enumerate(offered, 24);
    ASSERT_EQ(table.GetModes().size(), 3u);
    EXPECT_EQ(table.GetModes()[0], (ScreenMode{640, 480, 24}));
    EXPECT_EQ(table.GetModes()[1], (ScreenMode{800, 600, 24}));
    EXPECT_EQ(table.GetModes()[2], (ScreenMode{1024, 768, 32}));
}

TEST(ScreenModeTable, FindsTheFirstModeAtLeastAsLarge) {
    ScreenModeTable table;
    const ScreenMode offered[] = {{1024, 768, 32}, {640, 480, 32}};
    table.Enumerate(offered, 32);
    EXPECT_EQ(table.FindMode({800, 600, 32}), (ScreenMode{1024, 768, 32}));
    EXPECT_EQ(table.FindMode({640, 480, 32}), (ScreenMode{640, 480, 32}));
    // Nothing offered reaches 1280x960, so the search gives a default-made mode instead of the
    // largest one.
    EXPECT_EQ(table.FindMode({1280, 960, 32}), ScreenMode{});
}

TEST(ScreenFrame, FadeAndBrightnessChooseTheBlendMode) {
    struct Case {
        float fadeSeconds;  // a fade down stopped half-way when not 0
        float brightness;
        const CBlitType* expected;
        // Half-way down, the fade darkens by half of 255, cut to 127. Brightness above 1 counts in
        // 128ths: 1.5 gives 0.5 * 128 = 64. At 1.02 the same sum would give 2, yet the caller's
        // type is expected back, so such a small step counts as normal brightness.
        int amount;
    };
    const Case cases[] = {
        {1.0f, 1.0f, &DarkenBlitType16, 127},
        {0.0f, 1.5f, &BrightenBlitType16, 64},
        {0.0f, 1.02f, &DefaultBlitType, 0},
    };
    for (const Case& c : cases) {
        CScreenFrame screen;
        screen.SetBrightness(c.brightness);
        if (c.fadeSeconds > 0) {
            screen.FadeScreenDown(c.fadeSeconds, 5.0f, false);
            screen.UpdateFade(c.fadeSeconds / 2);
        }
        const CBlitType& chosen = screen.ChooseBlitType(DefaultBlitType);
        EXPECT_EQ(&chosen, c.expected) << c.brightness;
        if (c.amount != 0) {
            EXPECT_EQ(static_cast<const CShadingBlitType&>(chosen).GetBrightness(), c.amount);
        }
    }
    CScreenFrame screen;
    EXPECT_EQ(&screen.ChooseBlitType(NormalBlitType), &NormalBlitType);
}

TEST(ScreenFrame, BlackScreenFadesUpByItselfAfterTheHoldTime) {
    CScreenFrame screen;
    // Steps of 0.125, 1.25 and 0.25 are exact in binary, so their sums meet 0.5 and 5.0 without
    // rounding and the test can stand right on the limits.
    screen.FadeScreenDown(0.5f, 5.0f, false);
    for (int i = 0; i < 4; ++i)
        screen.UpdateFade(0.125f);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 0.0f);
    EXPECT_FALSE(screen.IsFading());
    // Exactly the hold time is not enough.
    for (int i = 0; i < 4; ++i)
        screen.UpdateFade(1.25f);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 0.0f);
    // The step that passes the hold time starts the fade up and takes its share of it.
    screen.UpdateFade(0.25f);
    EXPECT_EQ(screen.GetFadeState(), CScreenFrame::FadeState::kUp);
    // A quarter second gives a level of 0.25 here, so the fade up lasts one second, not the half
    // second that the fade down was given.
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 0.25f);
    screen.UpdateFade(0.25f);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 0.5f);
    screen.UpdateFade(0.5f);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 1.0f);
    EXPECT_FALSE(screen.IsFading());
}

// Whatever the options file holds, the screen shows black at worst, normal for no number, and
// at most the lightest picture the blend modes make.
TEST(ScreenFrame, BrightnessStaysBetweenBlackAndTheLightestPicture) {
    // Each row holds the brightness set, the one kept and the shading amount. The upper limit 1 +
    // 255/128 = 2.9921875 is the brightness at which (brightness - 1) * 128 reaches 255; amount 0
    // stands for the caller's type coming back unshaded.
    const std::tuple<float, float, int> cases[] = {
        {-1.0f, 0.0f, 255},
        {std::nanf(""), 1.0f, 0},
        {1e30f, 1.0f + 255.0f / 128.0f, 255},
        {std::numeric_limits<float>::infinity(), 1.0f + 255.0f / 128.0f, 255}};
    for (auto [brightness, kept, amount] : cases) {
        CScreenFrame screen;
        screen.SetBrightness(brightness);
        EXPECT_EQ(screen.GetBrightness(), kept) << brightness;
        const CBlitType& chosen = screen.ChooseBlitType(DefaultBlitType);
        if (amount == 0)
            EXPECT_EQ(&chosen, &DefaultBlitType) << brightness;
        else
            EXPECT_EQ(static_cast<const CShadingBlitType&>(chosen).GetBrightness(), amount)
                << brightness;
    }
}

class ScreenFrameOnWindow : public ShellTest {
protected:
    // What the engine start-up sets.
    void SetUp() override {
        ShellTest::SetUp();
        SetDefaultBitDepth(24);
    }
    // The screen is the process's one: the next test finds it installed nowhere.
    void TearDown() override {
        // Runs also after a failed ASSERT, so a test that stops before its own clean-up leaves no
        // hooks or shell screen behind for the next.
        SetScreenBrightnessHooks(nullptr);
        (void)SetShellScreen(nullptr);
        ShellTest::TearDown();
    }
    platform::HeadlessWindow& Window() {
        return static_cast<platform::HeadlessWindow&>(*m_Backend->GetWindow());
    }
};

TEST_F(ScreenFrameOnWindow, SetsEitherModeAndStoresIt) {
    CScreenFrame& screen = CScreenFrame::Get();
    for (bool fullScreen : {false, true, false}) {
        ASSERT_TRUE(screen.SetMode(fullScreen));
        EXPECT_EQ(screen.IsFullScreen(), fullScreen);
        EXPECT_EQ(Window().IsFullScreen(), fullScreen);
        EXPECT_EQ(screen.GetWidth(), 800u);
        EXPECT_EQ(screen.GetHeight(), 600u);
        EXPECT_EQ(screen.GetBitsPerPixel(), 32u);
        EXPECT_EQ(screen.GetBackBufferCount(), 0u);
        // The fallback of -1 makes a missing key fail; with 0 it would pass for window mode.
        EXPECT_EQ(GetOptionsSection().GetInt(options::kFullScreen.key, -1), fullScreen ? 1 : 0);
    }
    EXPECT_TRUE(screen.Is565());
}

TEST_F(ScreenFrameOnWindow, FlipPresentsWhatWasDrawnWithTheFade) {
    CScreenFrame& screen = CScreenFrame::Get();
    ASSERT_TRUE(screen.SetMode(false));
    CFrame picture;
    picture.Create(2, 2, 24);
    picture.Fill(ColorValue(200, 100, 50));
    screen.BlitAt(picture, 10, 20, DefaultBlitType);
    ASSERT_TRUE(screen.Flip());
    // Row 20, column 10 of the 800 wide picture; the mask drops the top byte, and 200, 100, 50 are
    // C8, 64, 32 in hexadecimal.
    EXPECT_EQ(Window().GetPresentedFrame()[20 * 800 + 10] & 0xFFFFFF, 0xC86432u);

    screen.FadeScreenDown(0.5f, 5.0f, false);
    screen.UpdateFade(0.5f);
    // The screen itself brings in the fade: the same type is passed before and after it, and only
    // this second draw comes out black.
    screen.BlitAt(picture, 10, 20, DefaultBlitType);
    ASSERT_TRUE(screen.Flip());
    EXPECT_EQ(Window().GetPresentedFrame()[20 * 800 + 10] & 0xFFFFFF, 0u);
}

TEST_F(ScreenFrameOnWindow, FullScreenRefusesToFlipWhileLocked) {
    CScreenFrame& screen = CScreenFrame::Get();
    ASSERT_TRUE(screen.SetMode(true));
    screen.Lock();
    EXPECT_FALSE(screen.Flip());
    screen.Unlock();
    EXPECT_TRUE(screen.Flip());
}

TEST_F(ScreenFrameOnWindow, InstalledScreenServesTheShellAndTheDirtyFrames) {
    InstallScreenFrame();
    ShellScreen& shell = GetShellScreen();
    ASSERT_TRUE(shell.SetWindowedMode());
    CFrame* target = shell.Lock();
    // The shell hands out the process's screen itself, not a copy, so what is drawn on the target
    // is what Present shows.
    ASSERT_EQ(target, &CScreenFrame::Get());
    target->FillRect({0, 0, 4, 4}, ColorValue(0, 0, 255));
    shell.Unlock();
    ASSERT_TRUE(shell.Present());
    EXPECT_EQ(Window().GetPresentedFrame()[0] & 0xFFFFFF, 0x0000FFu);

    EXPECT_TRUE(GetScreenBrightnessHooks().IsScreen(CScreenFrame::Get()));
    CFrame other;
    EXPECT_FALSE(GetScreenBrightnessHooks().IsScreen(other));
    CScreenFrame::Get().SetBrightness(1.5f);
    EXPECT_FLOAT_EQ(GetScreenBrightnessHooks().GetEffectiveBrightness(), 1.5f);
    SetScreenBrightnessHooks(nullptr);
    (void)SetShellScreen(nullptr);
}

TEST_F(ScreenFrameOnWindow, BlockingFadeRunsOnThePlatformClock) {
    CScreenFrame& screen = CScreenFrame::Get();
    ASSERT_TRUE(screen.SetMode(false));
    const std::uint32_t start = platform::Clock::GetTicks();
    // With true the call returns only when the screen is black, without any UpdateFade from here.
    // The limits of 500 and 600 ticks, in milliseconds, also show that the hold time of 5 seconds
    // is not waited for.
    screen.FadeScreenDown(0.5f, 5.0f, true);
    EXPECT_FLOAT_EQ(screen.GetFadeLevel(), 0.0f);
    EXPECT_GE(platform::Clock::GetTicks() - start, 500u);
    EXPECT_LT(platform::Clock::GetTicks() - start, 600u);
}

}  // namespace
