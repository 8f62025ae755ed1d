/*
 * Checks that a named lock admits one holder per folder, within a process and between processes,
 * and that its file stays in that folder. Rival holders are separate InstanceLock objects, and the
 * flock tool acts as the second process.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/process.h"
#include "support/game_folder.h"

using namespace platform;

TEST(InstanceLock, AdmitsOneHolderPerGameFolder) {
    InstanceLock first;
    ASSERT_TRUE(first.Acquire(fixtures::GetGameFolder(), "Running"));
    EXPECT_TRUE(first.IsHeld());

    InstanceLock second;
    EXPECT_FALSE(second.Acquire(fixtures::GetGameFolder(), "Running"));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(second.IsHeldByAnother());
    // Another process is refused as well.
    const std::vector<std::string> probe = {"flock", "--nonblock", "Running.lock", "true"};
    Process other;
    ASSERT_TRUE(other.Start(probe));
    ASSERT_TRUE(other.Wait());
    // With --nonblock flock exits with an error at once when the file is locked; had it got the
    // lock, it would have run true and given 0.
    EXPECT_NE(other.GetExitCode(), 0);

    // Another game folder has a lock of its own.
    ASSERT_TRUE(CreateFolder("Other"));
    InstanceLock elsewhere;
    EXPECT_TRUE(elsewhere.Acquire("Other", "Running"));

    first.Release();
    EXPECT_TRUE(second.Acquire(fixtures::GetGameFolder(), "Running"));
}

TEST(InstanceLock, KeepsItsFileInsideTheFolder) {
    ASSERT_TRUE(CreateFolder("Game"));
    InstanceLock lock;
    ASSERT_TRUE(lock.Acquire("game", "../Escape"));
    // The slash in the name becomes an underscore, which leaves ../Escape a plain file name.
    EXPECT_TRUE(IsFile("Game/.._Escape.lock"));
    EXPECT_FALSE(Exists("Escape.lock"));
    // Without a file to lock nobody holds it.
    InstanceLock missing;
    EXPECT_FALSE(missing.Acquire("Missing Folder", "Running"));
    EXPECT_FALSE(missing.IsHeldByAnother());
}
