#pragma once
// Writes a frame as an uncompressed 24-bit Windows bitmap (".BMP"), the form video converters
// take frame by frame. Only the export of sequences writes bitmaps; nothing in the game reads
// them, so there is no reader and the type is not among the source image types.

#include <string_view>

#include "foundation/files/open_flags.h"

class CFrameInterface;

// The frame's pixels at frame coordinates, bottom row first as the form stores them, alpha
// dropped. The file is replaced whole only when every byte was written; false otherwise and for
// an empty frame.
[[nodiscard]] bool WriteFrameAsBMP(const CFrameInterface& frame, std::string_view path,
                                   OpenFlags openFlags);
