// Sound through SDL's audio device, here its driver that writes to a file in place of a card.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "support/game_folder.h"

using namespace platform;
using namespace std::chrono_literals;

TEST(SdlAudio, PlaysWhatTheSourceGivesInTheAskedFormat) {
    const std::string file = fixtures::GetGamePath("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SdlAudio audio;
    const AudioFormat format{.rate = 22'050, .channels = 2, .framesPerBlock = 512};
    std::mutex guard;
    std::int16_t next = 0;
    ASSERT_TRUE(audio.Start(format, [&](std::span<std::byte> block) {
        std::lock_guard lock(guard);
        for (std::size_t i = 0; i + 1 < block.size(); i += 2, ++next)
            std::memcpy(&block[i], &next, 2);
    }));
    EXPECT_TRUE(audio.IsRunning());
    EXPECT_EQ(audio.GetFormat(), format);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::filesystem::file_size(file) < 4 * 4096 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    audio.Stop();
    EXPECT_FALSE(audio.IsRunning());

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 4u * 4096);
    const auto sampleAt = [&](std::size_t index) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[index * 2], 2);
        return sample;
    };
    // The driver may write silence while the device is still starting up; the source's own count
    // begins with a 0 too, so the stream is checked from its first 1 on, without a gap or repeat.
    const std::size_t count = bytes.size() / 2;
    std::size_t first = 0;
    while (first < count && sampleAt(first) == 0)
        ++first;
    ASSERT_LT(first, count / 2);
    for (std::size_t i = first; i < count; ++i)
        ASSERT_EQ(sampleAt(i), static_cast<std::int16_t>(i - first + 1)) << i;
}

TEST(SdlAudio, RunsSilentlyWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio.Start({}, [](std::span<std::byte>) {}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("silently"), std::string::npos);
    EXPECT_FALSE(audio.IsRunning());
}
