/*
 * Keeps each setting in a plain global behind a setter and a getter. The initial values are
 * constants, so they are in place before any static constructor runs. Nothing here restores or
 * locks a value: a setting holds until the next set call.
 */
#include "foundation/containers/frame_cache_settings.h"

namespace {

bool g_CompressedFrameCaches = true;
bool g_NoJpegFrameCaches = false;
uint8_t g_FrameWriteOption = 0;
uint32_t g_FrameWriteQuality = kDefaultFrameWriteQuality;

}  // namespace

void SetCompressedFrameCaches(bool compressed) {
    g_CompressedFrameCaches = compressed;
}
bool UsesCompressedFrameCaches() {
    return g_CompressedFrameCaches;
}
void SetNoJpegFrameCaches(bool noJpeg) {
    g_NoJpegFrameCaches = noJpeg;
}
bool UsesNoJpegFrameCaches() {
    return g_NoJpegFrameCaches;
}
void SetFrameWriteOption(uint8_t option) {
    g_FrameWriteOption = option;
}
uint8_t GetFrameWriteOption() {
    return g_FrameWriteOption;
}
void SetFrameWriteQuality(uint32_t quality) {
    g_FrameWriteQuality = quality;
}
uint32_t GetFrameWriteQuality() {
    return g_FrameWriteQuality;
}
