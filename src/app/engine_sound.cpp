#include "app/engine_sound.h"

#include <cstdio>
#include <string>

#include "foundation/strings/dstring.h"
#include "sound/file_play_list.h"
#include "sound/mixer_device.h"
#include "sound/sound_list.h"
#include "sound/sound_manager.h"
#include "sound/sound_options.h"
#include "sound/streamed_sound.h"

EngineSound::EngineSound() : m_Device(std::make_unique<MixerDevice>()) {}

EngineSound::~EngineSound() {
    if (GetSoundManager() == m_Device.get())
        SetSoundManager(nullptr);
}

void EngineSound::RegisterSoundFolder() {
    (void)GetSoundList().Load(kSoundFolder, kSoundFolder, ".wav", ".ogg");
}

void EngineSound::InitDevice() {
    SetSoundManager(m_Device.get());
    // Without a device the game plays on in silence; the output has said why.
    if (!m_Device->Init())
        std::fprintf(stderr, "The game plays without sound.\n");
    // The options also make the music stream, whose volume they set.
    ReadSoundOptions();
}

void EngineSound::Update(float dt) {
    if (SoundManager* manager = GetSoundManager())
        manager->Update();
    GetMusicStream()->Tick(dt);
}

void EngineSound::PumpMusic() {
    GetMusicStream()->Update();
}

bool EngineSound::StartMusic(std::string_view track) {
    // The stream is made first: making it fills the music list.
    CStreamedSound* stream = GetMusicStream();
    const std::string name(track);
    if (GetMusicPlayList().Find(name.c_str()) < 0)
        return false;
    stream->SetPendingTrack(name.c_str());
    return true;
}

void EngineSound::PlayNamedSound(const DString& name) {
    (void)GetSoundList().PlayByName(name.CStr());
}

void EngineSound::StopAllSounds() {
    (void)Sound_StopAllSounds();
}

void EngineSound::Shutdown() {
    m_Device->Shutdown();
}

void EngineSound::Release() {
    if (GetSoundManager() == m_Device.get())
        SetSoundManager(nullptr);
}
