#pragma once
// The level editor over a layout of the layout library, on a screen window of the headless back
// end: "Background", "Game" with the props A to D at x = 100, 200, 300, 400 (y = 100) and an
// empty "Other". The editor hooks save the layout to a file of the test's game folder, or fail
// when told to.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/level_editor/level_editor_window.h"
#include "objects/editor_hooks.h"
#include "support/app/gui/control_fixture.h"

class CPlayfieldLayer;
class CPlayfieldLayout;
class CProp;

namespace fixtures {

class FileSavingHooks : public EditorHooks {
public:
    bool SaveObject(CObject& object) override;
    std::string path;
    bool failing = false;
    int saves = 0;
};

std::string ReadWholeFile(const std::string& path);
IntPoint PositionOf(const CProp& prop);

class LevelEditorTest : public ScreenControlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CPlayfieldLayout& Layout();
    CPlayfieldLayer& Layer(const char* name);
    CProp& Prop(const char* name);
    CSelectedProps& Selection();
    // Opens the editor with the "Game" layer picked for editing.
    void OpenEditor(bool onFiles);
    void TypeKey(std::uint32_t code);

    FileSavingHooks m_Hooks;
    int m_Index = -1;
};

}  // namespace fixtures
