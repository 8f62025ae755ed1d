#pragma once

// The window toolkit's side of the application shell: the default font and frame libraries that
// SetUpGui hands over, the screen window the application owns, and the text of the debug lines.
// The start-up installs it once, before the application sets up its GUI.

void InstallWindowToolkit();
