// Streaming a file through the ring buffer: seamless loops, the end of a file that does not loop,
// the refill threshold, blending a second file in, levels, and the refill thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound/stream_player.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

constexpr std::size_t kFramesPerUpdate = 735;  // 1/60 s of output
constexpr double kToneHz = 450;                // 90 whole periods in 0.2 s: a seamless loop

// The largest change between neighbouring samples of the left channel; a gap or a click in a
// sine of half scale shows as a jump far above what the sine itself makes.
int LargestStep(const std::vector<std::int16_t>& stereo) {
    int largest = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        largest = std::max(largest, std::abs(stereo[i] - stereo[i - 2]));
    return largest;
}

// The longest run of near-silent left samples: a sine passes zero in one or two samples.
std::size_t LongestQuietRun(const std::vector<std::int16_t>& stereo) {
    constexpr int kQuiet = 100;
    std::size_t run = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        run = std::abs(stereo[i]) < kQuiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

class StreamPlayerTest : public SoundDeviceTest {
protected:
    void SetUp() override {
        SoundDeviceTest::SetUp();
        m_Player.Init();
        m_Player.SetThreaded(false);
        ASSERT_TRUE(m_Player.HasStream());
    }
    void TearDown() override {
        m_Player.Destroy();
        SoundDeviceTest::TearDown();
    }

    // Updates and pulls one update's output each time.
    std::vector<std::int16_t> Play(std::size_t updates) {
        std::vector<std::int16_t> heard;
        for (std::size_t i = 0; i < updates; ++i) {
            m_Player.Service();
            const std::vector<std::int16_t> block = Pull(kFramesPerUpdate);
            heard.insert(heard.end(), block.begin(), block.end());
        }
        return heard;
    }

    StreamPlayer m_Player;
};

TEST_F(StreamPlayerTest, ALoopingFileStreamsThroughTheRingWithoutAGapOrAClick) {
    ASSERT_TRUE(MakeToneFile("Music/Loop.wav", {.seconds = 0.2, .hz = kToneHz}));
    ASSERT_TRUE(m_Player.Start("Music/Loop.wav", 0, true));
    // Six seconds: the 0.2 s file loops 30 times, and the ring of 2.3 s is refilled twice over.
    const std::vector<std::int16_t> heard = Play(360);
    const ToneMeasure tone = MeasureTone(heard, 2, 0, SoundMixer::kOutputRate);
    EXPECT_NEAR(tone.hz, kToneHz, 1);
    EXPECT_NEAR(tone.peak, 0.5, 0.02);
    EXPECT_GE(tone.sounding, heard.size() / 2 - 2);
    EXPECT_LT(LargestStep(heard), 1'300);
    EXPECT_LE(LongestQuietRun(heard), 2u);
    EXPECT_TRUE(m_Player.IsPlaying());
}

TEST_F(StreamPlayerTest, AFileThatDoesNotLoopPlaysOnceAndThenStops) {
    ASSERT_TRUE(MakeToneFile("Music/Once.wav", {.seconds = 0.2, .hz = kToneHz}));
    ASSERT_TRUE(m_Player.Start("Music/Once.wav", 0, false));
    EXPECT_TRUE(m_Player.IsPlaying());
    const std::vector<std::int16_t> heard = Play(40);
    const ToneMeasure tone = MeasureTone(heard, 2, 0, SoundMixer::kOutputRate);
    EXPECT_NEAR(static_cast<double>(tone.sounding), 8'820, 10);
    EXPECT_FALSE(m_Player.IsPlaying());
    EXPECT_EQ(m_Output.PullFrames(1), std::vector<std::byte>(4));
}

TEST_F(StreamPlayerTest, StartRefusesWhatCannotPlay) {
    ASSERT_TRUE(WriteGameFile("Music/Broken.wav", "RIFF....WAVEnothing"));
    EXPECT_FALSE(m_Player.Start("", 0, true));
    EXPECT_FALSE(m_Player.Start(nullptr, 0, true));
    EXPECT_FALSE(m_Player.Start("Music/Missing.wav", 0, true));
    EXPECT_FALSE(m_Player.Start("Music/Broken.wav", 0, true));
    EXPECT_FALSE(m_Player.IsPlaying());

    StreamPlayer beforeTheDevice;
    m_Device.Shutdown();
    beforeTheDevice.Init();
    EXPECT_FALSE(beforeTheDevice.HasStream());
    EXPECT_FALSE(beforeTheDevice.Start("Music/Broken.wav", 0, true));
    EXPECT_FALSE(m_Player.Start("Music/Broken.wav", 0, true));
}

TEST_F(StreamPlayerTest, ARefillWaitsUntilFortyThousandBytesHaveBeenHeard) {
    // 8-bit mono: one byte per frame, so every play position can be set exactly.
    ASSERT_TRUE(MakeToneFile("Music/Long.wav",
                             {.coding = ToneCoding::Unsigned8, .seconds = 10, .hz = kToneHz}));
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {39'999, 0}, {40'000, 40'000}, {70'000, 70'000}};
    for (auto [heard, written] : cases) {
        SoundStream stream;
        stream.reader = CreateSoundFileReader("Music/Long.wav", kStreamOpenFlags);
        ASSERT_NE(stream.reader, nullptr);
        stream.format = stream.reader->GetFormat();
        stream.dataLength = stream.bytesLeft = stream.reader->GetDataLength();
        stream.buffer = m_Device.CreateBuffer(stream.format, kStreamRingBytes, BufferKind::Ring);
        ASSERT_NE(stream.buffer, nullptr);
        stream.playing = true;
        ASSERT_TRUE(stream.buffer->SetPosition(heard));
        StreamRefill(stream);
        EXPECT_EQ(stream.writePosition, written) << heard;
        EXPECT_EQ(stream.reader->Tell(), written) << heard;
    }
}

TEST_F(StreamPlayerTest, TheLevelFollowsTheMasterOffsetAndSilencesAtTheThreshold) {
    ASSERT_TRUE(MakeToneFile("Music/Loop.wav", {.seconds = 0.2, .hz = kToneHz}));
    ASSERT_TRUE(m_Player.Start("Music/Loop.wav", 0, true));
    struct Case {
        std::int32_t level;
        std::int32_t offset;
        std::int32_t sent;
    };
    const Case cases[] = {
        {0, 0, 0},         {-1000, -500, -1500},   {-3333, 0, -10000}, {-3333, 3000, -10000},
        {-3332, 0, -3332}, {-9000, -2000, -10000}, {-100, 500, 0}};
    for (const Case& c : cases) {
        m_Device.SetVolumeOffset(c.offset);
        m_Player.SetVolume(c.level);
        EXPECT_EQ(m_Player.GetVolume(), c.level);
        EXPECT_EQ(m_Player.GetBuffer()->GetVolume(), c.sent) << c.level << " " << c.offset;
    }
}

TEST_F(StreamPlayerTest, AMixInOfAnotherFormatIsRefusedAndLeavesTheStreamAsItWas) {
    ASSERT_TRUE(MakeToneFile("Music/Loop.wav", {.seconds = 0.2, .hz = kToneHz}));
    ASSERT_TRUE(MakeToneFile("Music/Other Rate.wav", {.rate = 44'100, .seconds = 0.2}));
    ASSERT_TRUE(MakeToneFile("Music/Eight Bit.wav", {.coding = ToneCoding::Unsigned8}));
    EXPECT_FALSE(m_Player.StartMixIn("Music/Loop.wav", 1, false));  // nothing plays yet
    ASSERT_TRUE(m_Player.Start("Music/Loop.wav", 0, true));
    EXPECT_FALSE(m_Player.StartMixIn("Music/Other Rate.wav", 1, false));
    EXPECT_FALSE(m_Player.StartMixIn("Music/Eight Bit.wav", 1, false));
    EXPECT_FALSE(m_Player.StartMixIn("Music/Missing.wav", 1, false));
    EXPECT_FALSE(m_Player.HasMixIn());
    const std::vector<std::int16_t> heard = Play(60);
    EXPECT_NEAR(MeasureTone(heard, 2, 0, SoundMixer::kOutputRate).hz, kToneHz, 1);
}

TEST_F(StreamPlayerTest, ABlendedFileTakesOverAndPlaysToItsOwnEnd) {
    // The ring holds 2.3 s of these files, so the second file is heard once the first's 0.1 s and
    // the silence after it have been played.
    ASSERT_TRUE(MakeToneFile("Music/Short.wav", {.seconds = 0.1, .hz = kToneHz}));
    ASSERT_TRUE(MakeToneFile("Music/Long.wav", {.seconds = 4, .hz = 900}));
    ASSERT_TRUE(m_Player.Start("Music/Short.wav", 0, false));
    ASSERT_TRUE(m_Player.StartMixIn("Music/Long.wav", 0, true));
    ASSERT_TRUE(m_Player.PromoteMixIn());
    EXPECT_FALSE(m_Player.HasMixIn());
    // The promoted file is measured by its own length: it plays on after the short one's end.
    const std::vector<std::int16_t> heard = Play(240);
    EXPECT_TRUE(m_Player.IsPlaying());
    const std::vector<std::int16_t> late(heard.end() - 2 * 44'100, heard.end());
    const ToneMeasure tone = MeasureTone(late, 2, 0, SoundMixer::kOutputRate);
    EXPECT_NEAR(tone.hz, 900, 2);
    EXPECT_NEAR(tone.peak, 0.5, 0.02);
}

TEST_F(StreamPlayerTest, TheRefillThreadKeepsTheStreamGoingWhileTheOutputPullsFromItsOwn) {
    ASSERT_TRUE(MakeToneFile("Music/Loop.wav",
                             {.rate = 44'100, .channels = 2, .seconds = 0.2, .hz = kToneHz}));
    m_Player.SetThreaded(true);
    ASSERT_TRUE(m_Player.Start("Music/Loop.wav", 0, true));
    std::atomic<bool> pulling = true;
    std::vector<std::int16_t> heard;
    // The output's thread asks for a block whenever one has been heard, as a sound card does.
    std::thread output([&] {
        const auto block = std::chrono::microseconds(1'000'000 * 512 / SoundMixer::kOutputRate);
        auto next = std::chrono::steady_clock::now();
        while (pulling) {
            const std::vector<std::int16_t> got = Pull(512);
            heard.insert(heard.end(), got.begin(), got.end());
            next += block;
            std::this_thread::sleep_until(next);
        }
    });
    for (int update = 0; update < 60; ++update) {
        m_Player.Service();
        m_Player.SetVolume(update % 2 == 0 ? 0 : -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    m_Player.Stop();
    EXPECT_FALSE(m_Player.IsPlaying());
    pulling = false;
    output.join();
    // The stream went round its ring of 0.57 s and more before it was stopped.
    const std::vector<std::int16_t> early(heard.begin(), heard.begin() + 2 * 30'000);
    EXPECT_NEAR(MeasureTone(early, 2, 0, SoundMixer::kOutputRate).hz, kToneHz, 1);
    EXPECT_LE(LongestQuietRun(early), 2u);
}

}  // namespace
