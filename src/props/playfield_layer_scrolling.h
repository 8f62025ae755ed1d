#pragma once
// A scrolling layer is a layer with a clip rectangle inside which its props scroll smoothly: an
// offset eases toward a target each script pass and is added to every prop's initial position.
// It can also repeat its props once per item of a scripted count (the enumeration), keeping weak
// pointers to the copies it made, which it owns as props of the layer. The props that give the
// scrollable extent (texts, filled polygons, buttons) tell it their extent through readers that
// their classes register. Script expressions and statements query and scroll it.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"
#include "props/playfield_layer.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"
#include "script/expression.h"
#include "script/statement.h"

class ClassInfo;

// How far a prop's content reaches, for the scroll limits.
struct ScrollExtent {
    enum class Kind : uint8_t {
        kText,           // top: the truncated current y; bottom: y + measured height + 4
        kFilledPolygon,  // the polygon's bounding box
        kButton,         // the button polygon's bounding box; selectable when visible, enabled
    };
    Kind kind = Kind::kText;
    int32_t top = 0;
    int32_t bottom = 0;
    bool selectable = false;
    // Texts: the extra line height less the font's point size, and the truncated initial y,
    // from which an automatic scroll step is made.
    int32_t lineAdjust = 0;
    int32_t initialTop = 0;
};

// Answers false when the prop has no extent.
using ScrollExtentReader = bool (*)(const CProp& prop, ScrollExtent& out);
// For the class and its subclasses; a later registration for the same class replaces it.
void RegisterScrollExtentReader(const ClassInfo& cls, ScrollExtentReader reader);

class CPlayfieldLayerScrolling : public CPlayfieldLayer {
    PARVEL_CLASS(CPlayfieldLayerScrolling, CPlayfieldLayer);

public:
    // The most copies an enumeration makes, whatever its expression says.
    static constexpr int32_t kMaxEnumerationCount = 1000;
    // Script passes during which the offset jumps to its target after activation.
    static constexpr int32_t kActivationSnapPasses = 5;

    CPlayfieldLayerScrolling();
    ~CPlayfieldLayerScrolling() override;

    void HandleInput(const CMessage& message) override;
    void RunScripts(float dt) override;
    void Activate() override;
    void OnShown() override;
    void OnHidden() override;
    void Draw() override;
    void DrawEditor() override;

    IRect GetClipRect() const { return IRect{m_ClipLeft, m_ClipTop, m_ClipRight, m_ClipBottom}; }
    void SetClipRect(const IRect& clip);
    const FPoint& GetScrollOffset() const { return m_ScrollOffset; }
    const FPoint& GetScrollTarget() const { return m_ScrollTarget; }
    void SetScrollTarget(const FPoint& target) { m_ScrollTarget = target; }
    int32_t GetSnapCountdown() const { return m_SnapCountdown; }
    void SetSnapCountdown(int32_t passes) { m_SnapCountdown = passes; }
    void SetEnumeration(std::unique_ptr<CExpression> count, const char* requiredName);
    uint32_t GetEnumeratedCount() const { return m_EnumeratedCount; }

    // Moves the offset toward the target; answers whether it changed anything.
    bool StepScroll();
    void ApplyScrollOffset();
    void Enumerate();
    void ClearClones();
    void CheckEnumerationCount();

    int32_t GetRemainingScrollAbove() const;
    int32_t GetRemainingScrollBelow() const;
    bool IsSelectableAbove() const;
    bool IsSelectableBelow() const;
    // The automatic step of the scroll statements: the clip height, or from the first text.
    int32_t GetAutoScrollDistance() const;

private:
    bool IsInsideClip(const IPoint& point) const;
    // The count the expression asks for, bounded.
    int32_t EvaluateEnumerationCount() const;
    template <typename Fn>
    void ForEachExtent(Fn&& fn) const;

    FPoint m_ScrollOffset;
    FPoint m_ScrollTarget;
    float m_ScrollRate = 0.3f;
    int32_t m_ClipLeft = 100;
    int32_t m_ClipRight = 300;
    int32_t m_ClipTop = 100;
    int32_t m_ClipBottom = 300;
    bool m_PressedInside = false;
    std::unique_ptr<CExpression> m_EnumerationExpression;
    DString m_RequiredName;
    DString m_VariableName;
    int32_t m_VariableBase = 0;
    uint32_t m_EnumeratedCount = 0;
    IPoint m_EnumerationOffset{0, 100};
    int32_t m_SnapCountdown = 0;
    std::vector<std::unique_ptr<PropPointer>> m_Copies;
    // The clip rectangle handed to the screen while the layer draws.
    IRect m_DrawBounds;
};

// In the current layout: the first scrolling layer when the name is empty, else the layer of
// that name (ignoring case) when it scrolls; null otherwise.
CPlayfieldLayerScrolling* FindScrollingLayer(const DString& layerName);

// The expressions and statements over a scrolling layer share "Layer To Check".
class CExpressionScrollingLayerQuery : public CExpression {
    PARVEL_CLASS(CExpressionScrollingLayerQuery, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

protected:
    // Writes the answer for the layer; without one the value keeps its initial contents.
    virtual void Answer(const CPlayfieldLayerScrolling& layer, CExpressionValue& out) = 0;
    // The value before any layer was found.
    virtual void SetInitialValue(CExpressionValue& out) = 0;

public:
    void SetLayerToCheck(const DString& name) { m_LayerToCheck = name; }

private:
    DString m_LayerToCheck;
};

#define PARVEL_SCROLLING_QUERY(Class)                                                       \
    class Class : public CExpressionScrollingLayerQuery {                                   \
        PARVEL_CLASS(Class, CExpressionScrollingLayerQuery);                                \
                                                                                            \
    protected:                                                                              \
        void Answer(const CPlayfieldLayerScrolling& layer, CExpressionValue& out) override; \
        void SetInitialValue(CExpressionValue& out) override;                               \
    }

PARVEL_SCROLLING_QUERY(CExpressionIsSelectableObjectAbove);
PARVEL_SCROLLING_QUERY(CExpressionIsSelectableObjectBelow);
PARVEL_SCROLLING_QUERY(CExpressionGetRemainingScrollDistanceAbove);
PARVEL_SCROLLING_QUERY(CExpressionGetRemainingScrollDistanceBelow);
PARVEL_SCROLLING_QUERY(CExpressionGetScrollingWindowHeight);

#undef PARVEL_SCROLLING_QUERY

// Scroll the target by "Distance To Scroll", or by the automatic step (computed once and written
// back) for 0, no further than the content reaches.
class CStatementScrollUp : public CStatement {
    PARVEL_CLASS(CStatementScrollUp, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetDistance(int32_t distance) { m_DistanceToScroll = distance; }
    void SetLayerToCheck(const DString& name) { m_LayerToCheck = name; }

private:
    DString m_LayerToCheck;
    int32_t m_DistanceToScroll = 0;
};

class CStatementScrollDown : public CStatement {
    PARVEL_CLASS(CStatementScrollDown, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetDistance(int32_t distance) { m_DistanceToScroll = distance; }
    void SetLayerToCheck(const DString& name) { m_LayerToCheck = name; }

private:
    DString m_LayerToCheck;
    int32_t m_DistanceToScroll = 0;
};

// 0 shows the top of the content, 1 its bottom.
class CStatementSetVerticalScrollPosition0to1 : public CStatement {
    PARVEL_CLASS(CStatementSetVerticalScrollPosition0to1, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_LayerToCheck;
    std::unique_ptr<CExpression> m_Position;
    bool m_ChangesInstantly = false;

public:
    void SetLayerToCheck(const DString& name) { m_LayerToCheck = name; }
    void SetPosition(std::unique_ptr<CExpression> position) { m_Position = std::move(position); }
    void SetChangesInstantly(bool instantly) { m_ChangesInstantly = instantly; }
};
