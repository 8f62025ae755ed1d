// Frame caches: the first byte chooses the raw frame record (header, blocks, row tables and
// runs) or the ".Frame" image body (lossless planes or JPEG colour with alpha). A frame that reads
// is drawn into a small frame, so that its runs and rows are walked.

#include <cstdint>
#include <memory>

#include "foundation/files/file_buf.h"
#include "frames/frame.h"
#include "pixels/blit_type_list.h"
#include "support/fuzz_drawing.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzzing::StartDrawing(32);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    const bool raw = fuzzing::TakeMode(bytes, 2) == 0;
    CFileBuf file;
    if (!fuzzing::FillMemoryFile(file, bytes))
        return 0;
    CFrame frame;
    if (!(raw ? frame.ReadRaw(file) : frame.ReadFrameCacheBody(file)))
        return 0;
    constexpr int32_t kTargetSize = 64;
    CFrame target;
    target.Create(kTargetSize, kTargetSize, 32);
    // Transparent blits walk the runs of run-coded frames, plain ones their rows.
    for (const char* blitType : {"Normal", "Transparent Mask"})
        if (const CBlitType* type = FindBlitType(blitType))
            target.BlitAt(frame, kTargetSize / 2, kTargetSize / 2, *type);
    return 0;
}
