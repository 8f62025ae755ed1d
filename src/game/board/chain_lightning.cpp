/*
 * Strikes lightning between two marked pieces of a glyph and fills the open primitives along the
 * way. FireChainLightning finds the second piece and constructs the bolt, whose constructor does
 * the whole strike: it maps the glyph's open and closed primitives as way points, searches a route
 * under ChainLightningSearchParams, then fills along it. Board records are read and changed
 * through the installed BoardServices, so the map and the costs have to be built before filling
 * starts to move primitives between the lists.
 */
#include "game/board/chain_lightning.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/board/board_services.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "sound/audio_library.h"

namespace {

// Rounding lets positions with small float differences compare equal: 13.6 and 14.4 both become
// 14.
IntPoint Rounded(FloatPoint point) {
    return {static_cast<std::int32_t>(std::nearbyint(point.x)),
            static_cast<std::int32_t>(std::nearbyint(point.y))};
}

bool ByPosition(const IntPoint& a, const IntPoint& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

}  // namespace

// --- The route's costs ---------------------------------------------------------------------------

ChainLightningSearchParams::ChainLightningSearchParams(std::span<CParvelPrimitive* const> filled)
    : m_HasFilledList(true) {
    m_Filled.reserve(filled.size());
    // Null entries are skipped. An empty list still counts as a list, so every moving edge then
    // costs kOpenToOpen, not kWithoutFilledList.
    for (const CParvelPrimitive* primitive : filled)
        if (primitive != nullptr)
            m_Filled.push_back(Rounded(*primitive->GetPosition()));
    std::sort(m_Filled.begin(), m_Filled.end(), ByPosition);
}

bool ChainLightningSearchParams::IsFilled(IntPoint at) const {
    return std::binary_search(m_Filled.begin(), m_Filled.end(), at, ByPosition);
}

float ChainLightningSearchParams::ChainLightningCost(FloatPoint from, FloatPoint to) const {
    const IntPoint a = Rounded(from);
    const IntPoint b = Rounded(to);
    // Tested after rounding and before the list check, so two distinct points that round to the
    // same integers are blocked in either mode.
    if (a == b)
        return kBlocked;
    if (!m_HasFilledList)
        return kWithoutFilledList;
    // The factors draw the route over open primitives. With equal edges, filled-open-open-filled
    // adds up to -0.9 + 0.1 + 1 = 0.2, while three filled-to-filled edges add up to 15.
    const bool fromFilled = IsFilled(a);
    const bool toFilled = IsFilled(b);
    if (fromFilled)
        return toFilled ? kFilledToFilled : kFilledToOpen;
    return toFilled ? kOpenToFilled : kOpenToOpen;
}

// --- The strike ----------------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelChainLightning, 1.0f) {}

CParvelPrimitive* FindBoardPrimitiveByGridPosition(const CParvelPrimitive& primitive,
                                                   std::uint32_t glyph) {
    BoardServices& board = GetBoardServices();
    const std::uint32_t u = primitive.GetU(), v = primitive.GetV(), w = primitive.GetW();
    CParvelPrimitive* open = board.FindOpenBoardPrimitive(glyph, u, v, w);
    return open != nullptr ? open : board.FindClosedBoardPrimitive(glyph, u, v, w);
}

CPropParvelChainLightning::CPropParvelChainLightning() = default;
CPropParvelChainLightning::~CPropParvelChainLightning() = default;

CPropParvelChainLightning::CPropParvelChainLightning(CPropParvelShape& newPiece,
                                                     CPropParvelShape& otherPiece,
                                                     std::uint32_t glyph,
                                                     ChainLightningResult& result) {
    // Cleared before the early return, so a result that the caller reuses reads as no strike.
    result = {};
    const CParvelPrimitive* from = newPiece.GetChainLightningBoardPrimitive();
    const CParvelPrimitive* to = otherPiece.GetChainLightningBoardPrimitive();
    // A piece that lost its mark or lies on no board primitive has nothing to strike from.
    if (from == nullptr || to == nullptr)
        return;
    m_StartPoint = *from->GetPosition();
    m_EndPoint = *to->GetPosition();

    BuildWayPointMap(glyph);
    BoardServices& board = GetBoardServices();
    // A snapshot of the closed list: the costs describe the board before this strike fills
    // anything.
    std::vector<CParvelPrimitive*> filled;
    for (std::uint32_t i = 0; i < board.GetClosedPrimitiveCount(glyph); ++i)
        filled.push_back(board.GetClosedPrimitive(glyph, i));
    const ChainLightningSearchParams params(filled);
    m_Path.SetEndPoints(m_StartPoint, m_EndPoint);
    // A failed search leaves at most the start in the route, which strikes nothing.
    (void)m_WayPointMap.PathData_FindPath(m_Path, m_PathCache, params);
    FillAlongRoute(glyph, result);
}

void CPropParvelChainLightning::BuildWayPointMap(std::uint32_t glyph) {
    BoardServices& board = GetBoardServices();
    const std::uint32_t openCount = board.GetOpenPrimitiveCount(glyph);
    const std::uint32_t closedCount = board.GetClosedPrimitiveCount(glyph);
    // Numbers both lists as one, open first: with 3 open and 2 closed primitives, 4 gives closed
    // primitive 1. The lists must not change while it is in use.
    auto at = [&](std::uint32_t i) {
        return i < openCount ? board.GetOpenPrimitive(glyph, i)
                             : board.GetClosedPrimitive(glyph, i - openCount);
    };
    // All points go in before any connection, since a neighbour may come later in the numbering
    // than the primitive that names it.
    for (std::uint32_t i = 0; i < openCount + closedCount; ++i)
        if (const CParvelPrimitive* p = at(i))
            (void)m_WayPointMap.PathData_AddWayPoint(*p->GetPosition());
    for (std::uint32_t i = 0; i < openCount + closedCount; ++i) {
        const CParvelPrimitive* p = at(i);
        // Neighbour links are read from the grid cell, so each neighbour is translated back to the
        // glyph's own primitive by U, V and W. Neighbours that the glyph lacks get no connection.
        const CParvelPrimitive* cell = p != nullptr ? GetGridCell(*p) : nullptr;
        if (cell == nullptr)
            continue;
        for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n) {
            const CParvelPrimitive* neighbour = cell->GetNeighbour(n);
            const CParvelPrimitive* q = neighbour != nullptr
                                            ? FindBoardPrimitiveByGridPosition(*neighbour, glyph)
                                            : nullptr;
            if (q != nullptr)
                m_WayPointMap.ConnectAt(*p->GetPosition(), *q->GetPosition());
        }
    }
}

void CPropParvelChainLightning::FillAlongRoute(std::uint32_t glyph, ChainLightningResult& result) {
    const CFPointList* route = m_Path.GetPath();
    const std::uint32_t points = route != nullptr ? route->GetPointCount() : 0;
    if (points < 2)
        return;
    result.segmentCount = points - 1;
    // Set by the route alone: a strike that fills nothing still counts as struck, with a
    // filledCount of 0.
    result.struck = true;
    BoardServices& board = GetBoardServices();
    const BoardTuning& tuning = board.GetTuning();
    if (tuning.chainLightningStrikeAudio != 0 && tuning.chainLightningStrikeAudio != kNoItem)
        GetAudioLibrary().PlayAudioDefault(tuning.chainLightningStrikeAudio);
    for (std::uint32_t i = 0; i < points; ++i) {
        const FloatPoint point = route->GetPoint(i);
        if (tuning.chainLightningStrikeParticles != 0)
            board.SpawnParticleSystemAt(point, tuning.chainLightningStrikeParticles, false);
        CParvelPrimitive* struck = nullptr;
        // The count is read afresh for every point because CloseBoardPrimitive takes primitives
        // off the open list during the walk.
        for (std::uint32_t o = 0; o < board.GetOpenPrimitiveCount(glyph) && struck == nullptr;
             ++o) {
            CParvelPrimitive* open = board.GetOpenPrimitive(glyph, o);
            if (open != nullptr && open->ContainsPoint(point))
                struck = open;
        }
        if (struck == nullptr)
            continue;
        std::unique_ptr<CPropParvelShape> piece =
            CPropParvelShape::CreateShapeForBoardPrimitive(*struck);
        // A primitive whose kind names no piece kind cannot be filled.
        if (piece == nullptr)
            continue;
        // The primitive moves to the closed list only when FillOneLayer returns true; otherwise it
        // stays open and can be found again. This needs the piece while it is still owned here.
        if (struck->FillOneLayer(*piece))
            board.CloseBoardPrimitive(glyph, *struck);
        // AddPlacedShape gives no serial, so the piece takes that of the placement under way here,
        // before ownership passes on.
        piece->SetPlacementSerial(board.GetPlacementSerial());
        if (piece->GetPrimitiveCount() > 0 && piece->GetPrimitive(0) != nullptr)
            piece->GetPrimitive(0)->SetPrimitiveType(PrimitiveKind::kLightningPiece);
        board.AddPlacedShape(std::move(piece), glyph);
        ++result.filledCount;
    }
}

void CPropParvelChainLightning::Update(float /*dt*/) {
    MarkForDeletion();
}

ChainLightningResult FireChainLightning(CPropParvelShape& placed, std::uint32_t glyph) {
    ChainLightningResult result;
    if (placed.GetChainLightningIndex() == CPropParvelShape::kNoChainLightning)
        return result;
    BoardServices& board = GetBoardServices();
    CPropParvelShape* other = nullptr;
    // The partner is chosen before the bolt exists, because the strike itself adds pieces to this
    // list.
    for (std::uint32_t i = 0; i < board.GetPlacedShapeCount(glyph) && other == nullptr; ++i) {
        CPropParvelShape* shape = board.GetPlacedShape(glyph, i);
        if (shape != nullptr && shape != &placed &&
            shape->GetChainLightningIndex() != CPropParvelShape::kNoChainLightning)
            other = shape;
    }
    if (other == nullptr)
        return result;
    // The result is final once the constructor returns. Without a current layout the bolt is
    // simply destroyed at the end of the function, and what it filled stays.
    auto bolt = std::make_unique<CPropParvelChainLightning>(placed, *other, glyph, result);
    if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout())
        (void)layout->AddPropToLayer(std::move(bolt), kChainLightningLayer);
    // The marks are cleared only now because the constructor reads them to find its end points.
    // When no route was found both pieces keep theirs and can take part in a later strike.
    if (result.struck) {
        placed.ClearChainLightning();
        other->ClearChainLightning();
        board.AddObeliskSuccess(static_cast<float>(result.filledCount));
    }
    return result;
}
