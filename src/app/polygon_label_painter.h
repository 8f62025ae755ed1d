#pragma once
// The edge numbers of drawn outlines (Polygon2D::Draw with its indices shown), written in the
// application's FPS font, which the shell installs with its interface fonts. Without that font
// no number is written.

#include <cstdint>

#include "shapes/polygons/polygon2d.h"

class CFont;

class FontPolygonLabelPainter final : public PolygonLabelPainter {
public:
    explicit FontPolygonLabelPainter(CFont* font) : m_Font(font) {}

    std::int32_t GetPointSize() const override;
    void DrawNumber(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                    std::int32_t number) override;

private:
    CFont* m_Font;
};
