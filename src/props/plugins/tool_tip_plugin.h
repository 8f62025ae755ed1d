#pragma once
// The tool-tip plug-in of a prop: a text shown near the prop once the mouse has rested on it for
// a while, in one look while the prop is usable and in another while it is a disabled button.
// It lives in the prop's "Tool Tip" dynamic property, which owns it; the editor attaches it.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "objects/reflection/object.h"

class CExpression;
class CFont;
class CProp;
class ObjectProperty;

class CPropPluginToolTip : public CObject {
    PARVEL_CLASS(CPropPluginToolTip, CObject);

public:
    // "Max Text Width" without a limit: one line of text. Files name it "No Limit" and old ones
    // wrote -1.
    static constexpr uint32_t kNoWidthLimit = 0xFFFFFFFF;
    // The size a tip has before it was first measured.
    static constexpr int32_t kUnmeasuredSize = 64;

    CPropPluginToolTip();
    ~CPropPluginToolTip() override;
    CPropPluginToolTip(const CPropPluginToolTip&) = delete;
    CPropPluginToolTip& operator=(const CPropPluginToolTip&) = delete;

    // Marks the tip's old and new areas and times the mouse's rest on the prop.
    void Update(CProp& prop, float dt);
    void Draw(CProp& prop);
    // Re-runs Draw, in play mode, marking only what it would cover.
    void MarkDrawAreaDirty(CProp& prop);

    float GetHoverTimer() const { return m_HoverTimer; }
    void SetHoverTimer(float seconds) { m_HoverTimer = seconds; }
    float GetHoverTime() const { return m_HoverTime; }
    int32_t GetMeasuredWidth() const { return m_MeasuredWidth; }
    int32_t GetMeasuredHeight() const { return m_MeasuredHeight; }

private:
    struct Look {
        CFont* font;
        DString text;
        FloatPoint offset;
    };
    // The look of the prop's state, its text with the line breaks made.
    Look ChooseLook(CProp& prop);
    void Measure(CFont& font, const DString& text);

    LocalizedText m_DisplayText;
    ListIndex m_Font = 0;
    FloatPoint m_Offset;
    int32_t m_MeasuredWidth = kUnmeasuredSize;
    int32_t m_MeasuredHeight = kUnmeasuredSize;
    uint32_t m_MaxTextWidth = kNoWidthLimit;
    int32_t m_ExtraLineHeight = 2;
    std::unique_ptr<CExpression> m_AdditionalText;
    ListIndex m_Justification = 0;
    bool m_PrintForHelpSystem = false;
    int32_t m_HelpTopMargin = 0;
    float m_HoverTime = 0.4f;
    DString m_DisabledDisplayText;
    ListIndex m_DisabledFont = 0;
    FloatPoint m_DisabledOffset;
    std::unique_ptr<CExpression> m_DisabledAdditionalText;
    float m_HoverTimer = 0;
};

// What the tip hands to the in-game help display when it prints in the help style.
struct HelpTextRequest {
    CFont* font;
    int32_t x;
    int32_t y;
    const DString* text;
    uint32_t maxWidth;  // kNoWidthLimit: one line
    int32_t extraLineHeight;
    uint32_t justification;
    int32_t topMargin;
};

// The interface props above this folder answer these: whether a prop shows its disabled tip (a
// button that is invisible or disabled), and the help display's printing. Without them no prop
// is disabled and help-style tips draw nothing.
using DisabledToolTipQuery = bool (*)(const CProp& prop);
using HelpTextPrinter = bool (*)(const HelpTextRequest& request);
void SetDisabledToolTipQuery(DisabledToolTipQuery query);
void SetHelpTextPrinter(HelpTextPrinter printer);
HelpTextPrinter GetHelpTextPrinter();

const ObjectProperty& GetToolTipProperty();
CPropPluginToolTip* GetPropToolTip(const CProp& prop);
// Takes the tip (null removes the prop's tip).
void SetPropToolTip(CProp& prop, std::unique_ptr<CPropPluginToolTip> tip);
