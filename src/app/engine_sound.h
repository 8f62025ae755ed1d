#pragma once

// The shell's sound over the sound layer: the mixer device as the sound manager, the "Sounds"
// list for interface sounds, and the stop and shut-down steps of the engine. The module installs
// it (SetShellSound) before the game starts; it lives until the process ends.

#include <memory>

#include "app/shell_services.h"

class MixerDevice;

class EngineSound final : public ShellSound {
public:
    EngineSound();
    ~EngineSound() override;

    void RegisterSoundFolder() override;
    void InitDevice() override;
    void Update(float dt) override;
    void PlayNamedSound(const DString& name) override;
    void StopAllSounds() override;
    void Shutdown() override;
    void Release() override;

private:
    std::unique_ptr<MixerDevice> m_Device;
};
