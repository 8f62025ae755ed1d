/*
 * Draws pieces, hints and marks into an 800 by 600 test screen and judges them by reading pixels
 * back. The base fixture installs the board content, plug-ins and a black screen, and can give a
 * piece kind a sequence of centre frames. A second fixture builds on it with a play screen that
 * holds a hint eye, plus a piece held well away from where the ghosts appear. Tests set fields of
 * the test board, call one drawing method and look at chosen points, clearing the screen between
 * drawings so that old pixels cannot pass a check. The style sheets, sequences and playfield stack
 * are reached through global accessors, so changes to them can outlast a single test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/chain_lightning.h"
#include "game/board/floating_score.h"
#include "game/board/hint_eye.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/fonts/font.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr const char* kSequenced = "Sequenced Rhombus";
const GridPosition kRhombus{6, 4, 4, 0};
// Black matters here: with the alpha byte masked off by Pixel, an untouched point reads exactly 0,
// which is how the tests tell that nothing was drawn.
const ColorValue kBackground(0, 0, 0, 255);
// The three channels differ clearly, so a tint with red, green and blue mixed up would fail the
// comparisons.
const ColorValue kStyleColour(40, 200, 90);

class ShapeDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::AddPieceKind(kSequenced, {kRhombus}, 60);
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        StartShapeDrawing();
        board.tuning.openFilledByDepth = {ColorValue(90, 90, 140, 200),
                                          ColorValue(60, 60, 200, 220)};
        Clear();
    }
    // Drops the screens a test has pushed, so the next one starts with an empty stack.
    void TearDown() override { GetPlayfieldStack().Clear(); }

    void Clear() { screen.Screen().FillRect(IRect{0, 0, 800, 600}, kBackground); }
    std::uint32_t Pixel(float x, float y) {
        // Coordinates are cut to whole pixels. The mask leaves red in bits 16 to 23, green in 8 to
        // 15 and blue in 0 to 7, the layout the shifts in the tests depend on.
        return screen.Screen().GetPixel(static_cast<std::int32_t>(x),
                                        static_cast<std::int32_t>(y)) &
               0xFFFFFFu;
    }
    std::uint32_t Pixel(const FPoint& at) { return Pixel(at.x, at.y); }

    // Gives the kind a centre sequence of frames of its cell, upright and white, in its colour.
    CPropParvelShapeStyleSheet& GiveCentreSequence(const char* kind, std::uint32_t frames) {
        // The name carries only the frame count, so calls with the same count share the sequence
        // built by the first of them, whichever kind they pass.
        const std::string name = std::string("Centre ") + std::to_string(frames);
        int index = GetSequenceLibrary().Find(name.c_str());
        if (index < 0) {
            auto sequence = std::make_unique<CSequence>();
            // Placed away from (0, 0), where a fresh piece counts as built already.
            std::unique_ptr<CPropParvelShape> model = fixtures::MakePiece(kind, {100, 100});
            // Each frame gets the same upright picture. The choice of frame is therefore tested by
            // its index, not by its pixels.
            for (std::uint32_t i = 0; i < frames; ++i) {
                auto frame = std::make_unique<CFrame>();
                frame->Create(40, 40, 32);
                CParvelPrimitive& cell = *model->GetPrimitive(0);
                for (std::int32_t y = 0; y < 40; ++y)
                    for (std::int32_t x = 0; x < 40; ++x) {
                        // The model stands at (100, 100) and the frame reaches 20 pixels to each
                        // side, so frame pixel (0, 0) lies at board point (80, 80). The added half
                        // samples the middle of the pixel: pixel (20, 20) asks about (100.5,
                        // 100.5).
                        const bool inside = cell.ContainsPoint(
                            {static_cast<float>(x + 80) + 0.5f, static_cast<float>(y + 80) + 0.5f});
                        // White inside lets a multiplying tint come out as the style colour
                        // itself; outside, the pixel is fully transparent.
                        const std::uint32_t pixel = inside ? 0xFFFFFFFFu : 0u;
                        std::memcpy(frame->PixelAddress(x, y), &pixel, sizeof pixel);
                    }
                // Moves the top left corner back by half the size, so the middle of the frame
                // falls on the position of the piece.
                frame->SetOrigin(-20, -20);
                sequence->AppendFrame(std::move(frame));
            }
            index = GetSequenceLibrary().AddLoadedItem(std::move(sequence), name.c_str());
        }
        // The kind must be in the library already, since the result is used unchecked. The sheet
        // is the library's own, so the sequence and colour set here apply to other pieces of that
        // kind too.
        CPropParvelShapeStyleSheet& sheet =
            *GetShapeStyleSheetLibrary().GetByIndex(GetShapeStyleSheetLibrary().Find(kind));
        sheet.SetCenterSequence(static_cast<ListIndex>(index));
        sheet.SetColor(kStyleColour);
        return sheet;
    }

    fixtures::TestBoard board;
    fixtures::PropTestScreen screen;
};

TEST_F(ShapeDrawingTest, TheCentreFrameFollowsTheAngle) {
    GiveCentreSequence(kSequenced, 24);
    std::unique_ptr<CPropParvelShape> piece = fixtures::MakePiece(kSequenced, {300, 300});
    // With 24 frames each covers 15 degrees, centred on its own angle. 7.4 / 15 rounds to 0 and
    // 7.5 / 15 to 1; -8 rounds to -1 and wraps to 23; 352.5 rounds to 24 and wraps to 0. An angle
    // far too large to convert to an integer must still give a valid index.
    const std::pair<float, std::uint32_t> cases[] = {{0, 0},   {7.4f, 0},   {7.5f, 1}, {-7, 0},
                                                     {-8, 23}, {352.5f, 0}, {180, 12}, {1e30f, 0}};
    for (auto [angle, frame] : cases) {
        piece->SetAngle(angle);
        EXPECT_EQ(piece->GetCenterFrameIndex(), frame) << angle;
    }
    // Without a sequence there is no frame to choose.
    EXPECT_EQ(fixtures::MakePiece(fixtures::SinglePieceName("Rhombus").c_str(), {9, 9})
                  ->GetCenterFrameIndex(),
              0u);
}

TEST_F(ShapeDrawingTest, APlacedPieceIsTintedOnlyWhenLightningMadeIt) {
    GiveCentreSequence(kSequenced, 24);
    std::unique_ptr<CPropParvelShape> folded = fixtures::MakePiece(kSequenced, {200, 300});
    std::unique_ptr<CPropParvelShape> struck = fixtures::MakePiece(kSequenced, {400, 300});
    // The type of this primitive is the one thing besides position that sets the two pieces apart,
    // so it alone must decide the tint.
    struck->GetPrimitive(0)->SetPrimitiveType(PrimitiveKind::kLightningPiece);
    folded->DrawInStyleColor();
    struck->DrawInStyleColor();
    EXPECT_EQ(Pixel(200, 300), 0xFFFFFFu);
    // The tint multiplies by 255/256.
    const std::uint32_t tinted = Pixel(400, 300);
    // For green, 200 x 255 / 256 is about 199.2, so a channel may end up one below the style
    // colour.
    EXPECT_NEAR(static_cast<float>((tinted >> 16) & 0xFF), kStyleColour.GetRed(), 1.0f);
    EXPECT_NEAR(static_cast<float>((tinted >> 8) & 0xFF), kStyleColour.GetGreen(), 1.0f);
    EXPECT_NEAR(static_cast<float>(tinted & 0xFF), kStyleColour.GetBlue(), 1.0f);
    // Turned, it is drawn through the filtered blit and keeps its colour.
    std::unique_ptr<CPropParvelShape> turned = fixtures::MakePiece(kSequenced, {400, 450});
    turned->GetPrimitive(0)->SetPrimitiveType(PrimitiveKind::kLightningPiece);
    turned->SetAngle(37);
    turned->DrawInStyleColor();
    const std::uint32_t turnedTint = Pixel(400, 450);
    EXPECT_NEAR(static_cast<float>((turnedTint >> 16) & 0xFF), kStyleColour.GetRed(), 2.0f);
    EXPECT_NEAR(static_cast<float>((turnedTint >> 8) & 0xFF), kStyleColour.GetGreen(), 2.0f);
    EXPECT_NEAR(static_cast<float>(turnedTint & 0xFF), kStyleColour.GetBlue(), 2.0f);

    // A kind without a centre sequence draws cell by cell whichever way it is asked.
    std::unique_ptr<CPropParvelShape> plain =
        fixtures::MakePiece(fixtures::SinglePieceName("Rhombus").c_str(), {600, 300});
    for (auto draw : {&CPropParvelShape::DrawInStyleColor, &CPropParvelShape::DrawOnBoard,
                      &CPropParvelShape::DrawPlain, &CPropParvelShape::Draw}) {
        // Cleared for each method, or the pixels of the previous one would satisfy the check.
        Clear();
        ((*plain).*draw)();
        EXPECT_NE(Pixel(600, 300), 0u);
    }
}

TEST_F(ShapeDrawingTest, APieceOnTheBoardLooksAsItIsDrawnAfreshAfterItFadesOrTurns) {
    GiveCentreSequence(kSequenced, 24);
    // The fractional position makes a difference in rounding between the two ways of drawing show
    // up in the pixels.
    std::unique_ptr<CPropParvelShape> piece = fixtures::MakePiece(kSequenced, {300.5f, 300.25f});
    // Draws on a cleared screen and returns the 100 by 100 block around the piece, which leaves
    // room for the 40 pixel frame at any angle.
    auto picture = [&](void (CPropParvelShape::*draw)()) {
        Clear();
        ((*piece).*draw)();
        std::vector<std::uint32_t> pixels;
        for (std::int32_t y = 250; y < 350; ++y)
            for (std::int32_t x = 250; x < 350; ++x)
                pixels.push_back(Pixel(static_cast<float>(x), static_cast<float>(y)));
        return pixels;
    };
    // Each change, and the same drawing once more, which the board takes from what it kept.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"turned", [&] { piece->SetAngle(37); }},
        {"again", [] {}},
        {"fading", [&] { piece->SetAlpha(0.45f); }},
        {"turned further", [&] { piece->SetAngle(81); }},
    };
    // The changes add up, so their order counts: "again" repeats the drawing at 37 degrees, and
    // "turned further" is still at alpha 0.45.
    for (const auto& [name, change] : changes) {
        change();
        const std::vector<std::uint32_t> onBoard = picture(&CPropParvelShape::DrawOnBoard);
        EXPECT_EQ(onBoard, picture(&CPropParvelShape::DrawInStyleColor)) << name;
        // Two empty pictures would also be equal, so this makes sure that something was drawn.
        EXPECT_NE(onBoard, std::vector<std::uint32_t>(onBoard.size())) << name;
    }
}

TEST_F(ShapeDrawingTest, TheChainLightningMarkPulses) {
    std::unique_ptr<CPropParvelShape> piece =
        fixtures::MakePiece(fixtures::SinglePieceName("Rhombus").c_str(), {300, 300});
    piece->AssignChainLightning();
    // The phase runs at 24 radians a second: a quarter turn shows the mark at its brightest,
    // three quarters not at all.
    const float quarter = 1.5707964f / 24.0f;
    piece->Update(quarter);
    // Only the overlays are drawn, so the pixel holds the mark over black without the cell beneath
    // it.
    piece->DrawOverlays();
    const std::uint32_t brightest = Pixel(300, 300);
    EXPECT_NEAR(static_cast<float>((brightest >> 16) & 0xFF), 128.0f, 2.0f);
    EXPECT_NEAR(static_cast<float>(brightest & 0xFF), 64.0f, 2.0f);
    Clear();
    // The phase carries on from the first update: one quarter plus two makes three.
    piece->Update(2 * quarter);
    piece->DrawOverlays();
    EXPECT_EQ(Pixel(300, 300), 0u);
}

// Adds a play screen with a hint eye and a held piece, the setting in which DrawWithPlacementHint
// can show a ghost.
class PlacementHintTest : public ShapeDrawingTest {
protected:
    void SetUp() override {
        // Must come first: the screen and the piece below are built from the content and plug-ins
        // it installs.
        ShapeDrawingTest::SetUp();
        layout = &fixtures::PushPlayScreen("Set Piece=CPropParvelShapeHintEye\n{\nName=Eye\n}\n");
        // The prop belongs to the layout, so this pointer must not be used once the playfield
        // stack has been cleared.
        eye = static_cast<CPropParvelShapeHintEye*>(layout->FindPropByName("Eye"));
        ASSERT_NE(eye, nullptr);
        eye->Update(0.01f);
        held = fixtures::MakePiece(fixtures::SinglePieceName("Rhombus").c_str(), {600, 100});
    }

    CPlayfieldLayout* layout = nullptr;
    CPropParvelShapeHintEye* eye = nullptr;
    std::unique_ptr<CPropParvelShape> held;
};

TEST_F(PlacementHintTest, AGhostShowsWhereThePieceFitsFadingWithCost) {
    ASSERT_EQ(eye->GetCurrentMaxDistance(), 45.0f);
    board.hasClosestPlacement = true;
    const FPoint spot{300, 300};
    struct Case {
        float cost;
        std::uint32_t yellow;  // the red and green of the ghost on black
        bool hinted;
    };
    // alpha = (M - cost) / M x pulse x 128, the pulse 1 while the eye is closed.
    const Case cases[] = {{0, 128, true}, {22.5f, 64, true}, {45, 0, true}, {45.5f, 0, false}};
    // With a reach of 45, a cost of 22.5 gives 22.5 / 45 x 128 = 64. A cost of exactly 45 still
    // counts as a hint although its fill is invisible; 45.5 does not.
    for (const Case& c : cases) {
        Clear();
        // Closes the eye the previous case may have opened; otherwise the pulse would change the
        // alpha and IsActive could report an old hint.
        eye->SetActive(false);
        board.closestPlacement = {spot, 0, c.cost};
        held->DrawWithPlacementHint();
        const std::uint32_t ghost = Pixel(spot);
        EXPECT_NEAR(static_cast<float>((ghost >> 16) & 0xFF), static_cast<float>(c.yellow), 1.0f)
            << c.cost;
        // Equal red and green without blue is the yellow of a fitting ghost, as against the pure
        // red of the trash hint.
        EXPECT_EQ((ghost >> 16) & 0xFF, (ghost >> 8) & 0xFF) << c.cost;
        EXPECT_EQ(ghost & 0xFF, 0u) << c.cost;
        EXPECT_EQ(eye->IsActive(), c.hinted) << c.cost;
        // The piece itself is drawn over all.
        EXPECT_NE(Pixel(600, 100), 0u);
    }
    EXPECT_EQ(board.askedAngleWeight, 0.25f);
}

TEST_F(PlacementHintTest, TheFittingGhostIsOutlinedEvenWhereItsFillHasFaded) {
    board.hasClosestPlacement = true;
    const FPoint spot{300, 300};
    board.closestPlacement = {spot, 0, 45};  // at the eye's reach: the fill has alpha 0
    held->DrawWithPlacementHint();
    EXPECT_EQ(Pixel(spot), 0u);
    // The held piece at (600, 100) lies outside this square, so the lit pixels can only come from
    // the ghost.
    int lit = 0;
    for (int x = 250; x < 350; ++x)
        for (int y = 250; y < 350; ++y)
            lit += Pixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 40) << "the outline of the ghost";
}

TEST_F(PlacementHintTest, ARefusedPieceTurnsRedAndFadesBack) {
    // Taken before the refusal as the reference: once the refusal time has passed, the colour must
    // match it exactly, not just nearly.
    held->DrawWithPlacementHint();
    const std::uint32_t plain = Pixel(600, 100);
    ASSERT_NE(plain, 0u);
    held->ShowRefusal();
    Clear();
    held->DrawWithPlacementHint();
    const std::uint32_t refused = Pixel(600, 100);
    EXPECT_GT((refused >> 16) & 0xFF, ((refused >> 8) & 0xFF) + 60) << std::hex << refused;
    held->Update(CPropParvelShape::kRefusalTime);
    Clear();
    held->DrawWithPlacementHint();
    EXPECT_EQ(Pixel(600, 100), plain);
}

TEST_F(PlacementHintTest, WithoutAFitTheTrashCanShowsRedNearBy) {
    board.hasTrashCan = true;
    board.trashCan = {600, 200};  // 100 pixels off, within the 125 of the trash hint
    held->DrawWithPlacementHint();
    const std::uint32_t ghost = Pixel(600, 200);
    // The alpha falls with distance as it does for a fitting ghost: (125 - 100) / 125 x 128 =
    // 25.6.
    EXPECT_NEAR(static_cast<float>((ghost >> 16) & 0xFF), 25.0f / 125.0f * 128.0f, 1.0f);
    EXPECT_EQ(ghost & 0xFFFF, 0u);
    EXPECT_TRUE(eye->IsActive());

    // Too far: no hint.
    Clear();
    // Now 200 pixels away. The eye is still active from the drawing above, so the check below also
    // shows that drawing without a hint closes it.
    board.trashCan = {600, 300};
    held->DrawWithPlacementHint();
    EXPECT_EQ(Pixel(600, 300), 0u);
    EXPECT_FALSE(eye->IsActive());

    // Without a can that takes pieces (none, or one the level hides) no red is drawn anywhere,
    // also not in the middle of the screen where the piece is held.
    Clear();
    board.hasTrashCan = false;
    // Only 60 pixels from the middle of the screen, so a hint wrongly aimed there would be within
    // reach and visible.
    held->SetAngleAndPosition(0, {460, 300});
    held->DrawWithPlacementHint();
    EXPECT_NE(Pixel(460, 300), 0u);
    EXPECT_EQ(Pixel(400, 300), 0u);
    EXPECT_FALSE(eye->IsActive());
}

TEST_F(PlacementHintTest, NoEyeMeansNoHintAndNoScreenNoPiece) {
    // A screen above without an eye.
    ASSERT_EQ(fixtures::PushPlayScreen().FindPropByName("Eye"), nullptr);
    board.hasClosestPlacement = true;
    // A cost of 0 would give the strongest ghost, so a black pixel here can only mean that no hint
    // was drawn. The eye on the screen underneath does not count.
    board.closestPlacement = {{300, 300}, 0, 0};
    held->DrawWithPlacementHint();
    EXPECT_EQ(Pixel(300, 300), 0u);
    EXPECT_NE(Pixel(600, 100), 0u);

    Clear();
    // With no screen on the stack, even the piece itself is left out.
    GetPlayfieldStack().Clear();
    held->DrawWithPlacementHint();
    EXPECT_EQ(Pixel(600, 100), 0u);
}

}  // namespace

namespace {

// A glyph of the rhombus grid with pieces placed on it, two of them joined by chain lightning
// (its route drawn in yellow), a held piece with its ghost where it fits, and a floating score.
TEST_F(PlacementHintTest, DrawsABoardWithPiecesLightningAHintAndAScore) {
    const char* single = "Single Rhombus";
    CPropParvelShapeStyleSheet& sheet = GiveCentreSequence(single, 24);
    // Opens 5 x 7 x 3 = 105 cells. Those where u + v is a multiple of 5, such as u = 3 and v = 7,
    // get 2 as their second argument, the rest 1.
    for (std::uint32_t v = 3; v <= 7; ++v)
        for (std::uint32_t u = 3; u <= 9; ++u)
            for (std::uint32_t w = 0; w < 3; ++w)
                board.AddOpen({6, u, v, w}, (u + v) % 5 == 0 ? 2 : 1);
    for (std::uint32_t u = 3; u <= 5; ++u)
        for (std::uint32_t w = 0; w < 3; ++w)
            board.PlaceOneCellPiece({6, u, 3, w}, false);
    CPropParvelShape& from = board.PlaceOneCellPiece({6, 4, 4, 1}, true);
    CPropParvelShape& to = board.PlaceOneCellPiece({6, 8, 7, 2}, true);
    ChainLightningResult result;
    // The strike happens in the constructor, so the result can be read straight away without an
    // update.
    CPropParvelChainLightning bolt(to, from, 0, result);
    ASSERT_TRUE(result.struck);
    EXPECT_GT(result.filledCount, 0u);

    CDirtyRectFrame& frame = screen.Screen();
    frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(30, 24, 40));
    // From here on the order of drawing is the order of layers: open cells, pieces with their
    // marks, the route, the held piece with its ghost, and the score on top.
    for (const auto& primitive : board.open)
        primitive->Draw();
    for (const auto& piece : board.placed) {
        piece->DrawInStyleColor();
        piece->DrawOverlays();
    }
    const CFPointList& route = *bolt.GetRoute();
    // Starts at 1 because each line joins a point to the one before it; a route of fewer than two
    // points draws nothing.
    for (std::uint32_t i = 1; i < route.GetPointCount(); ++i)
        frame.DrawSmoothLineBetween(route.GetPoint(i - 1), route.GetPoint(i),
                                    ColorValue(255, 230, 60), 2.0f);

    // The held piece over the board, its ghost on an open cell near by.
    const CParvelPrimitive& spot = *board.open.back();
    board.hasClosestPlacement = true;
    board.closestPlacement = {*spot.GetPosition(), 0, 5};
    held->SetAngleAndPosition(0, {spot.GetPosition()->x + 30, spot.GetPosition()->y + 40});
    held->DrawWithPlacementHint();

    // Glyphs as the game keeps them: 24 bits, run-length coded.
    const std::uint32_t depth = GetDefaultBitDepth();
    // The default depth is a global setting, so the old value is kept and put back after the
    // picture is written. It has to be set before the font is made.
    SetDefaultBitDepth(24);
    auto font = std::make_unique<CFont>();
    font->SetPointSize(20);
    board.tuning.floatingTextFont = fixtures::AddFont("Board Picture Font", std::move(font));
    FPoint struck;
    to.GetCurrentPosition(struck);
    CPropParvelFloatingScore* score = SpawnFloatingScore(1358, struck);
    ASSERT_NE(score, nullptr);
    score->Draw();
    EXPECT_FALSE(
        fixtures::WritePicture(frame, "board with pieces, lightning, hint and score").empty());
    SetDefaultBitDepth(depth);
    // The sheet stays in the library after this test, so the sequence is taken off again for tests
    // that expect this kind to draw cell by cell.
    sheet.SetCenterSequence(0);
}

}  // namespace
