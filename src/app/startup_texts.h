#pragma once

// The texts with which the start-up declines to run. The launcher tells of a game folder that it
// cannot prepare in the same words, so they live in a header of their own that needs nothing
// else of the game.

#include <string>
#include <string_view>

namespace startup_texts {

inline constexpr char kAlreadyRunningTitle[] = "Program Already Running";
// The display's box breaks lines only where the text does.
inline constexpr char kAlreadyRunningText[] =
    "This program is already running.\nIts window is already open: bring it to the front from\n"
    "your desktop's list of windows or with Alt+Tab.";

inline constexpr char kFolderNotWritableTitle[] = "Error";

// Names the folder (without a closing separator) and says how to put it right.
inline std::string FolderNotWritableText(std::string_view folder) {
    if (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return "The game folder \"" + std::string(folder) +
           "\" cannot be written,\nand the game keeps its players, options and caches there.\n"
           "Make it writable for your user, or start the game\n"
           "with PARVEL_HOME set to a folder you may write.";
}

}  // namespace startup_texts
