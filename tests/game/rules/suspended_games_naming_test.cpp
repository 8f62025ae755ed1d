/*
 * Checks that GamePlayerHooks translates level sets and play modes between numbers and names, and
 * what it answers for those the libraries do not hold.
 */
#include "game/rules/suspended_games.h"

#include <gtest/gtest.h>

#include "game/board/level_set.h"
#include "game/rules/game_play_mode.h"
#include "support/game/play_content.h"

namespace {

TEST(GamePlayerHooks, NameTheLibrariesSetsAndPlayModes) {
    fixtures::WritePlayContent();
    const GamePlayerHooks hooks;
    LevelSetManager& sets = GetLevelSetManager();
    const int anubis = sets.Find("Anubis");
    ASSERT_GE(anubis, 0);
    EXPECT_EQ(hooks.GetLevelSetName(anubis), DString("Anubis"));
    EXPECT_EQ(hooks.GetLevelCount(DString("Anubis")), 2);
    for (const std::int32_t outside : {-1, static_cast<std::int32_t>(sets.GetCount())})
        EXPECT_EQ(hooks.GetLevelSetName(outside), DString()) << outside;
    EXPECT_EQ(hooks.GetLevelCount(DString("Osiris")), -1);

    const GamePlayModeLibrary& modes = GetGamePlayModeLibrary();
    // Unknown names also give 0, so the round trip below needs a second mode to mean anything. It
    // holds only while no two modes share a name.
    ASSERT_GE(modes.GetCount(), 2u);
    for (std::uint32_t i = 0; i < modes.GetCount(); ++i)
        EXPECT_EQ(hooks.FindPlayMode(hooks.GetPlayModeName(i)), i);
    EXPECT_EQ(hooks.GetPlayModeName(modes.GetCount()), DString());
    // A mode the library does not hold plays as the first.
    EXPECT_EQ(hooks.FindPlayMode(DString("Frantic")), 0u);
}

}  // namespace
