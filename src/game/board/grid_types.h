#pragma once
// The seven tilings of the board, the names that files and the editor use for them, and the list
// of glyph states, whose names primitives also borrow for their drawing kinds. Static tables of
// the program; nothing here is owned by anyone but the program.

#include <cstdint>

class StaticTableArray;

enum class GridType : std::uint32_t {
    kKites = 0,
    kMiniamonds = 1,
    kDiponominoes = 2,
    kCairoes = 3,
    kPolypons = 4,
    kEquillaterals = 5,
    kRhombuses = 6,
};
inline constexpr std::uint32_t kGridTypeCount = 7;

// What a primitive holds for its grid type and position until it is put on a grid.
inline constexpr std::uint32_t kNoGridValue = 0xFFFFFFFF;

// Files and the editor may hold any number; only these index the grid tables.
constexpr bool IsValidGridType(std::uint32_t gridType) {
    return gridType < kGridTypeCount;
}

// Where a primitive lies on its grid: the column U and row V of its cell, and W, its index inside
// the cell.
struct GridPosition {
    std::uint32_t gridType = kNoGridValue;
    std::uint32_t u = kNoGridValue;
    std::uint32_t v = kNoGridValue;
    std::uint32_t w = kNoGridValue;

    friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

// The states of a glyph on the board.
enum class GlyphStatus : std::uint32_t {
    kUndefined = 0,
    kEditPlay = 1,
    kTransition = 2,
    kRevealWords = 3,
    kStartScroll = 4,
    kForceScroll = 5,
    kComplete = 6,
};

// "Kites", "Miniamonds", "Diponominoes", "Cairoes", "Polypons", "Equillaterals", "Rhombuses".
StaticTableArray& GetGridTypeNames();
// The glyph states by name; entries 6 to 8 are all "Complete", as primitives keep drawing kinds
// up to 8 in the same list.
StaticTableArray& GetGlyphStatusNames();
