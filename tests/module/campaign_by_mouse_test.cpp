// The shipped game won by the mouse alone: from a game folder without players, a name typed on the
// first screen, Play on the main menu, then every level the campaign offers, each filled by the
// test player and left through the won screen, in the campaign's order, until every set is
// finished.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/math/random.h"
#include "game/board/level_set.h"
#include "game/rules/game_manager.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/transitions/burn_transition.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"

namespace {

constexpr std::uint32_t kGameSeed = 0x5EED;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
// Game time: a screen pushed, faded and shown; a filled level revealed and its words shown; a
// level played.
constexpr int kSecondsForAScreen = 10;
constexpr int kSecondsForTheReveal = 60;
constexpr float kSecondsForALevel = 600;
// The campaign's order: the three main sets a bin of three levels at a time, then the later
// sets.
constexpr const char* kCampaign[] = {"Anubis 0", "Anubis 1",      "Anubis 2", "Isis 0",
                                     "Isis 1",   "Isis 2",        "Ra 0",     "Ra 1",
                                     "Ra 2",     "Tutankhamun 0", "Bonus1 0", "Bonus2 0"};
constexpr const char* kSets[] = {"Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"};

class CampaignByMouse : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // The belt's pieces and the effects come out the same every run.
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
    }

    static std::string CurrentLevelName() {
        LevelSetManager& sets = GetLevelSetManager();
        const CPropParvelLevelSet* set = sets.GetCurrentLevelSet();
        if (set == nullptr)
            return "no level";
        const auto index =
            static_cast<std::uint32_t>(CParvelGameManager::Get().GetCurrentLevelSetIndex());
        return std::string(sets.GetName(index)) + " " +
               std::to_string(sets.GetCurrentLevelSet()->GetCurrentLevelIndex());
    }
};

}  // namespace

TEST_F(CampaignByMouse, WinsTheWholeCampaignFromANewGameFolder) {
    ASSERT_EQ(TopName(), "MenuNewPlayer");
    m_Events->TypeText("Tester");
    ClickOn("OK");
    ASSERT_EQ(TopName(), "MenuMain");
    ClickOn("Play");

    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    std::vector<std::string> played;
    for (std::size_t level = 0; level < std::size(kCampaign); ++level) {
        ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
        played.push_back(CurrentLevelName());
        ASSERT_TRUE(player.FillLevel(kSecondsForALevel))
            << played.back() << ": " << player.Failure();
        ASSERT_TRUE(FramesUntilTop("LevelWon", kSecondsForTheReveal))
            << played.back() << " ends on " << TopName();
        ClickOn("Next Level");
    }
    EXPECT_EQ(played, std::vector<std::string>(std::begin(kCampaign), std::end(kCampaign)));

    // Each level counts one win, and each set is finished: its closing entry is open.
    CPlayerProfile* profile = GetCurrentPlayerProfile();
    ASSERT_NE(profile, nullptr);
    for (const char* name : kSets) {
        const CPropParvelLevelSet* set = GetLevelSetManager().GetByName(name);
        ASSERT_NE(set, nullptr) << name;
        const std::uint32_t closing = set->GetLevelCount() - 1;
        for (std::uint32_t level = 0; level < closing; ++level)
            EXPECT_EQ(profile->GetLevelStats(DString(name), level).successes, 1u)
                << name << " " << level;
        EXPECT_TRUE(profile->GetLevelStats(DString(name), closing).IsNotLocked()) << name;
    }
}
