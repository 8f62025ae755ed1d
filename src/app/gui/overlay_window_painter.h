#pragma once

// The toolkit's painter of the frame overlays' windows and buttons: a dialog or push button made
// for one drawing under a window hosted by the chosen skin theme (the default theme when the
// library has no such theme), drawn in its own coordinates and destroyed again. Installed with
// the toolkit; it holds no state between drawings. Before the application has set up its GUI it
// draws the overlays' stand-in, so that no window is built before the window textures can load.

#include "app/overlays/frame_overlay.h"

class ToolkitOverlayPainter final : public OverlayWindowPainter {
public:
    void DrawDialog(CFrameInterface& target, ListIndex skinTheme, const DString& title,
                    IntPoint size) override;
    IntPoint GetButtonSize(ListIndex skinTheme, const DString& title) override;
    void DrawButton(CFrameInterface& target, ListIndex skinTheme, const DString& title) override;
};

// Makes the painter the overlays' and hands them the skin-theme library's list when it exists.
void InstallOverlayWindowPainter();
