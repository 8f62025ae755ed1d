#pragma once

// The start-up that drawing needs, as the engine's leaves it, for the targets of frames and
// above: pixel tables, blit types and the default depth; with frame classes, their records and
// dynamic properties too.

#include <cstdint>

#include "frames/frame.h"
#include "frames/frame_registration.h"
#include "frames/properties/frame_properties.h"
#include "frames/sequences/sequence_coordinates.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"

namespace fuzzing {

inline void StartDrawing(std::uint32_t defaultBitDepth) {
    BuildPixelTables();
    RegisterBlitTypes();
    SetDefaultBitDepth(defaultBitDepth);
}

inline void StartFrameClasses(std::uint32_t defaultBitDepth) {
    StartDrawing(defaultBitDepth);
    (void)BuildClassRecords();
    RegisterFrameDynamicProperties();
    RegisterFrameProperties();
    RegisterSequenceProperties();
}

}  // namespace fuzzing
