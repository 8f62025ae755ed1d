#pragma once

// CJWindowClassicTheme: the toolkit's own theme and the default of every window that inherits
// none. A child takes its parent's font; windows use the standard textures; buttons get a face
// of the window texture with their art, title and a bevel that sinks while they are down;
// dialogs get the texture, a raised frame and, with a title, a title bar over an etched line.
// The theme is a process-wide singleton (GetClassicTheme); the looks it makes belong to their
// controls.

#include <memory>

#include "app/gui/control_looks.h"
#include "app/gui/skin_theme.h"

class CJWindowClassicTheme : public CSkinTheme {
    PARVEL_CLASS(CJWindowClassicTheme, CSkinTheme);

public:
    void InitWindow(CJWindow& window, CJWindow* parent) override;
    std::unique_ptr<CButtonLook> CreateButtonLook(CJButton& button) override;
    std::unique_ptr<CStaticTextLook> CreateStaticTextLook(CJStaticText& text) override;
    std::unique_ptr<CDialogLook> CreateDialogLook(CJDialog& dialog) override;
};

class CClassicButtonLook final : public CButtonLook {
public:
    CClassicButtonLook(CSkinTheme& theme, CJButton& button) : CButtonLook(button), m_Theme(theme) {}
    void Draw(COffsetClippedProxyFrame& frame) override;
    // The title's width ("XXX" when empty) and the font's line height, plus the margins.
    void FitToText() override;
    [[nodiscard]] CSkinTheme& GetTheme() const { return m_Theme; }

private:
    void DrawFace(COffsetClippedProxyFrame& frame, int down);
    void DrawArt(COffsetClippedProxyFrame& frame, int down);
    void DrawTitle(COffsetClippedProxyFrame& frame, int down);

    CSkinTheme& m_Theme;
};

// Static texts draw themselves; the classic look adds nothing.
class CClassicStaticTextLook final : public CStaticTextLook {
public:
    CClassicStaticTextLook(CSkinTheme& theme, CJStaticText& text)
        : CStaticTextLook(text), m_Theme(theme) {}
    [[nodiscard]] CSkinTheme& GetTheme() const { return m_Theme; }

private:
    CSkinTheme& m_Theme;
};

class CClassicDialogLook final : public CDialogLook {
public:
    CClassicDialogLook(CSkinTheme& theme, CJDialog& dialog) : CDialogLook(dialog), m_Theme(theme) {}
    void DrawBackground(COffsetClippedProxyFrame& frame) override;
    void DrawForeground(COffsetClippedProxyFrame& /*frame*/) override {}
    // 0 without a title.
    [[nodiscard]] int GetTitleBarHeight() override;
    [[nodiscard]] CSkinTheme& GetTheme() const { return m_Theme; }

private:
    void DrawTitleBar(COffsetClippedProxyFrame& frame, int fontHeight);

    CSkinTheme& m_Theme;
};
