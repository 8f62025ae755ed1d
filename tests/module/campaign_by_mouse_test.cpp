// The shipped game won by the mouse alone: from a game folder without players, a name typed on the
// first screen, Play on the main menu, then every level the campaign offers, each filled by the
// test player and left through the won screen (and the endings after "Tutankhamun" and the bonus
// sets), in the campaign's order, until every set is finished.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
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
    std::vector<std::string> endings;
    for (std::size_t level = 0; level < std::size(kCampaign); ++level) {
        ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
        played.push_back(CurrentLevelName());
        ASSERT_TRUE(player.FillLevel(kSecondsForALevel))
            << played.back() << ": " << player.Failure();
        ASSERT_TRUE(FramesUntilWonOrEnding(kSecondsForTheReveal))
            << played.back() << " ends on " << TopName();
        if (TopName() != "LevelWon") {
            endings.push_back(TopName());
            ClickOn("Onward");
        }
        ASSERT_EQ(TopName(), "LevelWon") << played.back();
        ClickOn("Next Level");
    }
    EXPECT_EQ(played, std::vector<std::string>(std::begin(kCampaign), std::end(kCampaign)));
    // "Tutankhamun" and the bonus sets each end on their own ending, over the won screen.
    EXPECT_EQ(endings, (std::vector<std::string>{"EndingTutankhamun", "EndingBonus"}));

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
