#pragma once
// Swept collision tests against a static Polygon2D: would a moving point, circle or polygon hit
// the outline during a move, and where first. Each test keeps the earliest contact in a result
// that the caller owns and resets, and replaces it only with a strictly earlier one, so a caller
// can run several tests against several outlines into one result. Main thread only.

#include <cstdint>

#include "foundation/math/points.h"
#include "pixels/frame_pixels.h"
#include "shapes/polygons/polygon2d.h"

// A move: the whole vector, its unit direction and its length.
struct Motion2D {
    float x = 0;
    float y = 0;
    float ux = 0;
    float uy = 0;
    float length = 0;

    static Motion2D FromPoints(FloatPoint a, FloatPoint b);
    static Motion2D FromIntPoints(IntPoint a, IntPoint b);
    void Set(const float v[2]);
    void Set(float vx, float vy);
    // Direction and length from (x, y); false for a move of length 0 (direction and length
    // then 0), which no test reports a contact for.
    bool Normalize();
    // Grows an integer rectangle to cover the move, by at least a pixel on every side.
    void ExpandRect(IRect& rect) const;
};

// The earliest contact found so far.
struct Polygon2DCollision {
    // Fraction of the move at the contact: 1.0 none (the reset value); 0 or below, already in
    // contact at the start (for the point test, minus the overlap in pixels).
    float time = 1.0f;
    // How much of the move can be made: the move times the time; (0, 0) for a contact at start.
    float moveX = 0;
    float moveY = 0;
    // Unit contact normal, from the outline toward the mover.
    float normalX = 0;
    float normalY = 0;
    // Where the mover's reference point (the point, or the circle's centre) is at the contact.
    float pointX = 0;
    float pointY = 0;

    // Only the time: the other fields are meaningless while it is 1.
    void Reset() { time = 1.0f; }
    // Turns a contact found for the other body moving backwards into this body's view.
    void Mirror();
};

// Asked about each contact the point test would take; may refuse it.
class Polygon2DContactFilter {
public:
    virtual ~Polygon2DContactFilter() = default;
    virtual bool AcceptContact(FloatPoint point) = 0;
};

// Which edges the point test tries.
enum class LineCollideMode : std::uint32_t {
    kFacingEdges = 0,  // only edges that face the move
    kAllEdges = 1,
};

// Direction of FindArcCrossing and AngleDifference.
enum ArcDirection : std::uint32_t {
    kArcEitherWay = 0,
    kArcIncreasing = 1,  // angles reached by turning forwards (the angle growing) from the start
    kArcDecreasing = 2,
};

// A point of radius 1 at q moving by the motion against the outline at its position.
bool Polygon2D_CollideLine(const Polygon2D& polygon, FloatPoint position, FloatPoint q,
                           const Motion2D& motion, Polygon2DCollision& result,
                           LineCollideMode mode = LineCollideMode::kFacingEdges,
                           Polygon2DContactFilter* filter = nullptr);
// A circle of radius r centred at c moving by the motion.
bool Polygon2D_CollideCircle(const Polygon2D& polygon, FloatPoint position, FloatPoint c, float r,
                             const Motion2D& motion, Polygon2DCollision& result);
// The outline a at pa moving by the motion against the static outline b at pb.
bool Polygon2D_Collide(const Polygon2D& a, FloatPoint pa, const Polygon2D& b, FloatPoint pb,
                       const Motion2D& motion, Polygon2DCollision& result);

// While on, Polygon2D::Overlaps also counts outlines that come within a few pixels.
void SetPolygonTouchingSwitch(bool on);
bool GetPolygonTouchingSwitch();

// Crossing of segment AB with segment CD: 0 none, 1 a crossing at fraction t along AB, 2 the two
// nearly parallel (t not written).
int SegmentIntersection(FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d, float& t);
// The smallest root of t^2 + c1 t + c0 = 0; 0 when there is none.
float SolveQuadratic(float c0, float c1);
// The angle from a to b in the mode's direction (ArcDirection), as a positive amount.
float AngleDifference(std::uint32_t mode, float a, float b);
