// A newcomer by the mouse alone: a player who studies the board and sets a piece no sooner than
// every twelve seconds, takes the pieces as the belt brings them, and now and then turns a piece
// the wrong way, drops one where the board refuses it or gives one back to the belt. Such a
// player learns the tutorial and wins each of the first levels of the first set, and in those
// levels never lets the trap come down to its countdown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/math/random.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/rules/parvel_trap.h"
#include "platform/clock.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/playfield_stack.h"
#include "props/transitions/burn_transition.h"
#include "support/game/test_player.h"
#include "support/module/tutorial_lessons.h"

namespace {

constexpr std::uint32_t kGameSeed = 0x5EED;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
constexpr float kNewcomersSecondsPerPiece = 12;
constexpr fixtures::NewcomerHabits kNewcomer{.secondsPerPiece = kNewcomersSecondsPerPiece,
                                             .wrongTurnEvery = 3,
                                             .refusedDropEvery = 4,
                                             .givenBackEvery = 5};
constexpr const char* kFirstSet = "Anubis";
constexpr std::uint32_t kFirstLevels = 3;
// Game time: a level played at a newcomer's pace.
constexpr float kSecondsForALevel = 1200;
constexpr float kPercent = 100;
constexpr float kTicksPerSecond = 1000;

class NewcomerByMouse : public fixtures::TutorialLessonsTest {
protected:
    void SetUp() override {
        TutorialLessonsTest::SetUp();
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
    }

    fixtures::TestPlayer Newcomer() {
        fixtures::TestPlayer player(*m_Events, [this] { FrameWatchingTheBelt(); });
        player.SetPace(fixtures::kHumanPace);
        player.SetNewcomerHabits(kNewcomer);
        return player;
    }

    // A frame of the game, in which the belt may fill and the trap's platform sink.
    void FrameWatchingTheBelt() {
        Frame();
        const CPlayfieldStack& stack = GetPlayfieldStack();
        if (const auto* belt = static_cast<const CPropParvelShapeConveyor*>(
                stack.FindPropByClass(CPropParvelShapeConveyor::SGetClassInfo())))
            m_FullestBelt = std::max(m_FullestBelt, belt->GetFullness());
        if (const auto* trap = static_cast<const CPropParvelTrap*>(
                stack.FindPropByClass(CPropParvelTrap::SGetClassInfo()))) {
            m_Grace = trap->GetGrace();
            m_DeepestTrap = std::max(m_DeepestTrap, trap->GetPlatformFraction());
            m_LongestCountdown = std::max(m_LongestCountdown, trap->GetClock());
            m_FramesDown = trap->GetPlatformFraction() >= 1.0f ? m_FramesDown + 1 : 0;
            m_LongestDown = std::max(m_LongestDown, m_FramesDown);
        }
    }

    // The newcomer played slowly and made each kind of mistake.
    static void ExpectANewcomersPlay(const fixtures::TestPlayer& player) {
        EXPECT_GE(player.GetShortestTimeBetweenPieces(), kNewcomersSecondsPerPiece);
        EXPECT_GT(player.GetWrongTurns(), 0u);
        EXPECT_GT(player.GetDropsRefused(), 0u);
        EXPECT_GT(player.GetPiecesPutBack(), 0u);
    }

    float m_FullestBelt = 0;
    float m_DeepestTrap = 0;
    float m_LongestCountdown = 0;
    float m_Grace = 0;
    // The frames the platform has stood at its bottom, and the most it stood there at a stretch.
    int m_FramesDown = 0;
    int m_LongestDown = 0;
};

class NewcomerLevelByMouse : public NewcomerByMouse,
                             public testing::WithParamInterface<std::uint32_t> {};

std::string LevelName(const testing::TestParamInfo<std::uint32_t>& info) {
    return std::string(kFirstSet) + "_" + std::to_string(info.param);
}

}  // namespace

TEST_F(NewcomerByMouse, LearnsEveryLessonOfTheTutorial) {
    NameNewPlayer("Tester");
    fixtures::TestPlayer player = Newcomer();
    ASSERT_NO_FATAL_FAILURE(LearnEveryLesson(player));
    ExpectANewcomersPlay(player);
}

// Each level is the first the newcomer plays in the set beyond those won before it, chosen on
// the map, and the trap never counts down. What is printed is the newcomer's margin: how full the
// belt came, how far the trap sank and how long at most it stood at its bottom, where it waits
// out the level's grace before it counts.
TEST_P(NewcomerLevelByMouse, WinsTheLevelWithoutTheTrapCountingDown) {
    const std::uint32_t level = GetParam();
    NameNewPlayer("Tester");
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    for (std::uint32_t won = 0; won < level; ++won) {
        profile->GetLevelStats(DString(kFirstSet), won).successes = 1;
        profile->GetLevelStats(DString(kFirstSet), won + 1).Unlock();
    }
    ClickOn("Map");
    ASSERT_TRUE(FramesUntilTop("MenuMap", kSecondsForAScreen)) << TopName();
    ClickOn((std::string(kFirstSet) + std::to_string(level + 1)).c_str());
    ClickOn("Play");
    ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
    ASSERT_EQ(CurrentLevelName(), std::string(kFirstSet) + " " + std::to_string(level));

    fixtures::TestPlayer player = Newcomer();
    const std::uint32_t startTicks = platform::Clock::GetTicks();
    ASSERT_TRUE(player.FillLevel(kSecondsForALevel))
        << player.Failure() << " on " << TopName() << " after " << player.GetPiecesPlaced()
        << " pieces";
    const float seconds =
        static_cast<float>(platform::Clock::GetTicks() - startTicks) / kTicksPerSecond;
    ASSERT_TRUE(FramesUntilWonOrEnding(kSecondsForTheReveal)) << TopName();
    EXPECT_EQ(TopName(), "LevelWon");
    std::printf(
        "%s %u won in %.0f s with %u pieces; the belt %.0f%% full, the trap %.0f%% down, "
        "at its bottom for %.1f s at most of its %.0f s of grace\n",
        kFirstSet, level, static_cast<double>(seconds), player.GetPiecesPlaced(),
        static_cast<double>(m_FullestBelt * kPercent),
        static_cast<double>(m_DeepestTrap * kPercent),
        static_cast<double>(m_LongestDown) / kFramesPerSecond, static_cast<double>(m_Grace));
    std::fflush(stdout);
    // The newcomer never heard the trap count down.
    EXPECT_EQ(m_LongestCountdown, 0.0f);
    ExpectANewcomersPlay(player);
}

INSTANTIATE_TEST_SUITE_P(FirstSet, NewcomerLevelByMouse, testing::Range(0u, kFirstLevels),
                         LevelName);
