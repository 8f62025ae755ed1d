// The shipped game under conditions a player's machine brings: caches deleted or damaged between
// runs, a disk that fills up while the game writes. Each time the game either carries on or says
// what went wrong, and the player's progress stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "support/game_folder.h"
#include "support/module/shipped_game.h"
#include "support/platform/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMenu = "MenuMain";
constexpr const char* kProgress = "Progress";
constexpr int kProgressValue = 77;
constexpr int kSecondsToMenu = 20;

class BadConditions : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            messages.emplace_back(request.title);
            return platform::MessageAnswer::Ok;
        });
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Tester")));
        GetCurrentPlayerProfile()->SetVariable(kProgress, kProgressValue);
        ASSERT_TRUE(GetPlayerProfileSet().Save());
    }
    void TearDown() override {
        ShippedGameTest::TearDown();
        platform::SetMessageBoxHandler({});
    }

    // The player's progress as the live set holds it after a start.
    static void ExpectProgressKept() {
        ASSERT_EQ(GetPlayerProfileSet().GetProfileCount(), 1u);
        ASSERT_NE(GetCurrentPlayerProfile(), nullptr);
        EXPECT_EQ(GetCurrentPlayerProfile()->GetName(), DString("Tester"));
        EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable(kProgress), kProgressValue);
    }

    static std::vector<fs::path> CacheFiles() {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry :
             fs::recursive_directory_iterator(fixtures::GetGamePath("Data/Cache"), error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return files;
    }

    std::vector<std::string> messages;
};

// The file cut to half its length, with its first bytes turned to rubbish.
void Damage(const fs::path& file) {
    const auto size = fs::file_size(file);
    fs::resize_file(file, size / 2);
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string rubbish(std::min<std::uintmax_t>(size / 2, 64), '\x5A');
    stream.write(rubbish.data(), static_cast<std::streamsize>(rubbish.size()));
}

}  // namespace

TEST_F(BadConditions, DeletedAndDamagedCachesAreBuiltAgain) {
    // The caches that a start with this player builds: the first start, without players, also
    // built those of the new-player screen, which a start with a player never shows.
    fs::remove_all(fixtures::GetGamePath("Data/Cache"));
    RestartGame();
    ASSERT_TRUE(FramesUntilTop(kMenu, kSecondsToMenu)) << TopName();
    const std::vector<fs::path> caches = CacheFiles();
    ASSERT_FALSE(caches.empty());
    for (std::size_t index = 0; index < caches.size(); ++index) {
        if (index % 2 == 0)
            fs::remove(caches[index]);
        else
            Damage(caches[index]);
    }
    RestartGame();
    EXPECT_TRUE(FramesUntilTop(kMenu, kSecondsToMenu)) << TopName();
    ExpectProgressKept();
    EXPECT_EQ(messages, std::vector<std::string>{});
    // The caches are whole again: a further start reads them as they are.
    EXPECT_GE(CacheFiles().size(), caches.size());
    RestartGame();
    EXPECT_TRUE(FramesUntilTop(kMenu, kSecondsToMenu)) << TopName();
    ExpectProgressKept();
}

TEST_F(BadConditions, AFullDiskLosesNoProgressAndThePlayerIsTold) {
    // The frame and sequence caches must be built again; the credits' copy is kept from the last
    // run.
    for (const fs::path& cache : CacheFiles())
        if (cache.filename() != "Credits.bin")
            fs::remove(cache);
    GetCurrentPlayerProfile()->SetVariable(kProgress, kProgressValue + 1);
    fixtures::FileSizeLimit fullDisk(16);
    ASSERT_TRUE(fullDisk.IsSet());
    // The shut-down cannot save the players, and the start cannot write its caches.
    RestartGame();
    const bool reachedMenu = FramesUntilTop(kMenu, kSecondsToMenu);
    fullDisk.Lift();
    EXPECT_TRUE(reachedMenu) << TopName();
    ExpectProgressKept();  // the file as it was last saved whole
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Player File Not Saved"), messages.end());
}
