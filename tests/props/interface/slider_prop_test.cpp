/*
 * Drives the music, effects and brightness sliders with made-up mouse messages and checks both
 * results: the setting written to Options.ini and the value applied to the sound device, the music
 * stream or the screen frame. The fixture points the options section at the same file that
 * StoredOption reads, so a test can write a setting, have it applied and read it back. Applied
 * settings and the screen brightness outlive a test, so SetUp forgets the former and TearDown
 * resets the latter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/screen_frame.h"
#include "foundation/messages/message.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "props/interface/slider_prop.h"
#include "props/interface/volume_settings.h"
#include "sound/sound_manager.h"
#include "sound/streamed_sound.h"
#include "support/game_folder.h"
#include "support/props/interface_fixtures.h"
#include "support/props/prop_fixtures.h"
#include "support/sound/sound_fixtures.h"

namespace {

// The sliders stand at (100, 100), 200 wide and 64 high, so the thumb's travel is 170 pixels.
constexpr std::int32_t kLeft = 100;
constexpr std::int32_t kTop = 100;
constexpr std::int32_t kMiddle = kTop + 32;

class SliderTest : public fixtures::SoundDeviceTest {
protected:
    void SetUp() override {
        SoundDeviceTest::SetUp();
        fixtures::RegisterPropsForTests();
        m_Options = fixtures::GetGamePath("Options.ini");
        GetOptionsSection().SetFilePath(m_Options);
        WriteIniInt(m_Options, "Options", "Use Threaded Stream", 0);
        ForgetAppliedSettings();
    }
    void TearDown() override {
        CScreenFrame::Get().SetBrightness(1.0f);
        SoundDeviceTest::TearDown();
    }

    template <typename Slider>
    void Place(Slider& slider) {
        slider.SetPositionInt(IPoint{kLeft, kTop});
        slider.Activate();
    }
    // Presses the thumb where it stands, drags to x and lets go there.
    static void Drag(CPropSliderControl& slider, std::int32_t x) {
        // The press lands on the thumb's centre wherever the thumb stands; a press beside it would
        // start no drag. x may lie far outside the slider, as 2000 and -500 do, to push the thumb
        // against an end.
        IRect thumb;
        slider.GetThumbRect(thumb);
        const IntPoint from{thumb.left + CPropSliderControl::kThumbWidth / 2, kMiddle};
        slider.HandleInput(CMouseDownMessage(0, kMouseLeft, from));
        slider.HandleInput(CMouseMovedMessage(0, {x, kMiddle}, {x - from.x, 0}));
        slider.HandleInput(CMouseUpMessage(0, kMouseLeft, {x, kMiddle}));
    }
    // The default of -1 lies outside the range of the settings tested here, so a key that was not
    // written fails the comparison.
    float StoredOption(const char* key) const { return GetIniFloat(m_Options, "Options", key, -1); }

    std::string m_Options;
    fixtures::PropTestScreen m_Screen;
};

TEST_F(SliderTest, DraggingStopsOnePositionShortOfTheRange) {
    CPropMusicSlider music;
    Place(music);
    Drag(music, 2000);
    // The music slider has the positions 0 to 99, and the last one is stored as 99 / 100 = 0.99,
    // so a drag to the far right does not reach 1.0.
    EXPECT_EQ(music.GetValue(), 99.0f);
    EXPECT_FLOAT_EQ(StoredOption("Music Volume"), 0.99f);
    EXPECT_FALSE(music.IsDragging());

    CPropSoundSlider effects;
    Place(effects);
    Drag(effects, 2000);
    EXPECT_EQ(effects.GetValue(), 3332.0f);
    EXPECT_NEAR(m_Device.GetVolumeScale(), 0.99983f, 1e-5f);

    CPropGammaSlider gamma;
    Place(gamma);
    Drag(gamma, 2000);
    EXPECT_NEAR(StoredOption("Screen Brightness"), 1.495f, 1e-5f);
    EXPECT_NEAR(CScreenFrame::Get().GetBrightness(), 1.495f, 1e-5f);
}

TEST_F(SliderTest, TheLeftEndMutesTheEffectsAndTheNextStepIsAudible) {
    CPropSoundSlider effects;
    Place(effects);
    Drag(effects, -500);
    EXPECT_EQ(effects.GetValue(), 0.0f);
    EXPECT_EQ(m_Device.GetVolumeScale(), 0.0f);
    // Position 0 is a mute of its own: the device goes to 0 while the file keeps 0.5, the lower
    // end of the stored range. Position 1 already lies above 0.5, so the scale jumps between the
    // two.
    EXPECT_FLOAT_EQ(StoredOption("SFx Voume"), 0.5f);
    effects.SetValue(1);
    EXPECT_GT(m_Device.GetVolumeScale(), 0.5f);
}

TEST_F(SliderTest, OnlyAPressOnTheThumbMovesIt) {
    CPropMusicSlider music;
    Place(music);
    const float before = music.GetValue();
    IRect thumb;
    music.GetThumbRect(thumb);
    // The message has a name because its handled mark is read after the call; 0 means that the
    // slider did not claim it.
    CMouseDownMessage beside(0, kMouseLeft, {thumb.left - 10, kMiddle});
    music.HandleInput(beside);
    EXPECT_EQ(beside.GetHandled(), 0u);
    // Had the press started a drag, this move to the left edge would change the value.
    music.HandleInput(CMouseMovedMessage(0, {kLeft, kMiddle}, {0, 0}));
    EXPECT_EQ(music.GetValue(), before);
    EXPECT_FALSE(music.IsDragging());
}

TEST_F(SliderTest, AStoredSettingIsShownUnclampedAndANarrowSliderHasNoTravel) {
    // 1.0 is position 100, one more than a drag can reach. With 99 at the end of the travel, 100 /
    // 99 * 170 gives about 171.7, hence the offset of 172 below.
    WriteIniFloat(m_Options, "Options", "Music Volume", 1.0f);
    CPropMusicSlider music;
    Place(music);
    EXPECT_EQ(music.GetValue(), 100.0f);
    // One step past the end of the 170 pixels of travel.
    EXPECT_EQ(music.GetThumbOffset(), 172);

    // No wider than its thumb: either end, without dividing by the missing travel.
    music.SetSize(CPropSliderControl::kThumbWidth, 64);
    Drag(music, 2000);
    EXPECT_EQ(music.GetValue(), 99.0f);
    Drag(music, kLeft);
    EXPECT_EQ(music.GetValue(), 0.0f);
}

TEST_F(SliderTest, StoredVolumesApplyAtStartUpAndTheMutesHold) {
    WriteIniFloat(m_Options, "Options", "Music Volume", 0.68f);
    // 68 * 33.33 - 3333 is -1066.56, and the cast cuts it to -1066. Taken as 0.68 of a position,
    // the level would come out near -3310.
    ApplyMusicVolumeOption();
    // The stored ratio is taken as 68 of 100, not as 0.68 of them.
    EXPECT_EQ(GetMusicStream()->GetMusicVolume(),
              static_cast<std::int32_t>(68.0f * 33.33f - 3333.0f));

    WriteIniInt(m_Options, "Options", "Music Mute", 1);
    WriteIniInt(m_Options, "Options", "SFx Mute", 1);
    WriteIniFloat(m_Options, "Options", "SFx Voume", 0.8f);
    ApplyVolumeOptions();
    EXPECT_EQ(m_Device.GetVolumeScale(), 0.0f);
    // With the mute set, the new volume still goes to the file as 50 / 100 = 0.5, but the stream
    // gets the inaudible level.
    ApplyMusicVolume(50);
    EXPECT_EQ(GetMusicStream()->GetMusicVolume(), kInaudibleLevel);
    // The settings still follow the sliders.
    EXPECT_FLOAT_EQ(StoredOption("Music Volume"), 0.5f);
    EXPECT_FLOAT_EQ(StoredOption("SFx Voume"), 0.8f);
}

// Opening the options screen shows each stored setting and applies it as it is: the file keeps
// the texts it had, also when a mute makes every apply write its setting again.
TEST_F(SliderTest, OpeningTheOptionsLeavesTheStoredSettingsAsTheyWere) {
    struct Case {
        float effects, music, brightness;
        int mutes;
    };
    const Case cases[] = {{1.0f, 0.68f, 1.0f, 0},
                          {0.75f, 0.37f, 1.2f, 0},
                          {0.999983f, 0.99f, 1.495f, 0},
                          {0.8f, 0.5f, 1.37f, 1}};
    for (const Case& c : cases) {
        WriteIniFloat(m_Options, "Options", "SFx Voume", c.effects);
        WriteIniFloat(m_Options, "Options", "Music Volume", c.music);
        WriteIniFloat(m_Options, "Options", "Screen Brightness", c.brightness);
        WriteIniInt(m_Options, "Options", "SFx Mute", c.mutes);
        WriteIniInt(m_Options, "Options", "Music Mute", c.mutes);
        const std::optional<std::string> before = fixtures::ReadGameFile("Options.ini");
        ForgetAppliedSettings();
        ApplyVolumeOptions();
        ApplyMusicVolumeOption();
        CPropSoundSlider effects;
        CPropMusicSlider music;
        CPropGammaSlider gamma;
        Place(effects);
        Place(music);
        Place(gamma);
        EXPECT_EQ(fixtures::ReadGameFile("Options.ini"), before) << c.effects;
        // The comparison is exact: the stored value itself has to be applied, not one worked out
        // from the thumb. For 0.75 the thumb stands at 0.25 * 6666 = 1666.5, cut to 1666, and from
        // there 0.75 cannot be had back.
        EXPECT_EQ(m_Device.GetVolumeScale(), c.mutes != 0 ? 0.0f : c.effects);
        EXPECT_EQ(CScreenFrame::Get().GetBrightness(), c.brightness);
        // The thumbs still show the settings.
        EXPECT_EQ(effects.GetValue(),
                  static_cast<float>(static_cast<std::int32_t>((c.effects - 0.5f) * 6666)));
        EXPECT_EQ(music.GetValue(), c.music * 100);
    }
}

TEST_F(SliderTest, WithoutArtTheSliderDrawsWhiteOutlines) {
    CPropMusicSlider music;
    Place(music);
    m_Screen.Screen().Clear();
    music.Draw();
    const std::uint8_t* corner = m_Screen.Screen().PixelAddress(kLeft, kTop);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 255);
    IRect thumb;
    music.GetThumbRect(thumb);
    // The pair holds the first coloured column and the one after the last, so 100 and 300 are the
    // two edges of the 200 pixel wide slider.
    EXPECT_EQ(fixtures::ColouredColumns(m_Screen.Screen(), kMiddle),
              std::make_pair(kLeft, kLeft + 200));
}

}  // namespace
