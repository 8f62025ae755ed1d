// The game's entry: the single instance, the uninstall argument, the display-mode fallbacks
// with their fatal end, and the level-pack file type.

#include <gtest/gtest.h>

#include <array>

#include "app/game_shell.h"
#include "app/level_pack_file_type.h"
#include "app/main_loop.h"
#include "app/shell_services.h"
#include "foundation/strings/dstring.h"
#include "foundation/system/file_type_association.h"
#include "foundation/system/registry.h"
#include "platform/backend.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/module_path.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"

using fixtures::ShellTest;

namespace {

// Both lists are global because the message box handler fills them and the tests read them after
// the calls. Entries at the same place in the two lists belong to one message.
std::vector<std::string> g_MessageTitles;
std::vector<std::string> g_MessageTexts;

// Records the titles and texts of the message boxes shown from now on, in place of any recorded
// before.
void RecordMessages() {
    g_MessageTitles.clear();
    g_MessageTexts.clear();
    // Answering with the default for the buttons shown lets the code under test go on without a
    // user. The handler is not taken out at the end of a test, so later messages are recorded too
    // until another handler is set.
    platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
        g_MessageTitles.emplace_back(request.title);
        g_MessageTexts.emplace_back(request.text);
        return platform::GetDefaultAnswer(request.buttons);
    });
}

// The first two arguments contain the word with something added, so a search for a mere part of
// the command line would stop at them; the third is the exact word.
class UninstallArgument : public ShellTest {
protected:
    UninstallArgument() : ShellTest({"REMOVED", "/REMOVE", "REMOVE"}) {}
};

using DisplayModes = ShellTest;

// Candidates in order of preference. The registration test makes a file for the second alone, so
// the first has to be passed over.
constexpr std::array<const char*, 2> kOpeners = {"InstallPack", "parvel"};
const LevelPackFileType kPackType{"Test.Pack", "Pack.ico", kOpeners, ".pack"};
// The hook hands out a pointer, so the type it points to must outlive the registration; that is
// why kPackType is a constant at namespace level.
const LevelPackFileType* PackType() {
    return &kPackType;
}

// The result of the read is dropped, so a key that can't be read shows up as a wrong text in the
// caller's comparison.
DString DefaultValue(const std::string& key) {
    DString text;
    (void)ReadMachineRegistryString("Classes\\" + key, "", text);
    return text;
}

}  // namespace

TEST(GameEntry, ASecondInstanceIsToldAndOpensNoWindow) {
    RecordMessages();
    platform::HeadlessBackend& backend = platform::InstallHeadlessBackend();
    platform::InstanceLock first;
    // The test plays the first instance by holding the lock itself while RunGame runs. Folder and
    // name must be those that RunGame uses for the module path below, or the two would not
    // collide.
    ASSERT_TRUE(first.Acquire(fixtures::GetGameFolder(), "TolvCurrentlyRunningMutex"));
    std::string module = fixtures::GetGamePath("Parvel");
    char program[] = "parvel";
    char* arguments[] = {program};
    const LauncherContext context{"Parvel", nullptr, module.c_str(), 1, arguments};
    EXPECT_EQ(RunGame(&context), kAlreadyRunning);
    EXPECT_EQ(g_MessageTitles, std::vector<std::string>{"Program Already Running"});
    EXPECT_EQ(backend.GetWindow(), nullptr);
    // The context lives on this test's stack.
    SetLauncherContext(nullptr);
}

// Where no lock file can be made nobody else runs: the folder is refused as one that cannot be
// written, after the window has opened, in words that name it.
TEST(GameEntry, AFolderWithoutRoomForItsLockIsRefusedAsNotWritable) {
    RecordMessages();
    platform::HeadlessBackend& backend = platform::InstallHeadlessBackend();
    // The folder is never made, so the lock can't be created in it. That failure must lead to
    // kFolderNotWritable and not be mistaken for a lock held by another instance, which would give
    // kAlreadyRunning.
    const std::string folder = fixtures::GetGamePath("Not Made");
    const std::string module = folder + "/Parvel";
    char program[] = "parvel";
    char* arguments[] = {program};
    const LauncherContext context{"Parvel", nullptr, module.c_str(), 1, arguments};
    EXPECT_EQ(RunGame(&context), kFolderNotWritable);
    EXPECT_EQ(g_MessageTitles, std::vector<std::string>{"Error"});
    ASSERT_EQ(g_MessageTexts.size(), 1u);
    EXPECT_NE(g_MessageTexts[0].find("\"" + folder + "\" cannot be written"), std::string::npos)
        << g_MessageTexts[0];
    EXPECT_NE(backend.GetWindow(), nullptr);
    SetLauncherContext(nullptr);
    // This run did open a window, unlike the one refused as a second instance, so the back end is
    // closed to take it away before the next test.
    platform::CloseBackend();
}

// The shell keeps a pointer to a window that the back end owns. It must become null both when the
// back end is closed and when another is installed over it, or it would dangle.
TEST(GameEntry, TheGameWindowGoesWithTheBackEndThatOpenedIt) {
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced);
        platform::HeadlessBackend& backend = platform::InstallHeadlessBackend();
        ASSERT_TRUE(CreateGameWindow());
        EXPECT_EQ(GetGameWindow(), backend.GetWindow());
        if (replaced)
            (void)platform::InstallHeadlessBackend();
        else
            platform::CloseBackend();
        EXPECT_EQ(GetGameWindow(), nullptr);
    }
    platform::CloseBackend();
}

// The program's own name is left out, and an argument without a blank goes in unquoted.
TEST(GameEntry, CommandLineQuotesArgumentsWithBlanks) {
    char program[] = "parvel", plain[] = "/NoJPEG", spaced[] = "My Level";
    char* arguments[] = {program, plain, spaced};
    const LauncherContext context{"Parvel", nullptr, "", 3, arguments};
    EXPECT_EQ(JoinCommandLine(context), "/NoJPEG \"My Level\"");
}

TEST_F(UninstallArgument, OnlyTheWholeArgumentCountsAndNothingIsRun) {
    EXPECT_TRUE(HasWholeArgument("REMOVE"));
    // "REMOV" is the start of two of the arguments but equal to none of them.
    EXPECT_FALSE(HasWholeArgument("REMOV"));
    RecordMessages();
    StartApplication();
    EXPECT_TRUE(IsCloseRequested());
    EXPECT_EQ(g_MessageTitles, std::vector<std::string>{"Uninstall"});
    // The start-up went no further: no display mode was asked for.
    EXPECT_FALSE(m_Backend->GetHeadlessWindow()->IsFullScreen());
}

TEST_F(DisplayModes, AFailedFullScreenGivesAWindowFromThenOn) {
    m_Backend->GetHeadlessWindow()->RefuseFullScreen(true);
    StartApplication();
    EXPECT_TRUE(HasFullScreenFailed());
    EXPECT_FALSE(m_Backend->GetHeadlessWindow()->IsFullScreen());
    // With the refusal lifted, full screen would now succeed. Staying in a window therefore shows
    // that the remembered failure decides, and not the window.
    m_Backend->GetHeadlessWindow()->RefuseFullScreen(false);
    SwitchToFullScreen();  // not tried again
    EXPECT_FALSE(m_Backend->GetHeadlessWindow()->IsFullScreen());
}

// What the shell knew of the last window goes with it: a new one is active and tries both modes.
TEST_F(DisplayModes, ANewGameWindowStartsActiveAndTriesFullScreenAgain) {
    m_Backend->GetHeadlessWindow()->RefuseFullScreen(true);
    StartApplication();
    ASSERT_TRUE(HasFullScreenFailed());
    // Makes the state differ from that of a fresh window, so the check for an active window at the
    // end can't pass on a leftover value.
    SetWindowActive(false);
    DeleteApplication();
    (void)platform::InstallHeadlessBackend();
    ASSERT_TRUE(CreateGameWindow());
    EXPECT_FALSE(HasFullScreenFailed());
    EXPECT_FALSE(HasWindowedFailed());
    EXPECT_TRUE(IsWindowActive());
}

TEST_F(DisplayModes, NoModeAtAllEndsWithAFailure) {
    platform::HeadlessWindow& window = *m_Backend->GetHeadlessWindow();
    window.RefuseFullScreen(true);
    window.RefuseWindowed(true);
    // The statement runs in a child process, so the exit doesn't end the test program. The last
    // argument is matched against what the child writes to its error output.
    EXPECT_EXIT(StartApplication(), testing::ExitedWithCode(255), "No valid screen mode");
}

TEST(LevelPackFileType, RegistersWhatExistsAndAnnouncesOnlyChanges) {
    (void)platform::InstallHeadlessBackend();
    platform::SetModulePath(fixtures::GetGamePath("Parvel"));
    ASSERT_TRUE(fixtures::WriteGameFile("Pack.ico", "icon"));
    // Of the two openers, this is the one that exists, so the open command must name it.
    ASSERT_TRUE(fixtures::WriteGameFile("parvel", "program"));
    int announcements = 0;
    (void)SetAssociationListener([&] { ++announcements; });

    RegisterLevelPackFileType();  // no hook: nothing
    EXPECT_EQ(announcements, 0);
    SetLevelPackFileTypeHook(&PackType);
    RegisterLevelPackFileType();
    const std::string folder = fixtures::GetGameFolder();
    // The folder's path already ends in a separator, so the file name is appended directly.
    EXPECT_EQ(std::string(DefaultValue("Test.Pack\\DefaultIcon").CStr()), folder + "Pack.ico");
    EXPECT_EQ(std::string(DefaultValue("Test.Pack\\shell\\open\\command").CStr()),
              "\"" + folder + "parvel\" \"%1\"");
    EXPECT_EQ(std::string(DefaultValue(".pack").CStr()), "Test.Pack");
    // One registration writes several keys but is announced once. The second run finds the same
    // values in place and must stay silent.
    EXPECT_EQ(announcements, 1);
    RegisterLevelPackFileType();
    EXPECT_EQ(announcements, 1);
}
