#pragma once
// Two invisible marker props that level designers place on a layout. A move path is a polygon
// prop whose outline is read as a route from its first point to its last (a closed outline is a
// loop): props travel along it by distance through their movement plug-in, and the conveyor lays
// its pieces along it. A position marker is a named point and nothing else. Neither draws in
// play; the layer owns both.

#include "props/polygons/polygon_prop.h"

class CPropMovePath : public CPropPolygon {
    PARVEL_CLASS(CPropMovePath, CPropPolygon);

public:
    CPropMovePath();

    // The sum of the edge lengths; 0 without points.
    float GetLength() const;
    // The point of the route at the distance from point 0, relative to the prop's position: the
    // screen centre without points, the last point at or past the end. A negative distance is
    // measured backwards along the first edge of positive length.
    void GetPointAtDistance(float distance, FPoint& out) const;

    void Draw() override {}
    void DrawEditor() override;
    bool HitTestEditorPoint(const IPoint& point) const override;
};

class CPropPositionMarker : public CProp {
    PARVEL_CLASS(CPropPositionMarker, CProp);

public:
    void Draw() override {}
    void DrawEditor() override;
};

// The open diagonal that new move paths start with.
const Polygon2D& GetDefaultMovePathOutline();
