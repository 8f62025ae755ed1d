/*
 * Connects the shell's sound calls to a mixer device and the shared sound list. The object owns
 * the device from construction, but InitDevice makes it the global sound manager, even when the
 * device then fails to start. Shutdown leaves that global pointer set; Release clears it.
 */
#include "app/engine_sound.h"

#include <cstdio>

#include "foundation/strings/dstring.h"
#include "sound/mixer_device.h"
#include "sound/sound_list.h"
#include "sound/sound_manager.h"

EngineSound::EngineSound() : m_Device(std::make_unique<MixerDevice>()) {}

// The device is freed right after this body, so a global pointer to it must go first. A different
// manager installed meanwhile is left alone.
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
}

void EngineSound::Update(float /*dt*/) {
    if (SoundManager* manager = GetSoundManager())
        manager->Update();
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
