/*
 * Builds the settings with their defaults on the first call.
 */
#include "foundation/containers/frame_build_settings.h"

FrameBuildSettings& GetFrameBuildSettings() {
    static FrameBuildSettings settings;
    return settings;
}
