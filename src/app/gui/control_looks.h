#pragma once

// The look objects through which a theme draws controls. A control asks its window's theme for
// its look once, while it is built, and owns it; a null look leaves the control to its plain
// drawing. A look points at the control it draws (not owned), which outlives it. The classic
// theme's looks and those of the skin themes implement these.

class COffsetClippedProxyFrame;
class CFont;
class CJButton;
class CJStaticText;
class CJDialog;

class CWindowLook {
public:
    CWindowLook() = default;
    virtual ~CWindowLook() = default;
    CWindowLook(const CWindowLook&) = delete;
    CWindowLook& operator=(const CWindowLook&) = delete;
    // A query of the look's own (buttons forward theirs here); every look answers false.
    virtual bool Query(int /*what*/) { return false; }
};

class CButtonLook : public CWindowLook {
public:
    explicit CButtonLook(CJButton& button) : m_Button(button) {}
    // Called before the button draws as a window.
    virtual void Draw(COffsetClippedProxyFrame& frame) = 0;
    // Sizes the button to its title.
    virtual void FitToText() = 0;
    [[nodiscard]] CJButton& GetButton() const { return m_Button; }

private:
    CJButton& m_Button;
};

class CStaticTextLook : public CWindowLook {
public:
    explicit CStaticTextLook(CJStaticText& text) : m_Text(text) {}
    [[nodiscard]] CJStaticText& GetStaticText() const { return m_Text; }

private:
    CJStaticText& m_Text;
};

class CDialogLook : public CWindowLook {
public:
    explicit CDialogLook(CJDialog& dialog) : m_Dialog(dialog) {}
    virtual void DrawBackground(COffsetClippedProxyFrame& frame) = 0;
    virtual void DrawForeground(COffsetClippedProxyFrame& frame) = 0;
    [[nodiscard]] virtual int GetTitleBarHeight() = 0;
    // The dialog's own font.
    [[nodiscard]] virtual CFont* GetFont();
    [[nodiscard]] CJDialog& GetDialog() const { return m_Dialog; }

private:
    CJDialog& m_Dialog;
};
