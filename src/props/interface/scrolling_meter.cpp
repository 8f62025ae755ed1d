/*
 * Turns three script-evaluated distances into the grip of a scroll bar, and mouse input back into
 * a desired position. GetGripFraction and GetGripTop serve both drawing and hit testing, so a
 * press is judged against the grip on screen. For clicks and drags, HandleInput goes through
 * SetDesiredPosition, which stores the position and then runs a statement that can read it through
 * the expression class. Storing a position does not itself move the grip: it moves when the
 * distance expressions give new values.
 */
#include "props/interface/scrolling_meter.h"

#include <algorithm>
#include <cmath>

#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/playfield_hooks.h"
#include "script/statement.h"
#include "shapes/blits/transformed_blit.h"

PARVEL_REGISTER(CPropScrollingMeter, 1.0f) {
    r.Int<&Self::m_MeterHeight>("Meter Height").Default(120).Range(0, 1000).Units("pixels");
    r.ListItem<&Self::m_MeterSequence>("Meter Sequence", GetSequenceLibrary);
    r.Int<&Self::m_MeterWidth>("Bar/Meter Width").Default(25).Range(0, 1000).Units("pixels");
    r.Int<&Self::m_MinBarHeight>("Bar/Min Bar Height").Default(7).Range(0, 1000).Units("pixels");
    r.Color<&Self::m_OuterColor>("Bar/Outer Color").Default(128, 255, 128, 255).WithAlpha();
    r.Color<&Self::m_InnerColor>("Bar/Inner Color").Default(0, 128, 0, 192).WithAlpha();
    r.Color<&Self::m_BackgroundColor>("Bar/Background Color").Default(185, 0, 0, 80).WithAlpha();
    r.Object<&Self::m_DistanceAbove>("Distance Above Expression");
    r.Object<&Self::m_DistanceBelow>("Distance Below Expression");
    r.Object<&Self::m_WindowHeight>("Window Height Expression");
    r.Object<&Self::m_BarClicked>("Bar Clicked Statement");
    r.Object<&Self::m_GripMoved>("Grip Moved Statement");
    r.Object<&Self::m_WheelUp>("Scroll Wheel Up Statement");
    r.Object<&Self::m_WheelDown>("Scroll Wheel Down Statement");
}

PARVEL_REGISTER(CExpressionGetScrollingMeterDesiredPostition, 1.0f) {
    r.Category("Scrolling Meter");
}

namespace {

// Below this height the prop's own drawing (its sequence player) shows as well.
constexpr std::int32_t kSmallestBarWithoutSequence = 3;
const ColorValue kOpaqueWhite(255, 255, 255, 255);

std::int32_t EvaluateInt(CExpression* expression, CProp* owner) {
    if (expression == nullptr)
        return 0;
    CExpressionValue value;
    CExpression::EvaluateImmediately(expression, value, owner, 0);
    return value.GetInt();
}

}  // namespace

// Constructor and destructor are defined here because the header merely forward-declares
// CStatement, and the unique_ptr members need the full type to delete it.
CPropScrollingMeter::CPropScrollingMeter() = default;
CPropScrollingMeter::~CPropScrollingMeter() = default;

void CPropScrollingMeter::SetExpressions(std::unique_ptr<CExpression> above,
                                         std::unique_ptr<CExpression> below,
                                         std::unique_ptr<CExpression> window) {
    m_DistanceAbove = std::move(above);
    m_DistanceBelow = std::move(below);
    m_WindowHeight = std::move(window);
}

void CPropScrollingMeter::SetStatements(std::unique_ptr<CStatement> barClicked,
                                        std::unique_ptr<CStatement> gripMoved,
                                        std::unique_ptr<CStatement> wheelUp,
                                        std::unique_ptr<CStatement> wheelDown) {
    m_BarClicked = std::move(barClicked);
    m_GripMoved = std::move(gripMoved);
    m_WheelUp = std::move(wheelUp);
    m_WheelDown = std::move(wheelDown);
}

CPropScrollingMeter::Metrics CPropScrollingMeter::GetMetrics() const {
    // Evaluation takes a non-const owner, while the measuring methods are const. The expressions
    // run again on each call, so two calls may differ if the script state changed in between.
    auto* self = const_cast<CPropScrollingMeter*>(this);
    return {EvaluateInt(m_DistanceAbove.get(), self), EvaluateInt(m_DistanceBelow.get(), self),
            EvaluateInt(m_WindowHeight.get(), self)};
}

CFrame* CPropScrollingMeter::GetMeterFrame() const {
    // Index 0 stands for no meter sequence, and the grip is then a filled rectangle.
    if (m_MeterSequence == 0)
        return nullptr;
    const CSequence* sequence = GetSequenceLibrary().GetByIndex(m_MeterSequence);
    return sequence != nullptr && sequence->GetFrameCount() > 0 ? sequence->GetFrameForClock()
                                                                : nullptr;
}

float CPropScrollingMeter::GetGripFraction() const {
    // A bar of no height has no share to give.
    if (m_MeterHeight <= 0)
        return 0;
    const auto height = static_cast<float>(m_MeterHeight);
    // A meter frame fixes the grip's size whatever the content. The result may pass 1: a frame 150
    // high on a bar of 120 gives 1.25.
    if (const CFrame* frame = GetMeterFrame())
        return static_cast<float>(frame->GetHeight()) / height;
    const Metrics metrics = GetMetrics();
    // With nothing above or below there is nothing to scroll, so the grip vanishes.
    if (metrics.above == 0 && metrics.below == 0)
        return 0;
    // The lower limit of 1 prevents a division by zero when the expressions sum to nothing.
    const std::int32_t total = std::max(1, metrics.above + metrics.below + metrics.window);
    const float fraction = static_cast<float>(metrics.window) / static_cast<float>(total);
    // With 300 above, 600 below, a window of 100 and a bar of 120, the share is 0.1, a grip of 12
    // pixels. A window share of 0.02 would give about 2 pixels, so the minimum of 7 (7 / 120)
    // wins.
    return std::max(fraction, static_cast<float>(m_MinBarHeight) / height);
}

std::int32_t CPropScrollingMeter::GetGripTop() const {
    const Metrics metrics = GetMetrics();
    if (const CFrame* frame = GetMeterFrame()) {
        const auto gripHeight = static_cast<std::int32_t>(frame->GetHeight());
        // A frame travels over what the bar has left beside it, so the window is not part of this
        // sum. A frame 20 high on a bar of 120 with 300 above and 600 below sits at 100 * 300 /
        // 900 = 33. A frame as tall as the bar or taller uses the whole height, which avoids a
        // zero or negative travel.
        const std::int32_t content = std::max(1, metrics.above + metrics.below);
        const std::int32_t travel =
            gripHeight >= m_MeterHeight ? m_MeterHeight : m_MeterHeight - gripHeight;
        return travel * metrics.above / content;
    }
    // Without a frame the window counts as content: 120 * 300 / 1000 puts the grip at 36.
    const std::int32_t total = std::max(1, metrics.above + metrics.below + metrics.window);
    return m_MeterHeight * metrics.above / total;
}

float CPropScrollingMeter::PositionFromY(std::int32_t mouseY) const {
    if (m_MeterHeight <= 0)
        return 0;
    FPoint position;
    GetCurrentPosition(position);
    float p = static_cast<float>(mouseY - static_cast<std::int32_t>(position.y)) /
              static_cast<float>(m_MeterHeight);
    const float fraction = GetGripFraction();
    // Half a grip is taken off and the rest is stretched over the remaining travel. On a bar of
    // 120 with a fraction of 0.1, a mouse 6 pixels down gives 0, 60 gives 0.5 and 114 gives 1. A
    // grip that fills the bar has no travel, so the plain, unclamped share is returned and the
    // division by zero avoided.
    if (fraction < 1.0f)
        p = std::clamp((p - 0.5f * fraction) / (1.0f - fraction), 0.0f, 1.0f);
    return p;
}

void CPropScrollingMeter::RunStatement(CStatement* statement) {
    if (statement != nullptr)
        CStatement::ExecuteImmediately(statement, this, 0);
}

void CPropScrollingMeter::SetDesiredPosition(float position, PositionChange change) {
    // The position must be stored before the statement runs, or the statement would read the
    // previous one.
    m_DesiredPosition = position;
    RunStatement(change == PositionChange::kBarClicked ? m_BarClicked.get() : m_GripMoved.get());
}

IRect CPropScrollingMeter::GetBarRect() const {
    FPoint position;
    GetCurrentPosition(position);
    const auto x = static_cast<std::int32_t>(position.x);
    const auto y = static_cast<std::int32_t>(position.y);
    // Integer halving makes an odd width one pixel narrower: 25 at x 100 covers 88 up to, but not
    // including, 112.
    const std::int32_t half = m_MeterWidth / 2;
    return {x - half, y, x + half, y + m_MeterHeight};
}

void CPropScrollingMeter::HandleInput(const CMessage& message) {
    if (message.GetHandled() != 0)
        return;
    // The message arrives const, but marking it handled is how the meter claims it.
    auto& taken = const_cast<CMessage&>(message);
    if (message.IsOfType(CMouseDownMessage::TypeId())) {
        const auto& down = static_cast<const CMouseDownMessage&>(message);
        if ((down.GetButtons() & kMouseLeft) == 0)
            return;
        const IRect bar = GetBarRect();
        const IntPoint point = down.GetPoint();
        // The margin widens the bar sideways and not up or down. A bar from 88 to 112 takes
        // presses at x 80 to 119.
        if (point.x < bar.left - kPressMargin || point.x >= bar.right + kPressMargin ||
            point.y < bar.top || point.y >= bar.bottom)
            return;
        const std::int32_t gripTop = bar.top + GetGripTop();
        const auto gripHeight =
            static_cast<std::int32_t>(GetGripFraction() * static_cast<float>(m_MeterHeight));
        // This picks the statement and nothing else: a press on the bar beside the grip also sets
        // the position and starts a drag. A grip of no height cannot be hit, so such a press
        // counts as a bar click.
        const bool onGrip = point.y >= gripTop && point.y < gripTop + gripHeight;
        SetDesiredPosition(PositionFromY(point.y),
                           onGrip ? PositionChange::kGripMoved : PositionChange::kBarClicked);
        m_Dragging = true;
        taken.SetHandled(1);
    } else if (message.IsOfType(CMouseUpMessage::TypeId())) {
        // The release is not marked as handled, so others can still act on it.
        m_Dragging = false;
    } else if (message.IsOfType(CMouseMovedMessage::TypeId())) {
        if (!m_Dragging)
            return;
        // The bar's rectangle is not tested while dragging, so the pointer may leave the bar and
        // the drag goes on.
        SetDesiredPosition(
            PositionFromY(static_cast<const CMouseMovedMessage&>(message).GetPoint().y),
            PositionChange::kGripMoved);
        taken.SetHandled(1);
    } else if (message.IsOfType(CMouseWheelMovedMessage::TypeId())) {
        const auto& wheel = static_cast<const CMouseWheelMovedMessage&>(message);
        // One message runs one statement, whatever its number of notches: 1 or 3 run the up
        // statement once, -1 the down statement. The pointer need not be over the bar. Without a
        // statement the message stays unhandled.
        CStatement* statement = wheel.GetNotches() < 1 ? m_WheelDown.get() : m_WheelUp.get();
        if (statement != nullptr) {
            RunStatement(statement);
            taken.SetHandled(1);
        }
    }
}

IRect CPropScrollingMeter::FillBar(CFrameInterface& frame) const {
    FPoint position;
    GetCurrentPosition(position);
    const auto half = static_cast<float>(m_MeterWidth / 2);
    // Rounding outwards covers partly touched pixels: x 100.5 with width 25 spans 88.5 to 112.5
    // and is filled from 88 to 113.
    const IRect bar{static_cast<std::int32_t>(std::floor(position.x - half)),
                    static_cast<std::int32_t>(std::floor(position.y)),
                    static_cast<std::int32_t>(std::ceil(position.x + half)),
                    static_cast<std::int32_t>(std::ceil(position.y + m_MeterHeight))};
    frame.FillRect(bar, m_BackgroundColor);
    return bar;
}

void CPropScrollingMeter::Draw() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    if (m_MeterHeight < kSmallestBarWithoutSequence)
        CProp::Draw();
    const IRect bar = FillBar(*screen);
    const Metrics metrics = GetMetrics();
    // This test is needed here because a meter frame would otherwise be drawn even with nothing to
    // scroll; the background stays visible.
    if (metrics.above == 0 && metrics.below == 0)
        return;
    FPoint position;
    GetCurrentPosition(position);
    const auto gripTop = static_cast<float>(GetGripTop());
    if (CFrame* frame = GetMeterFrame()) {
        CBlitXParams blit(frame, position.x,
                          position.y + gripTop - static_cast<float>(frame->GetOriginY()), 0, 1, 1,
                          kOpaqueWhite, 0, 0, 0);
        (void)screen->DrawRenderable(blit);
        // The frame takes the place of the coloured grip, so the inner and outer colours go
        // unused.
        return;
    }
    const float gripBottom =
        position.y + gripTop + static_cast<float>(m_MeterHeight) * GetGripFraction();
    // With the prop at y 50, a grip top of 36 and a grip 12 high, this covers 86 to 98. The
    // outline is drawn after the fill so that it stays on top.
    const IRect grip{bar.left, static_cast<std::int32_t>(std::floor(position.y + gripTop)),
                     bar.right, static_cast<std::int32_t>(std::ceil(gripBottom))};
    screen->FillRect(grip, m_InnerColor);
    screen->DrawRectOutline(grip, m_OuterColor);
}

void CPropScrollingMeter::DrawEditor() {
    // The editor view fills the background without evaluating the distance expressions, then adds
    // the base class's drawing.
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        (void)FillBar(*screen);
    CProp::DrawEditor();
}

void CExpressionGetScrollingMeterDesiredPostition::Evaluate(ScriptContext& context,
                                                            CExpressionValue& out) {
    float position = 0;
    // The meter passes itself as owner when it runs its statements; the class test keeps the cast
    // valid for other owners.
    if (context.owner != nullptr && context.owner->IsKindOf(CPropScrollingMeter::SGetClassInfo()))
        position = static_cast<const CPropScrollingMeter*>(context.owner)->GetDesiredPosition();
    out.SetFloat(position);
}
