/*
 * Supplies the name lists for grid types and glyph states, each built on first use from a constant
 * table.
 */
#include "game/board/grid_types.h"

#include "objects/lists/static_table_array.h"

namespace {

// Each named row's number matches its position and its GridType value, so the three must change
// together; the closing row has no name.
constexpr StaticTableRecord kGridTypeRecords[] = {
    {0, "Kites", nullptr},     {1, "Miniamonds", nullptr}, {2, "Diponominoes", nullptr},
    {3, "Cairoes", nullptr},   {4, "Polypons", nullptr},   {5, "Equillaterals", nullptr},
    {6, "Rhombuses", nullptr}, {0, nullptr, nullptr},
};

constexpr StaticTableRecord kGlyphStatusRecords[] = {
    {0, "Undefined", nullptr},    {1, "Edit/Play", nullptr},    {2, "Transition", nullptr},
    {3, "Reveal Words", nullptr}, {4, "Start Scroll", nullptr}, {5, "ForceScroll", nullptr},
    {6, "Complete", nullptr},     {7, "Complete", nullptr},     {8, "Complete", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

// Callers share this one list.
StaticTableArray& GetGridTypeNames() {
    static StaticTableArray list(kGridTypeRecords);
    return list;
}

StaticTableArray& GetGlyphStatusNames() {
    static StaticTableArray list(kGlyphStatusRecords);
    return list;
}
