/*
 * Plays the tutorial from the main menu to its closing screen and checks each lesson on the way.
 * For every lesson it waits for the screen, compares the words of two stages, lets the test player
 * fill the level and clicks on to the next. The small queries return -1, null or empty text when
 * there is no set, movie or stage, so a check on them fails without a crash. At the end the
 * player's profile has to show the wins.
 */
#include "support/module/tutorial_lessons.h"

#include <gtest/gtest.h>

#include "game/board/level_set.h"
#include "game/rules/game_manager.h"
#include "player/ghost_recorder.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/tutorials/tutorial_movie.h"

namespace fixtures {
namespace {

constexpr float kSecondsForALesson = 300;
// A stage of the lessons' words lasts this long before the next one shows.
constexpr int kSecondsPerStage = 6;
constexpr int kSecondsBeforeThePicture = 2;

}  // namespace

std::int32_t TutorialLessonsTest::LessonIndex() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    return set != nullptr ? set->GetCurrentLevelIndex() : -1;
}

std::string TutorialLessonsTest::CurrentSetName() {
    const auto index =
        static_cast<std::uint32_t>(CParvelGameManager::Get().GetCurrentLevelSetIndex());
    return std::string(GetLevelSetManager().GetName(index));
}

// Null both when no prop has this name and when the one that has it is of another class.
CPropTutorialMovie* TutorialLessonsTest::LessonWords() {
    return dynamic_cast<CPropTutorialMovie*>(Find("lesson"));
}

std::string TutorialLessonsTest::StageText() {
    CPropTutorialMovie* words = LessonWords();
    const CTutorialMovieStage* stage = words != nullptr ? words->GetCurrentStage() : nullptr;
    return stage != nullptr ? std::string(stage->GetText().GetText().View()) : std::string();
}

bool TutorialLessonsTest::WaitForAMove(std::optional<PieceMove>& move, float seconds) {
    // Looks before it runs a frame, so the move returned fits the board as it stands. Pass an
    // empty optional: a value already in it counts as a move while there is no glyph to fill.
    for (float waited = 0; waited < seconds; waited += 1.0f / kFramesPerSecond) {
        if (const auto glyph = FindGlyphToFill())
            move = ChoosePieceMove(*glyph);
        if (move)
            return true;
        Frame();
    }
    return false;
}

void TutorialLessonsTest::LearnEveryLesson(TestPlayer& player) {
    ASSERT_EQ(TopName(), "MenuMain");
    ClickOn("Tutorial");
    for (std::uint32_t lesson = 0; lesson < kLessons; ++lesson) {
        ASSERT_TRUE(FramesUntilTop("Tutorial", kSecondsForAScreen)) << lesson << TopName();
        Frames(kFramesToSettle);
        ASSERT_EQ(CurrentSetName(), kTutorialSet);
        ASSERT_EQ(LessonIndex(), static_cast<std::int32_t>(lesson));
        // The lesson's words show, and its demonstration plays over the board the player plays.
        const std::string firstWords = StageText();
        EXPECT_FALSE(firstWords.empty()) << lesson;
        CGhostRecorder& recorder = GetGhostRecorder();
        EXPECT_TRUE(recorder.IsPlaying()) << lesson;
        EXPECT_FALSE(recorder.IsPlayingInsteadOfGameplay()) << lesson;
        EXPECT_EQ(recorder.GetOwnerName().View(), kTutorialSet);
        const std::string name = "tutorial lesson " + std::to_string(lesson + 1);
        Frames(kFramesPerSecond * kSecondsBeforeThePicture);
        WriteScreenPicture(name + " stage 1");
        Frames(kFramesPerSecond * kSecondsPerStage);
        // By now 20 + 120 + 360 = 500 frames have run since the screen came up, about 8.3 seconds,
        // which is past the six of one stage.
        EXPECT_NE(StageText(), firstWords) << lesson;
        WriteScreenPicture(name + " stage 2");

        if (lesson == kTrashLesson) {
            // The piece is thrown away before the level is filled, while the lesson is still in
            // play. Only the belt item of the move is used.
            std::optional<PieceMove> move;
            ASSERT_TRUE(WaitForAMove(move, kSecondsToWaitForAPiece));
            EXPECT_TRUE(player.Trash(move->beltItem, PlaceOf("trash can")));
        }
        ASSERT_TRUE(player.FillLevel(kSecondsForALesson)) << lesson << ": " << player.Failure();
        ASSERT_TRUE(FramesUntilTop("TutorialLessonWon", kSecondsForTheReveal)) << TopName();
        if (lesson == 0)
            WriteScreenPicture("tutorial lesson learned");
        ClickOn("Next");
    }
    ASSERT_TRUE(FramesUntilTop("TutorialDone", kSecondsForAScreen)) << TopName();
    WriteScreenPicture("tutorial done");

    // Each lesson counts a win and the tutorial's closing entry is open, which the main menu
    // reads to stop offering the tutorial.
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    // The count must be exactly one, so the profile has to start without tutorial wins. Lessons
    // use entries 0 to 5, which makes kLessons, 6, the index of the closing entry.
    for (std::uint32_t lesson = 0; lesson < kLessons; ++lesson)
        EXPECT_EQ(profile->GetLevelStats(DString(kTutorialSet), lesson).successes, 1u) << lesson;
    EXPECT_TRUE(profile->GetLevelStats(DString(kTutorialSet), kLessons).IsNotLocked());
}

}  // namespace fixtures
