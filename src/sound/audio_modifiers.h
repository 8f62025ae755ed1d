#pragma once

// Audios that wrap another audio of the library and change the pitch or volume ratio of the
// play before passing it on: a fixed ratio, or one drawn at random between two limits each time.
// They chain freely with each other and with the sets.

#include "sound/audio.h"

class CAudioAdjustFrequency : public CAudio {
    PARVEL_CLASS(CAudioAdjustFrequency, CAudio);

public:
    void Play(const AudioPlayParams* params) override;
    void Set(ListIndex audio, float ratio) {
        m_Audio = audio;
        m_Ratio = ratio;
    }

private:
    ListIndex m_Audio = 0;
    float m_Ratio = 1;
};

class CAudioRandomFrequency : public CAudio {
    PARVEL_CLASS(CAudioRandomFrequency, CAudio);

public:
    void Play(const AudioPlayParams* params) override;
    void Set(ListIndex audio, float lower, float higher) {
        m_Audio = audio;
        m_Lower = lower;
        m_Higher = higher;
    }

private:
    ListIndex m_Audio = 0;
    float m_Lower = 1;
    float m_Higher = 1;
};

class CAudioAdjustVolume : public CAudio {
    PARVEL_CLASS(CAudioAdjustVolume, CAudio);

public:
    void Play(const AudioPlayParams* params) override;
    void Set(ListIndex audio, float ratio) {
        m_Audio = audio;
        m_Ratio = ratio;
    }

private:
    ListIndex m_Audio = 0;
    float m_Ratio = 1;
};

class CAudioRandomVolume : public CAudio {
    PARVEL_CLASS(CAudioRandomVolume, CAudio);

public:
    void Play(const AudioPlayParams* params) override;
    void Set(ListIndex audio, float lower, float higher) {
        m_Audio = audio;
        m_Lower = lower;
        m_Higher = higher;
    }

private:
    ListIndex m_Audio = 0;
    float m_Lower = 1;
    float m_Higher = 1;
};

// Uniform between the two limits, in either order, from the global generator.
[[nodiscard]] float DrawRatioBetween(float a, float b);
