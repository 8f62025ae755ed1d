/*
 * Plays the sound selected by a property from the shared sound list, through an available copy
 * that gets its pitch and volume before it starts.
 */
#include "sound/audio.h"

#include <algorithm>

#include "sound/sound.h"
#include "sound/sound_list.h"
#include "sound/sound_manager.h"

PARVEL_REGISTER(CAudio, 0.0f) {
    r.Abstract();
}

PARVEL_REGISTER(CAudioSound, 0.0f) {
    r.Category("Automatic");
    r.ListItem<&Self::m_Sound>("Sound", GetSoundList);
}

// Linear in the clamped ratio: 1 or more gives level 0, 0 or less gives kInaudibleLevel, 0.5 gives
// half of it, cut toward zero.
std::int32_t LevelOfVolumeRatio(float volumeRatio) {
    const float volume = std::clamp(volumeRatio, 0.0f, 1.0f);
    return static_cast<std::int32_t>(static_cast<float>(kInaudibleLevel) * (1.0f - volume));
}

void CAudioSound::Play(const AudioPlayParams* params) {
    const AudioPlayParams p = params != nullptr ? *params : AudioPlayParams{};
    Sound* sound = GetSoundList().GetSound(m_Sound);
    if (sound == nullptr)
        return;
    // Without an available copy the request is dropped, not queued.
    Sound* copy = sound->Sound_GetAnAvailableCopy();
    if (copy == nullptr)
        return;
    (void)copy->SetFrequency(
        static_cast<std::uint32_t>(static_cast<float>(copy->GetSampleRate()) * p.pitchRatio));
    copy->ApplyVolume(LevelOfVolumeRatio(p.volumeRatio));
    (void)copy->Play(0);
}
