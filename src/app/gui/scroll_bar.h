#pragma once

// CJScrollBar: a vertical or horizontal scroll bar over a float range, with two arrow buttons, a
// track and a thumb. It notifies its parent when its value changes and can drive the scroll
// offset of a target window; the base window creates its own automatic bars with it. Owned by
// its parent like every window.

#include <cstdint>

#include "app/gui/window.h"

class CJScrollBar : public CJWindow {
public:
    enum class Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };
    // What the left button holds down.
    enum class Part : std::int32_t {
        None = 0,
        Thumb = 1,
        FirstArrow = 2,
        SecondArrow = 3,
        TrackBefore = 4,
        TrackAfter = 5,
    };

    // 15 x 415 when vertical, 415 x 15 when horizontal; the parts are laid out at once.
    CJScrollBar(CJWindow* parent, Orientation orientation);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    // Drags the thumb while it is pressed.
    bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    void SetRect(const IRect& rect) override;
    void SetSize(int width, int height) override;
    CSequence* GetCursor(IntPoint point) override;

    virtual void DrawTrack(CFrameInterface& frame, const IRect& rect);
    virtual void DrawFirstArrow(CFrameInterface& frame, const IRect& rect, const DString& text,
                                bool raised);
    virtual void DrawSecondArrow(CFrameInterface& frame, const IRect& rect, const DString& text,
                                 bool raised);
    virtual void DrawThumb(CFrameInterface& frame, const IRect& rect);
    // Arrows at the ends, the track between them; then LayoutThumb.
    virtual void LayoutParts();
    virtual void LayoutThumb();

    // Stores both, lays out the thumb, then clamps the value.
    void SetRange(float minimum, float maximum);
    // Nothing when unchanged; else clamped, and unless silent the parent is notified and the
    // target's scroll offset follows.
    void SetValue(float value, bool silent);
    // Takes the window's content and client sizes as its range and its scroll offset as value.
    void Attach(CJWindow* window);

    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    float GetValue() const { return m_Value; }
    float GetSmallStep() const { return m_SmallStep; }
    float GetPageStep() const { return m_PageStep; }
    void SetSmallStep(float step) { m_SmallStep = step; }
    void SetPageStep(float step) { m_PageStep = step; }
    float GetPixelsPerUnit() const { return m_PixelsPerUnit; }
    bool IsVertical() const { return m_Orientation == Orientation::Vertical; }
    Part GetPressedPart() const { return m_Pressed; }
    CJWindow* GetTarget() const { return m_Target; }
    bool GetAutoHide() const { return m_AutoHide; }
    void SetAutoHide(bool autoHide) { m_AutoHide = autoHide; }
    const IRect& GetTrackRect() const { return m_Track; }
    const IRect& GetFirstArrowRect() const { return m_FirstArrow; }
    const IRect& GetSecondArrowRect() const { return m_SecondArrow; }
    const IRect& GetThumbRect() const { return m_Thumb; }

protected:
    // Parts are in the bar's own coordinates. The part under a point relative to the bar's
    // screen origin.
    Part PartAt(IntPoint local) const;
    // A face: the background texture unless transparent, a bevel and the text centred.
    void DrawFace(CFrameInterface& frame, const IRect& rect, const DString& text, bool raised);
    void SetArrowRects(const IRect& first, const IRect& second) {
        m_FirstArrow = first;
        m_SecondArrow = second;
    }
    void SetTrackRect(const IRect& track) { m_Track = track; }
    void SetThumbRect(const IRect& thumb) { m_Thumb = thumb; }
    int GetThickness() const;

private:
    // Along the parent's right or bottom inner edge, when the parent is the target.
    void FollowParentEdge();
    void Step(Part part);

    IRect m_Track;
    IRect m_FirstArrow;
    IRect m_SecondArrow;
    IRect m_Thumb;
    Orientation m_Orientation;
    float m_Minimum = 0;
    float m_Maximum = 1000.0f;
    float m_Value = 0;
    float m_SmallStep = 1.0f;
    float m_PageStep = 10.0f;
    float m_PixelsPerUnit = 0;
    Part m_Pressed = Part::None;
    CJWindow* m_Target = nullptr;
    bool m_AutoHide = false;
};
