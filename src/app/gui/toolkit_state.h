#pragma once

// The state that all windows of the toolkit share: the default font and theme, the frame
// libraries, the window textures, bevel colours and remap tables, the cursor table, the
// keyboard-focus flag, the settings file and the windows waiting to be freed. Plain process-wide
// values, set once at start-up or by the first window; main thread only. Private to the toolkit.

#include <array>
#include <cstdint>
#include <vector>

#include "app/gui/window.h"
#include "foundation/strings/dstring.h"
#include "pixels/color_value.h"
#include "pixels/palette.h"

struct ToolkitState {
    CFont* defaultFont = nullptr;
    CSkinTheme* defaultTheme = nullptr;
    ObjectLibraryBase* iconLibrary = nullptr;
    ObjectLibraryBase* textureLibrary = nullptr;
    bool keyboardFocusVisible = false;
    bool flushed = false;
    std::array<CSequence*, kGuiCursorCount> cursors{};

    bool drawingStateBuilt = false;
    std::array<CFrame*, 4> textures{};
    std::array<ColorValue, 4> bevel;
    // Grey levels 40, 80, 200 and 245, for 8-bit screens.
    std::array<Palette, 4> greyRemaps;
    bool greyRemapsBuilt = false;

    DString settingsFile;
    int rememberedTextMargin = 0;
    bool textMarginRemembered = false;

    int dispatchDepth = 0;
    std::vector<CJWindow*> doomed;
    std::vector<WindowLink*> links;
};

ToolkitState& GetToolkitState();

// With the first window after the frame libraries are set: textures, bevel colours and the 8-bit
// remap tables.
void BuildWindowDrawingState();
// The remap table of a grey level for 8-bit screens.
enum class GreyLevel { Darkest, Dark, Light, Lightest };
const Palette& GetGreyRemap(GreyLevel level);
