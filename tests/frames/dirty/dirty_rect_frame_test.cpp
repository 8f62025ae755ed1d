/*
 * Checks how a frame that tracks its changed areas draws, marks, erases and copies itself to a
 * screen. Marks go into an own grid, which confines dirty-only drawing and erasing, and into one
 * grid per screen buffer, which decides what a copy to that buffer sends. Callers speak frame
 * coordinates, which the origin shifts to pixels; the grids work in 32-pixel tiles, so one marked
 * rectangle can come back as several. MakeClean hands a test a frame with nothing marked, so the
 * rectangles read back stem from the calls under test.
 */
#include "frames/dirty/dirty_rect_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"
#include "support/frames/rect_renderable.h"

namespace {

using Mode = CDirtyRectFrame::DrawMode;

const ColorValue kRed(255, 0, 0);

class DirtyRectFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables and blit types are set up before anything is drawn; a later test also looks a
        // blit type up by name and needs it registered.
        BuildPixelTables();
        RegisterBlitTypes();
        sprite.Create(8, 8, 32);
        sprite.Fill(kRed);
    }

    // Copies the rectangles into a vector so that a whole list can be compared in one expectation.
    // Order counts in that comparison: tile rows from the top down, runs from left to right. A
    // mask naming several grids lists the rectangles of each grid without merging them.
    static std::vector<IRect> DirtyRects(const CDirtyRectFrame& frame, std::uint32_t mask) {
        RectArray rects;
        frame.GetDirtyRects(rects, mask);
        return {rects.begin(), rects.end()};
    }

    CFrame sprite;
};

// A fresh 128 x 96 frame, origin given, every grid clean.
void MakeClean(CDirtyRectFrame& frame, std::int32_t originX = 0, std::int32_t originY = 0) {
    frame.Create(128, 96, 32);
    frame.SetOrigin(originX, originY);
    // Has to follow Create, which leaves the own grid and the current buffer's grid fully marked;
    // setting the count is what cleans them.
    frame.SetBufferCount(3);
}

}  // namespace

// Marks are counted in whole tiles, so a new 100 x 70 frame reports 4 columns and 3 rows of 32
// pixels, 128 x 96, which is more than its own size. Tiles join along a row but not across rows,
// hence three rectangles.
TEST_F(DirtyRectFrame, CreateMarksOwnAndCurrentGridsAndBufferCountCleansAll) {
    CDirtyRectFrame frame;
    frame.Create(100, 70, 32);
    EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kOwnGrid),
              (std::vector<IRect>{{0, 0, 128, 32}, {0, 32, 128, 64}, {0, 64, 128, 96}}));
    EXPECT_TRUE(frame.HasDirty(CDirtyRectFrame::kCurrentBuffer));
    // Only the buffer that is current at creation gets the mark; buffer 1 starts clean.
    EXPECT_FALSE(frame.GetBufferGrid(1).HasAnyDirty());
    frame.SetBufferCount(2);
    EXPECT_FALSE(frame.HasDirty(CDirtyRectFrame::kOwnGrid | CDirtyRectFrame::kEveryBuffer));
    EXPECT_EQ(frame.GetBufferCount(), 2u);

    // With a single buffer the step to the next one wraps round to buffer 0.
    frame.SetBufferCount(1);
    frame.NextBuffer();
    EXPECT_EQ(frame.GetCurrentBuffer(), 0u);
}

// With the origin at -100, frame x -100 is pixel 0 and -68 is pixel 32, so the mark fills tile (0,
// 0) exactly. The tile shows the converted values and GetDirtyRects adds the origin back.
// Converting twice would move the mark 100 pixels further and miss that tile.
TEST_F(DirtyRectFrame, MarkDirtyConvertsFromFrameCoordinatesOnce) {
    CDirtyRectFrame frame;
    MakeClean(frame, -100, -100);
    frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{-100, -100, -68, -68});
    const DirtyTile* tile = frame.GetOwnGrid().GetTile(0, 0);
    EXPECT_EQ((IRect{tile->left, tile->top, tile->right, tile->bottom}), (IRect{0, 0, 32, 32}));
    EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kOwnGrid),
              (std::vector<IRect>{{-100, -100, -68, -68}}));

    frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{0, 0, -5, 10});  // empty: nothing
    // A null rectangle stands for the whole frame. Read back over the three buffers, it gives 3
    // tile rows per buffer, 9 rectangles in all.
    frame.MarkDirty(CDirtyRectFrame::kOwnGrid | CDirtyRectFrame::kEveryBuffer, nullptr);
    EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kEveryBuffer).size(), 9u);
}

// Every marking operation on a frame whose origin is not (0, 0) marks exactly the area it was
// given, in frame coordinates.
TEST_F(DirtyRectFrame, EveryOperationMarksWhereItDrawsWhateverTheOrigin) {
    const Palette identity;
    // The lambdas below capture nothing, so they convert to a plain function pointer; the sprite
    // and the table therefore come in as arguments. The expected rectangle is in frame
    // coordinates, with right and bottom exclusive.
    struct Case {
        const char* name;
        void (*draw)(CDirtyRectFrame&, const CFrame&, const Palette&);
        IRect expected;
    };
    const Case cases[] = {
        {"blit",
         [](CDirtyRectFrame& f, const CFrame& s, const Palette&) {
             f.BlitAt(s, 20, 30, NormalBlitType);
         },
         {20, 30, 28, 38}},
        {"fill",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) {
             f.FillRect({24, 36, 10, 30}, kRed);  // reversed edges fill and mark normalised
         },
         {10, 30, 24, 36}},
        {"line",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) {
             // Both end points are drawn, so x 20 to 30 and y 31 to 36 give exclusive edges of 31
             // and 37. The line runs backwards to show that the marked box is put in order.
             f.DrawLine(30, 36, 20, 31, kRed);
         },
         {20, 31, 31, 37}},
        {"pixel",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) { f.SetPixel(13, 14, kRed); },
         {13, 14, 14, 15}},
        {"remap",
         [](CDirtyRectFrame& f, const CFrame&, const Palette& t) {
             f.ApplyRemapTable({15, 20, 25, 30}, t);
         },
         {15, 20, 25, 30}},
        {"clear",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) {
             // In spite of its name this call leaves the area marked; it does not clean the grid
             // there.
             f.ClearRectDirty({15, 20, 25, 30});
         },
         {15, 20, 25, 30}},
        {"smooth line",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) {
             // The marked box reaches past the end points on all four sides: 19 to 27 for ends at
             // x 20.5 and 25, and 29 to 36 for ends at y 30 and 33.2.
             f.DrawSmoothLine(20.5f, 30.f, 25.f, 33.2f, kRed, 3.f);
         },
         {19, 29, 27, 36}},
        {"pixels for write",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) {
             (void)f.GetPixelsForWrite({40, 40, 44, 44});
         },
         {40, 40, 44, 44}},
        {"renderable",
         [](CDirtyRectFrame& f, const CFrame&, const Palette&) {
             RectRenderable box(20, 30, 5, 6, kRed);
             (void)f.DrawRenderable(box);
         },
         {20, 30, 25, 36}},
    };
    // Each expected area, less the origin (8, 6), falls inside a single tile: the blit covers
    // pixels (12, 24) to (20, 32), just short of the next tile row. That is why one rectangle is
    // expected; a case that crosses a tile row would have to list two. A fresh frame per case
    // keeps the marks apart.
    for (const Case& c : cases) {
        CDirtyRectFrame frame;
        MakeClean(frame, 8, 6);
        c.draw(frame, sprite, identity);
        EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kOwnGrid), std::vector<IRect>{c.expected})
            << c.name;
        EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kCurrentBuffer),
                  std::vector<IRect>{c.expected})
            << c.name;
    }
}

// The draw mode and the mark targets are separate settings: the first decides which pixels change,
// the second which grids record it. An explicit MarkDirty names its own grid and works even when
// the targets are 0.
TEST_F(DirtyRectFrame, DrawModesDecideWhatIsDrawnAndTargetsWhatIsMarked) {
    CDirtyRectFrame frame;
    MakeClean(frame);
    frame.SetDrawMode(Mode::kMarkOnly);
    // Blit takes both rectangles by non-const reference, so they have to be named variables.
    IRect source = sprite.GetRect();
    IRect destination{10, 10, 18, 18};
    EXPECT_TRUE(frame.Blit(sprite, source, destination, NormalBlitType));
    EXPECT_FALSE(frame.IsPixelSet(12, 12));
    EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kOwnGrid), (std::vector<IRect>{{10, 10, 18, 18}}));

    // Mode 2 draws only where the own grid is dirty; with no targets it marks nothing.
    frame.ClearOwnDirty();
    frame.SetDirtyTargets(0);
    frame.SetDrawMode(Mode::kDirtyOnly);
    frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{30, 0, 34, 64});
    // The sprite covers x 28 to 35 and the fill x 28 to 39, but the dirty strip is only x 30 to
    // 33. The loop looks at both sides of the strip, in row 33 for the sprite and row 41 for the
    // fill.
    frame.BlitAt(sprite, 28, 30, NormalBlitType);
    frame.FillRect({28, 40, 40, 44}, kRed);
    for (std::int32_t x = 26; x < 40; ++x) {
        EXPECT_EQ(frame.IsPixelSet(x, 33), x >= 30 && x < 34) << x;
        EXPECT_EQ(frame.IsPixelSet(x, 41), x >= 30 && x < 34) << x;
    }
    // The strip is the one marked by hand, cut at y 32 where a new tile row begins; the sprite and
    // the fill have not widened it.
    EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kOwnGrid),
              (std::vector<IRect>{{30, 0, 34, 32}, {30, 32, 34, 64}}));
    // This is still the mark of the mark-only blit: ClearOwnDirty cleans the own grid and leaves
    // the buffers' grids alone.
    EXPECT_EQ(DirtyRects(frame, CDirtyRectFrame::kCurrentBuffer),
              (std::vector<IRect>{{10, 10, 18, 18}}));
}

// A renderable is rendered once to measure it and once more for each dirty run it meets. The
// second mark covers pixels 56 to 66 and so crosses the tile edge at 64, but its two tiles join
// into one run. Two runs and the measuring pass make three renders.
TEST_F(DirtyRectFrame, RenderablesAreMeasuredThenDrawnOncePerDirtyRun) {
    CDirtyRectFrame frame;
    MakeClean(frame, 4, 0);
    frame.SetDirtyTargets(0);
    frame.SetDrawMode(Mode::kDirtyOnly);
    frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{10, 10, 20, 20});
    frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{60, 10, 70, 20});
    RectRenderable box(4, 4, 100, 30, kRed);
    EXPECT_TRUE(frame.DrawRenderable(box));
    EXPECT_EQ(box.renders, 3);
    // The clip rectangle used for the runs must not stay switched on in the caller's object.
    EXPECT_EQ(box.m_UseClipRect, 0);
    EXPECT_TRUE(frame.IsPixelSet(15, 15));
    EXPECT_TRUE(frame.IsPixelSet(65, 15));
    // Inside the box but between the two dirty areas, so it stays unset.
    EXPECT_FALSE(frame.IsPixelSet(40, 15));

    // Wholly left of the origin: nothing drawn or marked.
    frame.SetDrawMode(Mode::kDrawAndMark);
    // Targets are set again here; with none, the missing mark below would prove nothing about the
    // position.
    frame.SetDirtyTargets(CDirtyRectFrame::kOwnAndCurrent);
    frame.ClearOwnDirty();
    // From x -20 with width 24 the box ends at 4, exclusive, which is just where the frame begins
    // with origin 4. Not one column is shared.
    RectRenderable left(-20, 4, 24, 30, kRed);
    EXPECT_FALSE(frame.DrawRenderable(left));
    EXPECT_FALSE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
}

// The background frame wins over the background colour, which is set in all three cases. Without a
// frame, alpha decides: 255 writes the colour as an opaque pixel, 0 writes a pixel of plain zero.
TEST_F(DirtyRectFrame, EraseRestoresDirtyRunsFromBackgroundColourOrZero) {
    CFrame background;
    background.Create(128, 96, 32);
    background.Fill(ColorValue(0, 0, 200));
    struct Case {
        const char* name;
        bool useFrame;
        int alpha;
        std::uint32_t expected;
    };
    const Case cases[] = {{"frame", true, 255, ColorValue(0, 0, 200).GetPixel32()},
                          {"black", false, 255, ColorValue(0, 0, 0).GetPixel32()},
                          {"clear", false, 0, 0}};
    for (const Case& c : cases) {
        CDirtyRectFrame frame;
        MakeClean(frame, 3, 3);
        frame.Fill(ColorValue(9, 9, 9));
        frame.SetBackgroundColour(0, 0, 0, c.alpha);
        if (c.useFrame)
            frame.SetBackgroundFrame(&background);
        // Drops whatever the fill left in the own grid, so that only the square marked next is
        // erased.
        frame.ClearOwnDirty();
        frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{13, 13, 23, 23});
        frame.EraseDirty();
        // The first and last pixel of the half-open square 13 to 23 are erased, and x 12 just
        // beside it keeps the fill.
        EXPECT_EQ(frame.GetPixel(13, 13), c.expected) << c.name;
        EXPECT_EQ(frame.GetPixel(22, 22), c.expected) << c.name;
        EXPECT_EQ(frame.GetPixel(12, 13), ColorValue(9, 9, 9).GetPixel32()) << c.name;
        // Erasing keeps the marks, so dirty-only drawing can still refill the erased places. Clear
        // is what ends the round and cleans the own grid.
        EXPECT_TRUE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
        frame.Clear();
        EXPECT_FALSE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
    }
}

// The override is intersected with the frame: -50 becomes 0 and 500 becomes 96, while 20 and 40
// stand. GetRect reports that smaller area, and fills are cut to it until a null pointer lifts the
// limit.
TEST_F(DirtyRectFrame, BoundsOverrideLimitsDrawingAndNeverReachesPastTheFrame) {
    CDirtyRectFrame frame;
    MakeClean(frame);
    const IRect bounds{-50, 20, 40, 500};
    frame.SetBoundsOverride(&bounds);
    EXPECT_EQ(frame.GetRect(), (IRect{0, 20, 40, 96}));
    frame.FillRect({0, 0, 128, 96}, kRed);
    EXPECT_FALSE(frame.IsPixelSet(10, 19));
    EXPECT_TRUE(frame.IsPixelSet(39, 95));
    EXPECT_FALSE(frame.IsPixelSet(40, 50));
    frame.SetBoundsOverride(nullptr);
    EXPECT_EQ(frame.GetRect(), (IRect{0, 0, 128, 96}));
}

namespace {

// Counts the blits that reach a screen buffer and answers the screen's brightness.
class CountingScreen final : public CFrame {
public:
    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override {
        // Recorded before the base call, which gets the rectangle by reference and could change
        // it.
        copies.push_back(destinationRect);
        return CFrame::Blit(source, sourceRect, destinationRect, blitType);
    }
    std::vector<IRect> copies;
};

// Tells the screen by its address, so a frame of equal size and content is not taken for it. The
// test fills in both fields, and while the pointer is null no frame counts as the screen.
class TestScreenHooks final : public ScreenBrightnessHooks {
public:
    bool IsScreen(const CFrameInterface& frame) const override { return &frame == screen; }
    float GetEffectiveBrightness() const override { return brightness; }
    const CFrameInterface* screen = nullptr;
    float brightness = 1.0f;
};

}  // namespace

TEST_F(DirtyRectFrame, EachBufferGetsAMarkAtItsNextCopyAndOnceMoreAfter) {
    CDirtyRectFrame frame;
    MakeClean(frame);
    CountingScreen screen;
    screen.Create(128, 96, 32);
    // Lies inside one tile, so a copy that sends it makes exactly one blit.
    const IRect prop{5, 5, 9, 9};
    frame.MarkDirtyEverywhere(&prop);
    // Buffers 0, 1, 2 get it at copies 1, 2, 3 and again at copies 4, 5, 6; copy 7 is clean.
    for (int copy = 1; copy <= 7; ++copy) {
        screen.copies.clear();
        // A copy reads the grid of the current buffer, so the step to the next buffer comes after
        // it. Swapped, the marks would be taken from the wrong buffer's grid.
        frame.CopyDirtyToFrame(screen, NormalBlitType);
        frame.NextBuffer();
        EXPECT_EQ(screen.copies.size(), copy <= 6 ? 1u : 0u) << copy;
    }
}

// Nothing is marked by hand here; the copies come from the changed brightness alone. Six copies
// are two rounds over the three buffers.
TEST_F(DirtyRectFrame, ABrightnessChangeSendsEachBufferTheWholePictureOnce) {
    CDirtyRectFrame frame;
    MakeClean(frame);
    CountingScreen screen;
    screen.Create(128, 96, 32);
    TestScreenHooks hooks;
    hooks.screen = &screen;
    SetScreenBrightnessHooks(&hooks);
    hooks.brightness = 0.5f;
    std::vector<std::size_t> copies;
    for (int copy = 0; copy < 6; ++copy) {
        screen.copies.clear();
        frame.CopyDirtyToFrame(screen, NormalBlitType);
        frame.NextBuffer();
        copies.push_back(screen.copies.size());
    }
    // The hooks are a local object, so the global pointer must be cleared before the test ends.
    // Taking them away does not count as another change: the seventh copy below sends nothing.
    SetScreenBrightnessHooks(nullptr);
    // Whole frame (3 tile rows) at each buffer's first copy and, through the copied grid, at
    // its second.
    EXPECT_EQ(copies, (std::vector<std::size_t>{3, 3, 3, 3, 3, 3}));
    screen.copies.clear();
    frame.CopyDirtyToFrame(screen, NormalBlitType);
    EXPECT_TRUE(screen.copies.empty());
}

// An erase put off under an area gives the picture of the erase done at once, whatever is drawn
// next: the put-off part may be left out only under a plain copy over the whole of it.
TEST_F(DirtyRectFrame, AnEraseLeftForACopyOverItShowsWhatTheWholeEraseShows) {
    CFrame background;
    background.Create(128, 96, 32);
    // A gradient gives every pixel its own colour, so a background fetched from the wrong place
    // shows up. Doubling stays within a byte: 127 * 2 = 254.
    for (std::int32_t y = 0; y < 96; ++y)
        for (std::int32_t x = 0; x < 128; ++x)
            background.SetPixel(x, y, ColorValue(x * 2, y * 2, 40));
    CFrame board;  // the size of the area
    board.Create(60, 40, 32);
    board.Fill(ColorValue(0, 180, 0, 255));
    // The other depth forces even a plain blit to convert pixels, so it is not a straight copy.
    CFrame board24;
    board24.Create(60, 40, 24);
    board24.Fill(ColorValue(0, 0, 180));
    const IRect area{23, 23, 83, 63};  // frame coordinates, origin (3, 3)
    // Drawn as a sprite, the board's clear middle leaves what lies under it.
    const CBlitType& blend = *FindBlitType("Transparent Mask");
    // Zeroes rows 10 to 29, columns 20 to 39, colour and alpha alike. The pitch counts pixels,
    // hence the factor 4 for bytes. With the board at (23, 23) the hole spans y 33 to 52, so part
    // of it lies over the dirty rows, which end at 43.
    for (std::uint32_t y = 10; y < 30; ++y)
        std::memset(board.GetPixels() + (y * board.GetPitch() + 20) * 4, 0, 20 * 4);

    struct Case {
        const char* name;
        void (*draw)(CDirtyRectFrame&, const CFrame&, const CFrame&, const CBlitType&);
    };
    const Case cases[] = {
        {"nothing drawn", [](CDirtyRectFrame&, const CFrame&, const CFrame&, const CBlitType&) {}},
        {"the copy over all of it", [](CDirtyRectFrame& f, const CFrame& b, const CFrame&,
                                       const CBlitType&) { f.BlitAt(b, 23, 23, NormalBlitType); }},
        {"the copy moved", [](CDirtyRectFrame& f, const CFrame& b, const CFrame&,
                              const CBlitType&) { f.BlitAt(b, 25, 21, NormalBlitType); }},
        {"the copy cut",
         [](CDirtyRectFrame& f, const CFrame& b, const CFrame&, const CBlitType&) {
             // Cutting at x 82 leaves the last column of the area, x 82, uncovered, so the erase
             // there is still due.
             f.BlitAtClipped(b, 23, 23, IRect{23, 23, 82, 63}, NormalBlitType);
         }},
        {"a sprite over all of it", [](CDirtyRectFrame& f, const CFrame& b, const CFrame&,
                                       const CBlitType& blend) { f.BlitAt(b, 23, 23, blend); }},
        {"a copy that converts", [](CDirtyRectFrame& f, const CFrame&, const CFrame& b24,
                                    const CBlitType&) { f.BlitAt(b24, 23, 23, NormalBlitType); }},
        {"the copy only marked",
         [](CDirtyRectFrame& f, const CFrame& b, const CFrame&, const CBlitType&) {
             // Only marking covers no pixel, so the waiting erase must not be dropped. Dirty-only
             // mode is put back for the rest of the case.
             f.SetDrawMode(Mode::kMarkOnly);
             f.BlitAt(b, 23, 23, NormalBlitType);
             f.SetDrawMode(Mode::kDirtyOnly);
         }},
        {"a fill into it",
         [](CDirtyRectFrame& f, const CFrame&, const CFrame&, const CBlitType&) {
             // Starts outside the area and runs into it. The waiting erase has to happen under the
             // fill; done later it would wipe the red out again.
             f.FillRect({10, 30, 40, 34}, kRed);
         }},
        {"a renderable into it",
         [](CDirtyRectFrame& f, const CFrame&, const CFrame&, const CBlitType&) {
             RectRenderable box(70, 50, 30, 30, kRed);
             f.DrawRenderable(box);
         }},
        {"the copy, then a sprite over it",
         [](CDirtyRectFrame& f, const CFrame& b, const CFrame&, const CBlitType& blend) {
             // The first blit makes the erase needless, and the sprite's clear middle must then
             // show the copied board, not the background.
             f.BlitAt(b, 23, 23, NormalBlitType);
             f.BlitAt(b, 30, 30, blend);
         }},
        {"marks after the erase, then nothing",
         [](CDirtyRectFrame& f, const CFrame&, const CFrame&, const CBlitType&) {
             // Lies below the rows dirty at the time of the erase. A put-off erase must keep to
             // the marks it was called with, as the immediate one does, so these pixels keep the
             // first fill.
             f.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{40, 50, 60, 60});
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pictures[2];
        // Round 0 erases at once and gives the reference picture; round 1 puts the erase off under
        // the area. Both start from a new frame and take the same steps.
        for (int putOff = 0; putOff < 2; ++putOff) {
            CDirtyRectFrame frame;
            MakeClean(frame, 3, 3);
            frame.Fill(ColorValue(9, 9, 9));
            frame.SetBackgroundFrame(&background);
            frame.ClearOwnDirty();
            // Dirty over the area's upper half.
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{3, 13, 131, 43});
            // Drawing stays within the rows just marked and adds no marks of its own, so both
            // rounds work on the same dirty area.
            frame.SetDrawMode(Mode::kDirtyOnly);
            frame.SetDirtyTargets(0);
            if (putOff)
                frame.EraseDirtyUnder(area);
            else
                frame.EraseDirty();
            // Outside the area the erase is done at once; inside it waits.
            EXPECT_EQ(frame.GetPixel(10, 20), background.GetPixel(7, 17)) << c.name;
            EXPECT_EQ(frame.GetPixel(30, 30),
                      putOff ? ColorValue(9, 9, 9).GetPixel32() : background.GetPixel(27, 27))
                << c.name;
            c.draw(frame, board, board24, blend);
            // Carries out what still waits, so the pictures can be compared; after an immediate
            // erase nothing is left to do.
            frame.FinishErase();
            const std::uint8_t* pixels = frame.GetPixels();
            // Copied because the frame, and its pixels with it, is gone at the end of this round.
            pictures[putOff].assign(pixels, pixels + frame.GetPitch() * frame.GetHeight() * 4);
        }
        EXPECT_EQ(pictures[0], pictures[1]) << c.name;
    }
}

TEST_F(DirtyRectFrame, AReachHoldsWhatBlitsCoveredAndTellsWhereTheyWouldChangeNothing) {
    CDirtyRectFrame frame;
    MakeClean(frame, 4, 2);
    frame.StartRecordingReach();
    frame.BlitAt(sprite, 16, 18, NormalBlitType);  // pixels (12, 16) to (20, 24)
    frame.BlitAt(sprite, 46, 58, NormalBlitType);  // pixels (42, 56) to (50, 64)
    frame.BlitAt(sprite, 200, 8, NormalBlitType);  // outside: adds nothing
    frame.BlitAt(sprite, 2, 0, NormalBlitType);    // pixels cut to (0, 0) to (6, 6)
    IRect reach;
    EXPECT_TRUE(frame.StopRecordingReach(reach));
    // The box around the three blits that hit the frame, in pixels and not in frame coordinates:
    // the cut one gives the corner (0, 0), the second gives (50, 64).
    EXPECT_EQ(reach, (IRect{0, 0, 50, 64}));
    // Any drawing but a blit leaves the reach unknown.
    frame.StartRecordingReach();
    frame.BlitAt(sprite, 6, 8, NormalBlitType);
    frame.FillRect({0, 0, 2, 2}, kRed);
    EXPECT_FALSE(frame.StopRecordingReach(reach));

    struct Case {
        const char* name;
        Mode mode;
        std::uint32_t targets;
        IRect dirty;  // pixels, empty for none
        bool waitingErase;
        bool changesNothing;
    };
    const Case cases[] = {
        {"clean, dirty only, no targets", Mode::kDirtyOnly, 0, {}, false, true},
        {"a dirty run far off", Mode::kDirtyOnly, 0, {100, 70, 110, 80}, false, true},
        {"a dirty run in a tile it touches", Mode::kDirtyOnly, 0, {60, 40, 62, 42}, false, false},
        {"marks the current buffer",
         Mode::kDirtyOnly,
         CDirtyRectFrame::kCurrentBuffer,
         {},
         false,
         false},
        {"draws everywhere", Mode::kDrawAndMark, 0, {}, false, false},
        {"only marks", Mode::kMarkOnly, 0, {}, false, false},
        {"an erase waits over it", Mode::kDirtyOnly, 0, {}, true, false},
    };
    // Touches tile columns 0 and 1 and tile rows 0 and 1. The test goes by tiles: a dirty run at
    // (60, 40) shares no pixel with this area but lies in tile (1, 1), so the answer is no. The
    // run at (100, 70) is in column 3, row 2, and does not matter.
    const IRect pixels{20, 20, 50, 36};
    for (const Case& c : cases) {
        MakeClean(frame);
        frame.ClearOwnDirty();
        if (!c.dirty.IsEmpty())
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, c.dirty);
        if (c.waitingErase) {
            // The same far mark as in the second case, where the answer is yes; here the erase
            // waiting over the whole frame turns it to no.
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, IRect{100, 70, 110, 80});
            frame.EraseDirtyUnder(IRect{0, 0, 128, 96});
        }
        frame.SetDrawMode(c.mode);
        (void)frame.SetDirtyTargets(c.targets);
        EXPECT_EQ(frame.BlitsChangeNothingIn(pixels), c.changesNothing) << c.name;
        // Where nothing is drawn nothing changes, as long as nothing is marked either.
        EXPECT_EQ(frame.BlitsChangeNothingIn(IRect{}), c.mode == Mode::kDirtyOnly && c.targets == 0)
            << c.name;
    }
}
