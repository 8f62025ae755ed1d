/*
 * Draws one polygon of a board, tests points against it and counts the layers still to be placed
 * on it. The outline is built from a style sheet's corners, the angle and the tuned shape width,
 * relative to the position, so a move needs no rebuild, while a new sheet or angle shows in it
 * only after MarkOutlineDirty or RebuildOutline. Drawing and point tests check the dirty flag
 * first; the corner count and the extents read the outline as it stands. Draw chooses by primitive
 * type, and the plain fills end in FillPath. FillOneLayer copies the falling depth into pieces,
 * and FindShallowestShape later compares those depths.
 */
#include "game/board/parvel_primitive.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_style_sheet.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/color_property.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape2d_coverage_shelf.h"
#include "shapes/rendering/shape2d_fill_renderer.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 360.0f;
// Sequence frames are drawn turned by these beyond the primitive's angle, as the art is drawn.
constexpr float kDirectionFrameTurn = 120.0f;
constexpr float kRevealFrameTurn = 180.0f;
// The direction frames start a quarter turn away from the primitive's angle.
constexpr float kDirectionFrameOffset = 90.0f;
// Paths of primitive outlines have room for this many points before they grow.
constexpr std::uint32_t kOutlinePathRoom = 10;

const ColorValue kGridCellOutline(0, 0, 0, 128);
const ColorValue kPieceFill(180, 0, 255, 160);
const ColorValue kPieceOutline(255, 255, 255, 200);
const ColorValue kMissingSequenceOutline(64, 64, 64, 255);
// Fill of an open primitive whose depth has no entry in the tuning's colour table.
const ColorValue kNoDepthColour(255, 0, 255, 255);

std::uint32_t ColourWord(const ColorValue& colour) {
    return colour.GetPixel32();
}

// Unpacks alpha from the top byte, then red, green and blue: 0xA0B400FF gives red 180, green 0,
// blue 255 and alpha 160, the values of kPieceFill.
ColorValue FromWord(std::uint32_t word) {
    return ColorValue(static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                      static_cast<int>(word & 0xFF), static_cast<int>(word >> 24));
}

CSequence* LibrarySequence(ListIndex index) {
    return static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(index));
}

std::uint32_t BlitOptionsFor(const CSequence& sequence) {
    // The blit type is looked up by name at each call. The sign is tested before the cast, so a
    // name that is not in the list cannot match a sequence's index and the sequence is drawn
    // without the additive option.
    const int amplify = GetBlitTypeList().Find("Blend Amplify Light");
    return amplify >= 0 && sequence.GetBlitTypeIndex() == static_cast<ListIndex>(amplify)
               ? static_cast<std::uint32_t>(CBlitXParams::kAdditive)
               : 0u;
}

// The angle of the direction frame, within 0..360. Taken modulo a turn first, so that an angle
// too large for single turns to change it still ends.
float DirectionAngle(float angle) {
    // The remainder keeps the sign of its dividend and lies strictly between -360 and 360. Angle 0
    // gives -90, which the loop below lifts to 270; angle 90 gives -180 and ends as 180.
    float a = std::fmod(-angle - kDirectionFrameOffset, kFullTurn);
    // An infinite or NaN angle leaves a NaN here, which must not reach the conversion to a frame
    // number.
    if (!std::isfinite(a))
        return 0;
    while (a > kFullTurn)
        a -= kFullTurn;
    while (a < 0)
        a += kFullTurn;
    return a;
}

}  // namespace

PARVEL_REGISTER(CParvelPrimitive, 1.0f) {
    r.Enum<&Self::m_GridType>("Grid Type").Default(0).Range(0, 0xFFFFFFFF);
    r.Enum<&Self::m_U>("Grid Position U").Default(0).Range(0, 0xFFFFFFFF);
    r.Enum<&Self::m_V>("Grid Position V").Default(0).Range(0, 0xFFFFFFFF);
    r.Enum<&Self::m_W>("Grid Position W").Default(0).Range(0, 0xFFFFFFFF);
    // The range belongs to the property; SetPlayableDepth, AddOneLayer and FillOneLayer change the
    // field without holding it to these limits.
    r.Int<&Self::m_PlayableDepth>("Playable Depth").Default(1).Range(0, kMaxPlayableDepth);
    r.Color<&Self::m_Color>("Color").Default(0, 0, 0, 64).WithAlpha();
    // The run-time values, shown but not edited.
    r.ListItem<&Self::m_StyleSheetIndex>("Debug/Style Sheet Index",
                                         GetShapePrimitiveStyleSheetLibrary)
        .ReadOnly();
    r.ListItem<&Self::m_PrimitiveType>("Debug/Primitive Type", &GetGlyphStatusNames()).ReadOnly();
    r.FloatPoint<&Self::m_Position>("Debug/Position").Default(0, 0).ReadOnly();
    r.Float<&Self::m_Angle>("Debug/Angle").Default(0).ReadOnly();
}

CParvelPrimitive::CParvelPrimitive() = default;
CParvelPrimitive::~CParvelPrimitive() = default;

void CParvelPrimitive::SetGridPosition(std::uint32_t gridType, std::uint32_t u, std::uint32_t v,
                                       std::uint32_t w) {
    m_GridType = gridType;
    m_U = u;
    m_V = v;
    m_W = w;
}

void CParvelPrimitive::SetGridPosition(const GridPosition& position) {
    SetGridPosition(position.gridType, position.u, position.v, position.w);
}

CPropParvelShapePrimitiveStyleSheet* CParvelPrimitive::GetStyleSheet() const {
    return GetShapePrimitiveStyleSheetLibrary().GetByIndex(m_StyleSheetIndex);
}

// --- Outline -------------------------------------------------------------------------------------

void CParvelPrimitive::RebuildOutline() {
    // Cleared before the sheet is looked up, so a primitive without a sheet gets an empty outline
    // once and is not rebuilt again until it is marked dirty.
    m_OutlineDirty = false;
    const CPropParvelShapePrimitiveStyleSheet* sheet = GetStyleSheet();
    std::array<FloatPoint, Polygon2D::kMaxPoints> corners;
    std::uint32_t count = 0;
    if (sheet != nullptr) {
        const float shapeWidth = GetBoardServices().GetTuning().pixelsPerShapeWidth;
        for (const auto& point : sheet->GetPoints()) {
            // Stops one short of the array's size, which keeps a free slot for the closing corner
            // added after the loop.
            if (point == nullptr || count + 1 >= corners.size())
                continue;
            const float a = (m_Angle + point->GetAngle()) * kDegreesToRadians;
            const float r = point->GetLength() * shapeWidth;
            // Angle 0 points up the screen and angles grow clockwise, since y grows downwards.
            // With a length of 0.5 and a shape width of 64, r is 32: a total angle of 0 gives (0,
            // -32) and 90 gives about (32, 0).
            const FloatPoint corner{r * std::sin(a), -r * std::cos(a)};
            // As the outline's own insert: a corner equal to the one before adds nothing.
            if (count == 0 || !(corners[count - 1] == corner))
                corners[count++] = corner;
        }
        // Closes the outline by repeating the first corner, so a triangle is stored as four
        // points. GetCornerCount subtracts this repeat, and FillPath relies on it, as it adds no
        // closing line itself.
        if (count > 0 && !(corners[count - 1] == corners[0]))
            corners[count++] = corners[0];
    }
    m_Outline.AssignPoints(std::span<const FloatPoint>(corners.data(), count));
}

const Polygon2D& CParvelPrimitive::GetOutline() {
    if (m_OutlineDirty)
        RebuildOutline();
    return m_Outline;
}

bool CParvelPrimitive::ContainsPoint(const FPoint& point) {
    const Polygon2D& outline = GetOutline();
    // The point is moved into the outline's own space: with the position at (100, 100), the point
    // (110, 95) is tested as (10, -5).
    return outline.ContainsPoint(point.x - m_Position.x, point.y - m_Position.y);
}

std::uint32_t CParvelPrimitive::GetCornerCount() const {
    // The empty case is taken apart because the count is unsigned and 0 - 1 would wrap to a huge
    // number.
    return m_Outline.GetCount() == 0 ? 0 : m_Outline.GetCount() - 1;
}

float CParvelPrimitive::GetExtentAbove() const {
    // The top bound is negative when the outline reaches above the position, so the sign is
    // turned: a top of -32 gives 32. No rebuild happens here, so a dirty outline gives its old
    // extent.
    return m_Outline.IsEmpty() ? 0.0f : -static_cast<float>(m_Outline.GetBounds().top);
}

float CParvelPrimitive::GetExtentBelow() const {
    return m_Outline.IsEmpty() ? 0.0f : static_cast<float>(m_Outline.GetBounds().bottom);
}

void CParvelPrimitive::Update(float dt) {
    if (m_OutlineDirty)
        RebuildOutline();
    CProp::Update(dt);
}

// --- Depth ---------------------------------------------------------------------------------------

bool CParvelPrimitive::FillOneLayer(CPropParvelShape& shape) {
    // The piece receives the depth after the decrement. On a primitive of depth 2 the first piece
    // gets 1 and the answer is false; the second gets 0 and the answer is true. The piece that
    // fills the primitive therefore has the lowest depth. Nothing stops the count at 0, so a
    // further call makes it negative.
    --m_PlayableDepth;
    shape.SetPlayedDepth(m_PlayableDepth);
    return m_PlayableDepth < 1;
}

CPropParvelShape* CParvelPrimitive::FindShallowestShape(std::uint32_t glyph) const {
    BoardServices& board = GetBoardServices();
    CPropParvelShape* shallowest = nullptr;
    const std::uint32_t count = board.GetPlacedShapeCount(glyph);
    for (std::uint32_t i = 0; i < count; ++i) {
        CPropParvelShape* shape = board.GetPlacedShape(glyph, i);
        if (shape == nullptr || shape->IsMarkedForDeletion() ||
            !shape->CoversGridPosition(m_U, m_V, m_W))
            continue;
        // FillOneLayer gives a depth below 1 to the piece that completes a primitive, so the
        // search can end at the first one found.
        if (shape->GetPlayedDepth() < 1)
            return shape;
        // The strict comparison keeps the earlier piece among equals: depths 3, 1, 1 give the
        // second piece.
        if (shallowest == nullptr || shape->GetPlayedDepth() < shallowest->GetPlayedDepth())
            shallowest = shape;
    }
    return shallowest;
}

std::unique_ptr<CPropParvelShape> CParvelPrimitive::RemoveShallowestShape(
    std::uint32_t glyph) const {
    CPropParvelShape* shape = FindShallowestShape(glyph);
    return shape != nullptr ? GetBoardServices().RemovePlacedShape(glyph, *shape) : nullptr;
}

// --- Drawing -------------------------------------------------------------------------------------

// The board's cells are a few shapes repeated over the grid, filled again whenever a row of the
// board is drawn again; their coverages are kept by shape for every cell that shares one.
Shape2DCoverageShelf& GetCellCoverageShelf() {
    // Built on the first call and shared by all primitives from then on.
    static Shape2DCoverageShelf shelf;
    return shelf;
}

void CParvelPrimitive::FillPath(const FPoint* corners, std::uint32_t count, std::uint32_t colour,
                                Shape2DCoverageShelf* shelf) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    // Without a draw frame nothing is drawn; the count is tested because corners[0] is read next.
    if (screen == nullptr || count == 0)
        return;
    Shape2DPath path(Shape2DFillRule::NonZero, kOutlinePathRoom);
    path.MoveTo(corners[0].x, corners[0].y);
    for (std::uint32_t i = 1; i < count; ++i)
        path.LineTo(corners[i].x, corners[i].y);
    CShape2DFillRenderer fill;
    // The renderer holds only a pointer to the local path, so the path has to live until the draw
    // call is done.
    fill.m_Path = &path;
    fill.m_Color = FromWord(colour);
    fill.m_CoverageShelf = shelf;
    (void)screen->DrawRenderable(fill);
}

void CParvelPrimitive::FillOutline(std::uint32_t colour) {
    const Polygon2D& outline = GetOutline();
    std::array<FPoint, Polygon2D::kMaxPoints> corners;
    const std::uint32_t count = outline.GetCount();
    for (std::uint32_t i = 0; i < count; ++i)
        corners[i] = {outline.GetPoint(i).x + m_Position.x, outline.GetPoint(i).y + m_Position.y};
    // The shelf is passed only for this unturned fill; FillOutlineTransformed leaves it out, so
    // coverages of turned outlines are not kept there.
    FillPath(corners.data(), count, colour, &GetCellCoverageShelf());
}

std::uint32_t CParvelPrimitive::TransformedCorners(
    const FPoint& pivot, const FPoint& destination, float angle,
    std::span<FPoint, Polygon2D::kMaxPoints> corners) {
    const Polygon2D& outline = GetOutline();
    float s = 0, c = 0;
    FastSinCos(angle * kDegreesToRadians, &s, &c);
    const std::uint32_t count = outline.GetCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Corners are made absolute and then relative to the pivot, so that the turn is about the
        // pivot and destination is where the pivot itself lands. For a corner at (110, 100), pivot
        // (100, 100), destination (50, 50) and angle 90, q is (10, 0) and the result is about (50,
        // 60): a clockwise turn on the screen.
        const float qx = outline.GetPoint(i).x + m_Position.x - pivot.x;
        const float qy = outline.GetPoint(i).y + m_Position.y - pivot.y;
        corners[i] = {destination.x + c * qx - s * qy, destination.y + s * qx + c * qy};
    }
    return count;
}

void CParvelPrimitive::FillOutlineTransformed(std::uint32_t colour, const FPoint& pivot,
                                              const FPoint& destination, float angle) {
    std::array<FPoint, Polygon2D::kMaxPoints> corners;
    const std::uint32_t count = TransformedCorners(pivot, destination, angle, corners);
    FillPath(corners.data(), count, colour);
}

void CParvelPrimitive::OutlineTransformed(const ColorValue& colour, const FPoint& pivot,
                                          const FPoint& destination, float angle) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    std::array<FPoint, Polygon2D::kMaxPoints> corners;
    const std::uint32_t count = TransformedCorners(pivot, destination, angle, corners);
    // Fewer than two points make no line.
    if (count < 2)
        return;
    Polygon2D line;
    for (std::uint32_t i = 0; i < count; ++i)
        line.InsertPoint(corners[i].x, corners[i].y);
    line.Close();
    // The corners are already absolute, so the offset is zero, whereas OutlineAt draws the
    // relative outline and passes the position.
    line.Draw(*screen, FloatPoint{0, 0}, colour, false, 0);
}

void CParvelPrimitive::OutlineAt(const ColorValue& colour) {
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        GetOutline().Draw(*screen, m_Position, colour, false, 0);
}

void CParvelPrimitive::DrawOpenPrimitive() {
    // A negative depth draws neither fill nor outline. Depth 0 goes on and is filled with
    // kNoDepthColour, like a depth past the end of the table.
    if (m_PlayableDepth < 0)
        return;
    const BoardTuning& tuning = GetBoardServices().GetTuning();
    const auto depthColours = static_cast<std::int32_t>(tuning.openFilledByDepth.size());
    // Depth 1 takes entry 0. With three colours in the table, depths 1 to 3 have an entry and
    // depth 4 falls back.
    const ColorValue& fill =
        m_PlayableDepth >= 1 && m_PlayableDepth <= depthColours
            ? tuning.openFilledByDepth[static_cast<std::size_t>(m_PlayableDepth - 1)]
            : kNoDepthColour;
    FillOutline(ColourWord(fill));
    OutlineAt(tuning.openOutline);
}

void CParvelPrimitive::DrawSequenceByDirection(CPropParvelShapePrimitiveStyleSheet* sheet) {
    CSequence* sequence = LibrarySequence(sheet->GetShapeSequence());
    const std::uint32_t frames = sequence != nullptr ? sequence->GetFrameCount() : 0;
    // Must come before frames - 1 below, which would wrap for an unsigned 0.
    if (frames == 0)
        return;
    // Reads the angle directly, so after SetAngle the frame changes at once even if the outline
    // has not been rebuilt.
    const float a = DirectionAngle(m_Angle);
    // Spreads the turn over the frames, with the last one reached only at a full 360. With 13
    // frames, angle 0 becomes 270 and picks floor(12 * 270 / 360) = 9.
    const auto frame =
        static_cast<std::uint32_t>(std::floor(static_cast<float>(frames - 1) * a / kFullTurn));
    DrawSequenceFrame(sheet->GetShapeSequence(), std::min(frame, frames - 1), m_Position.x,
                      m_Position.y, m_Angle + kDirectionFrameTurn, 1.0f, m_Color,
                      BlitOptionsFor(*sequence));
}

void CParvelPrimitive::DrawRevealSequence(CPropParvelShapePrimitiveStyleSheet* sheet) {
    CSequence* sequence = LibrarySequence(sheet->GetAfterRevealMainSequence());
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return;
    // The fade is applied to a copy, so m_Color keeps its full alpha for the next draw: alpha 200
    // with a factor of 0.5 is drawn as 100.
    ColorValue tint = m_Color;
    tint.Set(m_Color.GetRed(), m_Color.GetGreen(), m_Color.GetBlue(),
             static_cast<int>(std::floor(static_cast<float>(m_Color.GetAlpha()) * m_AlphaFactor)));
    DrawSequenceFrame(sheet->GetAfterRevealMainSequence(), 0, m_Position.x, m_Position.y,
                      m_Angle + kRevealFrameTurn, 1.0f, tint, BlitOptionsFor(*sequence));
}

void CParvelPrimitive::Draw() {
    // Catches a primitive marked dirty since its last Update.
    if (m_OutlineDirty)
        RebuildOutline();
    CPropParvelShapePrimitiveStyleSheet* sheet = GetStyleSheet();
    switch (GetPrimitiveType()) {
    case PrimitiveKind::kNothing:
        return;
    case PrimitiveKind::kGridCell:
        OutlineAt(kGridCellOutline);
        return;
    case PrimitiveKind::kPiece:
        FillOutline(ColourWord(kPieceFill));
        OutlineAt(kPieceOutline);
        return;
    case PrimitiveKind::kBoardOpen:
    case PrimitiveKind::kBoardEdit:
        DrawOpenPrimitive();
        return;
    case PrimitiveKind::kShapeSequence:
    case PrimitiveKind::kLightningPiece:
        // Index 0 counts as no sequence. Leaving the switch by break leads to the plain fill with
        // a grey outline after it, while an index that is set but finds no frames draws nothing.
        if (sheet != nullptr && sheet->GetShapeSequence() != 0) {
            DrawSequenceByDirection(sheet);
            return;
        }
        break;
    case PrimitiveKind::kRevealSequence:
        if (sheet != nullptr && sheet->GetAfterRevealMainSequence() != 0) {
            DrawRevealSequence(sheet);
            return;
        }
        break;
    // Takes kColorFill and also any stored index that matches no kind, since the type is cast from
    // a list index without a check.
    default:
        FillOutline(ColourWord(m_Color));
        return;
    }
    // A sequence kind without its sequence.
    FillOutline(ColourWord(m_Color));
    OutlineAt(kMissingSequenceOutline);
}
