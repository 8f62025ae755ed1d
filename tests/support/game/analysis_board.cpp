/*
 * Answers the supply analysis from plain fields a test sets, with the open primitives inherited
 * from TestBoard as the playing area. Only glyph 0 holds anything. The fit tests run over the
 * whole open list through m_Fits, and the tighter test then counts open neighbours of the match
 * just made. Play sets go into the process-wide library, which outlives a board.
 */
#include "support/game/analysis_board.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"

namespace fixtures {

// Kinds must already be in the shape style library, so WriteBoardContent has to run first. A style
// index of 0 counts as not found, like a negative one.
ListIndex AddPlaySet(const std::string& name, std::uint32_t gridType,
                     const std::vector<std::vector<std::string>>& groups) {
    ShapePlaySetManager& library = GetShapePlaySetManager();
    if (library.Find("!None") < 0) {
        auto none = std::make_unique<CPropParvelShapePlaySet>();
        none->ResetToDefaults();
        EXPECT_GE(library.AddLoadedItem(std::move(none), "!None"), 0);
    }
    auto set = std::make_unique<CPropParvelShapePlaySet>();
    set->ResetToDefaults();
    set->SetGridType(gridType);
    for (const auto& group : groups) {
        CPropParvelShapePriorityGroup& added = set->AppendGroup();
        for (const std::string& kind : group) {
            const int style = GetShapeStyleSheetLibrary().Find(kind.c_str());
            EXPECT_GT(style, 0) << kind;
            added.AppendStyle(static_cast<ListIndex>(style));
        }
    }
    // Sets stay in the library from test to test: each gets a name of its own.
    static std::uint32_t made = 0;
    // The counter runs over all names: "A" then "B" give "A 1" and "B 2".
    const std::string unique = name + " " + std::to_string(++made);
    const int index = library.AddLoadedItem(std::move(set), unique.c_str());
    EXPECT_GT(index, 0);
    return static_cast<ListIndex>(index);
}

// The left and top edges count as inside, the right and bottom ones do not, so areas side by side
// never open a cell twice. Empty grid entries are passed over.
void AnalysisBoard::OpenGridArea(std::uint32_t gridType, const IRect& area, std::int32_t depth) {
    const PrimitiveGrid* grid = GetPrimitiveGrid(gridType);
    ASSERT_NE(grid, nullptr);
    for (std::uint32_t e = 0; e < grid->GetEntryCount(); ++e) {
        const CParvelPrimitive* cell = grid->GetEntry(e);
        if (cell == nullptr)
            continue;
        const FPoint& at = *cell->GetPosition();
        if (at.x < static_cast<float>(area.left) || at.x >= static_cast<float>(area.right) ||
            at.y < static_cast<float>(area.top) || at.y >= static_cast<float>(area.bottom))
            continue;
        AddOpen({gridType, cell->GetU(), cell->GetV(), cell->GetW()}, depth);
    }
}

std::uint32_t AnalysisBoard::GetOpenPrimitiveCount(std::uint32_t glyph) {
    return glyph == 0 ? static_cast<std::uint32_t>(open.size()) : 0;
}

CParvelPrimitive* AnalysisBoard::GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) {
    return glyph == 0 && index < open.size() ? open[index].get() : nullptr;
}

bool AnalysisBoard::IsInGlyphClickArea(const FloatPoint& point) {
    if (clickArea.IsEmpty())
        return true;
    return point.x >= static_cast<float>(clickArea.left) &&
           point.x < static_cast<float>(clickArea.right) &&
           point.y >= static_cast<float>(clickArea.top) &&
           point.y < static_cast<float>(clickArea.bottom);
}

// The request is counted before the level is checked, so refused tests show in fitTests too.
bool AnalysisBoard::SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& drop,
                                    float angle) {
    ++fitTests;
    return hasLevel && inPlay && m_Fits.Fits(open, shape, drop, angle);
}

// Fits must succeed first: CountOpenNeighbours gets no shape and works from what Fits left in
// m_Fits. A neighbour counts when its grid position is still open on this board.
std::uint32_t AnalysisBoard::TestForTighterFit(const CPropParvelShape& shape,
                                               const FloatPoint& drop, float angle,
                                               std::uint32_t bound) {
    ++fitTests;
    if (!hasLevel || !inPlay || !m_Fits.Fits(open, shape, drop, angle))
        return kNoTighterFit;
    return m_Fits.CountOpenNeighbours(bound, [&](const CParvelPrimitive& neighbour) {
        return FindOpenBoardPrimitive(0, neighbour.GetU(), neighbour.GetV(), neighbour.GetW()) !=
               nullptr;
    });
}

}  // namespace fixtures
