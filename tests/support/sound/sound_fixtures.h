#pragma once

// Fixtures of the sound tests: tone files made by the command-line encoders into the game
// folder, small WAVE files built byte by byte, a sound device over the headless audio output
// that the test pulls, and a measure of the tone that comes out.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_audio.h"
#include "sound/mixer_device.h"

namespace fixtures {

enum class ToneCoding { Unsigned8, Signed16, MsAdpcm, ImaAdpcm, Vorbis };

struct ToneRecipe {
    ToneCoding coding = ToneCoding::Signed16;
    int rate = 22'050;
    int channels = 1;
    double seconds = 0.5;
    double hz = 441;
    double amplitude = 0.5;  // of full scale
};

const char* GetCodingName(ToneCoding coding);

// A sine tone in the file at the game-folder path (its folders are made); false when the
// encoder failed.
[[nodiscard]] bool MakeToneFile(const std::string& relative, const ToneRecipe& tone);

// What a stretch of one channel of interleaved 16-bit frames holds.
struct ToneMeasure {
    double hz = 0;             // from the zero crossings of the sounding part
    double peak = 0;           // largest magnitude, of full scale (32768)
    std::size_t sounding = 0;  // frames from the first to the last one above a whisper
};
[[nodiscard]] ToneMeasure MeasureTone(std::span<const std::int16_t> frames, int channels,
                                      int channel, int rate);

// A WAVE file from its chunks, each given as (identifier, body); odd bodies are padded.
struct WaveChunk {
    std::string id;
    std::string body;
};
[[nodiscard]] std::string MakeRiff(const std::vector<WaveChunk>& chunks);
// The body of a PCM "fmt " chunk.
[[nodiscard]] std::string MakeFormatBody(int channels, int rate, int bits);
// Little-endian 16-bit samples as bytes.
[[nodiscard]] std::string SamplesAsBytes(std::span<const std::int16_t> samples);

// A started sound device over an output the test pulls, current while the test runs, with the
// effects scale at 1.
class SoundDeviceTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next frames of the output (stereo, 44100 Hz unless the test changed it).
    std::vector<std::int16_t> Pull(std::size_t frames);

    platform::HeadlessAudio m_Output;
    MixerDevice m_Device;
    SoundManager* m_Previous = nullptr;
};

}  // namespace fixtures
