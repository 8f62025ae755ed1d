/*
 * Forwards edge numbers to a font that may be null, in which case the size is 0 and drawing does
 * nothing.
 */
#include "app/polygon_label_painter.h"

#include "shapes/fonts/font.h"

std::int32_t FontPolygonLabelPainter::GetPointSize() const {
    return m_Font != nullptr ? static_cast<std::int32_t>(m_Font->GetPointSize()) : 0;
}

void FontPolygonLabelPainter::DrawNumber(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                                         std::int32_t number) {
    if (m_Font != nullptr)
        m_Font->DrawNumber(frame, x, y, number, kAlignCenter);
}
