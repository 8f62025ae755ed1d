// A game killed while it saves: a child process saves the player file and the options file
// through the game's own save paths over and over, and is killed at a random moment; the files
// must then read as one state the child saved, never as a damaged or mixed one. The number of
// kills is PARVEL_SAVE_KILLS (a quick default for every run).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "foundation/settings/settings_section.h"
#include "platform/file_system.h"
#include "player/player_profile_set.h"
#include "support/game_folder.h"
#include "support/player/player_fixture.h"

namespace {

using SavesKilled = fixtures::PlayerDataTest;

constexpr int kDefaultKills = 40;
// Enough progress that one save takes a while, so kills land inside saves as well as between.
constexpr int kProgressVariables = 400;
constexpr const char* kGeneration = "Generation";
constexpr const char* kMarker = "Marker";
constexpr int kMarkerValue = 12345;

int KillCount() {
    const char* text = std::getenv("PARVEL_SAVE_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : kDefaultKills;
}

SettingsSection Options() {
    return SettingsSection(fixtures::GetGamePath("Options.ini"), "Options");
}

// Every variable of the player holds the generation, so a file mixed of two saves shows.
void StampGeneration(CPlayerProfile& player, std::int32_t generation) {
    for (int index = 0; index < kProgressVariables; ++index)
        player.SetVariable(("Progress " + std::to_string(index)).c_str(), generation);
    player.SetVariable(kGeneration, generation);
}

// The child: saves newer generations until it is killed; never returns.
[[noreturn]] void SaveUntilKilled(std::int32_t generation) {
    for (;;) {
        ++generation;
        StampGeneration(*GetCurrentPlayerProfile(), generation);
        if (!GetPlayerProfileSet().Save())
            _exit(2);
        Options().SetInt(kGeneration, generation);
    }
}

// The generation the files hold now, after checking that they read whole and agree.
std::int32_t CheckedGeneration(const std::string& round, int& optionsGeneration) {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    EXPECT_NE(player, nullptr) << round;
    if (!player)
        return -1;
    const std::int32_t generation = player->GetVariable(kGeneration);
    for (int index = 0; index < kProgressVariables; ++index) {
        const std::string name = "Progress " + std::to_string(index);
        if (player->GetVariable(name.c_str()) != generation) {
            ADD_FAILURE() << round << ": " << name << " is not " << generation;
            break;
        }
    }
    // The options are saved after the player file (a killed options save is not made again), so
    // they hold the player file's generation or an earlier one, and never go back.
    const int options = Options().GetInt(kGeneration, -1);
    EXPECT_TRUE(options >= optionsGeneration && options <= generation)
        << round << ": options " << options << " after " << optionsGeneration << ", player "
        << generation;
    optionsGeneration = options;
    EXPECT_EQ(Options().GetInt(kMarker, 0), kMarkerValue) << round;
    return generation;
}

// What is left beside the saved files: temporaries of saves that never finished.
std::vector<std::string> LeftOverSaves() {
    std::vector<std::string> left;
    for (const platform::FolderEntry& entry : platform::ListFolder(fixtures::GetGameFolder()))
        if (entry.name.starts_with(".Player.dat") || entry.name.starts_with(".Options.ini"))
            left.push_back(entry.name);
    return left;
}

}  // namespace

TEST_F(SavesKilled, TheFilesAlwaysReadAsTheOldOrTheNewState) {
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    StampGeneration(*GetCurrentPlayerProfile(), 0);
    const auto saveStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(GetPlayerProfileSet().Save());
    const auto saveTime = std::chrono::steady_clock::now() - saveStart;
    Options().SetInt(kMarker, kMarkerValue);
    Options().SetInt(kGeneration, 0);

    // Kills spread over a few saves' time after the child starts.
    const auto latest = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 4) +
                        std::chrono::microseconds(200);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, latest.count());
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::int32_t generation = 0;
    int optionsGeneration = 0;
    int killedInside = 0;
    for (int kill = 0; kill < KillCount(); ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveUntilKilled(generation);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";

        Restart();
        const std::string round = "kill " + std::to_string(kill);
        const std::int32_t now = CheckedGeneration(round, optionsGeneration);
        ASSERT_GE(now, generation) << round;
        killedInside += now == generation ? 1 : 0;
        generation = now;
        ASSERT_TRUE(messages.empty()) << round << ": " << messages.front();
    }
    // A killed save leaves nothing behind once the next save has run.
    ASSERT_TRUE(GetPlayerProfileSet().Save());
    Options().SetInt(kGeneration, generation);
    EXPECT_EQ(LeftOverSaves(), std::vector<std::string>{});
    std::printf("%d kills, %d before the first new save was whole, up to generation %d\n",
                KillCount(), killedInside, generation);
}
