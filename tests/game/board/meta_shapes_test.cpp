/*
 * Checks how a figure made of several pieces is recognised among the pieces placed on a board, and
 * how the display that shows the figure reacts. The fixture registers a new two-piece figure for
 * each test and makes it the board's current one; the tests then place pieces and ask the display,
 * which reads both through the board. Style sheet libraries outlive a single test, so names are
 * numbered and some kinds are made afresh. An empty figure has to sit at index 0 of its library,
 * since a level without a figure refers to that entry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "support/game/analysis_board.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// The figure: two rhombuses side by side, the second turned by 120 degrees.
constexpr FloatPoint kSecondOffset{30, 0};
// A rhombus looks the same after half a turn but not after 120 degrees, so the second piece's
// angle really counts in the comparison.
constexpr float kSecondAngle = 120;

// The board owns the placed pieces and names the current figure by its library index; the display
// is the object under test.
class MetaShapeTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        rhombus = Style("Rhombus");
        square = Style("Square");
        (void)fixtures::AddPlaySet("Rhombuses", 6, {{fixtures::SinglePieceName("Rhombus")}});
        MetaShapeStyleSheetLibrary& library = GetMetaShapeStyleSheetLibrary();
        // Entry 0 must be the figure without pieces. It is added once, by the first test to run,
        // and before the pair, so that the pair gets an index above 0.
        if (library.Find("!None") < 0) {
            ASSERT_GE(library.AddLoadedItem(NewFigure(), "!None"), 0);
        }
        std::unique_ptr<CParvelMetaShapeStyleSheet> pair = NewFigure();
        pair->AddElement(rhombus, 0, {0, 0});
        pair->AddElement(rhombus, kSecondAngle, kSecondOffset);
        figure = pair.get();
        // The counter is static because the library keeps the figures of earlier tests; a fixed
        // name would meet its own older entry.
        static int made = 0;
        const std::string name = "Pair " + std::to_string(++made);
        const int index = library.AddLoadedItem(std::move(pair), name.c_str());
        ASSERT_GT(index, 0);
        board.metaShape = static_cast<ListIndex>(index);
        display.ResetToDefaults();
    }

    static ListIndex Style(const char* kind) {
        return static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(fixtures::SinglePieceName(kind).c_str()));
    }
    // A new piece kind that no play set holds yet.
    static ListIndex LooseKind() {
        // The kind is left at its defaults, since the grid lookup depends on which play set holds
        // it and not on its shape.
        auto kind = std::make_unique<CPropParvelShapeStyleSheet>();
        kind->ResetToDefaults();
        static int made = 0;
        const std::string name = "Loose Kind " + std::to_string(++made);
        const int index = GetShapeStyleSheetLibrary().AddLoadedItem(std::move(kind), name.c_str());
        EXPECT_GT(index, 0);
        return static_cast<ListIndex>(index);
    }
    static std::unique_ptr<CParvelMetaShapeStyleSheet> NewFigure() {
        auto figure = std::make_unique<CParvelMetaShapeStyleSheet>();
        figure->ResetToDefaults();
        return figure;
    }
    // The board takes the piece over, and the reference points to the piece itself, so it stays
    // good while more pieces are added.
    CPropParvelShape& Place(ListIndex style, float angle, FloatPoint at) {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(style);
        piece->SetAngleAndPosition(angle, at);
        board.placed.push_back(std::move(piece));
        return *board.placed.back();
    }
    // The figure placed at the point, turned by the angle.
    void PlaceFigure(FloatPoint at, float angle, float error = 0) {
        // The second piece's offset turns with the figure: at 60 degrees (30, 0) becomes about
        // (15, -26). Its angle gets a full extra turn, 60 + 120 + 360 = 540, so a comparison that
        // forgets to wrap angles would fail. The error shifts it in x alone.
        Place(rhombus, angle, at);
        float s = 0;
        float c = 0;
        FastSinCos(angle * 0.017453292f, &s, &c);
        Place(rhombus, angle + kSecondAngle + 360,
              {at.x + kSecondOffset.x * c + kSecondOffset.y * s + error,
               at.y + kSecondOffset.y * c - kSecondOffset.x * s});
    }

    fixtures::AnalysisBoard board;
    CPropParvelMetaShapeDisplay display;
    CParvelMetaShapeStyleSheet* figure = nullptr;
    ListIndex rhombus = 0;
    ListIndex square = 0;
};

TEST_F(MetaShapeTest, AFigureKnowsItsGridByItsFirstPiece) {
    // Piece kinds of the test's own: the play sets of the tests before stay in the library and
    // may hold the shared kinds, on other grids too.
    const ListIndex held = LooseKind();
    (void)fixtures::AddPlaySet("Own Rhombuses", 6, {{GetShapeStyleSheetLibrary().GetName(held)}});
    // Only the first piece's kind is in a play set, so the 6 cannot have come from the second. The
    // figure further down swaps the two and must answer -1.
    std::unique_ptr<CParvelMetaShapeStyleSheet> own = NewFigure();
    own->AddElement(held, 0, {0, 0});
    own->AddElement(LooseKind(), kSecondAngle, kSecondOffset);
    EXPECT_EQ(own->GetGridType(), 6);
    // A figure without pieces has no first piece to ask and answers -1 as well.
    EXPECT_EQ(NewFigure()->GetGridType(), -1);
    // No play set holds the kind of the first piece.
    std::unique_ptr<CParvelMetaShapeStyleSheet> other = NewFigure();
    other->AddElement(LooseKind(), 0, {0, 0});
    other->AddElement(held, 0, kSecondOffset);
    EXPECT_EQ(other->GetGridType(), -1);
}

TEST_F(MetaShapeTest, AFigureCountsInAnyTurnWithinItsTolerances) {
    struct Case {
        const char* what;
        float angle;
        float error;
        bool completed;
    };
    // The position tolerance lies between three and five pixels. Turning the whole figure by two
    // degrees does no harm, because the pieces are held against each other and not against the
    // grid.
    const Case cases[] = {
        {"as drawn", 0, 0, true},
        {"turned by a step of the rhombus's grid", 60, 0, true},
        {"turned by half a turn", 180, 0, true},
        {"a piece three pixels off", 0, 3, true},
        {"a piece five pixels off", 0, 5, false},
        {"turned off the grid by two degrees", 2, 0, true},
    };
    for (const Case& c : cases) {
        // PlaceFigure adds to the board, so the last case's pieces must go first, or a complete
        // figure from before would still count.
        board.placed.clear();
        PlaceFigure({300, 300}, c.angle, c.error);
        EXPECT_EQ(display.IsMetaShapeCompleted(), c.completed) << c.what;
    }
    // One piece turned by two degrees against the other does not.
    board.placed.clear();
    PlaceFigure({300, 300}, 0);
    // The position is read back and set again unchanged, so the angle between the two pieces is
    // the one thing that differs from a complete figure.
    board.placed[1]->SetAngleAndPosition(board.placed[1]->GetAngle() + 2, [&] {
        FPoint at;
        board.placed[1]->GetCurrentPosition(at);
        return at;
    }());
    EXPECT_FALSE(display.IsMetaShapeCompleted());
    // A figure of no pieces is never complete.
    board.metaShape = 0;
    // Index 0 is the empty figure put in by SetUp. Two pieces still lie on the board, so the
    // answer comes from the figure and not from an empty board.
    EXPECT_FALSE(display.IsMetaShapeCompleted());
}

TEST_F(MetaShapeTest, CompletionFlashesOnceAndANewFigureStartsAgain) {
    // Drawing is what builds the display's own pieces, so it has to come before they are counted.
    display.Draw();
    ASSERT_EQ(display.GetDisplayPieceCount(), 2u);
    EXPECT_EQ(display.GetDisplayPiece(1)->GetAngle(), kSecondAngle);
    PlaceFigure({300, 300}, 60);
    display.Update(kFrame);
    EXPECT_TRUE(display.IsCompleted());
    // Both the pieces on the board and their likenesses in the display are given three flashes.
    EXPECT_EQ(board.placed[0]->GetFlashCount(), 3u);
    EXPECT_EQ(display.GetDisplayPiece(0)->GetFlashCount(), 3u);

    // Completed once: the flashes run down and are not restarted.
    board.placed[0]->Flash(0, 1);
    // The count was set to 0 by hand just before. If the completion fired again in this update, it
    // would be back at 3.
    display.Update(kFrame);
    EXPECT_EQ(board.placed[0]->GetFlashCount(), 0u);

    // Another figure of the level clears the state; the display rebuilds for it.
    std::unique_ptr<CParvelMetaShapeStyleSheet> single = NewFigure();
    single->AddElement(square, 0, {0, 0});
    // The name uses the index of the pair, which differs from test to test, and it is formed
    // before that index is replaced below.
    const int index = GetMetaShapeStyleSheetLibrary().AddLoadedItem(
        std::move(single), ("Single " + std::to_string(board.metaShape)).c_str());
    board.metaShape = static_cast<ListIndex>(index);
    display.Draw();
    EXPECT_FALSE(display.IsCompleted());
    EXPECT_EQ(display.GetDisplayPieceCount(), 1u);
    // Resetting a display that is not completed is allowed and changes nothing.
    display.ResetCompleted();
    EXPECT_FALSE(display.IsCompleted());
}

}  // namespace
