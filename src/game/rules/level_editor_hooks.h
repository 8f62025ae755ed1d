#pragma once
// What the game's keys and screens ask of the level editor, which lives in a higher layer: whether
// the designer features are switched on, whether the editor is open, and opening and closing it.
// The default has no editor; the module installs the editor's answers at start-up. Main thread
// only.

#include <memory>

class LevelEditorHooks {
public:
    virtual ~LevelEditorHooks() = default;

    // The marker file that switches the designer features on lies in the program's folder.
    virtual bool IsEnabled() { return false; }
    virtual bool IsOpen() { return false; }
    // On the layout files themselves, or live on whatever is on screen.
    virtual void Open(bool /*editLayoutFiles*/) {}
    virtual void Close() {}
};

// Answers the previous hooks; null restores the default.
std::unique_ptr<LevelEditorHooks> SetLevelEditorHooks(std::unique_ptr<LevelEditorHooks> hooks);
LevelEditorHooks& GetLevelEditorHooks();
