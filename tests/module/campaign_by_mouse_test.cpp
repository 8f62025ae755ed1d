// The shipped game won by the mouse alone: from a game folder without players, a name typed on the
// first screen, Play on the main menu, then every level the campaign offers, each filled by the
// test player and left through the won screen (and the endings after "Tutankhamun" and the bonus
// sets), in the campaign's order. CI plays the campaign a
// stretch at a time (the levels of one set that follow each other), each from a profile that has
// won the levels before it, so that the stretches run side by side, with one seed. The long run
// plays the whole campaign in one go once for each seed that PARVEL_CAMPAIGN_SEEDS lists (none by
// default; scripts/campaign-long-run gives several).

#include <gtest/gtest.h>

#include <cstdint>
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
#include "pixels/color_value.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/transitions/burn_transition.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"

namespace {

constexpr std::uint32_t kGameSeed = 0x5EED;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
constexpr const char* kLongRunSeedsVariable = "PARVEL_CAMPAIGN_SEEDS";
// Game time: a screen pushed, faded and shown; a filled level revealed and its words shown; a
// level played.
constexpr int kSecondsForAScreen = 10;
constexpr int kSecondsForTheReveal = 60;
constexpr float kSecondsForALevel = 600;

struct CampaignLevel {
    const char* set;
    std::uint32_t level;
};
// The campaign's order: the three main sets a bin of three levels at a time, then the later
// sets.
constexpr CampaignLevel kCampaign[] = {
    {"Anubis", 0},      {"Anubis", 1},      {"Anubis", 2},      {"Isis", 0},
    {"Isis", 1},        {"Isis", 2},        {"Ra", 0},          {"Ra", 1},
    {"Ra", 2},          {"Anubis", 3},      {"Anubis", 4},      {"Anubis", 5},
    {"Isis", 3},        {"Isis", 4},        {"Isis", 5},        {"Ra", 3},
    {"Ra", 4},          {"Ra", 5},          {"Anubis", 6},      {"Anubis", 7},
    {"Anubis", 8},      {"Isis", 6},        {"Isis", 7},        {"Isis", 8},
    {"Ra", 6},          {"Ra", 7},          {"Ra", 8},          {"Tutankhamun", 0},
    {"Tutankhamun", 1}, {"Tutankhamun", 2}, {"Tutankhamun", 3}, {"Tutankhamun", 4},
    {"Tutankhamun", 5}, {"Bonus1", 0},      {"Bonus1", 1},      {"Bonus1", 2},
    {"Bonus2", 0},      {"Bonus2", 1},      {"Bonus2", 2},
};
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

std::string NameOf(const CampaignLevel& level) {
    return std::string(level.set) + " " + std::to_string(level.level);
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

class CampaignByMouse : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // The belt's pieces and the effects come out the same every run.
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
    }

    // Frames until a filled level shows the won screen, or an ending over it.
    bool FramesUntilWonOrEnding() {
        for (int frame = 0; frame < kSecondsForTheReveal * kFramesPerSecond; ++frame) {
            const std::string top = TopName();
            if (top == "LevelWon" || top.starts_with("Ending"))
                return true;
            Frame();
        }
        return false;
    }

    // What winning a level leaves in the profile: a success, and the next level open.
    static void RecordWin(CPlayerProfile& profile, const CampaignLevel& level) {
        profile.GetLevelStats(DString(level.set), level.level).successes = 1;
        profile.GetLevelStats(DString(level.set), level.level + 1).Unlock();
    }

    // A new player, who has won the campaign's levels before the stretch, plays the stretch from
    // the main menu's Play, each level filled by the test player and left by Next Level.
    void PlayStretch(const Stretch& stretch) {
        ASSERT_EQ(TopName(), "MenuNewPlayer");
        m_Events->TypeText("Tester");
        ClickOn("OK");
        ASSERT_EQ(TopName(), "MenuMain");
        CPlayerProfile* profile = GetCurrentPlayerProfile();
        ASSERT_NE(profile, nullptr);
        for (std::size_t level = 0; level < stretch.begin; ++level)
            RecordWin(*profile, kCampaign[level]);
        ClickOn("Play");

        fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
        std::vector<std::string> played;
        std::vector<std::string> expected;
        std::vector<std::string> endings;
        std::vector<std::string> expectedEndings;
        for (std::size_t level = stretch.begin; level < stretch.end; ++level) {
            expected.push_back(NameOf(kCampaign[level]));
            ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
            played.push_back(CurrentLevelName());
            ASSERT_TRUE(player.FillLevel(kSecondsForALevel))
                << played.back() << ": " << player.Failure();
            if (const char* ending = EndingAfter(level))
                expectedEndings.push_back(ending);
            ASSERT_TRUE(FramesUntilWonOrEnding()) << played.back() << " ends on " << TopName();
            if (TopName() != "LevelWon") {
                endings.push_back(TopName());
                ClickOn("Onward");
            }
            ASSERT_EQ(TopName(), "LevelWon") << played.back();
            ClickOn("Next Level");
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
    }
};

class CampaignStretchByMouse : public CampaignByMouse,
                               public testing::WithParamInterface<Stretch> {};

class CampaignLongRun : public CampaignByMouse,
                        public testing::WithParamInterface<std::uint32_t> {};

}  // namespace

TEST_P(CampaignStretchByMouse, WinsTheStretchAfterTheLevelsBeforeIt) {
    PlayStretch(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignStretchByMouse, testing::ValuesIn(CampaignStretches()),
                         StretchName);

// The long run: the whole campaign in one go, every set finished at the end.
TEST_P(CampaignLongRun, WinsTheWholeCampaignFromANewGameFolder) {
    GetRandom().Seed(GetParam());
    PlayStretch({0, std::size(kCampaign)});
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    for (const char* name : kSets) {
        const CPropParvelLevelSet* set = GetLevelSetManager().GetByName(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_TRUE(profile->GetLevelStats(DString(name), set->GetLevelCount() - 1).IsNotLocked())
            << name;
    }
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
