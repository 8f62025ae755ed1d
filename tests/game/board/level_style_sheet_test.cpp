/*
 * Exercises a level's style sheet both through direct calls and through objects read from property
 * text, covering its glyph list, its meta shapes and its power-up data. The meta shape tests also
 * depend on state outside the sheet: the grid type and shape index held in the hooks, and the
 * level named by SetCurrentLevelStyleSheet. A test that sets that level has to clear it again
 * before the fixture is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/board/glyph_style_sheet.h"
#include "game/board/level_style_sheet.h"
#include "game/board/power_ups.h"
#include "support/game/play_content.h"
#include "support/props/prop_fixtures.h"

namespace {

constexpr std::int32_t kKites = 0;
constexpr std::int32_t kRhombuses = 6;

class LevelStyleSheetTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WritePlayContent();
        level.ResetToDefaults();
    }

    void AddGlyphs(std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
            glyph->ResetToDefaults();
            level.AddGlyph(std::move(glyph));
        }
    }

    // Declared before level, so it is destroyed after it. Tests set the grid type and the grid of
    // each library entry here, and read back the stored meta shape index.
    fixtures::TestPlayHooks hooks;
    CPropParvelLevelStyleSheet level;
};

TEST_F(LevelStyleSheetTest, TheRecentlyEditedGlyphIsKeptInsideTheGlyphs) {
    // -1 is raised to 0 without adding a glyph: after AddGlyphs(3) below, index 3 still answers
    // null.
    level.SetRecentlyEditedGlyph(-1);
    EXPECT_EQ(level.GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph), nullptr);
    EXPECT_EQ(level.GetRecentlyEditedGlyph(), 0);

    AddGlyphs(3);
    level.SetRecentlyEditedGlyph(1);
    CPropParvelGlyphStyleSheet* second = level.GetGlyph(1);
    level.SwapGlyphs(1, 2);
    level.SwapGlyphs(1, 3);  // past the end: nothing
    EXPECT_EQ(level.GetGlyph(2), second);
    EXPECT_EQ(level.GetGlyph(3), nullptr);

    // A stored index past the glyphs (as a file may hold) is brought back to the last one.
    auto read =
        fixtures::ReadPropObjectText("CPropParvelLevelStyleSheet\n{\nRecently Edited Glyph=7\n}\n");
    // The cast passes null through, so the assertion has to come before any use. The object stays
    // owned by read, and fromFile is valid only while read lives.
    auto* fromFile = static_cast<CPropParvelLevelStyleSheet*>(read.get());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph), nullptr);
    EXPECT_EQ(fromFile->GetRecentlyEditedGlyph(), 7);  // untouched without glyphs
    // Setting an index past the end adds glyphs up to and including it, so 2 on an empty level
    // gives three.
    fromFile->SetRecentlyEditedGlyph(2);
    EXPECT_EQ(fromFile->GetGlyphCount(), 3u);
    fromFile->SetGlyph(2, nullptr);
    EXPECT_EQ(fromFile->GetGlyph(2), nullptr);

    level.SetRecentlyEditedGlyph(4);  // two glyphs more, at their defaults
    ASSERT_EQ(level.GetGlyphCount(), 5u);
    EXPECT_EQ(level.GetGlyph(4)->GetName(), "New Puzzle On Level");
    EXPECT_EQ(level.GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph), level.GetGlyph(4));
}

TEST_F(LevelStyleSheetTest, MetaShapesCountForTheCurrentGridOrAnUnknownOne) {
    // Library entries 10 and 11 belong to the kites, 12 to the rhombuses, 13 to no known grid.
    hooks.metaShapeGrids = {{10, kKites}, {11, kKites}, {12, kRhombuses}};
    // The list is 10, 12, 13, 11. For the kites 12 is skipped, so filtered indices 0, 1 and 2
    // stand for 10, 13 and 11 at list positions 0, 2 and 3, and filtered index 3 answers 0.
    for (std::uint32_t entry : {10u, 12u, 13u, 11u})
        level.AddMetaShape(entry);
    SetCurrentLevelStyleSheet(&level);

    hooks.gridType = kKites;
    EXPECT_EQ(level.CountMetaShapesForCurrentGrid(), 3u);
    EXPECT_EQ(level.GetMetaShapeForCurrentGrid(1), 13u);
    EXPECT_EQ(level.GetMetaShapeForCurrentGrid(2), 11u);
    EXPECT_EQ(level.GetMetaShapeForCurrentGrid(3), 0u);
    // Filtered index 2 is turned back into list position 3, so 11 is replaced and the list becomes
    // 10, 12, 13, 20. Entry 20 has no known grid and therefore still counts.
    level.SetMetaShapeForCurrentGrid(2, 20);
    level.SetMetaShapeForCurrentGrid(5, 21);  // no such one: nothing
    EXPECT_EQ(level.GetMetaShapeForCurrentGrid(2), 20u);
    EXPECT_EQ(level.GetMetaShapeCount(), 4u);

    // The level in progress's index is held below the count.
    SetCurrentMetaShapeIndex(9);
    EXPECT_EQ(hooks.whichMetaShape, 2u);
    EXPECT_EQ(GetCurrentMetaShape(), 20u);
    // Writing the hook directly bypasses the setter's limit; the getter then lowers 9 to 2 and
    // also stores the lowered value.
    hooks.whichMetaShape = 9;
    EXPECT_EQ(GetCurrentMetaShapeIndex(), 2u);
    EXPECT_EQ(hooks.whichMetaShape, 2u);

    hooks.gridType = kRhombuses;
    EXPECT_EQ(level.CountMetaShapesForCurrentGrid(), 3u);  // 12, 13 and 20
    hooks.metaShapeGrids = {{10, kKites}, {12, kKites}, {13, kKites}, {20, kKites}};
    EXPECT_EQ(level.CountMetaShapesForCurrentGrid(), 0u);
    // With no shape for the grid there is no last index to hold to, so the index becomes 0 rather
    // than count minus one, which would wrap in an unsigned number.
    SetCurrentMetaShapeIndex(9);
    EXPECT_EQ(hooks.whichMetaShape, 0u);
    EXPECT_EQ(GetCurrentMetaShapeIndex(), 0u);
    // The current level points at a fixture member, so it is cleared before that member is
    // destroyed. The checks above are all non-fatal, so this line is reached even when one fails.
    SetCurrentLevelStyleSheet(nullptr);
}

TEST_F(LevelStyleSheetTest, TheMetaShapeListNamesFiguresOfTheirLibrary) {
    // The indices are looked up at run time, so the test does not rely on where the figures stand
    // in the library.
    const std::uint32_t cross = fixtures::MetaShapeNamed("Cross");
    const std::uint32_t wing = fixtures::MetaShapeNamed("Wing");
    // By name, as the level sets hold them; a set saved while the list was written as numbers
    // holds library indices, which still read.
    auto read = fixtures::ReadPropObjectText(
        "CPropParvelLevelStyleSheet\n{\nMetashape List=Array\n{\nMetashape=Wing\n"
        "Metashape=Cross\nMetashape=" +
        std::to_string(wing) + "\n}\n}\n");
    auto* fromFile = static_cast<CPropParvelLevelStyleSheet*>(read.get());
    ASSERT_NE(fromFile, nullptr);
    // Wing is listed by name and again by number; both entries are kept in file order, so
    // duplicates are not merged.
    ASSERT_EQ(fromFile->GetMetaShapeCount(), 3u);
    EXPECT_EQ(fromFile->GetMetaShapeForCurrentGrid(0), wing);
    EXPECT_EQ(fromFile->GetMetaShapeForCurrentGrid(1), cross);
    EXPECT_EQ(fromFile->GetMetaShapeForCurrentGrid(2), wing);
}

TEST_F(LevelStyleSheetTest, PowerUpWeightsAndSpawnersAreOwnedAndRead) {
    // 20 comes from construction alone, without ResetToDefaults; the row read below replaces it
    // with 3.
    EXPECT_EQ(CPowerUpProbability().GetAppearanceProbability(), 20);
    auto read = fixtures::ReadPropObjectText(
        "CPropParvelLevelStyleSheet\n{\nConveyor Generate Rate=Slowest\n"
        "Power Up Power Up Spawner=CPowerUpPowerUpSpawner\n{\nMin Time Between Spawns=1\n}\n"
        "Power Up Propabilities=Array\n{\nPower Up Propability=CPowerUpProbability\n{\n"
        "Power Up=Hint\nAppearance Probability=3\n}\n}\n}\n");
    auto* fromFile = static_cast<CPropParvelLevelStyleSheet*>(read.get());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetConveyorGenerateRate(), ConveyorGenerateRate::kSlowest);
    ASSERT_NE(fromFile->GetPowerUpSpawner(), nullptr);
    ASSERT_EQ(fromFile->GetPowerUpProbabilityCount(), 1u);
    CPowerUpProbability& row = *fromFile->GetPowerUpProbability(0);
    EXPECT_EQ(row.GetPowerUp(), static_cast<ListIndex>(GetPowerUpStyleSheetLibrary().Find("Hint")));
    EXPECT_EQ(row.GetAppearanceProbability(), 3);
    EXPECT_EQ(fromFile->GetPowerUpProbability(1), nullptr);

    // A fresh level: the conveyor's defaults and no spawner of its own.
    EXPECT_EQ(level.GetConveyorGenerateRate(), ConveyorGenerateRate::kNormal);
    EXPECT_EQ(level.GetConveyorBeltSpeedModifier(), 100.0f);
    EXPECT_EQ(level.GetFoldOutChance(), 100);
    EXPECT_EQ(level.GetChainLightningChance(), 25);
    EXPECT_EQ(level.GetPowerUpSpawner(), nullptr);
}

}  // namespace
