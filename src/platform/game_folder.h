#pragma once

// The folder that the game runs in, one per user: it keeps profiles, options, user level sets and
// screenshots, and its "Data" is a link to the built data, so that all of these survive a
// rebuild and playing never writes into the sources. The launcher prepares it before the game
// starts.

#include <string>
#include <string_view>

namespace platform {

// $PARVEL_HOME, else $XDG_DATA_HOME/parvel, else $HOME/.local/share/parvel, made absolute. Empty
// when none of these can be had.
[[nodiscard]] std::string GetDefaultGameFolder();

// Creates the folder with its parents, and points its "Data" at dataFolder: a link there is
// renewed (atomically, so a game starting beside this one never misses it); anything else of
// that name is the user's and is left alone. False, with the reason on stderr, when the folder
// cannot be made or the link not set.
[[nodiscard]] bool PrepareGameFolder(std::string_view folder, std::string_view dataFolder);

}  // namespace platform
