/*
 * Records twelve frames of two gliding beads, a moving mouse and some sparks, then replays the
 * recorded bytes and compares what reaches the screen. RecordPlay drives the live props and keeps
 * a measured picture of each frame, RecordedBytes copies the stream out, and the tests feed it to
 * PlayBytes and measure the same halves again. The recorder, input state and game manager are
 * reached through global accessors, so leftovers such as held buttons, old sparks or a counted
 * "When Done" have to be cleared where a later check depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_state.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/game_manager.h"
#include "objects/streams/block_stream.h"
#include "player/ghost_recorder.h"
#include "props/particles/particle_plugin.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/player/ghost_fixture.h"
#include "support/props/particle_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

using fixtures::GhostBeadFrameOf;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kRecordedFrames = 12;
constexpr int kParticleFrame = 3;
// Where the two halves of the screen are split: one bead on each side.
constexpr std::int32_t kHalfWidth = 400;

// Angle and scale pass through std::to_string, which writes six decimals, so a scale of 1.5 stands
// in the layout text as 1.500000.
std::string BeadPiece(const char* name, int x, int y, float angle, float scale) {
    return "Set Piece=CPropFrameSequence\n{\nName=" + std::string(name) +
           "\nInitial Position=" + std::to_string(x) + "," + std::to_string(y) +
           "\nFrame Sequence=" + fixtures::kGhostBeads +
           "\nInitial Angle=" + std::to_string(angle) + "\nInitial Scale=" + std::to_string(scale) +
           "\nRecord For Ghost=1\nShould Animate=1\n}\n";
}

// What one half of a frame shows of the beads: where their pixels are and which frame.
struct HalfPicture {
    float centreX = 0;
    float centreY = 0;
    int pixels = 0;
    int frame = -1;  // the bead frame most of the pixels show
};

// Scans columns left up to but not including right, over 600 rows, and averages the coordinates of
// the pixels that GhostBeadFrameOf recognises. Every such pixel also votes for its bead frame, so
// a few odd pixels cannot decide the frame.
HalfPicture Measure(const CFrame& frame, std::int32_t left, std::int32_t right) {
    HalfPicture half;
    int votes[fixtures::kGhostBeadFrames] = {};
    double sumX = 0;
    double sumY = 0;
    for (std::int32_t y = 0; y < 600; ++y) {
        for (std::int32_t x = left; x < right; ++x) {
            const int bead = GhostBeadFrameOf(frame.GetPixel(x, y));
            if (bead < 0)
                continue;
            ++votes[bead];
            ++half.pixels;
            sumX += x;
            sumY += y;
        }
    }
    // With no bead pixels the centre would be a division by zero; the half is returned with zero
    // pixels and frame -1 instead.
    if (half.pixels == 0)
        return half;
    half.centreX = static_cast<float>(sumX / half.pixels);
    half.centreY = static_cast<float>(sumY / half.pixels);
    // The comparison is strict, so on a tie the lowest frame index wins.
    for (int i = 0; i < static_cast<int>(fixtures::kGhostBeadFrames); ++i)
        if (half.frame < 0 || votes[i] > votes[half.frame])
            half.frame = i;
    return half;
}

struct RecordedFrame {
    HalfPicture left;
    HalfPicture right;
    IntPoint mouse;
    bool leftButton = false;
};

class GhostReplayTest : public fixtures::GhostTest {
protected:
    // The base fixture is set up before anything is added to it. A failed ASSERT here makes
    // googletest skip the test body, so the tests can use both bead pointers without checking
    // them.
    void SetUp() override {
        GhostTest::SetUp();
        m_Particles = fixtures::AddParticleSystem("Ghost Tests/Sparks",
                                                  fixtures::MakeParticleSystem({5}, 0, 10));
        // Upright and unscaled on the left, turned and grown on the right.
        CPlayfieldLayout& layout =
            PushLayout("Ghost Tests/Play", BeadPiece("Upright", 150, 300, 0, 1) +
                                               BeadPiece("Turned", 600, 250, 30, 1.5f));
        m_Upright = layout.FindPropByName("Upright");
        m_Turned = layout.FindPropByName("Turned");
        ASSERT_NE(m_Upright, nullptr);
        ASSERT_NE(m_Turned, nullptr);
        m_Layout = &layout;
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    }
    void TearDown() override {
        // The input state is shared between tests, so no button may stay held for the next one.
        CInputState::Get().ClearButtons();
        GhostTest::TearDown();
    }

    // Plays the stretch: the beads glide by fractions of a pixel, the mouse moves and clicks,
    // and sparks start on the turned bead; the game manager reports the mouse.
    std::vector<RecordedFrame> RecordPlay() {
        std::vector<RecordedFrame> frames;
        CGhostRecorder& recorder = GetGhostRecorder();
        recorder.StartRecording(false);
        for (int k = 0; k < kRecordedFrames; ++k) {
            const float t = static_cast<float>(k);
            // By the last frame the left bead's position has reached x = 150 + 7.3 * 11 = 230.3
            // and the right one's x = 600 - 4.1 * 11 = 554.9. Neither crosses the split at 400, so
            // each half keeps measuring the same bead.
            m_Upright->SetCurrentPosition({150 + 7.3f * t, 300 - 2.6f * t});
            m_Turned->SetCurrentPosition({600 - 4.1f * t, 250 + 5.7f * t});
            RecordedFrame frame;
            frame.mouse = {100 + 13 * k, 500 - 9 * k};
            CInputState& input = CInputState::Get();
            input.SetMousePosition(frame.mouse.x, frame.mouse.y);
            // The button goes down at frame 5 and up at frame 8, so frames 5, 6 and 7 are recorded
            // as pressed.
            if (k == 5)
                input.PressButtons(CInputState::kLeft);
            else if (k == 8)
                input.ClearButtons();
            frame.leftButton = (input.GetMouseButtons() & CInputState::kLeft) != 0;
            // This runs after the input is set and before Step draws, so the mouse reported
            // belongs to the same frame as the picture measured below.
            CParvelGameManager::Get().Update(kStep);
            if (k == kParticleFrame) {
                (void)AttachParticleSystem(m_Turned, m_Particles);
                // The sparks start at the bead's position in frame 3: (600 - 12.3, 250 + 17.1) =
                // (587.7, 267.1).
                m_SparksAt = {600 - 4.1f * t, 250 + 5.7f * t};
            }
            Step(kStep);
            frame.left = Measure(screen, 0, kHalfWidth);
            frame.right = Measure(screen, kHalfWidth, 800);
            if (k == kParticleFrame + 1)
                (void)fixtures::WritePicture(screen, "ghost-recorded-frame");
            frames.push_back(frame);
        }
        recorder.StopRecording();
        return frames;
    }

    // Returns a copy, so the bytes stay as they are when the recorder is used again or destroyed.
    std::vector<std::uint8_t> RecordedBytes() {
        CBlockStream& stream = GetGhostRecorder().GetWriteStream();
        return {stream.GetBuffer(), stream.GetBuffer() + stream.GetSize()};
    }

    // Deletes from the front until the layer is empty. The layer must exist: each caller has run
    // RecordPlay first, which attaches the sparks.
    void DeleteSparks() {
        CPlayfieldLayer* layer = m_Layout->FindLayer("particles");
        while (layer->GetPropCount() > 0)
            layer->DeletePropAt(0);
    }

    // A layout without a particle layer counts as having no particles, so this can be asked before
    // any sparks have started.
    std::uint32_t ParticleProps() const {
        const CPlayfieldLayer* layer = m_Layout->FindLayer("particles");
        return layer != nullptr ? layer->GetPropCount() : 0;
    }

    CPlayfieldLayout* m_Layout = nullptr;
    CProp* m_Upright = nullptr;
    CProp* m_Turned = nullptr;
    ListIndex m_Particles = 0;
    // Written by RecordPlay, so it means nothing until that has run.
    FloatPoint m_SparksAt;
};

void ExpectSamePlace(const HalfPicture& replayed, const HalfPicture& recorded, int frame) {
    // An empty recorded half would make the comparison pointless. ASSERT leaves only this helper,
    // not the calling test, which goes on to its next check.
    ASSERT_GT(recorded.pixels, 0) << "recorded frame " << frame;
    EXPECT_EQ(replayed.frame, recorded.frame) << "frame " << frame;
    // Positions travel in steps of 0.39 and 0.59 pixels, the scale in steps of 2/15.
    EXPECT_NEAR(replayed.centreX, recorded.centreX, 1.0f) << "frame " << frame;
    EXPECT_NEAR(replayed.centreY, recorded.centreY, 1.0f) << "frame " << frame;
}

TEST_F(GhostReplayTest, RecordedPlayReplaysInPlaceOfGameplayWhereItWas) {
    const std::vector<RecordedFrame> recorded = RecordPlay();
    // The live sparks go; the replay starts its own.
    DeleteSparks();
    // At the corner a live bead that was still drawn would show at pixel (1, 1) and would also
    // pull the left half's centre away from the recorded one.
    m_Upright->SetCurrentPosition({0, 0});
    m_Turned->SetCurrentPosition({0, 0});
    PlayBytes(RecordedBytes());
    for (int j = 0; j < kRecordedFrames; ++j) {
        ASSERT_TRUE(GetGhostRecorder().IsPlaying()) << "draw " << j;
        Step(kStep);
        const RecordedFrame& want = recorded[j];
        // In place of gameplay the live beads (now at the corner) are not drawn.
        EXPECT_EQ(GhostBeadFrameOf(screen.GetPixel(1, 1)), -1);
        ExpectSamePlace(Measure(screen, 0, kHalfWidth), want.left, j);
        const HalfPicture right = Measure(screen, kHalfWidth, 800);
        ExpectSamePlace(right, want.right, j);
        // The turned bead at 1.5 replays at 1.6: about 14% more pixels.
        EXPECT_NEAR(right.pixels, want.right.pixels * 16.0f * 16.0f / 15.0f / 15.0f * 1.0f,
                    want.right.pixels * 0.25f);
        // The cursor is expected in red while the left button was held and in the fixture's colour
        // otherwise. It is probed one pixel in from the mouse position, and the mask leaves the
        // top byte out of the comparison.
        const ColorValue cursor =
            want.leftButton ? ColorValue(255, 0, 0) : fixtures::GhostMouseColour();
        EXPECT_EQ(screen.GetPixel(want.mouse.x + 1, want.mouse.y + 1) & 0x00FFFFFF,
                  cursor.GetPixel32() & 0x00FFFFFF)
            << "mouse of frame " << j;
        if (j == kParticleFrame + 1)
            (void)fixtures::WritePicture(screen, "ghost-replayed-frame");
        // The sparks start once, where they started in play.
        EXPECT_EQ(ParticleProps(), j >= kParticleFrame ? 1u : 0u) << "draw " << j;
    }
    const CProp* sparks = m_Layout->FindLayer("particles")->GetProp(0);
    ASSERT_NE(sparks, nullptr);
    FPoint at;
    sparks->GetCurrentPosition(at);
    // The tolerances are just over one step of the coded position, 0.39 across and 0.59 down.
    EXPECT_NEAR(at.x, m_SparksAt.x, 0.4f);
    EXPECT_NEAR(at.y, m_SparksAt.y, 0.6f);
    // The playback ends within the twelfth step itself; no extra step is needed to notice the end.
    EXPECT_FALSE(GetGhostRecorder().IsPlaying());
    EXPECT_EQ(fixtures::GhostDoneRuns(), 1);
}

TEST_F(GhostReplayTest, AtRateTwoEverySecondFrameShowsAndWhenDoneRunsOnce) {
    const std::vector<RecordedFrame> recorded = RecordPlay();
    PlayBytes(RecordedBytes());
    // At rate 2, draw j shows recorded frame 2 * j, so six draws show frames 0, 2, 4, 6, 8 and 10.
    GetGhostRecorder().SetPlaybackRate(2.0f);
    std::vector<int> shown;
    for (int j = 0; GetGhostRecorder().IsPlaying() && j < kRecordedFrames; ++j) {
        Step(kStep);
        shown.push_back(Measure(screen, 0, kHalfWidth).frame);
        EXPECT_NEAR(Measure(screen, 0, kHalfWidth).centreX, recorded[2 * j].left.centreX, 1.0f);
    }
    ASSERT_EQ(shown.size(), static_cast<size_t>(kRecordedFrames / 2));
    for (size_t j = 0; j < shown.size(); ++j)
        EXPECT_EQ(shown[j], recorded[2 * j].left.frame) << "draw " << j;
    EXPECT_EQ(fixtures::GhostDoneRuns(), 1);
    // One more step after the end must not run "When Done" a second time.
    Step(kStep);
    EXPECT_EQ(fixtures::GhostDoneRuns(), 1);
}

TEST_F(GhostReplayTest, RecordingWhilePlayingInPlaceTakesEachFrameOnceEvenWhenShownTwice) {
    const std::vector<RecordedFrame> recorded = RecordPlay();
    const std::vector<std::uint8_t> original = RecordedBytes();
    PlayBytes(original);
    CGhostRecorder& recorder = GetGhostRecorder();
    // At half rate the twelve frames take about 24 draws. The check below accepts 22 or more, and
    // the limit of 48 keeps a playback that never ends from hanging the test.
    recorder.SetPlaybackRate(0.5f);
    recorder.StartRecording(true);
    EXPECT_EQ(recorder.GetState(), GhostRecorderState::kPlayingInsteadAndRecording);
    EXPECT_GE(PlayToEnd(4 * kRecordedFrames), 2 * kRecordedFrames - 2);
    recorder.StopRecording();
    const std::vector<std::uint8_t> again = RecordedBytes();
    // Played back, the copy shows the recorded frames once each, as the first recording does.
    DeleteSparks();
    PlayBytes(again);
    for (int j = 0; j < kRecordedFrames; ++j) {
        ASSERT_TRUE(recorder.IsPlaying()) << "draw " << j;
        Step(kStep);
        ExpectSamePlace(Measure(screen, 0, kHalfWidth), recorded[j].left, j);
        ExpectSamePlace(Measure(screen, kHalfWidth, 800), recorded[j].right, j);
    }
    // The sparks of the live play and of the first replay were deleted before the copy was played,
    // so this one can only come from the copy.
    EXPECT_EQ(ParticleProps(), 1u);
    EXPECT_FALSE(recorder.IsPlaying());
}

TEST_F(GhostReplayTest, AnItemAddedToAListWhileRecordingOrPlayingKeepsTheStreamReadable) {
    CGhostRecorder& recorder = GetGhostRecorder();
    recorder.StartRecording(false);
    std::vector<HalfPicture> recorded;
    for (int k = 0; k < kRecordedFrames; ++k) {
        m_Upright->SetCurrentPosition({150 + 7.3f * static_cast<float>(k), 300});
        // A new asset halfway: every list's names are sent again from here.
        if (k == kRecordedFrames / 2)
            (void)GetSequenceLibrary().NotifyItemAdded(0);
        Step(kStep);
        recorded.push_back(Measure(screen, 0, kHalfWidth));
    }
    recorder.StopRecording();
    const std::vector<std::uint8_t> bytes = RecordedBytes();
    PlayBytes(bytes);
    for (int j = 0; j < kRecordedFrames; ++j) {
        ASSERT_TRUE(recorder.IsPlaying()) << "draw " << j;
        // And one while the recording plays.
        if (j == 3)
            (void)GetSequenceLibrary().NotifyItemAdded(0);
        Step(kStep);
        ExpectSamePlace(Measure(screen, 0, kHalfWidth), recorded[j], j);
        // The turned bead never moves in this test, so it is enough that it is still drawn after
        // the names were sent again.
        EXPECT_GT(Measure(screen, kHalfWidth, 800).pixels, 0) << "draw " << j;
    }
    EXPECT_FALSE(recorder.IsPlaying());
    EXPECT_EQ(fixtures::GhostDoneRuns(), 1);
}

// Plays every proper prefix of a recording, from zero bytes to one byte short of the whole. The
// checks are ASSERTs so that the first bad length stops the loop and is named in the output.
TEST_F(GhostReplayTest, EveryTruncationOfARecordingEndsCleanly) {
    (void)RecordPlay();
    const std::vector<std::uint8_t> bytes = RecordedBytes();
    ASSERT_GT(bytes.size(), 100u);
    constexpr int kEnoughSteps = 2 * kRecordedFrames;
    for (size_t size = 0; size < bytes.size(); ++size) {
        // Each length starts with a new recorder, no sparks and a zero count, so the checks below
        // see this playback alone.
        DestroyGhostRecorder();
        DeleteSparks();
        fixtures::GhostDoneRuns() = 0;
        PlayBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)});
        ASSERT_LT(PlayToEnd(kEnoughSteps), kEnoughSteps) << size << " bytes";
        ASSERT_EQ(fixtures::GhostDoneRuns(), 1) << size << " bytes";
        // A cut before the spawn block leaves no sparks and a later cut leaves one; two would mean
        // that the spawn ran twice.
        ASSERT_LE(ParticleProps(), 1u) << size << " bytes";
    }
    EXPECT_TRUE(messages.empty());
}

}  // namespace
