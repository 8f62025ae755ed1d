#include "app/gui/toolkit_shell.h"

#include <memory>

#include "app/gui/screen_window.h"
#include "app/shell_services.h"
#include "frames/frame.h"
#include "shapes/fonts/font.h"

namespace {

class ToolkitShellGui final : public ShellGui {
public:
    void SetDefaultFont(CFont* font) override { SetDefaultGuiFont(font); }
    void SetFrameLibraries(ObjectLibraryBase* icons, ObjectLibraryBase* textures) override {
        SetGuiFrameLibraries(icons, textures);
    }
    std::unique_ptr<ShellRootWindow> CreateScreenWindow(CFrame* target, CFont* font) override {
        return std::make_unique<CScreenWindow>(target, font);
    }
    int GetPointSize(CFont* font) override {
        return font ? static_cast<int>(font->GetPointSize()) : 0;
    }
    int GetCharacterWidth(CFont* font, char character) override {
        return font ? static_cast<int>(font->GetCharWidth(static_cast<unsigned char>(character)))
                    : 0;
    }
    void FillRect(CFrame& target, const IRect& rect, ColorValue colour) override {
        target.FillRect(rect, colour);
    }
    void DrawCentredText(CFrame& target, CFont* font, IntPoint at, std::string_view text) override {
        if (font)
            font->DrawText(target, at.x, at.y, DString(text), kAlignCenter);
    }
};

}  // namespace

void InstallWindowToolkit() {
    (void)SetShellGui(std::make_unique<ToolkitShellGui>());
}
