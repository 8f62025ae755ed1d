#pragma once

// CJWindowTabletTheme: a skin theme that dresses the toolkit's windows as the game's own tablets.
// A dialog keeps the stone texture of the windows inside a gold frame with a lapis line, under a
// lapis band that carries its title in the theme's title font; a push button is a lapis face in a
// gold rim, labelled in the theme's button fonts. Buttons with art of their own, check boxes and
// the other kinds of button, and static texts, keep the classic looks. Its objects are content of
// the skin-theme library, which owns them; the looks it makes belong to their controls.

#include <memory>

#include "app/gui/classic_theme.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"

class CFont;

// A child takes its parent's font and static texts keep their look, as under the classic theme.
class CJWindowTabletTheme : public CJWindowClassicTheme {
    PARVEL_CLASS(CJWindowTabletTheme, CJWindowClassicTheme);

public:
    // The width of the gold frame with its lapis line, and of a button's rim.
    static constexpr int kFrameWidth = 6;  // pixels
    static constexpr int kButtonRim = 2;   // pixels

    enum class ButtonState { kUp, kDown, kDisabled };

    std::unique_ptr<CButtonLook> CreateButtonLook(CJButton& button) override;
    std::unique_ptr<CDialogLook> CreateDialogLook(CJDialog& dialog) override;

    // Null where the theme names no font: the window's own font is used then.
    CFont* GetTitleFont() const;
    CFont* GetButtonFont(ButtonState state) const;
    const ColorValue& GetGold() const { return m_Gold; }
    const ColorValue& GetDarkGold() const { return m_DarkGold; }
    const ColorValue& GetLapis() const { return m_Lapis; }
    const ColorValue& GetDarkLapis() const { return m_DarkLapis; }

private:
    ListIndex m_TitleFont = 0;
    ListIndex m_ButtonFont = 0;
    ListIndex m_PressedButtonFont = 0;
    ListIndex m_DisabledButtonFont = 0;
    ColorValue m_Gold{241, 200, 75, 255};
    ColorValue m_DarkGold{110, 74, 14, 255};
    ColorValue m_Lapis{53, 99, 208, 255};
    ColorValue m_DarkLapis{27, 58, 146, 255};
};

class CTabletButtonLook final : public CButtonLook {
public:
    CTabletButtonLook(CJWindowTabletTheme& theme, CJButton& button)
        : CButtonLook(button), m_Theme(theme), m_Classic(theme, button) {}
    void Draw(COffsetClippedProxyFrame& frame) override;
    // The label's width and line height in the button font, with the margins and the rim.
    void FitToText() override;

private:
    // Only plain push buttons without art wear the tablet face.
    bool WearsTheFace() const;
    CFont* LabelFont(CJWindowTabletTheme::ButtonState state) const;

    CJWindowTabletTheme& m_Theme;
    CClassicButtonLook m_Classic;
};

class CTabletDialogLook final : public CDialogLook {
public:
    CTabletDialogLook(CJWindowTabletTheme& theme, CJDialog& dialog)
        : CDialogLook(dialog), m_Theme(theme) {}
    // The stone, and the title band with its title.
    void DrawBackground(COffsetClippedProxyFrame& frame) override;
    // The frame, over the edges of the children.
    void DrawForeground(COffsetClippedProxyFrame& frame) override;
    // The frame's width without a title; with one, the band under it as well.
    [[nodiscard]] int GetTitleBarHeight() override;
    // The title font.
    [[nodiscard]] CFont* GetFont() override;

private:
    CJWindowTabletTheme& m_Theme;
};
