#pragma once
// CPropText shows a line or a block of text on a screen: a fixed, translated text, or what a
// script expression yields each frame, in a font of the font library, justified on the prop's
// position, optionally limited to a width (wrapped or clipped), over a coloured rectangle, hidden
// while a condition holds, or printed in the look of the in-game help. It remembers the last text
// and its measured size, and marks the old and the new extent dirty whenever what it shows
// changes, because the screen redraws only dirty areas. The layer owns it.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "pixels/color_value.h"
#include "props/interface/text_drawing.h"
#include "props/prop.h"

class CExpression;
class CFont;

class CPropText : public CProp {
    PARVEL_CLASS(CPropText, CProp);

public:
    // What a text measures before it was first drawn.
    static constexpr std::int32_t kInitialMeasure = 64;

    CPropText();
    ~CPropText() override;

    void AfterRead(PointerVisitor* fixUp) override;
    // Only marks the area: the script is not restarted.
    void Activate() override;
    void Update(float dt) override;
    // While the area is only marked, the background and the last text are marked whether they
    // show or not.
    void Draw() override;
    void DrawEditor() override;
    bool HitTestEditorPoint(const IPoint& point) const override;
    bool IsRecordedForGhost() const override { return false; }

    // True without "Invisible If", else while it is not true.
    bool IsVisible() const;
    // The editor rectangle around the measured text.
    void GetBounds(IRect& out) const;
    void DrawBackground();
    // Measures the text and draws it; "<br>" in any letter case breaks the line.
    void DrawTextAt(const DString& text);

    const DString& GetCurrentText() const { return m_CurrentText; }
    std::int32_t GetMeasuredWidth() const { return m_MeasuredWidth; }
    std::int32_t GetMeasuredHeight() const { return m_MeasuredHeight; }
    // "Extra Line Height" less the font's point size, from which scrolling steps are made.
    std::int32_t GetLineAdjust() const;
    void SetDisplayText(const DString& source);
    void SetScriptedText(std::unique_ptr<CExpression> expression);
    void SetInvisibleIf(std::unique_ptr<CExpression> expression);
    void SetFont(ListIndex font) { m_Font = font; }
    void SetJustification(std::uint32_t justification) { m_Justification = justification; }
    void SetMaxTextWidth(std::int32_t width) { m_MaxTextWidth = width; }
    void SetAllowTextWrapping(bool wrap) { m_AllowTextWrapping = wrap; }
    void SetPrintForHelpSystem(bool help) { m_PrintForHelpSystem = help; }
    void SetDrawBackground(bool draw) { m_DrawBackgroundPoly = draw; }

private:
    // The prop's name stands in for an empty text when nothing else gives one.
    void UseNameAsDefaultText();
    // The text the prop shows now: the scripted one, else the translated display text.
    DString EvaluateText() const;
    CFont* GetFont() const;
    // What decides where the glyphs of a drawn text reach on the screen.
    struct ReachKey {
        DString text;
        const CFont* font = nullptr;
        std::uint32_t glyphGeneration = 0;
        std::uint32_t pointSize = 0;
        std::int32_t lineHeight = 0;
        const void* blitType = nullptr;
        const void* screen = nullptr;
        const void* pixels = nullptr;
        IRect screenRect{};
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t limit = 0;
        std::int32_t height = 0;
        std::uint32_t justification = 0;
        bool wrapping = false;

        bool Matches(const ReachKey& other) const;
    };
    // Draws the glyphs of the shown text, or leaves them out where every one of them would
    // change nothing on the screen: where they reached when last drawn the same way, the
    // screen draws only dirty runs, marks nothing and has none there.
    void DrawGlyphs(CFrame& screen, CFont& font, std::int32_t x, std::int32_t y,
                    const DString& shown);

    LocalizedText m_DisplayText;
    ListIndex m_Font = 0;
    std::unique_ptr<CExpression> m_ScriptedText;
    ListIndex m_Justification = 0;
    std::int32_t m_MaxTextWidth = kNoTextWidthLimit;
    bool m_AllowTextWrapping = true;
    std::int32_t m_ExtraLineHeight = 2;
    bool m_PrintForHelpSystem = false;
    std::int32_t m_HelpSystemTopMargin = 0;
    std::unique_ptr<CExpression> m_InvisibleIf;
    bool m_DrawBackgroundPoly = false;
    ColorValue m_BackgroundPolyColor{80, 0, 0, 100};
    std::int32_t m_BackgroundPolyWidth = 1107;
    std::int32_t m_AdjustBackgroundTop = 10;
    std::int32_t m_AdjustBackgroundBottom = 10;

    DString m_CurrentText;
    bool m_LastVisible = true;
    std::int32_t m_MeasuredWidth = kInitialMeasure;
    std::int32_t m_MeasuredHeight = kInitialMeasure;
    // The last text drawn as given, as shown (line breaks in place of the tag), and its width in
    // the font and glyphs it was measured with.
    DString m_ShownSource;
    DString m_Shown;
    bool m_ShownKnown = false;
    const CFont* m_ShownWidthFont = nullptr;
    std::uint32_t m_ShownWidthGeneration = 0;
    std::int32_t m_ShownWidth = 0;
    // Where the glyphs reached when last drawn, in the screen's pixels, if known.
    ReachKey m_ReachKey;
    IRect m_Reach{};
    bool m_ReachKnown = false;
};
