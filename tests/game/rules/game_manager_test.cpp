/*
 * Drives the game manager through its public calls and checks what reaches the player's variables,
 * the level in progress and the props on screen. Most tests use hooks backed by a map, so a stored
 * setting can be planted, a reload run, and the mended value read back from the same map. Two
 * tests take those hooks away to reach the real profile and libraries. The manager, the playfield
 * stack, the level in progress and the profile set are shared by the whole program, so the
 * fixture's teardown and the tests themselves clear what they leave. The manager is made again by
 * the next call that asks for it.
 */
#include "game/rules/game_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/level_text.h"
#include "game/board/parvel_level.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager_hooks.h"
#include "objects/properties/object_property.h"
#include "player/level_in_progress.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/constant_expressions.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"

namespace {

// The key the layout is added and pushed under. It differs from the Name written inside the text,
// and the lookups go by this one.
constexpr const char* kLevelLayoutName = "Test/Level On Screen";
// One layer with a level, a manager and a conveyor prop. The manager prop is what runs the manager
// when the stack is updated, and the conveyor gives it a belt to find. Adding an obelisk here
// would break the test that expects none.
constexpr const char* kLevelLayoutText =
    "CPlayfieldLayout\n{\nName=Level On Screen\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\n"
    "Name=Board\nSet Pieces=Array\n{\nSet Piece=CPropParvelLevel\n{\nName=Board\n}\n"
    "Set Piece=CPropParvelGameManager\n{\nName=Manager\n}\n"
    "Set Piece=CPropParvelShapeConveyor\n{\nName=Belt\n}\n}\n}\n}\n}\n";

// A current player whose variables live in a map, and counts of the resets asked for.
class TestHooks : public GameManagerHooks {
public:
    bool HasCurrentPlayer() override { return hasPlayer; }
    // The map's operator[] inserts a zero for an unknown name, so a setting that was not planted
    // reads as 0.
    std::int32_t GetPlayerVariable(const char* name) override { return variables[name]; }
    // The log keeps the order and the repeats of the writes. A test clears it first and can then
    // compare exactly what one setter call wrote.
    void SetPlayerVariable(const char* name, std::int32_t value) override {
        variables[name] = value;
        written.emplace_back(name);
    }
    // Set 2 is the one play set with a grid; another index gives -1, the answer for no grid.
    std::int32_t GetPlaySetGridType(std::int32_t playSet) override {
        return playSet == 2 ? static_cast<std::int32_t>(GridType::kCairoes) : -1;
    }
    // The manager asks for this reset when an attempt begins, so the number of calls stands for
    // the number of attempts.
    void ResetMetaShapeDisplay() override { ++newAttempts; }

    // Turning this off leaves the map filled, so a test can tell a manager that ignores the
    // variables from one that has none to read.
    bool hasPlayer = true;
    std::map<std::string, std::int32_t> variables;
    std::vector<std::string> written;
    int newAttempts = 0;
};

class GameManagerTest : public testing::Test {
protected:
    // The hooks go in before a test first asks for the manager, because a new manager starts from
    // the player's chosen level set and must find the map rather than a real profile.
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::RegisterPropsForTests();
        SetGameManagerHooks(&m_Hooks);
        // The library outlives a single test, so the layout is read and added once per run. Find
        // gives a negative index for a name it does not hold.
        if (GetPlayfieldLayoutLibrary().Find(kLevelLayoutName) < 0) {
            auto layout = fixtures::ReadAsLayout(kLevelLayoutText);
            // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs
            // against a missing layout.
            ASSERT_NE(layout, nullptr);
            ASSERT_GE(
                GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), kLevelLayoutName), 0);
        }
    }
    void TearDown() override {
        // The stack goes first, while the manager and the hooks still exist, since its props
        // include those the manager points to.
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        // The group selection is reached through static calls, not through the instance, so it is
        // emptied on its own besides destroying the manager.
        CParvelGameManager::ClearGroupSelection();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        // The hooks are a member of this fixture and die with it. Passing null puts the default
        // hooks back.
        SetGameManagerHooks(nullptr);
    }
    // Get makes a manager when there is none, so the tests call this each time instead of holding
    // a reference over a Destroy.
    static CParvelGameManager& Manager() { return CParvelGameManager::Get(); }

    TestHooks m_Hooks;
};

// Walks the modes and compares a running count of attempts. Pausing belongs to play, so pause to
// play adds nothing, while idle to play adds one: the count goes to 1 at the second step and to 2
// at the last.
TEST_F(GameManagerTest, OnlyEnteringPlayFromOutsideStartsANewAttempt) {
    // A score for the first new attempt to wipe; it is read again after the loop.
    GetLevelInProgress().currentLevelScore = 700;
    const struct {
        GameManagerMode mode;
        // The total after the step, not what the step itself adds.
        int attempts;
    } steps[] = {
        {GameManagerMode::kIdle, 0},     {GameManagerMode::kPlayGame, 1},
        {GameManagerMode::kPlayGame, 1}, {GameManagerMode::kPauseGame, 1},
        {GameManagerMode::kPlayGame, 1}, {GameManagerMode::kLevelEditGlyphs, 1},  // no level
        {GameManagerMode::kIdle, 1},     {GameManagerMode::kPlayGame, 2},
    };
    for (const auto& step : steps) {
        Manager().SetMode(step.mode);
        EXPECT_EQ(m_Hooks.newAttempts, step.attempts) << static_cast<int>(step.mode);
        // The global play flag follows the mode exactly: pausing turns it off although the attempt
        // goes on.
        EXPECT_EQ(Manager().IsGlobalPlayFlagOn(), step.mode == GameManagerMode::kPlayGame);
    }
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 0);

    // A resumed game keeps its score; the flag lasts for one start only.
    GetLevelInProgress().currentLevelScore = 900;
    // Leaving play first matters, as setting play from play would not count as a start and would
    // leave the flag untested.
    Manager().SetMode(GameManagerMode::kIdle);
    Manager().SetResumeFlag(true);
    Manager().SetMode(GameManagerMode::kPlayGame);
    EXPECT_EQ(m_Hooks.newAttempts, 2);
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 900);
    Manager().SetMode(GameManagerMode::kIdle);
    // The flag was used up by the start before, so this one counts again and takes the total from
    // 2 to 3.
    Manager().SetMode(GameManagerMode::kPlayGame);
    EXPECT_EQ(m_Hooks.newAttempts, 3);

    // Without a current player the level in progress is left alone.
    m_Hooks.hasPlayer = false;
    GetLevelInProgress().currentLevelScore = 50;
    Manager().SetMode(GameManagerMode::kIdle);
    Manager().SetMode(GameManagerMode::kPlayGame);
    // The start would have set the score to 0 for a current player; here the 50 stays.
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 50);
}

TEST_F(GameManagerTest, TheLevelOnScreenIsFoundAndForgottenWhenItGoes) {
    EXPECT_EQ(Manager().GetCurrentGridType(), -1);  // no level prop
    // Without a level the type is -1, but the grid itself falls back to number 0, so a caller
    // still gets one.
    EXPECT_EQ(Manager().GetCurrentPrimitiveGrid(), GetPrimitiveGrid(0));
    ASSERT_TRUE(GetPlayfieldStack().PushByName(kLevelLayoutName));
    Manager().SetMode(GameManagerMode::kPlayGame);
    ASSERT_NE(Manager().GetLevel(), nullptr);
    // A kind of prop that the layout lacks leaves its slot null.
    EXPECT_EQ(Manager().GetSpecialProp(CParvelGameManager::SpecialProp::kObelisk), nullptr);
    // The belt it found is the one the board's expressions count pieces on.
    ASSERT_NE(GetGameConveyor(), nullptr);
    EXPECT_EQ(GetGameConveyor(),
              Manager().GetSpecialProp(CParvelGameManager::SpecialProp::kConveyor));

    // Editing the glyphs from play starts the level again; editing the props forgets it.
    const int before = m_Hooks.newAttempts;
    // A level is known now, so this mode restarts it. In the mode walk above the same mode came
    // without a level and added nothing.
    Manager().SetMode(GameManagerMode::kLevelEditGlyphs);
    EXPECT_EQ(m_Hooks.newAttempts, before + 1);
    Manager().SetMode(GameManagerMode::kLevelEditProps);
    EXPECT_EQ(Manager().GetLevel(), nullptr);

    // The grid of the level's play set, once the level is known again.
    CPropParvelLevelStyleSheet level;
    level.ResetToDefaults();
    const auto& playSet = *level.GetClass()->FindProperty("Shape Set To Play");
    // The value goes in as text, the way a property is read from a file. Index 2 is the set for
    // which the test hooks answer with the Cairo grid.
    playSet.SetValueFromText(&level, "2", nullptr);
    SetCurrentLevelStyleSheet(&level);
    EXPECT_EQ(Manager().GetCurrentGridType(), static_cast<std::int32_t>(GridType::kCairoes));
    EXPECT_EQ(Manager().GetCurrentPrimitiveGrid(),
              GetPrimitiveGrid(static_cast<std::uint32_t>(GridType::kCairoes)));

    // The layout goes and takes its props with it: the manager does not keep a dangling one.
    GetPlayfieldStack().Clear();
    EXPECT_EQ(Manager().GetLevel(), nullptr);
    EXPECT_EQ(GetGameConveyor(), nullptr);
    // The style sheet is still set at this point, so the -1 comes from the level prop having gone.
    EXPECT_EQ(Manager().GetCurrentGridType(), -1);
}

// Follows settings from the player's variables into the manager and back. Values out of range are
// replaced in both places: layer 3 becomes 1 and depth 0 becomes 1, while the others are taken as
// they stand.
TEST_F(GameManagerTest, EditorSettingsAreReadBackFromThePlayerAndMendedThere) {
    // Names left out here, such as "show shapes", read as 0 and so count as off.
    m_Hooks.variables = {{"prop layer", 3},  {"primitive depth", 0}, {"edit tool", 4},
                         {"show decals", 0}, {"show grid", 1},       {"show scrapbook", 1},
                         {"level set", 6},   {"CanEditAllLevels", 1}};
    // The manager's prop runs it every step.
    ASSERT_TRUE(GetPlayfieldStack().PushByName(kLevelLayoutName));
    GetPlayfieldStack().Update(0.01f);
    EXPECT_EQ(Manager().GetPropLayer(), 1u);
    EXPECT_EQ(m_Hooks.variables["prop layer"], 1);
    EXPECT_EQ(Manager().GetPrimitiveDepth(), 1);
    EXPECT_EQ(m_Hooks.variables["primitive depth"], 1);
    EXPECT_EQ(Manager().GetEditTool(), 4u);
    EXPECT_FALSE(Manager().ShowsDecals());
    EXPECT_FALSE(Manager().ShowsShapes());
    EXPECT_TRUE(Manager().ShowsGrid());
    EXPECT_TRUE(Manager().ShowsScrapbook());
    EXPECT_TRUE(Manager().CanEditAllLevels());
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 6);
    // The first read moves the manager from set 0 to set 6, and the previous index keeps the 0 so
    // that this shows up as a change.
    EXPECT_EQ(Manager().GetPreviousLevelSetIndex(), 0);
    // A set chosen between two steps is a change at the next step (the glyph editor then builds
    // the new set's board), and only there.
    Manager().SetCurrentLevelSetIndex(4);
    Manager().ReloadEditorSettings();
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 4);
    EXPECT_EQ(Manager().GetPreviousLevelSetIndex(), 6);
    Manager().ReloadEditorSettings();
    EXPECT_EQ(Manager().GetPreviousLevelSetIndex(), 4);
    // A layer is read unsigned: a negative one is mended as well, the last one kept.
    for (const auto& [stored, read] : {std::pair{-1, 1}, std::pair{2, 2}, std::pair{0, 0}}) {
        m_Hooks.variables["prop layer"] = stored;
        Manager().ReloadEditorSettings();
        EXPECT_EQ(Manager().GetPropLayer(), static_cast<std::uint32_t>(read)) << stored;
        EXPECT_EQ(m_Hooks.variables["prop layer"], read) << stored;
    }

    // The show-particles setter writes the name read back and the older one.
    m_Hooks.written.clear();
    Manager().SetShowParticles(true);
    EXPECT_EQ(m_Hooks.written, (std::vector<std::string>{"show particles", "particles"}));
    Manager().ReloadEditorSettings();
    EXPECT_TRUE(Manager().ShowsParticles());

    m_Hooks.hasPlayer = false;
    m_Hooks.written.clear();
    // Without a player the setters still change the manager, as the last checks show, but they
    // write nothing.
    Manager().SetShowParticles(false);
    Manager().SetCurrentLevelSetIndex(2);
    EXPECT_TRUE(m_Hooks.written.empty());
    Manager().ReloadEditorSettings();  // nothing to read: the settings stay
    EXPECT_FALSE(Manager().ShowsParticles());
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 2);
}

// A new manager (a later start in the same program makes one) is on the player's chosen set
// before any board has run it, and its first step still reads that set as a change.
TEST_F(GameManagerTest, ANewManagerBeginsOnThePlayersChosenSet) {
    // Planted before the test first asks for the manager, because the set is taken up without any
    // reload.
    m_Hooks.variables = {{"level set", 10}};
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 10);
    Manager().ReloadEditorSettings();
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 10);
    // Current 10 against previous 0 makes the first step see a change, even though the manager was
    // already on set 10 before it.
    EXPECT_EQ(Manager().GetPreviousLevelSetIndex(), 0);

    CParvelGameManager::Destroy();
    m_Hooks.hasPlayer = false;
    // The map still holds 10, but with no current player it is not read, and the new manager
    // begins on set 0.
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 0);
}

// With no hooks installed the settings go to the current profile. The test first chooses a set
// while there is no player, then adds one and checks reads, mending and writes against that
// profile.
TEST_F(GameManagerTest, ByDefaultTheSettingsLiveInTheCurrentProfile) {
    SetGameManagerHooks(nullptr);
    DestroyPlayerProfileSet();
    Manager().SetCurrentLevelSetIndex(4);  // no player yet: nothing to write to
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    // The set 4 chosen before there was a profile was not carried into it.
    EXPECT_EQ(ada.GetVariable("level set"), 0);
    ada.SetVariable("prop layer", 7);
    ada.SetVariable("level set", 2);
    // The profile's value wins over the manager's own: set 4 gives way to 2. The stored layer 7 is
    // mended to 1 in the profile as well.
    Manager().ReloadEditorSettings();
    EXPECT_EQ(ada.GetVariable("prop layer"), 1);
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 2);
    Manager().SetShowParticles(true);
    EXPECT_EQ(ada.GetVariable("show particles"), 1);
    EXPECT_EQ(ada.GetVariable("particles"), 1);
    DestroyPlayerProfileSet();
}

// Checks the default hooks: play sets come from the library, level sets from the level set
// manager, and the text's state from the prop on screen.
TEST_F(GameManagerTest, ByDefaultTheLibrariesAndTheScreensPropsAnswer) {
    SetGameManagerHooks(nullptr);
    GameManagerHooks& hooks = GetGameManagerHooks();
    const ListIndex cairoes =
        fixtures::AddPlaySet("Cairo Squares", static_cast<std::uint32_t>(GridType::kCairoes),
                             {{fixtures::SinglePieceName("Pentagon")}});
    EXPECT_EQ(hooks.GetPlaySetGridType(static_cast<std::int32_t>(cairoes)),
              static_cast<std::int32_t>(GridType::kCairoes));
    // Index 0, a negative one and one far past the end all count as no play set.
    for (const std::int32_t none : {0, -3, 100000})
        EXPECT_EQ(hooks.GetPlaySetGridType(none), -1) << none;
    // Compares addresses, so the list must be the manager object itself and not a copy. The cast
    // makes both sides pointers to the same base class.
    EXPECT_EQ(&hooks.GetLevelSetList(), &static_cast<VirtualArray&>(GetLevelSetManager()));

    // The level waits on the screen's level text, and not at all without one.
    EXPECT_TRUE(Manager().IsGlyphTextDone(0));
    EXPECT_TRUE(Manager().IsLevelTextDone());
    fixtures::PushPlayScreen("Set Piece=CPropParvelLevelText\n{\nName=Words\n}\n");
    // The screen was pushed without a change of mode, so the manager is told to look for its
    // props.
    Manager().FindSpecialProps();
    ASSERT_NE(Manager().GetSpecialProp(CParvelGameManager::SpecialProp::kLevelText), nullptr);
    EXPECT_FALSE(Manager().IsGlyphTextDone(0));
    EXPECT_FALSE(Manager().IsLevelTextDone());
    CPropParvelLevelText text;
    EXPECT_FALSE(hooks.IsGlyphTextDone(text, 0));
    // A prop of another class counts as finished, so a wrong prop in the text's place cannot hold
    // up the level.
    CPropParvelLevel notText;
    EXPECT_TRUE(hooks.IsGlyphTextDone(notText, 0));
    EXPECT_TRUE(hooks.IsLevelTextDone(notText));

    // A new attempt stops the glow of a new rank.
    DestroyPlayerProfileSet();
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    GetCurrentPlayerProfile()->SetVariable("flashcaste", 1);
    // A direct reset is enough to clear the variable; no change of mode is needed.
    Manager().ResetPlay();
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("flashcaste"), 0);
    DestroyPlayerProfileSet();
}

// Runs the script statements directly and checks their effect on the manager: mode, level set,
// what the mouse carries, and the group selection.
TEST_F(GameManagerTest, StatementsSetTheModeAndLevelSetAndClearWhatEditingHolds) {
    CStatementSetGameManagerMode mode;
    mode.ResetToDefaults();
    mode.GetClass()->FindProperty("Mode To Set")->SetValueFromText(&mode, "Play Game", nullptr);
    CStatement::ExecuteImmediately(&mode, nullptr, 0);
    EXPECT_TRUE(Manager().IsPlaying());
    CExpressionIsInGameManagerModePlay playing;
    ScriptContext context;
    CExpressionValue value;
    playing.Evaluate(context, value);
    EXPECT_TRUE(value.IsTrue());

    CStatementSetGameManagerLevelSet levelSet;
    levelSet.ResetToDefaults();
    // With no index expression held, the manager is on set 0 afterwards. Once the number 3 is
    // held, the same statement moves it to 3 and stores that for the player.
    CStatement::ExecuteImmediately(&levelSet, nullptr, 0);
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 0);
    auto number = std::make_unique<CExpressionNumber>();
    number->SetValue(3);
    // FindProperty returns the base type, and holding an object needs the derived one. The number
    // is moved in, so the statement owns it from here on.
    static_cast<const ObjectProperty*>(
        levelSet.GetClass()->FindProperty("Optional Level Set Index Expression"))
        ->SetHeld(&levelSet, std::move(number));
    CStatement::ExecuteImmediately(&levelSet, nullptr, 0);
    EXPECT_EQ(Manager().GetCurrentLevelSetIndex(), 3);
    EXPECT_EQ(m_Hooks.variables["level set"], 3);

    // The manager takes ownership of both props, so trashing them has nothing else to release.
    Manager().SetPendingDecal(std::make_unique<CProp>());
    Manager().SetPendingMarker(std::make_unique<CProp>());
    CStatementTrashPrimitiveOrShapeAttachedToMouseOrGroupSelection trash;
    CStatement::ExecuteImmediately(&trash, nullptr, 0);
    EXPECT_EQ(Manager().GetPendingDecal(), nullptr);
    EXPECT_EQ(Manager().GetPendingMarker(), nullptr);

    // A selected prop that goes leaves the selection; the statement empties it.
    auto kept = std::make_unique<CProp>();
    {
        // The inner block ends this prop's life while it is still selected. Its slot turns null
        // instead of closing up, so the other prop stays at index 1, and code that walks the
        // selection must expect null entries.
        auto gone = std::make_unique<CProp>();
        CParvelGameManager::AddToGroupSelection(gone.get());
        CParvelGameManager::AddToGroupSelection(kept.get());
    }
    EXPECT_EQ(CParvelGameManager::GetGroupSelected(0), nullptr);
    EXPECT_EQ(CParvelGameManager::GetGroupSelected(1), kept.get());
    CStatementClearGameManagerSelection clear;
    CStatement::ExecuteImmediately(&clear, nullptr, 0);
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
}

}  // namespace
