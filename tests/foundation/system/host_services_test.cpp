/*
 * Runs the process-level helpers partly against the host and partly against platform pieces that a
 * test can set, such as the module path, the clock and the URL opener. A test sets the piece,
 * calls the helper and checks the answer or what reached the piece. Child processes are observed
 * through the files that touch creates in the game folder. What is set may outlast its test, so
 * the clock and the opener are put back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/system/app_exiting.h"
#include "foundation/system/module_paths.h"
#include "foundation/system/processes.h"
#include "foundation/system/system_queries.h"
#include "foundation/system/tick_count.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/module_path.h"
#include "support/game_folder.h"

namespace {

TEST(ModulePaths, FolderAndBaseNameOfTheModule) {
    // The base name ends at a space as well as before the extension: My Game 2.bin gives My, and a
    // name without an extension stays whole.
    const struct {
        const char* path;
        const char* folder;
        const char* base;
    } cases[] = {
        {"/games/Game/Module.bin", "/games/Game/", "Module"},
        {"/games/Game/My Game 2.bin", "/games/Game/", "My"},
        {"/games/Game/Parvel", "/games/Game/", "Parvel"},
    };
    for (auto c : cases) {
        platform::SetModulePath(c.path);
        char buffer[64];
        ASSERT_TRUE(GetModuleFilePath(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.path);
        ASSERT_TRUE(GetModuleFolder(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.folder);
        ASSERT_TRUE(GetModuleBaseName(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.base);
    }
    // The module path is still that of the last row. Its folder needs more than four bytes and is
    // refused, while the base name keeps three letters and the terminator.
    char tiny[4];
    EXPECT_FALSE(GetModuleFolder(tiny, sizeof tiny));  // never a cut path
    ASSERT_TRUE(GetModuleBaseName(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "Par");  // a base name is cut to fit
}

TEST(ModulePaths, CurrentFolderBecomesTheModuleFolder) {
    const std::string folder = fixtures::GetGamePath("Sub/");
    ASSERT_TRUE(platform::CreateFolder(folder));
    // The folder text ends in a slash, so the module name can be appended directly; the current
    // folder comes without one, which the comparison adds.
    platform::SetModulePath(folder + "Parvel");
    ASSERT_TRUE(SetCurrentFolderToModuleFolder());
    EXPECT_EQ(platform::GetCurrentFolder() + "/", folder);
    char buffer[512];
    ASSERT_TRUE(GetTempFolder(buffer, sizeof buffer));
    EXPECT_TRUE(platform::IsFolder(buffer));
    ASSERT_TRUE(GetSystemFolder(buffer, sizeof buffer));
}

TEST(Processes, RunInTheirFolderWithQuotedOrRawArguments) {
    const std::string folder = fixtures::GetGameFolder();
    // With the last argument false the text is passed as one argument, so touch creates a single
    // file with a space in its name. With true, below, the quotes are interpreted and the line
    // gives two arguments.
    ASSERT_TRUE(
        RunProcess("touch", "one file", ProcessWindow::Hidden, nullptr, folder.c_str(), false));
    platform::Process raw;
    ASSERT_TRUE(RunProcess("touch", "\"two words\" three", ProcessWindow::Hidden, &raw,
                           folder.c_str(), true));
    raw.Wait();
    EXPECT_FALSE(IsProcessRunning(raw));
    // The first child is not watched: it gets five seconds, which a busy machine may take.
    for (int k = 0; k < 500 && !platform::IsFile(folder + "one file"); ++k)
        platform::Clock::Sleep(10);
    EXPECT_TRUE(platform::IsFile(folder + "one file"));
    EXPECT_TRUE(platform::IsFile(folder + "two words"));
    EXPECT_TRUE(platform::IsFile(folder + "three"));
    // Splitting the raw line at spaces alone would have created this name with the quote in it.
    EXPECT_FALSE(platform::IsFile(folder + "\"two"));
}

TEST(Processes, WatchesARunningProgramAndRefusesOverlongLines) {
    platform::Process sleeper;
    ASSERT_TRUE(RunProcess("sleep", "5", ProcessWindow::Hidden, &sleeper, nullptr, false));
    EXPECT_TRUE(IsProcessRunning(sleeper));
    // The argument alone is as long as the limit, so together with the program name the line must
    // exceed it.
    const std::string longArgument(kMaxCommandLine, 'x');
    EXPECT_FALSE(
        RunProcess("true", longArgument.c_str(), ProcessWindow::Hidden, nullptr, nullptr, true));
    EXPECT_FALSE(RunProcess("no-such-program-here", nullptr, ProcessWindow::Hidden, nullptr,
                            nullptr, false));
}

// Stands in for the desktop's opener while it lives and keeps what reached it.
class RecordingOpener {
public:
    RecordingOpener() {
        // The handler captures this, so the object must not move and must remove the handler
        // before its list goes; copying is deleted for the same reason.
        platform::SetUrlOpener([this](std::string_view target) {
            opened.emplace_back(target);
            return true;
        });
    }
    ~RecordingOpener() { platform::SetUrlOpener({}); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    std::vector<std::string> opened;
};

TEST(Processes, AddressesOpenThroughTheBrowser) {
    RecordingOpener opener;
    EXPECT_TRUE(OpenUrlInBrowser("https://example.org/levels"));
    // The file scheme is refused before the opener is called, so the list holds just the web
    // address.
    EXPECT_FALSE(OpenUrlInBrowser("file:///etc/passwd"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/levels"});
}

// The opener gets the file's absolute path in the host's spelling, whatever the caller wrote; a
// name that looks like an option or an address never reaches it as such.
TEST(Processes, FilesOpenWithTheDesktopByTheirAbsolutePath) {
    ASSERT_TRUE(fixtures::WriteGameFile("Shell Test/Read Me.txt", "hello"));
    ASSERT_TRUE(fixtures::WriteGameFile("Shell Test/-n", "an option-like name"));
    RecordingOpener opener;
    // Case and separator differ from the file written above, yet the opener must get the name as
    // it is spelled on disk.
    EXPECT_TRUE(OpenWithShell("shell test\\READ ME.TXT"));
    EXPECT_TRUE(OpenWithShell("Shell Test/./../Shell Test/-n"));
    EXPECT_TRUE(OpenWithShell(fixtures::GetGamePath("Shell Test")));
    EXPECT_FALSE(OpenWithShell("Shell Test/Missing.txt"));
    EXPECT_FALSE(OpenWithShell("https://example.org/levels"));
    EXPECT_FALSE(OpenWithShell(""));
    const std::string folder = fixtures::GetGamePath("Shell Test");
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{folder + "/Read Me.txt", folder + "/-n", folder}));
}

TEST(SystemQueries, AnswersFitTheirBuffers) {
    char buffer[64];
    // The size goes in as the capacity and comes back as the length without the terminator, so it
    // must be set anew before the next call.
    size_t size = sizeof buffer;
    GetUserNameOr(buffer, &size);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(std::strlen(buffer), size);
    char small[3];
    size = sizeof small;
    GetComputerNameOr(small, &size);
    EXPECT_LE(size, 2u);
    EXPECT_EQ(std::strlen(small), size);
    EXPECT_GT(GetTotalPhysicalMemory(), 0u);
    platform::InstallHeadlessBackend();
    EXPECT_EQ(GetScreenBitsPerPixel(), platform::GetBackend().GetDesktopBitDepth());
}

TEST(TickCount, WaitsAreMeasuredOnTheProgramClock) {
    platform::Clock::SetManual(true);
    // The 24-bit count wraps at 0x1000000, so 0x1000005 milliseconds on a clock that starts at
    // zero read as 5.
    platform::Clock::Advance(std::chrono::milliseconds(0x1000005));
    EXPECT_EQ(GetTickCount24(), 5u);
    const uint32_t before = GetTickCountMs();
    BusyWait(250);
    // The unsigned difference stays right even if the count wraps between the two readings.
    EXPECT_GE(GetTickCountMs() - before, 250u);
    platform::Clock::SetManual(false);
}

TEST(AppExiting, StaysSetOnceSet) {
    // This holds only while nothing earlier in the same process has set the flag, as the test does
    // not clear it again.
    EXPECT_FALSE(IsAppExiting());
    SetAppExiting();
    EXPECT_TRUE(IsAppExiting());
}

}  // namespace
