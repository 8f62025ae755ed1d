/*
 * Puts a small layout, written as text, through the reader into the layout library and onto the
 * playfield stack, where the level editor finds it. SetUp also installs the clipboard and the
 * saving hooks, and TearDown takes them away again because both belong to objects the process-wide
 * editor state must not keep. The accessors look up layers and props by name on each call, and
 * OpenEditor has to come before Selection.
 */
#include "support/editor/level_editor_fixture.h"

#include <fstream>
#include <sstream>

#include "app/window_manager.h"
#include "editor/property_window/property_window.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/files/object_file_access.h"
#include "platform/headless/headless_backend.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "support/game_folder.h"
#include "support/props/prop_fixtures.h"
#include "support/props/script_text.h"

namespace fixtures {

namespace {

// Released after each test, so that a key one test left held does not affect the next.
constexpr std::uint32_t kHeldScans[] = {0x2A, 0x1D, 0x1F, 0x1E, 0x38};

std::string TestLayout() {
    return LayoutOfLayers(
        "Edited",
        {LayerText("Background", {}),
         LayerText("Game", {PropText("CProp", "Object ID=1\nName=A\nInitial Position=100, 100\n"),
                            PropText("CProp", "Object ID=2\nName=B\nInitial Position=200, 100\n"),
                            PropText("CProp", "Object ID=3\nName=C\nInitial Position=300, 100\n"),
                            PropText("CProp", "Object ID=4\nName=D\nInitial Position=400, 100\n")}),
         LayerText("Other", {})});
}

}  // namespace

bool FileSavingHooks::SaveObject(CObject& object) {
    // Counts every attempt, also one that is told to fail; a failing one returns before the file
    // is touched.
    ++saves;
    return !failing && SaveToFile(object, path, 0);
}

std::string ReadWholeFile(const std::string& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

IntPoint PositionOf(const CProp& prop) {
    return *prop.GetPositionInt();
}

void LevelEditorTest::SetUp() {
    ScreenControlTest::SetUp();
    RegisterPropsForTests();
    RegisterPropPlugins();
    GetClipboard().SetSystemClipboard(&m_Backend->GetClipboard());
    m_Hooks.path = GetGamePath("Edited.PlayfieldLayout");
    SetEditorHooks(&m_Hooks);
    auto layout = ReadAsLayout(TestLayout());
    ASSERT_NE(layout, nullptr);
    // A negative index means failure and must be caught before the cast below, which would turn -1
    // into 4294967295.
    m_Index = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Edited");
    ASSERT_GE(m_Index, 0);
    ASSERT_TRUE(GetPlayfieldStack().Push(static_cast<std::uint32_t>(m_Index)));
}

void LevelEditorTest::TearDown() {
    if (IsLevelEditorOpen()) {
        // A save asked for during closing is then refused, so it writes no file.
        m_Hooks.failing = true;
        (void)GetLevelEditorWindow()->Close();
    }
    Step();
    // The props outlive the test in their layout: the property window's history of them, which
    // the process keeps, goes with the test.
    GetPropertyWindowHistory().clear();
    GetPlayfieldStack().Clear();
    SetEditorHooks(nullptr);
    GetClipboard().SetSystemClipboard(nullptr);
    for (std::uint32_t scan : kHeldScans)
        HoldKey(scan, false);
    ScreenControlTest::TearDown();
}

CPlayfieldLayout& LevelEditorTest::Layout() {
    return *GetEditedLayout();
}

CPlayfieldLayer& LevelEditorTest::Layer(const char* name) {
    // The name must exist: the result is dereferenced unchecked, as in Prop.
    return *Layout().FindLayer(name);
}

CProp& LevelEditorTest::Prop(const char* name) {
    return *Layout().FindPropByName(name);
}

CSelectedProps& LevelEditorTest::Selection() {
    return GetLevelEditorWindow()->GetSelection();
}

void LevelEditorTest::OpenEditor(bool onFiles) {
    OpenLevelEditor(onFiles);
    ASSERT_TRUE(IsLevelEditorOpen());
    // Layers count from 0, so 1 is "Game", between "Background" and "Other". A failed assertion
    // above leaves only this helper, not the calling test.
    Layout().SelectLayer(1, CPlayfieldLayout::SelectMode::kOnly);
}

void LevelEditorTest::TypeKey(std::uint32_t code) {
    WindowManager::Get().QueueTypedKey(code);
    Step();
}

}  // namespace fixtures
