#pragma once
// Fixtures of the shape tests: the process tables and class records that drawing needs, the shape
// renderers started, and small 32-bit frames filled, read and compared pixel by pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/frames/image_fixtures.h"

inline std::ostream& operator<<(std::ostream& out, const fixtures::Bgra& p) {
    return out << "(" << +p.b << ", " << +p.g << ", " << +p.r << ", " << +p.a << ")";
}

namespace fixtures {

class ShapeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        BuildClassRecords();
        PrepareDrawing();
        StartShapeDrawing();
    }
};

// A closed rectangle, wound clockwise on the screen.
inline Shape2DPath RectanglePath(float left, float top, float right, float bottom) {
    Shape2DPath path;
    path.MoveTo(left, top);
    path.LineTo(right, top);
    path.LineTo(right, bottom);
    path.LineTo(left, bottom);
    path.ClosePolygon();
    return path;
}

// A 32-bit frame of the size with every pixel the colour, at the origin.
inline void MakeFilledFrame(CFrame& frame, std::uint32_t width, std::uint32_t height, Bgra colour,
                            std::int32_t originX = 0, std::int32_t originY = 0) {
    frame.Free();
    frame.Create(width, height, 32);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            std::memcpy(
                frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &colour, 4);
    frame.SetOrigin(originX, originY);
}

// The pixel at frame coordinates (x, y) of a plain 32-bit frame.
inline Bgra Bgra32At(const CFrame& frame, std::int32_t x, std::int32_t y) {
    Bgra pixel;
    std::memcpy(&pixel, frame.PixelAddress(x - frame.GetOriginX(), y - frame.GetOriginY()), 4);
    return pixel;
}

// How many pixels differ between two frames of one size.
inline std::uint32_t CountChangedPixels(const CFrame& a, const CFrame& b) {
    std::uint32_t changed = 0;
    for (std::uint32_t y = 0; y < a.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < a.GetWidth(); ++x)
            changed +=
                std::memcmp(
                    a.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                    b.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                    4) != 0;
    return changed;
}

}  // namespace fixtures
