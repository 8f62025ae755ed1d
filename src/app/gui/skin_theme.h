#pragma once

// CSkinTheme: what a window asks of its theme. Every window carries one (not owned): it
// initialises the window (the classic theme gives a child its parent's font), may give it a
// background texture, and makes the look objects that buttons, static texts and dialogs draw
// with. Themes are reflected objects: the classic theme, which every window without an inherited
// theme takes, and those of the skin-theme library, which outlive all windows.

#include <memory>

#include "objects/reflection/object.h"

class CFrame;
class CJWindow;
class CJButton;
class CJStaticText;
class CJDialog;
class CButtonLook;
class CStaticTextLook;
class CDialogLook;
template <typename T>
class ObjectLibraryOf;

class CSkinTheme : public CObject {
    PARVEL_CLASS(CSkinTheme, CObject);

public:
    // Called while the window is being built: after its colours, before its margins and title.
    virtual void InitWindow(CJWindow& window, CJWindow* parent) = 0;
    // Null lets the window use the standard textures.
    virtual CFrame* GetWindowTexture(const CJWindow& /*window*/) { return nullptr; }
    // Null when the look cannot be made.
    virtual std::unique_ptr<CButtonLook> CreateButtonLook(CJButton& button) = 0;
    virtual std::unique_ptr<CStaticTextLook> CreateStaticTextLook(CJStaticText& text) = 0;
    virtual std::unique_ptr<CDialogLook> CreateDialogLook(CJDialog& dialog) = 0;
};

// The class the classic theme is made of; made by name through the class registry, so the
// toolkit's base window does not depend on the looks.
inline constexpr const char* kClassicThemeClassName = "CJWindowClassicTheme";

// The classic theme, made on first call and kept until process exit; null while no class of
// that name is registered.
CSkinTheme* GetClassicTheme();
// The theme of windows that inherit none: the classic theme, fixed by the first such window.
CSkinTheme* GetDefaultSkinTheme();
// The library of themes that windows can be hosted under by name or index: the skin-theme
// library (skin_theme_library.h) unless another was set; null only when null was set.
ObjectLibraryOf<CSkinTheme>* GetSkinThemeLibrary();
void SetSkinThemeLibrary(ObjectLibraryOf<CSkinTheme>* library);
