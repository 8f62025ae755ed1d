#pragma once

// The look objects through which a theme draws controls. A control asks its window's theme for
// its look once, while it is built, and owns it; a null look leaves the control to its plain
// drawing. The classic theme's looks and those of the skin themes implement these.

class COffsetClippedProxyFrame;
class CFont;

class CButtonLook {
public:
    virtual ~CButtonLook() = default;
    // Called before the button draws as a window.
    virtual void Draw(COffsetClippedProxyFrame& frame) = 0;
    // Sizes the button to its title.
    virtual void FitToText() = 0;
    // A query of the look's own; the classic look answers false.
    virtual bool Query(int /*what*/) { return false; }
};

class CStaticTextLook {
public:
    virtual ~CStaticTextLook() = default;
};

class CDialogLook {
public:
    virtual ~CDialogLook() = default;
    virtual void DrawBackground(COffsetClippedProxyFrame& frame) = 0;
    virtual void DrawForeground(COffsetClippedProxyFrame& frame) = 0;
    virtual int GetTitleBarHeight() = 0;
    virtual CFont* GetFont() = 0;
};
