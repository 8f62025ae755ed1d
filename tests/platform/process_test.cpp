/*
 * Runs real programs to check how processes are started, waited for and ended, and swaps in a URL
 * opener to check which addresses are passed on. A process is started from a list whose first
 * entry is the program, and its exit code is there only once it has ended. The tests use common
 * Unix tools, so they need those on the path.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/game_folder.h"

using namespace platform;

TEST(Process, PassesEveryArgumentVerbatim) {
    ASSERT_TRUE(CreateFolder("Work"));
    // Any shell would split, expand, redirect or chain these.
    const std::string tricky = "a b;touch pwned $(touch sub) `id` $HOME | > out * 'q' \"dq\" &";
    // The touch program creates one file per argument, so the folder listing shows how the
    // arguments arrived. The tricky name has no slash, which would make it a path.
    const std::vector<std::string> arguments = {"touch", tricky, "second name"};
    Process process;
    ASSERT_TRUE(process.Start(arguments, ProcessOptions{"work", true}));
    ASSERT_TRUE(process.Wait());
    EXPECT_EQ(process.GetExitCode(), 0);

    std::vector<std::string> created;
    for (const FolderEntry& entry : ListFolder("Work"))
        created.push_back(entry.name);
    EXPECT_EQ(created, (std::vector<std::string>{tricky, "second name"}));
}

TEST(Process, ReportsRunningStateAndExitCodes) {
    const std::vector<std::string> quick = {"sh", "-c", "exit 7"};
    Process process;
    ASSERT_TRUE(process.Start(quick));
    ASSERT_TRUE(process.Wait());
    EXPECT_FALSE(process.IsRunning());
    EXPECT_EQ(process.GetExitCode(), 7);

    const std::vector<std::string> slow = {"sleep", "5"};
    Process sleeper;
    ASSERT_TRUE(sleeper.Start(slow));
    EXPECT_TRUE(sleeper.IsRunning());
    EXPECT_FALSE(sleeper.GetExitCode().has_value());
    ASSERT_EQ(kill(sleeper.GetId(), SIGTERM), 0);
    ASSERT_TRUE(sleeper.Wait());
    // A process ended by a signal reports 128 plus its number, as shells do: 128 + 15 = 143.
    constexpr int kEndedByTermination = 128 + SIGTERM;
    EXPECT_EQ(sleeper.GetExitCode(), kEndedByTermination);
}

TEST(Process, FailsToStartWhatCannotRun) {
    // The last entry needs its length of 10, since a string built from the literal alone would
    // stop at the nul; a started program would likewise see only the first three letters.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"no-such-program-anywhere"},
        {"./Missing/Program"},
        {"true", std::string("nul\0inside", 10)},
    };
    for (const auto& arguments : cases) {
        Process process;
        EXPECT_FALSE(process.Start(arguments)) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_FALSE(process.IsRunning());
        EXPECT_FALSE(process.Wait());
    }
    Process process;
    const std::vector<std::string> arguments = {"true"};
    // The program exists here, so the missing working folder alone must make the start fail.
    EXPECT_FALSE(process.Start(arguments, ProcessOptions{"No Such Folder", false}));
}

TEST(OpenUrl, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://parvel.example/help", true},  {"HTTP://parvel.example/?a=1&b=2", true},
        {"file:///etc/passwd", false},          {"javascript:alert(1)", false},
        {"ftp://parvel.example/", false},       {"http://", false},
        {"https://a.example/ --option", false}, {"https://a.example/\nsecond", false},
        {"-https://a.example/", false},         {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.accepted) << c.url;
        EXPECT_EQ(OpenUrl(c.url), c.accepted) << c.url;
    }
    // Refused addresses never reach the opener, and accepted ones arrive unchanged, capitals
    // included.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://parvel.example/help",
                                                "HTTP://parvel.example/?a=1&b=2"}));
    SetUrlOpener({});
}
