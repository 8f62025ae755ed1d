#pragma once
// Typed reads and writes of one value of an ini file: sections of "key=value" lines. Sections and
// keys match without regard to case, and the leading white space of a section name is dropped.
// A missing file or key gives the default; a write replaces the whole file atomically, clearing
// its read-only flag first, and a write that cannot be made is lost without a report.
//
// A file name without a folder lies in the user's configuration folder; any other path is taken
// against the current folder.
//
// Integers are decimal text, floats "%g" (six significant digits), booleans 0 and 1. The byte
// 0x01, a marker that texts may carry in memory, is never written: it is removed from sections,
// keys and values on the way out, and a default that carried markers marks the value read.

#include <cstddef>
#include <string>
#include <string_view>

int GetIniInt(std::string_view file, std::string_view section, std::string_view key, int fallback);
// True when the integer read is above 0.
bool GetIniBool(std::string_view file, std::string_view section, std::string_view key,
                bool fallback);
float GetIniFloat(std::string_view file, std::string_view section, std::string_view key,
                  float fallback);
// buffer holds the default on entry and the value on return, cut to size - 1 characters.
void GetIniString(std::string_view file, std::string_view section, std::string_view key,
                  char* buffer, size_t size);

void WriteIniInt(std::string_view file, std::string_view section, std::string_view key, int value);
void WriteIniBool(std::string_view file, std::string_view section, std::string_view key,
                  bool value);
void WriteIniFloat(std::string_view file, std::string_view section, std::string_view key,
                   float value);
void WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view text);

// The options file until start-up names one.
std::string GetDefaultConfigFileName();
// The options file named after the game title (reduced by the caller to letters, digits and
// blanks): in the game folder when it can be written, else in the user's configuration folder.
std::string MakeConfigFileName(std::string_view name, bool inGameFolder);

// Where a file name without a folder lies: $XDG_CONFIG_HOME/parvel/, else ~/.config/parvel/.
std::string GetUserConfigFolder();
// The path an ini file name stands for.
std::string ResolveIniPath(std::string_view file);
