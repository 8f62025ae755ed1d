#pragma once

// CJSlider: a horizontal slider over a count of discrete positions, moved by dragging, the
// wheel and the arrow keys; CJProgressBar: a bar that fills to a fraction of a float range and
// may show a formatted text. Both notify nothing but the slider's changes (NotifyCode::Changed).
// Owned by their parents like every window.

#include <cstdint>

#include "app/gui/window.h"

class CJSlider : public CJWindow {
public:
    // A step of 0 becomes about a twentieth of the count.
    CJSlider(CJWindow* parent, std::uint32_t count, std::uint32_t step);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool IsGreyed() override { return m_Greyed; }
    // Outlines the thumb.
    void DrawFocusMark(COffsetClippedProxyFrame& frame, const ColorValue& colour) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    bool OnKeyDown(std::uint32_t key) override;
    CSequence* GetCursor(IntPoint point) override;

    // Notifies the parent when the position changed, unless silent.
    virtual void SetPosition(std::uint32_t position, bool silent);
    virtual std::uint32_t GetPosition() const { return m_Position; }
    using CJWindow::SetPosition;

    // The position stays.
    void SetCount(std::uint32_t count, std::uint32_t step);
    std::uint32_t GetCount() const { return m_Count; }
    std::uint32_t GetStep() const { return m_Step; }
    void SetGreyed(bool greyed) { m_Greyed = greyed; }
    // The thumb in the slider's coordinates.
    IRect GetThumbRect() const;

private:
    int ThumbWidth() const;
    int Travel() const;

    bool m_Greyed = false;
    std::uint32_t m_Position = 0;
    std::uint32_t m_Count = 0;
    std::uint32_t m_Step = 1;
};

class CJProgressBar : public CJWindow {
public:
    CJProgressBar(CJWindow* parent, float maximum);
    CJProgressBar(CJWindow* parent, float minimum, float maximum);

    void Draw(COffsetClippedProxyFrame& frame) override;
    // Sets the value instead of the title.
    void SetTitleInt(int value) override;

    // Stores the value and its fraction; with a format the title shows them: the first "%g"
    // the value and a second the maximum, then the first "%d" the rounded value and a second
    // the rounded maximum.
    virtual void SetValue(float value);
    virtual int GetValue() const { return static_cast<int>(m_Value); }
    virtual float GetValueFloat() const { return m_Value; }

    void SetRange(float minimum, float maximum);
    void SetMaximum(float maximum);
    void SetFormat(const DString& format) { m_Format = format; }
    // 0 when the limits are equal.
    float FractionOf(float value) const;
    float GetFraction() const { return m_Fraction; }

private:
    void Construct(float minimum, float maximum);

    DString m_Format;
    float m_Value = 0;
    float m_Fraction = 0;
    float m_Minimum = 0;
    float m_Maximum = 0;
};
