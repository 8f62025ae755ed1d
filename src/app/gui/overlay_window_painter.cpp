#include "app/gui/overlay_window_painter.h"

#include <memory>

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "app/gui/skin_theme.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/libraries/object_library.h"

namespace {

// The host of one drawing: a parentless window under the theme, holding the window drawn.
std::unique_ptr<CJThemedWindow> MakeHost(ListIndex skinTheme) {
    return std::make_unique<CJThemedWindow>(static_cast<int>(skinTheme));
}

// Draws the window, already placed at (0, 0) in its host, in its own coordinates.
void DrawInOwnCoordinates(CFrameInterface& target, CJWindow& window) {
    COffsetClippedProxyFrame proxy(&target);
    window.SetUpContentProxy(proxy);
    window.Draw(proxy);
}

// The first window loads the window textures, so none is built before the application has set
// up its GUI (the default font comes with it); until then the overlays keep their stand-in.
bool IsGuiSetUp() {
    return GetDefaultGuiFont() != nullptr;
}

}  // namespace

void ToolkitOverlayPainter::DrawDialog(CFrameInterface& target, ListIndex skinTheme,
                                       const DString& title, IntPoint size) {
    if (!IsGuiSetUp()) {
        OverlayWindowPainter::DrawDialog(target, skinTheme, title, size);
        return;
    }
    const std::unique_ptr<CJThemedWindow> host = MakeHost(skinTheme);
    host->SetSize(size.x, size.y);
    auto* dialog = new CJDialog(host.get(), title);
    host->AddChild(dialog, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    dialog->SetRect(IRect{0, 0, size.x, size.y});
    DrawInOwnCoordinates(target, *dialog);
}

IntPoint ToolkitOverlayPainter::GetButtonSize(ListIndex skinTheme, const DString& title) {
    if (!IsGuiSetUp())
        return OverlayWindowPainter::GetButtonSize(skinTheme, title);
    const std::unique_ptr<CJThemedWindow> host = MakeHost(skinTheme);
    const CJButton button(host.get(), title);
    return IntPoint{button.GetWidth(), button.GetHeight()};
}

void ToolkitOverlayPainter::DrawButton(CFrameInterface& target, ListIndex skinTheme,
                                       const DString& title) {
    if (!IsGuiSetUp()) {
        OverlayWindowPainter::DrawButton(target, skinTheme, title);
        return;
    }
    const std::unique_ptr<CJThemedWindow> host = MakeHost(skinTheme);
    auto* button = new CJButton(host.get(), title);
    host->SetSize(button->GetWidth(), button->GetHeight());
    host->AddChild(button, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    button->SetPosition(0, 0);
    DrawInOwnCoordinates(target, *button);
}

void InstallOverlayWindowPainter() {
    static ToolkitOverlayPainter s_Painter;
    SetOverlayWindowPainter(&s_Painter);
    if (ObjectLibraryOf<CSkinTheme>* library = GetSkinThemeLibrary())
        SetOverlaySkinThemeList(library);
}
