// JPEG images through the decoder and into a frame.

#include <cstdint>

#include "foundation/files/file_buf.h"
#include "frames/frame.h"
#include "frames/images/jpeg_codec.h"
#include "frames/images/jpeg_file_io.h"
#include "support/fuzz_drawing.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

// Sends each input down one of two routes, chosen by a mode taken from its front: decoding
// straight from the bytes, or loading through an in-memory file into a frame. Drawing is started
// once, on the first input, and serves all later ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzzing::StartDrawing(24);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    if (fuzzing::TakeMode(bytes, 2) == 0) {
        DecodedJPEG decoded;
        (void)DecodeJPEGBytes(bytes, decoded);
        return 0;
    }
    CFileBuf file;
    if (!fuzzing::FillMemoryFile(file, bytes))
        return 0;
    CFrame frame;
    (void)LoadJPEGFromFile(frame, file);
    return 0;
}
