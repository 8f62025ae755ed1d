// The launcher: prepares the player's game folder and enters the game module, which ends the
// process itself when the game closes.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup_texts.h"
#include "module/start_game.h"
#include "platform/game_folder.h"
#include "platform/message_box.h"

namespace {

constexpr char kGameTitle[] = "Parvel";
// The module's file name within the game folder; the game finds its folder from it.
constexpr char kModuleName[] = "Parvel";

// The data installed beside the launcher, else that of the build tree it was built in, unless
// PARVEL_DATA_DIR names other data. Both places are relative, so that the game can be moved.
std::string DataFolder() {
    const char* chosen = std::getenv("PARVEL_DATA_DIR");
    if (chosen && *chosen)
        return chosen;
    return platform::FindBesideProgram({PARVEL_INSTALLED_DATA, PARVEL_BUILT_DATA});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = platform::GetDefaultGameFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "No game folder: set PARVEL_HOME or HOME.\n");
        return EXIT_FAILURE;
    }
    const std::string data = DataFolder();
    if (data.empty()) {
        std::fprintf(stderr, "The game's data is missing: set PARVEL_DATA_DIR.\n");
        return EXIT_FAILURE;
    }
    if (!platform::PrepareGameFolder(folder, data)) {
        // Shown to a player who started the game from the desktop, beside the reason on stderr.
        (void)platform::ShowMessageBox(
            {startup_texts::kFolderNotWritableTitle, startup_texts::FolderNotWritableText(folder)});
        return EXIT_FAILURE;
    }

    // The game keeps these for the life of the process.
    static const std::string modulePath = folder + "/" + kModuleName;
    static const LauncherContext context{kGameTitle, nullptr, modulePath.c_str(), argc, argv};
    const std::int32_t result = StartGame(&context);
    std::fprintf(stderr, "The game could not start (%d).\n", static_cast<int>(result));
    return EXIT_FAILURE;
}
