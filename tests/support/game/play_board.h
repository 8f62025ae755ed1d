#pragma once
// A level being played on the game's own services: a level of one glyph of the given cells and
// play set, its level prop (with a plain board picture at the grids' origin) made the game
// manager's level and reset for a new attempt, and the game's board services installed, so that
// placing, fitting and the board's change counter are the level's. The level prop is not on a
// playfield: after the manager looks for the screen's props again, MakeCurrent gives it back.

#include <memory>
#include <vector>

#include "game/board/grid_types.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "objects/properties/list_item_property.h"
#include "player/player_level_stats.h"

class BoardServices;

namespace fixtures {

class PlayBoard {
public:
    PlayBoard(ListIndex playSet, const std::vector<GridPosition>& cells);
    ~PlayBoard();
    PlayBoard(const PlayBoard&) = delete;
    PlayBoard& operator=(const PlayBoard&) = delete;

    void MakeCurrent();
    CPropParvelLevel& Level() { return m_Board; }
    CPropParvelLevelStyleSheet& Sheet() { return m_Level; }

private:
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    CPlayerLevelStats m_Stats;
    std::unique_ptr<BoardServices> m_Previous;
};

}  // namespace fixtures
