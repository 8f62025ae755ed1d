// A sheet of filled, stroked and textured paths, written as a picture for a person to look at
// (set PARVEL_TEST_PICTURES to a folder to keep it).

#include <gtest/gtest.h>

#include <cmath>

#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape2d_fill_renderer.h"
#include "shapes/rendering/shape2d_outline_renderer.h"
#include "shapes/rendering/shape2d_textured_renderers.h"
#include "support/shapes/picture_files.h"
#include "support/shapes/shape_fixtures.h"

namespace {

using fixtures::Bgra;

constexpr float kPi = 3.14159265f;
constexpr std::int32_t kCell = 128;

class ShapeSheet : public fixtures::ShapeTest {};

void Checkerboard(CFrame& frame) {
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.GetHeight()); ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x) {
            const std::uint8_t grey = ((x / 8 + y / 8) % 2) ? 70 : 90;
            const Bgra pixel{grey, grey, grey, 255};
            std::memcpy(frame.PixelAddress(x, y), &pixel, 4);
        }
}

// A five-pointed star of lines around the centre.
Shape2DPath Star(float cx, float cy, float outer, float inner) {
    Shape2DPath path;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 ? inner : outer;
        const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const FloatPoint p{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        if (i == 0)
            path.MoveToPoint(p);
        else
            path.LineToPoint(p);
    }
    path.ClosePolygon();
    return path;
}

// A circle of four cubic quarters.
Shape2DPath Circle(float cx, float cy, float r) {
    constexpr float kHandle = 0.5523f;  // control distance of a quarter circle, per radius
    const float k = r * kHandle;
    Shape2DPath path;
    path.MoveTo(cx + r, cy);
    path.CubicCurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    path.CubicCurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    path.CubicCurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    path.CubicCurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    return path;
}

// A leaf of two quadratic arcs.
Shape2DPath Leaf(float cx, float cy, float size) {
    Shape2DPath path;
    path.MoveTo(cx - size, cy + size);
    path.QuadCurveTo(cx - size, cy - size, cx + size, cy - size);
    path.QuadCurveTo(cx + size, cy + size, cx - size, cy + size);
    return path;
}

// An open wave across a cell.
Shape2DPath Wave(float left, float cy, float width, float height) {
    Shape2DPath path;
    path.MoveTo(left, cy);
    const float step = width / 4;
    for (int i = 0; i < 4; ++i) {
        const float x = left + static_cast<float>(i) * step;
        const float sign = i % 2 ? 1.0f : -1.0f;
        path.CubicCurveTo(x + step / 3, cy + sign * height, x + 2 * step / 3, cy + sign * height,
                          x + step, cy);
    }
    return path;
}

// Stripes from red to yellow with a dark band along the top and bottom rows.
void StripedTexture(CFrame& texture) {
    texture.Create(32, 16, 32);
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 32; ++x) {
            const bool edge = y < 2 || y > 13;
            const auto green = static_cast<std::uint8_t>(x * 8);
            const Bgra pixel = edge ? Bgra{40, 20, 20, 255}
                                    : Bgra{30, green, static_cast<std::uint8_t>(230 - y * 4), 255};
            std::memcpy(texture.PixelAddress(x, y), &pixel, 4);
        }
}

template <class Renderer>
void Draw(CFrame& sheet, Renderer& renderer, float x, float y) {
    renderer.m_X = x;
    renderer.m_Y = y;
    EXPECT_TRUE(renderer.Render(sheet));
}

}  // namespace

TEST_F(ShapeSheet, DrawsFilledStrokedAndTexturedPaths) {
    CFrame sheet;
    sheet.Create(4 * kCell, 4 * kCell, 32);
    Checkerboard(sheet);

    // Row 1: fills in the four blend modes.
    const Shape2DPath star = Star(0, 0, 56, 24);
    const Shape2DPath circle = Circle(0, 0, 50);
    const Shape2DPath leaf = Leaf(0, 0, 44);
    CShape2DFillRenderer fill;
    fill.m_Path = &star;
    fill.m_Color.Set(240, 200, 40);
    Draw(sheet, fill, 64, 64);
    fill.m_Path = &circle;
    fill.m_Color.Set(40, 120, 240, 160);
    Draw(sheet, fill, 192, 64);
    fill.m_Flags = CRenderableObject::kAdditive;
    fill.m_Color.Set(200, 40, 40, 200);
    Draw(sheet, fill, 220, 90);
    fill.m_Flags = CRenderableObject::kKeepDestinationAlpha;
    fill.m_Path = &leaf;
    fill.m_Color.Set(60, 220, 90, 230);
    Draw(sheet, fill, 320, 64);
    fill.m_Flags = CRenderableObject::kAdditive | CRenderableObject::kKeepDestinationAlpha;
    fill.m_Path = &star;
    fill.m_Color.Set(90, 90, 255, 255);
    fill.m_UseClipRect = 1;
    fill.m_ClipRect = {3 * kCell + 16, 16, 4 * kCell - 16, 64};
    Draw(sheet, fill, 448, 64);

    // Row 2: strokes one, three and eight pixels wide, and a closed outline.
    const Shape2DPath wave = Wave(-56, 0, 112, 40);
    CShape2DOutlineRenderer outline;
    outline.m_Path = &wave;
    outline.m_Color.Set(255, 255, 255);
    for (float width : {1.0f, 3.0f, 8.0f}) {
        outline.m_Width = width;
        Draw(sheet, outline, 64 + (width > 1 ? 128 : 0) + (width > 3 ? 128 : 0), 192);
    }
    outline.m_Path = &star;
    outline.m_Width = 4;
    outline.m_Color.Set(255, 120, 0, 200);
    Draw(sheet, outline, 448, 192);

    // Row 3: textured fills, repeated, reflected, tinted and added.
    CFrame texture;
    StripedTexture(texture);
    CShape2DTexturedShapeRenderer textured;
    textured.m_Texture = &texture;
    textured.m_Path = &circle;
    Draw(sheet, textured, 64, 320);
    textured.m_Flags = CShape2DTexturedShapeRenderer::kReflect;
    Draw(sheet, textured, 192, 320);
    textured.m_Flags = 0;
    textured.m_Path = &star;
    textured.m_Color.Set(120, 160, 255, 220);
    Draw(sheet, textured, 320, 320);
    textured.m_Flags = CRenderableObject::kAdditive;
    textured.m_Color.Set(255, 255, 255, 255);
    textured.m_Path = &leaf;
    Draw(sheet, textured, 448, 320);

    // Row 4: ribbons along the wave, at thickness scales 1, 2 and 0.5, and one added.
    CShape2DTexturedOutlineRenderer ribbon;
    ribbon.m_Texture = &texture;
    ribbon.m_Path = &wave;
    const float scales[] = {1.0f, 2.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        ribbon.m_ThicknessScale = scales[i];
        ribbon.m_LengthScale = scales[i];
        Draw(sheet, ribbon, 64 + 128.0f * static_cast<float>(i), 448);
    }
    ribbon.m_ThicknessScale = 1;
    ribbon.m_LengthScale = 1;
    ribbon.m_StartOffset = -7;
    ribbon.m_Flags = CRenderableObject::kAdditive;
    ribbon.m_Color.Set(255, 255, 255, 160);
    Draw(sheet, ribbon, 448, 448);

    const std::string written = fixtures::WritePicture(sheet, "shape_sheet");
    EXPECT_FALSE(written.empty());
    // A few landmarks: the star's centre is yellow, the outline's star tip orange over grey.
    const Bgra starCentre = fixtures::Bgra32At(sheet, 64, 64);
    EXPECT_EQ(starCentre, (Bgra{40, 200, 240, 255}));
    const Bgra texturedCentre = fixtures::Bgra32At(sheet, 64, 320);
    EXPECT_EQ(texturedCentre.a, 255);
    EXPECT_NE(texturedCentre, fixtures::Bgra32At(sheet, 2, 2 + 3 * kCell));
}
