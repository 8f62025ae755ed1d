// The screen's draw cycle: erase the dirty tiles, draw, copy what each display buffer lacks. A
// display fed only through the dirty rectangles must show, after every copy, exactly what a full
// redraw of the same scene shows.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "pixels/blit_type_list.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"

namespace {

constexpr std::uint32_t kWidth = 160;   // five tiles
constexpr std::uint32_t kHeight = 120;  // three and a bit tile rows
constexpr int kFrames = 60;

// A sprite blitted at a position, or a rectangle filled, opaque or translucent.
struct Prop {
    // Null makes the prop a filled rectangle, which uses fill and colour; otherwise blitType must
    // be set as well.
    const CFrame* sprite = nullptr;
    const CBlitType* blitType = nullptr;
    IRect fill;
    ColorValue colour;
    std::int32_t x = 0;
    std::int32_t y = 0;

    // Used both to place a fill and to mark a prop dirty, so it must cover each pixel that Draw
    // changes.
    IRect Area() const {
        if (!sprite)
            return {fill.left + x, fill.top + y, fill.right + x, fill.bottom + y};
        const IRect r = sprite->GetRect();
        return {r.left + x, r.top + y, r.right + x, r.bottom + y};
    }
    void Draw(CFrameInterface& frame) const {
        if (sprite)
            frame.BlitAt(*sprite, x, y, *blitType);
        else
            frame.FillRect(Area(), colour);
    }
};

void FillNoise(CFrame& frame, std::mt19937& random, bool clearHoles) {
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
            // The random bits fill the alpha byte too. In holes only the alpha is cleared and the
            // colour bits stay, so a blit that wrongly copied a hole would show.
            std::uint32_t value = random();
            if (clearHoles && value % 5 == 0)
                value &= 0x00ffffff;  // fully transparent
            std::memcpy(
                frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &value, 4);
        }
}

class DirtyRectCycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables and the registered types must exist before the first blit and before
        // FindBlitType looks up a name.
        BuildPixelTables();
        RegisterBlitTypes();
    }
};

struct CycleCase {
    std::uint32_t buffers;
    bool inPlay;  // props mark what they change; otherwise drawing marks itself
    std::int32_t originX;
    std::int32_t originY;
};

// Plays one case for 60 frames: props change, dirty tiles are erased, the props are drawn, and one
// display buffer is updated and compared with a full redraw. One generator seeded from the case
// supplies all randomness, so a failure comes back on the next run of the same build.
void RunCycle(const CycleCase& c) {
    std::mt19937 random(1234 + c.buffers * 7 + (c.inPlay ? 1 : 0) + c.originX);
    CFrame background;
    background.Create(kWidth, kHeight, 32);
    FillNoise(background, random, false);

    // The props point into this vector, so it must not be resized after they are set up.
    std::vector<CFrame> sprites(3);
    const std::uint32_t sizes[3][2] = {{7, 5}, {20, 13}, {33, 40}};
    for (int i = 0; i < 3; ++i) {
        sprites[i].Create(sizes[i][0], sizes[i][1], 32);
        FillNoise(sprites[i], random, true);
        sprites[i].SetOrigin(-static_cast<std::int32_t>(sizes[i][0]) / 2, -3);
    }
    const CBlitType* mask = FindBlitType("Transparent Mask");
    ASSERT_NE(mask, nullptr);

    std::vector<Prop> props(9);
    for (std::size_t i = 0; i < props.size(); ++i) {
        Prop& p = props[i];
        // Each third prop is a fill: number 2 is opaque, 5 and 8 have an alpha from 40 to 239.
        // Among the sprites, odd numbers use the mask and even ones the normal blit.
        if (i % 3 != 2) {
            p.sprite = &sprites[i % 3];
            p.blitType = i % 2 ? static_cast<const CBlitType*>(mask) : &NormalBlitType;
        } else {
            p.fill = {0, 0, static_cast<std::int32_t>(5 + i * 3), static_cast<std::int32_t>(9)};
            p.colour = ColorValue(static_cast<int>(random() % 256), 90, 200,
                                  i == 2 ? 255 : static_cast<int>(40 + random() % 200));
        }
        p.x = c.originX + static_cast<std::int32_t>(random() % kWidth);
        p.y = c.originY + static_cast<std::int32_t>(random() % kHeight);
    }

    CDirtyRectFrame screen;
    screen.Create(kWidth, kHeight, 32);
    screen.SetOrigin(c.originX, c.originY);
    screen.SetBufferCount(c.buffers);
    // The display buffers have no picture yet, so the whole area is marked for each of them and
    // the first copy to each brings everything.
    screen.MarkDirty(CDirtyRectFrame::kOwnAndEveryBuffer, nullptr);
    screen.SetBackgroundFrame(&background);

    std::vector<CFrame> display(c.buffers);
    for (CFrame& buffer : display) {
        buffer.Create(kWidth, kHeight, 32);
        buffer.SetOrigin(c.originX, c.originY);
    }

    for (int frame = 0; frame < kFrames; ++frame) {
        // Some props move, some change colour, now and then one jumps far or off the edge.
        for (Prop& p : props) {
            if (random() % 3 != 0)
                continue;
            // The old area is marked before the change and the new one after it. Without the first
            // mark the prop would stay visible at the place it left.
            if (c.inPlay) {
                const IRect area = p.Area();
                screen.MarkDirtyEverywhere(&area);
            }
            // One change in eight may reach 120 pixels, the others 9. The modulus 2 * reach + 1
            // includes both ends: for 9, the values 0 to 18 become -9 to 9.
            const std::int32_t reach = random() % 8 == 0 ? 120 : 9;
            p.x += static_cast<std::int32_t>(random() % (2 * reach + 1)) - reach;
            p.y += static_cast<std::int32_t>(random() % (2 * reach + 1)) - reach;
            if (!p.sprite)
                p.colour.Set(static_cast<int>(random() % 256), p.colour.GetGreen(),
                             p.colour.GetBlue(), p.colour.GetAlpha());
            if (c.inPlay) {
                const IRect area = p.Area();
                screen.MarkDirtyEverywhere(&area);
            }
        }

        // In play the props have marked their changes, so drawing is limited to dirty tiles and
        // marks nothing, and the marks must survive the erasing. When editing, the marks come from
        // the last frame's drawing; they are erased and cleared, and the new drawing marks its own
        // tiles.
        if (c.inPlay) {
            screen.EraseDirty();
            screen.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
            screen.SetDirtyTargets(0);
        } else {
            screen.EraseDirtyAndClear();
        }
        for (const Prop& p : props)
            p.Draw(screen);
        // These settings also carry over to the next frame, where the editing branch relies on
        // drawing that marks what it covers.
        screen.SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
        screen.SetDirtyTargets(CDirtyRectFrame::kOwnAndCurrent);
        // This must wait until the props are drawn, because dirty-only drawing still needs these
        // marks.
        if (c.inPlay)
            screen.ClearOwnDirty();

        // The buffer is picked before NextBuffer moves on. With three buffers each is updated
        // every third frame and must also catch up on the two frames between.
        CFrame& shown = display[screen.GetCurrentBuffer()];
        screen.CopyDirtyToFrame(shown, NormalBlitType);
        screen.NextBuffer();

        CFrame redrawn;
        redrawn.CopyFrom(background);
        redrawn.SetOrigin(c.originX, c.originY);
        for (const Prop& p : props)
            p.Draw(redrawn);
        // Compares 160 * 120 * 4 = 76800 bytes, alpha included, in one run, which needs rows that
        // follow each other without gaps.
        ASSERT_EQ(std::memcmp(shown.GetPixels(), redrawn.GetPixels(), kWidth * kHeight * 4), 0)
            << "frame " << frame << ", " << c.buffers << " buffers, "
            << (c.inPlay ? "in play" : "editing") << ", origin " << c.originX << "," << c.originY;
    }
}

}  // namespace

TEST_F(DirtyRectCycle, ADisplayFedThroughDirtyRectanglesEqualsAFullRedraw) {
    const CycleCase cases[] = {
        {1, true, 0, 0},  {2, true, 0, 0},  {3, true, 0, 0},    {1, false, 0, 0},
        {2, false, 0, 0}, {3, false, 0, 0}, {3, true, -45, 17}, {2, false, 30, -8},
    };
    // A fatal assertion inside RunCycle leaves only that call, so the remaining cases still run.
    for (const CycleCase& c : cases)
        RunCycle(c);
}
