/*
 * Works out which pieces of the play set fit the open primitives of the board, and where a given
 * piece can land. GetPlayable, DrawTicket and GetPlacesToFit read two tallies and call Refresh
 * first, which has DetermineWeights remake them when the board or play set changed. The tallies
 * come from probes, one unplaced piece per style of each group, tried on each open primitive by
 * CanCover. FindClosest and FindTightest use no tallies: both take their landings from
 * ForEachCandidate and differ in how they rank them.
 */
#include "game/board/conveyor/largest_possible_shape_magic.h"

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "foundation/math/random.h"
#include "foundation/profiling/profile_zone.h"
#include "game/board/board_services.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
// Rounding may put a landing a little nearer than the distances it is bounded by.
constexpr float kReachSlack = 0.01f;

ProfileZone s_DetermineWeightsZone("LargestPossibleShapeMagic_DetermineWeights");
ProfileZone s_GetPlayableZone("LargestPossibleShapeMagic_GetPlayable");
ProfileZone s_FindClosestZone("LargestPossibleShapeMagic_FindClosest");
ProfileZone s_FindTightestZone("LargestPossibleShapeMagic_FindTightest");

// The offset turned as the fit tests turn a piece's offsets for the angle.
FloatPoint Turned(const FloatPoint& offset, float angle) {
    float sine = 0;
    float cosine = 0;
    // The angle goes in negated and the formula below undoes that, so the offset turns by plus
    // angle: (1, 0) at 90 degrees gives about (0, 1).
    FastSinCos(-angle * kRadiansPerDegree, &sine, &cosine);
    return {offset.x * cosine + offset.y * sine, offset.y * cosine - offset.x * sine};
}

std::uint32_t SymmetryOrderOf(const CParvelPrimitive& primitive) {
    const CPropParvelShapePrimitiveStyleSheet* sheet = primitive.GetStyleSheet();
    // Without a style sheet a single turn is tried.
    return sheet != nullptr ? sheet->GetRotationalSymmetryOrder() : 1;
}

// The turn brought into (-180, 180].
float SignedTurn(float angle) {
    float delta = std::fmod(angle + kHalfTurn, kFullTurn) - kHalfTurn;
    // fmod keeps the sign of its input: a turn of -270 gives -90, then -270 after the subtraction,
    // and this step makes it 90. A turn of 270 comes out as -90 without it.
    if (delta < -kHalfTurn)
        delta += kFullTurn;
    return delta;
}

// Sums over every glyph, in play or not; Refresh uses it only as a sign of change.
std::uint32_t OpenTotal(BoardServices& board) {
    std::uint32_t total = 0;
    for (std::uint32_t g = 0; g < board.GetGlyphCount(); ++g)
        total += board.GetOpenPrimitiveCount(g);
    return total;
}

}  // namespace

std::uint32_t CountOf(const StyleCounts& counts, ListIndex style) {
    for (const StyleCount& entry : counts)
        if (entry.style == style)
            return entry.count;
    return 0;
}

LargestPossibleShapeMagic::LargestPossibleShapeMagic() = default;
LargestPossibleShapeMagic::~LargestPossibleShapeMagic() = default;

// Entries stay unique per style, in the order in which the styles were first met.
void LargestPossibleShapeMagic::Raise(StyleCounts& tally, ListIndex style) {
    for (StyleCount& entry : tally)
        if (entry.style == style) {
            ++entry.count;
            return;
        }
    tally.push_back({style, 1});
}

void LargestPossibleShapeMagic::Refresh() {
    BoardServices& board = GetBoardServices();
    const ListIndex playSet = board.GetPlaySetIndex();
    // Checked before the tallies, since DetermineWeights works with the probes made here.
    if (playSet != m_CachedPlaySet) {
        RebuildProbes(playSet);
        m_CachedPlaySet = playSet;
        // New probes make the old tallies meaningless.
        m_CachedBoardCounter = kNotCached;
    }
    const std::uint32_t openTotal = OpenTotal(board);
    const std::uint32_t counter = board.GetBoardChangeCounter();
    const std::int32_t scroll = board.GetVerticalScroll();
    // Equal keys leave the tallies and the priority ratios as they are. The scroll is among the
    // keys because DetermineWeights tests positions against the click area.
    if (openTotal == m_CachedOpenTotal && counter == m_CachedBoardCounter &&
        scroll == m_CachedScroll)
        return;
    DetermineWeights();
    m_CachedOpenTotal = openTotal;
    m_CachedBoardCounter = counter;
    m_CachedScroll = scroll;
}

void LargestPossibleShapeMagic::RebuildProbes(ListIndex playSet) {
    m_Probes.clear();
    const CPropParvelShapePlaySet* set =
        playSet != 0 ? GetShapePlaySetManager().GetByIndex(playSet) : nullptr;
    // No play set leaves no probes, so the tallies come out empty and DrawTicket answers 0.
    if (set == nullptr)
        return;
    m_Probes.resize(set->GetGroupCount());
    for (std::uint32_t g = 0; g < set->GetGroupCount(); ++g)
        for (std::uint32_t i = 0; i < set->GetGroupStyleCount(g); ++i) {
            auto probe = std::make_unique<CPropParvelShape>();
            probe->ResetToDefaults();
            probe->SetStyleSheetIndex(set->GetGroupStyle(g, i));
            // At the origin and unturned, a probe has primitive positions that are plain offsets
            // from its own position, which is how CanCover reads them. A probe must therefore not
            // be moved or turned later.
            probe->SetCurrentPosition(FPoint{0, 0});
            probe->SetAngle(0);
            probe->SetTargetAngle(0);
            probe->BuildPrimitives();
            m_Probes[g].push_back(std::move(probe));
        }
}

// Lays each primitive of the probe that has the open one's style onto it, in each turn its
// symmetry allows, and stops at the first landing that fits.
bool LargestPossibleShapeMagic::CanCover(const CParvelPrimitive& open,
                                         const CPropParvelShape& probe) {
    BoardServices& board = GetBoardServices();
    const FloatPoint target = *open.GetPosition();
    for (std::uint32_t i = 0; i < probe.GetPrimitiveCount(); ++i) {
        const CParvelPrimitive& q = *probe.GetPrimitive(i);
        if (q.GetStyleSheetIndex() != open.GetStyleSheetIndex())
            continue;
        const std::uint32_t order = SymmetryOrderOf(open);
        const float step = kFullTurn / static_cast<float>(order);
        // The first turn lines the two primitives up and the others follow from the symmetry:
        // order 4 gives four turns, 90 degrees apart.
        float angle = open.GetAngle() - q.GetAngle();
        for (std::uint32_t turn = 0; turn < order; ++turn, angle -= step) {
            const FloatPoint turned = Turned(*q.GetPosition(), angle);
            // The drop follows from where the primitive must lie: a target of (100, 50) and a
            // turned offset of (0, 10) give (100, 40).
            const FloatPoint drop{target.x - turned.x, target.y - turned.y};
            if (board.IsInGlyphClickArea(drop) && board.SimpleTestShape(probe, drop, angle))
                return true;
        }
    }
    return false;
}

void LargestPossibleShapeMagic::DetermineWeights() {
    ProfileZoneScope zone(s_DetermineWeightsZone);
    m_LargestTally.clear();
    m_PlayableTally.clear();
    BoardServices& board = GetBoardServices();
    const FitSearchScope search(board);
    const auto groups = static_cast<std::uint32_t>(m_Probes.size());
    for (std::uint32_t glyph = 0; glyph < board.GetGlyphCount(); ++glyph) {
        if (!board.IsGlyphInPlay(glyph))
            continue;
        for (std::uint32_t i = 0; i < board.GetOpenPrimitiveCount(glyph); ++i) {
            CParvelPrimitive* open = board.GetOpenPrimitive(glyph, i);
            if (open == nullptr)
                continue;
            if (!board.IsInGlyphClickArea(*open->GetPosition())) {
                // Gets a marker instead of a ratio and enters neither tally.
                open->SetPriorityRatio(kOutsideClickArea);
                continue;
            }
            // Stays true through the whole of the earliest group that fits, so that all fitting
            // styles of that group enter m_LargestTally. Styles of later groups enter
            // m_PlayableTally alone.
            bool first = true;
            for (std::uint32_t g = 0; g < groups; ++g) {
                std::uint32_t fitted = 0;
                for (const auto& probe : m_Probes[g]) {
                    if (!CanCover(*open, *probe))
                        continue;
                    // The ratio is the group's place between 0 and 1: with five groups, the third
                    // (g = 2) gives 2 / 4 = 0.5.
                    if (first) {
                        // With one group there is no ladder to place the primitive on.
                        open->SetPriorityRatio(groups > 1 ? static_cast<float>(g) /
                                                                static_cast<float>(groups - 1)
                                                          : 0.0f);
                        Raise(m_LargestTally, probe->GetStyleSheetIndex());
                    }
                    // Raised once per open primitive and probe, so with a style listed once in the
                    // play set the entry tells how many open primitives it can cover.
                    Raise(m_PlayableTally, probe->GetStyleSheetIndex());
                    ++fitted;
                }
                if (fitted > 0)
                    first = false;
            }
        }
    }
}

void LargestPossibleShapeMagic::GetPlayable(std::vector<ListIndex>& styles,
                                            const StyleCounts* supply) {
    ProfileZoneScope zone(s_GetPlayableZone);
    styles.clear();
    Refresh();
    for (const StyleCount& entry : m_PlayableTally) {
        const std::uint32_t held = supply != nullptr ? CountOf(*supply, entry.style) : 0;
        // Both sides count primitives: a style that can cover 6 is left out once the supply holds
        // two pieces of three primitives.
        if (entry.count > held)
            styles.push_back(entry.style);
    }
}

ListIndex LargestPossibleShapeMagic::DrawTicket(std::uint32_t tickets, const StyleCounts* supply) {
    Refresh();
    auto weightOf = [&](const StyleCount& entry) {
        const std::uint32_t held = supply != nullptr ? CountOf(*supply, entry.style) : 0;
        // Compared first, as the unsigned difference would wrap. The cap below keeps a style with
        // many places from crowding out the rest: with 2 tickets, 5, 1 and 0 uncovered weigh 2, 1
        // and 0.
        const std::uint32_t uncovered = entry.count > held ? entry.count - held : 0;
        return uncovered < tickets ? uncovered : tickets;
    };
    std::uint32_t total = 0;
    for (const StyleCount& entry : m_LargestTally)
        total += weightOf(entry);
    if (total == 0)
        return 0;
    // With weights 2 and 1, a draw of 0 or 1 takes the first style and 2 the second. The walk must
    // use the same weights as the sum above.
    std::uint32_t r = GetRandom().Below(total);
    for (const StyleCount& entry : m_LargestTally) {
        const std::uint32_t weight = weightOf(entry);
        if (weight > r)
            return entry.style;
        r -= weight;
    }
    return 0;
}

std::uint32_t LargestPossibleShapeMagic::GetPlacesToFit(ListIndex style) {
    if (style >= GetShapeStyleSheetLibrary().GetCount())
        return 0;
    Refresh();
    const CPropParvelShapeStyleSheet* sheet = GetShapeStyleSheetLibrary().GetByIndex(style);
    const std::uint32_t size = sheet != nullptr ? sheet->GetPrimitives().Count() : 0;
    // A kind of no primitives covers nothing.
    if (size == 0)
        return 0;
    // Rounded down: 7 coverable primitives and a piece of 3 give 2. It is an estimate, since the
    // tally does not tell whether the places overlap.
    return CountOf(m_PlayableTally, style) / size;
}

// Visits the ways to lay a primitive of the piece on an open one of the same style. True means
// only that there is a level, not that a candidate was found. reach is read anew for each pair, so
// a visitor that lowers the value behind it narrows the rest of the search.
template <typename Visit>
bool LargestPossibleShapeMagic::ForEachCandidate(const CPropParvelShape& shape, const float* reach,
                                                 Visit&& visit) {
    BoardServices& board = GetBoardServices();
    if (!board.HasLevel())
        return false;
    FPoint held;
    shape.GetCurrentPosition(held);
    for (std::uint32_t glyph = 0; glyph < board.GetGlyphCount(); ++glyph) {
        if (!board.IsGlyphInPlay(glyph))
            continue;
        for (std::uint32_t i = 0; i < board.GetOpenPrimitiveCount(glyph); ++i) {
            const CParvelPrimitive* open = board.GetOpenPrimitive(glyph, i);
            if (open == nullptr)
                continue;
            const std::uint32_t order = SymmetryOrderOf(*open);
            const float step = kFullTurn / static_cast<float>(order);
            for (std::uint32_t p = 0; p < shape.GetPrimitiveCount(); ++p) {
                const CParvelPrimitive& q = *shape.GetPrimitive(p);
                if (q.GetStyleSheetIndex() != open->GetStyleSheetIndex())
                    continue;
                // The piece may stand anywhere, so its position is taken off first, unlike with
                // the probes. For the reach test: an open primitive 100 away and an offset of
                // length 20 put the landing at least 80 away, so a reach of 70 skips it.
                const FloatPoint offset{q.GetPosition()->x - held.x, q.GetPosition()->y - held.y};
                // However the primitive turns, the piece lands at least this far from where it
                // is held: a candidate out of reach is passed over without being turned.
                if (reach != nullptr &&
                    std::hypot(open->GetPosition()->x - held.x, open->GetPosition()->y - held.y) -
                            std::hypot(offset.x, offset.y) >
                        *reach + kReachSlack)
                    continue;
                // A turn relative to how the piece is held now, not its final angle.
                float angle = open->GetAngle() - q.GetAngle();
                for (std::uint32_t turn = 0; turn < order; ++turn, angle -= step) {
                    const FloatPoint turned = Turned(offset, angle);
                    Candidate candidate;
                    candidate.drop = {open->GetPosition()->x - turned.x,
                                      open->GetPosition()->y - turned.y};
                    // Only a search with a reach weighs the distance.
                    if (reach != nullptr)
                        candidate.distance =
                            std::hypot(candidate.drop.x - held.x, candidate.drop.y - held.y);
                    // Signed, so that a turn of 270 degrees is weighed as 90.
                    candidate.delta = SignedTurn(angle);
                    visit(candidate);
                }
            }
        }
    }
    return true;
}

bool LargestPossibleShapeMagic::FindClosest(const CPropParvelShape& shape, FloatPoint& position,
                                            float angleWeight, float& angle, float maxDistance,
                                            float& cost) {
    ProfileZoneScope zone(s_FindClosestZone);
    BoardServices& board = GetBoardServices();
    const FitSearchScope search(board);
    // Both the limit and the cost to beat. ForEachCandidate gets its address, so each find
    // shortens the reach.
    float best = maxDistance;
    bool found = false;
    const float currentAngle = shape.GetAngle();
    ForEachCandidate(shape, &best, [&](const Candidate& candidate) {
        // The reach test bounds the distance only from below, so the real distance is checked
        // here, ahead of the fit test.
        if (!(candidate.distance < best) || !board.IsInGlyphClickArea(candidate.drop))
            return;
        // A distance of 30 with a turn of -90 and a weight of 0.1 costs 39. Only a lower cost
        // wins, so the first of equal ones is kept.
        const float candidateCost = candidate.distance + std::fabs(candidate.delta) * angleWeight;
        if (candidateCost < best && board.SimpleTestShape(shape, candidate.drop, candidate.delta)) {
            best = candidateCost;
            found = true;
            angle = currentAngle - candidate.delta;
            position = candidate.drop;
        }
    });
    // Without a find, cost is maxDistance, and position and angle keep what the caller put in.
    cost = best;
    return found;
}

bool LargestPossibleShapeMagic::FindTightest(const CPropParvelShape& shape, FloatPoint& position,
                                             float& angle) {
    ProfileZoneScope zone(s_FindTightestZone);
    BoardServices& board = GetBoardServices();
    const FitSearchScope search(board);
    std::uint32_t best = BoardServices::kNoTighterFit;
    bool found = false;
    const float currentAngle = shape.GetAngle();
    // With no reach the whole board is searched and the distance is not worked out, so the visitor
    // must not rank by it.
    ForEachCandidate(shape, nullptr, [&](const Candidate& candidate) {
        if (!board.IsInGlyphClickArea(candidate.drop))
            return;
        const std::uint32_t sum =
            board.TestForTighterFit(shape, candidate.drop, candidate.delta, best);
        // kNoTighterFit is also the starting value of best, so it has to be ruled out before the
        // comparison. Equal sums replace the earlier find, so here the last of equals is kept,
        // unlike in FindClosest.
        if (sum != BoardServices::kNoTighterFit && sum <= best) {
            best = sum;
            angle = currentAngle - candidate.delta;
            position = candidate.drop;
            found = true;
        }
    });
    return found;
}
