// The glyph editor screen over the shipped data, driven with the mouse: with the level editor
// switched on by its marker file the main menu offers "Make Levels", which opens the glyph
// editor on the current level; a tool button chosen paints a cell of the board, Ctrl+Z and
// Ctrl+Y take it back and bring it again, and "Test Play" plays the level being edited.

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "editor/level_editor/level_editor_window.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "game/rules/game_manager.h"
#include "platform/keyboard.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "support/game_folder.h"
#include "support/module/shipped_game.h"

namespace {

constexpr const char* kMarkerFile = "Enable Unsupported Level Editor.txt";
constexpr platform::ScanCode kScanY = 0x15, kScanZ = 0x2C;

class GlyphEditorScreen : public fixtures::ShippedGameTest {
protected:
    void TearDown() override {
        ShippedGameTest::TearDown();
        ForgetLevelEditorEnabled();
    }

    void SwitchEditorOn() {
        std::ofstream(fixtures::GetGamePath(kMarkerFile)) << "on\n";
        ForgetLevelEditorEnabled();
        RestartGame();
    }
    // A letter's key pressed with Ctrl, as a keyboard sends it: the key and its control code,
    // which for Y and Z is also the code of F10 and F11.
    void CtrlTap(platform::ScanCode letter) {
        m_Events->PressKey(platform::scan::kLeftCtrl);
        Frame();
        m_Events->TapKey(letter);
        Frames(3);
        m_Events->ReleaseKey(platform::scan::kLeftCtrl);
        Frames(3);
    }
    // What painting changes in the edited glyph: its cells and the sum of their depths.
    static std::pair<std::uint32_t, std::int32_t> EditedCells() {
        const CPropParvelGlyphStyleSheet* glyph = CParvelGameManager::Get().GetEditedGlyph();
        EXPECT_NE(glyph, nullptr);
        if (glyph == nullptr)
            return {0, 0};
        std::int32_t depths = 0;
        for (std::uint32_t i = 0; i < glyph->GetPrimitiveCount(); ++i)
            depths += glyph->GetPrimitive(i)->GetPlayableDepth();
        return {glyph->GetPrimitiveCount(), depths};
    }
};

}  // namespace

TEST_F(GlyphEditorScreen, MakeLevelsIsOfferedOnlyWithTheMarkerFile) {
    NameNewPlayer("Imhotep");
    ASSERT_EQ(TopName(), "MenuMain");
    ClickOn("Make Levels");
    EXPECT_EQ(TopName(), "MenuMain");
    SwitchEditorOn();
    ASSERT_EQ(TopName(), "MenuMain");
    ClickOn("Make Levels");
    EXPECT_EQ(TopName(), "EditorGlyphs");
    EXPECT_EQ(CParvelGameManager::Get().GetMode(), GameManagerMode::kLevelEditGlyphs);
}

TEST_F(GlyphEditorScreen, APaintedCellIsUndoneRedoneAndTestPlayed) {
    NameNewPlayer("Imhotep");
    SwitchEditorOn();
    ClickOn("Make Levels");
    ASSERT_EQ(TopName(), "EditorGlyphs");
    // The aids start hidden and the props shown are the revealed ones, where painting recolours
    // props; the cells are painted on the board with the shapes shown. A depth of none is read as
    // the shallowest.
    CPlayerProfile* player = GetCurrentPlayerProfile();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetVariable("primitive depth"), 1);
    for (const char* variable : {"decal", "show decals", "show particles", "edit tool",
                                 "prop layer", "show shapes", "show grid"})
        EXPECT_EQ(player->GetVariable(variable), 0) << variable;
    ClickOn("Shapes");
    ClickOn("On Board");
    ClickOn("Depth 3");
    ClickOn("Paint");
    EXPECT_EQ(player->GetVariable("edit tool"), 1);
    EXPECT_EQ(player->GetVariable("show shapes"), 1);
    const auto before = EditedCells();
    Click({420, 290});
    const auto painted = EditedCells();
    EXPECT_NE(painted, before);
    CtrlTap(kScanZ);
    EXPECT_EQ(EditedCells(), before);
    CtrlTap(kScanY);
    EXPECT_EQ(EditedCells(), painted);
    EXPECT_FALSE(WriteScreenPicture("screen EditorGlyphs").empty());
    // Undoing is no screenshot.
    EXPECT_FALSE(fixtures::ReadGameFile("Screen Shot 00.jpg").has_value());
    EXPECT_FALSE(fixtures::ReadGameFile("Screen Shot 00.TGA").has_value());

    ClickOn("Test Play");
    EXPECT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(CParvelGameManager::Get().GetMode(), GameManagerMode::kPlayGame);
}
