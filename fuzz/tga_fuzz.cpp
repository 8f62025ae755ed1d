// TGA images: headers, raw and run-length rows, at every frame depth the game converts to.

#include <cstdint>

#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "support/fuzz_drawing.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzzing::StartDrawing(24);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    constexpr uint32_t kDepths[] = {8, 16, 24, 32};
    const uint32_t depth = kDepths[fuzzing::TakeMode(bytes, 4)];
    CFrame frame;
    (void)ReadTGA(bytes, "fuzz.tga", nullptr, depth, frame);
    return 0;
}
