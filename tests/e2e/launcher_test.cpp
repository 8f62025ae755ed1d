// The program as a player starts it: the launcher prepares the game folder, the game opens its
// window, its screenshot keys leave their pictures in the game folder, and closing the window
// ends the process well. An archive of the game folder cannot make it write or read outside.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/e2e/child_program.h"
#include "support/e2e/screenshot.h"
#include "support/e2e/x_display.h"
#include "support/game_folder.h"
#include "support/stored_zip.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kPlainFrame = 0x1B2A3A;

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string Launcher() {
    return ProgramFolder() / "parvel";
}

// The game starts in a window of its own size.
fixtures::ChildOptions InGameFolder(const std::string& home) {
    fs::create_directories(home);
    std::ofstream(home + "/Parvel.CFG") << "[Options]\nFull Screen=0\n";
    return {.environment = {{"PARVEL_HOME", home}}};
}

// The game's window once the game has started in the folder and drawn its first screen near both
// corners of the window (whose place the window manager reports within its title bar's height):
// neither black nor the plain frame of a game without screens.
std::optional<fixtures::WindowPlace> StartGame(
    fixtures::XDisplay& display, fixtures::ChildProgram& game, const std::string& home,
    const std::vector<std::string>& command = {Launcher()}) {
    constexpr int kInside = 40;
    const auto drawn = [](std::uint32_t colour) { return colour != 0 && colour != kPlainFrame; };
    std::optional<fixtures::WindowPlace> window;
    const bool shown =
        game.Start(command, InGameFolder(home)) &&
        fixtures::WaitUntil([&] { return (window = display.FindWindow("Parvel")).has_value(); }) &&
        fixtures::WaitUntil([&] {
            const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
            return shot && drawn(shot->At(window->x + kInside, window->y + kInside)) &&
                   drawn(shot->At(window->x + window->width - kInside,
                                  window->y + window->height - kInside));
        });
    return shown ? window : std::nullopt;
}

std::size_t CountPictures(const std::string& home, const char* extension) {
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(home))
        count += entry.path().extension() == extension ? 1 : 0;
    return count;
}

// Keys pressed while the splash shows and the data loads do nothing, so F10 is pressed until
// its picture appears: then the data has loaded.
bool TakeAScreenShotOnceLoaded(fixtures::XDisplay& display, const fixtures::WindowPlace& window,
                               const std::string& home) {
    return display.Drive({"mousemove", std::to_string(window.x + 400),
                          std::to_string(window.y + 300), "click", "1"}) &&
           fixtures::WaitUntil(
               [&] {
                   return display.Drive({"key", "F10"}) &&
                          fixtures::WaitUntil([&] { return CountPictures(home, ".TGA") > 0; }, 1s);
               },
               60s);
}

}  // namespace

TEST(Launcher, OpensTheGameWindowAndEndsWellWhenItCloses) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildProgram game;
    const std::optional<fixtures::WindowPlace> window = StartGame(display, game, home);
    ASSERT_TRUE(window.has_value()) << game.Output();
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 600);

    EXPECT_TRUE(fs::is_symlink(home + "/Data"));
    EXPECT_TRUE(fs::exists(home + "/Data/-Credits.txt"));

    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}

TEST(Launcher, EndsWellWhenTheSystemAsksItToStop) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, false));
    fixtures::ChildProgram game;
    ASSERT_TRUE(game.Start({Launcher()}, InGameFolder(fixtures::GetGamePath("home"))));
    ASSERT_TRUE(fixtures::WaitUntil([&] { return display.FindWindow("Parvel").has_value(); }));
    game.Stop();  // SIGTERM first
    EXPECT_EQ(game.WaitForExit(0s), 0) << game.Output();
}

TEST(Launcher, FailsWithAReasonWithoutADisplay) {
    fixtures::ChildOptions options = InGameFolder(fixtures::GetGamePath("home"));
    options.environment.push_back({"DISPLAY", std::nullopt});
    options.environment.push_back({"WAYLAND_DISPLAY", std::nullopt});
    const fixtures::ProgramResult run = fixtures::RunProgram({Launcher()}, 20s, options);
    ASSERT_TRUE(run.exitCode.has_value());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
}

TEST(Launcher, ScreenShotKeysWriteTheirPicturesIntoTheGameFolder) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildProgram game;
    const std::optional<fixtures::WindowPlace> window = StartGame(display, game, home);
    ASSERT_TRUE(window.has_value()) << game.Output();

    ASSERT_TRUE(TakeAScreenShotOnceLoaded(display, *window, home));
    EXPECT_TRUE(fs::exists(home + "/Screen Shot 00.TGA"));
    const std::size_t targas = CountPictures(home, ".TGA");
    ASSERT_TRUE(display.Drive({"key", "F11"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(home + "/Screen Shot 00.jpg"); }));
    ASSERT_TRUE(display.Drive({"key", "F5"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return CountPictures(home, ".TGA") == targas + 1; }));
    // The whole window's picture, at 32 bits.
    std::ifstream tga(home + "/Screen Shot 00.TGA", std::ios::binary);
    unsigned char header[18] = {};
    ASSERT_TRUE(tga.read(reinterpret_cast<char*>(header), sizeof(header)));
    EXPECT_EQ(header[12] | header[13] << 8, 800);
    EXPECT_EQ(header[14] | header[15] << 8, 600);
    EXPECT_EQ(header[16], 32);

    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}

// Installed where nobody may write and started by an ordinary user, the game keeps its caches in
// the player's folder. The superuser writes anywhere, so it plays the part of an unprivileged one.
TEST(Launcher, RunsInstalledFromAFolderNobodyMayWrite) {
    const std::string prefix = fixtures::GetGamePath("installed");
    const fixtures::ProgramResult install = fixtures::RunProgram(
        {"cmake", "--install", ProgramFolder().parent_path(), "--prefix", prefix}, 60s);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    for (const char* file :
         {"bin/parvel", "lib/libparvel-game.so", "share/parvel/data/-Credits.txt",
          "share/icons/hicolor/16x16/apps/parvel.png",
          "share/icons/hicolor/256x256/apps/parvel.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    const std::string entry = prefix + "/share/applications/parvel.desktop";
    const fixtures::ProgramResult validation =
        fixtures::RunProgram({"desktop-file-validate", entry});
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
    ASSERT_EQ(fixtures::RunProgram({"chmod", "-R", "a-w", prefix}).exitCode, 0);

    const std::string home = fixtures::GetGamePath("home");
    std::vector<std::string> command = {prefix + "/bin/parvel"};
    if (geteuid() == 0) {
        (void)InGameFolder(home);
        fs::permissions(fixtures::GetGameFolder(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        ASSERT_EQ(fixtures::RunProgram({"chown", "-R", "nobody:", home}).exitCode, 0);
        command.insert(command.begin(),
                       {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    fixtures::ChildProgram game;
    ASSERT_TRUE(StartGame(display, game, home, command).has_value()) << game.Output();
    EXPECT_EQ(fs::read_symlink(home + "/Data"), prefix + "/share/parvel/data");
    // The credits are cached while the data loads, after the splash has shown.
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(home + "/Cache/Credits.bin"); }, 60s));
    EXPECT_FALSE(fs::exists(prefix + "/share/parvel/data/Cache"));

    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}

// A machine whose sound cannot be opened still plays, silently.
TEST(Launcher, PlaysWithoutASoundDevice) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildOptions options = InGameFolder(home);
    options.environment.push_back({"SDL_AUDIODRIVER", "no-such-driver"});
    fixtures::ChildProgram game;
    ASSERT_TRUE(game.Start({Launcher()}, options));
    std::optional<fixtures::WindowPlace> window;
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        return (window = display.FindWindow("Parvel")).has_value();
    })) << game.Output();
    // The menu comes up: the credits are cached once the data has loaded.
    EXPECT_TRUE(
        fixtures::WaitUntil([&] { return fs::exists(home + "/Data/Cache/Credits.bin"); }, 60s))
        << game.Output();
    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}

namespace {

// The processes that the process has started, by their ids.
std::vector<int> ChildrenOf(int process) {
    std::vector<int> children;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
        std::ifstream listed(task.path() / "children");
        for (int child = 0; listed >> child;)
            children.push_back(child);
    }
    return children;
}

// Gone, or ended and waiting only to be reaped.
bool HasEnded(int process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || line.substr(nameEnd + 2, 1) == "Z";
}

// The uninstall request shows a box once the game holds its folder and has opened its window.
constexpr char kUninstallBox[] = "Uninstall";

// Boxes are shown on the display only where nobody says that no person is there.
fixtures::ChildOptions WithBoxes(fixtures::ChildOptions options) {
    options.environment.push_back({"CI", std::nullopt});
    return options;
}

bool StartShowingABox(fixtures::XDisplay& display, fixtures::ChildProgram& game,
                      const std::string& home) {
    return game.Start({Launcher(), "REMOVE"}, WithBoxes(InGameFolder(home))) &&
           fixtures::WaitUntil([&] { return display.ListsWindow(kUninstallBox); });
}

// How the start-up names a game folder that it cannot use.
std::string NotWritableText(const std::string& home) {
    return "Error: The game folder \"" + home + "\" cannot be written";
}

}  // namespace

TEST(Launcher, AStopRequestClosesAMessageBoxAndTheGameEndsAsItAlwaysDoes) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    fixtures::ChildProgram game;
    ASSERT_TRUE(StartShowingABox(display, game, fixtures::GetGamePath("home"))) << game.Output();
    ASSERT_EQ(kill(game.GetId(), SIGTERM), 0);
    EXPECT_EQ(game.WaitForExit(2s), 0) << game.Output();
    EXPECT_TRUE(fixtures::WaitUntil([&] { return !display.ListsWindow(kUninstallBox); }));
}

TEST(Launcher, AMessageBoxDiesWithAKilledGameAndTheNextStartRuns) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildProgram game;
    ASSERT_TRUE(StartShowingABox(display, game, home)) << game.Output();
    const std::vector<int> box = ChildrenOf(game.GetId());
    ASSERT_FALSE(box.empty());
    // The box's process keeps nothing of the game's, the lock on its folder least of all.
    for (int process : box) {
        for (const fs::directory_entry& descriptor :
             fs::directory_iterator("/proc/" + std::to_string(process) + "/fd")) {
            std::error_code unreadable;
            EXPECT_NE(fs::read_symlink(descriptor.path(), unreadable).extension(), ".lock");
        }
    }
    ASSERT_EQ(kill(game.GetId(), SIGKILL), 0);
    EXPECT_EQ(game.WaitForExit(10s), 128 + SIGKILL);
    EXPECT_TRUE(
        fixtures::WaitUntil([&] { return std::all_of(box.begin(), box.end(), HasEnded); }, 2s));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return !display.ListsWindow(kUninstallBox); }));

    fixtures::ChildProgram next;
    ASSERT_TRUE(StartGame(display, next, home).has_value()) << next.Output();
    EXPECT_EQ(next.Output().find("Program Already Running"), std::string::npos) << next.Output();
    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(next.WaitForExit(10s), 0) << next.Output();
}

// A player who started the game from the desktop sees why it does not start.
TEST(Launcher, AGameFolderThatCannotBeMadeIsShownInABox) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    ASSERT_TRUE(fixtures::WriteGameFile("taken", "a file, not a folder"));
    const std::string home = fixtures::GetGamePath("taken") + "/home";
    fixtures::ChildProgram launcher;
    ASSERT_TRUE(launcher.Start({Launcher()}, WithBoxes({.environment = {{"PARVEL_HOME", home}}})));
    ASSERT_TRUE(fixtures::WaitUntil([&] { return display.ListsWindow("Error"); }))
        << launcher.Output();
    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Error"}).exitCode, 0);
    EXPECT_EQ(launcher.WaitForExit(10s), EXIT_FAILURE) << launcher.Output();
    EXPECT_NE(launcher.Output().find(NotWritableText(home)), std::string::npos)
        << launcher.Output();
}

// A game folder that cannot be written is refused with a reason before anything is read or
// written, and what is in it stays as it was.
TEST(Launcher, AGameFolderNobodyMayWriteIsRefusedWithAReason) {
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildOptions options = InGameFolder(home);
    options.environment.push_back({"CI", "1"});  // the message goes to stderr, not to a box
    const std::string players = "players kept as they were";
    std::ofstream(home + "/Player.dat") << players;
    // The superuser writes anywhere, so it plays the part of an unprivileged one.
    std::vector<std::string> command = {Launcher()};
    if (geteuid() == 0) {
        fs::permissions(fixtures::GetGameFolder(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        ASSERT_EQ(fixtures::RunProgram({"chown", "-R", "nobody:", home}).exitCode, 0);
        command.insert(command.begin(),
                       {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    ASSERT_EQ(fixtures::RunProgram({"chmod", "-R", "a-w", home}).exitCode, 0);
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const fixtures::ProgramResult run = fixtures::RunProgram(command, 30s, options);
    (void)fixtures::RunProgram({"chmod", "-R", "u+w", home});
    ASSERT_TRUE(run.exitCode.has_value()) << run.output;
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Cannot link " + home + "/Data"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(NotWritableText(home)), std::string::npos) << run.output;
    std::stringstream kept;
    kept << std::ifstream(home + "/Player.dat").rdbuf();
    EXPECT_EQ(kept.str(), players);
}

// An archive in the game folder whose entry names climb out of it: the game leaves those entries
// out with a line naming the archive and the entry, plays as before, and neither writes nor reads
// beside the file that the names point at.
TEST(Launcher, AnArchiveWhoseNamesLeadOutOfTheGameFolderTouchesNothingOutsideIt) {
    const std::string home = fixtures::GetGamePath("home");
    const std::string outside = fixtures::GetGamePath("outside");
    fs::create_directories(outside);
    const std::string planted = "a file of somebody else's, which the game must not read";
    std::ofstream(outside + "/x.txt") << planted;
    // Enough ".." to reach the root wherever the data folder's link points, then down again.
    std::string climb;
    for (int i = 0; i < 40; ++i)
        climb += "../";
    const std::string name = "Resources/Backgrounds/" + climb + outside.substr(1) + "/x.tga";
    (void)InGameFolder(home);
    std::ofstream(home + "/Escape.RED", std::ios::binary) << fixtures::MakeStoredZipBytes(
        {{name, "not a picture"}, {"Resources/Backgrounds/..\\..\\x.tga", "not one either"}});

    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    fixtures::ChildProgram game;
    const std::optional<fixtures::WindowPlace> window = StartGame(display, game, home);
    ASSERT_TRUE(window.has_value()) << game.Output();
    EXPECT_TRUE(TakeAScreenShotOnceLoaded(display, *window, home)) << game.Output();
    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();

    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(outside))
        beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"x.txt"});
    std::stringstream kept;
    kept << std::ifstream(outside + "/x.txt").rdbuf();
    EXPECT_EQ(kept.str(), planted);
    EXPECT_EQ(game.Output().find(planted), std::string::npos) << game.Output();
    EXPECT_NE(game.Output().find("Escape.RED: the entry \"" + name + "\" was left out"),
              std::string::npos)
        << game.Output();
}
