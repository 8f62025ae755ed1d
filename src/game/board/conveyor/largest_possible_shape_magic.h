#pragma once
// LargestPossibleShapeMagic: which piece kinds of the level's play set still fit the open board,
// and which are the largest that do. For every open primitive of every glyph in play it tries the
// play set's priority groups from the largest pieces down and tallies, per kind, the primitives
// the kind could cover (playable) and those for which the kind is among the largest that could
// (largest). The piece generator draws from these tallies. The same object finds, for a piece in
// the player's hand, the nearest placement (the placement hint) and the snuggest one (the
// obelisk's automatic placement).
//
// The tallies are costly, so they are kept until the play set, the board's change counter, the
// number of open primitives or the vertical scroll changes. The conveyor owns the object; it owns
// its probe pieces. The level is reached through the board services.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"

class CParvelPrimitive;
class CPropParvelShape;

// A count in primitives per piece kind; a kind occurs once in a list, lists keep the order in
// which kinds first appeared.
struct StyleCount {
    ListIndex style = 0;
    std::uint32_t count = 0;
};
using StyleCounts = std::vector<StyleCount>;

class LargestPossibleShapeMagic {
public:
    // Nothing cached yet.
    static constexpr std::uint32_t kNotCached = 0xFFFFFFFFu;
    // The priority ratio of an open primitive outside the click area.
    static constexpr float kOutsideClickArea = -1.0f;

    LargestPossibleShapeMagic();
    ~LargestPossibleShapeMagic();
    LargestPossibleShapeMagic(const LargestPossibleShapeMagic&) = delete;
    LargestPossibleShapeMagic& operator=(const LargestPossibleShapeMagic&) = delete;

    // Brings the tallies up to date; every query below does this first.
    void Refresh();

    // The kinds whose playable tally exceeds their count in the supply (every kind with a tally
    // without a supply), in tally order.
    void GetPlayable(std::vector<ListIndex>& styles, const StyleCounts* supply);
    // A kind drawn by lottery: each kind of the largest tally holds as many tickets as it has
    // primitives not yet covered by the supply, at most `tickets`. 0 when no kind holds one.
    ListIndex DrawTicket(std::uint32_t tickets, const StyleCounts* supply);
    // How many times over the kind could be placed: its playable tally divided by its primitive
    // count. 0 for a kind outside the library, without primitives or without a tally.
    std::uint32_t GetPlacesToFit(ListIndex style);

    // The valid placement of the held piece nearest to where it is, each degree of turn costing
    // angleWeight pixels, within maxDistance. cost gets the best cost met (maxDistance when none).
    // Ties keep the first candidate.
    bool FindClosest(const CPropParvelShape& shape, FloatPoint& position, float angleWeight,
                     float& angle, float maxDistance, float& cost);
    // The placement of the piece with the fewest open neighbours; ties go to the later
    // candidate. position is written only when one is found.
    bool FindTightest(const CPropParvelShape& shape, FloatPoint& position, float& angle);

    const StyleCounts& GetLargestTally() const { return m_LargestTally; }
    const StyleCounts& GetPlayableTally() const { return m_PlayableTally; }
    std::uint32_t GetProbeGroupCount() const { return static_cast<std::uint32_t>(m_Probes.size()); }

    // Whether the probe piece, turned and moved so that one of its primitives lies on the open
    // primitive, fits the board there.
    static bool CanCover(const CParvelPrimitive& open, const CPropParvelShape& probe);

private:
    // A candidate placement of a piece: one of its primitives turned onto an open primitive.
    struct Candidate {
        FloatPoint drop;
        float delta = 0;  // the turn from the piece's angle, in (-180, 180]
        float distance = 0;
    };
    // Every candidate, in order; with a reach, those that cannot land within it are left out,
    // and only then is the distance of a candidate measured.
    template <typename Visit>
    bool ForEachCandidate(const CPropParvelShape& shape, const float* reach, Visit&& visit);

    void RebuildProbes(ListIndex playSet);
    void DetermineWeights();
    static void Raise(StyleCounts& tally, ListIndex style);

    ListIndex m_CachedPlaySet = kNotCached;
    std::uint32_t m_CachedBoardCounter = kNotCached;
    std::uint32_t m_CachedOpenTotal = kNotCached;
    std::int32_t m_CachedScroll = 0;
    StyleCounts m_LargestTally;
    StyleCounts m_PlayableTally;
    std::vector<std::vector<std::unique_ptr<CPropParvelShape>>> m_Probes;
};

// The count of the kind in the list, 0 when it is absent.
std::uint32_t CountOf(const StyleCounts& counts, ListIndex style);
