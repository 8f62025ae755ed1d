#pragma once

// The sound settings of the "Options" section, read once at start-up right after the sound device
// has started and applied to the sound manager and the music stream. Two values out of range are
// repaired in the file. The values are plain decimal text.

#include "foundation/settings/option_keys.h"

// Reads and applies every sound key but "Use Threaded Stream", which each stream player reads.
void ReadSoundOptions();

// One key of the "Options" section as plain text.
[[nodiscard]] int ReadSoundOption(const options::IntOption& option);
[[nodiscard]] float ReadSoundOption(const options::FloatOption& option);
