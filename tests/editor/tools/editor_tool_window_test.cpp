/*
 * Checks how a group of editor tools passes keys, selection syncs and the level-tool question on
 * to its child tools. The recording tool writes each of these calls to a log that the fixture
 * owns, so a test can see which tools were reached and in what order. The fixture puts one empty
 * group into the root window and the tests fill it from front to back. A group with a drag of its
 * own covers what Escape does when the tools leave it unused.
 */
#include "editor/tools/editor_tool_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app/gui/control_fixture.h"

namespace {

constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kKeyA = 'a';

// A tool that takes keys when told to and records what reaches it.
class RecordingTool : public CEditorToolWindow {
public:
    RecordingTool(CJWindow* main, const char* name, std::vector<std::string>* log)
        : CEditorToolWindow(main, name), m_Log(log) {}
    bool OnKeyDown(std::uint32_t) override {
        m_Log->push_back(std::string(GetTitleText()) + " key");
        return takesKeys;
    }
    void SyncWithEditorSelection() override {
        m_Log->push_back(std::string(GetTitleText()) + " sync");
    }
    bool IsLevelEditorTool() override {
        m_Log->push_back(std::string(GetTitleText()) + " asked");
        return levelTool;
    }

    bool takesKeys = false;
    bool levelTool = false;

private:
    // Borrowed from the fixture and shared by the tools of one test, so their calls end up in a
    // single order.
    std::vector<std::string>* m_Log;
};

class EditorToolWindowTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        m_Group = new CEditorToolGroupWindow(m_Root.get());
        m_Root->AddChild(m_Group);
    }
    // Added at the back, so the first added is in front.
    RecordingTool* AddTool(const char* name) {
        auto* tool = new RecordingTool(m_Root.get(), name, &m_Log);
        m_Group->AddChild(tool);
        return tool;
    }

    CEditorToolGroupWindow* m_Group = nullptr;
    std::vector<std::string> m_Log;
};

TEST_F(EditorToolWindowTest, AToolCoversTheWholeEditorAndKnowsItsMainWindow) {
    CEditorToolWindow tool(m_Root.get(), "Shape2DEditorTool");
    EXPECT_EQ(tool.GetRect()->left, 0);
    EXPECT_EQ(tool.GetRect()->top, 0);
    EXPECT_EQ(tool.GetWidth(), 9999);
    EXPECT_EQ(tool.GetHeight(), 9999);
    EXPECT_EQ(tool.GetMainWindow(), m_Root.get());
    EXPECT_STREQ(tool.GetTitleText(), "Shape2DEditorTool");
    EXPECT_FALSE(tool.IsLevelEditorTool());
    EXPECT_STREQ(m_Group->GetTitleText(), "ActiveEditorToolGroup");
    // No tool was added to the group in this test, so there is no child to raise.
    EXPECT_FALSE(m_Group->RaiseClickedChild());
}

TEST_F(EditorToolWindowTest, AKeyGoesToTheFrontMostShownEnabledToolThatTakesIt) {
    RecordingTool* hidden = AddTool("hidden");
    RecordingTool* disabled = AddTool("disabled");
    RecordingTool* declining = AddTool("declining");
    RecordingTool* taking = AddTool("taking");
    RecordingTool* behind = AddTool("behind");
    // Four of the five would take the key, so a call to a wrong one changes the log.
    hidden->takesKeys = disabled->takesKeys = taking->takesKeys = behind->takesKeys = true;
    hidden->Show(false, false);
    disabled->SetInputEnabled(false);
    EXPECT_TRUE(m_Group->OnKeyDown(kKeyA));
    // The hidden and disabled tools leave no entry, so they are not even called. "behind" is
    // missing because the walk ends at the first tool that returns true.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"declining key", "taking key"}));
    (void)declining;
}

// A group that drags by any press no tool takes, as the level editor's groups do.
class DraggingGroup : public CEditorToolGroupWindow {
public:
    using CEditorToolGroupWindow::CEditorToolGroupWindow;
    bool OnMouseDrag(IntPoint, IntPoint, std::uint32_t, CSequence*&) override { return true; }
};

TEST_F(EditorToolWindowTest, EscapeThatNoToolTakesCancelsTheGroupsOwnDragOnly) {
    AddTool("declining");
    EXPECT_FALSE(m_Group->OnKeyDown(kEscape)) << "no drag to cancel";

    auto* group = new DraggingGroup(m_Screen.get());
    group->SetRect(IRect{0, 0, 100, 100});
    m_Screen->AddChild(group, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    MoveTo(IntPoint{10, 10});
    Press();
    // The Escape below needs this capture; without one the group returns false, as above.
    ASSERT_NE(group->GetCapturedButtons(), 0u);
    // Another key leaves the drag alone, so the Escape that follows still finds it.
    EXPECT_FALSE(group->OnKeyDown(kKeyA));
    EXPECT_TRUE(group->OnKeyDown(kEscape));
    EXPECT_EQ(group->GetCapturedButtons(), 0u);
    Release();
}

TEST_F(EditorToolWindowTest, SelectionSyncReachesEveryToolAndTheFirstLevelToolAnswers) {
    EXPECT_FALSE(m_Group->IsLevelEditorTool());
    AddTool("first");
    RecordingTool* second = AddTool("second");
    AddTool("third");
    m_Group->SyncWithEditorSelection();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first sync", "second sync", "third sync"}));
    m_Log.clear();
    // The group stops asking at the first yes, so "third" is missing from the log, while the sync
    // above went on to the last tool.
    second->levelTool = true;
    EXPECT_TRUE(m_Group->IsLevelEditorTool());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first asked", "second asked"}));
}

}  // namespace
