/*
 * Shows a text beside a prop once the mouse has stayed over it long enough, and marks the screen
 * areas that text covers. Update drives it: it marks the tip at the prop's old and current
 * positions by running Draw through MarkDrawAreaDirty, then advances or resets the hover timer
 * that Draw tests. Draw takes font, text and offset from ChooseLook, measures, then prints to the
 * screen frame or through the installed help printer. The query and the printer are shared by all
 * tips.
 */
#include "props/plugins/tool_tip_plugin.h"

#include <algorithm>

#include "app/input_state.h"
#include "foundation/strings/dstring.h"
#include "frames/frame.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "script/expression.h"
#include "script/expression_value.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

// The widest tip that wraps, in pixels.
constexpr uint32_t kWidestWrappedTip = 600;
constexpr const char* kDisplayTextHelp =
    "This text will be show if set.\n If not the name will be shown.\n You can use <br> to "
    "insert a line break.";

const ObjectProperty* ToolTipProperty = nullptr;
DisabledToolTipQuery DisabledQuery = nullptr;
HelpTextPrinter HelpPrinter = nullptr;

// An index at or past the library's count gives null, and Draw then shows nothing.
CFont* FontAt(ListIndex index) {
    CFontLibrary& library = GetFontLibrary();
    return index < library.GetCount() ? library.GetByIndex(index) : nullptr;
}

// Every "<br>", in any case, becomes a line feed.
DString WithLineBreaks(const DString& text) {
    static constexpr const char* kBreak = "<br>";
    static constexpr int kBreakLength = 4;
    DString result;
    const char* start = text.CStr();
    const char* scan = start;
    // The characters from start up to scan are not yet copied. With one letter before a break, the
    // match at index 1 copies that letter, adds the line feed and moves both pointers to 5; the
    // copy after the loop takes the rest.
    while (*scan != '\0') {
        if (DString(scan, kBreakLength).CompareNoCase(kBreak) == 0) {
            result += DString(start, static_cast<int>(scan - start));
            result += "\n";
            scan += kBreakLength;
            start = scan;
            continue;
        }
        ++scan;
    }
    result += DString(start, static_cast<int>(scan - start));
    return result;
}

int32_t TallestGlyphHeight(CFont& font, const DString& text) {
    uint32_t tallest = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (const CFrame* glyph = font.GetGlyph(text.GetAt(i)))
            tallest = std::max(tallest, glyph->GetHeight());
    }
    return static_cast<int32_t>(tallest);
}

}  // namespace

// The defaults match the member initialisers in the header, such as 2 for the extra line height
// and 0.4 for the hover time; change both together.
PARVEL_REGISTER(CPropPluginToolTip, 1.0f) {
    r.Category("UI");
    r.String<&Self::m_DisplayText>("Normal/Display Text").Help(kDisplayTextHelp);
    r.Object<&Self::m_AdditionalText>("Normal/Additional Text");
    r.ListItem<&Self::m_Font>("Normal/Font", GetFontLibrary);
    r.FloatPoint<&Self::m_Offset>("Normal/Offset Position").Default(0, 0);
    r.String<&Self::m_DisabledDisplayText>("Disabled/Disabled Display Text").Help(kDisplayTextHelp);
    r.Object<&Self::m_DisabledAdditionalText>("Disabled/Disabled Additional Text");
    r.ListItem<&Self::m_DisabledFont>("Disabled/Disabled Font", GetFontLibrary);
    r.FloatPoint<&Self::m_DisabledOffset>("Disabled/Disabled Offset Position").Default(0, 0);
    r.ListItem<&Self::m_Justification>("Text Justification", &JustificationList());
    r.Enum<&Self::m_MaxTextWidth>("Max Text Width")
        .Default(kNoWidthLimit)
        .Range(0, kWidestWrappedTip)
        .Units("Pixels")
        .Named(kNoWidthLimit, "No Limit");
    r.Int<&Self::m_ExtraLineHeight>("Extra Line Height").Default(2).Units("Pixels");
    r.Bool<&Self::m_PrintForHelpSystem>("Print For Help System")
        .Default(false)
        .Help("Use the printing style common to all text for the in game help.");
    r.Int<&Self::m_HelpTopMargin>("Help System Top Margin").Default(0);
    r.Float<&Self::m_HoverTime>("Hover Time").Default(0.4f).Units("seconds");
}

CPropPluginToolTip::CPropPluginToolTip() = default;
CPropPluginToolTip::~CPropPluginToolTip() = default;

void CPropPluginToolTip::Update(CProp& prop, float dt) {
    FloatPoint current;
    FloatPoint old;
    prop.GetCurrentPosition(current);
    prop.GetPositionF(old);
    // Draw places the tip from the current position, so marking the old area means moving the prop
    // back for a moment. The current position must be restored before the second mark.
    if (current.x != old.x || current.y != old.y) {
        prop.SetCurrentPosition(old);
        MarkDrawAreaDirty(prop);
        prop.SetCurrentPosition(current);
    }
    MarkDrawAreaDirty(prop);
    // The timer changes only after the marking. Were it reset to 0 first, a tip about to vanish
    // would fail Draw's hover test and its area would stay unmarked.
    if (prop.HitTestEditorPoint(CInputState::Get().GetMousePosition()))
        m_HoverTimer += dt;
    else
        m_HoverTimer = 0;
}

void CPropPluginToolTip::MarkDrawAreaDirty(CProp& prop) {
    CProp::MarkAreaOf([&] { Draw(prop); });
}

CPropPluginToolTip::Look CPropPluginToolTip::ChooseLook(CProp& prop) {
    const bool disabled = DisabledQuery != nullptr && DisabledQuery(prop);
    Look look{FontAt(disabled ? m_DisabledFont : m_Font),
              disabled ? m_DisabledDisplayText : m_DisplayText.GetText(),
              disabled ? m_DisabledOffset : m_Offset};
    // An expression replaces the display text instead of adding to it, so one that yields an empty
    // string hides the tip even when a display text is set.
    if (CExpression* additional =
            disabled ? m_DisabledAdditionalText.get() : m_AdditionalText.get()) {
        CExpressionValue value;
        CExpression::EvaluateImmediately(additional, value, &prop, 0);
        look.text = value.GetString();
    }
    // Done last, so that break marks in an expression's result are converted too.
    look.text = WithLineBreaks(look.text);
    return look;
}

// Wrapped text is measured with the same width, spacing and justification that Draw prints with;
// keep the two in step.
void CPropPluginToolTip::Measure(CFont& font, const DString& text) {
    if (m_MaxTextWidth != kNoWidthLimit) {
        TextBoxLayout layout;
        layout.width = m_MaxTextWidth;
        layout.spacing = static_cast<uint32_t>(m_ExtraLineHeight);
        layout.firstJustification = layout.otherJustification = m_Justification;
        m_MeasuredWidth = font.GetWrappedTextWidth(text, layout);
        m_MeasuredHeight = font.GetWrappedTextHeight(text, layout);
        return;
    }
    m_MeasuredWidth = static_cast<int32_t>(font.GetTextWidth(text));
    m_MeasuredHeight = TallestGlyphHeight(font, text);
}

void CPropPluginToolTip::Draw(CProp& prop) {
    // A hover time of 0 shows the tip even with the mouse elsewhere, because a timer of 0 is not
    // below it.
    if (m_HoverTimer < m_HoverTime)
        return;
    Look look = ChooseLook(prop);
    if (look.text.IsEmpty() || look.font == nullptr)
        return;
    Measure(*look.font, look.text);
    FloatPoint at;
    prop.GetCurrentPosition(at);
    // The cast cuts toward zero: 10.5 + 4.25 = 14.75 lands on 14.
    const int32_t x = static_cast<int32_t>(at.x + look.offset.x);
    const int32_t y = static_cast<int32_t>(at.y + look.offset.y);
    if (m_PrintForHelpSystem) {
        // The request points at the local look.text, so a printer must not keep that pointer after
        // it returns. Help mode ends here with or without a printer and does not fall back to the
        // screen frame.
        if (HelpPrinter != nullptr)
            (void)HelpPrinter(HelpTextRequest{look.font, x, y, &look.text, m_MaxTextWidth,
                                              m_ExtraLineHeight, m_Justification, m_HelpTopMargin});
        return;
    }
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    if (m_MaxTextWidth != kNoWidthLimit)
        look.font->DrawWrappedText(screen, x, y, look.text, m_MaxTextWidth,
                                   static_cast<uint32_t>(m_ExtraLineHeight), m_Justification);
    else
        look.font->DrawText(*screen, x, y, look.text, m_Justification);
}

void SetDisabledToolTipQuery(DisabledToolTipQuery query) {
    DisabledQuery = query;
}

void SetHelpTextPrinter(HelpTextPrinter printer) {
    HelpPrinter = printer;
}

HelpTextPrinter GetHelpTextPrinter() {
    return HelpPrinter;
}

const ObjectProperty& GetToolTipProperty() {
    return AdoptPluginProperty(ToolTipProperty, "Tool Tip", CPropPluginToolTip::SGetClassInfo());
}

// The cast has no run-time check and relies on the property being made with this class's info. The
// caller only borrows the tip.
CPropPluginToolTip* GetPropToolTip(const CProp& prop) {
    return static_cast<CPropPluginToolTip*>(GetToolTipProperty().GetDynamicObject(prop));
}

void SetPropToolTip(CProp& prop, std::unique_ptr<CPropPluginToolTip> tip) {
    GetToolTipProperty().SetDynamicObject(prop, std::move(tip));
}
