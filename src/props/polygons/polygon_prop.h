#pragma once
// Polygon props: props that carry an outline relative to their position. The outline serves as a
// click or drop area, as a route (move paths derive from it), as a filled shape, and as a surface
// that a moving circle collides with. The prop owns its outline and, in the reactive kinds, the
// statements that run when a character latches onto or releases the outline. Only the filled
// kind draws in play; the others show their outline in the level editor.

#include <memory>

#include "pixels/color_value.h"
#include "props/prop.h"
#include "shapes/polygons/polygon2d.h"

class CStatement;
struct Motion2D;
struct Polygon2DCollision;

class CPropPolygon : public CProp {
    PARVEL_CLASS(CPropPolygon, CProp);

public:
    CPropPolygon();
    ~CPropPolygon() override;

    Polygon2D* GetPolygon() override { return &m_Polygon; }
    const Polygon2D& GetOutline() const { return m_Polygon; }
    void SetPolygon(const Polygon2D& polygon) override;
    bool IsRecordedForGhost() const override { return false; }
    void DrawEditor() override;
    bool HitTestEditorPoint(const IPoint& point) const override;
    bool IntersectsEditorRect(const IRect& rect) const override;

    // The circle moving by the motion against the outline, which itself moved this frame from the
    // stored position to the current one.
    virtual bool CollideCircle(FPoint center, float radius, const Motion2D& motion,
                               Polygon2DCollision& result);
    // The same from the fraction t of the frame on; contactOut, when given, receives the
    // polygon's position at the contact.
    virtual bool CollideCircleAtTime(FPoint center, float radius, const Motion2D& motion,
                                     Polygon2DCollision& result, float t, FPoint* contactOut);

    // The point, relative to the screen, lies inside the outline at the stored position.
    bool ContainsPoint(const FPoint& point) const;
    // Fills the outline at the current position into the screen draw frame.
    void FillPolygon(const ColorValue& colour);
    // The outline at the rounded current position lies off the 800 x 600 screen.
    bool IsOffScreen() const;

protected:
    // The outline at the position as smooth lines.
    void DrawOutline(const FPoint& at, const ColorValue& colour) const;
    IPoint GetIntegerPosition() const;
    // Some edge comes within the pick distance of the point relative to the integer position.
    bool IsNearAnEdge(const IPoint& point) const;

private:
    Polygon2D m_Polygon;
};

// A closed outline with two statements for a character that clings to it.
class CPropPolygonClosedReactive : public CPropPolygon {
    PARVEL_CLASS(CPropPolygonClosedReactive, CPropPolygon);

public:
    CPropPolygonClosedReactive();
    ~CPropPolygonClosedReactive() override;

    void OnLatchedOn();
    void OnReleasedFrom();

private:
    std::unique_ptr<CStatement> m_WhenLatchedOn;
    std::unique_ptr<CStatement> m_WhenReleasedFrom;
};

// An outline filled in one colour, in play too.
class CPropPolygonFilled : public CPropPolygon {
    PARVEL_CLASS(CPropPolygonFilled, CPropPolygon);

public:
    void Draw() override;
    void DrawEditor() override;

    const ColorValue& GetColor() const { return m_Color; }
    void SetColor(const ColorValue& colour) { m_Color = colour; }

private:
    ColorValue m_Color{255, 255, 255, 24};
};

// Runs the statement at once with the prop as owner; nothing without one.
void RunPolygonHook(CStatement* statement, CProp* owner);

// The closed square that polygon props start with.
const Polygon2D& GetDefaultPolygonPropOutline();
