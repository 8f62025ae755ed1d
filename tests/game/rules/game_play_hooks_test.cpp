/*
 * Installs the game's play hooks and checks that each answer comes from the live level in
 * progress, the common data or the current profile. Two glyphs are filled in by hand first, then
 * values are read through the hooks and changes made through them are looked up in the records
 * behind. The level in progress, the profile set and the hooks are shared by the program, so the
 * test removes them at the end.
 */
#include <gtest/gtest.h>

#include "game/board/board_records.h"
#include "game/board/parvel_primitive.h"
#include "game/board/power_ups.h"
#include "game/rules/game_play_hooks.h"
#include "player/level_in_progress.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"

namespace {

// The power-ups' view of the live level in progress and common data.
TEST(GamePlayHooksTest, AnswerFromTheLevelInProgressAndTheCommonData) {
    InstallGamePlayHooks();
    CLevelInProgress& live = GetLevelInProgress();
    // Each pass appends one glyph with a single open primitive at (12, 34), so the indexes 0 and 1
    // below are the two states in this order.
    for (GlyphState state : {GlyphState::kPlay, GlyphState::kForceScroll}) {
        auto open = std::make_unique<CGameBoardOpenPrimitives>();
        auto primitive = std::make_unique<CParvelPrimitive>();
        primitive->SetPosition(12, 34);
        open->Append(std::move(primitive));
        auto status = std::make_unique<CGlyphStatus>();
        status->SetState(state);
        live.AppendGlyphRecords(std::move(open), std::make_unique<CGameBoardClosedPrimitives>(),
                                std::move(status), std::make_unique<CGameBoardPlacedShapes>());
    }
    PlayHooks& hooks = GetPlayHooks();
    ASSERT_EQ(hooks.GetGlyphCount(), 2u);
    EXPECT_EQ(hooks.GetGlyphStatus(1), static_cast<std::uint32_t>(GlyphState::kForceScroll));
    // One past the last glyph reads as state 0, and a primitive index past the end gives null.
    EXPECT_EQ(hooks.GetGlyphStatus(2), 0u);
    EXPECT_EQ(hooks.GetOpenPrimitiveCount(0), 1u);
    EXPECT_FLOAT_EQ(hooks.GetOpenPrimitive(1, 0)->GetPosition()->y, 34);
    EXPECT_EQ(hooks.GetOpenPrimitive(1, 1), nullptr);
    EXPECT_EQ(hooks.GetBoardPowerUps(), &live.boardPowerUps);
    hooks.SetWhichMetaShapeIsCurrent(3);
    EXPECT_EQ(live.whichMetashapeIsCurrent, 3u);
    // The hook adds to the score in force: 100 and 250 make 350.
    SetCurrentLevelScore(100);
    hooks.AddToLevelScore(250);
    EXPECT_EQ(GetCurrentLevelScore(), 350);
    EXPECT_EQ(hooks.GetPowerupPoints(), 250);
    EXPECT_EQ(hooks.GetPowerupPowerupPoints(), 500);
    EXPECT_FLOAT_EQ(hooks.GetTimeForPowerupToExpand(), 0.5f);
    EXPECT_FALSE(hooks.IsShapeOnMainMouse());
    // No level prop: nothing is spawned.
    EXPECT_EQ(hooks.GetLevelProp(), nullptr);
    SpawnBoardPowerUp();
    EXPECT_TRUE(live.boardPowerUps.empty());

    // The player is the current profile.
    DestroyPlayerProfileSet();
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    EXPECT_TRUE(hooks.HasCurrentPlayer());
    hooks.SetPlayerVariable("Current Play Mode", 1);
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("Current Play Mode"), 1);
    EXPECT_EQ(hooks.GetPlayerVariable("Current Play Mode"), 1);
    // Deletes at index 0 until the count is zero, so the loop does not depend on how many profiles
    // there are.
    while (GetPlayerProfileSet().GetProfileCount() > 0)
        ASSERT_TRUE(GetPlayerProfileSet().DeletePlayer(0));
    EXPECT_FALSE(hooks.HasCurrentPlayer());
    hooks.SetPlayerVariable("Current Play Mode", 2);  // nobody to write to
    // Zero is the answer for no player, not the 1 written earlier or the 2 just tried.
    EXPECT_EQ(hooks.GetPlayerVariable("Current Play Mode"), 0);
    DestroyPlayerProfileSet();

    DestroyLevelInProgress();
    (void)SetPlayHooks(nullptr);
}

}  // namespace
