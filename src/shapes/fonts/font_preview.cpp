/*
 * Draws the glyphs of two fonts into one grid for comparison, and forwards the request for a
 * property-window row to a function installed from outside. The grid is sized from both fonts
 * first, then filled cell by cell, so both glyphs of a code share a cell.
 */
#include "shapes/fonts/font_preview.h"

#include <algorithm>
#include <cstdint>

#include "frames/frame.h"
#include "shapes/fonts/font.h"

namespace {

constexpr std::uint32_t kGridColumns = 16;
constexpr std::uint32_t kGridRows = 16;
constexpr std::uint32_t kCodeCount = kGridColumns * kGridRows;

FontPreviewRowMaker g_RowMaker = nullptr;

std::uint32_t WidestGlyph(CFont& font) {
    std::uint32_t widest = 0;
    for (std::uint32_t code = 0; code < kCodeCount; ++code)
        widest = std::max(widest, font.GetCharWidth(code));
    return widest;
}

void DrawCentredGlyph(CFrame& grid, CFont& font, std::uint32_t code, std::int32_t centreX,
                      std::int32_t y) {
    const CFrame* glyph = font.GetGlyphOrNull(code);
    if (glyph == nullptr || font.GetBlitType() == nullptr)
        return;
    const std::int32_t x = centreX - static_cast<std::int32_t>(glyph->GetWidth() / 2);
    grid.BlitAt(*glyph, x, y, *font.GetBlitType());
}

}  // namespace

void SetFontPreviewRowMaker(FontPreviewRowMaker maker) {
    g_RowMaker = maker;
}

void AddFontPreviewRow(CJPropertyWindow& window, CFont& font) {
    if (g_RowMaker != nullptr)
        g_RowMaker(window, font);
}

void DrawFontPreviewGrid(CFrame& grid, CFont& edited, CFont& windowFont) {
    // Both cell sizes are at least 1, so fonts without glyphs still give a grid of 16 x 16 pixels
    // or more.
    const std::uint32_t cellWidth =
        std::max<std::uint32_t>(std::max(WidestGlyph(edited), WidestGlyph(windowFont)), 1);
    const std::uint32_t cellHeight =
        std::max<std::uint32_t>(edited.GetPointSize() + windowFont.GetPointSize(), 1);
    grid.Create(cellWidth * kGridColumns, cellHeight * kGridRows, GetDefaultBitDepth());
    const ColorValue corner(255, 255, 255, 255);
    for (std::uint32_t code = 0; code < kCodeCount; ++code) {
        // The remainder of the code picks the column and the quotient the row: code 65 is column
        // 1, row 4, and with cells of 10 x 30 starts at (10, 120).
        const auto left = static_cast<std::int32_t>((code % kGridColumns) * cellWidth);
        const auto top = static_cast<std::int32_t>((code / kGridColumns) * cellHeight);
        grid.SetPixel(left, top, corner);
        const std::int32_t centre = left + static_cast<std::int32_t>(cellWidth / 2);
        DrawCentredGlyph(grid, edited, code, centre, top);
        DrawCentredGlyph(grid, windowFont, code, centre,
                         top + static_cast<std::int32_t>(edited.GetPointSize()));
    }
}
