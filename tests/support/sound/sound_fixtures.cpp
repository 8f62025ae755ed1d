/*
 * Makes the inputs of the sound tests and judges what comes out. Tone files come from running sox,
 * with oggenc after it for Vorbis, while small WAVE files are put together in memory from chunks
 * written low byte first. The device fixture puts its own mixer in the place of the current sound
 * manager, and a test pulls 16-bit samples from it. Such interleaved samples can then be measured
 * for pitch, peak and length.
 */
#include "support/sound/sound_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/process.h"
#include "support/game_folder.h"

namespace fixtures {
namespace {

// Divides a sample into the range -1 to just under 1: -32768 gives -1.0, 16384 gives 0.5.
constexpr double kFullScale = 32768.0;
constexpr double kWhisper = 0.01;  // of full scale: what counts as sounding

bool Run(std::vector<std::string> arguments) {
    platform::Process process;
    platform::ProcessOptions options;
    options.hidden = true;
    // The exit code is read only once the process has started and been waited for, so a missing
    // encoder counts as a failure like a nonzero exit.
    if (!process.Start(arguments, options) || !process.Wait())
        return false;
    return process.GetExitCode() == 0;
}

std::vector<std::string> SoxEncoding(ToneCoding coding) {
    switch (coding) {
    case ToneCoding::Unsigned8:
        return {"-b", "8", "-e", "unsigned-integer"};
    case ToneCoding::MsAdpcm:
        return {"-e", "ms-adpcm"};
    case ToneCoding::ImaAdpcm:
        return {"-e", "ima-adpcm"};
    case ToneCoding::Signed16:
    case ToneCoding::Vorbis:
        break;
    }
    // Vorbis shares the 16-bit form because sox writes only the wave that oggenc then reads.
    return {"-b", "16", "-e", "signed-integer"};
}

void PutU16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

const char* GetCodingName(ToneCoding coding) {
    switch (coding) {
    case ToneCoding::Unsigned8:
        return "8-bit";
    case ToneCoding::Signed16:
        return "16-bit";
    case ToneCoding::MsAdpcm:
        return "MS ADPCM";
    case ToneCoding::ImaAdpcm:
        return "IMA ADPCM";
    case ToneCoding::Vorbis:
        return "Vorbis";
    }
    return "?";
}

bool MakeToneFile(const std::string& relative, const ToneRecipe& tone) {
    const std::string path = GetGamePath(relative);
    if (!WriteGameFile(relative, ""))
        return false;
    const bool vorbis = tone.coding == ToneCoding::Vorbis;
    // For Vorbis the wave goes beside the target under a longer name, since oggenc reads one file
    // while it writes the other.
    const std::string wave = vorbis ? path + ".source.wav" : path;
    std::vector<std::string> sox = {
        "sox", "-n", "-r", std::to_string(tone.rate), "-c", std::to_string(tone.channels)};
    for (std::string& part : SoxEncoding(tone.coding))
        sox.push_back(std::move(part));
    sox.insert(sox.end(), {"-t", "wav", wave, "synth", std::to_string(tone.seconds), "sine",
                           std::to_string(tone.hz), "vol", std::to_string(tone.amplitude)});
    if (!Run(sox))
        return false;
    if (!vorbis)
        return true;
    const bool encoded = Run({"oggenc", "-Q", "-q", "6", "-o", path, wave});
    // The intermediate wave goes whether or not oggenc succeeded, so the result is kept first and
    // returned after.
    std::filesystem::remove(wave);
    return encoded;
}

ToneMeasure MeasureTone(std::span<const std::int16_t> frames, int channels, int channel, int rate) {
    ToneMeasure measure;
    const std::size_t count = frames.size() / static_cast<std::size_t>(channels);
    auto at = [&](std::size_t i) { return frames[i * channels + channel] / kFullScale; };
    // Starting at count, one past the last frame, marks that nothing rose above the whisper;
    // silence then returns with hz and sounding at 0 but its peak kept.
    std::size_t first = count;
    std::size_t last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        measure.peak = std::max(measure.peak, std::abs(at(i)));
        if (std::abs(at(i)) > kWhisper) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= count)
        return measure;
    measure.sounding = last - first + 1;
    // Rising crossings, counted between the first and the last one, give whole periods.
    std::size_t firstRise = 0;
    std::size_t lastRise = 0;
    int rises = 0;
    for (std::size_t i = first + 1; i <= last; ++i) {
        // A sample of exactly 0 counts as risen, so a wave passing -5, 0, 5 gives one crossing,
        // not two.
        if (at(i - 1) < 0 && at(i) >= 0) {
            if (rises == 0)
                firstRise = i;
            lastRise = i;
            ++rises;
        }
    }
    // One crossing bounds no period, so hz stays 0. With rises at frames 50, 100 and 150 at 22050
    // Hz, two periods span 100 frames: 2 * 22050 / 100 = 441 Hz.
    if (rises > 1)
        measure.hz =
            (rises - 1) * static_cast<double>(rate) / static_cast<double>(lastRise - firstRise);
    return measure;
}

std::string MakeRiff(const std::vector<WaveChunk>& chunks) {
    std::string body = "WAVE";
    for (const WaveChunk& chunk : chunks) {
        body += chunk.id;
        // The size leaves out the padding byte, which the RIFF size does count: a 3-byte body is
        // recorded as 3 but takes 4.
        PutU32(body, static_cast<std::uint32_t>(chunk.body.size()));
        body += chunk.body;
        if (chunk.body.size() % 2 != 0)
            body += '\0';
    }
    std::string file = "RIFF";
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

std::string MakeFormatBody(int channels, int rate, int bits) {
    std::string body;
    const int blockAlign = channels * bits / 8;
    PutU16(body, 1);
    PutU16(body, static_cast<std::uint32_t>(channels));
    PutU32(body, static_cast<std::uint32_t>(rate));
    // Bytes per second: mono 16-bit at 22050 Hz has a block of 2 bytes and so 44100 here.
    PutU32(body, static_cast<std::uint32_t>(rate * blockAlign));
    PutU16(body, static_cast<std::uint32_t>(blockAlign));
    PutU16(body, static_cast<std::uint32_t>(bits));
    return body;
}

std::string SamplesAsBytes(std::span<const std::int16_t> samples) {
    std::string bytes;
    for (std::int16_t sample : samples)
        PutU16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

void SoundDeviceTest::SetUp() {
    // Must be read before the next line replaces it, as TearDown puts it back.
    m_Previous = GetSoundManager();
    SetSoundManager(&m_Device);
    m_Device.SetOutput(&m_Output);
    m_Device.SetStereo(true);
    ASSERT_TRUE(m_Device.Init());
    m_Device.SetVolumeScale(1.0f);
}

void SoundDeviceTest::TearDown() {
    // The device is shut down while it is still the current manager. GoogleTest also comes here
    // when the Init assertion in SetUp fails.
    m_Device.Shutdown();
    SetSoundManager(m_Previous);
}

std::vector<std::int16_t> SoundDeviceTest::Pull(std::size_t frames) {
    const std::vector<std::byte> bytes = m_Output.PullFrames(frames);
    // Two bytes to a sample, left and right interleaved, so a stereo frame fills two elements.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace fixtures
