/*
 * Gives a prop an outline and answers where that outline is, for drawing, for editor picking and
 * for a moving circle. Its points are relative to the prop, so a method first picks a position and
 * then shifts the outline or the tested point by it. The circle tests start from the stored
 * position and count the way to the current one as the outline's own movement, so the stored
 * position must be taken before the prop moves in a frame. Editor clicks and marquees use the
 * current position cut to integers. The reactive kind adds statements to run, the filled kind a
 * colour.
 */
#include "props/polygons/polygon_prop.h"

#include <cmath>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/playfield_hooks.h"
#include "props/plugins/tool_tip_plugin.h"
#include "script/statement.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/polygons/polygon2d_property.h"
#include "shapes/polygons/polygon_collision.h"
#include "shapes/rendering/shape2d_fill_renderer.h"

namespace {

// The screen the off-screen test measures against.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// A click this close to an edge picks an open outline.
constexpr float kEdgePickDistance = 8.0f;  // pixels
// The cross that marks a selected polygon's position: half its long and short extent.
constexpr float kCrossHalfLength = 32.0f;
constexpr float kCrossHalfSkew = 4.0f;
constexpr uint32_t kFillPathCapacity = 10;

const ColorValue kUnselectedOutline(255, 255, 255, 128);
const ColorValue kSelectedOutline(0, 255, 0, 255);
const ColorValue kSelectedCross(0, 180, 84, 255);

FPoint Add(FPoint a, FPoint b) {
    return {a.x + b.x, a.y + b.y};
}

FPoint Subtract(FPoint a, FPoint b) {
    return {a.x - b.x, a.y - b.y};
}

FPoint Scale(FPoint a, float factor) {
    return {a.x * factor, a.y * factor};
}

Motion2D MotionOf(FPoint move) {
    Motion2D motion;
    motion.Set(move.x, move.y);
    return motion;
}

// A strip one pixel across, swept over the rectangle, touches the outline.
bool StripTouches(const Polygon2D& outline, FPoint outlineAt, FPoint stripAt, FPoint size,
                  FPoint move) {
    // The corners are relative to the strip's own position, as an outline's points are to its
    // prop, so both fit the same collision call.
    const FPoint corners[] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
    const Polygon2D strip(4, corners);
    Polygon2DCollision contact;
    contact.Reset();
    return Polygon2D_Collide(strip, stripAt, outline, outlineAt, MotionOf(move), contact);
}

}  // namespace

const Polygon2D& GetDefaultPolygonPropOutline() {
    return GetDefaultPropPolygon();
}

PARVEL_REGISTER(CPropPolygon, 1.0f) {
    // The default is the outline that the constructor copies, so a new prop starts out equal to
    // it.
    r.Add(MakePolygon2DProperty("Polygon", &Self::m_Polygon, &GetDefaultPolygonPropOutline()));
}

PARVEL_REGISTER(CPropPolygonClosedReactive, 1.0f) {
    r.DisplayName("Polygon Closed For Script");
    r.Object<&Self::m_WhenLatchedOn>("Script To Execute when Latched on")
        .Help("A Statement to be executed when Brell's tongue latches to a platform");
    r.Object<&Self::m_WhenReleasedFrom>("Script To Execute when Released from")
        .Help("A Statement to be executed when Brell's tongue releases froma platform");
}

PARVEL_REGISTER(CPropPolygonFilled, 1.0f) {
    // Matches the initial value of m_Color in the header; change both together, or a new prop no
    // longer starts with the registered default.
    r.Color<&Self::m_Color>("Color").Default(255, 255, 255, 24);
}

CPropPolygon::CPropPolygon() {
    // Each prop takes its own copy, so editing one outline leaves the shared default alone.
    m_Polygon.CopyFrom(GetDefaultPolygonPropOutline());
}
CPropPolygon::~CPropPolygon() = default;

void CPropPolygon::SetPolygon(const Polygon2D& polygon) {
    m_Polygon.CopyFrom(polygon);
}

// Cuts towards zero instead of rounding: 12.9 becomes 12 and -0.5 becomes 0. The selected outline
// and the editor hit tests share this position, so the highlight and the area that answers a click
// agree.
IPoint CPropPolygon::GetIntegerPosition() const {
    FPoint at;
    GetCurrentPosition(at);
    return {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
}

// Moves the point into the outline's coordinates: with the prop stored at (100, 50), the point
// (130, 60) is tested as (30, 10).
bool CPropPolygon::ContainsPoint(const FPoint& point) const {
    FPoint own;
    GetPositionF(own);
    return m_Polygon.ContainsPoint(point.x - own.x, point.y - own.y);
}

bool CPropPolygon::IsOffScreen() const {
    FPoint at;
    GetCurrentPosition(at);
    const IRect bounds = m_Polygon.GetBoundsAt(at);
    // A box whose left edge is at 799 or whose right edge is at 0 counts as off screen; with the
    // left edge at 798 or the right edge at 1 that side still counts as visible.
    return bounds.left >= kScreenWidth - 1 || bounds.right < 1 || bounds.top >= kScreenHeight - 1 ||
           bounds.bottom < 1;
}

void CPropPolygon::FillPolygon(const ColorValue& colour) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    const uint32_t count = m_Polygon.GetCount();
    // An empty outline has no point 0 for the path to start from.
    if (screen == nullptr || count == 0)
        return;
    FPoint at;
    GetCurrentPosition(at);
    Shape2DPath path(Shape2DFillRule::NonZero, kFillPathCapacity);
    path.MoveToPoint(Add(m_Polygon.GetPoint(0), at));
    // The last point repeats the first in a closed outline, and the path closes itself.
    for (uint32_t i = 1; i + 1 < count; ++i)
        path.LineToPoint(Add(m_Polygon.GetPoint(i), at));
    path.ClosePolygon();
    CShape2DFillRenderer fill;
    // The renderer only points to the local path, so the drawing call has to come before this
    // method returns.
    fill.m_Path = &path;
    fill.m_Color = colour;
    fill.m_UseClipRect = 1;
    fill.m_ClipRect = screen->GetRect();
    screen->DrawRenderable(fill);
}

void CPropPolygon::DrawOutline(const FPoint& at, const ColorValue& colour) const {
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        m_Polygon.Draw(*screen, at, colour, false, 0);
}

void CPropPolygon::DrawEditor() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    // A selected outline is drawn at the integer position and gets a cross but no icon, even off
    // screen. An unselected one keeps its fractional position.
    if (IsSelected()) {
        const IPoint at = GetIntegerPosition();
        const float x = static_cast<float>(at.x);
        const float y = static_cast<float>(at.y);
        if (screen != nullptr) {
            screen->DrawSmoothLine(x - kCrossHalfLength, y + kCrossHalfSkew, x + kCrossHalfLength,
                                   y - kCrossHalfSkew, kSelectedCross, 1.0f);
            screen->DrawSmoothLine(x - kCrossHalfSkew, y - kCrossHalfLength, x + kCrossHalfSkew,
                                   y + kCrossHalfLength, kSelectedCross, 1.0f);
        }
        DrawOutline({x, y}, kSelectedOutline);
        return;
    }
    // The outline cannot be seen out there, so the base class adds its icon, which it also shows
    // inside the screen.
    if (IsOffScreen())
        CProp::DrawEditor();
    FPoint at;
    GetCurrentPosition(at);
    DrawOutline(at, kUnselectedOutline);
}

bool CPropPolygon::HitTestEditorPoint(const IPoint& point) const {
    // Follows DrawEditor: the icon's area answers clicks only while the outline is off screen;
    // otherwise just the inside of the outline does.
    if (IsOffScreen() && CProp::HitTestEditorPoint(point))
        return true;
    const IPoint at = GetIntegerPosition();
    return m_Polygon.ContainsPoint(static_cast<float>(point.x - at.x),
                                   static_cast<float>(point.y - at.y));
}

bool CPropPolygon::IsNearAnEdge(const IPoint& point) const {
    const IPoint at = GetIntegerPosition();
    const FPoint relative{static_cast<float>(point.x - at.x), static_cast<float>(point.y - at.y)};
    // The result is an edge index and edge 0 is a valid match, so only a negative value means that
    // no edge is close enough.
    return m_Polygon.FindClosestEdge(relative, kEdgePickDistance) >= 0;
}

bool CPropPolygon::IntersectsEditorRect(const IRect& rect) const {
    // A rectangle wholly inside the outline may touch no edge, but then its corner lies inside
    // too.
    if (HitTestEditorPoint(IPoint{rect.left, rect.top}))
        return true;
    const IPoint at = GetIntegerPosition();
    const FPoint outlineAt{static_cast<float>(at.x), static_cast<float>(at.y)};
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    const float right = static_cast<float>(rect.right);
    const float bottom = static_cast<float>(rect.bottom);
    const float width = right - left;
    const float height = bottom - top;
    const FPoint upright{1.0f, height};
    const FPoint lying{width, 1.0f};
    // Each side is swept to the opposite one: for a rectangle from x = 100 to 300, the first strip
    // starts at 100 and moves by 200. An outline wholly inside the rectangle is met on the way,
    // though it crosses none of the sides.
    return StripTouches(m_Polygon, outlineAt, {left, top}, upright, {width, 0}) ||
           StripTouches(m_Polygon, outlineAt, {right, top}, upright, {-width, 0}) ||
           StripTouches(m_Polygon, outlineAt, {left, top}, lying, {0, height}) ||
           StripTouches(m_Polygon, outlineAt, {left, bottom}, lying, {0, -height});
}

// Treats the outline as resting at its stored position and takes its movement off the circle's. A
// circle moving by (10, 0) against an outline that moved by (4, 0) is tested with (6, 0).
bool CPropPolygon::CollideCircle(FPoint center, float radius, const Motion2D& motion,
                                 Polygon2DCollision& result) {
    FPoint stored;
    FPoint current;
    GetPositionF(stored);
    GetCurrentPosition(current);
    const FPoint moved = Subtract(current, stored);
    const Motion2D relative = MotionOf(Subtract({motion.x, motion.y}, moved));
    return Polygon2D_CollideCircle(m_Polygon, stored, center, radius, relative, result);
}

// Starts from where the outline is at t. Stored at (100, 50), now at (120, 50) and with t = 0.25,
// it starts at (105, 50) with (15, 0) still to go. A contact at time 0.4 of that rest adds (6, 0),
// so contactOut becomes (111, 50).
bool CPropPolygon::CollideCircleAtTime(FPoint center, float radius, const Motion2D& motion,
                                       Polygon2DCollision& result, float t, FPoint* contactOut) {
    FPoint stored;
    FPoint current;
    GetPositionF(stored);
    GetCurrentPosition(current);
    const FPoint moved = Subtract(current, stored);
    const FPoint outlineAt = Add(stored, Scale(moved, t));
    const FPoint rest = Scale(moved, 1.0f - t);
    // Only the rest of the outline's movement is taken off, so the caller's motion must cover that
    // same rest of the frame, not the whole of it.
    const Motion2D relative = MotionOf(Subtract({motion.x, motion.y}, rest));
    if (!Polygon2D_CollideCircle(m_Polygon, outlineAt, center, radius, relative, result))
        return false;
    // The contact moves on with the outline's displacement up to it.
    const FPoint untilContact = Scale(rest, result.time);
    result.pointX += untilContact.x;
    result.pointY += untilContact.y;
    // A miss has returned before this, so contactOut then keeps its old value.
    if (contactOut != nullptr)
        *contactOut = Add(outlineAt, untilContact);
    return true;
}

void RunPolygonHook(CStatement* statement, CProp* owner) {
    if (statement != nullptr)
        CStatement::ExecuteImmediately(statement, owner, 0);
}

CPropPolygonClosedReactive::CPropPolygonClosedReactive() = default;
// Defined here because the unique_ptr members need the complete CStatement to delete it, and the
// header only declares that class.
CPropPolygonClosedReactive::~CPropPolygonClosedReactive() = default;

void CPropPolygonClosedReactive::OnLatchedOn() {
    // The statement is lent and stays owned by the prop. An empty pointer is fine, as
    // RunPolygonHook checks for it.
    RunPolygonHook(m_WhenLatchedOn.get(), this);
}

void CPropPolygonClosedReactive::OnReleasedFrom() {
    RunPolygonHook(m_WhenReleasedFrom.get(), this);
}

// Replaces the base drawing, so no sequence player is drawn. The tip comes after the fill and so
// lies on top of it.
void CPropPolygonFilled::Draw() {
    FillPolygon(m_Color);
    if (CPropPluginToolTip* tip = GetPropToolTip(*this))
        tip->Draw(*this);
}

void CPropPolygonFilled::DrawEditor() {
    const IPoint at = GetIntegerPosition();
    DrawOutline({static_cast<float>(at.x), static_cast<float>(at.y)},
                IsSelected() ? kSelectedOutline : kUnselectedOutline);
}
