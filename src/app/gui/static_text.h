#pragma once

// CJStaticText: a label that sizes itself to its text, wraps and aligns it, shows the whole text
// as a tool tip when it is cut off, and takes the shortcut letter for the control after it. Its
// text is the window title. Owned by its parent like every window.

#include <memory>

#include "app/gui/control_looks.h"
#include "app/gui/window.h"

class CJStaticText : public CJWindow {
public:
    explicit CJStaticText(CJWindow* parent);
    CJStaticText(CJWindow* parent, const char* text);
    CJStaticText(CJWindow* parent, const DString& text);

    void Draw(COffsetClippedProxyFrame& frame) override;
    // Stores the text and, with auto-size, fits the size to it (a single line only grows).
    void SetTitle(const DString& text) override;
    using CJWindow::SetTitle;
    // Refits from nothing, so that a single line also shrinks.
    void SetFont(CFont* font) override;
    bool ShowToolTip(IntPoint point) override;
    // True when the next sibling is a tab stop that takes no letter itself.
    bool WantsShortcutLetter() const override;

    virtual void SetAlignment(int alignment) { m_Alignment = alignment; }
    virtual void SetTitleNoFit(const DString& text) { CJWindow::SetTitle(text); }
    virtual void SetFontNoFit(CFont* font) { CJWindow::SetFont(font); }

    // -1: no wrapping, no height limit.
    void SetWrap(int wrapWidth, int maximumHeight);
    void SetAlignmentAndFit(int alignment);
    // Passed to the font's boxed text: the justification and margins of the first line, then
    // those of the other lines.
    void SetBoxOptions(int firstJustification, int firstLeftMargin);
    void SetBoxOption3(int firstRightMargin);
    void SetBoxOptions45(int otherJustification, int otherLeftMargin);
    void SetToolTip(const DString& text, int option, int tipOverText);
    void SetAutoSize(bool autoSize) { m_AutoSize = autoSize; }
    bool IsMultiLine() const { return m_MultiLine; }
    int GetAlignment() const { return m_Alignment; }

private:
    void Construct(const DString& text);
    void Fit();
    void Refit();
    bool IsCutOff();
    int AlignedX() const;

    DString m_ToolTip;
    int m_ToolTipOption = 1;
    int m_TipOverText = 0;
    bool m_MultiLine = false;
    bool m_AutoSize = true;
    int m_WrapWidth = -1;
    int m_MaximumHeight = -1;
    int m_Alignment = 0;
    int m_BoxOptions[5] = {};
    std::unique_ptr<CStaticTextLook> m_Look;
};
