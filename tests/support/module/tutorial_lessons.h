#pragma once

// The shipped game's tutorial as a new player takes it: from the main menu's Tutorial through
// every lesson, each filled by the test player while the lesson's words change and its
// demonstration plays over the live board, to the screen that leads on to the campaign. The
// tutorial's own tests and the campaign's long run share it.

#include <cstdint>
#include <optional>
#include <string>

#include "support/game/test_player.h"
#include "support/module/shipped_game.h"

class CPropTutorialMovie;

namespace fixtures {

class TutorialLessonsTest : public ShippedGameTest {
protected:
    static constexpr const char* kTutorialSet = "Tutorial";
    static constexpr std::uint32_t kLessons = 6;
    static constexpr std::uint32_t kTrashLesson = 5;
    static constexpr int kSecondsForAScreen = 10;
    static constexpr int kSecondsForTheReveal = 60;
    static constexpr float kSecondsToWaitForAPiece = 20;

    // The lesson in progress within the current set, or -1.
    static std::int32_t LessonIndex();
    static std::string CurrentSetName();
    static CPropTutorialMovie* LessonWords();
    // The words of the lesson's stage that shows now.
    static std::string StageText();

    // Runs the game until the test player has a move, for at most the seconds.
    bool WaitForAMove(std::optional<PieceMove>& move, float seconds);

    // From the main menu, clicks Tutorial and learns every lesson with the player (throwing a
    // piece away in the lesson of the trash can), leaving the tutorial's last screen on top;
    // each lesson counts a win and the tutorial's closing entry opens. Pictures of the screens
    // are written along the way.
    void LearnEveryLesson(TestPlayer& player);
};

}  // namespace fixtures
