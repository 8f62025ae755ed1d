#pragma once
// CPropScrollingMeter is a vertical scroll bar for content that scripts scroll, such as a long
// list on a menu screen. It owns no content: three expressions tell it how much lies above and
// below the visible window and how tall the window is, from which it draws a bar with a grip.
// A click, a drag or a wheel turn stores a desired position (0 at the top, 1 at the bottom) and
// runs one of four statements, which read the position through
// CExpressionGetScrollingMeterDesiredPostition and scroll the content. The layer owns it.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/prop.h"
#include "script/expression.h"

class CFrame;
class CStatement;

class CPropScrollingMeter : public CProp {
    PARVEL_CLASS(CPropScrollingMeter, CProp);

public:
    // What started the change of the desired position.
    enum class PositionChange { kGripMoved = 0, kBarClicked = 1 };
    // The bar takes presses this far beside it on either side.
    static constexpr std::int32_t kPressMargin = 8;

    struct Metrics {
        std::int32_t above = 0;
        std::int32_t below = 0;
        std::int32_t window = 0;
    };

    CPropScrollingMeter();
    ~CPropScrollingMeter() override;

    void HandleInput(const CMessage& message) override;
    // The meter's plug-ins are not updated.
    void Update(float /*dt*/) override {}
    void Draw() override;
    void DrawEditor() override;

    // Each expression with the meter as owner, taken as an integer; a missing one gives 0.
    Metrics GetMetrics() const;
    // The grip's share of the bar's height.
    float GetGripFraction() const;
    // Pixels from the bar's top to the grip's.
    std::int32_t GetGripTop() const;
    // The position for a mouse y, corrected so that the grip's centre follows the mouse.
    float PositionFromY(std::int32_t mouseY) const;
    void SetDesiredPosition(float position, PositionChange change);
    float GetDesiredPosition() const { return m_DesiredPosition; }
    bool IsDragging() const { return m_Dragging; }

    void SetMeterHeight(std::int32_t height) { m_MeterHeight = height; }
    void SetExpressions(std::unique_ptr<CExpression> above, std::unique_ptr<CExpression> below,
                        std::unique_ptr<CExpression> window);
    void SetStatements(std::unique_ptr<CStatement> barClicked,
                       std::unique_ptr<CStatement> gripMoved, std::unique_ptr<CStatement> wheelUp,
                       std::unique_ptr<CStatement> wheelDown);

private:
    // The meter sequence's frame for the clock; null without one.
    CFrame* GetMeterFrame() const;
    // The bar, with the prop's x at its centre.
    IRect GetBarRect() const;
    void RunStatement(CStatement* statement);
    // The bar's background, from the prop's position; answers the drawn rectangle.
    IRect FillBar(CFrameInterface& frame) const;

    std::int32_t m_MeterHeight = 120;
    ListIndex m_MeterSequence = 0;
    std::int32_t m_MeterWidth = 25;
    std::int32_t m_MinBarHeight = 7;
    ColorValue m_OuterColor{128, 255, 128, 255};
    ColorValue m_InnerColor{0, 128, 0, 192};
    ColorValue m_BackgroundColor{185, 0, 0, 80};
    std::unique_ptr<CExpression> m_DistanceAbove;
    std::unique_ptr<CExpression> m_DistanceBelow;
    std::unique_ptr<CExpression> m_WindowHeight;
    std::unique_ptr<CStatement> m_BarClicked;
    std::unique_ptr<CStatement> m_GripMoved;
    std::unique_ptr<CStatement> m_WheelUp;
    std::unique_ptr<CStatement> m_WheelDown;

    float m_DesiredPosition = 0;
    bool m_Dragging = false;
};

// The desired position of the meter that runs the statement; 0.0 for any other owner.
class CExpressionGetScrollingMeterDesiredPostition : public CExpression {
    PARVEL_CLASS(CExpressionGetScrollingMeterDesiredPostition, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};
