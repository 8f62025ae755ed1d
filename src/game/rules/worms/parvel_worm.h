#pragma once
// A live worm crawling over the open primitives of one glyph. The level in progress's worm list
// owns the worms, so they are saved with a suspended game; the level's update moves them and its
// drawing draws them. A worm's body is a chain of waypoints, one per board cell, head first; its
// lengths are in segments, the steps between neighbouring waypoints.
//
// Each waypoint keeps the board primitive of its cell, found by grid position and kept until the
// board changes (its change counter or the glyph's cell lists), because drawing asks for every
// waypoint's position in every frame.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "shapes/paths/shape2d_path.h"

class CParvelPrimitive;
class CParvelWormStyleSheet;

// One cell of a worm's body.
class CParvelWormWaypoint : public CObject {
    PARVEL_CLASS(CParvelWormWaypoint, CObject);

public:
    // Upward: the way a body runs through a cell before it has turned.
    static constexpr float kUprightAngle = 1.5707964f;  // radians

    CParvelWormWaypoint();
    ~CParvelWormWaypoint() override;
    // On the board primitive of the glyph.
    static std::unique_ptr<CParvelWormWaypoint> MakeOn(CParvelPrimitive& primitive,
                                                       std::int32_t glyph);
    // The other's cell and glyph, upright.
    static std::unique_ptr<CParvelWormWaypoint> MakeCopy(const CParvelWormWaypoint& other);

    // The board primitive of the cell, open or filled; null when the board has no such cell.
    CParvelPrimitive* GetPrimitive() const;
    // Takes the primitive's cell.
    void SetPrimitive(CParvelPrimitive* primitive);
    // The other's cell (primitive and grid position), not its glyph or angle.
    void TakeCellOf(const CParvelWormWaypoint& other);

    std::int32_t GetGlyph() const { return m_Glyph; }
    void SetGlyph(std::int32_t glyph) { m_Glyph = glyph; }
    std::int32_t GetU() const { return m_U; }
    std::int32_t GetV() const { return m_V; }
    std::int32_t GetW() const { return m_W; }
    float GetBodyAngle() const { return m_BodyAngle; }
    void SetBodyAngle(float radians) { m_BodyAngle = radians; }

private:
    // What the board looked like when the primitive was looked up.
    struct BoardStamp {
        std::uint32_t changeCounter = 0;
        std::uint64_t openRevision = 0;
        std::uint64_t closedRevision = 0;
        bool operator==(const BoardStamp&) const = default;
    };
    BoardStamp CurrentStamp() const;

    std::int32_t m_U = 0;
    std::int32_t m_V = 0;
    std::int32_t m_W = 0;
    std::int32_t m_Glyph = 0;
    float m_BodyAngle = kUprightAngle;
    mutable CParvelPrimitive* m_Primitive = nullptr;
    mutable bool m_Looked = false;
    mutable BoardStamp m_Stamp;
};

class CParvelWorm : public CObject {
    PARVEL_CLASS(CParvelWorm, CObject);

public:
    // The chain's whole length, for GetLengthUpTo.
    static constexpr std::uint32_t kWholeChain = 0xFFFFFFFFu;

    CParvelWorm();
    ~CParvelWorm() override;

    virtual void Update(float dt);
    virtual void Draw();
    virtual void MarkDirty();

    // "Debug/Style Sheet": the worm's kind.
    ListIndex GetStyleSheetIndex() const { return m_StyleSheet; }
    void SetStyleSheetIndex(ListIndex index) { m_StyleSheet = index; }
    // The library's entry (entry 0 for an index past the end; null for an empty library).
    CParvelWormStyleSheet* GetStyleSheet() const;
    bool IsMarkedForDeletion() const { return m_MarkedForDeletion; }
    void MarkForDeletion() { m_MarkedForDeletion = true; }
    bool IsBackingUp() const { return m_BackingUp; }
    void SetBackingUp(bool backingUp) { m_BackingUp = backingUp; }

    // --- The body -------------------------------------------------------------------------------
    std::uint32_t GetWaypointCount() const { return m_Waypoints.Count(); }
    CParvelWormWaypoint* GetWaypoint(std::uint32_t index) const {
        return index < m_Waypoints.Count() ? m_Waypoints[index].get() : nullptr;
    }
    void AppendWaypoint(std::unique_ptr<CParvelWormWaypoint> waypoint);
    void InsertWaypointAtHead(std::unique_ptr<CParvelWormWaypoint> waypoint);
    void DeleteAllWaypoints();
    float GetOffset() const { return m_CurrentOffset; }
    void SetOffset(float offset) { m_CurrentOffset = offset; }
    float GetCurrentLength() const { return m_CurrentLength; }
    void SetCurrentLength(float length) { m_CurrentLength = length; }
    float GetDesiredLength() const { return m_DesiredLength; }
    void SetDesiredLength(float length) { m_DesiredLength = length; }
    // Desired and current length, held to the kind's maximum.
    void SetLength(float length);
    std::int32_t GetWormDepth() const { return m_WormDepth; }
    void SetWormDepth(std::int32_t depth) { m_WormDepth = depth; }
    float GetEatTime() const { return m_EatTime; }

    // --- Geometry -------------------------------------------------------------------------------
    // The direction of a vector, radians in [0, 2 pi).
    static float AngleOf(const FloatPoint& v);
    // The distance of waypoint n along the chain (kWholeChain: the last waypoint's).
    float GetLengthUpTo(std::uint32_t n) const;
    FloatPoint GetHeadPosition() const;
    FloatPoint GetPointAtDistance(float distance) const;
    // The end of the body, and the waypoint it lies at.
    FloatPoint GetTailPosition(std::uint32_t* index) const;
    // The way the chain runs through waypoint i toward the head, radians in [0, 2 pi).
    float GetDirectionAt(std::uint32_t i) const;
    // The unit vector of waypoint i's body angle; (0, 1) past the end.
    FloatPoint GetDirectionVector(std::uint32_t i) const;
    bool ContainsPrimitive(const CParvelPrimitive* primitive) const;

    // --- Behaviour ------------------------------------------------------------------------------
    void CheckCuts();
    void TurnBody(float dt);
    // False when no neighbouring cell will take the head.
    bool AdvanceHead();
    void PullBackHead();
    void EatPieceUnderHead();
    // Keeps the body up to the distance.
    void CutAt(float length);
    // A new worm of the body beyond the distance, in no list; null when the body ends before it.
    [[nodiscard]] std::unique_ptr<CParvelWorm> SplitOff(float length) const;
    void SplitAtMaxLength();
    void Reverse();
    // Killed by the player: score, the stomp count, then death.
    void Squish();
    void Die();
    void StartParticlesAlongBody(ListIndex particles) const;
    void SpawnSquishProp(const FloatPoint& position) const;

private:
    // Whether the waypoint's cell holds a piece: its remaining depth differs from the worm's.
    bool IsCovered(const CParvelWormWaypoint& waypoint) const;
    // The eating step; true when it took the whole update.
    bool Eat(float dt, const CParvelWormStyleSheet& kind, float step);
    void Crawl(const CParvelWormStyleSheet& kind, float step);
    void Grow(float dt, const CParvelWormStyleSheet& kind);
    // A waypoint whose cell the board no longer has.
    bool HasLostCell() const;
    void ScoreKill();
    FloatPoint PositionOf(std::uint32_t i) const;
    // Builds the body's path, one curve per segment, from the tail end of the chain to the head.
    void BuildBodyPath(float curvature);

    float m_EatTime = 0;
    float m_EatingSoundTimer = 0;
    float m_EatingParticlesTimer = 0;
    float m_DesiredLength = 1.0f;
    float m_CurrentOffset = 0;
    float m_CurrentLength = 0;
    std::int32_t m_WormDepth = 0;
    PropertyArray<std::unique_ptr<CParvelWormWaypoint>> m_Waypoints;
    ListIndex m_StyleSheet = 0;
    bool m_MarkedForDeletion = false;
    bool m_BackingUp = false;
    // Rebuilt in each draw; it keeps its storage, so drawing allocates nothing once it has grown.
    Shape2DPath m_Path;
};
