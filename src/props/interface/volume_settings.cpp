#include "props/interface/volume_settings.h"

#include <cstdint>

#include "app/screen_frame.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "sound/sound_buffer.h"
#include "sound/sound_manager.h"
#include "sound/sound_options.h"
#include "sound/streamed_sound.h"

namespace {

// At or below this effects scale the effects are silent.
constexpr float kMutedEffectsScale = 0.5f;
// The music volume 0..100 in hundredths of a decibel: volume x this - full scale.
constexpr float kMusicLevelPerStep = 33.33f;
constexpr std::int32_t kMusicFullScale = 3333;
// "Music Volume" stores the volume as a ratio.
constexpr float kMusicVolumeSteps = 100.0f;
constexpr float kMusicRatioPerStep = 0.01f;

// Set by the first apply of each, so that it always reaches the device.
bool s_SfxApplied = false;
bool s_MusicApplied = false;
bool s_BrightnessApplied = false;

// The mutes are plain integers, as the sound options read them.
bool IsMuted(const options::IntOption& mute) {
    return ReadSoundOption(mute) != 0;
}

}  // namespace

void ApplySfxVolume(float scale) {
    SoundManager* manager = GetSoundManager();
    if (s_SfxApplied && manager != nullptr && scale == manager->GetVolumeScale())
        return;
    s_SfxApplied = true;
    const bool silent = scale <= kMutedEffectsScale || IsMuted(options::kSfxMute);
    if (manager != nullptr)
        (void)manager->SetVolumeScale(silent ? 0.0f : scale);
    GetOptionsSection().SetFloat(options::kSfxVolume.key, scale);
}

void ApplyMusicVolume(float volume) {
    CStreamedSound* music = GetMusicStream();
    const auto offset = static_cast<std::int32_t>(volume * kMusicLevelPerStep -
                                                  static_cast<float>(kMusicFullScale));
    if (s_MusicApplied && offset == music->GetMusicVolume() && volume > 0)
        return;
    s_MusicApplied = true;
    std::int32_t level = offset <= -kMusicFullScale ? kSilentLevel : offset;
    if (IsMuted(options::kMusicMute))
        level = kInaudibleLevel;
    GetOptionsSection().SetFloat(options::kMusicVolumeShare.key, volume * kMusicRatioPerStep);
    music->SetMusicVolume(level);
    music->Update();
}

void ApplyBrightness(float brightness) {
    CScreenFrame& screen = CScreenFrame::Get();
    if (s_BrightnessApplied && brightness == screen.GetBrightness())
        return;
    s_BrightnessApplied = true;
    GetOptionsSection().SetFloat(options::kScreenBrightness.key, brightness);
    screen.SetBrightness(brightness);
}

void ApplySfxVolumeFromSettings() {
    ApplySfxVolume(GetOptionsSection().Get(options::kSfxVolume));
}

void ApplyMusicVolumeFromSettings() {
    // The setting is a ratio; the apply takes the slider's steps.
    ApplyMusicVolume(GetOptionsSection().Get(options::kMusicVolumeShare) * kMusicVolumeSteps);
}

void ApplyBrightnessFromSettings() {
    ApplyBrightness(GetOptionsSection().Get(options::kScreenBrightness));
}

void ForgetAppliedSettings() {
    s_SfxApplied = false;
    s_MusicApplied = false;
    s_BrightnessApplied = false;
}
