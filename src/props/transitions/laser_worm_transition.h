#pragma once
// CABLaserWormTransition: a few glowing lasers cross the picture. Each one picks the nearest
// spot where the destination still differs from frame B, travels there and burns a round-tipped
// stroke of frame B into it, trailing a fading, coloured worm of its recent burn spots. Lasers
// start from the centre, the edges or random places, steer by a move type, and stop when nothing
// is left to burn near them; the transition is done when every laser has stopped and its trail
// has faded. Only the burnt strokes and the trails are painted, so the destination must show
// frame A at the start and must not change between Draws.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/transitions/ab_transition.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape2d_coverage.h"

class VirtualArray;

// How a laser chooses where to look for its next target; the stored names keep their spelling.
enum class LaserMoveType : ListIndex {
    kNormal = 0,
    kStraightLine = 1,
    kTurning = 2,
    kScatter = 3,
    kInitialPosition = 4,
    kStayApart = 5,
    kStayTogether = 6,
};
VirtualArray& GetLaserMoveTypeList();

enum class LaserSpawnType : ListIndex {
    kFromCenter = 0,
    kFromEdges = 1,
    kFromTop = 2,
    kFromBottom = 3,
    kRandom = 4,
};
VirtualArray& GetLaserSpawnTypeList();

struct LaserTrailPoint {
    float x = 0;
    float y = 0;
    float age = 0;  // seconds
};

// A piece of a trail as it was last painted: what shapes it, and its outline and coverage as
// drawn and as erased, kept while the piece keeps its shape (its colour changes with its age
// every Draw).
struct LaserTrailPiece {
    struct Shape {
        FloatPoint previous;
        FloatPoint point;
        FloatPoint next;
        bool start = false;
        bool end = false;
        float radius = 0;

        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape shape;
    Shape2DCoverage drawn;
    Shape2DCoverage erased;
    // Built when first painted in each way with the shape.
    std::unique_ptr<Shape2DPath> drawnOutline;
    std::unique_ptr<Shape2DPath> erasedOutline;
    bool drawnOutlineBuilt = false;
    bool erasedOutlineBuilt = false;
    // The rows of the frame that the drawn outline can reach, its anti-aliasing included.
    std::int32_t drawnFirstRow = 0;
    std::int32_t drawnLastRow = -1;
};

struct LaserWormLaser {
    FloatPoint position;
    FloatPoint target;
    FloatPoint initialPosition;
    FloatPoint direction;  // unit vector of the last burning hop; zero at the start
    float budget = 0;      // seconds available for moving
    float aged = 0;        // the part of the budget by which the trail has already aged
    bool finished = false;
    bool needsTarget = true;
    std::vector<LaserTrailPoint> trail;   // oldest first
    std::vector<LaserTrailPiece> pieces;  // one for each trail point, as last painted
};

class CABLaserWormTransition : public CABTransition {
    PARVEL_CLASS(CABLaserWormTransition, CABTransition);

public:
    // A destination pixel differs from frame B when a channel is off by more than this.
    static constexpr std::int32_t kMatchTolerance = 5;

    CABLaserWormTransition();
    ~CABLaserWormTransition() override;

    // Only gathers time: every laser moves in Draw.
    void Update(float dt) override { m_FrameTime += dt; }
    bool IsDone() const override;
    void Draw(CFrameInterface& destination) override;
    void Restart() override;
    void ReleaseWorkingMemory() override;
    // Every stroke and trail piece is drawn as a shape into the destination.
    bool MarksWhatItChanges() const override { return true; }

    // Moves the laser for the time, burning what it reaches.
    void StepLaser(LaserWormLaser& laser, float time, CFrameInterface& destination);
    // The nearest pixel that still differs, at least the minimum distance from the point; among
    // equals the first in the scan (upper row before lower, then smaller x).
    bool FindBurnTarget(FloatPoint preferred, const CFrameInterface& destination,
                        float minimumDistance, FloatPoint& target);
    bool PixelMatches(FloatPoint point, const CFrameInterface& destination) const;
    // Away from the other lasers, at most a burn radius long.
    FloatPoint GetRepulsion(const LaserWormLaser& laser) const;
    // Paints frame B over the hop from the laser's position to its target, and adds the target
    // to the trail.
    void BurnToTarget(LaserWormLaser& laser, CFrameInterface& destination);
    void AgeTrail(LaserWormLaser& laser, float seconds) const;
    // The colour along the trail: the laser colour at 0, through the trail colours, to
    // transparent at 1.
    ColorValue GetTrailColor(float ageRatio) const;
    // One closed piece of a ribbon of the half-width along the trail, around `point`, from the
    // midpoint after `previous` to the one before `next` (each lengthened by the extension);
    // a start or end is rounded off by a half circle.
    static void BuildTrailPiece(Shape2DPath& path, bool end, bool start, FloatPoint previous,
                                FloatPoint point, FloatPoint next, float halfWidth,
                                float extension);
    void DrawTrail(LaserWormLaser& laser, CFrameInterface& destination);
    // Paints frame B over the trail drawn by the previous Draw.
    void EraseTrail(LaserWormLaser& laser, CFrameInterface& destination);

    const std::vector<LaserWormLaser>& GetLasers() const { return m_Lasers; }
    float GetTrailDuration() const { return m_TrailDuration; }

    void SetLaserCount(std::int32_t count) { m_LaserCount = count; }
    void SetTypes(LaserMoveType move, float strength, LaserSpawnType spawn) {
        m_MoveType = static_cast<ListIndex>(move);
        m_MoveTypeStrength = strength;
        m_SpawnType = static_cast<ListIndex>(spawn);
    }
    void SetBurn(float radius, float burnRate, float scanRate) {
        m_BurnRadius = radius;
        m_BurnMoveRate = burnRate;
        m_ScanMoveRate = scanRate;
    }
    void SetDesiredTrailLength(std::int32_t pixels) { m_DesiredTrailLength = pixels; }
    void SetColors(const ColorValue& laser, std::span<const ColorValue> trail);

private:
    enum class Paint { kTrailColour, kFrameB };
    FloatPoint GetSpawnPoint() const;
    FloatPoint GetPreferredPoint(const LaserWormLaser& laser) const;
    // Ages the trail by what the laser's budget has gained since it last aged.
    void CatchUpTrail(LaserWormLaser& laser, float spent) const;
    // Paints every piece of the trail, with its colour or with frame B, from the coverage kept
    // for the piece while it keeps its shape.
    void PaintTrail(LaserWormLaser& laser, CFrameInterface& destination, Paint paint);
    // Frame B through the shape; the coverage is kept for the next painting of the same path.
    void PaintFrameB(const Shape2DPath& path, CFrameInterface& destination,
                     Shape2DCoverage& coverage);
    // The piece's drawn outline filled with the colour, through the piece's drawn coverage.
    void PaintColour(const Shape2DPath& path, CFrameInterface& destination,
                     const ColorValue& colour, LaserTrailPiece& piece);
    // The rows that a fill of the path can reach (none when last < first).
    static void RowsReachedBy(const Shape2DPath& path, std::int32_t& first, std::int32_t& last);
    // Rows of the destination that have no different pixel left, as found by the searches
    // since a colour was last painted over them.
    void ForgetSettledRows(std::int32_t first, std::int32_t last);
    void SettleNothing(const CFrameInterface& destination);

    float m_FrameTime = 0;
    std::vector<LaserWormLaser> m_Lasers;
    bool m_TrailDrawn = false;
    float m_BurnRadius = 8;
    float m_BurnMoveRate = 700;
    float m_ScanMoveRate = 1800;
    float m_TrailDuration = 0;
    std::int32_t m_DesiredTrailLength = 400;
    ColorValue m_LaserColor{255, 240, 96, 255};
    PropertyArray<ColorValue> m_TrailColors;
    std::int32_t m_LaserCount = 4;
    ListIndex m_SpawnType = static_cast<ListIndex>(LaserSpawnType::kRandom);
    ListIndex m_MoveType = 0;
    float m_MoveTypeStrength = 1.0f;

    std::vector<std::uint8_t> m_SettledRows;
    const CFrameInterface* m_SearchedDestination = nullptr;
    // The outline and coverage of the latest burn stroke, kept for their storage.
    Shape2DPath m_StrokePath;
    Shape2DCoverage m_StrokeCoverage;
};
