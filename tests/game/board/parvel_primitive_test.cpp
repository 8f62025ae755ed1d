/*
 * Checks how one board primitive gets its outline, fill result, covering piece and picture from a
 * style sheet. The fixture hands a one-corner sheet to the shared library and keeps a raw pointer
 * to it, so a test can change the corners under a primitive that refers to the sheet by index.
 * Such a change reaches the outline when RebuildOutline runs. Other tests read objects from text
 * or put pieces on a test board.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "frames/frame.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_style_sheet.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

// A sheet with one corner, a right angle clockwise from straight up, one shape width out.
class PrimitiveTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        auto sheet = std::make_unique<CPropParvelShapePrimitiveStyleSheet>();
        sheet->ResetToDefaults();
        const FloatPoint corner[] = {{90, 1}};
        sheet->SetPoints(corner);
        // The raw pointer is taken before the move hands the sheet to the library; afterwards the
        // local unique_ptr is null.
        m_Sheet = sheet.get();
        m_Index = static_cast<ListIndex>(
            GetShapePrimitiveStyleSheetLibrary().AddLoadedItem(std::move(sheet), "One Corner"));
        m_Primitive.ResetToDefaults();
        m_Primitive.SetStyleSheetIndex(m_Index);
        m_Primitive.SetPosition(100, 100);
    }

    CPropParvelShapePrimitiveStyleSheet* m_Sheet = nullptr;
    ListIndex m_Index = 0;
    CParvelPrimitive m_Primitive;
};

TEST_F(PrimitiveTest, CornersTurnClockwiseWithTheAngleInShapeWidths) {
    // Outline points are offsets from the primitive's position, so the fixture's 100, 100 does not
    // show up. The corner's own 90 degrees add to the primitive's angle: at 90 the sum is 180,
    // straight down, and y grows downwards, giving 0, 28. A distance of 1 comes out as 28 pixels.
    const std::pair<float, FloatPoint> cases[] = {{0, {28, 0}}, {90, {0, 28}}, {180, {-28, 0}}};
    for (auto [angle, expected] : cases) {
        m_Primitive.SetAngle(angle);
        m_Primitive.RebuildOutline();
        ASSERT_EQ(m_Primitive.GetOutline().GetCount(), 1u);  // one corner: nothing to close
        EXPECT_NEAR(m_Primitive.GetOutline().GetPoint(0).x, expected.x, 1e-4f) << angle;
        EXPECT_NEAR(m_Primitive.GetOutline().GetPoint(0).y, expected.y, 1e-4f) << angle;
    }
    // A new angle without a rebuild keeps the outline.
    m_Primitive.SetAngle(0);
    EXPECT_NEAR(m_Primitive.GetOutline().GetPoint(0).x, -28, 1e-4f);
}

TEST_F(PrimitiveTest, ASheetWithoutCornersContainsNothing) {
    m_Sheet->SetPoints({});
    m_Primitive.RebuildOutline();
    EXPECT_TRUE(m_Primitive.GetOutline().IsEmpty());
    // The point asked about is the primitive's own position, so without corners even the centre
    // counts as outside.
    EXPECT_FALSE(m_Primitive.ContainsPoint({100, 100}));
    EXPECT_EQ(m_Primitive.GetCornerCount(), 0u);
    // An order of zero reads back as one, which keeps 360 divided by the order a valid symmetry
    // step.
    m_Sheet->SetRotationalSymmetryOrder(0);
    EXPECT_EQ(m_Sheet->GetRotationalSymmetryOrder(), 1u);
}

TEST_F(PrimitiveTest, OldSequenceNamesStillLoad) {
    const char* text =
        "CPropParvelShapePrimitiveStyleSheet\n{\nMain Sequence=boardedge\n"
        "Overlay Sequence=boardedge\nRotational Symmetry Order=0\n}\n";
    std::unique_ptr<CObject> object = fixtures::ReadPropObjectText(text);
    ASSERT_NE(object, nullptr);
    auto& sheet = static_cast<CPropParvelShapePrimitiveStyleSheet&>(*object);
    const ListIndex edge =
        static_cast<ListIndex>(GetSequenceLibrary().Find(fixtures::kBoardEdgeName));
    EXPECT_EQ(sheet.GetAfterRevealMainSequence(), edge);
    EXPECT_EQ(sheet.GetAfterRevealOverlaySequence(), edge);
    EXPECT_EQ(sheet.GetRotationalSymmetryOrder(), 1u);
}

TEST_F(PrimitiveTest, FillingALayerCopiesTheDepthIntoThePiece) {
    CPropParvelShape piece;
    // A layer takes one off the depth, and the answer is whether none is left: 1 gives 0 and true,
    // 3 gives 2 and false, 0 gives -1 and still true.
    const std::pair<std::int32_t, bool> cases[] = {{1, true}, {3, false}, {0, true}};
    for (auto [depth, filled] : cases) {
        m_Primitive.SetPlayableDepth(depth);
        EXPECT_EQ(m_Primitive.FillOneLayer(piece), filled) << depth;
        EXPECT_EQ(piece.GetPlayedDepth(), depth - 1) << depth;
    }
    // Depths from files are held to 0..10.
    std::unique_ptr<CObject> read =
        fixtures::ReadPropObjectText("CParvelPrimitive\n{\nPlayable Depth=40\n}\n");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CParvelPrimitive&>(*read).GetPlayableDepth(), 10);
}

TEST_F(PrimitiveTest, TheShallowestPieceIsTheFirstFilledOneElseTheLeastDeep) {
    fixtures::TestBoard board;
    // Pieces are built on real cells so that they cover a grid position.
    auto onCell = [&](std::int32_t depth, std::uint32_t gridType) {
        CParvelPrimitive cell;
        cell.ResetToDefaults();
        cell.SetGridPosition(gridType, 1, 1, 0);
        cell.SetStyleSheetIndex(static_cast<ListIndex>(GetShapePrimitiveStyleSheetLibrary().Find(
            fixtures::PrimitiveKinds()[gridType == 0 ? 0 : 9].name)));
        std::unique_ptr<CPropParvelShape> piece =
            CPropParvelShape::CreateShapeForBoardPrimitive(cell);
        piece->SetPlayedDepth(depth);
        CPropParvelShape* raw = piece.get();
        board.AddPlacedShape(std::move(piece), 0);
        return raw;
    };
    m_Primitive.SetGridPosition(6, 1, 1, 0);
    EXPECT_EQ(m_Primitive.FindShallowestShape(0), nullptr);
    onCell(2, 6);
    CPropParvelShape* least = onCell(-1, 0);  // another grid type at the same U, V, W
    CPropParvelShape* firstFilled = onCell(0, 6);
    onCell(-3, 6);
    // The first piece in placing order with a depth of 0 or less wins, not the lowest: -1 is
    // chosen although -3 lies further on. Once marked for deletion it is passed over, and the
    // piece at 0 follows.
    EXPECT_EQ(m_Primitive.FindShallowestShape(0), least);
    least->MarkForDeletion();
    EXPECT_EQ(m_Primitive.FindShallowestShape(0), firstFilled);
}

TEST_F(PrimitiveTest, OpenPrimitivesAreFilledByDepthAndHugeAnglesStillDraw) {
    fixtures::PropTestScreen screen;
    CFrame& frame = screen.Screen();
    const FloatPoint square[] = {{45, 1}, {135, 1}, {225, 1}, {315, 1}};
    m_Sheet->SetPoints(square);
    m_Primitive.RebuildOutline();
    m_Primitive.SetPrimitiveType(PrimitiveKind::kBoardOpen);
    auto colourAtCentre = [&] {
        std::uint32_t word = 0;
        std::memcpy(&word, frame.PixelAddress(100, 100), sizeof word);
        return word & 0x00FFFFFFu;
    };
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{0, 0xFF00FF}, {-1, 0}};
    for (auto [depth, colour] : cases) {
        // Wiping to black between cases keeps the magenta of depth 0 from being read again for
        // depth -1, where the centre must stay black.
        frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(0, 0, 0));
        m_Primitive.SetPlayableDepth(depth);
        m_Primitive.Draw();
        EXPECT_EQ(colourAtCentre(), colour) << depth;
    }
    // A direction frame for an angle that single turns cannot bring into range.
    m_Sheet->SetShapeSequence(
        static_cast<ListIndex>(GetSequenceLibrary().Find(fixtures::kBoardEdgeName)));
    m_Primitive.SetPrimitiveType(PrimitiveKind::kShapeSequence);
    // No expectation follows: the calls pass by returning. Taking 360 from 1e30f gives 1e30f
    // again, as neighbouring floats there lie far more than 360 apart, so a loop of single turns
    // would not end. The last value is not a number and fails range comparisons.
    for (float angle : {1e30f, -1e30f, std::nanf("")}) {
        m_Primitive.SetAngle(angle);
        m_Primitive.Draw();
    }
}

}  // namespace
