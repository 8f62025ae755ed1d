// The recording library holds two recordings while the walk over every class runs.

#include "player/ghost_recording.h"
#include "support/objects/class_walk_items.h"

namespace {

[[maybe_unused]] const bool s_Installed =
    fixtures::GiveTwoItemsDuringClassWalk<CGhostRecording, GetGhostRecordingLibrary>();

}  // namespace
