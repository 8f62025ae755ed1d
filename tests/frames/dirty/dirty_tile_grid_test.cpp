/*
 * Checks the grid that remembers, for each tile, the box around what was marked in it. Rectangles
 * go in with grid coordinates and are split over the tiles they touch, whose boxes are kept
 * relative to the tile's own corner. Reading them back joins neighbouring boxes into runs along a
 * tile row. After fixed examples for sizes, edges, runs, clearing and merging, a long series of
 * generated rectangles is compared with a simple model.
 */
#include "frames/dirty/dirty_tile_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Gives the tile's box relative to its own corner. The tile must exist, since GetTile answers null
// outside the grid.
IRect Extent(const CDirtyTileGrid& grid, std::uint32_t column, std::uint32_t row) {
    const DirtyTile* tile = grid.GetTile(column, row);
    return {tile->left, tile->top, tile->right, tile->bottom};
}

std::vector<IRect> Runs(const CDirtyTileGrid& grid) {
    std::vector<IRect> runs;
    grid.ForEachRun([&](const IRect& run) { runs.push_back(run); });
    return runs;
}

}  // namespace

// Sizes round up: 35 pixels need 2 tiles of 32. When one side is 0 there are no tiles at all, so 0
// x 100 has no rows either.
TEST(DirtyTileGrid, SizesInWholeTilesAndStartsClean) {
    const struct {
        std::uint32_t width, height, columns, rows;
    } cases[] = {{640, 480, 20, 15}, {35, 1, 2, 1}, {32, 32, 1, 1}, {0, 100, 0, 0}};
    for (const auto& c : cases) {
        const CDirtyTileGrid grid(c.width, c.height);
        EXPECT_EQ(grid.GetColumns(), c.columns) << c.width;
        EXPECT_EQ(grid.GetRows(), c.rows) << c.height;
        EXPECT_FALSE(grid.HasAnyDirty());
    }
}

TEST(DirtyTileGrid, AddRectWidensTheExtentOfEachTileItTouches) {
    CDirtyTileGrid grid(640, 480);
    grid.AddRect({10, 10, 20, 20});
    EXPECT_EQ(Extent(grid, 0, 0), (IRect{10, 10, 20, 20}));
    EXPECT_FALSE(grid.IsTileDirty(1, 0));

    // Tile 0 keeps one box around both rectangles, including pixels neither of them covered. The
    // part past x 32 goes to tile 1, where x 40 becomes 8.
    grid.AddRect({15, 5, 40, 12});
    EXPECT_EQ(Extent(grid, 0, 0), (IRect{10, 5, 32, 20}));
    EXPECT_TRUE(grid.IsTileDirty(1, 0));
    EXPECT_EQ(Extent(grid, 1, 0), (IRect{0, 5, 8, 12}));
}

TEST(DirtyTileGrid, RectanglesOutsideMarkNothingAndEdgesMayPassTheFrame) {
    CDirtyTileGrid grid(35, 20);
    grid.AddRect({-50, -50, -1, -1});
    grid.AddRect({100, 0, 120, 10});
    grid.AddRect({5, 5, 5, 10});  // no width
    EXPECT_FALSE(grid.HasAnyDirty());

    // The grid is 35 wide but its second tile ends at 64, and marks are cut to tiles, not to the
    // width: x 40 is kept as 8 in tile 1. Column 2 does not exist, so it reads as clean and has no
    // tile.
    grid.AddRect({30, 0, 40, 10});
    EXPECT_EQ(Extent(grid, 0, 0), (IRect{30, 0, 32, 10}));
    EXPECT_EQ(Extent(grid, 1, 0), (IRect{0, 0, 8, 10}));
    EXPECT_FALSE(grid.IsTileDirty(2, 0));
    EXPECT_EQ(grid.GetTile(2, 0), nullptr);
}

TEST(DirtyTileGrid, RunsJoinTilesThatMeetEdgeToEdgeAtTheSameHeight) {
    CDirtyTileGrid grid(640, 480);
    grid.AddRect({0, 0, 64, 10});
    std::uint32_t column = 0;
    // The column goes in as the start of the run and comes back as its last tile, so a scan goes
    // on at the column after it.
    EXPECT_EQ(grid.GetTileRun(column, 0, grid.GetColumns()), (IRect{0, 0, 64, 10}));
    EXPECT_EQ(column, 1u);

    // Same edge, other heights: two runs. Across tile rows: one run per row.
    CDirtyTileGrid uneven(640, 480);
    uneven.AddRect({0, 0, 32, 10});
    uneven.AddRect({32, 0, 50, 12});
    // Crosses the tile row edge at y 32, so it comes back as two runs, 20 to 32 and 32 to 40.
    uneven.AddRect({100, 20, 110, 40});
    const std::vector<IRect> expected = {
        {0, 0, 32, 10}, {32, 0, 50, 12}, {100, 20, 110, 32}, {100, 32, 110, 40}};
    EXPECT_EQ(Runs(uneven), expected);
}

// The limit is exclusive: with 2, the run takes columns 0 and 1 and leaves the dirty column 2, x
// 64 to 96, for a later call.
TEST(DirtyTileGrid, RunsStopAtTheLimitColumn) {
    CDirtyTileGrid grid(640, 480);
    grid.AddRect({0, 0, 96, 8});
    std::uint32_t column = 0;
    EXPECT_EQ(grid.GetTileRun(column, 0, 2), (IRect{0, 0, 64, 8}));
    EXPECT_EQ(column, 1u);
}

TEST(DirtyTileGrid, ClearRectCleansEveryTileItTouches) {
    CDirtyTileGrid grid(128, 64);
    grid.MarkAllDirty();
    EXPECT_EQ(Extent(grid, 3, 1), (IRect{0, 0, 32, 32}));
    // A 2 x 2 square over the corner where four tiles meet. All four become wholly clean, not just
    // the covered pixels, and columns 2 and 3 stay dirty.
    grid.ClearRect(31, 31, 33, 33);
    for (std::uint32_t row = 0; row < 2; ++row)
        for (std::uint32_t column = 0; column < 4; ++column)
            EXPECT_EQ(grid.IsTileDirty(column, row), column > 1) << column << "," << row;
    grid.ClearAll();
    EXPECT_FALSE(grid.HasAnyDirty());
}

TEST(DirtyTileGrid, UnionTakesTheBoundingBoxPerTile) {
    CDirtyTileGrid a(64, 32);
    CDirtyTileGrid b(64, 32);
    a.AddRect({2, 2, 4, 4});
    b.AddRect({10, 1, 12, 3});
    b.AddRect({40, 5, 41, 6});
    a.UnionWith(b);
    // Both grids marked tile 0, so the boxes merge. Tile 1 was clean here and takes the other box
    // as it is, x 40 becoming 8; merging with a box of zeros would have pulled its corner to (0,
    // 0).
    EXPECT_EQ(Extent(a, 0, 0), (IRect{2, 1, 12, 4}));
    EXPECT_EQ(Extent(a, 1, 0), (IRect{8, 5, 9, 6}));

    // Starts without a size, so CopyFrom has to bring the layout along with the marks.
    CDirtyTileGrid copy;
    copy.CopyFrom(a);
    EXPECT_EQ(Runs(copy), Runs(a));

    CDirtyTileGrid other(640, 480);
    other.MarkAllDirty();
    a.UnionWith(other);  // another layout: unchanged
    EXPECT_EQ(Runs(a), Runs(copy));
}

TEST(DirtyTileGrid, TileShiftChangesTheTileSizeAndCleans) {
    CDirtyTileGrid grid(100, 100);
    grid.AddRect({0, 0, 10, 10});
    // Shifts 4 and 6 make tiles of 16 x 64, so 100 pixels need 7 columns and 2 rows. The last tile
    // starts at (96, 64), which leaves 4 x 36 of the rectangle in it.
    grid.SetTileShift(4, 6);
    EXPECT_FALSE(grid.HasAnyDirty());
    EXPECT_EQ(grid.GetColumns(), 7u);
    EXPECT_EQ(grid.GetRows(), 2u);
    grid.AddRect({0, 0, 100, 100});
    EXPECT_EQ(Extent(grid, 6, 1), (IRect{0, 0, 4, 36}));
}

// Against a model that keeps, per tile, the box around every covered pixel of the grid's whole
// tiles: rectangles of every size and place, partly or wholly outside, on uneven tiles.
TEST(DirtyTileGrid, EachTileHoldsTheBoxAroundThePixelsOfTheRectanglesAdded) {
    CDirtyTileGrid grid(100, 70);
    // Comes before the sizes are read, since it changes them: tiles of 16 x 8, 7 columns and 9
    // rows.
    grid.SetTileShift(4, 3);
    const auto tileWidth = static_cast<std::int32_t>(grid.GetTileWidth());
    const auto tileHeight = static_cast<std::int32_t>(grid.GetTileHeight());
    const auto columns = static_cast<std::int32_t>(grid.GetColumns());
    const auto rows = static_cast<std::int32_t>(grid.GetRows());
    std::vector<IRect> model(static_cast<std::size_t>(columns * rows));
    std::vector<bool> dirty(model.size(), false);
    // A fixed seed repeats the same rectangles on every run, so a failing step can be found again.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::int32_t below) {
        // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat after
        // short cycles, so the next line drops eight of them.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int step = 0; step < 300; ++step) {
        const std::int32_t left = next(150) - 30, top = next(110) - 25;
        // Width and height may be 0, and such a rectangle must mark nothing. Left runs from -30 to
        // 119 and top from -25 to 84, so some rectangles miss the grid.
        const IRect rect{left, top, left + next(60), top + next(40)};
        grid.AddRect(rect);
        for (std::int32_t row = 0; row < rows; ++row) {
            for (std::int32_t column = 0; column < columns; ++column) {
                // Whole tiles, not cut to 100 x 70: the model spans 112 x 72, as the grid does.
                const IRect tile{column * tileWidth, row * tileHeight, (column + 1) * tileWidth,
                                 (row + 1) * tileHeight};
                const IRect part{std::max(rect.left, tile.left), std::max(rect.top, tile.top),
                                 std::min(rect.right, tile.right),
                                 std::min(rect.bottom, tile.bottom)};
                if (part.left >= part.right || part.top >= part.bottom)
                    continue;
                const IRect inTile{part.left - tile.left, part.top - tile.top,
                                   part.right - tile.left, part.bottom - tile.top};
                const std::size_t i = static_cast<std::size_t>(row * columns + column);
                IRect& box = model[i];
                box = dirty[i]
                          ? IRect{std::min(box.left, inTile.left), std::min(box.top, inTile.top),
                                  std::max(box.right, inTile.right),
                                  std::max(box.bottom, inTile.bottom)}
                          : inTile;
                dirty[i] = true;
            }
        }
        // Compares all tiles after each rectangle, untouched ones included. Marks add up, so the
        // first mismatch would repeat in later steps; ASSERT stops there and the message names the
        // step.
        for (std::int32_t row = 0; row < rows; ++row) {
            for (std::int32_t column = 0; column < columns; ++column) {
                const std::size_t i = static_cast<std::size_t>(row * columns + column);
                const auto c = static_cast<std::uint32_t>(column);
                const auto r = static_cast<std::uint32_t>(row);
                ASSERT_EQ(grid.IsTileDirty(c, r), dirty[i]) << step << ": " << column << "," << row;
                if (dirty[i]) {
                    ASSERT_EQ(Extent(grid, c, r), model[i]) << step << ": " << column << "," << row;
                }
            }
        }
    }
}
