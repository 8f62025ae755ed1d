#pragma once
// A test board that stands for the level being played as the supply analysis reads it: one glyph
// in play holding the open primitives of a TestBoard, a play set, a click area, the board's change
// counter and scroll, and the level's simple and tighter fit tests over the open list, indexed by
// position as the level indexes it, and the level's current meta shape.

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/grid_types.h"
#include "pixels/frame_pixels.h"
#include "support/game/board_content.h"
#include "support/game/open_primitive_fits.h"

class CPropParvelShapePlaySet;

namespace fixtures {

// Adds a play set of the grid and the named piece kinds, one priority group per inner list, to
// the play-set library ("!None" first); answers its index.
ListIndex AddPlaySet(const std::string& name, std::uint32_t gridType,
                     const std::vector<std::vector<std::string>>& groups);

class AnalysisBoard : public TestBoard {
public:
    // Every primitive cell of the grid with its board position inside the rectangle.
    void OpenGridArea(std::uint32_t gridType, const IRect& area, std::int32_t depth = 1);

    bool HasLevel() override { return hasLevel; }
    ListIndex GetPlaySetIndex() override { return playSet; }
    std::uint32_t GetGlyphCount() override { return hasLevel ? 1 : 0; }
    bool IsGlyphInPlay(std::uint32_t glyph) override { return glyph == 0 && inPlay; }
    std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    bool IsInGlyphClickArea(const FloatPoint& point) override;
    std::uint32_t GetBoardChangeCounter() override { return changeCounter; }
    std::int32_t GetVerticalScroll() override { return scroll; }
    ListIndex GetCurrentMetaShape() override { return metaShape; }
    bool SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& drop,
                         float angle) override;
    std::uint32_t TestForTighterFit(const CPropParvelShape& shape, const FloatPoint& drop,
                                    float angle, std::uint32_t bound) override;

    // The number of fit tests asked for.
    std::uint32_t fitTests = 0;
    bool hasLevel = true;
    bool inPlay = true;
    ListIndex playSet = 0;
    // Empty: the whole board.
    IRect clickArea;
    std::uint32_t changeCounter = 0;
    std::int32_t scroll = 0;
    ListIndex metaShape = 0;

private:
    OpenPrimitiveFits m_Fits;
};

}  // namespace fixtures
