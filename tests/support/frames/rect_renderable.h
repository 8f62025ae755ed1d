// A renderable for frame tests: fills the rectangle of its size at its position with its colour,
// cut to its clip rectangle when it has one, and reports the area in m_AffectedRect. It counts
// its renders and remembers the colour and clip of the last one, so tests see what a frame or
// proxy handed it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frames/frame_interface.h"
#include "frames/rect_clipping.h"
#include "frames/renderable_object.h"

class RectRenderable final : public CRenderableObject {
public:
    RectRenderable(float x, float y, std::int32_t width, std::int32_t height, ColorValue colour)
        : m_Width(width), m_Height(height) {
        m_X = x;
        m_Y = y;
        m_Color = colour;
    }

    bool Render(CFrameInterface& frame) override {
        ++renders;
        lastColour = m_Color;
        lastUseClip = m_UseClipRect;
        lastClip = m_ClipRect;
        const auto left = static_cast<std::int32_t>(std::floor(m_X));
        const auto top = static_cast<std::int32_t>(std::floor(m_Y));
        m_AffectedRect = {left, top, left + m_Width, top + m_Height};
        IRect drawn = m_AffectedRect;
        if (m_UseClipRect && !IntersectRects(drawn, drawn, m_ClipRect))
            return false;
        if (m_Draw)
            frame.FillRect(drawn, m_Color);
        return true;
    }

    int renders = 0;
    ColorValue lastColour;
    std::uint8_t lastUseClip = 0;
    IRect lastClip;

private:
    std::int32_t m_Width;
    std::int32_t m_Height;
};
