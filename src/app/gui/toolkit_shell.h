#pragma once

// The window toolkit's side of the application shell: the default font and frame libraries that
// SetUpGui hands over, and the screen window the application owns.
// The start-up installs it once, before the application sets up its GUI; it also becomes the
// painter of the frame overlays' windows and buttons.

void InstallWindowToolkit();
