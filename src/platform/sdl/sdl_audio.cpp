/*
 * Plays sound by letting SDL's audio thread call Fill, which passes the block on to the stored
 * source. Start first stops a device already open, then holds one reference on SDL's audio
 * subsystem for as long as the new one is open; Stop gives it back.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {

SdlAudio::~SdlAudio() {
    Stop();
}

bool SdlAudio::Start(const AudioFormat& format, AudioSource source) {
    Stop();
    m_Format = format;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "No sound device (%s): the game runs silently.\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = format.sample == SampleFormat::Signed16 ? AUDIO_S16LSB : AUDIO_F32LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = static_cast<Uint16>(format.framesPerBlock);
    wanted.callback = &SdlAudio::Fill;
    wanted.userdata = this;
    // Stored before the device opens, because Fill reads it from the other thread once the device
    // is unpaused below.
    m_Source = std::move(source);
    // No changes allowed: SDL converts to whatever the device takes.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_Device == 0) {
        std::fprintf(stderr, "No sound device (%s): the game runs silently.\n", SDL_GetError());
        m_Source = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudio::Stop() {
    // Keeps the subsystem count balanced: a repeated Stop, or one after a failed Start, has no
    // reference to give back.
    if (m_Device == 0)
        return;
    // Closing waits for a running callback, so the source is free afterwards.
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    m_Source = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* self, std::uint8_t* stream, int length) {
    // Zero bytes are silence in both sample formats, so whatever the source leaves unwritten stays
    // quiet.
    std::memset(stream, 0, static_cast<std::size_t>(length));
    auto& audio = *static_cast<SdlAudio*>(self);
    if (audio.m_Source)
        audio.m_Source(std::span(reinterpret_cast<std::byte*>(stream), std::size_t(length)));
}

}  // namespace platform
