#pragma once

// The folder that the game runs in, one per user: it keeps profiles, options, user level sets and
// screenshots, and its "Data" is a link to the built data, so that all of these survive a
// rebuild and playing never writes into the sources. The launcher prepares it before the game
// starts.

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// $PARVEL_HOME, else $XDG_DATA_HOME/parvel, else $HOME/.local/share/parvel, made absolute. Empty
// when none of these can be had.
[[nodiscard]] std::string GetDefaultGameFolder();

// Creates the folder with its parents, and points its "Data" at dataFolder: a link that points
// there already is left as it is, another link is renewed (atomically, so a game starting beside
// this one never misses it); anything else of that name is the user's and is left alone. False,
// with the reason on stderr, when the folder cannot be made or the link not set.
[[nodiscard]] bool PrepareGameFolder(std::string_view folder, std::string_view dataFolder);

// The first of the candidates, each relative to the folder of the running program, that is a
// folder; empty when none is. An installed game and one in its build tree find their data so,
// wherever they were put.
[[nodiscard]] std::string FindBesideProgram(std::initializer_list<std::string_view> candidates);

}  // namespace platform
