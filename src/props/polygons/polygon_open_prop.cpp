/*
 * Gives polygon props an open outline that stops a circle from one side, with an optional way down
 * through it. The collide methods leave the geometry to CPropPolygon, then refuse contacts whose
 * normal points down the screen unless m_AllowCollisionsGoingUp is set; CollideCircleOrDropThrough
 * also weighs how far the target lies behind the surface. Where a contact may still be refused
 * they work on a copy, so a refusal leaves the caller's result as it was. The reactive kind adds
 * statements that its landing and jumping hooks run.
 */
#include "props/polygons/polygon_open_prop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "script/statement.h"
#include "shapes/polygons/polygon2d_property.h"
#include "shapes/polygons/polygon_collision.h"

namespace {

// The ticks that show an open outline's colliding side.
constexpr float kNormalTickLength = 4.0f;  // pixels

const ColorValue kUnselectedOutline(255, 255, 255, 128);
const ColorValue kSelectedOutline(255, 255, 0, 255);

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// atan2 brought into [0, 2 pi).
float AngleOf(FPoint v) {
    float angle = std::atan2(v.y, v.x);
    if (angle < 0)
        angle += kTwoPi;
    return angle;
}

// Brought into [-pi, pi).
float Wrapped(float angle) {
    // The difference of two AngleOf results lies between -2 pi and 2 pi, so one turn is enough: 3
    // pi/2 becomes -pi/2, and pi itself becomes -pi.
    while (angle >= kPi)
        angle -= kTwoPi;
    while (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

}  // namespace

const Polygon2D& GetDefaultOpenPolygonOutline() {
    static const FPoint roof[] = {{-50, 20}, {0, -10}, {50, 20}};
    static const Polygon2D outline = [] {
        Polygon2D open;
        for (const FPoint& point : roof)
            open.InsertPoint(point.x, point.y);
        return open;
    }();
    return outline;
}

PARVEL_REGISTER(CPropPolygonOpen, 1.0f) {
    r.DisplayName("Polygon One-sided");
    r.Inherited<Polygon2DProperty>("Polygon").DefaultPolygon(&GetDefaultOpenPolygonOutline());
    r.Float<&Self::m_ClickBelowBuffer>("Click Below Buffer")
        .Default(20.0f)
        .Units("Pixels")
        .Help(
            "One-sided poly's allow Brell to jump down through them in certain circumstances.\n"
            "This sets the distance that you must click below the this poly to pass through it\n");
    r.Bool<&Self::m_AllowCollisionsGoingUp>("Allow Collisions Going Up").Default(false);
}

PARVEL_REGISTER(CPropPolygonOpenReactive, 1.0f) {
    r.DisplayName("Polygon One-sided For Script");
    r.Object<&Self::m_WhenLandedOn>("Script To Execute when Landed on")
        .Help("A Statement to be executed when Brell lands on the polygon");
    r.Object<&Self::m_WhenJumpedFrom>("Script To Execute when Jumped from")
        .Help("A Statement to be executed when Brell jumps from the polygon");
}

CPropPolygonOpen::CPropPolygonOpen() {
    SetPolygon(GetDefaultOpenPolygonOutline());
}

bool CPropPolygonOpen::HitTestEditorPoint(const IPoint& point) const {
    if (IsOffScreen() && CProp::HitTestEditorPoint(point))
        return true;
    return IsNearAnEdge(point);
}

void CPropPolygonOpen::DrawEditor() {
    const ColorValue colour = IsSelected() ? kSelectedOutline : kUnselectedOutline;
    FPoint at;
    GetCurrentPosition(at);
    DrawOutline(at, colour);
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    const Polygon2D& outline = GetOutline();
    // A count of n points gives n - 1 edges, with none from the last point back to the first;
    // fewer than two points draw nothing here. A null screen skips only this loop.
    for (uint32_t i = 1; screen != nullptr && i < outline.GetCount(); ++i) {
        const FPoint a = outline.GetPoint(i - 1);
        const FPoint b = outline.GetPoint(i);
        // Both ends are cut to whole pixels in the same way, so neighbouring edges still meet at
        // their shared corner.
        const FPoint from{static_cast<float>(static_cast<int32_t>(a.x + at.x)),
                          static_cast<float>(static_cast<int32_t>(a.y + at.y))};
        const FPoint to{static_cast<float>(static_cast<int32_t>(b.x + at.x)),
                        static_cast<float>(static_cast<int32_t>(b.y + at.y))};
        screen->DrawSmoothLine(from.x, from.y, to.x, to.y, colour, 1.0f);
        const FPoint normal = outline.GetEdge(i - 1).Normal();
        // For the default roof at (100, 100) the first edge runs from (50, 120) to (100, 90), so
        // its tick starts at (75, 105).
        const FPoint middle{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
        screen->DrawSmoothLine(middle.x, middle.y, middle.x + kNormalTickLength * normal.x,
                               middle.y + kNormalTickLength * normal.y, colour, 1.0f);
    }
    if (IsOffScreen())
        CProp::DrawEditor();
}

bool CPropPolygonOpen::IsCountedContact(const Polygon2DCollision& contact) const {
    // Screen y grows downward: a normal with y -0.8 faces up and counts, 0 is a vertical surface
    // and counts, 0.5 is refused.
    return m_AllowCollisionsGoingUp || contact.normalY <= 0;
}

bool CPropPolygonOpen::CollideCircle(FPoint center, float radius, const Motion2D& motion,
                                     Polygon2DCollision& result) {
    if (m_AllowCollisionsGoingUp)
        return CPropPolygon::CollideCircle(center, radius, motion, result);
    Polygon2DCollision copy = result;
    if (!CPropPolygon::CollideCircle(center, radius, motion, copy) || !IsCountedContact(copy))
        return false;
    result = copy;
    return true;
}

bool CPropPolygonOpen::CollideCircleAtTime(FPoint center, float radius, const Motion2D& motion,
                                           Polygon2DCollision& result, float t,
                                           FPoint* contactOut) {
    if (m_AllowCollisionsGoingUp)
        return CPropPolygon::CollideCircleAtTime(center, radius, motion, result, t, contactOut);
    // The contact point goes to a local first, because contactOut may be null and must stay
    // unchanged when the contact is refused.
    Polygon2DCollision copy = result;
    FPoint contact;
    if (!CPropPolygon::CollideCircleAtTime(center, radius, motion, copy, t, &contact) ||
        !IsCountedContact(copy))
        return false;
    result = copy;
    if (contactOut != nullptr)
        *contactOut = contact;
    return true;
}

bool CPropPolygonOpen::CollideCircleOrDropThrough(FPoint targetPoint, FPoint center, float radius,
                                                  const Motion2D& motion,
                                                  Polygon2DCollision& result, float t,
                                                  FPoint* contactOut) {
    // This target skips the collision test altogether and leaves result and contactOut untouched.
    if (targetPoint == kNeverCollide)
        return false;
    Polygon2DCollision copy = result;
    FPoint contact;
    if (!CPropPolygon::CollideCircleAtTime(center, radius, motion, copy, t, &contact) ||
        !IsCountedContact(copy))
        return false;
    if (targetPoint != kNeverDropThrough) {
        const FPoint normal{copy.normalX, copy.normalY};
        // Steps from the contact's point against the normal by the radius: normal (0, -1), radius
        // 10 and point (100, 100) give (100, 110).
        const FPoint touching{copy.pointX - normal.x * radius, copy.pointY - normal.y * radius};
        const FPoint toTarget{targetPoint.x - touching.x, targetPoint.y - touching.y};
        const float along = normal.x * toTarget.x + normal.y * toTarget.y;
        // Negative means the target is on the side the normal points away from; at zero or above
        // the contact stands.
        if (along < 0) {
            // The target lies behind the surface: the more it lies straight below, the more its
            // depth counts, until it passes the buffer.
            const float turned = AngleOf({-normal.x, -normal.y});
            // k is 0 when the target lies exactly opposite the normal and nears 1 as it moves to a
            // right angle from there.
            const float k =
                std::clamp(std::fabs(Wrapped(AngleOf(toTarget) - turned)) * 2.0f / kPi, 0.0f, 1.0f);
            // Blends the vertical drop with the distance behind the surface, which is -along. For
            // normal (-0.6, -0.8) and a target 25 straight below, along is -20 and k about 0.41,
            // so depth is about 22 and exceeds the default buffer of 20. A depth equal to the
            // buffer still collides.
            const float depth = toTarget.y * k - (1.0f - k) * along;
            if (depth > m_ClickBelowBuffer)
                return false;
        }
    }
    result = copy;
    if (contactOut != nullptr)
        *contactOut = contact;
    return true;
}

CPropPolygonOpenReactive::CPropPolygonOpenReactive() = default;
CPropPolygonOpenReactive::~CPropPolygonOpenReactive() = default;

void CPropPolygonOpenReactive::OnLandedOn(int /*argument*/) {
    RunPolygonHook(m_WhenLandedOn.get(), this);
}

// Standing on the outline runs no statement; a derived class can override this to react.
void CPropPolygonOpenReactive::OnStandingOn(int /*argument*/) {}

void CPropPolygonOpenReactive::OnJumpedFrom(int /*argument*/) {
    RunPolygonHook(m_WhenJumpedFrom.get(), this);
}
