#include "platform/compressed_wave.h"

#include <SDL.h>

#include <cstring>

namespace platform {

bool DecodeCompressedWave(std::span<const std::uint8_t> file, DecodedWave& out) {
    out = DecodedWave{};
    if (file.empty())
        return false;
    // The "fact" chunk's frame count cuts off the padding of the last coded block.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    // A file cut short keeps the whole blocks it has.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropblock");
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (stream == nullptr)
        return false;
    SDL_AudioSpec layout{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV_RW(stream, 1, &layout, &samples, &bytes) == nullptr)
        return false;
    const bool usable = layout.format == AUDIO_S16LSB && layout.channels > 0 && layout.freq > 0;
    if (usable) {
        out.rate = layout.freq;
        out.channels = layout.channels;
        const std::size_t frameBytes = sizeof(std::int16_t) * layout.channels;
        out.samples.resize(bytes / frameBytes * layout.channels);
        // A file whose blocks all fall short decodes to nothing, and no samples buffer.
        if (!out.samples.empty())
            std::memcpy(out.samples.data(), samples, out.samples.size() * sizeof(std::int16_t));
    }
    SDL_FreeWAV(samples);
    return usable;
}

}  // namespace platform
