#pragma once

// CJFrameScrollBar: a scroll bar drawn from frames. The arrows show their frames (the pressed
// one while pressed), the thumb is filled with its frame, and the track may show only an
// outline. Parts without a frame keep the plain scroll bar's faces. The frames belong to the
// caller and must outlive the bar; the bar belongs to its parent.

#include "app/gui/scroll_bar.h"

class CFrame;

class CJFrameScrollBar : public CJScrollBar {
public:
    CJFrameScrollBar(CJWindow* parent, Orientation orientation);

    // With the outline flag, a one-pixel rectangle only.
    void DrawTrack(CFrameInterface& frame, const IRect& rect) override;
    void DrawFirstArrow(CFrameInterface& frame, const IRect& rect, const DString& text,
                        bool raised) override;
    void DrawSecondArrow(CFrameInterface& frame, const IRect& rect, const DString& text,
                         bool raised) override;
    // The frame tiled over the thumb.
    void DrawThumb(CFrameInterface& frame, const IRect& rect) override;
    // With both arrow frames the arrows take the frames' sizes and the track what is left.
    void LayoutParts() override;

    // A null pressed frame shows the normal frame while pressed too.
    void SetFirstArrowFrames(CFrame* normal, CFrame* pressed);
    void SetSecondArrowFrames(CFrame* normal, CFrame* pressed);
    void SetThumbFrame(CFrame* frame) { m_Thumb = frame; }
    void SetOutline(const ColorValue& colour);

private:
    // Answers false when the arrow has no frame.
    bool DrawArrow(CFrameInterface& frame, const IRect& rect, CFrame* normal, CFrame* pressed,
                   bool raised);

    CFrame* m_FirstArrow = nullptr;
    CFrame* m_SecondArrow = nullptr;
    CFrame* m_FirstArrowPressed = nullptr;
    CFrame* m_SecondArrowPressed = nullptr;
    CFrame* m_Thumb = nullptr;
    bool m_Outline = false;
    ColorValue m_OutlineColour;
};
