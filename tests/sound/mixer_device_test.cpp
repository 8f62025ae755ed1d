// Sound files made by the usual encoders, loaded into sounds and heard through the mixer.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "sound/sound.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;
using namespace std::chrono_literals;

namespace {

constexpr int kOutputRate = 44'100;

// What one playback gave: a measure for each output channel, and whether the sound was still
// playing once the output had been pulled.
struct Heard {
    ToneMeasure left;
    ToneMeasure right;
    bool stillPlaying = false;
};

class MixerDeviceTest : public SoundDeviceTest {
protected:
    // Uses EXPECT and not ASSERT because a fatal assertion needs a function returning void. A
    // failed load therefore still returns a sound, and the caller may have to check IsLoaded.
    SoundPtr LoadTone(const std::string& name, const ToneRecipe& tone) {
        EXPECT_TRUE(MakeToneFile(name, tone)) << name;
        SoundPtr sound(m_Device.CreateSound());
        EXPECT_TRUE(sound->Load(name.c_str(), false, LoadMode::Now, 0)) << name;
        return sound;
    }

    // The seconds count output pulled from the mixer, not time waited: 0.5 asks for 22,050 frames.
    // The samples are interleaved in pairs, and 0 and 1 select the left and right channel.
    // IsPlaying is asked last, after the mixer has moved through those frames.
    Heard PlayAndListen(Sound& sound, double seconds) {
        sound.Play(0);
        const auto frames = static_cast<std::size_t>(seconds * kOutputRate);
        const std::vector<std::int16_t> out = Pull(frames);
        return {MeasureTone(out, 2, 0, kOutputRate), MeasureTone(out, 2, 1, kOutputRate),
                sound.IsPlaying()};
    }
};

TEST_F(MixerDeviceTest, EveryFileKindPlaysAtItsPitchLevelAndLength) {
    const ToneCoding codings[] = {ToneCoding::Unsigned8, ToneCoding::Signed16, ToneCoding::MsAdpcm,
                                  ToneCoding::ImaAdpcm, ToneCoding::Vorbis};
    for (ToneCoding coding : codings) {
        for (int channels : {1, 2}) {
            const ToneRecipe tone{.coding = coding,
                                  .rate = 22'050,
                                  .channels = channels,
                                  .seconds = 0.5,
                                  .hz = 441,
                                  .amplitude = 0.5};
            const std::string name = std::string("tone ") + GetCodingName(coding) + " " +
                                     std::to_string(channels) +
                                     (coding == ToneCoding::Vorbis ? ".ogg" : ".wav");
            SoundPtr sound = LoadTone(name, tone);
            ASSERT_TRUE(sound->IsLoaded()) << name;
            EXPECT_EQ(sound->GetSampleRate(), 22'050u) << name;
            EXPECT_EQ(sound->IsStereo(), channels == 2) << name;
            // The compressed kinds report 16 bits, like plain 16-bit samples.
            EXPECT_EQ(sound->GetBitsPerSample(), coding == ToneCoding::Unsigned8 ? 8u : 16u);

            const Heard heard = PlayAndListen(*sound, 1.0);
            // A mono file has to reach both sides at its full peak, so the two sides are held to
            // the same numbers for one and two channels.
            for (const ToneMeasure& side : {heard.left, heard.right}) {
                EXPECT_NEAR(side.hz, 441, 3) << name;
                EXPECT_NEAR(side.peak, 0.5, 0.04) << name;
                // Half a second of 44.1 kHz output, give or take a period at either end.
                EXPECT_NEAR(static_cast<double>(side.sounding), 22'050, 50) << name;
            }
            // One second was pulled for half a second of tone, so the sound must have ended by
            // itself.
            EXPECT_FALSE(heard.stillPlaying) << name;
        }
    }
}

TEST_F(MixerDeviceTest, DoublePitchAtHalfVolumeRunsAtTheOutputRateAndLevelMinus1666) {
    SoundPtr sound = LoadTone("half.wav", {.rate = 22'050, .seconds = 0.5, .hz = 441});
    // The scale is set before ApplyVolume, which carries it to the buffer: a level of 0 at half
    // scale arrives as -1666.
    m_Device.SetVolumeScale(0.5f);
    auto* mixed = static_cast<MixerSound*>(sound.get());
    sound->SetFrequency(
        static_cast<std::uint32_t>(2.0f * static_cast<float>(sound->GetSampleRate())));
    sound->ApplyVolume(0);
    EXPECT_EQ(mixed->GetBuffer()->GetFrequency(), 44'100u);
    EXPECT_EQ(mixed->GetBuffer()->GetVolume(), -1666);

    const Heard heard = PlayAndListen(*sound, 0.5);
    // Twice the rate doubles 441 Hz to 882 and halves the length, so 0.5 s of tone fills 0.25 s or
    // 11,025 frames.
    EXPECT_NEAR(heard.left.hz, 882, 5);
    // Levels are hundredths of a decibel, so the factor is 10 to the power of level / 2000. For
    // -1666 that is about 0.147, which brings the peak of 0.5 down to about 0.073.
    EXPECT_NEAR(heard.left.peak, 0.5 * std::pow(10.0, -1666 / 2000.0), 0.01);
    EXPECT_NEAR(static_cast<double>(heard.left.sounding), 11'025, 60);
}

TEST_F(MixerDeviceTest, PanAndLevelReachTheTwoSides) {
    SoundPtr sound = LoadTone("pan.wav", {.rate = 44'100, .seconds = 0.2, .hz = 441});
    sound->SetPan(-600);  // right side 6 dB down
    sound->ApplyVolume(-600);
    const Heard heard = PlayAndListen(*sound, 0.3);
    // Left is lowered by the level alone, -600 or a factor of 0.501. Right adds the pan, -1200 in
    // all or a factor of 0.251.
    EXPECT_NEAR(heard.left.peak, 0.5 * 0.501, 0.01);
    EXPECT_NEAR(heard.right.peak, 0.5 * 0.251, 0.01);
}

TEST_F(MixerDeviceTest, ACopySharesTheSamplesButPlaysOnItsOwn) {
    SoundPtr sound = LoadTone("shared.wav", {.rate = 44'100, .seconds = 0.2, .hz = 441});
    SoundPtr copy(m_Device.CreateSound());
    ASSERT_TRUE(copy->CopyFrom(sound.get()));
    EXPECT_EQ(copy->GetSize(), 0u);  // the samples are counted once, with their source
    copy->SetFrequency(22'050);
    // The source is silenced and played alongside the copy. If the two shared level or rate, the
    // copy would not be heard at full peak and half its pitch.
    sound->ApplyVolume(-10000);
    sound->Play(0);
    const Heard heard = PlayAndListen(*copy, 0.5);
    EXPECT_NEAR(heard.left.hz, 220.5, 2);
    EXPECT_NEAR(heard.left.peak, 0.5, 0.03);
}

TEST_F(MixerDeviceTest, LevelsAtTheThresholdOfSilenceGoOutSilent) {
    SoundPtr sound = LoadTone("quiet.wav", {.seconds = 0.1});
    auto* buffer = static_cast<MixerSound*>(sound.get())->GetBuffer();
    // The cut lies between -3332, which passes unchanged, and -3333, which reaches the buffer as
    // -10000.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-3333, -10000}, {-3332, -3332}, {0, 0}, {-5000, -10000}};
    for (auto [sent, heard] : cases) {
        EXPECT_TRUE(sound->SetVolume(sent));
        EXPECT_EQ(buffer->GetVolume(), heard) << sent;
    }
}

TEST_F(MixerDeviceTest, RatesOutsideTheRangeAreIgnored) {
    SoundPtr sound = LoadTone("rate.wav", {.seconds = 0.1});
    // The return value does not tell whether the rate was taken: 50 and 200,000 answer true yet
    // leave 22,050 in place, while asking for the current rate answers false.
    EXPECT_TRUE(sound->SetFrequency(50));
    EXPECT_TRUE(sound->SetFrequency(200'000));
    EXPECT_EQ(sound->GetFrequency(), 22'050u);
    EXPECT_FALSE(sound->SetFrequency(22'050));
    EXPECT_TRUE(sound->SetFrequency(30'000));
    EXPECT_EQ(static_cast<MixerSound*>(sound.get())->GetBuffer()->GetFrequency(), 30'000u);
}

TEST_F(MixerDeviceTest, AFinishedSoundStopsWithoutTouchingTheDevice) {
    SoundPtr sound = LoadTone("short.wav", {.seconds = 0.05});
    sound->Play(0);
    // Pulls 0.1 s for a tone of 0.05 s, so the sound has ended before Stop is called and Stop has
    // nothing left to do.
    Pull(kOutputRate / 10);
    EXPECT_FALSE(sound->Stop());
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 0u);
}

TEST(MixerDevice, WithoutAnAudioDeviceNothingLoadsOrPlays) {
    platform::HeadlessAudio output;
    output.SetDeviceAvailable(false);
    MixerDevice device;
    SetSoundManager(&device);
    device.SetOutput(&output);
    EXPECT_FALSE(device.Init());
    // The file really exists, so the failed load comes from the missing device and not from a
    // missing file.
    ASSERT_TRUE(MakeToneFile("none.wav", {.seconds = 0.1}));
    SoundPtr sound(device.CreateSound());
    EXPECT_FALSE(sound->Load("none.wav", false, LoadMode::Now, 0));
    EXPECT_FALSE(sound->Play(0));
    EXPECT_EQ(device.GetFirstPlaying(), nullptr);
}

TEST(MixerDevice, ADeviceRefusingTheFullRateGetsTheLowerOne) {
    class PickyOutput : public platform::AudioOutput {
    public:
        bool Start(const platform::AudioFormat& format, platform::AudioSource source) override {
            // The rate is tested first, so a refusal neither starts the inner output nor moves the
            // source away.
            return format.rate != kPrimaryRate && m_Audio.Start(format, std::move(source));
        }
        void Stop() override { m_Audio.Stop(); }
        bool IsRunning() const override { return m_Audio.IsRunning(); }
        platform::AudioFormat GetFormat() const override { return m_Audio.GetFormat(); }

    private:
        platform::HeadlessAudio m_Audio;
    } output;
    MixerDevice device;
    device.SetOutput(&output);
    ASSERT_TRUE(device.Init());
    EXPECT_EQ(output.GetFormat().rate, kFallbackPrimaryRate);
    EXPECT_EQ(output.GetFormat().channels, 1);
    // Changing to stereo after Init must reach the running output, whose format goes from one
    // channel to two.
    device.SetStereo(true);
    EXPECT_EQ(output.GetFormat().channels, 2);
    device.Shutdown();
    EXPECT_FALSE(output.IsRunning());
}

}  // namespace

namespace {

// The real output: SDL's driver that writes what a card would play into a file, asking the mixer
// from its own thread.
TEST(MixerDevice, PlaysThroughTheOutputThread) {
    const std::string file = GetGamePath("played.raw");
    // Both variables have to be set before the output starts, since SDL reads them when it opens
    // its audio driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    platform::SdlAudio output;
    MixerDevice device;
    SetSoundManager(&device);
    device.SetOutput(&output);
    device.SetStereo(true);
    ASSERT_TRUE(device.Init());
    device.SetVolumeScale(1.0f);
    ASSERT_TRUE(MakeToneFile("card.wav", {.rate = 22'050, .seconds = 0.25, .hz = 441}));
    SoundPtr sound(device.CreateSound());
    ASSERT_TRUE(sound->Load("card.wav", false, LoadMode::Now, 0));
    sound->Play(0);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Here time really passes, as SDL's thread pulls the samples. The deadline keeps a sound that
    // never ends from hanging the test.
    while (sound->IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);  // the driver writes a block after the mixer filled it
    // Shut down before the file is read, so that the output is no longer writing to it.
    device.Shutdown();
    EXPECT_FALSE(sound->IsPlaying());

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Two bytes make a sample; an odd byte at the end would be dropped by the division, and the
    // copy below uses the rounded size.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    const ToneMeasure heard = MeasureTone(samples, 2, 1, kOutputRate);
    EXPECT_NEAR(heard.hz, 441, 3);
    EXPECT_NEAR(heard.peak, 0.5, 0.03);
    // 0.25 s at 44,100 frames per second is 11,025; the silence written before and after the tone
    // is not counted.
    EXPECT_NEAR(static_cast<double>(heard.sounding), 11'025, 50);
}

}  // namespace
