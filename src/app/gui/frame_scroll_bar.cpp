/*
 * Overrides the layout and drawing of the plain scroll bar part by part, falling back to the base
 * class where a frame is not set. The arrow frames decide the geometry as well as the picture, so
 * setting them lays the bar out again, while the thumb frame and the outline only change the
 * drawing.
 */
#include "app/gui/frame_scroll_bar.h"

#include "frames/frame.h"
#include "pixels/blit_type_list.h"

namespace {

int Width(const CFrame& frame) {
    return static_cast<int>(frame.GetWidth());
}

int Height(const CFrame& frame) {
    return static_cast<int>(frame.GetHeight());
}

}  // namespace

CJFrameScrollBar::CJFrameScrollBar(CJWindow* parent, Orientation orientation)
    : CJScrollBar(parent, orientation) {}

void CJFrameScrollBar::SetFirstArrowFrames(CFrame* normal, CFrame* pressed) {
    m_FirstArrow = normal;
    m_FirstArrowPressed = pressed;
    LayoutParts();
}

void CJFrameScrollBar::SetSecondArrowFrames(CFrame* normal, CFrame* pressed) {
    m_SecondArrow = normal;
    m_SecondArrowPressed = pressed;
    LayoutParts();
}

void CJFrameScrollBar::SetOutline(const ColorValue& colour) {
    m_Outline = true;
    m_OutlineColour = colour;
}

void CJFrameScrollBar::LayoutParts() {
    // One arrow alone is not enough: until both are set the plain layout stays.
    if (!m_FirstArrow || !m_SecondArrow) {
        CJScrollBar::LayoutParts();
        return;
    }
    const int w = GetWidth();
    const int h = GetHeight();
    const IRect first{0, 0, Width(*m_FirstArrow), Height(*m_FirstArrow)};
    // The second arrow sits in the far corner. A vertical bar of 16 by 100 with arrows of 16 by 16
    // has them at 0 to 16 and 84 to 100, leaving 16 to 84 for the track.
    const IRect second{w - Width(*m_SecondArrow), h - Height(*m_SecondArrow), w, h};
    SetArrowRects(first, second);
    if (IsVertical())
        SetTrackRect({0, first.bottom, w, second.top});
    else
        SetTrackRect({first.right, 0, second.left, h});
    LayoutThumb();
}

void CJFrameScrollBar::DrawTrack(CFrameInterface& frame, const IRect& rect) {
    if (m_Outline)
        frame.DrawRectOutline(rect, m_OutlineColour);
    else
        CJScrollBar::DrawTrack(frame, rect);
}

bool CJFrameScrollBar::DrawArrow(CFrameInterface& frame, const IRect& rect, CFrame* normal,
                                 CFrame* pressed, bool raised) {
    CFrame* shown = !raised && pressed ? pressed : normal;
    if (!shown)
        return false;
    if (const CBlitType* mask = FindBlitType(kDefaultBlitTypeName))
        frame.BlitAt(*shown, rect.left, rect.top, *mask);
    return true;
}

void CJFrameScrollBar::DrawFirstArrow(CFrameInterface& frame, const IRect& rect,
                                      const DString& text, bool raised) {
    if (!DrawArrow(frame, rect, m_FirstArrow, m_FirstArrowPressed, raised))
        CJScrollBar::DrawFirstArrow(frame, rect, text, raised);
}

void CJFrameScrollBar::DrawSecondArrow(CFrameInterface& frame, const IRect& rect,
                                       const DString& text, bool raised) {
    if (!DrawArrow(frame, rect, m_SecondArrow, m_SecondArrowPressed, raised))
        CJScrollBar::DrawSecondArrow(frame, rect, text, raised);
}

void CJFrameScrollBar::DrawThumb(CFrameInterface& frame, const IRect& rect) {
    const CBlitType* mask = FindBlitType(kDefaultBlitTypeName);
    // A frame without width or height goes to the plain thumb, since a step of zero would keep the
    // loops below from ending.
    if (!m_Thumb || !mask || Width(*m_Thumb) <= 0 || Height(*m_Thumb) <= 0) {
        CJScrollBar::DrawThumb(frame, rect);
        return;
    }
    // A frame 16 pixels high on a thumb of 40 is drawn at 0, 16 and 32, the last row clipped to 8.
    for (int y = rect.top; y < rect.bottom; y += Height(*m_Thumb)) {
        for (int x = rect.left; x < rect.right; x += Width(*m_Thumb))
            frame.BlitAtClipped(*m_Thumb, x, y, rect, *mask);
    }
}
