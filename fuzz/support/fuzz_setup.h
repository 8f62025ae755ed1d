#pragma once

// What every fuzz program shares: a quiet process (message boxes answer at once, fatal reports are
// counted, not shown) inside a game folder of its own, removed at exit, and scratch files there
// for readers that take a path.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzzing {

// Makes the process quiet and its game folder; every target calls it before its first input.
// Answers true, so that a target can keep it in a static.
bool StartQuietProcess();

// The fatal reports made since the process began, and the title of the last one.
size_t GetFatalReportCount();

// The absolute path of a file in the game folder.
std::string GetScratchPath(std::string_view relative);
// Writes a file in the game folder, making its folders; answers the absolute path, empty on
// failure.
std::string WriteScratchFile(std::string_view relative, std::span<const uint8_t> bytes);

}  // namespace fuzzing
