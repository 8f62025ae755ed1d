#pragma once
// CPropParvelClickOnGlyphArea: the invisible area over the board of the play screen. A click in
// it with a piece held at the mouse drops the piece onto the board, one with a falcon on the
// mouse sends the falcon at the placed piece under the click, and a press-and-drag in it starts
// a drag (which scrolls the board while board dragging is on). Each player mouse is handled by
// its own index. Its outline, moved to its position, also bounds the board for the supply
// analysis and the hints (GetGlyphClickAreaPolygon). The layer owns it.

#include "props/polygons/polygon_prop.h"

class CPropParvelClickOnGlyphArea : public CPropPolygon {
    PARVEL_CLASS(CPropParvelClickOnGlyphArea, CPropPolygon);

public:
    // A press becomes a drag once the mouse moved more than this far, squared.
    static constexpr std::int32_t kDragStartDistanceSquared = 9;

    CPropParvelClickOnGlyphArea();
    ~CPropParvelClickOnGlyphArea() override;

    void HandleInput(const CMessage& message) override;

private:
    void OnLeftButtonDown(const FPoint& point, std::int32_t mouse);
    void SendFalcon(const FPoint& point, std::int32_t mouse);
    void OnMouseMoved(const IntPoint& motion, std::int32_t mouse);
    static void ReleaseMouse(std::int32_t mouse);
};

// The outline of the first glyph area of the playfields, moved to where it stands. Without an
// area it stays as the last call made it (empty before any was found). One polygon serves every
// call.
const Polygon2D& GetGlyphClickAreaPolygon();
// The prop when it is a glyph area, else null.
CPropParvelClickOnGlyphArea* AsClickOnGlyphArea(CProp* prop);
