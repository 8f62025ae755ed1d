/*
 * Implements the audios that change the pitch or volume of a play and hand it to another audio of
 * the library. Each Play takes its ratio, fixed or freshly drawn, to PlayScaled, which multiplies
 * it into the parameters and calls the library again, so nested modifiers multiply. The
 * registrations describe the same fields, with their ranges, to the reflection system.
 */
#include "sound/audio_modifiers.h"

#include <algorithm>

#include "foundation/math/random.h"
#include "objects/properties/unit_conversion.h"
#include "sound/audio_library.h"

namespace {

// Ratios go up to twice the recorded value.
constexpr float kHighestRatio = 2.0f;
constexpr float kRatioStep = 0.01f;
// A volume may ask for up to five times; the sound still plays no louder than recorded.
constexpr float kHighestVolume = 5.0f;

// Passes the play on to the audio with the ratios scaled.
void PlayScaled(ListIndex audio, const AudioPlayParams* params, float pitch, float volume) {
    // Null parameters count as 1 and 1. The copy leaves the caller's own ratios unchanged. Nothing
    // is clamped here: two nested pitch ratios of 2 give 4.
    AudioPlayParams scaled = params != nullptr ? *params : AudioPlayParams{};
    scaled.pitchRatio *= pitch;
    scaled.volumeRatio *= volume;
    GetAudioLibrary().PlayAudio(audio, &scaled);
}

template <typename Registrar>
void RegisterRatio(Registrar& line) {
    line.Default(1).Range(0, kHighestRatio).Step(kRatioStep);
}

}  // namespace

float DrawRatioBetween(float a, float b) {
    // Ordering the limits lets content give 1.2 and 0.8 and still draw from 0.8 to 1.2.
    return GetRandom().Float(std::min(a, b), std::max(a, b));
}

PARVEL_REGISTER(CAudioAdjustFrequency, 0.0f) {
    r.Category("Frequency");
    r.ListItem<&Self::m_Audio>("Audio", GetAudioLibrary);
    RegisterRatio(r.Float<&Self::m_Ratio>("Pitch Ratio"));
}

void CAudioAdjustFrequency::Play(const AudioPlayParams* params) {
    PlayScaled(m_Audio, params, m_Ratio, 1);
}

PARVEL_REGISTER(CAudioRandomFrequency, 0.0f) {
    r.Category("Frequency");
    r.ListItem<&Self::m_Audio>("Audio", GetAudioLibrary);
    RegisterRatio(r.Float<&Self::m_Lower>("Lower Pitch Ratio Limit"));
    RegisterRatio(r.Float<&Self::m_Higher>("Higher Pitch Ratio Limit"));
}

void CAudioRandomFrequency::Play(const AudioPlayParams* params) {
    PlayScaled(m_Audio, params, DrawRatioBetween(m_Lower, m_Higher), 1);
}

PARVEL_REGISTER(CAudioAdjustVolume, 0.0f) {
    r.Category("Volume");
    r.ListItem<&Self::m_Audio>("Audio", GetAudioLibrary);
    // The field holds the plain ratio that Play multiplies by; percent is only its presentation,
    // so 1 reads as 100.
    r.Float<&Self::m_Ratio>("Volume")
        .Default(1)
        .Range(0, kHighestVolume)
        .Step(1)
        .Convert(CScaleUnitConversion::Percent(), "Percentage")
        .Units("Percent")
        .Help(
            "Change the volume of the Audio to be played.\nNOTE: No sound will actually play "
            "louder than its recorded volume.");
}

void CAudioAdjustVolume::Play(const AudioPlayParams* params) {
    // A ratio above 1 can make up for a cut further in: 5 around an inner 0.1 gives 0.5, because
    // the clamp waits until a sound finally plays.
    PlayScaled(m_Audio, params, 1, m_Ratio);
}

// Its category is "Frequency", as content files and the editor know it.
PARVEL_REGISTER(CAudioRandomVolume, 0.0f) {
    r.Category("Frequency");
    r.ListItem<&Self::m_Audio>("Audio", GetAudioLibrary);
    RegisterRatio(r.Float<&Self::m_Lower>("Lower Volume Ratio Limit"));
    RegisterRatio(r.Float<&Self::m_Higher>("Higher Volume Ratio Limit"));
}

void CAudioRandomVolume::Play(const AudioPlayParams* params) {
    PlayScaled(m_Audio, params, 1, DrawRatioBetween(m_Lower, m_Higher));
}
