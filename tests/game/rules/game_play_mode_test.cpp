/*
 * Checks how the game play mode in force is chosen and what depends on it: the script statement
 * and expression, the power-up spawner and the board's hint tuning. The mode is an index kept in a
 * player variable and looked up in the mode library at each question, with the first mode as the
 * fallback. Some tests change modes inside the shared library or set the current level style
 * sheet, which is a local object, so the pointers they set are taken out again before the test
 * ends.
 */
#include <gtest/gtest.h>

#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/power_ups.h"
#include "game/rules/game_play_mode.h"
#include "script/script_context.h"
#include "support/game/play_content.h"
#include "support/props/prop_fixtures.h"
#include "support/script/script_fixtures.h"

namespace {

class GamePlayModeTest : public testing::Test {
protected:
    void SetUp() override { fixtures::WritePlayContent(); }

    // Builds the expression from text with the mode's name in it, so the answer also depends on
    // the name being found in the library on reading.
    static bool IsMode(ListIndex mode) {
        auto expression =
            fixtures::ReadPropObjectText(std::string("CExpressionIsGamePlayMode\n{\nMode=") +
                                         GetGamePlayModeLibrary().GetName(mode) + "\n}\n");
        CExpressionValue value;
        ScriptContext context;
        static_cast<CExpression*>(expression.get())->Evaluate(context, value);
        return value.IsTrue();
    }

    // Starts without a current player; a test that needs one sets hasPlayer itself.
    fixtures::TestPlayHooks hooks;
};

TEST_F(GamePlayModeTest, TheModeInForceIsThePlayersOrTheFirst) {
    GamePlayModeLibrary& library = GetGamePlayModeLibrary();
    const auto relaxed = static_cast<ListIndex>(library.Find("Relaxed"));
    auto statement =
        fixtures::ReadPropObjectText("CStatementSetGamePlayMode\n{\nMode=Relaxed\n}\n");
    ASSERT_NE(statement, nullptr);

    // No player: the first mode, the statement changes nothing and still finishes.
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*static_cast<CStatement*>(statement.get()), 0, 3), 1);
    EXPECT_EQ(GetCurrentGamePlayModeIndex(), 0);
    EXPECT_EQ(GetCurrentGamePlayMode(), library.GetByIndex(0));
    EXPECT_TRUE(IsMode(0));
    EXPECT_FALSE(IsMode(relaxed));

    hooks.hasPlayer = true;
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*static_cast<CStatement*>(statement.get()), 0, 3), 1);
    // What is stored is the mode's index in the library, so the order of the library gives the
    // stored number its meaning.
    EXPECT_EQ(hooks.variables[kCurrentPlayModeVariable], static_cast<std::int32_t>(relaxed));
    EXPECT_EQ(GetCurrentGamePlayMode(), library.GetByIndex(relaxed));
    EXPECT_FALSE(GetCurrentGamePlayMode()->GetShowTrapArrows());
    EXPECT_TRUE(IsMode(relaxed));
    // An index past the library reads the first mode.
    SetCurrentGamePlayModeIndex(40);
    EXPECT_EQ(GetCurrentGamePlayModeIndex(), 40);
    EXPECT_EQ(GetCurrentGamePlayMode(), library.GetByIndex(0));
}

// Reads a mode with two properties given and compares the rest with the defaults. Changing a
// default in the class must be matched here.
TEST_F(GamePlayModeTest, AnEmptyFileGivesTheDefaultsAndTheEditorsNeverStopIsNineBillion) {
    auto read = fixtures::ReadPropObjectText(
        "CParvelGamePlayMode\n{\nStop Generating If Full=Never Stop Generating\n"
        "Default Power Up Power Up Spawner=CPowerUpPowerUpSpawner\n{\n}\n}\n");
    auto* mode = static_cast<CParvelGamePlayMode*>(read.get());
    ASSERT_NE(mode, nullptr);
    // The property is written as a name in the text and arrives as the constant.
    EXPECT_EQ(mode->GetStopGeneratingIfFull(), CParvelGamePlayMode::kNeverStopGenerating);
    EXPECT_NE(mode->GetDefaultPowerUpSpawner(), nullptr);
    EXPECT_TRUE(mode->GetShowTrapArrows());
    EXPECT_TRUE(mode->GetRandomShapeMustBePlayable());
    EXPECT_EQ(mode->GetTicketsForShapeMagic(), 2);
    EXPECT_EQ(mode->GetMinimumEyeFrameIndex(), 4);
    EXPECT_EQ(mode->GetMaxHintDistance(true), 90.0f);
    EXPECT_EQ(mode->GetMaxTrashHintDistance(false), 125.0f);
    const float normal[] = {1.9f, 2.35f, 2.85f, 3.35f, 5.0f};
    // Roughly half the normal times but not computed from them: half of 2.35 is 1.175, while the
    // table says 1.2. Both rows therefore have to be kept by hand.
    const float accelerated[] = {0.95f, 1.2f, 1.42f, 1.65f, 2.5f};
    for (std::uint32_t pace = 0; pace < CParvelGamePlayMode::kPaceCount; ++pace) {
        EXPECT_EQ(mode->GetSecondsBetweenGenerations(pace, false), normal[pace]) << pace;
        EXPECT_EQ(mode->GetSecondsBetweenGenerations(pace, true), accelerated[pace]) << pace;
    }
}

// The countdowns show which spawner ran, since an update of one second takes one off the spawner
// that is used. The level's own spawner is tried first, then the play mode's, and with neither the
// update does nothing.
TEST_F(GamePlayModeTest, TheLevelsSpawnerRunsElseThePlayModesElseNone) {
    CParvelGamePlayMode& first = *GetGamePlayModeLibrary().GetByIndex(0);
    CPropParvelLevelStyleSheet level;
    level.ResetToDefaults();
    SetCurrentLevelStyleSheet(&level);
    // Neither has one: nothing runs.
    UpdateCurrentPowerUpSpawner(1.0f);

    auto owned = std::make_unique<CPowerUpPowerUpSpawner>();
    owned->SetCountdown(5);
    // Ownership moves into the mode on the next line, so the plain pointer is kept to read the
    // countdown later.
    CPowerUpPowerUpSpawner* modes = owned.get();
    first.SetDefaultPowerUpSpawner(std::move(owned));
    UpdateCurrentPowerUpSpawner(1.0f);
    EXPECT_FLOAT_EQ(modes->GetCountdown(), 4);

    owned = std::make_unique<CPowerUpPowerUpSpawner>();
    owned->SetCountdown(5);
    CPowerUpPowerUpSpawner* levels = owned.get();
    level.SetPowerUpSpawner(std::move(owned));
    UpdateCurrentPowerUpSpawner(1.0f);
    EXPECT_FLOAT_EQ(levels->GetCountdown(), 4);
    // Still 4 and not 3: the level's spawner ran instead of the mode's, not along with it.
    EXPECT_FLOAT_EQ(modes->GetCountdown(), 4);

    // The mode belongs to the shared library, so a spawner left in it would run in later tests.
    // The style sheet is local and must not stay the current one.
    first.SetDefaultPowerUpSpawner(nullptr);
    SetCurrentLevelStyleSheet(nullptr);
}

// The same board object is asked before and after each change, which shows that it looks up the
// mode and the level at every call instead of keeping what it first saw.
TEST_F(GamePlayModeTest, TheBoardsHintFollowsThePlayModeAndTheLevel) {
    CParvelGamePlayMode& relaxed =
        *GetGamePlayModeLibrary().GetByIndex(GetGamePlayModeLibrary().Find("Relaxed"));
    for (const auto& [name, value] :
         {std::pair{"Max Distance Default", "60"}, std::pair{"Time To Decay", "5"}}) {
        // The properties are set by their editor names, and a name that is not found stops the
        // test before the null pointer is used.
        Property* property = CParvelGamePlayMode::SGetClassInfo()->FindProperty(name);
        ASSERT_NE(property, nullptr) << name;
        property->SetValueFromText(&relaxed, value, nullptr);
    }
    LevelBoardServices board;
    // Without a player the first mode is in force, so the 60 just given to the other mode does not
    // show yet.
    EXPECT_EQ(board.GetTuning().shapeHint.maxDistanceDefault, 45.0f);
    hooks.hasPlayer = true;
    hooks.variables[kCurrentPlayModeVariable] = GetGamePlayModeLibrary().Find("Relaxed");
    EXPECT_EQ(board.GetTuning().shapeHint.maxDistanceDefault, 60.0f);
    EXPECT_EQ(board.GetTuning().shapeHint.timeToDecay, 5.0f);

    CPropParvelLevelStyleSheet level;
    level.ResetToDefaults();
    CPropParvelLevelStyleSheet::SGetClassInfo()
        ->FindProperty("Forced Shape Hint Level")
        ->SetValueFromText(&level, "0.75", nullptr);
    // With no current level there is nothing to force, and the hint level reads 0.
    EXPECT_EQ(board.GetForcedShapeHintLevel(), 0.0f);
    SetCurrentLevelStyleSheet(&level);
    EXPECT_EQ(board.GetForcedShapeHintLevel(), 0.75f);
    SetCurrentLevelStyleSheet(nullptr);
}

}  // namespace
