#include "editor/level_sets/level_set_editor_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gui/column_header.h"
#include "app/gui/list_box.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/editor_hooks.h"
#include "platform/headless/headless_backend.h"
#include "support/app/gui/control_fixture.h"
#include "support/game/play_content.h"
#include "support/game_folder.h"

namespace {

class CountingHooks : public EditorHooks {
public:
    bool SaveObject(CObject&) override {
        ++saves;
        return true;
    }
    int saves = 0;
};

class LevelSetEditorTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        fixtures::WritePlayContent();
        GetClipboard().SetSystemClipboard(&m_Backend->GetClipboard());
        SetEditorHooks(&m_Saves);
        const int anubis = GetLevelSetManager().Find("Anubis");
        ASSERT_GE(anubis, 0);
        m_Hooks.levelSetIndex = anubis;
        m_Hooks.hasPlayer = true;
        m_Set = GetLevelSetManager().GetCurrentLevelSet();
        ASSERT_NE(m_Set, nullptr);
        // Levels "1" to "4", the third current.
        while (m_Set->GetLevelCount() > 0)
            m_Set->RemoveLevel(0);
        for (const char* name : {"1", "2", "3", "4"}) {
            auto level = std::make_unique<CPropParvelLevelStyleSheet>();
            level->SetName(name);
            m_Set->InsertLevel(m_Set->GetLevelCount(), std::move(level));
        }
        m_Set->SetCurrentLevelIndex(2);
        m_Window = new CLevelSetEditorWindow(m_Screen.get());
        m_Screen->AddChild(m_Window);
        ASSERT_TRUE(m_Window->IsEditable());
    }
    void TearDown() override {
        if (m_Window != nullptr)
            m_Window->Destroy();
        Step();
        SetEditorHooks(nullptr);
        GetClipboard().SetSystemClipboard(nullptr);
        ScreenControlTest::TearDown();
    }
    std::string Names() const {
        std::string names;
        for (std::uint32_t i = 0; i < m_Set->GetLevelCount(); ++i)
            names += m_Set->GetLevel(static_cast<std::int32_t>(i))->GetName().CStr();
        return names;
    }
    std::string CurrentName() const {
        return m_Set->GetLevel(CPropParvelLevelSet::kCurrentLevel)->GetName().CStr();
    }

    fixtures::TestPlayHooks m_Hooks;
    CountingHooks m_Saves;
    CPropParvelLevelSet* m_Set = nullptr;
    CLevelSetEditorWindow* m_Window = nullptr;
};

}  // namespace

TEST_F(LevelSetEditorTest, RowsShowNumberAndNameAndTheCurrentLevelIsSelected) {
    ASSERT_EQ(m_Window->GetRows().GetCount(), 4u);
    EXPECT_STREQ(m_Window->GetRows().GetName(1), "2\t2\t");
    EXPECT_EQ(m_Window->GetSelectedRow(), 2);
}

TEST_F(LevelSetEditorTest, TheListShowsItsRowsBesideTheButtonsWhoseArrowsAreCharacters) {
    const CJListBox& list = *m_Window->GetList();
    EXPECT_GE(list.GetWidth(),
              m_Window->GetHeader()->GetColumnWidth(0) + m_Window->GetHeader()->GetColumnWidth(1));
    EXPECT_GE(list.GetHeight(), 4 * list.GetRowHeight()) << "all four levels show";
    int arrows = 0;
    for (CJWindow* child = m_Window->GetFirstChild(); child; child = child->GetNextSibling()) {
        const DString& title = child->GetTitle();
        if (!title.IsWide())
            continue;
        const std::u16string_view units = title.WideView();
        arrows += static_cast<int>(units.find(u'\u25B2') != std::u16string_view::npos) +
                  static_cast<int>(units.find(u'\u25BC') != std::u16string_view::npos);
        EXPECT_LT(child->GetRect()->left, m_Window->GetWidth()) << "the button lies inside";
    }
    EXPECT_EQ(arrows, 2);
}

TEST_F(LevelSetEditorTest, MovingKeepsTheCurrentLevelCurrent) {
    m_Window->SelectRow(2);
    m_Window->MoveUp();
    EXPECT_EQ(Names(), "1324");
    EXPECT_EQ(CurrentName(), "3");
    EXPECT_EQ(m_Window->GetSelectedRow(), 1);
    m_Window->SelectRow(0);
    m_Window->MoveDown();
    EXPECT_EQ(Names(), "3124");
    EXPECT_EQ(CurrentName(), "3");
}

TEST_F(LevelSetEditorTest, InsertingOrPastingAtTheCurrentRowKeepsTheCurrentLevel) {
    // A copied set of four levels pasted at the current row: the current level moves by four.
    m_Window->CopyAll();
    m_Window->SelectRow(2);
    m_Window->PasteLevels();
    EXPECT_EQ(Names(), "12123434");
    EXPECT_EQ(CurrentName(), "3");
    EXPECT_EQ(m_Set->GetCurrentLevelIndex(), 6);
    // One copied level, pasted with nothing selected, goes to the end.
    m_Window->SelectRow(0);
    m_Window->CopyLevel();
    m_Window->GetList()->SetSelectedRow(-1, true);
    m_Window->PasteLevels();
    EXPECT_EQ(Names(), "121234341");
    EXPECT_EQ(CurrentName(), "3");
}

TEST_F(LevelSetEditorTest, TheCurrentLevelCannotBeDeletedAndLaterLevelsShiftIt) {
    m_Window->SelectRow(2);
    m_Window->DeleteLevel();
    EXPECT_EQ(Names(), "1234");
    m_Window->SelectRow(0);
    m_Window->DeleteLevel();
    EXPECT_EQ(Names(), "234");
    EXPECT_EQ(CurrentName(), "3");
}

TEST_F(LevelSetEditorTest, ClosingSavesTheSetOnceAndTheColumnWidthsForTheNextOpening) {
    constexpr int kNameColumn = 1;
    constexpr int kWidened = 260;
    SetWindowSettingsFile(DString(fixtures::GetGamePath("Window Settings.ini").c_str()));
    ASSERT_NE(m_Window->GetHeader()->GetColumnWidth(kNameColumn), kWidened);
    m_Window->GetHeader()->SetColumnWidth(kNameColumn, kWidened, false);
    m_Window->Destroy();
    m_Window = nullptr;
    Step();
    EXPECT_EQ(m_Saves.saves, 1);
    m_Window = new CLevelSetEditorWindow(m_Screen.get());
    m_Screen->AddChild(m_Window);
    EXPECT_EQ(m_Window->GetHeader()->GetColumnWidth(kNameColumn), kWidened);
    m_Window->Destroy();
    m_Window = nullptr;
    Step();
    SetWindowSettingsFile(DString());
}
