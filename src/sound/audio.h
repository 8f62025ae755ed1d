#pragma once

// Content never names a sound file; it names an audio, a reflected description that knows how to
// play something. CAudioSound plays one entry of the sound list at a pitch and volume ratio; the
// modifiers and sets (audio_modifiers.h, audio_sets.h) wrap other audios of the audio library.
// The audio library owns every audio.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"

// The two ratios of every play: the pitch multiplies the recorded sample rate; the volume is
// clamped to 0..1 when a sound finally plays (1 recorded level, 0 silence).
struct AudioPlayParams {
    float pitchRatio = 1;
    float volumeRatio = 1;
};

class CAudio : public CObject {
    PARVEL_CLASS(CAudio, CObject);

public:
    virtual void Play(const AudioPlayParams* params) = 0;
};

class CAudioSound : public CAudio {
    PARVEL_CLASS(CAudioSound, CAudio);

public:
    // Plays a free copy of the sound; nothing when the sound and its copies all started in this
    // update already.
    void Play(const AudioPlayParams* params) override;

    [[nodiscard]] ListIndex GetSound() const { return m_Sound; }
    void SetSound(ListIndex sound) { m_Sound = sound; }

private:
    ListIndex m_Sound = 0;
};

// The device level of a volume ratio: 1 (or more) the recorded level, 0 (or less) silence.
[[nodiscard]] std::int32_t LevelOfVolumeRatio(float volumeRatio);
