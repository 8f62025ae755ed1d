#pragma once

// The desktop's association of the game's level-pack files with the program that installs them,
// registered once at start-up. The names (document type, icon, openers, extension) are the
// game's: it installs them through the hook; without one nothing is registered.

#include <span>

struct LevelPackFileType {
    const char* typeName;  // the document type, e.g. "Game.LevelPack"
    const char* iconFile;  // in the module's folder
    // Programs in the module's folder that open a pack, the preferred first; the first that
    // exists is registered.
    std::span<const char* const> openers;
    const char* extension;  // with its "."
};

using LevelPackFileTypeHook = const LevelPackFileType* (*)();
void SetLevelPackFileTypeHook(LevelPackFileTypeHook hook);

// Sets the icon and the opening command that exist, binds the extension when either was set,
// and announces the change when anything was written.
void RegisterLevelPackFileType();
