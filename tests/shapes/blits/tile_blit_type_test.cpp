/*
 * Checks that a small frame is repeated across a rectangle, starting at the phase given by the
 * source point and staying inside the rectangle. Tiles carry a marked first column, so the tests
 * read the start of each copy from the columns where that colour appears. The remaining tests
 * cover the blit type's own alpha, an empty source, and the route through the general frame blit.
 * The blit type and the mask type are shared objects, so a test that changes their alpha must set
 * it back.
 */
#include "shapes/blits/tile_blit_type.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/transparent_mask_blit_type.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

using fixtures::Bgra;
using fixtures::Bgra32At;
using fixtures::MakeFilledFrame;

class TileBlitType : public fixtures::ShapeTest {};

// Bgra lists blue first, so the tile is green and the mark red. The three colours differ, which
// tells an undrawn pixel from a drawn one.
const Bgra kEmpty{0, 0, 0, 255};
const Bgra kTile{0, 200, 0, 255};
const Bgra kMark{0, 0, 250, 255};

// A tile whose first column is marked, so that where each copy starts can be read back.
void MakeMarkedTile(CFrame& tile, std::uint32_t width, std::uint32_t height) {
    // The mark overwrites column 0 after the fill. ColorValue takes red first, unlike Bgra.
    MakeFilledFrame(tile, width, height, kTile);
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(height); ++y)
        tile.SetPixel(0, y, ColorValue(kMark.r, kMark.g, kMark.b));
}

// Compares exactly, so it finds marks only where the tile was drawn at full alpha.
std::vector<std::int32_t> MarkedColumns(const CFrame& frame, std::int32_t y) {
    std::vector<std::int32_t> columns;
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x)
        if (Bgra32At(frame, x, y) == kMark)
            columns.push_back(x);
    return columns;
}

TEST_F(TileBlitType, StartsTheTilesAtTheSourcePointsPhase) {
    CFrame tile;
    MakeMarkedTile(tile, 32, 4);
    struct Case {
        std::int32_t sourceX;
        std::vector<std::int32_t> marks;  // tile starts inside the rectangle, which is at x = 4
    };
    // Tiles start at -5, 27, 59 and 91 relative to the rectangle for a source point of 5; a
    // point a whole tile further on, or before, tiles alike.
    const Case cases[] = {
        {5, {31, 63, 95}}, {37, {31, 63, 95}}, {-27, {31, 63, 95}}, {0, {4, 36, 68, 100}}};
    // For a source point of 5 the first whole tile starts at 32 - 5 = 27 in the rectangle, which
    // is column 31 of the frame. The points 37 and -27 differ from 5 by one tile width. A plain
    // C++ remainder would leave -27 negative, so the phase has to be wrapped into 0 to 31.
    for (const Case& c : cases) {
        CFrame destination;
        MakeFilledFrame(destination, 110, 6, kEmpty);
        TileBlit(tile, IRect{c.sourceX, 0, c.sourceX + 100, 4}, destination, IRect{4, 1, 104, 5},
                 GetTileBlitType());
        EXPECT_EQ(MarkedColumns(destination, 2), c.marks) << c.sourceX;
        EXPECT_EQ(Bgra32At(destination, 4, 2), c.sourceX % 32 == 0 ? kMark : kTile) << c.sourceX;
        // Nothing outside the rectangle.
        EXPECT_EQ(Bgra32At(destination, 3, 2), kEmpty);
        // Right and bottom edges are exclusive: column 104 and row 5 are the first ones outside.
        EXPECT_EQ(Bgra32At(destination, 104, 2), kEmpty);
        EXPECT_EQ(Bgra32At(destination, 50, 0), kEmpty);
        EXPECT_EQ(Bgra32At(destination, 50, 5), kEmpty);
    }
}

TEST_F(TileBlitType, DrawsAtItsOwnAlphaAndLeavesTheMasksAsItWas) {
    CFrame tile, destination;
    MakeFilledFrame(tile, 8, 8, {0, 200, 0, 255});
    MakeFilledFrame(destination, 16, 16, {0, 0, 0, 255});
    CTileBlitType& type = GetTileBlitType();
    type.SetAlpha(0.5f);
    TransparentMaskBlitType.SetAlpha(0.75f);
    TileBlit(tile, IRect{0, 0, 16, 16}, destination, IRect{0, 0, 16, 16}, type);
    const Bgra pixel = Bgra32At(destination, 9, 9);
    // Green 200 at half alpha over black gives 100, with 2 allowed for rounding. Using the mask's
    // 0.75 instead would give 150, and multiplying both alphas 75.
    EXPECT_NEAR(pixel.g, 100, 2);
    EXPECT_EQ(TransparentMaskBlitType.GetAlpha(), 0.75f);
    type.SetAlpha(1.0f);
    TransparentMaskBlitType.SetAlpha(1.0f);
}

TEST_F(TileBlitType, DrawsNothingFromAnEmptySource) {
    // The source frame is never created, so it has no width or height to step by.
    CFrame empty, destination, before;
    MakeFilledFrame(destination, 16, 16, kEmpty);
    before.CopyFrom(destination);
    TileBlit(empty, IRect{0, 0, 16, 16}, destination, IRect{0, 0, 16, 16}, GetTileBlitType());
    EXPECT_EQ(fixtures::CountChangedPixels(destination, before), 0u);
}

TEST_F(TileBlitType, ServesFramesBlitsThroughItsTable) {
    CFrame tile, destination;
    MakeMarkedTile(tile, 10, 4);
    MakeFilledFrame(destination, 40, 4, kEmpty);
    IRect source{0, 0, 40, 4};
    IRect target{0, 0, 40, 4};
    // The source rectangle is 40 wide but the tile only 10. Blit must pass it on without cutting
    // it down to the tile, or only the first copy would appear.
    EXPECT_TRUE(destination.Blit(tile, source, target, GetTileBlitType()));
    EXPECT_EQ(MarkedColumns(destination, 1), (std::vector<std::int32_t>{0, 10, 20, 30}));
}

}  // namespace
