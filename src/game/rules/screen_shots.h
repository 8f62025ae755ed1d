#pragma once
// Screenshots of what the game shows, for everybody: the screen draw frame written to the game's
// folder under the first free name of a numbered pattern, as a JPEG when the pattern names one,
// else as a 32-bit TGA. Pixels are written opaque: blits that tint leave a transparent fourth
// byte behind, which would show as holes in a viewer.

#include <string_view>

class CFrameInterface;

inline constexpr const char* kTgaScreenShotPattern = "Screen Shot %02d.TGA";
inline constexpr const char* kJpegScreenShotPattern = "Screen Shot %02d.jpg";

// Writes the frame (the screen draw frame when null) under the first name of the pattern that no
// file has; false, and nothing written, when it cannot be written.
bool SaveScreenShot(std::string_view pattern, CFrameInterface* frame);
