/*
 * Connects the shell to the window toolkit: an adapter behind the ShellGui interface forwards each
 * call to a toolkit function or creates the screen window, and InstallWindowToolkit registers it.
 */
#include "app/gui/toolkit_shell.h"

#include <memory>

#include "app/gui/overlay_window_painter.h"
#include "app/gui/screen_window.h"
#include "app/shell_services.h"
#include "frames/frame.h"

namespace {

class ToolkitShellGui final : public ShellGui {
public:
    void SetDefaultFont(CFont* font) override { SetDefaultGuiFont(font); }
    void SetFrameLibraries(ObjectLibraryBase* icons, ObjectLibraryBase* textures) override {
        SetGuiFrameLibraries(icons, textures);
    }
    // The leading :: in the body is needed, because this method's name hides the free function.
    void SetWindowSettingsFile(const std::string& path) override {
        ::SetWindowSettingsFile(DString(path.c_str()));
    }
    std::unique_ptr<ShellRootWindow> CreateScreenWindow(CFrame* target, CFont* font) override {
        return std::make_unique<CScreenWindow>(target, font);
    }
};

}  // namespace

void InstallWindowToolkit() {
    (void)SetShellGui(std::make_unique<ToolkitShellGui>());
    InstallOverlayWindowPainter();
}
