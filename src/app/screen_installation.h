#pragma once

// Puts the screen frame behind what the lower layers and the shell ask of the screen: the shell's
// screen (modes, fade, locking, presenting, the start-up movie), the brightness that the
// dirty-rectangle frame copies with, the loading text drawn on the screen, and the question of
// the fonts whether texts carry their localisation markers. The module calls it once, before the
// game starts.

void InstallScreenFrame();
