/*
 * Joins a level sheet, a level prop and player statistics held in the object into a level the game
 * can play, by handing their addresses to the game's globals. The constructor fills the sheet
 * before making it current, and readies the prop before the manager gets it. The destructor takes
 * those addresses back.
 */
#include "support/game/play_board.h"

#include <gtest/gtest.h>

#include <string>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "player/level_in_progress.h"
#include "support/game/board_content.h"
#include "support/props/transition_fixtures.h"

namespace fixtures {

namespace {

// The board's picture, which gives the board its area.
ListIndex BoardPicture() {
    constexpr const char* kName = "play board picture";
    return SolidSequence(kName, 540, 477, 0xFF203040);
}

}  // namespace

PlayBoard::PlayBoard(ListIndex playSet, const std::vector<GridPosition>& cells) {
    m_Previous = InstallLevelBoardServices();
    m_Level.ResetToDefaults();
    // The play set goes in through the property system as decimal text, so index 3 is passed as
    // "3".
    CPropParvelLevelStyleSheet::SGetClassInfo()
        ->FindProperty("Shape Set To Play")
        ->SetValueFromText(&m_Level, std::to_string(playSet).c_str(), nullptr);
    m_Level.AddGlyph(MakeGlyph(cells));
    SetCurrentLevelStyleSheet(&m_Level);
    SetCurrentPlayerLevelStats(&m_Stats);
    m_Board.ResetToDefaults();
    m_Board.SetPlayMode(true);
    m_Board.SetBoardSequence(BoardPicture());
    PlaceAtGridOrigin(m_Board);
    MakeCurrent();
    m_Board.ResetForNewAttempt();
}

PlayBoard::~PlayBoard() {
    // Done in the destructor's body, while the members still exist, so no global set here is left
    // with an address inside this object.
    CParvelGameManager::Get().SetLevel(nullptr);
    DestroyLevelInProgress();
    SetCurrentLevelStyleSheet(nullptr);
    SetCurrentPlayerLevelStats(nullptr);
    (void)SetBoardServices(std::move(m_Previous));
}

void PlayBoard::MakeCurrent() {
    CParvelGameManager::Get().SetLevel(&m_Board);
}

}  // namespace fixtures
