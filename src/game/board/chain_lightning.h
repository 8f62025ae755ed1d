#pragma once
// CPropParvelChainLightning: the bolt between two chain-lightning pieces of one glyph. Its
// constructor is the strike: it lays a way-point map over the glyph's board primitives, searches
// a route from one piece's chain-lightning primitive to the other's that prefers primitives still
// open, and fills every open primitive on the route with a one-primitive piece. The placement code
// makes one, adds it to a layer and reads what it did; the prop deletes itself on its first update
// and draws nothing (the strike shows as particles).

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "props/prop.h"
#include "props/waypoints/path_search.h"
#include "props/waypoints/way_point_map.h"
#include "props/waypoints/way_point_path.h"

class CParvelPrimitive;
class CPropParvelShape;

// The layer of the play screen that holds the bolts.
inline constexpr const char* kChainLightningLayer = "chain lightning";

// What a strike did.
struct ChainLightningResult {
    std::uint32_t filledCount = 0;   // open primitives that got a piece
    std::uint32_t segmentCount = 0;  // route points - 1
    bool struck = false;             // a route of two points or more was found
};

// The route search's costs: an edge ending on a filled primitive costs little, one leaving a
// filled primitive for an open one earns (a negative factor), so the bolt runs through the
// filled part of the glyph and out across as few open primitives as it can; an edge that does not
// move is blocked. The filled positions are those of the glyph's closed list at the strike's
// start, each coordinate rounded to the nearest integer.
class ChainLightningSearchParams final : public PathSearchParams {
public:
    static constexpr float kFilledToFilled = 5.0f;
    static constexpr float kFilledToOpen = -0.9f;
    static constexpr float kOpenToFilled = 1.0f;
    static constexpr float kOpenToOpen = 0.1f;
    static constexpr float kBlocked = 9e9f;
    // Without filled positions every edge that moves costs its length.
    static constexpr float kWithoutFilledList = 1.0f;

    ChainLightningSearchParams() = default;
    explicit ChainLightningSearchParams(std::span<CParvelPrimitive* const> filled);

    float GetEdgeCostFactor(FloatPoint from, FloatPoint to) const override {
        return ChainLightningCost(from, to);
    }
    float ChainLightningCost(FloatPoint from, FloatPoint to) const;

private:
    bool IsFilled(IntPoint at) const;

    bool m_HasFilledList = false;
    std::vector<IntPoint> m_Filled;  // sorted by x, then y
};

class CPropParvelChainLightning : public CProp {
    PARVEL_CLASS(CPropParvelChainLightning, CProp);

public:
    CPropParvelChainLightning();
    // Strikes from newPiece's chain-lightning primitive to otherPiece's over the board primitives
    // of the glyph.
    CPropParvelChainLightning(CPropParvelShape& newPiece, CPropParvelShape& otherPiece,
                              std::uint32_t glyph, ChainLightningResult& result);
    ~CPropParvelChainLightning() override;

    void Update(float dt) override;
    void Draw() override {}

    FloatPoint GetStartPoint() const { return m_StartPoint; }
    FloatPoint GetEndPoint() const { return m_EndPoint; }
    const CWayPointMap& GetWayPointMap() const { return m_WayPointMap; }
    // The route found, or null.
    const CFPointList* GetRoute() const { return m_Path.GetPath(); }

private:
    void BuildWayPointMap(std::uint32_t glyph);
    void FillAlongRoute(std::uint32_t glyph, ChainLightningResult& result);

    FloatPoint m_StartPoint;
    FloatPoint m_EndPoint;
    CWayPointPath m_Path;
    CPathPointListListCache m_PathCache;
    CWayPointMap m_WayPointMap;
};

// The first open primitive of the glyph with the primitive's U, V and W (grid type not
// compared), else the first filled one; null when neither list has it.
CParvelPrimitive* FindBoardPrimitiveByGridPosition(const CParvelPrimitive& primitive,
                                                   std::uint32_t glyph);

// After the placement of a piece with a chain-lightning primitive on the glyph: lightning strikes
// from it to the first other placed piece of the glyph that has one; the bolt joins the current
// screen's "chain lightning" layer. When it struck, both pieces lose their marks and the obelisk
// gains a success for every primitive filled. Nothing happens for a piece without a mark.
ChainLightningResult FireChainLightning(CPropParvelShape& placed, std::uint32_t glyph);
