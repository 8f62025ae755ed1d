// The per-user game folder that the launcher prepares, with its link to the built data.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/game_folder.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;
using platform::GetDefaultGameFolder;
using platform::PrepareGameFolder;

// PARVEL_HOME comes first and is used as it stands, without an added folder name. Next comes
// XDG_DATA_HOME with "parvel" appended, then HOME with ".local/share/parvel".
TEST(GameFolder, IsFoundFromTheEnvironment) {
    const fixtures::SavedEnvironment saved{"PARVEL_HOME", "XDG_DATA_HOME", "HOME"};
    unsetenv("PARVEL_HOME");
    setenv("HOME", "/home/player", 1);
    // The XDG rules accept absolute paths only, so this value is skipped and HOME decides.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(GetDefaultGameFolder(), "/home/player/.local/share/parvel");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(GetDefaultGameFolder(), "/data/home/parvel");
    setenv("PARVEL_HOME", "/games/parvel/", 1);
    EXPECT_EQ(GetDefaultGameFolder(), "/games/parvel/");
    // A relative PARVEL_HOME is not skipped but completed with the current folder.
    setenv("PARVEL_HOME", "mine", 1);
    EXPECT_EQ(GetDefaultGameFolder(), (fs::current_path() / "mine").string());
    unsetenv("PARVEL_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // An empty string tells the caller that no folder could be found.
    EXPECT_EQ(GetDefaultGameFolder(), "");
}

TEST(GameFolder, LinksItsDataAndRenewsTheLinkAtEachStart) {
    const fs::path root = fixtures::GetGamePath("players/one");
    const fs::path oldData = fixtures::GetGamePath("build-old/data");
    const fs::path newData = fixtures::GetGamePath("build-new/data");
    fs::create_directories(oldData);
    fs::create_directories(newData);

    ASSERT_TRUE(PrepareGameFolder(root.string(), oldData.string()));
    EXPECT_EQ(fs::read_symlink(root / "Data"), oldData);
    ASSERT_TRUE(PrepareGameFolder(root.string(), newData.string()));
    EXPECT_EQ(fs::read_symlink(root / "Data"), newData);
    // A link whose target was removed is renewed too.
    fs::remove(newData);
    // The link now dangles. A check that follows links would report nothing there, and creating a
    // new link would then fail because the name is taken.
    ASSERT_TRUE(PrepareGameFolder(root.string(), oldData.string()));
    EXPECT_EQ(fs::read_symlink(root / "Data"), oldData);
    // One entry means that the renewals left no temporary or older link beside "Data".
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// Nothing is written where nothing needs to change, so a folder that may no longer be written
// still starts.
TEST(GameFolder, LeavesALinkThatPointsRightAsItIs) {
    const fs::path root = fixtures::GetGamePath("players/three");
    const fs::path data = fixtures::GetGamePath("build/data");
    fs::create_directories(data);
    ASSERT_TRUE(PrepareGameFolder(root.string(), data.string()));
    struct stat before {};
    // lstat describes the link itself. stat would follow it to the data folder, whose inode stays
    // the same even if the link were made anew.
    ASSERT_EQ(lstat((root / "Data").c_str(), &before), 0);
    ASSERT_TRUE(PrepareGameFolder(root.string(), data.string()));
    struct stat after {};
    ASSERT_EQ(lstat((root / "Data").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::read_symlink(root / "Data"), data);
}

TEST(GameFolder, LeavesARealDataFolderAlone) {
    const fs::path root = fixtures::GetGamePath("players/two");
    fs::create_directories(root / "Data");
    ASSERT_TRUE(fixtures::WriteGameFile("players/two/Data/mine.txt", "kept"));
    // "elsewhere" is not created by this test, and the call still succeeds: with a real folder in
    // place, no link is needed.
    ASSERT_TRUE(PrepareGameFolder(root.string(), fixtures::GetGamePath("elsewhere")));
    EXPECT_FALSE(fs::is_symlink(root / "Data"));
    EXPECT_EQ(fixtures::ReadGameFile("players/two/Data/mine.txt"), "kept");
}

TEST(GameFolder, FailsWhenAFileIsInTheWay) {
    ASSERT_TRUE(fixtures::WriteGameFile("taken", "a file"));
    // Capturing has to begin before the call. The failure must also leave a message for the
    // player, whose wording is left open here.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareGameFolder(fixtures::GetGamePath("taken"), "/data"));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}
