#pragma once
// The process-wide settings of the frame caches: written by the engine start-up from its switches
// and by the frame writer around one cache write, read by the cache code.

#include <cstdint>

// On unless "/NoCompression" was given: caches use the compressed forms "FRAME" and "SEQUENCE".
void SetCompressedFrameCaches(bool compressed);
bool UsesCompressedFrameCaches();
// Set by "/NoJPEG" or an "Artist.txt" file: the cache writer codes without JPEG.
void SetNoJpegFrameCaches(bool noJpeg);
bool UsesNoJpegFrameCaches();

// The writer's option and quality for the frame being written, reset after the write.
inline constexpr uint32_t kDefaultFrameWriteQuality = 65;
void SetFrameWriteOption(uint8_t option);
uint8_t GetFrameWriteOption();
void SetFrameWriteQuality(uint32_t quality);
uint32_t GetFrameWriteQuality();
