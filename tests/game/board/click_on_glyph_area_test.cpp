/*
 * Sends mouse messages to the click area over the glyph and checks what it asks of the board:
 * dropping a held piece, launching a falcon or starting a drag. MiceBoard answers those calls from
 * a record per mouse, so a test sets the record, sends a press or a move, and reads the same
 * record back. The area reads the drag offset from that record while it handles a move, which is
 * why the position has to be up to date before the message goes out. The last test covers the
 * area's polygon in screen coordinates.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/messages/message.h"
#include "game/board/click_on_glyph_area.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/app/gui/control_fixture.h"
#include "support/game/board_content.h"

namespace {

// Button values as the mouse messages take them.
constexpr std::uint32_t kLeft = 1, kRight = 2;
// Number of the mouse, used as the key into MiceBoard::mice. It is unrelated to kLeft, though both
// are 1.
constexpr std::uint32_t kMouse = 1;

// The mouse controller and gadgets of the play screen, as the area sees them.
class MiceBoard : public fixtures::TestBoard {
public:
    // The defaults describe an idle mouse, so assigning {} to an entry resets it. The piece
    // pointers do not own what they point to.
    struct Mouse {
        CPropParvelShape* held = nullptr;
        bool falcon = false;
        bool pressed = false;
        bool dragging = false;
        IntPoint dragStart;
        IntPoint position;
        CPropParvelShape* powerBuild = nullptr;
        int holdsEnded = 0;
    };

    CPropParvelShape* GetShapeOnMouse(std::int32_t m) override { return mice[m].held; }
    // Counts the attempt before looking at the fit, so a refused drop shows as one placement with
    // the piece still held.
    bool PlaceHeldShape(std::int32_t m) override {
        ++placements;
        if (!fits)
            return false;
        mice[m].held = nullptr;
        return true;
    }
    void BeginPowerBuildHold(CPropParvelShape& placed, std::int32_t m) override {
        mice[m].powerBuild = &placed;
    }
    // A counter rather than a flag, so that a test can tell a second end of the hold from the
    // first.
    void EndPowerBuildHold(std::int32_t m) override { ++mice[m].holdsEnded; }
    bool IsFalconAttachedToMouse(std::int32_t m) override { return mice[m].falcon; }
    void SetFalconAttachedToMouse(bool on, std::int32_t m) override { mice[m].falcon = on; }
    void SetPlayerMouseDragStart(const IntPoint& at, std::int32_t m) override {
        mice[m].dragStart = at;
    }
    // Combines two sources: the area sets the drag start through the call above, while the
    // position is set by the test.
    IntPoint GetPlayerMouseDragOffset(std::int32_t m) override {
        return {mice[m].position.x - mice[m].dragStart.x, mice[m].position.y - mice[m].dragStart.y};
    }
    bool IsMousePressedInArea(std::int32_t m) override { return mice[m].pressed; }
    void SetMousePressedInArea(bool on, std::int32_t m) override { mice[m].pressed = on; }
    bool IsMouseDragActive(std::int32_t m) override { return mice[m].dragging; }
    void SetMouseDragActive(bool on, std::int32_t m) override { mice[m].dragging = on; }
    void ShowMenuCursor() override { ++menuCursors; }
    TrapState GetTrapState() override { return trap; }
    bool IsGlyphInPlay(std::uint32_t) override { return true; }
    std::uint32_t GetGlyphCount() override { return 1; }
    bool IsFalconTargeting(const CPropParvelShape& shape) override { return &shape == targeted; }
    // Only records the launch. The piece stays on the board, so the same click can be tried again.
    void LaunchFalconAtBoardShape(std::uint32_t glyph, CPropParvelShape& shape) override {
        launches.push_back({glyph, &shape});
    }
    bool IsBoardDragEnabled() override { return boardDrag; }
    // Sums the vertical part only; sideways scrolling is not recorded.
    void ScrollBoard(const IntPoint& offset) override { scrolled += offset.y; }

    // Indexing creates an idle entry on first use, so no mouse has to be registered.
    std::map<std::int32_t, Mouse> mice;
    bool fits = true;
    int placements = 0;
    int menuCursors = 0;
    TrapState trap = TrapState::kArmed;
    const CPropParvelShape* targeted = nullptr;
    std::vector<std::pair<std::uint32_t, CPropParvelShape*>> launches;
    bool boardDrag = false;
    std::int32_t scrolled = 0;
};

class GlyphAreaTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        // A 200 x 200 area with its corner at (100, 100).
        CPlayfieldLayout& layout = fixtures::PushPlayScreen(
            "Set Piece=CPropParvelClickOnGlyphArea\n{\nName=Area\nInitial Position=100,100\n"
            "Polygon=0,0,200,0,200,200,0,200,0,0\n}\n");
        // A failed assertion here keeps the test body from running, so the tests can use the area
        // without checking it again.
        area = AsClickOnGlyphArea(layout.FindPropByName("Area"));
        ASSERT_NE(area, nullptr);
        // Four corners and the first point again, which closes the polygon.
        ASSERT_EQ(area->GetOutline().GetCount(), 5u);
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Does not touch the recorded mouse position. A test that goes on to drag has to set the
    // position itself.
    void Down(IntPoint at, std::uint32_t buttons = kLeft) {
        area->HandleInput(CMouseDownMessage(kMouse, buttons, at));
    }
    void Move(IntPoint to) {
        MiceBoard::Mouse& m = board.mice[kMouse];
        // Taken before the position is overwritten, since it is the distance from the previous
        // position. The new position is then stored before the message is sent, because the area
        // asks for the drag offset while handling it.
        const IntPoint motion{to.x - m.position.x, to.y - m.position.y};
        m.position = to;
        area->HandleInput(CMouseMovedMessage(kMouse, to, motion));
    }
    // A placed piece of the glyph lying on the board primitive at the cell.
    CPropParvelShape& Placed(const GridPosition& cell) {
        std::unique_ptr<CPropParvelShape> piece =
            CPropParvelShape::CreateShapeForBoardPrimitive(board.AddOpen(cell));
        // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
        // piece at its address, so the reference holds while the board keeps the piece.
        CPropParvelShape& placed = *piece;
        board.AddPlacedShape(std::move(piece), 0);
        return placed;
    }

    MiceBoard board;
    CPropParvelClickOnGlyphArea* area = nullptr;
};

TEST_F(GlyphAreaTest, AClickInsideDropsTheHeldPieceWhileTheTrapIsArmed) {
    CPropParvelShape piece;
    board.mice[kMouse].held = &piece;
    Down({150, 150});
    EXPECT_EQ(board.placements, 1);
    EXPECT_EQ(board.mice[kMouse].held, nullptr);
    EXPECT_EQ(board.mice[kMouse].powerBuild, &piece);

    // Not where it does not fit, which sounds and shows refused, not outside the area, not without
    // an armed trap; the piece stays on the mouse and, but for a missing trap, the click goes no
    // further.
    struct Case {
        IntPoint at;
        bool fits;
        TrapState trap;
        int placements;
        bool pressed;
        bool refused;
    };
    // The area spans 100 to 300 both ways. The first row is inside and tries the drop once, in
    // vain; the second, at 50, is outside and does nothing. The last two lack an armed trap, so no
    // drop is tried and the click counts as an ordinary press.
    const Case cases[] = {{{150, 150}, false, TrapState::kArmed, 1, false, true},
                          {{50, 50}, true, TrapState::kArmed, 0, false, false},
                          {{150, 150}, true, TrapState::kFired, 0, true, false},
                          {{150, 150}, true, TrapState::kNoTrap, 0, true, false}};
    for (const Case& c : cases) {
        // A new recorder for each case, so a sound from an earlier one is not counted.
        fixtures::SoundRecorder listener;
        CPropParvelShape piece;
        // Clears the press and the power-build piece left by the case before.
        board.mice[kMouse] = {};
        board.mice[kMouse].held = &piece;
        board.placements = 0;
        board.fits = c.fits;
        board.trap = c.trap;
        Down(c.at);
        EXPECT_EQ(board.placements, c.placements) << c.at.x;
        EXPECT_EQ(board.mice[kMouse].held, &piece);
        EXPECT_EQ(board.mice[kMouse].powerBuild, nullptr);
        EXPECT_EQ(board.mice[kMouse].pressed, c.pressed) << static_cast<int>(c.trap);
        EXPECT_EQ(listener.sounds, c.refused ? std::vector<std::string>{"Player Error.wav"}
                                             : std::vector<std::string>{})
            << c.at.x;
        // A refusal shows on the piece as well as being heard, for a moment.
        EXPECT_EQ(piece.IsShowingRefusal(), c.refused) << c.at.x;
        // An update of exactly the refusal time is enough to end it.
        piece.Update(CPropParvelShape::kRefusalTime);
        EXPECT_FALSE(piece.IsShowingRefusal());
    }
}

TEST_F(GlyphAreaTest, AFalconGoesForTheTopPieceUnderTheClick) {
    const GridPosition cell{6, 4, 4, 0};
    CPropParvelShape& below = Placed(cell);
    // Shares the cell with the piece before it and is placed later, so it lies on top and is the
    // expected target.
    CPropParvelShape& above = Placed(cell);
    const FPoint at = *below.GetPrimitive(0)->GetPosition();
    // The outline reaches 200 from its corner, so a corner 100 up and left of the primitive puts
    // the click in the middle.
    area->SetCurrentPosition({at.x - 100, at.y - 100});
    area->StoreCurrentPosition();
    const IntPoint click{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};

    board.mice[kMouse].falcon = true;
    Down(click);
    ASSERT_EQ(board.launches.size(), 1u);
    EXPECT_EQ(board.launches[0].second, &above);
    EXPECT_FALSE(board.mice[kMouse].falcon);
    EXPECT_EQ(board.menuCursors, 1);

    // A piece a falcon goes for already is no target; the falcon leaves the mouse all the same.
    board.targeted = &above;
    board.mice[kMouse].falcon = true;
    Down(click);
    EXPECT_EQ(board.launches.size(), 1u);
    EXPECT_FALSE(board.mice[kMouse].falcon);

    // Outside the area the falcon stays.
    board.mice[kMouse].falcon = true;
    // The right edge is 100 from the click, so 300 to the right is well outside.
    Down({click.x + 300, click.y});
    EXPECT_TRUE(board.mice[kMouse].falcon);
    // A double click lets it go.
    area->HandleInput(CMouseDoubleClickedMessage(kMouse, kRight, click, false));
    EXPECT_FALSE(board.mice[kMouse].falcon);
}

TEST_F(GlyphAreaTest, APressBecomesADragPastThreePixelsAndScrollsWhenAllowed) {
    // Has to equal the point of the press, or the first move would already start with an offset.
    board.mice[kMouse].position = {150, 150};
    Down({150, 150});
    EXPECT_TRUE(board.mice[kMouse].pressed);
    EXPECT_EQ(board.mice[kMouse].dragStart, (IntPoint{150, 150}));
    // The limit is on the squared distance from the press: 2*2 + 2*2 = 8, then 3*3 = 9, which is
    // still no drag, then 2*2 + 3*3 = 13.
    Move({152, 152});  // 8, not above 9
    EXPECT_FALSE(board.mice[kMouse].dragging);
    Move({153, 150});  // 9
    EXPECT_FALSE(board.mice[kMouse].dragging);
    Move({152, 153});  // 13
    EXPECT_TRUE(board.mice[kMouse].dragging);
    // A drag can be active without scrolling; the board has to allow it as well.
    EXPECT_EQ(board.scrolled, 0);
    board.boardDrag = true;
    Move({152, 160});
    // Scrolling follows the motion since the last move, 160 - 153 = 7, and not the offset of 10
    // from the press.
    EXPECT_EQ(board.scrolled, 7);

    area->HandleInput(CMouseUpMessage(kMouse, kLeft, {152, 160}));
    EXPECT_FALSE(board.mice[kMouse].pressed);
    EXPECT_FALSE(board.mice[kMouse].dragging);
    EXPECT_EQ(board.mice[kMouse].holdsEnded, 1);
    // A right press does nothing; a left double click ends the hold too.
    Down({150, 150}, kRight);
    EXPECT_FALSE(board.mice[kMouse].pressed);
    area->HandleInput(CMouseDoubleClickedMessage(kMouse, kLeft, {150, 150}, false));
    EXPECT_EQ(board.mice[kMouse].holdsEnded, 2);
}

TEST_F(GlyphAreaTest, TheAreaPolygonStandsWhereTheAreaDoes) {
    const Polygon2D& polygon = GetGlyphClickAreaPolygon();
    ASSERT_EQ(polygon.GetCount(), 5u);
    EXPECT_EQ(polygon.GetPoint(0), (FloatPoint{100, 100}));
    // The outline's own (200, 200) plus the area's position of (100, 100).
    EXPECT_EQ(polygon.GetPoint(2), (FloatPoint{300, 300}));
    EXPECT_EQ(polygon.GetPoint(4), (FloatPoint{100, 100}));
    // Off the screens the last one found remains.
    GetPlayfieldStack().Clear();
    // The remembered polygon comes from the call at the start of this test, made while the area
    // was still on a screen.
    EXPECT_EQ(GetGlyphClickAreaPolygon().GetPoint(2), (FloatPoint{300, 300}));
}

}  // namespace
