#pragma once

// Audios that wrap another audio of the library and change the pitch or volume ratio of the
// play before passing it on: a fixed ratio, or one drawn at random between two limits each time.
// They chain freely with each other and with the sets.

#include "sound/audio.h"

// The same ratio at every play.
#define PARVEL_AUDIO_FIXED_RATIO(Class)                    \
    class Class : public CAudio {                          \
        PARVEL_CLASS(Class, CAudio);                       \
                                                           \
    public:                                                \
        void Play(const AudioPlayParams* params) override; \
        void Set(ListIndex audio, float ratio) {           \
            m_Audio = audio;                               \
            m_Ratio = ratio;                               \
        }                                                  \
                                                           \
    private:                                               \
        ListIndex m_Audio = 0;                             \
        float m_Ratio = 1;                                 \
    }

// A ratio drawn between the two limits at each play.
#define PARVEL_AUDIO_RANDOM_RATIO(Class)                       \
    class Class : public CAudio {                              \
        PARVEL_CLASS(Class, CAudio);                           \
                                                               \
    public:                                                    \
        void Play(const AudioPlayParams* params) override;     \
        void Set(ListIndex audio, float lower, float higher) { \
            m_Audio = audio;                                   \
            m_Lower = lower;                                   \
            m_Higher = higher;                                 \
        }                                                      \
                                                               \
    private:                                                   \
        ListIndex m_Audio = 0;                                 \
        float m_Lower = 1;                                     \
        float m_Higher = 1;                                    \
    }

PARVEL_AUDIO_FIXED_RATIO(CAudioAdjustFrequency);
PARVEL_AUDIO_RANDOM_RATIO(CAudioRandomFrequency);
PARVEL_AUDIO_FIXED_RATIO(CAudioAdjustVolume);
PARVEL_AUDIO_RANDOM_RATIO(CAudioRandomVolume);

#undef PARVEL_AUDIO_FIXED_RATIO
#undef PARVEL_AUDIO_RANDOM_RATIO

// Uniform between the two limits, in either order, from the global generator.
[[nodiscard]] float DrawRatioBetween(float a, float b);
