#pragma once

// Where the game's 800 x 600 picture lies in a window or on a display of another size: scaled as
// large as fits with its aspect kept, centred, with black borders on the other axis. The same fit
// maps the pointer back into screen pixels, so clicks land where the picture shows them.

#include <cstdint>

namespace platform {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

class ScreenFit {
public:
    // For an output (window or display) of the given size in pixels.
    ScreenFit(int outputWidth, int outputHeight);

    // The picture's rectangle in the output.
    int Left() const { return m_Left; }
    int Top() const { return m_Top; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // The screen pixel under an output point; outside the picture this lies outside the screen.
    ScreenPoint ToScreen(int outputX, int outputY) const;
    // The output point at the middle of a screen pixel.
    ScreenPoint ToOutput(int screenX, int screenY) const;

private:
    int m_Left = 0;
    int m_Top = 0;
    int m_Width = kScreenWidth;
    int m_Height = kScreenHeight;
};

}  // namespace platform
