// The tutorial of the shipped game by the mouse alone: a new player takes it from the main menu
// and learns every lesson, each filled by the test player at a person's pace while the lesson's
// demonstration plays over the live board, and is led on to the campaign. The demonstrations
// themselves are the test player's play recorded by the ghost recorder; the second test records
// them again and, when PARVEL_TUTORIAL_RECORDINGS names a folder, writes them there
// (scripts/make-tutorial-recordings keeps them as the shipped ones).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_services.h"
#include "foundation/math/random.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_trap.h"
#include "objects/streams/block_stream.h"
#include "player/ghost_recorder.h"
#include "player/ghost_recording.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/playfield_stack.h"
#include "props/transitions/burn_transition.h"
#include "support/game/test_player.h"
#include "support/game_folder.h"
#include "support/module/tutorial_lessons.h"

namespace {

constexpr std::uint32_t kGameSeed = 0x7070;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
// A demonstration shows a few pieces set, slowly enough to follow.
constexpr float kDemonstrationPace = 0.8f;
constexpr std::uint32_t kPiecesShown = 2;
constexpr std::uint32_t kTriesPerPieceShown = 4;
// The mallets crush a piece thrown into the trash can within this many gestures.
constexpr float kGesturesForTheMallets = 3;
// Between the belt and the board, where the pale hand passes over the frozen background on its
// way from a piece to the glyph and nothing else moves.
constexpr int kHandsWayLeft = 100;
constexpr int kHandsWayRight = 146;
constexpr int kHandsWayTop = 24;
constexpr int kHandsWayBottom = 110;
constexpr int kBytesPerPixel = 4;
constexpr int kColourBytes = 3;  // the fourth byte of a screen pixel means nothing
// What the frozen background gives back where the hand was lies within a few steps of each colour
// of what was drawn there first; the pale hand is far brighter than the sand.
constexpr int kColourTolerance = 32;
constexpr const char* kRecordingsFolderVariable = "PARVEL_TUTORIAL_RECORDINGS";
constexpr const char* kRecordingsFolder = "Data/Resources/Recordings";

class TutorialByMouse : public fixtures::TutorialLessonsTest {
protected:
    void SetUp() override {
        TutorialLessonsTest::SetUp();
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
    }

    // The bytes of the screen's rows over the hand's way between the belt and the board.
    static std::vector<std::uint8_t> HandsWay() {
        std::vector<std::uint8_t> bytes;
        CFrame* screen = GetShellScreen().Lock();
        if (screen == nullptr)
            return bytes;
        for (int y = kHandsWayTop; y < kHandsWayBottom; ++y) {
            const std::uint8_t* row = screen->GetPixels() + y * screen->GetPitch();
            bytes.insert(bytes.end(), row + kHandsWayLeft * kBytesPerPixel,
                         row + kHandsWayRight * kBytesPerPixel);
        }
        GetShellScreen().Unlock();
        return bytes;
    }

    static std::size_t CountChangedPixels(const std::vector<std::uint8_t>& before,
                                          const std::vector<std::uint8_t>& after) {
        std::size_t changed = 0;
        for (std::size_t pixel = 0; pixel + kBytesPerPixel <= std::min(before.size(), after.size());
             pixel += kBytesPerPixel) {
            bool differs = false;
            for (int byte = 0; byte < kColourBytes; ++byte)
                differs |= std::abs(before[pixel + byte] - after[pixel + byte]) > kColourTolerance;
            changed += differs ? 1 : 0;
        }
        return changed;
    }

    static std::string RecordingName(std::uint32_t lesson) {
        return "Tutorial-" + std::to_string(lesson + 1);
    }

    // What the lesson demonstrates: a piece or two set on the glyph, or one thrown away.
    void Demonstrate(std::uint32_t lesson, fixtures::TestPlayer& hand) {
        if (lesson == kTrashLesson) {
            std::optional<fixtures::PieceMove> move;
            ASSERT_TRUE(WaitForAMove(move, kSecondsToWaitForAPiece));
            ASSERT_NE(move->beltItem, fixtures::PieceMove::kHeldPiece);
            EXPECT_TRUE(hand.Trash(move->beltItem, PlaceOf("trash can")));
            hand.Frames(kDemonstrationPace * kGesturesForTheMallets);
            return;
        }
        std::uint32_t placed = 0;
        for (std::uint32_t tries = 0;
             placed < kPiecesShown && tries < kPiecesShown * kTriesPerPieceShown; ++tries) {
            std::optional<fixtures::PieceMove> move;
            ASSERT_TRUE(WaitForAMove(move, kSecondsToWaitForAPiece)) << "lesson " << lesson;
            if (hand.Play(*move))
                ++placed;
        }
        EXPECT_EQ(placed, kPiecesShown) << "lesson " << lesson;
    }
};

}  // namespace

TEST_F(TutorialByMouse, ANewPlayerLearnsEveryLessonAndIsLedToTheCampaign) {
    NameNewPlayer("Tester");
    ASSERT_EQ(TopName(), "MenuMain");
    WriteScreenPicture("tutorial main menu");
    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    player.SetPace(fixtures::kHumanPace);
    ASSERT_NO_FATAL_FAILURE(LearnEveryLesson(player));
    EXPECT_GE(player.GetShortestTimeBetweenPieces(), fixtures::kHumanSecondsPerPiece);

    ClickOn("Play");
    ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
    EXPECT_EQ(CurrentSetName(), "Anubis");
    EXPECT_EQ(LessonIndex(), 0);
}

// A new player is offered the tutorial next: its pictures are read ahead, a share a pass, while
// the name is entered and the main menu shows, not in the pass that enters the tutorial; the
// background is made 32-bit there too, as its first draw would make it, and the board's
// pictures, which give the board its size, are read with them.
TEST_F(TutorialByMouse, ItsPicturesAreReadAheadForANewPlayer) {
    CSequenceLibrary& sequences = GetSequenceLibrary();
    const int background = sequences.Find("Play Background");
    const int board = sequences.Find("Board");
    ASSERT_GE(background, 0);
    ASSERT_GT(board, 0);
    const auto index = static_cast<std::uint32_t>(background);
    const auto drawable = [&] {
        if (!sequences.IsReadWhole(index) ||
            !sequences.IsReadWhole(static_cast<std::uint32_t>(board)))
            return false;
        const CSequence* sequence = sequences.GetByIndex(index);
        return sequence != nullptr && sequence->GetFrameCount() > 0 &&
               sequence->GetFrame(0)->GetBitsPerPixel() == 32;
    };
    NameNewPlayer("Tester");
    ASSERT_EQ(TopName(), "MenuMain");
    for (int pass = 0; pass < kFramesPerSecond && !drawable(); ++pass)
        Frame();
    EXPECT_TRUE(drawable());
    EXPECT_EQ(TopName(), "MenuMain");
}

// Each lesson's demonstration is recorded from the test player's play at a hand's pace, and the
// recording plays back over the live board for as long as the play lasted, leaving nothing behind
// where the pale hand went.
TEST_F(TutorialByMouse, RecordsEachLessonsDemonstrationFromTheTestPlayersPlay) {
    NameNewPlayer("Tester");
    ClickOn("Tutorial");
    const char* keep = std::getenv(kRecordingsFolderVariable);
    fixtures::TestPlayer hand(*m_Events, [this] { Frame(); });
    hand.SetPace(kDemonstrationPace);
    CGhostRecorder& recorder = GetGhostRecorder();
    for (std::uint32_t lesson = 0; lesson < kLessons; ++lesson) {
        ASSERT_TRUE(FramesUntilTop("Tutorial", kSecondsForAScreen)) << lesson << TopName();
        Frames(kFramesToSettle);
        ASSERT_EQ(LessonIndex(), static_cast<std::int32_t>(lesson));
        recorder.StopPlayback();
        recorder.StartRecording(true);
        Demonstrate(lesson, hand);
        recorder.StopRecording();

        CGhostRecording* recording =
            GetGhostRecordingLibrary().GetByName(RecordingName(lesson).c_str());
        ASSERT_NE(recording, nullptr) << RecordingName(lesson);
        CBlockStream& written = recorder.GetWriteStream();
        ASSERT_GT(written.GetSize(), 0u);
        recording->SetRecordingTime(recorder.GetRecordingTime());
        recording->SetPlayfield(
            static_cast<std::uint32_t>(GetPlayfieldStack().GetBaseLayoutIndex()));
        ASSERT_TRUE(recording->SetRecording(written.GetBuffer(), written.GetSize()));

        // Played back, the demonstration lasts as long as the play did.
        const std::vector<std::uint8_t> bare = HandsWay();
        ASSERT_FALSE(bare.empty());
        ClickOn("Show Me");
        ASSERT_TRUE(recorder.IsPlaying());
        int frames = 0;
        for (; recorder.IsPlaying() && frames < kSecondsToWaitForAPiece * 4 * kFramesPerSecond;
             ++frames)
            Frame();
        EXPECT_NEAR(static_cast<float>(frames) / kFramesPerSecond, recording->GetRecordingTime(),
                    1.0f)
            << lesson;
        Frames(kFramesToSettle);
        EXPECT_EQ(CountChangedPixels(bare, HandsWay()), 0u) << lesson;
        if (keep != nullptr) {
            std::error_code error;
            const std::string file = RecordingName(lesson) + ".Ghost";
            std::filesystem::copy_file(fixtures::GetGamePath(kRecordingsFolder) + "/" + file,
                                       std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing, error);
            EXPECT_FALSE(error) << error.message();
        }
        ClickOn("Skip");
    }
    EXPECT_EQ(TopName(), "TutorialDone");
}

// A lesson waits for the learner: left alone far longer than its belt takes to fill, the lesson
// of turning never fires its trap, and is learned when the learner comes back to it.
TEST_F(TutorialByMouse, ALessonLeftAloneWaitsForTheLearner) {
    constexpr int kSecondsLeftAlone = 180;
    NameNewPlayer("Tester");
    ClickOn("Tutorial");
    ASSERT_TRUE(FramesUntilTop("Tutorial", kSecondsForAScreen)) << TopName();
    ClickOn("Skip");
    Frames(kFramesToSettle);
    ASSERT_EQ(LessonIndex(), 1);
    Frames(kSecondsLeftAlone * kFramesPerSecond);
    EXPECT_EQ(TopName(), "Tutorial");
    const auto* trap = static_cast<const CPropParvelTrap*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelTrap::SGetClassInfo()));
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->GetPlatformFraction(), 1.0f) << "the belt never filled";
    EXPECT_FALSE(trap->HasBegunFire());

    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    player.SetPace(fixtures::kHumanPace);
    ASSERT_TRUE(player.FillLevel(kSecondsToWaitForAPiece * 4)) << player.Failure();
    EXPECT_TRUE(FramesUntilTop("TutorialLessonWon", kSecondsForTheReveal)) << TopName();
}

// The main menu's Tutorial starts at the first lesson not yet learned (a lesson skipped is not
// learned), or at the first once all are; "Back" leads to the lessons before, down to the first.
TEST_F(TutorialByMouse, StartsAtTheFirstLessonNotLearnedAndGoesBackToLearnedOnes) {
    NameNewPlayer("Tester");
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    auto learn = [&](std::uint32_t lesson) {
        profile->GetLevelStats(DString(kTutorialSet), lesson).successes = 1;
        profile->GetLevelStats(DString(kTutorialSet), lesson + 1).Unlock();
    };
    auto startTutorial = [&] {
        ASSERT_TRUE(FramesUntilTop("MenuMain", kSecondsForAScreen)) << TopName();
        ClickOn("Tutorial");
        ASSERT_TRUE(FramesUntilTop("Tutorial", kSecondsForAScreen)) << TopName();
        Frames(kFramesToSettle);
    };
    // Lessons learned one after another (from nothing learned), and where the Tutorial starts.
    const std::pair<std::vector<std::uint32_t>, std::int32_t> cases[] = {
        {{}, 0}, {{1}, 0}, {{0}, 2}, {{2, 3, 4}, 5}, {{5}, 0}};
    for (const auto& [learned, start] : cases) {
        for (std::uint32_t lesson : learned)
            learn(lesson);
        ASSERT_NO_FATAL_FAILURE(startTutorial());
        EXPECT_EQ(LessonIndex(), start) << "after learning " << learned.size() << " more";
        ClickOn("Leave");
    }

    ASSERT_NO_FATAL_FAILURE(startTutorial());
    ClickOn("Skip");
    ClickOn("Skip");
    Frames(kFramesToSettle);
    ASSERT_EQ(LessonIndex(), 2);
    for (std::int32_t lesson : {1, 0, 0}) {
        ClickOn("Back");
        Frames(kFramesToSettle);
        EXPECT_EQ(TopName(), "Tutorial");
        EXPECT_EQ(LessonIndex(), lesson);
    }
}
