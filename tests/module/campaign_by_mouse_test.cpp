// The shipped game won by the mouse alone, at a person's pace of no more than a piece in three
// seconds: a new player types a name on the first screen, takes the tutorial from the main menu,
// and plays every level the campaign offers in its order, each filled by the test player and left
// through the won screen (and the endings after "Tutankhamun" and the bonus sets), going on with
// Next Level within a stretch (the levels of one set that follow each other) and choosing the next
// stretch's first level on the map. The long run is that whole journey in one go, once for each
// seed that PARVEL_CAMPAIGN_SEEDS lists (none by default; scripts/campaign-long-run gives
// several). CI plays the campaign a stretch at a time with one seed, each from a profile that has
// won the levels before it, so that the stretches run side by side; the tutorial's own test
// covers the journey's first part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_services.h"
#include "foundation/math/random.h"
#include "frames/frame.h"
#include "game/board/level_set.h"
#include "game/board/parvel_shape.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_trap.h"
#include "pixels/color_value.h"
#include "platform/clock.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/playfield_stack.h"
#include "props/transitions/burn_transition.h"
#include "support/game/test_player.h"
#include "support/module/campaign_order.h"
#include "support/module/tutorial_lessons.h"

namespace {

constexpr std::uint32_t kGameSeed = 0x5EED;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
constexpr const char* kLongRunSeedsVariable = "PARVEL_CAMPAIGN_SEEDS";
// Game time: a level played.
constexpr float kSecondsForALevel = 600;
constexpr float kPercent = 100;
constexpr float kTicksPerSecond = 1000;

using fixtures::CampaignLevel;
using fixtures::kCampaign;
using fixtures::NameOf;
using fixtures::StoneOf;

constexpr const char* kSets[] = {"Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"};

// The ending shown over the won screen of the campaign's last level of a set, where the set has
// one.
struct SetEnding {
    const char* set;
    const char* ending;
};
constexpr SetEnding kEndings[] = {{"Tutankhamun", "EndingTutankhamun"}, {"Bonus2", "EndingBonus"}};

const char* EndingAfter(std::size_t level) {
    for (const SetEnding& ending : kEndings) {
        if (std::string_view(kCampaign[level].set) != ending.set)
            continue;
        for (std::size_t later = level + 1; later < std::size(kCampaign); ++later)
            if (std::string_view(kCampaign[later].set) == ending.set)
                return nullptr;
        return ending.ending;
    }
    return nullptr;
}

// A stretch of the campaign: the levels [begin, end) of one set, played one after the other.
struct Stretch {
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<Stretch> CampaignStretches() {
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < std::size(kCampaign); ++i)
        if (stretches.empty() ||
            std::string_view(kCampaign[i].set) != kCampaign[stretches.back().begin].set)
            stretches.push_back({i, i + 1});
        else
            stretches.back().end = i + 1;
    return stretches;
}

std::string StretchName(const testing::TestParamInfo<Stretch>& info) {
    const CampaignLevel& first = kCampaign[info.param.begin];
    const CampaignLevel& last = kCampaign[info.param.end - 1];
    return std::string(first.set) + "_" + std::to_string(first.level) + "To" +
           std::to_string(last.level);
}

// The long run's seeds, as PARVEL_CAMPAIGN_SEEDS lists them ("0x5EED 1 2"); none when unset.
std::vector<std::uint32_t> LongRunSeeds() {
    std::vector<std::uint32_t> seeds;
    const char* text = std::getenv(kLongRunSeedsVariable);
    for (char* end = nullptr; text != nullptr && *text != 0; text = end) {
        const unsigned long seed = std::strtoul(text, &end, 0);
        if (end == text)
            break;
        seeds.push_back(static_cast<std::uint32_t>(seed));
    }
    return seeds;
}

std::string SeedName(const testing::TestParamInfo<std::uint32_t>& info) {
    return "Seed" + std::to_string(info.param);
}

// The screen's pixels in the square around the point.
std::vector<std::uint32_t> PixelsAround(const IntPoint& point) {
    constexpr int kReach = 30;
    std::vector<std::uint32_t> pixels;
    CFrame* screen = GetShellScreen().Lock();
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr)
        return pixels;
    ColorValue colour;
    for (int y = point.y - kReach; y < point.y + kReach; ++y)
        for (int x = point.x - kReach; x < point.x + kReach; ++x)
            pixels.push_back(screen->GetPixelColor(x, y, colour)
                                 ? (std::uint32_t{colour.GetRed()} << 16) |
                                       (std::uint32_t{colour.GetGreen()} << 8) | colour.GetBlue()
                                 : 0);
    GetShellScreen().Unlock();
    return pixels;
}

std::size_t CountDifferences(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        differ += a[i] != b[i] ? 1 : 0;
    return differ;
}

class CampaignByMouse : public fixtures::TutorialLessonsTest {
protected:
    void SetUp() override {
        TutorialLessonsTest::SetUp();
        // The belt's pieces and the effects come out the same every run.
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
    }

    // What winning a level leaves in the profile: a success, and the next level open.
    static void RecordWin(CPlayerProfile& profile, const CampaignLevel& level) {
        profile.GetLevelStats(DString(level.set), level.level).successes = 1;
        profile.GetLevelStats(DString(level.set), level.level + 1).Unlock();
    }

    // A frame of the game, in which the trap's platform may sink nearer to its fall.
    void FrameWatchingTheTrap() {
        Frame();
        if (const auto* trap = static_cast<const CPropParvelTrap*>(
                GetPlayfieldStack().FindPropByClass(CPropParvelTrap::SGetClassInfo()))) {
            m_DeepestTrap = std::max(m_DeepestTrap, trap->GetPlatformFraction());
            m_LongestCountdown = std::max(m_LongestCountdown, trap->GetClock());
        }
    }

    // A player at a person's pace, whose frames watch the trap.
    fixtures::TestPlayer HumanPlayer() {
        fixtures::TestPlayer player(*m_Events, [this] { FrameWatchingTheTrap(); });
        player.SetPace(fixtures::kHumanPace);
        return player;
    }

    // The map is on top, and its falcon stands on the campaign's level, the one it plays next.
    void ExpectTheMapAt(const CampaignLevel& level) {
        ASSERT_TRUE(FramesUntilTop("MenuMap", kSecondsForAScreen)) << TopName();
        EXPECT_EQ(CurrentLevelName(), NameOf(level));
        EXPECT_EQ(PlaceOf("falcon"), PlaceOf(StoneOf(level).c_str())) << StoneOf(level);
    }

    // From the map, the stretch's first level is chosen as a player chooses it, with a click on
    // its stone, and played.
    void EnterFromTheMap(const Stretch& stretch) {
        const CampaignLevel& first = kCampaign[stretch.begin];
        ASSERT_NO_FATAL_FAILURE(ExpectTheMapAt(first));
        ClickOn(StoneOf(first).c_str());
        ClickOn("Play");
    }

    // Plays the stretch from its first level's play screen at a person's pace, each level filled
    // by the player and left through the won screen: Next Level goes on within the set, and after
    // the stretch's last level Map leads to where the next one is chosen. Each level won is
    // printed with its time, its pieces, how far the trap came down and how long it counted.
    void PlayStretch(fixtures::TestPlayer& player, const Stretch& stretch) {
        CPlayerProfile* profile = GetCurrentPlayerProfile();
        ASSERT_NE(profile, nullptr);
        std::vector<std::string> played;
        std::vector<std::string> expected;
        std::vector<std::string> endings;
        std::vector<std::string> expectedEndings;
        for (std::size_t level = stretch.begin; level < stretch.end; ++level) {
            const CampaignLevel& playing = kCampaign[level];
            expected.push_back(NameOf(playing));
            ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
            played.push_back(CurrentLevelName());
            const std::uint32_t piecesBefore = player.GetPiecesPlaced();
            m_DeepestTrap = 0;
            m_LongestCountdown = 0;
            const std::uint32_t startTicks = platform::Clock::GetTicks();
            ASSERT_TRUE(player.FillLevel(kSecondsForALevel))
                << played.back() << ": " << player.Failure() << " on " << TopName();
            const float secondsPlayed =
                static_cast<float>(platform::Clock::GetTicks() - startTicks) / kTicksPerSecond;
            if (const char* ending = EndingAfter(level))
                expectedEndings.push_back(ending);
            ASSERT_TRUE(FramesUntilWonOrEnding(kSecondsForTheReveal))
                << played.back() << " ends on " << TopName();
            if (TopName() != "LevelWon") {
                endings.push_back(TopName());
                ClickOn("Onward");
            }
            ASSERT_EQ(TopName(), "LevelWon") << played.back();
            // By the game's clock, the play took at least a person's time for each piece after
            // the first.
            const std::uint32_t pieces = player.GetPiecesPlaced() - piecesBefore;
            ASSERT_GT(pieces, 0u) << played.back();
            EXPECT_GE(secondsPlayed,
                      static_cast<float>(pieces - 1) * fixtures::kHumanSecondsPerPiece)
                << played.back() << ": " << pieces << " pieces";
            std::printf(
                "%-16s won in %5.0f s with %3u pieces, the trap %3.0f%% down, %4.1f s counted\n",
                played.back().c_str(), static_cast<double>(secondsPlayed), pieces,
                static_cast<double>(m_DeepestTrap * kPercent),
                static_cast<double>(m_LongestCountdown));
            std::fflush(stdout);
            ClickOn(level + 1 < stretch.end ? "Next Level" : "Map");
        }
        EXPECT_EQ(played, expected);
        // "Tutankhamun" and the bonus sets each end on their own ending, over the won screen.
        EXPECT_EQ(endings, expectedEndings);
        // Each level played counts one win and opens the one after it, for the last of a set its
        // closing entry.
        for (std::size_t level = stretch.begin; level < stretch.end; ++level) {
            const CampaignLevel& won = kCampaign[level];
            EXPECT_EQ(profile->GetLevelStats(DString(won.set), won.level).successes, 1u)
                << NameOf(won);
            EXPECT_TRUE(profile->GetLevelStats(DString(won.set), won.level + 1).IsNotLocked())
                << NameOf(won);
        }
        // Nowhere did the player set two pieces less than a person's time apart.
        EXPECT_GE(player.GetShortestTimeBetweenPieces(), fixtures::kHumanSecondsPerPiece);
    }

    // In the level being played: how far the trap's platform sank, from 0 to 1 where it counts
    // down to its fire, and the longest it counted.
    float m_DeepestTrap = 0;
    float m_LongestCountdown = 0;
};

class CampaignStretchByMouse : public CampaignByMouse,
                               public testing::WithParamInterface<Stretch> {};

class CampaignLongRun : public CampaignByMouse,
                        public testing::WithParamInterface<std::uint32_t> {};

}  // namespace

// A new player who has won the campaign's levels before the stretch goes from the main menu to
// the map, and plays the stretch from there as the long run does.
TEST_P(CampaignStretchByMouse, WinsTheStretchAfterTheLevelsBeforeIt) {
    const Stretch stretch = GetParam();
    NameNewPlayer("Tester");
    ASSERT_EQ(TopName(), "MenuMain");
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    for (std::size_t level = 0; level < stretch.begin; ++level)
        RecordWin(*profile, kCampaign[level]);
    ClickOn("Map");
    ASSERT_NO_FATAL_FAILURE(EnterFromTheMap(stretch));
    fixtures::TestPlayer player = HumanPlayer();
    ASSERT_NO_FATAL_FAILURE(PlayStretch(player, stretch));
    // The map shows the level the campaign plays next, as the next stretch begins there.
    if (stretch.end < std::size(kCampaign))
        ExpectTheMapAt(kCampaign[stretch.end]);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignStretchByMouse, testing::ValuesIn(CampaignStretches()),
                         StretchName);

// The long run, the whole journey of a new player in one go: a name typed on a new profile, the
// tutorial taken from the main menu, its last screen's Play to the campaign's first level, then
// every stretch of the campaign through the map, both endings on the way, and every set finished
// at the end. The game time of the whole is printed.
TEST_P(CampaignLongRun, ANewPlayerTakesTheTutorialAndWinsTheWholeCampaign) {
    GetRandom().Seed(GetParam());
    const std::uint32_t start = platform::Clock::GetTicks();
    NameNewPlayer("Tester");
    fixtures::TestPlayer player = HumanPlayer();
    ASSERT_NO_FATAL_FAILURE(LearnEveryLesson(player));
    ClickOn("Play");
    const std::vector<Stretch> stretches = CampaignStretches();
    for (const Stretch& stretch : stretches) {
        if (stretch.begin > 0) {
            ASSERT_NO_FATAL_FAILURE(EnterFromTheMap(stretch));
        }
        ASSERT_NO_FATAL_FAILURE(PlayStretch(player, stretch));
    }
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    for (const char* name : kSets) {
        const CPropParvelLevelSet* set = GetLevelSetManager().GetByName(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_TRUE(profile->GetLevelStats(DString(name), set->GetLevelCount() - 1).IsNotLocked())
            << name;
    }
    EXPECT_GE(player.GetShortestTimeBetweenPieces(), fixtures::kHumanSecondsPerPiece);
    std::printf(
        "seed %u: the journey took %.0f s of game time; %u pieces, the nearest %.2f s apart\n",
        GetParam(), (platform::Clock::GetTicks() - start) / double{kTicksPerSecond},
        player.GetPiecesPlaced(), static_cast<double>(player.GetShortestTimeBetweenPieces()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, CampaignLongRun, testing::ValuesIn(LongRunSeeds()), SeedName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CampaignLongRun);

// The game draws its own pointer: the cursor over the menus, and in play the piece it holds,
// which leaves nothing behind where it was.
TEST_F(CampaignByMouse, ThePointerShowsTheCursorAndThenTheHeldPiece) {
    constexpr std::size_t kCursorPixels = 20;
    constexpr std::size_t kPiecePixels = 200;
    // A plain stretch of sand on the first screen, and of the board beside the first glyph.
    const IntPoint sand{120, 540};
    const IntPoint board{200, 480};
    const IntPoint elsewhere{620, 480};
    // The belt's foot, where no piece has come down yet.
    const IntPoint beltFoot{55, 460};
    MoveTo({700, 540});
    Frames(kFramesToSettle);
    const std::vector<std::uint32_t> bare = PixelsAround(sand);
    MoveTo(sand);
    Frames(kFramesToSettle);
    EXPECT_GT(CountDifferences(bare, PixelsAround(sand)), kCursorPixels);

    m_Events->TypeText("Tester");
    ClickOn("OK");
    ClickOn("Play");
    ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
    MoveTo(elsewhere);
    Frames(kFramesToSettle);
    const std::vector<std::uint32_t> emptyBelt = PixelsAround(beltFoot);
    MoveTo(board);
    Frames(kFramesToSettle);
    const std::vector<std::uint32_t> cursor = PixelsAround(board);
    CLevelInProgress& live = GetLevelInProgress();
    for (int frame = 0; frame < kSecondsForAScreen * kFramesPerSecond && live.conveyor.Count() == 0;
         ++frame)
        Frame();
    ASSERT_GT(live.conveyor.Count(), 0u);
    Frames(kFramesPerSecond);
    FPoint at;
    live.conveyor[0]->GetShape()->GetCurrentPosition(at);
    Click({static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)});
    ASSERT_NE(live.shapeOnSystemMouse, nullptr);
    MoveTo(board);
    Frames(kFramesToSettle);
    EXPECT_GT(CountDifferences(cursor, PixelsAround(board)), kPiecePixels);
    // Where the piece was, the belt shows again.
    MoveTo(beltFoot);
    Frames(kFramesToSettle);
    EXPECT_GT(CountDifferences(emptyBelt, PixelsAround(beltFoot)), kPiecePixels);
    MoveTo(elsewhere);
    Frames(kFramesToSettle);
    EXPECT_EQ(CountDifferences(emptyBelt, PixelsAround(beltFoot)), 0u);
}
