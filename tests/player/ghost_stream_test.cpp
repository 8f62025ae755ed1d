/*
 * Pins down the recorded stream bit by bit and checks that malformed streams still end their
 * playback. Some tests record single events and compare the bytes or decoded fields with expected
 * codes; others build streams by hand, play them through the fixture and count the "When Done"
 * runs. The reader count, type index and reader name come ahead of the first block's own data, so
 * tests that decode a first block start from a recorder that has written nothing yet.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frames/sequences/sequence_library.h"
#include "objects/streams/block_stream.h"
#include "player/ghost_recorder.h"
#include "player/ghost_stream_blocks.h"
#include "support/player/ghost_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Eight readers have indices 0 to 7, which is why the type index takes kTypeBits = 3 bits. The
// numbers have to change together.
constexpr std::uint32_t kGhostReaderCount = 8;
constexpr std::uint32_t kStartDrawIndex = 7;
constexpr std::uint32_t kSimpleBlitIndex = 3;
constexpr std::uint32_t kUncoloredBlitIndex = 5;
constexpr std::uint32_t kTypeBits = 3;

Bytes BytesOf(const CBlockStream& stream) {
    return {stream.GetBuffer(), stream.GetBuffer() + stream.GetSize()};
}

// The first block of a stream as the block layer frames it: the reader count, the type index
// and the reader's name.
void WriteFirstType(CBlockStream& stream, std::uint32_t index, const char* name) {
    // The name starts on a new byte, so the five bits left after the type index stay unused.
    stream.WriteU32(kGhostReaderCount);
    stream.WriteBits(index, kTypeBits);
    stream.WriteString(name);
}

// A simple blit naming one sequence out of a list of one.
void WriteSimpleBlitStart(CBlockStream& stream, const char* sequence) {
    WriteFirstType(stream, kSimpleBlitIndex, kSimpleBlitReaderName);
    // The ghost flag comes first, then the list's count. A list of one leaves no choice of item,
    // so no index bits stand between the count and the name.
    stream.WriteBit(false);
    stream.WriteU32(1);
    stream.WriteString(sequence);
}

// What the first blit of a recorded stream holds, read field by field.
struct DecodedBlit {
    std::uint32_t type = 0;
    std::string sequence;
    std::uint32_t fraction = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool horizontalFlip = false;
    bool verticalFlip = false;
    std::uint32_t angle = 0;
    std::uint32_t scale = 0;
};

// The reads must follow the order of the written fields exactly, since nothing in the stream marks
// where a field begins. The checks are EXPECTs because ASSERT cannot be used in a function that
// returns a value.
DecodedBlit DecodeFirstBlit(const Bytes& bytes) {
    CBlockStream stream;
    stream.WriteBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    DecodedBlit blit;
    std::uint32_t count = 0;
    EXPECT_TRUE(stream.ReadU32(count));
    EXPECT_EQ(count, kGhostReaderCount);
    blit.type = stream.ReadBits(kTypeBits);
    (void)stream.ReadString();
    (void)stream.ReadBits(1);  // the ghost flag
    std::uint32_t sequences = 0;
    EXPECT_TRUE(stream.ReadU32(sequences));
    // The width of the index depends on the count just read: a count of 1 gives the range 0..0,
    // which takes no bits.
    const std::int32_t item = stream.ReadRange(0, static_cast<std::int32_t>(sequences) - 1);
    EXPECT_GE(item, 0);
    blit.sequence = stream.ReadString();
    std::uint8_t fraction = 0;
    EXPECT_TRUE(stream.ReadU8(fraction));
    blit.fraction = fraction;
    blit.x = stream.ReadBits(kPlayfieldXCoding.bits);
    blit.y = stream.ReadBits(kPlayfieldYCoding.bits);
    blit.horizontalFlip = stream.ReadBits(1) != 0;
    // Only the uncolored blit carries these three fields. For a simple blit they keep their zero
    // defaults, which the expected cases rely on.
    if (blit.type == kUncoloredBlitIndex) {
        blit.verticalFlip = stream.ReadBits(1) != 0;
        blit.angle = stream.ReadBits(kAngleCoding.bits);
        blit.scale = stream.ReadBits(kScaleCoding.bits);
    }
    return blit;
}

class GhostStreamTest : public fixtures::GhostTest {
protected:
    std::uint32_t BeadsIndex() const {
        return static_cast<std::uint32_t>(GetSequenceLibrary().Find(fixtures::kGhostBeads));
    }
    std::uint32_t OneFrameIndex() const {
        return static_cast<std::uint32_t>(GetSequenceLibrary().Find("ShowMouse"));
    }
};

TEST_F(GhostStreamTest, FrameStartsCarryTheirTimeAndEachReaderNameGoesOnce) {
    CGhostRecorder& recorder = GetGhostRecorder();
    recorder.StartRecording(false);
    // Just short of a frame: nothing is written, and the blits of the next draw go unrecorded.
    recorder.Update(0.0158f);
    recorder.Draw();
    EXPECT_EQ(recorder.GetWriteStream().GetSize(), 0u);
    recorder.RecordSequenceBlit(false, BeadsIndex(), 0, 10, 10, 0, 1, ColorValue(), 0, 0, 0);
    EXPECT_EQ(recorder.GetWriteStream().GetSize(), 0u);
    // The time carries over: 0.0158 + 0.3 is stored as the longest frame, 15 steps.
    recorder.Update(0.3f);
    recorder.Draw();
    // This is just enough for one step. The block stores 1, so what the frame before had beyond
    // its 15 steps was dropped, not carried over.
    recorder.Update(0.015833333f);
    recorder.Draw();
    const Bytes bytes = BytesOf(recorder.GetWriteStream());
    const std::string name = kStartDrawReaderName;
    Bytes expected = {8, 0, 0, 0, kStartDrawIndex};
    expected.insert(expected.end(), name.begin(), name.end());
    expected.push_back(0);
    // The time after the name has a byte to itself, as the name ended on a byte boundary.
    expected.push_back(15);
    // The second block: its index and its time share a byte, and the name is not sent again.
    expected.push_back(static_cast<std::uint8_t>(kStartDrawIndex | (1u << kTypeBits)));
    EXPECT_EQ(bytes, expected);
}

// Records one blit per case and compares its coded fields. A blit that is unturned, at scale 1 and
// not flipped vertically is expected as a simple blit; the other cases need the uncolored one,
// which has room for angle, scale and the vertical flip.
TEST_F(GhostStreamTest, BlitsAreCodedWithTheirLoss) {
    struct Case {
        const char* what;
        bool oneFrameSequence;
        std::uint32_t frame;
        float x, y, angle, scale;
        std::uint32_t flips;
        float hotSpotX, hotSpotY;
        // What the stream holds.
        std::uint32_t type, fraction, codedX, codedY, codedAngle, codedScale;
        bool verticalFlip;
    };
    // x maps -400..1200 to 0..4095 and y maps -300..900 to 0..2047, rounded to nearest: x = 400
    // gives 800 / 1600 * 4095 = 2047.5, stored as 2048. The frame is a fraction of the last index,
    // so frame 3 of 0..7 gives 3 * 255 / 7 = 109. An angle of -90 counts as 270 and gives 191. The
    // hot spot is scaled before it is subtracted, 400 - 10 * 2 = 380, stored as 1996; mirroring
    // turns its sign, 400 + 10 = 410, stored as 2073.
    const Case cases[] = {
        {"upright at the right edge", false, 7, 1200, 900, 0, 1, 0, 0, 0, kSimpleBlitIndex, 255,
         4095, 2047, 0, 0, false},
        {"first frame at the far corner", false, 0, -400, -300, 0, 1, kGhostFlipHorizontal, 0, 0,
         kSimpleBlitIndex, 0, 0, 0, 0, 0, false},
        {"one-frame sequence", true, 0, 400, 300, 0, 1, 0, 0, 0, kSimpleBlitIndex, 0, 2048, 1024, 0,
         0, false},
        {"flipped vertically", false, 3, 400, 300, 0, 1, kGhostFlipVertical, 0, 0,
         kUncoloredBlitIndex, 109, 2048, 1024, 0, 8, true},
        {"turned at scale 1", false, 0, 400, 300, 45, 1, 0, 0, 0, kUncoloredBlitIndex, 0, 2048,
         1024, 32, 8, false},
        {"turned backwards", false, 0, 400, 300, -90, 0.5f, 0, 0, 0, kUncoloredBlitIndex, 0, 2048,
         1024, 191, 4, false},
        {"turned, hot spot at the origin", false, 0, 400, 300, 90, 2, 0, 0, 0, kUncoloredBlitIndex,
         0, 2048, 1024, 64, 15, false},
        {"hot spot moved by the scale", false, 0, 400, 300, 0, 2, 0, 10, -5, kUncoloredBlitIndex, 0,
         1996, 1041, 0, 15, false},
        {"hot spot of a mirrored blit", false, 0, 400, 300, 0, 1, kGhostFlipHorizontal, 10, 0,
         kSimpleBlitIndex, 0, 2073, 1024, 0, 0, false},
    };
    for (const Case& c : cases) {
        // With a new recorder the blit is the first block of its stream, as DecodeFirstBlit
        // expects.
        DestroyGhostRecorder();
        CGhostRecorder& recorder = GetGhostRecorder();
        recorder.StartRecording(false);
        recorder.RecordSequenceBlit(false, c.oneFrameSequence ? OneFrameIndex() : BeadsIndex(),
                                    c.frame, c.x, c.y, c.angle, c.scale, ColorValue(), c.flips,
                                    c.hotSpotX, c.hotSpotY);
        const DecodedBlit blit = DecodeFirstBlit(BytesOf(recorder.GetWriteStream()));
        EXPECT_EQ(blit.type, c.type) << c.what;
        EXPECT_EQ(blit.sequence, c.oneFrameSequence ? "ShowMouse" : fixtures::kGhostBeads)
            << c.what;
        EXPECT_EQ(blit.fraction, c.fraction) << c.what;
        EXPECT_EQ(blit.x, c.codedX) << c.what;
        EXPECT_EQ(blit.y, c.codedY) << c.what;
        EXPECT_EQ(blit.horizontalFlip, (c.flips & kGhostFlipHorizontal) != 0) << c.what;
        EXPECT_EQ(blit.verticalFlip, c.verticalFlip) << c.what;
        EXPECT_EQ(blit.angle, c.codedAngle) << c.what;
        EXPECT_EQ(blit.scale, c.codedScale) << c.what;
    }
    // Scale 1 on a turned blit comes back as 16/15, which recordings keep.
    CBlockStream stream;
    // Scale runs from 0 to 2 in 15 steps of 2/15, so 1 falls at 7.5 and rounds up to 8, and 8 *
    // 2/15 = 16/15.
    WriteQuantizedFloat(stream, 1.0f, kScaleCoding);
    EXPECT_FLOAT_EQ(ReadQuantizedFloat(stream, kScaleCoding), 16.0f / 15.0f);
}

TEST_F(GhostStreamTest, OutsideTheRecordedAreaNothingIsWrittenAndTheMouseIsClamped) {
    CGhostRecorder& recorder = GetGhostRecorder();
    recorder.StartRecording(false);
    // Each of the three events lies just outside one edge: x above 1200, y below -300 and x below
    // -400. They are dropped whole, not moved to the edge.
    recorder.RecordSequenceBlit(false, BeadsIndex(), 0, 1200.1f, 0, 0, 1, ColorValue(), 0, 0, 0);
    recorder.RecordSequenceBlit(false, BeadsIndex(), 0, 0, -300.1f, 0, 1, ColorValue(), 0, 0, 0);
    recorder.RecordParticleSpawn(false, {-401, 0}, 0);
    EXPECT_EQ(recorder.GetWriteStream().GetSize(), 0u);
    recorder.RecordMouse({-20, 900}, true, false);
    CBlockStream stream;
    const Bytes bytes = BytesOf(recorder.GetWriteStream());
    stream.WriteBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::uint32_t count = 0;
    ASSERT_TRUE(stream.ReadU32(count));
    // The dropped events wrote nothing, so the mouse block is the first one and brings the reader
    // count and its name with it.
    EXPECT_EQ(stream.ReadBits(kTypeBits), 0u);
    EXPECT_STREQ(stream.ReadString(), kDrawMouseReaderName);
    EXPECT_EQ(stream.ReadBits(kMouseXCoding.bits), 0u);
    // y = 900 is held at the largest 9-bit code, 511, while x = -20 above is held at 0.
    EXPECT_EQ(stream.ReadBits(kMouseYCoding.bits), 511u);
    EXPECT_EQ(stream.ReadBits(1), 1u);
    EXPECT_EQ(stream.ReadBits(1), 0u);
}

// Streams no recorder writes: each ends the playback in a step or two, runs "When Done" once,
// draws nothing made of filler and shows no message.
TEST_F(GhostStreamTest, HostileStreamsEndThePlaybackCleanly) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Hands each writer an empty stream and keeps a copy of the bytes, so no case depends on
    // another.
    const auto add = [&](const char* what, auto write) {
        CBlockStream stream;
        write(stream);
        cases.push_back({what, BytesOf(stream)});
    };
    add("empty", [](CBlockStream&) {});
    add("a reader list of a size no program has", [](CBlockStream& s) {
        s.WriteU32(60000);
        s.WriteBits(0, 16);
    });
    add("a reader this program lacks",
        [](CBlockStream& s) { WriteFirstType(s, kStartDrawIndex, "!NoSuchBlockReader"); });
    add("a reader name without its end", [](CBlockStream& s) {
        s.WriteU32(kGhostReaderCount);
        s.WriteBits(kStartDrawIndex, kTypeBits);
        // The text is exactly ten characters long, so the count of 10 leaves out the terminating
        // zero.
        s.WriteBytes("!StartDraw", 10);
    });
    add("wide text where a name belongs", [](CBlockStream& s) {
        s.WriteU32(kGhostReaderCount);
        s.WriteBits(kStartDrawIndex, kTypeBits);
        s.WriteU16(0xFEFF);
        s.WriteU16('!');
        s.WriteU16(0);
    });
    add("a frame start without its time",
        [](CBlockStream& s) { WriteFirstType(s, kStartDrawIndex, kStartDrawReaderName); });
    add("a blit of a sequence this program lacks", [](CBlockStream& s) {
        WriteSimpleBlitStart(s, "Ghost Tests/No Such Sequence");
        s.WriteU8(0);
        // 24 bits are a simple blit's full position and flip, 12 for x, 11 for y and 1 for the
        // mirror. The block is complete, and only the sequence name is wrong.
        s.WriteBits(100, 24);
    });
    add("a blit from an empty list", [](CBlockStream& s) {
        WriteFirstType(s, kSimpleBlitIndex, kSimpleBlitReaderName);
        s.WriteBit(false);
        s.WriteU32(0);
        s.WriteU8(0);
        s.WriteBits(100, 24);
    });
    add("a blit cut inside its position", [](CBlockStream& s) {
        WriteSimpleBlitStart(s, fixtures::kGhostBeads);
        s.WriteU8(0);
        // Only 4 of the 12 bits of x are written before the stream ends.
        s.WriteBits(5, 4);
    });
    add("a list item past its count", [](CBlockStream& s) {
        WriteFirstType(s, kSimpleBlitIndex, kSimpleBlitReaderName);
        s.WriteBit(false);
        s.WriteU32(3);
        // A range of 0..2 takes two bits, and two bits can also hold 3, so an index past the list
        // can really appear in a stream.
        s.WriteBits(3, 2);  // item 3 of 0..2
        s.WriteString(fixtures::kGhostBeads);
        s.WriteU8(0);
        s.WriteBits(100, 24);
    });
    add("a thousand frames of no time", [](CBlockStream& s) {
        WriteFirstType(s, kStartDrawIndex, kStartDrawReaderName);
        s.WriteBits(0, kFrameTimeCoding.bits);
        for (int i = 0; i < 1000; ++i) {
            s.WriteU8(0);  // a new block starts on a new byte
            s.WriteBits(0, 0);
        }
    });
    // The fixed seed gives the same noise on every run, as the standard defines the output of
    // mt19937.
    std::mt19937 random(17);
    for (int i = 0; i < 20; ++i) {
        Bytes noise(64);
        for (std::uint8_t& byte : noise)
            byte = static_cast<std::uint8_t>(random());
        // Every second case gets the right reader count in front, so that its noise reaches the
        // code behind the count as well.
        if (i % 2 == 1)
            noise.insert(noise.begin(), {8, 0, 0, 0});
        cases.push_back({"noise", noise});
    }
    constexpr int kEnoughSteps = 10;
    for (const Case& c : cases) {
        // Every stream meets a new recorder and a zero count, so one case cannot hide or cause a
        // failure in the next.
        DestroyGhostRecorder();
        fixtures::GhostDoneRuns() = 0;
        PlayBytes(c.bytes);
        EXPECT_LT(PlayToEnd(kEnoughSteps), kEnoughSteps) << c.what;
        EXPECT_FALSE(GetGhostRecorder().IsPlaying()) << c.what;
        EXPECT_EQ(fixtures::GhostDoneRuns(), 1) << c.what;
        // Every third pixel in both directions is probed, about 53,000 per stream, which keeps the
        // scan short but still finds anything of bead size.
        for (std::int32_t y = 0; y < 600; y += 3)
            for (std::int32_t x = 0; x < 800; x += 3)
                ASSERT_EQ(fixtures::GhostBeadFrameOf(screen.GetPixel(x, y)), -1) << c.what;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(GhostStreamTest, JoggingPastEitherEndPlaysFromTheStartOrEndsOnTheNextDraw) {
    CGhostRecorder& recorder = GetGhostRecorder();
    recorder.StartRecording(false);
    constexpr int kFrames = 30;
    for (int k = 0; k < kFrames; ++k) {
        recorder.Update(1.0f / 60.0f);
        // Mouse k is at x = 10 * k, so the position read during playback tells which recorded
        // frame is showing.
        recorder.RecordMouse({static_cast<float>(10 * k), 0}, false, false);
        recorder.Draw();
    }
    recorder.StopRecording();
    const Bytes bytes = BytesOf(recorder.GetWriteStream());
    PlayBytes(bytes);
    for (int j = 0; j < 10; ++j)
        Step(1.0f / 60.0f);
    // Ten draws show frames 0 to 9, and frame 9 has x = 90. The tolerance of 1 covers the rounding
    // of the coded position.
    EXPECT_NEAR(recorder.GetGhostMousePosition().x, 90, 1);
    // Five seconds back is far more than the ten frames played, so the next draw shows the first
    // frame again and "When Done" has not run.
    recorder.JogByTime(-5);
    Step(1.0f / 60.0f);
    EXPECT_NEAR(recorder.GetGhostMousePosition().x, 0, 1);
    EXPECT_EQ(fixtures::GhostDoneRuns(), 0);
    recorder.JogByTime(60);
    // The recording lasts half a second, so the jog goes far past its end. The jog itself ends
    // nothing: the recorder still counts as playing until the next draw finds no more frames.
    EXPECT_TRUE(recorder.IsPlaying());
    Step(1.0f / 60.0f);
    EXPECT_FALSE(recorder.IsPlaying());
    EXPECT_EQ(fixtures::GhostDoneRuns(), 1);
}

}  // namespace
