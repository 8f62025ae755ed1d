// Sequence caches: a compressed block of object text (the sequence and its frame list), then the
// sheet that holds every frame, read as the loader reads "Cache/<folder>/<name>.Sequence".

#include <cstdint>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "support/fuzz_drawing.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzzing::StartFrameClasses(32);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    if (fuzzing::WriteScratchFile("Cache/Resources/Walk.Sequence", {data, size}).empty())
        return 0;
    CSequence sequence;
    if (!sequence.LoadCache("Resources", "Walk"))
        return 0;
    for (uint32_t i = 0; i < sequence.GetFrameCount(); ++i)
        (void)sequence.GetFrame(i);
    return 0;
}
