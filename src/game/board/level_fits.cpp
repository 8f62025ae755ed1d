// The rules of the board: where a piece fits, and what placing or removing one does.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "app/input_state.h"
#include "foundation/math/fast_trig.h"
#include "foundation/profiling/profile_zone.h"
#include "game/board/board_records.h"
#include "game/board/board_services.h"
#include "game/board/chain_lightning.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "player/level_in_progress.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "sound/audio_library.h"

namespace {

ProfileZone s_SimpleTestShapeZone("CPropParvelLevel_SimpleTestShape");
ProfileZone s_TighterFitZone("CPropParvelLevel_TestForTighterFit");

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
// Angles closer than this count as the same.
constexpr float kAngleTolerance = 1.0f;  // degrees
constexpr std::int32_t kPointsPerScoreUnit = 100;
// A strike scores the square of the cells it filled plus the length of its route, times this.
constexpr std::int32_t kLightningPointsPerUnit = 97;
// The open lists' buckets: about the size of a primitive's snap area, so that a landing weighs few
// candidates.
constexpr std::int32_t kOpenIndexBucketSize = 16;  // pixels
// No match has fixed the depth yet.
constexpr std::int32_t kDepthUnset = INT32_MIN;

// fmod(a, a full turn) for a of at least zero, to the bit: below two turns the remainder is one
// exact subtraction, and only larger angles go to the division.
float RemainderOfTurn(float a) {
    // Expects a value of at least zero, since a negative one would come back unchanged. 400 gives
    // 40 by subtraction below, and 800 goes to fmod and gives 80.
    if (a < kFullTurn)
        return a;
    if (a < 2 * kFullTurn)
        return a - kFullTurn;
    return std::fmod(a, kFullTurn);
}

// Answers 0 for a primitive without a style sheet, which AngleMatchesBySymmetry takes as matching
// no angle.
std::uint32_t SymmetryOrderOfSheet(const CParvelPrimitive& primitive) {
    const CPropParvelShapePrimitiveStyleSheet* sheet = primitive.GetStyleSheet();
    return sheet != nullptr ? sheet->GetRotationalSymmetryOrder() : 0;
}

// Whether the board primitive's angle matches the landed angle modulo its symmetry order.
bool AngleMatchesBySymmetry(const CParvelPrimitive& board, std::uint32_t order, float landedAngle) {
    // Also keeps the division below from dividing by zero.
    if (order == 0)
        return false;
    const float step = kFullTurn / static_cast<float>(order);
    float d = board.GetAngle() - landedAngle;
    for (std::uint32_t k = 0; k < order; ++k) {
        // Folds the difference to the distance from the nearest full turn, so that angles on
        // either side of zero still match. A d of -359.5 becomes 359.5 + 180 = 539.5, then 179.5,
        // then -0.5, which is within tolerance.
        if (std::fabs(RemainderOfTurn(std::fabs(d) + kHalfTurn) - kHalfTurn) < kAngleTolerance)
            return true;
        // Tries the next equivalent angle. With order 4 the step is 90, so a difference of -90.2
        // fails at first and matches on the second pass as -0.2.
        d += step;
    }
    return false;
}

bool IsWithinSnap(const FloatPoint& at, const FloatPoint& target) {
    const float dx = at.x - target.x;
    const float dy = at.y - target.y;
    // Compares squares to spare a square root. The test is strict: a point exactly at the snap
    // distance does not match.
    return dx * dx + dy * dy < CPropParvelLevel::kSnapDistance * CPropParvelLevel::kSnapDistance;
}

// The bounds within which a landed point may match the primitive.
IRect SnapBounds(const CParvelPrimitive& primitive) {
    const FPoint& at = *primitive.GetPosition();
    const float reach = CPropParvelLevel::kSnapDistance;
    // Rounds outwards, so the box is never smaller than the snap circle, and IsWithinSnap makes
    // the exact cut later. With a reach of 8, an x of 10.3 would span 2 to 20.
    return {static_cast<std::int32_t>(std::floor(at.x - reach)),
            static_cast<std::int32_t>(std::floor(at.y - reach)),
            static_cast<std::int32_t>(std::ceil(at.x + reach)) + 1,
            static_cast<std::int32_t>(std::ceil(at.y + reach)) + 1};
}

}  // namespace

// --- The position index of the open lists --------------------------------------------------------

void CPropParvelLevel::MarkOpenIndexStale() {
    // Zero stands for stale. Nothing is rebuilt here: GetOpenIndex does that for each glyph when
    // it is next asked. Call this after a change to the open lists or to where their primitives
    // lie.
    std::fill(m_OpenIndexRevision.begin(), m_OpenIndexRevision.end(), 0);
}

const BoardPositionIndex& CPropParvelLevel::GetOpenIndex(std::uint32_t glyph) {
    // The per-glyph caches grow together, so one size check covers them all. Growing may move the
    // elements, and references handed out earlier then dangle; GatherLandingGlyphs orders its
    // calls around this.
    if (m_OpenIndex.size() <= glyph) {
        m_OpenIndex.resize(glyph + 1, BoardPositionIndex(kOpenIndexBucketSize));
        m_OpenIndexRevision.resize(glyph + 1, 0);
        m_OpenCells.resize(glyph + 1);
        m_OpenMap.resize(glyph + 1);
        m_OpenMapShape.resize(glyph + 1, {0, 0, 0});
        m_OpenNeighbours.resize(glyph + 1);
        m_OpenNeighboursGrid.resize(glyph + 1, nullptr);
    }
    BoardPositionIndex& index = m_OpenIndex[glyph];
    const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    // A glyph without a record gets revision 0, which is treated as stale on every call and yields
    // an empty index.
    const std::uint64_t revision = open != nullptr ? open->GetRevision() : 0;
    if (m_OpenIndexRevision[glyph] != revision || revision == 0) {
        index.Clear();
        std::vector<GridCell>& cells = m_OpenCells[glyph];
        cells.clear();
        if (open != nullptr) {
            const auto& primitives = open->Primitives();
            for (std::uint32_t i = 0; i < primitives.Count(); ++i)
                if (const CParvelPrimitive* primitive = primitives[i].get()) {
                    // The id stored is the place in the open list, counted with null entries
                    // included, so FindLandingMatch can use a candidate directly as a subscript.
                    index.Add(i, SnapBounds(*primitive), *primitive->GetPosition());
                    cells.push_back({primitive->GetU(), primitive->GetV(), primitive->GetW()});
                }
        }
        index.Build();
        // CountOpenNeighboursOn looks cells up by binary search, which needs them sorted.
        std::sort(cells.begin(), cells.end());
        // Invalidates the open map as well. GetOpenMap sees the changed shape, rebuilds the map
        // and in turn drops the neighbour counts, so one stale revision clears the whole chain.
        m_OpenMapShape[glyph] = {0, 0, 0};
        m_OpenIndexRevision[glyph] = revision;
    }
    return index;
}

std::span<const CPropParvelLevel::GridCell> CPropParvelLevel::GetOpenCells(std::uint32_t glyph) {
    (void)GetOpenIndex(glyph);
    // The span views the cache itself, so it holds until the glyph's index is rebuilt or the
    // caches grow.
    return m_OpenCells[glyph];
}

std::span<const std::uint8_t> CPropParvelLevel::GetOpenMap(std::uint32_t glyph,
                                                           const PrimitiveGrid& grid) {
    // Has to come before the reference to the map is taken: it may resize the caches, and it
    // resets the map's shape when the open list has changed.
    const std::span<const GridCell> cells = GetOpenCells(glyph);
    std::vector<std::uint8_t>& map = m_OpenMap[glyph];
    // The map depends on the grid's counts alone.
    const std::array<std::uint32_t, 3> shape{grid.GetUCount(), grid.GetVCount(), grid.GetWCount()};
    if (m_OpenMapShape[glyph] != shape || map.size() != grid.GetEntryCount()) {
        map.assign(grid.GetEntryCount(), 0);
        for (const GridCell& cell : cells) {
            const std::int32_t entry = grid.GetEntryIndex(static_cast<std::int32_t>(cell[0]),
                                                          static_cast<std::int32_t>(cell[1]),
                                                          static_cast<std::int32_t>(cell[2]));
            // A cell that the grid cannot place has a negative entry and is left out of the map;
            // CountOpenNeighboursOn finds such cells in the sorted list instead.
            if (entry >= 0)
                map[static_cast<std::size_t>(entry)] = 1;
        }
        m_OpenMapShape[glyph] = shape;
        // The remembered neighbour counts were worked out from the old map, so they are dropped
        // with it.
        m_OpenNeighboursGrid[glyph] = nullptr;
    }
    return map;
}

std::uint32_t CPropParvelLevel::CountOpenNeighboursOfGlyph(std::uint32_t glyph,
                                                           const PrimitiveGrid& grid,
                                                           std::uint32_t u, std::uint32_t v,
                                                           std::uint32_t w) {
    // Within a search the glyph's open cells, and so its map, stay as they were first checked.
    LandingGlyph* landing = nullptr;
    for (LandingGlyph& candidate : m_LandingGlyphs)
        if (candidate.glyph == glyph)
            landing = &candidate;
    // The checks are skipped just inside a search, once they have been made for this glyph.
    // Outside a search nothing promises that the open list has stayed the same, so the map is
    // checked on every call.
    if (landing == nullptr || !landing->neighboursChecked || m_FitSearch.depth == 0) {
        (void)GetOpenMap(glyph, grid);
        std::vector<std::uint8_t>& known = m_OpenNeighbours[glyph];
        // The map stands for the grid's counts, the neighbours for the grid itself.
        if (m_OpenNeighboursGrid[glyph] != &grid || known.size() != grid.GetEntryCount()) {
            // Forgets all counts of the glyph; they are filled in again one cell at a time as they
            // are asked for.
            known.assign(grid.GetEntryCount(), kNeighboursUnknown);
            m_OpenNeighboursGrid[glyph] = &grid;
        }
        if (landing != nullptr)
            landing->neighboursChecked = true;
    }
    std::vector<std::uint8_t>& known = m_OpenNeighbours[glyph];
    const std::int32_t entry = grid.GetEntryIndex(
        static_cast<std::int32_t>(u), static_cast<std::int32_t>(v), static_cast<std::int32_t>(w));
    if (entry >= 0 && known[static_cast<std::size_t>(entry)] != kNeighboursUnknown)
        return known[static_cast<std::size_t>(entry)];
    const std::uint32_t count =
        CountOpenNeighboursOn(&grid, m_OpenCells[glyph], m_OpenMap[glyph], u, v, w);
    // A count that reaches the marker value is not remembered, as it would read back as unknown;
    // it is simply counted again next time.
    if (entry >= 0 && count < kNeighboursUnknown)
        known[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(count);
    return count;
}

// --- Searches of many fits -----------------------------------------------------------------------

void CPropParvelLevel::BeginFitSearch() {
    // Searches may nest, and the caches live until the outermost one ends. Between the two calls
    // the glyphs in play, their open primitives, the grid and the piece's layout must not change,
    // because the fit tests go on using what they first gathered.
    ++m_FitSearch.depth;
}

std::uint32_t CPropParvelLevel::SearchGlyphCount() {
    if (!m_FitSearch.glyphCountReady) {
        m_FitSearch.glyphCount = GetCurrentLevelGlyphCount();
        // Remembered inside a search alone; outside one, the count is looked up on every call.
        m_FitSearch.glyphCountReady = m_FitSearch.depth > 0;
    }
    return m_FitSearch.glyphCount;
}

void CPropParvelLevel::EndFitSearch() {
    // An end without a begin is ignored, which keeps the unsigned depth from wrapping, and an
    // inner end leaves the caches for the outer search.
    if (m_FitSearch.depth == 0 || --m_FitSearch.depth > 0)
        return;
    m_FitSearch.glyphCountReady = false;
    // The piece is recognised by its address. Forgetting it keeps a later shape at the same
    // address from being given the old offsets.
    m_FitSearch.piece = nullptr;
    m_FitSearch.landingsReady = false;
    m_FitSearch.gridReady = false;
    m_FitSearch.symmetryOrders.clear();
}

void CPropParvelLevel::GatherLandingGlyphs() {
    if (m_FitSearch.landingsReady)
        return;
    m_LandingGlyphs.clear();
    const std::uint32_t glyphs = SearchGlyphCount();
    const std::uint32_t statuses = GetLevelInProgress().glyphStatus.Count();
    // Bounded by both the level's glyph count and the number of statuses. The glyphs are gathered
    // in rising order, so the last one has the highest number and its index needs the largest
    // caches.
    for (std::uint32_t g = 0; g < glyphs && g < statuses; ++g)
        if (IsGlyphInPlay(g))
            m_LandingGlyphs.push_back({g, GetOpenRecord(g), nullptr, false});
    // The last glyph's index first, so that the indexes no longer move while they are taken.
    if (!m_LandingGlyphs.empty())
        (void)GetOpenIndex(m_LandingGlyphs.back().glyph);
    for (LandingGlyph& landing : m_LandingGlyphs)
        landing.index = &GetOpenIndex(landing.glyph);
    // Outside a search the flag stays false, so each fit test gathers the glyphs anew.
    m_FitSearch.landingsReady = m_FitSearch.depth > 0;
}

std::uint32_t CPropParvelLevel::SymmetryOrderOf(const CParvelPrimitive& primitive) {
    // Kinds are few; an index past these is looked up every time.
    constexpr ListIndex kKindsRemembered = 256;
    const ListIndex kind = primitive.GetStyleSheetIndex();
    if (m_FitSearch.depth == 0 || kind >= kKindsRemembered)
        return SymmetryOrderOfSheet(primitive);
    std::vector<std::uint32_t>& orders = m_FitSearch.symmetryOrders;
    if (orders.size() <= kind)
        orders.resize(kind + 1, 0);
    // Zero marks an order not yet looked up. A kind whose order really is 0 is therefore looked up
    // each time, with the same answer.
    if (orders[kind] == 0)
        orders[kind] = SymmetryOrderOfSheet(primitive);
    return orders[kind];
}

// Hands back the type as well as the grid, so that a caller can tell an unknown type, which is
// negative, from a known type without a grid. TestForTighterFit treats the two differently.
const PrimitiveGrid* CPropParvelLevel::SearchGrid(std::int32_t& gridType) {
    if (!m_FitSearch.gridReady) {
        m_FitSearch.gridType = CParvelGameManager::Get().GetCurrentGridType();
        m_FitSearch.grid = m_FitSearch.gridType >= 0
                               ? GetPrimitiveGrid(static_cast<std::uint32_t>(m_FitSearch.gridType))
                               : nullptr;
        m_FitSearch.gridReady = m_FitSearch.depth > 0;
    }
    gridType = m_FitSearch.gridType;
    return m_FitSearch.grid;
}

// --- The fit tests -------------------------------------------------------------------------------

CParvelPrimitive* CPropParvelLevel::FindLandingMatch(const CParvelPrimitive& piecePrimitive,
                                                     const FloatPoint& target, float targetAngle,
                                                     std::int32_t& requiredDepth,
                                                     std::uint32_t& glyph) {
    // The first match wins, by glyph number and then in the order of the index's candidates.
    // requiredDepth belongs to the caller and carries over from one primitive of the piece to the
    // next.
    for (const LandingGlyph& landing : m_LandingGlyphs) {
        const std::uint32_t g = landing.glyph;
        const auto& primitives = landing.open->Primitives();
        const std::span<const std::uint32_t> candidates = landing.index->CandidatesAt(target);
        // Where each candidate lies, as it was indexed: the index is rebuilt when primitives move.
        const std::span<const FloatPoint> points = landing.index->PointsOf(candidates);
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            // Tested on the indexed points first, so that a board primitive is read just when it
            // is near enough.
            if (!IsWithinSnap(points[k], target))
                continue;
            CParvelPrimitive* board = primitives[candidates[k]].get();
            // The board primitive is of the piece primitive's kind, so has its symmetry.
            if (board->GetStyleSheetIndex() != piecePrimitive.GetStyleSheetIndex() ||
                !AngleMatchesBySymmetry(*board, SymmetryOrderOf(*board), targetAngle))
                continue;
            // A piece may not bridge layers: the first match fixes the depth for the rest.
            if (requiredDepth == kDepthUnset)
                requiredDepth = board->GetPlayableDepth();
            else if (board->GetPlayableDepth() != requiredDepth)
                continue;
            glyph = g;
            return board;
        }
    }
    return nullptr;
}

// Lands each primitive of the piece, dropped at the point and turned by the angle, and finds its
// match among the glyphs gathered; stops at the first that finds none, or when onMatch answers
// false.
template <typename OnMatch>
bool CPropParvelLevel::MatchLandings(const CPropParvelShape& shape, const FloatPoint& dropPoint,
                                     float angle, OnMatch&& onMatch) {
    float sine = 0;
    float cosine = 1;
    // The negated angle and the signs in the target below cancel out, so the offsets turn by plus
    // the angle: at 90 degrees the sine is about -1, and an offset of (10, 0) lands near (0, 10)
    // from the drop point.
    FastSinCos(-(angle * kRadiansPerDegree), &sine, &cosine);
    GatherPiecePrimitives(shape);
    std::int32_t requiredDepth = kDepthUnset;
    for (const PiecePrimitive& piece : m_PiecePrimitives) {
        const float rx = piece.offset.x;
        const float ry = piece.offset.y;
        const FloatPoint target{cosine * rx + sine * ry + dropPoint.x,
                                cosine * ry - sine * rx + dropPoint.y};
        std::uint32_t glyph = 0;
        CParvelPrimitive* board = FindLandingMatch(
            *piece.primitive, target, piece.primitive->GetAngle() + angle, requiredDepth, glyph);
        // A false from onMatch ends the walk just like a missing match, and the caller cannot tell
        // the two apart from the result.
        if (board == nullptr || !onMatch(*board, glyph))
            return false;
    }
    return true;
}

void CPropParvelLevel::GatherPiecePrimitives(const CPropParvelShape& shape) {
    // Within a search the offsets are reused for the same piece, so trying many drop points and
    // angles gathers them once.
    if (m_FitSearch.piece == &shape)
        return;
    m_PiecePrimitives.clear();
    FPoint centre;
    shape.GetCurrentPosition(centre);
    for (std::uint32_t i = 0; i < shape.GetPrimitiveCount(); ++i)
        if (const CParvelPrimitive* primitive = shape.GetPrimitive(i)) {
            const FPoint& at = *primitive->GetPosition();
            // Kept relative to the piece's current position, so the test does not depend on where
            // the piece is being held.
            m_PiecePrimitives.push_back({primitive, {at.x - centre.x, at.y - centre.y}});
        }
    m_FitSearch.piece = m_FitSearch.depth > 0 ? &shape : nullptr;
}

bool CPropParvelLevel::SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& dropPoint,
                                       float angle) {
    ProfileZoneScope zone(s_SimpleTestShapeZone);
    if (SearchGlyphCount() == 0)
        return false;
    GatherLandingGlyphs();
    // Asks just whether every primitive lands, so the callback accepts each match.
    return MatchLandings(shape, dropPoint, angle,
                         [](CParvelPrimitive&, std::uint32_t) { return true; });
}

std::uint32_t CPropParvelLevel::TestForTighterFit(const CPropParvelShape& shape,
                                                  const FloatPoint& dropPoint, float angle,
                                                  std::uint32_t bound) {
    ProfileZoneScope zone(s_TighterFitZone);
    if (SearchGlyphCount() == 0)
        return 0;
    m_Matched.clear();
    GatherLandingGlyphs();
    // The open neighbours are counted on the glyph of the last match. With one glyph in play
    // that is known from the first, and they are counted as the matches come: once past the
    // bound the piece cannot score, whether or not the rest of it lands. The grid is looked up
    // at the first match.
    std::int32_t gridType = -1;
    const PrimitiveGrid* grid = nullptr;
    bool gridKnown = false;
    bool countAsMatched = false;
    std::uint32_t lastGlyph = 0;
    std::uint32_t sum = 0;
    // The result is the sum of open neighbours over the matched cells, so a lower number is a
    // tighter fit. Cells the piece itself would cover still count as open, because nothing is
    // filled during the test.
    const bool fits =
        MatchLandings(shape, dropPoint, angle, [&](CParvelPrimitive& board, std::uint32_t glyph) {
            if (!gridKnown) {
                grid = SearchGrid(gridType);
                countAsMatched = m_LandingGlyphs.size() == 1 && grid != nullptr;
                gridKnown = true;
            }
            lastGlyph = glyph;
            if (!countAsMatched) {
                m_Matched.push_back(&board);
                return true;
            }
            sum +=
                CountOpenNeighboursOfGlyph(glyph, *grid, board.GetU(), board.GetV(), board.GetW());
            // A sum equal to the bound still passes. With a bound of 5, counts of 2 and 3 go on,
            // and a further 1 makes 6 and stops the matching, which comes back as kNoFit.
            return sum <= bound;
        });
    if (!fits)
        return kNoFit;
    if (countAsMatched)
        return sum;
    // Reached when several glyphs are in play or no grid was found. The counting waits until now
    // because the glyph of the last match has to be known first.
    for (const CParvelPrimitive* board : m_Matched) {
        const std::uint32_t u = board->GetU(), v = board->GetV(), w = board->GetW();
        // With no grid type known, CountOpenNeighbours works it out from the glyph's own
        // primitives. With a known type but no grid, nothing is added and the sum stays 0.
        if (gridType < 0)
            sum += CountOpenNeighbours(lastGlyph, u, v, w);
        else if (grid != nullptr)
            sum += CountOpenNeighboursOfGlyph(lastGlyph, *grid, u, v, w);
        if (sum > bound)
            return kNoFit;
    }
    return sum;
}

std::uint32_t CPropParvelLevel::CountOpenNeighbours(std::uint32_t glyph, std::uint32_t u,
                                                    std::uint32_t v, std::uint32_t w) {
    const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    if (open == nullptr)
        return 0;
    std::int32_t gridType = CParvelGameManager::Get().GetCurrentGridType();
    if (gridType < 0) {
        // Until the level's play set names the grid, the glyph's own primitives do.
        const CParvelPrimitive* any = open->Find(u, v, w);
        // A cell filled to its last layer is no longer in the open list, so the closed primitives
        // are asked next.
        if (any == nullptr)
            any = FindClosedBoardPrimitive(glyph, u, v, w);
        if (any == nullptr)
            return 0;
        gridType = static_cast<std::int32_t>(any->GetGridType());
    }
    const PrimitiveGrid* grid = GetPrimitiveGrid(static_cast<std::uint32_t>(gridType));
    // Without a grid the empty map is not read, since CountOpenNeighboursOn then answers 0 at
    // once.
    return CountOpenNeighboursOn(
        grid, GetOpenCells(glyph),
        grid != nullptr ? GetOpenMap(glyph, *grid) : std::span<const std::uint8_t>(), u, v, w);
}

std::uint32_t CPropParvelLevel::CountOpenNeighboursOn(const PrimitiveGrid* grid,
                                                      std::span<const GridCell> openCells,
                                                      std::span<const std::uint8_t> openMap,
                                                      std::uint32_t u, std::uint32_t v,
                                                      std::uint32_t w) {
    // The neighbours are taken from the grid's own cell, which links to other grid cells; whether
    // these are open on the board is decided separately below.
    const CParvelPrimitive* cell =
        grid != nullptr
            ? grid->GetPrimitive(static_cast<std::int32_t>(u), static_cast<std::int32_t>(v),
                                 static_cast<std::int32_t>(w))
            : nullptr;
    if (cell == nullptr)
        return 0;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < cell->GetNeighbourCount(); ++i) {
        const CParvelPrimitive* neighbour = cell->GetNeighbour(i);
        if (neighbour == nullptr)
            continue;
        const std::uint32_t nu = neighbour->GetU(), nv = neighbour->GetV(), nw = neighbour->GetW();
        // A neighbour on the grid is read from the map; one the grid cannot place, from the
        // sorted cells.
        const std::int32_t entry =
            openMap.size() == grid->GetEntryCount()
                ? grid->GetEntryIndex(static_cast<std::int32_t>(nu), static_cast<std::int32_t>(nv),
                                      static_cast<std::int32_t>(nw))
                : -1;
        // The entry is also -1 when the map's size does not fit the grid, so a missing or
        // mismatched map falls back to the sorted cells and is not read out of range.
        if (entry >= 0
                ? openMap[static_cast<std::size_t>(entry)] != 0
                : std::binary_search(openCells.begin(), openCells.end(), GridCell{nu, nv, nw}))
            ++count;
    }
    return count;
}

// --- Placement -----------------------------------------------------------------------------------

bool CPropParvelLevel::PlaceShape(std::unique_ptr<CPropParvelShape>& shape, bool powerBuild) {
    // The caller keeps the shape whenever this method answers false; ownership moves just when the
    // piece is handed to AddPlacedShape.
    if (shape == nullptr)
        return false;
    const std::uint32_t pieceCount = shape->GetPrimitiveCount();
    if (pieceCount == 0 || GetCurrentLevelGlyphCount() == 0)
        return false;

    std::uint32_t glyph = 0;
    bool found = false;
    FPoint snapped;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount() && !found; ++g) {
        if (!IsGlyphInPlay(g))
            continue;
        m_Candidates.clear();
        for (const auto& primitive : GetOpenRecord(g)->Primitives())
            m_Candidates.push_back(primitive.get());
        shape->MatchToBoardPrimitives(m_Candidates, m_Matched, snapped);
        // All of the piece must lie on a single glyph. For a piece of 4, a glyph matching 4 is
        // taken, one matching 2 refuses the placement, and one matching none lets the search go
        // on.
        if (m_Matched.size() == pieceCount) {
            glyph = g;
            found = true;
        } else if (!m_Matched.empty()) {
            // Part of the piece lies on this glyph: it may not go anywhere else.
            return false;
        }
    }
    if (!found)
        return false;

    // Taken before the pointer is moved away below. The shape itself stays where it is and is then
    // owned by the placed list, so the reference serves for the scoring as well.
    CPropParvelShape& piece = *shape;
    piece.SetGlyphIndex(glyph);
    piece.SetCurrentPosition(snapped);
    piece.SetTargetAngle(piece.GetAngle());
    // Read before the layers are filled, so it records the depth at which the piece landed.
    piece.SetPlayedDepth(m_Matched.front()->GetPlayableDepth());
    piece.BuildPrimitivesOnto(m_Matched);
    piece.SetPlacementSerial(m_PlacementEventId);
    // A cell is closed when FillOneLayer reports true; otherwise it stays open for another piece.
    // The loop walks m_Matched rather than the open list, so closing a cell does not disturb it.
    for (CParvelPrimitive* board : m_Matched)
        if (board->FillOneLayer(piece))
            CloseBoardPrimitive(glyph, *board);
    AddPlacedShape(std::move(shape), glyph);

    CParvelGameManager& manager = CParvelGameManager::Get();
    if (powerBuild) {
        ScorePowerBuild(piece);
    } else {
        FPoint at;
        piece.GetCurrentPosition(at);
        GetLevelInProgress().lastShapeAddedPosition = at;
        // Comes after the fills and after the piece joined the placed shapes, so the strike starts
        // from the board as it now stands.
        StrikeChainLightning(piece, glyph);
        if (manager.HasObelisk())
            if (const CPropParvelShapeStyleSheet* kind = piece.GetStyleSheet())
                manager.AddObeliskSuccess(kind->GetObeliskSuccessPlacement());
    }
    // Silent for a power build, when no sound is set, and when the glyph has no open primitives
    // left.
    if (GetOpenPrimitiveCount(glyph) > 0 && !powerBuild && m_ShapePlacedAudio != 0)
        GetAudioLibrary().PlayAudioDefault(m_ShapePlacedAudio);
    // Raised last, so shapes added through AddPlacedShapeWithEventId earlier in this placement
    // carry the same serial as the piece.
    ++m_PlacementEventId;
    return true;
}

void CPropParvelLevel::StrikeChainLightning(CPropParvelShape& piece, std::uint32_t glyph) {
    // The bolt needs open cells to fill and a layer of its own on the play screen.
    const CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (GetOpenPrimitiveCount(glyph) == 0 || layout == nullptr ||
        layout->FindLayer(kChainLightningLayer) == nullptr)
        return;
    // Past this point the board may have changed; a result that is not struck earns no score and
    // is not counted.
    const ChainLightningResult strike = FireChainLightning(piece, glyph);
    if (!strike.struck)
        return;
    const auto filled = static_cast<std::int32_t>(strike.filledCount);
    const auto segments = static_cast<std::int32_t>(strike.segmentCount);
    const IntPoint mouse = CInputState::Get().GetMousePosition();
    // With 3 cells filled over 4 segments this is (9 + 4) * 97 = 1261, shown at the mouse rather
    // than at the piece.
    GetBoardServices().SpawnFloatingScore(
        (filled * filled + segments) * kLightningPointsPerUnit,
        {static_cast<float>(mouse.x), static_cast<float>(mouse.y)});
    CLevelAttempt& attempt = GetLevelInProgress().levelStats;
    ++attempt.chainLightningsUsed;
    attempt.lightningFilled += strike.filledCount;
}

void CPropParvelLevel::ScorePowerBuild(const CPropParvelShape& shape) {
    m_Candidates.clear();
    shape.AddBoardPrimitiveNeighbours(m_Candidates);
    const auto n = static_cast<std::int32_t>(shape.GetPrimitiveCount());
    // A single piece counts its own cell too.
    const std::int32_t distinct = static_cast<std::int32_t>(m_Candidates.size()) + (n == 1 ? 1 : 0);
    // The number of cells reached beyond the piece's own size.
    const std::int32_t extra = distinct - n;
    FPoint at;
    shape.GetCurrentPosition(at);
    // For a piece of 4 that reaches 7 cells, extra is 3 and the score (3 + 8 - 1) * 3 * 100 =
    // 3000. With no extra cells the score is 0.
    GetBoardServices().SpawnFloatingScore((extra + 2 * n - 1) * extra * kPointsPerScoreUnit, at);
}

void CPropParvelLevel::AddPlacedShape(std::unique_ptr<CPropParvelShape> shape,
                                      std::uint32_t glyph) {
    CGameBoardPlacedShapes* placed = GetPlacedRecord(glyph);
    // The shape was passed by value, so it is destroyed on return if the glyph has no placed
    // record.
    if (shape == nullptr || placed == nullptr)
        return;
    ++m_BoardChangeCounter;
    shape->SetGlyphIndex(glyph);
    // The reference is taken before the move, because the pointer is empty by the time the shape
    // is marked dirty.
    CPropParvelShape& piece = *shape;
    placed->Append(std::move(shape));
    MarkShapeDirty(piece);
}

void CPropParvelLevel::AddPlacedShapeWithEventId(std::unique_ptr<CPropParvelShape> shape,
                                                 std::uint32_t glyph) {
    // The serial is written through the pointer, so null is tested here too; AddPlacedShape then
    // ignores a null shape.
    if (shape != nullptr)
        shape->SetPlacementSerial(m_PlacementEventId);
    AddPlacedShape(std::move(shape), glyph);
}

std::unique_ptr<CPropParvelShape> CPropParvelLevel::RemovePlacedShape(std::uint32_t glyph,
                                                                      CPropParvelShape& shape) {
    CGameBoardPlacedShapes* placed = GetPlacedRecord(glyph);
    const std::int32_t index = placed != nullptr ? placed->IndexOf(shape) : -1;
    // A shape that is not on this glyph's placed list is refused before any board cell has
    // changed.
    if (index < 0)
        return nullptr;
    // The board cells are looked up by the glyph the shape itself carries, while the parameter
    // picks the placed list; AddPlacedShape sets the two alike.
    const std::uint32_t pieceGlyph = shape.GetGlyphIndex();
    for (std::uint32_t i = 0; i < shape.GetPrimitiveCount(); ++i) {
        const CParvelPrimitive* piecePrimitive = shape.GetPrimitive(i);
        if (piecePrimitive == nullptr)
            continue;
        const std::uint32_t u = piecePrimitive->GetU();
        const std::uint32_t v = piecePrimitive->GetV();
        const std::uint32_t w = piecePrimitive->GetW();
        // The closed primitives are asked first. Whether the cell was closed is remembered, as the
        // cell must then go back to the open ones once its layer is restored.
        CParvelPrimitive* board = FindClosedBoardPrimitive(pieceGlyph, u, v, w);
        const bool wasClosed = board != nullptr;
        // A cell that still had layers left after the piece was placed stayed open, so it is found
        // here and needs no reopening.
        if (board == nullptr)
            board = FindOpenBoardPrimitive(pieceGlyph, u, v, w);
        if (board == nullptr)
            continue;
        // Undoes the one layer that PlaceShape filled in this cell.
        board->AddOneLayer();
        MarkPrimitiveDirty(*board);
        if (wasClosed)
            OpenBoardPrimitive(pieceGlyph, *board);
    }
    ++m_BoardChangeCounter;
    MarkShapeDirty(shape);
    // The loop above did not touch the placed list, so the index found at the start still names
    // this shape.
    std::unique_ptr<CPropParvelShape> taken = placed->Take(static_cast<std::uint32_t>(index));
    // Clears the depth recorded at placement. The caller now owns the shape, and dropping the
    // result destroys it.
    taken->SetPlayedDepth(0);
    return taken;
}
