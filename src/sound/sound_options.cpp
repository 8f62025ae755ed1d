/*
 * Reads the sound settings from the ini file and hands them to the sound manager and the music
 * stream. Nothing is cached here: each read goes back to GetIniInt or GetIniFloat. An unusable
 * effects volume or channel limit is also corrected in the file, while the master volume is
 * limited only in memory.
 */
#include "sound/sound_options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "sound/sound_buffer.h"
#include "sound/sound_manager.h"
#include "sound/streamed_sound.h"

namespace {

// "Master Volume" at this value is full level.
constexpr int kFullMasterVolume = 3333;
constexpr float kLowestEffectsVolume = 0.5f;
constexpr float kHighestEffectsVolume = 1.0f;
// The channel limits the mixer offers.
constexpr int kManyChannels = 32;
constexpr int kFewChannels = 5;

void WriteOption(const char* key, int value) {
    const SettingsSection& section = GetOptionsSection();
    WriteIniInt(section.GetFilePath(), section.GetSectionName(), key, value);
}

void WriteOption(const char* key, float value) {
    const SettingsSection& section = GetOptionsSection();
    WriteIniFloat(section.GetFilePath(), section.GetSectionName(), key, value);
}

// A stored 0.2 comes back as 0.5 and a stored 1.7 as 1.0. Silence cannot be reached through this
// value, only through the mute key that ReadSoundOptions tests.
float ReadEffectsVolume() {
    const float volume = ReadSoundOption(options::kSfxVolume);
    // NaN fails the first test and is repaired with it.
    if (!(volume >= kLowestEffectsVolume)) {
        WriteOption(options::kSfxVolume.key, kLowestEffectsVolume);
        return kLowestEffectsVolume;
    }
    if (volume > kHighestEffectsVolume) {
        WriteOption(options::kSfxVolume.key, kHighestEffectsVolume);
        return kHighestEffectsVolume;
    }
    return volume;
}

int ReadChannelLimit() {
    const int channels = ReadSoundOption(options::kSoundsMixingChannels);
    if (channels == kManyChannels || channels == kFewChannels)
        return channels;
    // Any other number becomes the larger limit, not the nearer one: 6 gives 32.
    WriteOption(options::kSoundsMixingChannels.key, kManyChannels);
    return kManyChannels;
}

// Every offset past a whole range of levels sounds as that end does; kept there, a hand-edited
// "Master Volume" of any size cannot overflow the sums with the sounds' own volumes.
std::int32_t ReadMasterVolumeOffset() {
    // 64 bits keep the subtraction from overflowing for a stored value near the lowest int. A
    // stored 3333 gives 0, and 2333 gives -1000 before the clamp.
    const std::int64_t offset =
        std::int64_t{ReadSoundOption(options::kMasterVolume)} - kFullMasterVolume;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(offset, kSilentLevel, -std::int64_t{kSilentLevel}));
}

}  // namespace

int ReadSoundOption(const options::IntOption& option) {
    const SettingsSection& section = GetOptionsSection();
    return GetIniInt(section.GetFilePath(), section.GetSectionName(), option.key, option.fallback);
}

float ReadSoundOption(const options::FloatOption& option) {
    const SettingsSection& section = GetOptionsSection();
    return GetIniFloat(section.GetFilePath(), section.GetSectionName(), option.key,
                       option.fallback);
}

void ReadSoundOptions() {
    // Without a manager the function returns before GetMusicStream, which would otherwise make a
    // stream with no shut-down callback.
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;
    const bool masterMuted = ReadSoundOption(options::kMasterMute) != 0;
    manager->SetVolumeOffset(masterMuted ? kSilentLevel : ReadMasterVolumeOffset());
    // Read even when the effects are muted, so that a bad value is repaired in either case.
    const float effects = ReadEffectsVolume();
    (void)manager->SetVolumeScale(ReadSoundOption(options::kSfxMute) != 0 ? 0.0f : effects);
    (void)manager->SetChannelLimit(static_cast<std::uint32_t>(ReadChannelLimit()));
    (void)manager->SetStereo(ReadSoundOption(options::kStereoSounds) != 0);
    // The level is only stored here; the stream's next Update acts on it.
    CStreamedSound* music = GetMusicStream();
    music->SetMusicVolume(ReadSoundOption(options::kMusicMute) != 0
                              ? kInaudibleLevel
                              : ReadSoundOption(options::kMusicVolumeLevel));
}
