#pragma once
// One-sided polygon props: open outlines that only a character coming from above collides with
// (unless collisions going up are allowed), and that a character may drop through when the
// player points far enough below them. The reactive kind holds statements for landing on the
// outline and jumping off it. Nothing in the game calls these hooks yet; they keep what level
// files store.

#include <memory>

#include "props/polygons/polygon_prop.h"

class CPropPolygonOpen : public CPropPolygon {
    PARVEL_CLASS(CPropPolygonOpen, CPropPolygon);

public:
    // Where the player asked the character to go: never collide, or always stay on top.
    static constexpr FPoint kNeverCollide{400, 1200};
    static constexpr FPoint kNeverDropThrough{400, -1200};

    CPropPolygonOpen();

    bool HitTestEditorPoint(const IPoint& point) const override;
    void DrawEditor() override;

    bool CollideCircle(FPoint center, float radius, const Motion2D& motion,
                       Polygon2DCollision& result) override;
    bool CollideCircleAtTime(FPoint center, float radius, const Motion2D& motion,
                             Polygon2DCollision& result, float t, FPoint* contactOut) override;
    // As CollideCircleAtTime, except that a target far enough behind the surface lets the
    // character pass down through it.
    virtual bool CollideCircleOrDropThrough(FPoint targetPoint, FPoint center, float radius,
                                            const Motion2D& motion, Polygon2DCollision& result,
                                            float t, FPoint* contactOut);

    float GetClickBelowBuffer() const { return m_ClickBelowBuffer; }
    bool AllowsCollisionsGoingUp() const { return m_AllowCollisionsGoingUp; }

private:
    // Only a surface facing up (or vertical) counts while collisions going up are not allowed.
    bool IsCountedContact(const Polygon2DCollision& contact) const;

    float m_ClickBelowBuffer = 20.0f;
    bool m_AllowCollisionsGoingUp = false;
};

class CPropPolygonOpenReactive : public CPropPolygonOpen {
    PARVEL_CLASS(CPropPolygonOpenReactive, CPropPolygonOpen);

public:
    CPropPolygonOpenReactive();
    ~CPropPolygonOpenReactive() override;

    virtual void OnLandedOn(int argument);
    virtual void OnStandingOn(int argument);
    virtual void OnJumpedFrom(int argument);

private:
    std::unique_ptr<CStatement> m_WhenLandedOn;
    std::unique_ptr<CStatement> m_WhenJumpedFrom;
};

// The open roof that one-sided polygons start with.
const Polygon2D& GetDefaultOpenPolygonOutline();
