// The software mixer on its own: gain, pan, resampling, clipping and the ring buffer's cursors,
// pulled block by block as an audio device would.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "sound/sound_mixer.h"

namespace {

// Plays buffers of known samples through a mixer with no device behind it and compares the output
// with figures worked out by hand. Constant values make a gain readable from a single sample, and
// the output is interleaved, so in stereo even indices are left and odd ones right. Each pull
// advances the playing buffers by the frames asked for, which lets the tests place the cursors
// exactly. The last test instead mixes on a second thread while buffers are created and destroyed.
constexpr int kRate = 44'100;

class SoundMixerTest : public testing::Test {
protected:
    void SetUp() override {
        m_Mixer.SetOutputFormat(kRate, 2);
        // The block size shows in the ring's write cursor, which runs one block and two frames
        // ahead of the play cursor.
        m_Mixer.SetBlockFrames(64);
    }

    // A 16-bit buffer whose every sample holds the value.
    std::unique_ptr<SoundBuffer> Constant(std::int16_t value, std::uint32_t frames, int channels,
                                          std::uint32_t rate = kRate,
                                          BufferKind kind = BufferKind::Static) {
        const WaveFormat format = MakePcmFormat(static_cast<std::uint16_t>(channels), rate, 16);
        auto buffer = m_Mixer.CreateBuffer(format, frames * format.blockAlign, kind);
        BufferRegion first;
        BufferRegion second;
        // A lock of the whole buffer from offset 0 does not wrap, so the first region covers it
        // all and the second can be ignored.
        EXPECT_TRUE(buffer->Lock(0, buffer->GetSize(), first, second));
        for (std::uint32_t i = 0; i < first.bytes / 2; ++i)
            std::memcpy(first.data + 2 * i, &value, 2);
        return buffer;
    }

    std::vector<std::int16_t> Pull(std::size_t frames) {
        std::vector<std::int16_t> out(frames *
                                      static_cast<std::size_t>(m_Mixer.GetOutputChannels()));
        m_Mixer.Mix(std::as_writable_bytes(std::span(out)));
        return out;
    }

    SoundMixer m_Mixer;
};

TEST_F(SoundMixerTest, LevelsAreHundredthsOfADecibel) {
    // The gain is 10^(level / 2000): -600 gives 10^-0.3, about 0.501. At -10000 the result is
    // exact silence, and levels above 0 do not amplify.
    const std::pair<std::int32_t, double> cases[] = {{0, 1.0},       {-600, 0.501}, {-2000, 0.1},
                                                     {-6000, 0.001}, {-10000, 0.0}, {500, 1.0}};
    for (auto [level, gain] : cases) {
        // The buffer goes at the end of each turn, so the next one hears only its own.
        auto buffer = Constant(20'000, 1000, 1);
        buffer->SetVolume(level);
        buffer->Play(false);
        const std::vector<std::int16_t> out = Pull(100);
        EXPECT_NEAR(out[0], 20'000 * gain, 20'000 * 0.002 + 1) << level;
        EXPECT_EQ(out[0], out[1]) << level;
    }
}

TEST_F(SoundMixerTest, PanTurnsDownTheFarSide) {
    struct Case {
        std::int32_t pan;
        double left;
        double right;
    };
    // A negative pan lowers the right side and a positive one the left, on the same scale as the
    // volume. Values past 10000 either way are held there, so -20000 acts as -10000.
    const Case cases[] = {{0, 1, 1},      {-600, 1, 0.501}, {600, 0.501, 1},
                          {-10000, 1, 0}, {10000, 0, 1},    {-20000, 1, 0}};
    for (const Case& c : cases) {
        auto buffer = Constant(10'000, 1000, 1);
        buffer->SetPan(c.pan);
        buffer->Play(false);
        const std::vector<std::int16_t> out = Pull(10);
        EXPECT_NEAR(out[0], 10'000 * c.left, 10) << c.pan;
        EXPECT_NEAR(out[1], 10'000 * c.right, 10) << c.pan;
    }
}

TEST_F(SoundMixerTest, ABufferLastsAsLongAsItsRateSays) {
    // 100 frames at 11,025 Hz last 100 * 44,100 / 11,025 = 400 output frames.
    const std::pair<std::uint32_t, std::size_t> cases[] = {
        {11'025, 400}, {22'050, 200}, {44'100, 100}, {88'200, 50}};
    for (auto [rate, heard] : cases) {
        auto buffer = Constant(1000, 100, 1, rate);
        buffer->Play(false);
        const std::vector<std::int16_t> out = Pull(1000);
        std::size_t sounding = 0;
        // The samples are a constant 1000, so the first zero on the left marks the end of the
        // buffer.
        while (sounding < 1000 && out[2 * sounding] != 0)
            ++sounding;
        EXPECT_EQ(sounding, heard) << rate;
        EXPECT_FALSE(buffer->IsPlaying()) << rate;
        // Starting at 1 shows that GetPositions really writes the 0 of a rewound buffer.
        std::uint32_t play = 1;
        std::uint32_t write = 0;
        buffer->GetPositions(play, write);
        EXPECT_EQ(play, 0u) << rate;
    }
}

TEST_F(SoundMixerTest, EightBitSamplesAreCentredOn128) {
    const WaveFormat format = MakePcmFormat(1, kRate, 8);
    auto buffer = m_Mixer.CreateBuffer(format, 4, BufferKind::Static);
    BufferRegion first;
    BufferRegion second;
    ASSERT_TRUE(buffer->Lock(0, 4, first, second));
    // 0xFF is 127 above the centre and becomes 127 * 256; 0x00 is 128 below and becomes -32,768,
    // the lowest 16-bit value.
    const std::uint8_t samples[] = {0x80, 0xFF, 0x00, 0x80};
    std::memcpy(first.data, samples, 4);
    buffer->Play(false);
    const std::vector<std::int16_t> out = Pull(4);
    EXPECT_EQ(
        out, (std::vector<std::int16_t>{0, 0, 127 * 256, 127 * 256, -128 * 256, -128 * 256, 0, 0}));
}

TEST_F(SoundMixerTest, VoicesAddUpAndClip) {
    auto a = Constant(20'000, 100, 2);
    auto b = Constant(20'000, 100, 2);
    auto c = Constant(-5'000, 100, 1);
    a->Play(false);
    c->Play(false);
    // 20,000 - 5,000 = 15,000. With b added the sum is 35,000, which must stop at 32,767 and not
    // wrap to a negative value.
    EXPECT_EQ(Pull(1)[0], 15'000);
    b->Play(false);
    EXPECT_EQ(Pull(1)[0], 32'767);
    EXPECT_EQ(m_Mixer.CountPlayingBuffers(), 3u);
}

TEST_F(SoundMixerTest, AMonoOutputHearsBothSides) {
    m_Mixer.SetOutputFormat(kRate, 1);
    auto buffer = Constant(8'000, 100, 2);
    // Full right pan silences the left side, and the mono output takes the mean of both: (0 +
    // 8,000) / 2 = 4,000.
    buffer->SetPan(10'000);
    buffer->Play(false);
    EXPECT_EQ(Pull(2), (std::vector<std::int16_t>{4'000, 4'000}));
}

TEST_F(SoundMixerTest, ARingBufferLoopsWithItsWriteCursorAhead) {
    auto ring = Constant(0, 100, 1, kRate, BufferKind::Ring);
    ASSERT_EQ(ring->GetSize(), 200u);
    BufferRegion first;
    BufferRegion second;
    // 100 bytes from offset 150 run past the end at 200, so the lock splits into 50 bytes up to
    // the end and 50 from the start of the ring.
    ASSERT_TRUE(ring->Lock(150, 100, first, second));
    EXPECT_EQ(first.bytes, 50u);
    EXPECT_EQ(second.bytes, 50u);
    EXPECT_EQ(second.data + 150, first.data);
    // An offset equal to the size is refused, as is a length greater than the ring.
    EXPECT_FALSE(ring->Lock(200, 2, first, second));
    EXPECT_FALSE(ring->Lock(0, 202, first, second));

    ring->Play(false);  // a ring loops whatever it is told
    Pull(64);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    ASSERT_TRUE(ring->GetPositions(play, write));
    EXPECT_EQ(play, 128u);
    // In frames, 64 played plus a block of 64 plus 2 is 130, which wraps to 30 in a ring of 100,
    // or byte 60.
    EXPECT_EQ(write, (64u + 64 + 2) % 100 * 2);
    Pull(64);
    ring->GetPositions(play, write);
    // 128 frames played wrap to frame 28, or byte 56.
    EXPECT_EQ(play, 56u);
    EXPECT_TRUE(ring->IsPlaying());
}

TEST_F(SoundMixerTest, ADuplicateSharesSamplesNotSettings) {
    auto source = Constant(10'000, 100, 1);
    auto copy = source->Duplicate();
    ASSERT_NE(copy, nullptr);
    // The source is silenced after the duplicate was made, so the 10,000 heard below can only come
    // from the copy at its own level.
    source->SetVolume(-10'000);
    source->Play(false);
    // Positions are in bytes: 100 is frame 50 of this 16-bit mono buffer.
    copy->SetPosition(100);
    copy->Play(false);
    EXPECT_EQ(Pull(1)[0], 10'000);
    EXPECT_EQ(copy->GetFrequency(), 44'100u);
    EXPECT_EQ(copy->GetVolume(), 0);
    EXPECT_EQ(Constant(0, 10, 1, kRate, BufferKind::Ring)->Duplicate(), nullptr);
}

TEST_F(SoundMixerTest, RefusesFormatsItCannotPlay) {
    // The format is valid except for its tag, so the tag alone must cause the refusal.
    WaveFormat compressed = MakePcmFormat(1, kRate, 16);
    compressed.formatTag = static_cast<std::uint16_t>(WaveCoding::MsAdpcm);
    EXPECT_EQ(m_Mixer.CreateBuffer(compressed, 100, BufferKind::Static), nullptr);
    EXPECT_EQ(m_Mixer.CreateBuffer(MakePcmFormat(3, kRate, 16), 100, BufferKind::Static), nullptr);
    EXPECT_EQ(m_Mixer.CreateBuffer(MakePcmFormat(1, kRate, 24), 100, BufferKind::Static), nullptr);
    // 3 bytes do not make up whole frames of 4 bytes.
    EXPECT_EQ(m_Mixer.CreateBuffer(MakePcmFormat(2, kRate, 16), 3, BufferKind::Static), nullptr);
    auto buffer = m_Mixer.CreateBuffer(MakePcmFormat(1, kRate, 16), 100, BufferKind::Static);
    // The accepted range is 100 to 100,000 Hz, with 100 itself allowed.
    EXPECT_FALSE(buffer->SetFrequency(99));
    EXPECT_FALSE(buffer->SetFrequency(100'001));
    EXPECT_TRUE(buffer->SetFrequency(100));
    EXPECT_EQ(buffer->GetFrequency(), 100u);
}

TEST_F(SoundMixerTest, BuffersComeAndGoWhileTheAudioThreadMixes) {
    std::atomic<bool> done = false;
    std::thread device([&] {
        std::vector<std::int16_t> block(2 * 64);
        while (!done)
            m_Mixer.Mix(std::as_writable_bytes(std::span(block)));
    });
    for (int round = 0; round < 200; ++round) {
        // The rounds vary channels, rate and looping. Both buffers are destroyed at the end of
        // each round, possibly while still playing, as the other thread goes on mixing.
        auto buffer = Constant(1000, 50, round % 2 + 1, 22'050 + 1'000 * (round % 7));
        auto copy = buffer->Duplicate();
        buffer->Play(round % 3 == 0);
        copy->Play(false);
        copy->SetPan(round * 50 - 5'000);
        buffer->SetVolume(-round * 10);
        std::uint32_t play = 0;
        std::uint32_t write = 0;
        buffer->GetPositions(play, write);
        // The play cursor must stay inside the buffer at whatever moment it is read, even just as
        // the buffer ends or loops.
        EXPECT_LT(play, buffer->GetSize());
    }
    done = true;
    // The thread uses the mixer and the local flag, so it has to be joined before either goes
    // away.
    device.join();
    // Destroyed buffers no longer count as playing, not even those that were looping.
    EXPECT_EQ(m_Mixer.CountPlayingBuffers(), 0u);
}

}  // namespace
