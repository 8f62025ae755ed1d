#pragma once
// The process-wide settings of frame builds and their caches: set by the engine start-up from its
// switches, and, for the quality and force lossless, changed only around one stand-alone frame's
// rebuild at a time.

#include <cstdint>

inline constexpr uint32_t kDefaultFrameWriteQuality = 65;

struct FrameBuildSettings {
    // Off with "/NoCompression": caches then take the plain forms by bit depth, not "FRAME" and
    // "SEQUENCE".
    bool compression = true;
    // Forbidden by "/NoJPEG" or an "Artist.txt" in the game folder: the cache writer codes
    // without JPEG.
    bool jpegAllowed = true;
    // The JPEG quality and the lossless switch of the cache being written.
    uint32_t jpegQuality = kDefaultFrameWriteQuality;
    bool forceLossless = false;
};

// The process's one set of settings.
FrameBuildSettings& GetFrameBuildSettings();
