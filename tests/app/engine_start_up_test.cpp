// The engine start-up with the engine's sound: the sound options, the theme music and the engine's
// own content libraries, on the headless back end with an output the test pulls.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/engine_sound.h"
#include "app/game_shell.h"
#include "app/overlays/frame_overlay_options.h"
#include "app/shell_services.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "objects/libraries/list_registry.h"
#include "sound/streamed_sound.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

constexpr char kTheme[] = "Theme.wav";
constexpr double kToneHz = 441;
constexpr int kOutputRate = 44'100;

class ThemeApplication final : public CGameBase {
public:
    ThemeApplication()
        : CGameBase(kGameMinStep, kGameStep, kGameMaxElapsed, nullptr, kTheme, nullptr) {}
};

class EngineStartUpTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_PreviousSound = SetShellSound(std::make_unique<EngineSound>());
        ASSERT_TRUE(
            MakeToneFile(std::string("Data/Music/") + kTheme, {.seconds = 2, .hz = kToneHz}));
        // Refills come from the updates, so the test decides when the stream moves.
        WriteOption("Use Threaded Stream", 0);
    }
    void TearDown() override {
        ShellTest::TearDown();
        (void)SetShellSound(std::move(m_PreviousSound));
    }

    // Written where the start-up will look for the options.
    static void WriteOption(const char* key, int value) {
        WriteIniInt(GetGamePath(MakeOptionsFileName("Parvel Test", true)), "Options", key, value);
    }
    void Start() {
        auto application = std::make_unique<ThemeApplication>();
        AdoptApplication(std::move(application));
    }
    // The next frames of the output after one update's worth of game time.
    std::vector<std::int16_t> PullAfterUpdates(int updates, std::size_t frames) {
        std::vector<std::int16_t> samples;
        for (int i = 0; i < updates; ++i) {
            Advance(std::chrono::microseconds(16'667));
            (void)GetApplication()->Tick();
            const std::vector<std::byte> bytes = m_Backend->GetHeadlessAudio().PullFrames(
                frames / static_cast<std::size_t>(updates));
            const std::size_t at = samples.size();
            samples.resize(at + bytes.size() / sizeof(std::int16_t));
            std::memcpy(samples.data() + at, bytes.data(), bytes.size());
        }
        return samples;
    }

    std::unique_ptr<ShellSound> m_PreviousSound;
};

TEST_F(EngineStartUpTest, TheThemePlaysFromStartUpAndIsHeardInTheOutput) {
    WriteOption("Music Volume", 0);
    Start();
    CStreamedSound* stream = GetMusicStream();
    ASSERT_TRUE(stream->IsPlaying());
    EXPECT_EQ(stream->GetVolume(), 0);
    const std::vector<std::int16_t> samples = PullAfterUpdates(6, 4'410);
    const ToneMeasure left = MeasureTone(samples, 2, 0, kOutputRate);
    EXPECT_NEAR(left.hz, kToneHz, 10);
    EXPECT_GT(left.peak, 0.3);
}

TEST_F(EngineStartUpTest, TheSoundOptionsWrittenBeforeStartUpSetTheMusic) {
    struct Case {
        const char* key;
        int value;
        bool playing;
        std::int32_t volume;
        double lowestPeak, highestPeak;
    };
    // -600 hundredths of a decibel is half the amplitude of full level.
    const Case cases[] = {
        {"Music Volume", 0, true, 0, 0.4, 0.6},
        {"Music Volume", -600, true, -600, 0.2, 0.3},
        {"Music Mute", 1, false, -3333, 0, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + std::to_string(c.value));
        WriteOption("Music Volume", 0);
        WriteOption("Music Mute", 0);
        WriteOption(c.key, c.value);
        Start();
        CStreamedSound* stream = GetMusicStream();
        EXPECT_EQ(stream->GetMusicVolume(), c.volume);
        EXPECT_EQ(stream->IsPlaying(), c.playing);
        const std::vector<std::int16_t> samples = PullAfterUpdates(6, 4'410);
        const ToneMeasure left = MeasureTone(samples, 2, 0, kOutputRate);
        EXPECT_GE(left.peak, c.lowestPeak);
        EXPECT_LE(left.peak, c.highestPeak);
        DeleteApplication();
    }
}

TEST_F(EngineStartUpTest, AnEndFromInsideTheStartStopsTheSoundBeforeTheBackEndCloses) {
    // A fatal start ends the game while the application is still being built, so the shell does
    // not own it yet and has nothing to delete; the sound it started must stop all the same.
    constexpr int kEndCode = 3;
    EXPECT_EXIT(
        {
            ThemeApplication starting;
            ShutDownAndExit(kEndCode);
        },
        testing::ExitedWithCode(kEndCode), "");

    ThemeApplication starting;
    ASSERT_TRUE(m_Backend->GetHeadlessAudio().IsRunning());
    ShutDownApplication();
    EXPECT_FALSE(m_Backend->GetHeadlessAudio().IsRunning());
}

TEST_F(EngineStartUpTest, RegistersTheFrameOverlayOptionsLibrary) {
    Start();
    EXPECT_NE(GetListRegistry().FindRecord(&GetFrameOverlayOptionsLibrary()), nullptr);
    DString name;
    GetFrameOverlayOptionsLibrary().GetListName(name);
    EXPECT_STREQ(name.CStr(), CFrameOverlayOptionsLibrary::kListName);
}

}  // namespace
