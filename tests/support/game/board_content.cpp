#include "support/game/board_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/board/glyph_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"
#include "support/game_folder.h"
#include "support/props/prop_fixtures.h"

namespace fixtures {
namespace {

// Divides a piece's centre to give its written offset: a centre at x 14 becomes 0.5.
constexpr float kShapeWidth = 28.0f;

// Six significant digits hide the float's rounding, so .74f is written as 0.74 and 60 as 60
// without a decimal point.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

struct ExtraPiece {
    std::string name;
    std::vector<GridPosition> cells;
    float turnStep;
};

// The list lives as long as the process, so a kind added by one test is written again by each
// later WriteBoardContent call.
std::vector<ExtraPiece>& ExtraPieces() {
    static std::vector<ExtraPiece> pieces;
    return pieces;
}

// The offset to the origin is the mean of the cell positions, each cell adding its share as the
// loop runs. Matching angles start at 0 and stop short of 360: a step of 90 gives 0, 90, 180 and
// 270. The step must be above zero, or the angle loop would not end. A cell the grid does not know
// fails the test, but the text is still completed.
std::string PieceText(const std::vector<GridPosition>& cells, float turnStep) {
    FloatPoint centre;
    std::string primitives;
    for (const GridPosition& cell : cells) {
        GridCellPlacement placement;
        if (!PlaceGridCell(cell.gridType, static_cast<std::int32_t>(cell.u),
                           static_cast<std::int32_t>(cell.v), static_cast<std::int32_t>(cell.w),
                           placement))
            ADD_FAILURE() << "no cell " << cell.gridType << " " << cell.u << " " << cell.v << " "
                          << cell.w;
        centre.x += placement.position.x / static_cast<float>(cells.size());
        centre.y += placement.position.y / static_cast<float>(cells.size());
        primitives += "Primitive=CParvelPrimitive\n{\nGrid Type=" + std::to_string(cell.gridType) +
                      "\nGrid Position U=" + std::to_string(cell.u) +
                      "\nGrid Position V=" + std::to_string(cell.v) +
                      "\nGrid Position W=" + std::to_string(cell.w) + "\n}\n";
    }
    std::string angles;
    for (float angle = 0; angle < 360.0f; angle += turnStep)
        angles += "Matching Angle=" + Number(angle) + "\n";
    return "CPropParvelShapeStyleSheet\n{\nOffset To Origin=" + Number(centre.x / kShapeWidth) +
           "," + Number(centre.y / kShapeWidth) + "\nPrimitives=Array\n{\n" + primitives +
           "}\nMatching Angles=Array\n{\n" + angles + "}\n}\n";
}

// The table is indexed by the grid type's number, so its order must follow GridType and the
// argument must be below kGridTypeCount. Type 1 turns in steps of 30 and so gets twelve matching
// angles.
float TurnStepOf(std::uint32_t gridType) {
    constexpr float kSteps[kGridTypeCount] = {60, 30, 90, 90, 60, 60, 60};
    return kSteps[gridType];
}

// A corner is polar: x holds its angle in degrees and y its length from the middle. The
// corresponding shape style must match the file name WriteBoardContent gives the one-cell piece,
// which is why both take it from SinglePieceName.
std::string PrimitiveSheetText(const PrimitiveKindContent& kind) {
    std::string points;
    for (const FloatPoint& corner : kind.corners)
        points += "Point=CParvelPrimitivePoint\n{\nAngle=" + Number(corner.x) +
                  "\nLength=" + Number(corner.y) + "\n}\n";
    return "CPropParvelShapePrimitiveStyleSheet\n{\nPoints=Array\n{\n" + points +
           "}\nCorresponding Shape Style=" + SinglePieceName(kind.name) +
           "\nRotational Symmetry Order=" + std::to_string(kind.symmetryOrder) + "\n}\n";
}

// Corners that all lie at one distance from the middle, as in the squares and equilateral
// triangles below.
std::vector<FloatPoint> Regular(std::initializer_list<float> angles, float length) {
    std::vector<FloatPoint> corners;
    for (float angle : angles)
        corners.push_back({angle, length});
    return corners;
}

// The layout library outlasts a single test, so a layout entered earlier is kept and not added
// twice. The prop's initial position is kGridOrigin, the same offset AddOpen adds to its
// primitives.
void EnterEditorLayout() {
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    if (library.Find(kGridOriginLayout) >= 0)
        return;
    const std::string text = std::string("CPlayfieldLayout\n{\nLayers=Array\n{\n") +
                             "Layer=CPlayfieldLayer\n{\nName=Board\nSet Pieces=Array\n{\n" +
                             "Set Piece=CProp\n{\nName=" + kGridOriginProp +
                             "\nInitial Position=" + Number(kGridOrigin.x) + "," +
                             Number(kGridOrigin.y) + "\n}\n}\n}\n}\n}\n";
    std::unique_ptr<CObject> layout = ReadPropObjectText(text);
    ASSERT_NE(layout, nullptr);
    ASSERT_GE(library.AddLoadedItem(std::move(layout), kGridOriginLayout), 0);
}

}  // namespace

// Each kind has its corners, its symmetry order and one sample cell that yields a primitive of
// that kind. Order 4 means a quarter turn maps the outline onto itself. Corners of Square B at 45
// degrees and length .707 lie .5 from both axes, which makes a square of side 1. AddGlyph uses the
// first entry's cell, so reordering the list changes its glyphs.
const std::vector<PrimitiveKindContent>& PrimitiveKinds() {
    using G = GridType;
    auto cell = [](G type, std::uint32_t u, std::uint32_t v, std::uint32_t w) {
        return GridPosition{static_cast<std::uint32_t>(type), u, v, w};
    };
    static const std::vector<PrimitiveKindContent> kinds = {
        {"Kite",
         {{0, .74f}, {104.2f, .516f}, {180, .415f}, {255.8f, .516f}},
         1,
         cell(G::kKites, 1, 1, 0)},
        {"Triangle Equillateral", Regular({0, 120, 240}, .58f), 3, cell(G::kMiniamonds, 1, 1, 0)},
        {"Square", Regular({0, 90, 180, 270}, .71f), 4, cell(G::kMiniamonds, 1, 1, 2)},
        {"Triangle Isosceles A",
         {{0, .73f}, {118.4f, .568f}, {241.6f, .568f}},
         1,
         cell(G::kDiponominoes, 1, 1, 0)},
        {"Square B", Regular({45, 135, 225, 315}, .707f), 4, cell(G::kDiponominoes, 1, 1, 1)},
        {"Rhombus B",
         {{45, 1.061f}, {135, .354f}, {225, 1.061f}, {315, .354f}},
         2,
         cell(G::kDiponominoes, 1, 1, 3)},
        {"Pentagon",
         {{0, .506f}, {72.3f, .593f}, {148.2f, .453f}, {211.8f, .453f}, {287.7f, .593f}},
         1,
         cell(G::kCairoes, 1, 1, 0)},
        {"Triangle Isosceles B",
         {{0, .25f}, {106.1f, .901f}, {253.9f, .901f}},
         1,
         cell(G::kPolypons, 1, 1, 0)},
        {"Triangle Equillateral B", Regular({0, 120, 240}, .58f), 3,
         cell(G::kEquillaterals, 1, 1, 0)},
        {"Rhombus",
         {{0, .5f}, {90, .866f}, {180, .5f}, {270, .866f}},
         2,
         cell(G::kRhombuses, 1, 1, 0)},
    };
    return kinds;
}

std::string SinglePieceName(const char* kind) {
    return std::string("Single ") + kind;
}

void AddPieceKind(const std::string& name, const std::vector<GridPosition>& cells, float turnStep) {
    ExtraPieces().push_back({name, cells, turnStep});
}

// Files are written before the library that reads them is given its folder. Each ASSERT leaves the
// function at once, so after a failed write the later libraries are not registered.
void WriteBoardContent() {
    // In the order of start-up: the primitive kinds first, as the piece kinds' cells name them.
    const std::string primitives = std::string(CShapePrimitiveStyleSheetLibrary::kFolder) + "/";
    for (const PrimitiveKindContent& kind : PrimitiveKinds())
        ASSERT_TRUE(WriteGameFile(
            primitives + kind.name + "." + CShapePrimitiveStyleSheetLibrary::kTypeName,
            PrimitiveSheetText(kind)));
    RegisterShapePrimitiveStyleSheetLibrary();
    GetShapePrimitiveStyleSheetLibrary().SetPendingFolder(
        nullptr, CShapePrimitiveStyleSheetLibrary::kFolder, 0);

    const std::string pieces = std::string(CShapeStyleSheetLibrary::kFolder) + "/";
    const std::string extension = std::string(".") + CShapeStyleSheetLibrary::kTypeName;
    // The sheet for no piece has an empty body. MakePiece and AddPlaySet accept only indexes above
    // 0 as real kinds.
    ASSERT_TRUE(WriteGameFile(pieces + "!None" + extension, "CPropParvelShapeStyleSheet\n{\n}\n"));
    for (const PrimitiveKindContent& kind : PrimitiveKinds())
        ASSERT_TRUE(WriteGameFile(pieces + SinglePieceName(kind.name) + extension,
                                  PieceText({kind.cell}, TurnStepOf(kind.cell.gridType))));
    // Only kinds passed to AddPieceKind before this point get a file; they bring their own turn
    // step, while single pieces take their grid's.
    for (const auto& [name, cells, turnStep] : ExtraPieces())
        ASSERT_TRUE(WriteGameFile(pieces + name + extension, PieceText(cells, turnStep)));
    RegisterShapeStyleSheetLibrary();
    GetShapeStyleSheetLibrary().SetPendingFolder(nullptr, CShapeStyleSheetLibrary::kFolder, 0);
    EnterEditorLayout();
}

// The argument is the text of the set pieces for the Game layer and must end its last line, as a
// closing brace follows directly. The other four layers are empty. The counter gives every screen
// its own name, since layouts stay in the library. The library takes the layout, and the caller
// gets a reference to the stack's top after one update.
CPlayfieldLayout& PushPlayScreen(const std::string& gamePieces) {
    static int screens = 0;
    const std::string name = "Board Tests/Play " + std::to_string(++screens);
    std::string layers =
        "Layer=CPlayfieldLayer\n{\nName=Game\nSet Pieces=Array\n{\n" + gamePieces + "}\n}\n";
    for (const char* layer : {"chain lightning", "effects", "particles", "hud"})
        layers += std::string("Layer=CPlayfieldLayer\n{\nName=") + layer + "\n}\n";
    std::unique_ptr<CPlayfieldLayout> layout = ReadAsLayout(
        "CPlayfieldLayout\n{\nName=" + name + "\nLayers=Array\n{\n" + layers + "}\n}\n");
    EXPECT_NE(layout, nullptr);
    EXPECT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), name.c_str()), 0);
    EXPECT_TRUE(GetPlayfieldStack().PushByName(name.c_str()));
    GetPlayfieldStack().Update(0);
    return *GetPlayfieldStack().GetTopLayout();
}

// A font already held under the name wins: its index is returned and the font passed in is
// destroyed.
ListIndex AddFont(const char* name, std::unique_ptr<CFont> font) {
    int index = GetFontLibrary().Find(name);
    if (index < 0)
        index = GetFontLibrary().AddLoadedItem(std::move(font), name);
    EXPECT_GE(index, 0) << name;
    return static_cast<ListIndex>(index);
}

// The origin's fractions are cut off by the casts. The position is stored after it is set, so that
// the stored one is the grid origin too.
void PlaceAtGridOrigin(CProp& level) {
    level.SetPositionInt(
        {static_cast<std::int32_t>(kGridOrigin.x), static_cast<std::int32_t>(kGridOrigin.y)});
    level.StoreCurrentPosition();
}

// The static's initialiser runs on the first call only, so any number of tests can ask for the
// plugins.
void UsePropPlugins() {
    static const bool registered = [] {
        RegisterPropPlugins();
        return true;
    }();
    (void)registered;
}

// --- The test board ------------------------------------------------------------------------------

TestBoard::TestBoard() : m_Previous(SetBoardServices(std::unique_ptr<BoardServices>(this))) {}

// Puts back the services found at construction. Boards that overlap must therefore end in the
// reverse order of their making, or the slot would let go of the wrong one.
TestBoard::~TestBoard() {
    // The slot holds this object; it is let go, not deleted, as the test owns it.
    (void)SetBoardServices(std::move(m_Previous)).release();
}

// The primitive is created at its place on the grid and then moved by kGridOrigin, and the outline
// is rebuilt after the move. The returned reference stays good when the list grows or the
// primitive is closed, because the lists hold pointers and the object itself does not move.
CParvelPrimitive& TestBoard::AddOpen(const GridPosition& cell, std::int32_t depth) {
    auto primitive = CreateGridPrimitive(
        cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
        static_cast<std::int32_t>(cell.w), PrimitiveKind::kBoardOpen);
    EXPECT_NE(primitive, nullptr);
    const FPoint* at = primitive->GetPosition();
    primitive->SetPosition(at->x + kGridOrigin.x, at->y + kGridOrigin.y);
    primitive->SetPlayableDepth(depth);
    primitive->RebuildOutline();
    open.push_back(std::move(primitive));
    return *open.back();
}

// The pointers are borrowed and keep the order of the open list at the time of the call; closing a
// primitive later does not change a list already made.
std::vector<CParvelPrimitive*> TestBoard::OpenPrimitives() const {
    std::vector<CParvelPrimitive*> list;
    for (const auto& primitive : open)
        list.push_back(primitive.get());
    return list;
}

namespace {

// Compares u, v and w but not the grid type, so with cells of several grids on one board the first
// match in the list is returned.
CParvelPrimitive* FindAt(const std::vector<std::unique_ptr<CParvelPrimitive>>& list,
                         std::uint32_t u, std::uint32_t v, std::uint32_t w) {
    for (const auto& primitive : list)
        if (primitive->IsAtGridPosition(u, v, w))
            return primitive.get();
    return nullptr;
}

}  // namespace

CParvelPrimitive* TestBoard::FindOpenBoardPrimitive(std::uint32_t, std::uint32_t u, std::uint32_t v,
                                                    std::uint32_t w) {
    return FindAt(open, u, v, w);
}

CParvelPrimitive* TestBoard::FindClosedBoardPrimitive(std::uint32_t, std::uint32_t u,
                                                      std::uint32_t v, std::uint32_t w) {
    return FindAt(closed, u, v, w);
}

// The primitive is found by address, and one that is not open is left alone. Later entries move
// down: closing index 1 of three makes the old index 2 the new index 1, so loops by index must not
// close as they go.
void TestBoard::CloseBoardPrimitive(std::uint32_t, CParvelPrimitive& primitive) {
    auto it = std::find_if(open.begin(), open.end(),
                           [&](const auto& held) { return held.get() == &primitive; });
    if (it == open.end())
        return;
    closed.push_back(std::move(*it));
    open.erase(it);
}

// The glyph number is ignored here and in the closed and placed lists: every glyph sees the same
// primitives and shapes.
std::uint32_t TestBoard::GetOpenPrimitiveCount(std::uint32_t) {
    return static_cast<std::uint32_t>(open.size());
}

CParvelPrimitive* TestBoard::GetOpenPrimitive(std::uint32_t, std::uint32_t index) {
    return index < open.size() ? open[index].get() : nullptr;
}

std::uint32_t TestBoard::GetClosedPrimitiveCount(std::uint32_t) {
    return static_cast<std::uint32_t>(closed.size());
}

CParvelPrimitive* TestBoard::GetClosedPrimitive(std::uint32_t, std::uint32_t index) {
    return index < closed.size() ? closed[index].get() : nullptr;
}

std::uint32_t TestBoard::GetGlyphCount() {
    return static_cast<std::uint32_t>(glyphs.size());
}

const CPropParvelGlyphStyleSheet* TestBoard::GetLevelGlyph(std::uint32_t glyph) {
    return glyph < glyphs.size() ? glyphs[glyph].get() : nullptr;
}

// An unknown glyph has state 0, just like one added with that state.
std::uint32_t TestBoard::GetGlyphState(std::uint32_t glyph) {
    return glyph < glyphStates.size() ? glyphStates[glyph] : 0;
}

// A glyph and its state are appended together, as the two lists are matched by index. The glyph is
// owned by the board, and the reference stays valid as more are added.
CPropParvelGlyphStyleSheet& TestBoard::AddGlyph(const char* text, std::uint32_t state,
                                                bool withPrimitive) {
    auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
    glyph->ResetToDefaults();
    glyph->SetTextToReveal(text);
    if (withPrimitive) {
        auto primitive = std::make_unique<CParvelPrimitive>();
        primitive->ResetToDefaults();
        primitive->SetGridPosition(PrimitiveKinds()[0].cell);
        glyph->AddPrimitive(std::move(primitive));
    }
    glyphs.push_back(std::move(glyph));
    glyphStates.push_back(state);
    return *glyphs.back();
}

// Nothing is searched: the answer is the one the test prepared. The angle weight is noted even
// when there is no placement, and the outputs are then left as they were.
bool TestBoard::FindClosestPlacement(const CPropParvelShape&, float angleWeight, float,
                                     FloatPoint& position, float& angle, float& cost) {
    askedAngleWeight = angleWeight;
    if (!hasClosestPlacement)
        return false;
    position = closestPlacement.position;
    angle = closestPlacement.angle;
    cost = closestPlacement.cost;
    return true;
}

bool TestBoard::GetTrashCanPosition(FloatPoint& position) {
    if (hasTrashCan)
        position = trashCan;
    return hasTrashCan;
}

std::uint32_t TestBoard::GetPlacedShapeCount(std::uint32_t) {
    return static_cast<std::uint32_t>(placed.size());
}

CPropParvelShape* TestBoard::GetPlacedShape(std::uint32_t, std::uint32_t index) {
    return index < placed.size() ? placed[index].get() : nullptr;
}

// The glyph index is set on the shape itself, since the list of placed shapes is shared by all
// glyphs.
void TestBoard::AddPlacedShape(std::unique_ptr<CPropParvelShape> shape, std::uint32_t glyph) {
    shape->SetGlyphIndex(glyph);
    placed.push_back(std::move(shape));
}

// Undoes a placement and hands the shape back to the caller; a shape the board does not hold gives
// null and changes nothing. Each cell under the piece gains a layer. If a piece covers three cells
// and two of them are closed, all three gain one and the two move to the end of the open list, so
// the original order is not restored.
std::unique_ptr<CPropParvelShape> TestBoard::RemovePlacedShape(std::uint32_t,
                                                               CPropParvelShape& shape) {
    auto it = std::find_if(placed.begin(), placed.end(),
                           [&](const auto& held) { return held.get() == &shape; });
    if (it == placed.end())
        return nullptr;
    std::unique_ptr<CPropParvelShape> taken = std::move(*it);
    placed.erase(it);
    for (std::uint32_t i = 0; i < taken->GetPrimitiveCount(); ++i) {
        const CParvelPrimitive* primitive = taken->GetPrimitive(i);
        // The closed list is searched first; a cell with layers left after the placement is still
        // in the open list and is found there.
        CParvelPrimitive* under =
            FindAt(closed, primitive->GetU(), primitive->GetV(), primitive->GetW());
        if (under == nullptr)
            under = FindAt(open, primitive->GetU(), primitive->GetV(), primitive->GetW());
        if (under == nullptr)
            continue;
        under->AddOneLayer();
        auto held = std::find_if(closed.begin(), closed.end(),
                                 [&](const auto& p) { return p.get() == under; });
        if (held != closed.end()) {
            open.push_back(std::move(*held));
            closed.erase(held);
        }
    }
    taken->SetPlayedDepth(0);
    return taken;
}

// All or nothing: unless every primitive of the shape finds an open one, the board stays unchanged
// and the shape, taken by value, is destroyed. Otherwise the shape moves to the matched drop
// point.
bool TestBoard::Place(std::unique_ptr<CPropParvelShape> shape) {
    std::vector<CParvelPrimitive*> matched;
    FPoint drop;
    shape->MatchToBoardPrimitives(OpenPrimitives(), matched, drop);
    if (matched.empty() || matched.size() != shape->GetPrimitiveCount())
        return false;
    shape->SetCurrentPosition(drop);
    shape->SetTargetAngle(shape->GetAngle());
    // The depth is read before FillOneLayer is called on the matched primitives.
    shape->SetPlayedDepth(matched[0]->GetPlayableDepth());
    shape->BuildPrimitivesOnto(matched);
    // Closing moves only the owning pointers between lists, so the remaining entries of matched
    // stay valid during the loop.
    for (CParvelPrimitive* primitive : matched)
        if (primitive->FillOneLayer(*shape))
            CloseBoardPrimitive(0, *primitive);
    AddPlacedShape(std::move(shape), 0);
    return true;
}

// Builds the piece from the open primitive itself, so no matching is done and the cell must be
// open. Chain lightning is assigned before the layer is filled, so FillOneLayer already sees it.
CPropParvelShape& TestBoard::PlaceOneCellPiece(const GridPosition& cell, bool chainLightning) {
    CParvelPrimitive* under = FindOpenBoardPrimitive(0, cell.u, cell.v, cell.w);
    EXPECT_NE(under, nullptr);
    std::unique_ptr<CPropParvelShape> piece =
        CPropParvelShape::CreateShapeForBoardPrimitive(*under);
    EXPECT_NE(piece, nullptr);
    if (chainLightning)
        piece->AssignChainLightning();
    if (under->FillOneLayer(*piece))
        CloseBoardPrimitive(0, *under);
    // The reference is taken before the pointer is moved away; the shape keeps its address in the
    // placed list.
    CPropParvelShape& placed = *piece;
    AddPlacedShape(std::move(piece), 0);
    return placed;
}

// The piece belongs to the caller, at angle 0 and on no board until Place or AddPlacedShape takes
// it. The kind must be in the library, so WriteBoardContent comes first.
std::unique_ptr<CPropParvelShape> MakePiece(const char* kind, FloatPoint at) {
    auto piece = std::make_unique<CPropParvelShape>();
    piece->ResetToDefaults();
    const int index = GetShapeStyleSheetLibrary().Find(kind);
    EXPECT_GT(index, 0) << kind;
    piece->SetStyleSheetIndex(static_cast<ListIndex>(index));
    piece->SetAngleAndPosition(0, at);
    return piece;
}

// Unlike AddOpen, this adds no kGridOrigin: the glyph's primitives keep the positions
// CreateGridPrimitive gave them.
std::unique_ptr<CPropParvelGlyphStyleSheet> MakeGlyph(const std::vector<GridPosition>& cells) {
    auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
    glyph->ResetToDefaults();
    for (const GridPosition& cell : cells)
        glyph->AddPrimitive(CreateGridPrimitive(
            cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
            static_cast<std::int32_t>(cell.w), PrimitiveKind::kNothing));
    return glyph;
}

}  // namespace fixtures
