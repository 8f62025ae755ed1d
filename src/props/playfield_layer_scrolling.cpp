/*
 * Scrolls a layer's props inside a clip rectangle, repeats them for a scripted count and lets
 * scripts query and move the scroll. Each RunScripts pass first brings the copies in line with the
 * count, then steps m_ScrollOffset toward m_ScrollTarget and writes the result into the props,
 * before the base layer runs. The scroll statements change only the target and the snap countdown,
 * so the props move in a later step. Limits come from the extent readers registered per prop
 * class, measured at the props' current positions; a prop without a reader does not count.
 */
#include "props/playfield_layer_scrolling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/messages/message.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "objects/properties/numeric_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "props/prop_plugin_hooks.h"

namespace {

// Where a message goes that props must see as the mouse leaving the clip rectangle.
constexpr IPoint kOutsidePoint{-1000, -1000};
// Closer than this (squared pixels) the offset takes the target.
constexpr float kArrivedDistanceSquared = 0.01f;
// A button this far past the clip edge counts as lying beyond it.
constexpr int32_t kSelectableMargin = 2;  // pixels

struct ExtentReaderEntry {
    const ClassInfo* cls;
    ScrollExtentReader reader;
};

// Built on the first call, so a class can register its reader during static initialization,
// whatever order the source files are initialized in.
std::vector<ExtentReaderEntry>& ExtentReaders() {
    static std::vector<ExtentReaderEntry> readers;
    return readers;
}

bool ReadExtent(const CProp& prop, ScrollExtent& out) {
    for (const ExtentReaderEntry& entry : ExtentReaders()) {
        // The first matching entry decides, even when its reader answers false, so the result
        // depends on the order RegisterScrollExtentReader keeps.
        if (prop.IsKindOf(entry.cls))
            return entry.reader(prop, out);
    }
    return false;
}

CDirtyRectFrame* GetDirtyScreen() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    // The bounds override belongs to CDirtyRectFrame. With another kind of screen, or none, the
    // callers get null and draw without it.
    if (screen == nullptr || !screen->IsKindOf(CDirtyRectFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CDirtyRectFrame*>(screen);
}

// A copy of a mouse message moved to the point outside goes to the props; its handled flag
// comes back to the original.
void PassOutside(CPlayfieldLayer& layer, const CMessage& original, CMessage&& outside) {
    outside.SetHandled(original.GetHandled());
    // The qualified call skips virtual dispatch. A plain layer.HandleInput would enter the
    // scrolling override again, find the point outside the clip and come back here without end.
    layer.CPlayfieldLayer::HandleInput(outside);
    // The layout hands the same message object to layer after layer, so the flag has to be written
    // back through the const reference for the next ones to see it.
    const_cast<CMessage&>(original).SetHandled(outside.GetHandled());
}

}  // namespace

void RegisterScrollExtentReader(const ClassInfo& cls, ScrollExtentReader reader) {
    std::vector<ExtentReaderEntry>& readers = ExtentReaders();
    for (ExtentReaderEntry& entry : readers) {
        if (entry.cls == &cls) {
            entry.reader = reader;
            return;
        }
    }
    // Subclasses first, so that the most derived reader answers.
    auto at = std::find_if(readers.begin(), readers.end(),
                           [&](const ExtentReaderEntry& entry) { return cls.IsKindOf(entry.cls); });
    // The new entry goes in front of the first class it derives from. With a reader for a base
    // class in the list, one for its subclass lands before it; a class with no ancestor in the
    // list goes to the end.
    readers.insert(at, ExtentReaderEntry{&cls, reader});
}

// Most defaults repeat the initializers in the header and have to change together with them. The
// "Index" default stands only here, as m_VariableName has no initializer.
PARVEL_REGISTER(CPlayfieldLayerScrolling, 1.0f) {
    r.Int<&Self::m_ClipLeft>("Clip Left").Default(100).Units("pixels");
    r.Int<&Self::m_ClipRight>("Clip Right").Default(300).Units("pixels");
    r.Int<&Self::m_ClipTop>("Clip Top").Default(100).Units("pixels");
    r.Int<&Self::m_ClipBottom>("Clip Bottom").Default(300).Units("pixels");
    r.FloatPoint<&Self::m_ScrollOffset>("Scroll Offset").Default(0, 0);
    // A fraction of the distance still left, taken once per script pass: 0.3 covers 30 percent of
    // it, 1 arrives in a single pass.
    r.Float<&Self::m_ScrollRate>("Scroll Rate")
        .Default(0.3f)
        .Range(0.01f, 1.0f)
        .Step(0.01f)
        .Units("%/frame");
    r.Object<&Self::m_EnumerationExpression>("Enumeration/Enumeration Expression");
    r.String<&Self::m_RequiredName>("Enumeration/Required Name For Enumeration");
    r.IntPoint<&Self::m_EnumerationOffset>("Enumeration/Enumeration Offset").Default(0, 100);
    r.String<&Self::m_VariableName>("Enumeration/Enumeration Variable Name").Default("Index");
    r.Int<&Self::m_VariableBase>("Enumeration/Enumeration Variable Base").Default(0);
}

CPlayfieldLayerScrolling::CPlayfieldLayerScrolling() = default;

CPlayfieldLayerScrolling::~CPlayfieldLayerScrolling() {
    // The copies are props of the layer, which deletes them; only the pointers go here.
    m_Copies.clear();
}

void CPlayfieldLayerScrolling::SetClipRect(const IRect& clip) {
    m_ClipLeft = clip.left;
    m_ClipTop = clip.top;
    m_ClipRight = clip.right;
    m_ClipBottom = clip.bottom;
}

// Takes ownership of the expression and clones nothing itself. The next script pass compares the
// new count with m_EnumeratedCount and rebuilds the copies when they differ.
void CPlayfieldLayerScrolling::SetEnumeration(std::unique_ptr<CExpression> count,
                                              const char* requiredName) {
    m_EnumerationExpression = std::move(count);
    m_RequiredName = requiredName;
}

bool CPlayfieldLayerScrolling::IsInsideClip(const IPoint& point) const {
    // Left and top belong to the rectangle, right and bottom do not: with edges 100 and 300, x =
    // 100 is inside and x = 300 is outside.
    return point.x >= m_ClipLeft && point.x < m_ClipRight && point.y >= m_ClipTop &&
           point.y < m_ClipBottom;
}

// Decides by the clip rectangle what the props get to see. Moves reach them wherever the mouse is,
// left presses only from inside, left releases from inside or after a press inside. Other message
// types are not passed on.
void CPlayfieldLayerScrolling::HandleInput(const CMessage& message) {
    if (message.GetHandled() != 0)
        return;
    if (message.IsOfType(CMouseMovedMessage::TypeId())) {
        const auto& moved = static_cast<const CMouseMovedMessage&>(message);
        // Props scrolled out of view still have positions, possibly right under the mouse. Moving
        // the point far away keeps them from reacting, while props that were under the mouse still
        // learn that it left.
        if (IsInsideClip(moved.GetPoint()))
            CPlayfieldLayer::HandleInput(message);
        else
            PassOutside(
                *this, message,
                CMouseMovedMessage(moved.GetMouseIndex(), kOutsidePoint, moved.GetMotion()));
        return;
    }
    if (message.IsOfType(CMouseDownMessage::TypeId())) {
        const auto& down = static_cast<const CMouseDownMessage&>(message);
        if ((down.GetButtons() & kMouseLeft) == 0)
            return;
        // Kept for the release that follows. Presses of other buttons return earlier and leave it
        // unchanged.
        m_PressedInside = IsInsideClip(down.GetPoint());
        if (m_PressedInside)
            CPlayfieldLayer::HandleInput(message);
        return;
    }
    if (message.IsOfType(CMouseUpMessage::TypeId())) {
        const auto& up = static_cast<const CMouseUpMessage&>(message);
        if ((up.GetButtons() & kMouseLeft) == 0)
            return;
        // After a press inside, a release outside is still delivered, so that a pressed prop can
        // end its press, but at a point away from it. A release outside that follows a press
        // outside is dropped.
        if (IsInsideClip(up.GetPoint()))
            CPlayfieldLayer::HandleInput(message);
        else if (m_PressedInside)
            PassOutside(*this, message,
                        CMouseUpMessage(up.GetMouseIndex(), up.GetButtons(), kOutsidePoint));
    }
}

// The count is checked before the scroll step, so that new copies exist when the offset is applied
// and already stand in place when the base layer runs the scripts.
void CPlayfieldLayerScrolling::RunScripts(float dt) {
    CheckEnumerationCount();
    if (StepScroll())
        ApplyScrollOffset();
    CPlayfieldLayer::RunScripts(dt);
    // Lowered only after StepScroll has read it, so a countdown of 5 at the start of a pass snaps
    // in this pass and the next four.
    if (m_SnapCountdown > 0)
        --m_SnapCountdown;
}

bool CPlayfieldLayerScrolling::StepScroll() {
    // Exact comparison works because arrival below assigns the target itself instead of adding a
    // last small step.
    if (m_ScrollOffset == m_ScrollTarget)
        return false;
    const float dx = m_ScrollTarget.x - m_ScrollOffset.x;
    const float dy = m_ScrollTarget.y - m_ScrollOffset.y;
    // Easing alone only shrinks the distance. From 0 toward 100 at rate 0.3 the offset goes 30,
    // 51, 65.7 and so on, so within 0.1 pixel it takes the target.
    if (dx * dx + dy * dy <= kArrivedDistanceSquared || m_SnapCountdown > 0) {
        m_ScrollOffset = m_ScrollTarget;
    } else {
        m_ScrollOffset.x += m_ScrollRate * dx;
        m_ScrollOffset.y += m_ScrollRate * dy;
    }
    return true;
}

// Starts from the initial position each time and rounds only the sum of the scroll, so rounding
// errors do not build up from pass to pass. The fraction stays in m_ScrollOffset.
void CPlayfieldLayerScrolling::ApplyScrollOffset() {
    const int32_t dx = static_cast<int32_t>(std::nearbyint(m_ScrollOffset.x));
    const int32_t dy = static_cast<int32_t>(std::nearbyint(m_ScrollOffset.y));
    for (uint32_t i = 0; i < GetPropCount(); ++i) {
        if (CProp* prop = GetProp(i)) {
            const IPoint initial = *prop->GetPositionInt();
            prop->SetCurrentPositionInt(IPoint{initial.x + dx, initial.y + dy});
        }
    }
}

// Returns to the unscrolled state. During the snap passes that follow, a target set by a script is
// taken at once instead of being eased to.
void CPlayfieldLayerScrolling::Activate() {
    m_ScrollOffset = FPoint{};
    m_ScrollTarget = FPoint{};
    m_SnapCountdown = kActivationSnapPasses;
    CPlayfieldLayer::Activate();
}

// Drops any movement still under way. The old copies must go before Enumerate, which would
// otherwise take them for originals and clone them too, and the offset is applied last so that the
// new copies get it.
void CPlayfieldLayerScrolling::OnShown() {
    m_ScrollTarget = m_ScrollOffset;
    ClearClones();
    Enumerate();
    ApplyScrollOffset();
    CPlayfieldLayer::OnShown();
}

void CPlayfieldLayerScrolling::OnHidden() {
    // m_EnumeratedCount keeps its value, so a script pass with an unchanged count does not bring
    // the copies back; OnShown does.
    ClearClones();
    CPlayfieldLayer::OnHidden();
}

void CPlayfieldLayerScrolling::Draw() {
    CDirtyRectFrame* screen = GetDirtyScreen();
    // Refreshed for each draw, so changed clip edges take effect at once. The override is removed
    // after drawing, or it would also bound the layers drawn next.
    m_DrawBounds = GetClipRect();
    if (screen != nullptr)
        screen->SetBoundsOverride(&m_DrawBounds);
    CPlayfieldLayer::Draw();
    if (screen != nullptr)
        screen->SetBoundsOverride(nullptr);
}

void CPlayfieldLayerScrolling::DrawEditor() {
    CPlayfieldLayer::DrawEditor();
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        screen->DrawRectOutline(GetClipRect(), ColorValue(255, 255, 255));
}

// Both callers have ruled out a null expression. The bound works at both ends: -3 gives 0 and 5000
// gives 1000.
int32_t CPlayfieldLayerScrolling::EvaluateEnumerationCount() const {
    CExpressionValue value;
    CExpression::EvaluateImmediately(m_EnumerationExpression.get(), value, nullptr, 0);
    // An unbounded count would clone without limit.
    return std::clamp(value.GetInt(), 0, kMaxEnumerationCount);
}

// The count includes the original: 4 means the prop itself and three copies. With 0 or 1 no copies
// are made and the originals stay as they are in the layer.
void CPlayfieldLayerScrolling::Enumerate() {
    if (m_EnumerationExpression == nullptr)
        return;
    const int32_t count = EvaluateEnumerationCount();
    // Stored before the early return, so that a count of 0 is remembered too and
    // CheckEnumerationCount does not rebuild in every pass.
    m_EnumeratedCount = static_cast<uint32_t>(count);
    if (count <= 0)
        return;
    PropPluginHooks& plugins = GetPropPluginHooks();
    // Taken before the loop because AddProp lengthens the list being walked; copies must not be
    // cloned in their turn.
    const uint32_t originals = GetPropCount();
    for (uint32_t i = 0; i < originals; ++i) {
        CProp* prop = GetProp(i);
        // The required name may stand anywhere in the prop's name, in any case. An empty one lets
        // each prop through.
        if (prop == nullptr ||
            (!m_RequiredName.IsEmpty() && prop->GetName().FindNoCase(m_RequiredName) < 0))
            continue;
        // The original is item 0. With base 10 and count 3 it gets 10 and its copies get 11 and
        // 12.
        plugins.SetLocalVariable(*prop, m_VariableName.CStr(), m_VariableBase);
        const IPoint origin = *prop->GetPositionInt();
        for (int32_t k = 1; k < count; ++k) {
            std::unique_ptr<CObject> copy = prop->Clone();
            // Value and place both come from k, so a failed clone leaves a gap and the later
            // copies keep their own places.
            if (copy == nullptr)
                continue;
            std::unique_ptr<CProp> clone(static_cast<CProp*>(copy.release()));
            plugins.SetLocalVariable(*clone, m_VariableName.CStr(), m_VariableBase + k);
            // For a prop at (50, 20) and an offset of (0, 100), the copies start at (50, 120),
            // (50, 220) and so on. This is the initial position, to which ApplyScrollOffset adds
            // the scroll.
            clone->SetPositionInt(
                IPoint{origin.x + k * m_EnumerationOffset.x, origin.y + k * m_EnumerationOffset.y});
            // Must come before the move below, after which clone.get() is null.
            m_Copies.push_back(std::make_unique<PropPointer>(clone.get()));
            AddProp(std::move(clone));
        }
    }
}

// A copy that was deleted elsewhere has left a null pointer and is skipped. Each entry leaves the
// list and lets go of its prop before DeleteProp runs, so m_Copies never refers to a prop being
// deleted.
void CPlayfieldLayerScrolling::ClearClones() {
    while (!m_Copies.empty()) {
        std::unique_ptr<PropPointer> pointer = std::move(m_Copies.back());
        m_Copies.pop_back();
        if (auto* copy = static_cast<CProp*>(pointer->Get())) {
            pointer->Set(nullptr);
            [[maybe_unused]] const bool deleted = DeleteProp(copy);
        }
    }
}

// Evaluates the expression in each script pass and rebuilds all copies on a change: going from 3
// to 4 deletes two copies and makes three new ones, so state held in the old ones is lost.
void CPlayfieldLayerScrolling::CheckEnumerationCount() {
    if (m_EnumerationExpression == nullptr)
        return;
    if (static_cast<uint32_t>(EvaluateEnumerationCount()) == m_EnumeratedCount)
        return;
    ClearClones();
    Enumerate();
    ApplyScrollOffset();
}

template <typename Fn>
void CPlayfieldLayerScrolling::ForEachExtent(Fn&& fn) const {
    for (uint32_t i = 0; i < GetPropCount(); ++i) {
        const CProp* prop = GetProp(i);
        // Fresh for each prop, so a field its reader leaves alone holds the default and not the
        // previous prop's value.
        ScrollExtent extent;
        if (prop != nullptr && ReadExtent(*prop, extent))
            fn(extent);
    }
}

// The largest overhang among texts and polygons, 0 when none reaches past the edge: with the clip
// top at 100 and a text top at 40 it is 60. It shrinks as the content scrolls down.
int32_t CPlayfieldLayerScrolling::GetRemainingScrollAbove() const {
    int32_t remaining = 0;
    ForEachExtent([&](const ScrollExtent& extent) {
        if (extent.kind != ScrollExtent::Kind::kButton && extent.top < m_ClipTop)
            remaining = std::max(remaining, m_ClipTop - extent.top);
    });
    return remaining;
}

int32_t CPlayfieldLayerScrolling::GetRemainingScrollBelow() const {
    int32_t remaining = 0;
    ForEachExtent([&](const ScrollExtent& extent) {
        if (extent.kind != ScrollExtent::Kind::kButton && extent.bottom > m_ClipBottom)
            remaining = std::max(remaining, extent.bottom - m_ClipBottom);
    });
    return remaining;
}

// Partly cut off is enough, beyond the margin: with the clip top at 100 a button top of 97 counts
// and 98 does not.
bool CPlayfieldLayerScrolling::IsSelectableAbove() const {
    bool found = false;
    ForEachExtent([&](const ScrollExtent& extent) {
        found |= extent.kind == ScrollExtent::Kind::kButton && extent.selectable &&
                 extent.top < m_ClipTop - kSelectableMargin;
    });
    return found;
}

bool CPlayfieldLayerScrolling::IsSelectableBelow() const {
    bool found = false;
    ForEachExtent([&](const ScrollExtent& extent) {
        found |= extent.kind == ScrollExtent::Kind::kButton && extent.selectable &&
                 extent.bottom > m_ClipBottom + kSelectableMargin;
    });
    return found;
}

// Uses the first text's initial top, so the result does not depend on the current scroll. For a
// clip from 100 to 300, a lineAdjust of 4 and an initial top of 110 it is 4 - 110 + 100 + 200 =
// 194; without a text it is 200.
int32_t CPlayfieldLayerScrolling::GetAutoScrollDistance() const {
    const int32_t height = m_ClipBottom - m_ClipTop;
    for (uint32_t i = 0; i < GetPropCount(); ++i) {
        const CProp* prop = GetProp(i);
        ScrollExtent extent;
        if (prop != nullptr && ReadExtent(*prop, extent) &&
            extent.kind == ScrollExtent::Kind::kText)
            return extent.lineAdjust - extent.initialTop + m_ClipTop + height;
    }
    return height;
}

CPlayfieldLayerScrolling* FindScrollingLayer(const DString& layerName) {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (layout == nullptr)
        return nullptr;
    const ClassInfo* scrolling = CPlayfieldLayerScrolling::SGetClassInfo();
    if (!layerName.IsEmpty()) {
        // A name that finds no layer, or one that does not scroll, gives null; there is no
        // fallback to the first scrolling layer.
        CPlayfieldLayer* layer = layout->FindLayer(layerName.CStr());
        return layer != nullptr && layer->IsKindOf(scrolling)
                   ? static_cast<CPlayfieldLayerScrolling*>(layer)
                   : nullptr;
    }
    for (uint32_t i = 0; i < layout->GetLayerCount(); ++i) {
        CPlayfieldLayer* layer = layout->GetLayer(i);
        if (layer != nullptr && layer->IsKindOf(scrolling))
            return static_cast<CPlayfieldLayerScrolling*>(layer);
    }
    return nullptr;
}

PARVEL_REGISTER(CExpressionScrollingLayerQuery, 1.0f) {
    r.Abstract();
    r.Category("Playfield Info");
    r.String<&Self::m_LayerToCheck>("Layer To Check");
}

void CExpressionScrollingLayerQuery::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    // Written first, so that the result is defined even when no layer is found.
    SetInitialValue(out);
    if (const CPlayfieldLayerScrolling* layer = FindScrollingLayer(m_LayerToCheck))
        Answer(*layer, out);
}

// Generates the registration and both overrides of one query class. The argument statements are
// pasted into the bodies and therefore rely on the parameter names out and layer.
#define PARVEL_SCROLLING_QUERY_BODY(Class, initial, answer)                    \
    PARVEL_REGISTER(Class, 1.0f) {                                             \
        r.Category("Playfield Info");                                          \
    }                                                                          \
    void Class::SetInitialValue(CExpressionValue& out) {                       \
        initial;                                                               \
    }                                                                          \
    void Class::Answer([[maybe_unused]] const CPlayfieldLayerScrolling& layer, \
                       CExpressionValue& out) {                                \
        answer;                                                                \
    }

PARVEL_SCROLLING_QUERY_BODY(CExpressionIsSelectableObjectAbove, out.SetBool(false),
                            out.SetBool(layer.IsSelectableAbove()))
PARVEL_SCROLLING_QUERY_BODY(CExpressionIsSelectableObjectBelow, out.SetBool(false),
                            out.SetBool(layer.IsSelectableBelow()))
PARVEL_SCROLLING_QUERY_BODY(CExpressionGetRemainingScrollDistanceAbove, out.SetInt(0),
                            out.SetInt(layer.GetRemainingScrollAbove()))
PARVEL_SCROLLING_QUERY_BODY(CExpressionGetRemainingScrollDistanceBelow, out.SetInt(0),
                            out.SetInt(layer.GetRemainingScrollBelow()))
PARVEL_SCROLLING_QUERY_BODY(CExpressionGetScrollingWindowHeight, out.SetFloat(1.0f),
                            out.SetInt(layer.GetClipRect().Height()))

#undef PARVEL_SCROLLING_QUERY_BODY

namespace {

// "Distance To Scroll" of 0 asks for the automatic step, computed once and kept.
int32_t ResolveScrollDistance(const CPlayfieldLayerScrolling& layer, int32_t& distance) {
    // The reference is the statement's own member, so later runs reuse this step even if the clip
    // rectangle has changed since.
    if (distance == 0)
        distance = layer.GetAutoScrollDistance();
    return distance;
}

void RegisterScrollStatement(IntProperty& distance) {
    distance.AddNamedValue(0, "Auto Scroll");
}

// Up reveals what lies above by moving the props down, so the target's y grows; down lowers it.
enum class ScrollWay { kUp, kDown };

// Moves the layer's scroll target by the distance, no further than the content reaches beyond
// what is already on its way.
void ScrollLayer(const DString& layerName, int32_t& distanceToScroll, ScrollWay way) {
    CPlayfieldLayerScrolling* layer = FindScrollingLayer(layerName);
    if (layer == nullptr)
        return;
    const int32_t distance = ResolveScrollDistance(*layer, distanceToScroll);
    FPoint target = layer->GetScrollTarget();
    const float offset = layer->GetScrollOffset().y;
    if (way == ScrollWay::kUp) {
        // The remaining distance is measured at the current positions and still contains movement
        // already requested. With 150 left above, offset 0, target 100 and a step of 100, pending
        // is 100 and only 50 is added, giving 150.
        const int32_t pending = static_cast<int32_t>(target.y - offset);
        target.y +=
            static_cast<float>(std::min(distance, layer->GetRemainingScrollAbove() - pending));
    } else {
        // The same with signs turned, as downward targets are smaller than the offset. After a
        // scroll the other way pending is negative, which leaves room to turn back.
        const int32_t pending = static_cast<int32_t>(offset - target.y);
        target.y -=
            static_cast<float>(std::min(distance, layer->GetRemainingScrollBelow() - pending));
    }
    layer->SetScrollTarget(target);
}

}  // namespace

PARVEL_REGISTER(CStatementScrollUp, 1.0f) {
    r.Category("Playfield Info");
    r.String<&Self::m_LayerToCheck>("Layer To Check");
    RegisterScrollStatement(
        r.Int<&Self::m_DistanceToScroll>("Distance To Scroll").Default(0).Range(1, 1000));
}

PARVEL_REGISTER(CStatementScrollDown, 1.0f) {
    r.Category("Playfield Info");
    r.String<&Self::m_LayerToCheck>("Layer To Check");
    RegisterScrollStatement(
        r.Int<&Self::m_DistanceToScroll>("Distance To Scroll").Default(0).Range(1, 1000));
}

void CStatementScrollUp::Execute(ScriptContext& context) {
    ScrollLayer(m_LayerToCheck, m_DistanceToScroll, ScrollWay::kUp);
    // Reached whether or not a layer was found, so a missing layer does not hold up the script.
    Finish(context);
}

void CStatementScrollDown::Execute(ScriptContext& context) {
    ScrollLayer(m_LayerToCheck, m_DistanceToScroll, ScrollWay::kDown);
    Finish(context);
}

PARVEL_REGISTER(CStatementSetVerticalScrollPosition0to1, 1.0f) {
    r.Category("Playfield Info");
    r.String<&Self::m_LayerToCheck>("Layer To Check");
    r.Object<&Self::m_Position>("Vertical Scroll Position 0 to 1 Expression");
    r.Bool<&Self::m_ChangesInstantly>("Positiion Should Change Instantly").Default(false);
}

void CStatementSetVerticalScrollPosition0to1::Execute(ScriptContext& context) {
    if (CPlayfieldLayerScrolling* layer = FindScrollingLayer(m_LayerToCheck)) {
        // Stays 0, the top, when no position expression is set.
        float fraction = 0;
        if (m_Position != nullptr) {
            CExpressionValue value;
            m_Position->Evaluate(context, value);
            fraction = value.GetFloat();
        }
        // NaN goes to the top.
        fraction = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
        const float above = static_cast<float>(layer->GetRemainingScrollAbove());
        const float below = static_cast<float>(layer->GetRemainingScrollBelow());
        FPoint target = layer->GetScrollTarget();
        // Offset plus above is the target that shows the top, and above plus below is the whole
        // range. With offset -50, above 50 and below 150, a fraction of 0.5 gives -50 + 50 - 100 =
        // -100. It starts from the offset, not the old target, because both distances are measured
        // there.
        target.y = layer->GetScrollOffset().y + above - (above + below) * fraction;
        layer->SetScrollTarget(target);
        // A longer countdown, such as the one from Activate, is left alone instead of being cut to
        // 1.
        if (m_ChangesInstantly && layer->GetSnapCountdown() == 0)
            layer->SetSnapCountdown(1);
    }
    Finish(context);
}
