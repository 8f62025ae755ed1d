// The shipped game under random mouse and key input, with the level editor switched on: clicks on
// what the screen shows and anywhere else, drags, right clicks, wheel turns, keys with and without
// modifiers and typed text, over the menus, play and the editors. The game must not crash, and what
// it holds in memory must not grow from level to level. Every run of the ordinary tests plays one
// minute of game time from a fixed seed; scripts/random-input runs it for longer and with other
// seeds through PARVEL_RANDOM_INPUT_MINUTES and PARVEL_RANDOM_INPUT_SEED. The seed is printed, so a
// run that fails can be played again exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/game_shell.h"
#include "editor/level_editor/level_editor_window.h"
#include "foundation/math/random.h"
#include "game/rules/game_manager.h"
#include "platform/keyboard.h"
#include "player/ghost_recorder.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "props/transitions/burn_transition.h"
#include "support/game_folder.h"
#include "support/module/shipped_game.h"
#include "support/platform/memory_use.h"

namespace {

constexpr const char* kMarkerFile = "Enable Unsupported Level Editor.txt";
constexpr std::uint32_t kDefaultSeed = 0x7A11DA7A;
constexpr double kDefaultMinutes = 1;
constexpr int kSecondsPerMinute = 60;
// The one screen whose Escape key and Quit button end the game; the driver leaves both alone,
// as a process that has begun to exit cannot be started again.
constexpr const char* kMainMenu = "MenuMain";
constexpr const char* kQuitButton = "Quit";
constexpr int kQuitHalfWidth = 130;
constexpr int kQuitHalfHeight = 36;
// Levels whose start is measured before the comparison begins: the first levels load the
// game's shared art and fill the caches.
constexpr std::size_t kLevelsToWarmUp = 3;
// What a level may hold above the lowest start after the warm-up: the art of the largest set.
constexpr double kAllowedGrowthMegabytes = 48;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// Keys of the PC keyboard, the extended ones with their prefix.
constexpr platform::ScanCode kLastPlainKey = 0x58;  // F12
// F9 records a ghost of the play, which grows while it runs, and keeps each one among the
// recordings: memory that grows by design. The recorder's own tests press it.
constexpr platform::ScanCode kGhostRecordingKey = 0x43;
constexpr platform::ScanCode kExtendedKeys[] = {0x147, 0x148, 0x149, 0x14B, 0x14D, 0x14F,
                                                0x150, 0x151, 0x152, 0x153, 0x11C, 0x135};
constexpr platform::ScanCode kModifiers[] = {platform::scan::kLeftShift, platform::scan::kLeftCtrl,
                                             platform::scan::kLeftAlt};
constexpr const char kTypedCharacters[] = "abcxyzAZ019 .-_/\\[]\"'%$&<>\xE9";

std::uint32_t SeedFromEnvironment() {
    const char* text = std::getenv("PARVEL_RANDOM_INPUT_SEED");
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0))
                           : kDefaultSeed;
}

double MinutesFromEnvironment() {
    const char* text = std::getenv("PARVEL_RANDOM_INPUT_MINUTES");
    const double minutes = text != nullptr ? std::strtod(text, nullptr) : kDefaultMinutes;
    return minutes > 0 ? minutes : kDefaultMinutes;
}

struct LevelStart {
    double minute = 0;
    std::string level;
    fixtures::MemoryUse memory;
};

class RandomInput : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::WriteGameFile(kMarkerFile, "on\n"));
        ForgetLevelEditorEnabled();
        ShippedGameTest::SetUp();
        m_Random.seed(m_Seed);
        GetRandom().Seed(m_Seed);
        GetEffectsRandom().Seed(~m_Seed);
        std::printf("Random input: seed %u, %.1f minutes of game time\n", m_Seed, m_Minutes);
        std::fflush(stdout);
    }
    void TearDown() override {
        ShippedGameTest::TearDown();
        ForgetLevelEditorEnabled();
    }

    // Plays on until the game time is spent.
    void Play() {
        const auto frames = static_cast<long>(m_Minutes * kSecondsPerMinute * kFramesPerSecond);
        while (m_Frames < frames && !IsCloseRequested()) {
            Act();
            Wait(Between(1, 6));
        }
        ReleaseEverything();
    }

    [[nodiscard]] const std::vector<LevelStart>& LevelStarts() const { return m_LevelStarts; }
    [[nodiscard]] long FramesPlayed() const { return m_Frames; }
    void PrintScreensSeen() const {
        for (const auto& [screen, frames] : m_FramesOnScreen)
            std::printf("  %-20s %6.1f minutes\n", screen.c_str(),
                        static_cast<double>(frames) / (kSecondsPerMinute * kFramesPerSecond));
    }

private:
    enum class Action {
        kClickProp,
        kClickAnywhere,
        kRightClick,
        kDrag,
        kWheel,
        kKey,
        kText,
        kIdle
    };
    struct Weighted {
        Action action;
        int weight;
    };
    static constexpr Weighted kActions[] = {
        {Action::kClickProp, 30}, {Action::kClickAnywhere, 18}, {Action::kRightClick, 8},
        {Action::kDrag, 12},      {Action::kWheel, 5},          {Action::kKey, 15},
        {Action::kText, 5},       {Action::kIdle, 7},
    };

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_Random); }
    bool OneIn(int count) { return Between(1, count) == 1; }

    Action ChooseAction() {
        int total = 0;
        for (const Weighted& entry : kActions)
            total += entry.weight;
        int pick = Between(0, total - 1);
        for (const Weighted& entry : kActions) {
            if (pick < entry.weight)
                return entry.action;
            pick -= entry.weight;
        }
        return Action::kIdle;
    }

    void Act() {
        switch (ChooseAction()) {
        case Action::kClickProp:
            Press(platform::kMouseLeft, PropPoint());
            break;
        case Action::kClickAnywhere:
            if (OneIn(8))
                DoubleClick(AnyPoint());
            else
                Press(platform::kMouseLeft, AnyPoint());
            break;
        case Action::kRightClick:
            Press(platform::kMouseRight, OneIn(2) ? PropPoint() : AnyPoint());
            break;
        case Action::kDrag:
            Drag();
            break;
        case Action::kWheel:
            m_Events->TurnWheel(static_cast<float>(Between(-3, 3)));
            Wait(1);
            break;
        case Action::kKey:
            Key();
            break;
        case Action::kText:
            TypeText();
            break;
        case Action::kIdle:
            Wait(Between(kFramesPerSecond / 2, 3 * kFramesPerSecond));
            break;
        }
    }

    // A frame of the game, with the level starts measured as they come.
    void Step() {
        Frame();
        ++m_Frames;
        ++m_FramesOnScreen[TopName()];
        const GameManagerMode mode = CParvelGameManager::Get().GetMode();
        if (mode == GameManagerMode::kPlayGame && m_Mode != GameManagerMode::kPlayGame &&
            m_Mode != GameManagerMode::kPauseGame)
            RecordLevelStart();
        m_Mode = mode;
    }
    void Wait(int frames) {
        for (int frame = 0; frame < frames; ++frame)
            Step();
    }

    void RecordLevelStart() {
        LevelStart start{static_cast<double>(m_Frames) / (kSecondsPerMinute * kFramesPerSecond),
                         CurrentLevelName(), fixtures::MeasureMemoryUse()};
        std::printf("Level start %zu at minute %.1f on %s: %.1f MB held, %.1f MB resident%s\n",
                    m_LevelStarts.size() + 1, start.minute, start.level.c_str(),
                    static_cast<double>(start.memory.heldBytes) / kBytesPerMegabyte,
                    static_cast<double>(start.memory.residentBytes) / kBytesPerMegabyte,
                    GetGhostRecorder().IsRecording() ? ", recording a ghost" : "");
        std::fflush(stdout);
        m_LevelStarts.push_back(std::move(start));
    }

    bool OnMainMenu() const { return TopName() == kMainMenu; }

    // Whether the point would press the main menu's Quit button.
    bool WouldQuit(IntPoint point) const {
        if (!OnMainMenu())
            return false;
        const IntPoint quit = PlaceOf(kQuitButton);
        return std::abs(point.x - quit.x) <= kQuitHalfWidth &&
               std::abs(point.y - quit.y) <= kQuitHalfHeight;
    }

    IntPoint AnyPoint() {
        IntPoint point;
        do {
            point = {Between(0, GetScreenWidth() - 1), Between(0, GetScreenHeight() - 1)};
        } while (WouldQuit(point));
        return point;
    }

    // Near one of the props of the screens on the stack, the top one most often.
    IntPoint PropPoint() {
        std::vector<const CProp*> props;
        CPlayfieldStack& stack = GetPlayfieldStack();
        const std::uint32_t count = stack.GetEntryCount();
        if (count == 0)
            return AnyPoint();
        const std::uint32_t entry =
            OneIn(4) ? static_cast<std::uint32_t>(Between(0, count - 1)) : count - 1;
        if (const CPlayfieldLayout* layout = stack.GetLayoutAt(entry))
            for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l)
                if (const CPlayfieldLayer* layer = layout->GetLayer(l))
                    for (std::uint32_t p = 0; p < layer->GetPropCount(); ++p)
                        if (const CProp* prop = layer->GetProp(p))
                            props.push_back(prop);
        constexpr int kJitter = 12;
        for (int attempt = 0; attempt < 8 && !props.empty(); ++attempt) {
            const CProp* prop =
                props[static_cast<std::size_t>(Between(0, static_cast<int>(props.size()) - 1))];
            FPoint at;
            prop->GetCurrentPosition(at);
            const IntPoint point{static_cast<int>(at.x) + Between(-kJitter, kJitter),
                                 static_cast<int>(at.y) + Between(-kJitter, kJitter)};
            if (point.x >= 0 && point.y >= 0 && point.x < GetScreenWidth() &&
                point.y < GetScreenHeight() && !WouldQuit(point))
                return point;
        }
        return AnyPoint();
    }

    void Press(platform::MouseButton button, IntPoint point) {
        m_Events->MoveMouse(point.x, point.y);
        Wait(Between(1, 3));
        m_Events->PressButton(button);
        // Held a moment, now and then long enough for a placed piece to grow.
        Wait(OneIn(6) ? Between(kFramesPerSecond / 2, 2 * kFramesPerSecond) : Between(1, 4));
        m_Events->ReleaseButton(button);
    }

    void DoubleClick(IntPoint point) {
        m_Events->DoubleClick(point.x, point.y);
        Wait(2);
    }

    void Drag() {
        const IntPoint from = OneIn(2) ? PropPoint() : AnyPoint();
        const IntPoint to = AnyPoint();
        const platform::MouseButton button =
            OneIn(5) ? platform::kMouseRight : platform::kMouseLeft;
        m_Events->MoveMouse(from.x, from.y);
        Wait(1);
        m_Events->PressButton(button);
        const int steps = Between(2, 12);
        for (int step = 1; step <= steps; ++step) {
            m_Events->MoveMouse(from.x + (to.x - from.x) * step / steps,
                                from.y + (to.y - from.y) * step / steps);
            Wait(1);
        }
        if (WouldQuit(to))
            m_Events->MoveMouse(0, 0);
        m_Events->ReleaseButton(button);
    }

    platform::ScanCode RandomKey() {
        for (;;) {
            const platform::ScanCode code =
                OneIn(4) ? kExtendedKeys[Between(0, static_cast<int>(std::size(kExtendedKeys)) - 1)]
                         : static_cast<platform::ScanCode>(Between(1, kLastPlainKey));
            if (code == kGhostRecordingKey)
                continue;
            if (code != platform::scan::kEscape || !OnMainMenu())
                return code;
        }
    }

    void Key() {
        const platform::ScanCode code = RandomKey();
        const bool modified = OneIn(4);
        const platform::ScanCode modifier =
            kModifiers[Between(0, static_cast<int>(std::size(kModifiers)) - 1)];
        if (modified) {
            m_Events->PressKey(modifier);
            Wait(1);
        }
        m_Events->PressKey(code);
        // Held past the key repeat now and then.
        Wait(OneIn(10) ? kFramesPerSecond : 1);
        m_Events->ReleaseKey(code);
        if (modified) {
            Wait(1);
            m_Events->ReleaseKey(modifier);
        }
    }

    void TypeText() {
        const int length = Between(1, 12);
        for (int i = 0; i < length; ++i) {
            const char character =
                kTypedCharacters[Between(0, static_cast<int>(sizeof kTypedCharacters) - 2)];
            m_Events->TypeText(std::string(1, character));
            Wait(1);
        }
        if (OneIn(2) && !OnMainMenu()) {
            m_Events->TapKey(platform::scan::kEnter);
            Wait(1);
        }
    }

    void ReleaseEverything() {
        m_Events->ReleaseButton(platform::kMouseLeft);
        m_Events->ReleaseButton(platform::kMouseRight);
        for (platform::ScanCode modifier : kModifiers)
            m_Events->ReleaseKey(modifier);
        Wait(kFramesToSettle);
    }

    const std::uint32_t m_Seed = SeedFromEnvironment();
    const double m_Minutes = MinutesFromEnvironment();
    std::mt19937 m_Random;
    long m_Frames = 0;
    GameManagerMode m_Mode = GameManagerMode::kUndefined;
    std::vector<LevelStart> m_LevelStarts;
    std::map<std::string, long> m_FramesOnScreen;
};

}  // namespace

TEST_F(RandomInput, TheGameSurvivesAndHoldsNoMoreMemoryFromLevelToLevel) {
    Play();
    EXPECT_FALSE(IsCloseRequested());
    std::printf("Random input: %.1f minutes of game time, %zu level starts\n",
                static_cast<double>(FramesPlayed()) / (kSecondsPerMinute * kFramesPerSecond),
                LevelStarts().size());
    PrintScreensSeen();
    const std::vector<LevelStart>& starts = LevelStarts();
    if (starts.size() <= kLevelsToWarmUp)
        return;
    std::uint64_t lowest = starts[kLevelsToWarmUp].memory.heldBytes;
    for (std::size_t index = kLevelsToWarmUp; index < starts.size(); ++index) {
        const LevelStart& start = starts[index];
        lowest = std::min(lowest, start.memory.heldBytes);
        const double growth =
            static_cast<double>(start.memory.heldBytes - lowest) / kBytesPerMegabyte;
        EXPECT_LE(growth, kAllowedGrowthMegabytes) << "level start " << index + 1 << " at minute "
                                                   << start.minute << " on " << start.level;
    }
}
