#pragma once
// The fixture of the tools bound to the level editor's first selected prop: a prop of the class at
// (120, 80) on a headless screen, selected in a stand-in for the editor that records which tools
// it was asked to close.

#include <vector>

#include "editor/tools/editor_tool_window.h"
#include "support/app/gui/control_fixture.h"
#include "support/props/prop_fixtures.h"

namespace fixtures {

class TestSelection : public EditorSelectionHost {
public:
    CProp* GetFirstSelectedProp() override { return selected; }
    void CloseToolWindow(CEditorToolWindow& tool) override { closed.push_back(&tool); }

    CProp* selected = nullptr;
    std::vector<CEditorToolWindow*> closed;
};

template <typename PropClass>
class PropToolTest : public ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        RegisterPropsForTests();
        m_Prop.ResetToDefaults();
        m_Prop.SetPositionInt({120, 80});
        m_Prop.StoreCurrentPosition();
        m_Selection.selected = &m_Prop;
    }

    PropClass m_Prop;
    TestSelection m_Selection;
};

}  // namespace fixtures
