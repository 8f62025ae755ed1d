#pragma once
// The font's preview in the editor's property window: a "Preview:" row showing every code from
// 0 to 255 in a grid of 16 x 16 cells, each with the edited font's glyph on top and the window's
// own font's glyph below it for comparison. The row itself belongs to the editor, which installs
// its maker at start-up; the grid picture is drawn here.

class CFont;
class CFrame;
class CJPropertyWindow;

// Adds the row to the window's "Load" tab for the font.
using FontPreviewRowMaker = void (*)(CJPropertyWindow& window, CFont& font);
void SetFontPreviewRowMaker(FontPreviewRowMaker maker);
// Calls the installed maker; without one nothing is added.
void AddFontPreviewRow(CJPropertyWindow& window, CFont& font);

// The name of the tab the row goes on, and its caption.
inline constexpr const char* kFontPreviewTab = "Load";
inline constexpr const char* kFontPreviewCaption = "Preview:";

// Makes the grid at the default bit depth: cells as wide as the widest glyph of either font
// (codes below 20 count 0) and as high as both point sizes together; a white pixel marks each
// cell's top-left corner, the edited font's glyph is centred at the cell's top and the window
// font's glyph centred below it, each with its own font's blit type.
void DrawFontPreviewGrid(CFrame& grid, CFont& edited, CFont& windowFont);
