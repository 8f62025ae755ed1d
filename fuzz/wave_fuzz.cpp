// Sound files: RIFF chunks, PCM and ADPCM formats, and the Ogg reader for anything else. Every
// opened reader is read to its end, with a seek back on the way.

#include <cstdint>
#include <vector>

#include "sound/sound_file_reader.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = fuzzing::StartQuietProcess();
    (void)started;
    const std::vector<uint8_t> keep(data, data + size);
    std::unique_ptr<SoundFileReader> reader = CreateSoundFileReader(std::span(keep));
    if (!reader)
        return 0;
    constexpr uint32_t kChunk = 4096;
    constexpr int kMostChunks = 4096;  // a stated length far beyond the bytes must still end
    std::vector<uint8_t> samples(kChunk);
    for (int i = 0; i < kMostChunks && reader->Read(samples.data(), kChunk) == kChunk; ++i) {
        if (i == 1)
            (void)reader->Seek(0);
    }
    (void)reader->Tell();
    reader->Close();
    return 0;
}
