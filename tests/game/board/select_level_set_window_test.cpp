// The select-level-set window driven as a player drives it, by mouse and keys on the headless back
// end: the listed sets and their completion, the order by sort rank, a new set, deleting one (and
// Escape keeping it), the download button, and the cache of set facts behind the rows.

#include "game/board/select_level_set_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_shell.h"
#include "app/gui/button.h"
#include "app/gui/column_header.h"
#include "app/gui/list_box.h"
#include "app/gui/message_box.h"
#include "app/gui/text_edit.h"
#include "foundation/files/open_flags.h"
#include "foundation/settings/settings_section.h"
#include "game/board/level_set.h"
#include "game/board/level_set_info_cache.h"
#include "game/rules/game_manager.h"
#include "objects/files/object_file_access.h"
#include "objects/libraries/object_file_names.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "player/player_profile_set.h"
#include "script/system/environment_expressions.h"
#include "support/app/gui_fixture.h"
#include "support/game/play_content.h"
#include "support/game_folder.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr const char* kSetType = LevelSetManager::kTypeName;

class SelectLevelSetWindowTest : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The game folder lives as long as the test program: the sets that earlier tests made,
        // the cache file left read-only and the cache's facts go before this one starts.
        std::error_code error;
        for (const char* folder : {"Levels", LevelSetManager::kFolder})
            std::filesystem::remove_all(fixtures::GetGamePath(folder), error);
        AllowCacheOverwrite(CLevelSetInfoCache::kFileName);
        std::filesystem::remove(fixtures::GetGamePath(CLevelSetInfoCache::kFileName), error);
        GetLevelSetInfoCache().ResetToDefaults();
        // Entry 0 of the library is never listed; a player's "Anubis" stands beside the game's.
        WriteSet("Resources/LevelSets/!None", "CPropParvelLevelSet", "None", {"Nothing"});
        WriteSet("Levels/Anubis", "CPropParvelLevelSetUserMade", "My Anubis", {"A", "B", "C"});
        WriteSet("Levels/Mine", "CPropParvelLevelSetUserMade", "Mine", {"One"}, -1);
        fixtures::WritePlayContent();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Ada")));
        CPlayerProfile* ada = GetCurrentPlayerProfile();
        ASSERT_NE(ada, nullptr);
        ada->GetLevelStats(DString("Anubis"), 1).successes = 2;
        ada->GetLevelStats(DString("./Levels/Anubis"), 0).successes = 1;
        ada->GetLevelStats(DString("./Levels/Anubis"), 2).successes = 1;
        ada->GetLevelStats(DString("./Levels/Anubis"), 1).attempts = 4;  // tried, not won
        platform::SetUrlOpener([this](std::string_view url) {
            m_Opened.emplace_back(url);
            return true;
        });
    }
    void TearDown() override {
        platform::SetUrlOpener(nullptr);
        CParvelGameManager::Destroy();
        DestroyPlayerProfileSet();
        GuiTest::TearDown();
    }

    static void WriteSet(const std::string& path, const char* cls, const char* name,
                         const std::vector<std::string>& levels, int rank = 0) {
        std::string text = fixtures::LevelSetText(cls, name, levels);
        if (rank != 0)
            text.insert(text.find('\n', text.find('{')) + 1,
                        "Sort Rank=" + std::to_string(rank) + "\n");
        ASSERT_TRUE(fixtures::WriteGameFile(path + "." + kSetType, text));
    }

    CSelectLevelSetWindow* Open(bool editorMode) {
        auto* window = new CSelectLevelSetWindow(m_Screen.get(), editorMode);
        m_Screen->OpenPopup(window, Placement::Centred);
        m_Screen->SetFocusWindow(window);
        Step();
        return window;
    }
    static std::vector<std::string> Rows(const CSelectLevelSetWindow& window) {
        std::vector<std::string> rows;
        const CJListBox& list = *window.GetListBox();
        for (int row = 0; row < list.GetRowCount(); ++row) {
            DString text;
            list.GetRowText(text, row);
            rows.emplace_back(text.View());
        }
        return rows;
    }
    static int RowOf(const CSelectLevelSetWindow& window, const std::string& start) {
        const std::vector<std::string> rows = Rows(window);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].starts_with(start + "\t"))
                return static_cast<int>(i);
        return -1;
    }
    void ClickOn(const CJWindow& window) {
        const IRect& at = window.GetScreenRect();
        ClickAt((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    // Clicks the row through the list box's own geometry.
    void ClickRow(CSelectLevelSetWindow& window, int row) {
        CJListBox& list = *window.GetListBox();
        IntPoint origin;
        list.GetRowRect(row, origin);
        const IRect& screen = list.GetScreenRect();
        ClickAt(screen.left + 40, screen.top + origin.y + list.GetRowHeight() / 2);
    }
    // The modal boxes and dialogs open in front of the window, on the screen.
    CJMessageBox* FrontBox() { return dynamic_cast<CJMessageBox*>(m_Screen->GetFirstChild()); }
    // Whether a text of the box holds the message, however it was wrapped.
    static bool Says(const CJWindow& box, const std::string& message) {
        const auto words = [](std::string text) {
            std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
            return text;
        };
        for (CJWindow* child = box.GetFirstChild(); child; child = child->GetNextSibling())
            if (words(child->GetTitleText()).find(words(message)) != std::string::npos)
                return true;
        return false;
    }
    CNewLevelSetDialog* FrontNameDialog() {
        return dynamic_cast<CNewLevelSetDialog*>(m_Screen->GetFirstChild());
    }
    void TypeName(CNewLevelSetDialog& dialog, const char* name) {
        dialog.GetNameEdit()->SetTitle(DString());
        // One character a step: the keyboard keeps only the last few between two updates.
        for (const char* c = name; *c; ++c) {
            m_Events->TypeText(std::string(1, *c));
            Step();
        }
    }

    std::vector<std::string> m_Opened;
};

TEST_F(SelectLevelSetWindowTest, ListsEverySetButEntryZeroWithItsLevelsAndTheLevelsWon) {
    // Editor mode lists every set on plain disk (here all of them) and offers New.
    CSelectLevelSetWindow& editor = *Open(true);
    // "Mine" has the lowest sort rank; then by name. The player's "Anubis" keeps facts of its
    // own, and only won levels count as completed.
    EXPECT_EQ(Rows(editor), (std::vector<std::string>{"Mine\t1\t0", "Anubis\t2\t1",
                                                      "My Anubis\t3\t2", "Template\t1\t0"}));
    ASSERT_NE(editor.GetNewButton(), nullptr);
    // The current set (0 at start-up) is not listed, so nothing is selected.
    EXPECT_EQ(editor.GetSelectedLevelSet(), -1);
}

// A player is offered what the level sets' screen plays: the sets of their own, not the game's
// (played from the map) nor the template that sets are made from.
TEST_F(SelectLevelSetWindowTest, APlayerIsOfferedOnlyTheSetsOfTheirOwn) {
    CSelectLevelSetWindow& window = *Open(false);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"Mine\t1\t0", "My Anubis\t3\t2"}));
    EXPECT_EQ(window.GetNewButton(), nullptr);
    // A file among the players' that holds a set of the game's kind is not one of theirs.
    WriteSet("Levels/Borrowed", "CPropParvelLevelSet", "Borrowed", {"One"});
    GetLevelSetManager().MarkDirty();
    GetLevelSetManager().LoadAllLevelSets();
    window.FillList();
    EXPECT_EQ(RowOf(window, "Borrowed"), -1);
    EXPECT_EQ(Rows(window).size(), 2u);
}

TEST_F(SelectLevelSetWindowTest, TheLowerSortRankStaysFirstWhicheverWayAColumnSorts) {
    CSelectLevelSetWindow& window = *Open(true);
    CJHeader& header = *window.GetHeader();
    const IRect& at = header.GetScreenRect();
    const int levelsX = at.left + header.GetColumnStart(CSelectLevelSetWindow::kLevelsColumn) + 20;
    const int nameX = at.left + 20;
    const int y = (at.top + at.bottom) / 2;
    const std::pair<int, std::vector<std::string>> clicks[] = {
        // Levels, descending first: 3 before 2 before 1 among the equal ranks.
        {levelsX, {"Mine", "My Anubis", "Anubis", "Template"}},
        {levelsX, {"Mine", "Template", "Anubis", "My Anubis"}},
        {nameX, {"Mine", "Anubis", "My Anubis", "Template"}},
        {nameX, {"Mine", "Template", "My Anubis", "Anubis"}},
    };
    for (const auto& [x, expected] : clicks) {
        ClickAt(x, y);
        std::vector<std::string> names;
        for (const std::string& row : Rows(window))
            names.push_back(row.substr(0, row.find('\t')));
        EXPECT_EQ(names, expected);
    }
}

TEST_F(SelectLevelSetWindowTest, SelectMakesTheClickedSetCurrentAndCloses) {
    CSelectLevelSetWindow& window = *Open(false);
    const int row = RowOf(window, "My Anubis");
    ASSERT_GE(row, 0);
    ClickRow(window, row);
    ClickOn(*window.GetSelectButton());
    Step();
    EXPECT_EQ(CParvelGameManager::Get().GetCurrentLevelSetIndex(),
              GetLevelSetManager().Find("./Levels/Anubis"));
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);

    // A double click on a row chooses it as well.
    CSelectLevelSetWindow& other = *Open(true);
    CJListBox& list = *other.GetListBox();
    const int templateRow = RowOf(other, "Template");
    ClickRow(other, templateRow);
    IntPoint origin;
    list.GetRowRect(templateRow, origin);
    m_Events->DoubleClick(list.GetScreenRect().left + 40,
                          list.GetScreenRect().top + origin.y + list.GetRowHeight() / 2);
    Step();
    Step();
    EXPECT_EQ(CParvelGameManager::Get().GetCurrentLevelSetIndex(),
              GetLevelSetManager().Find("Template"));
    Step();
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
    CParvelGameManager::Get().SetCurrentLevelSetIndex(GetLevelSetManager().Find("./Levels/Anubis"));

    // Reopened, the row of the current set is selected; Escape cancels.
    CSelectLevelSetWindow& again = *Open(false);
    EXPECT_EQ(again.GetSelectedLevelSet(), GetLevelSetManager().Find("./Levels/Anubis"));
    TypeKey(platform::scan::kEscape);
    Step();
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(SelectLevelSetWindowTest, NewMakesASetThatIsListedAtOnceAndNeverOverwritesOne) {
    CSelectLevelSetWindow& window = *Open(true);
    ClickOn(*window.GetNewButton());
    CNewLevelSetDialog* dialog = FrontNameDialog();
    ASSERT_NE(dialog, nullptr);
    TypeName(*dialog, "  Fresh.VantrelKSR ");
    TypeKey(platform::scan::kEnter);  // Enter saves
    Step();
    EXPECT_EQ(FrontNameDialog(), nullptr);
    EXPECT_TRUE(platform::Exists("Levels/Fresh.VantrelKSR"));
    ASSERT_GE(RowOf(window, "Fresh"), 0);
    EXPECT_EQ(Rows(window)[RowOf(window, "Fresh")], "Fresh\t0\t0");

    // The same name in another case, one of another existing set, and names that are no file of
    // the players' folder are refused; the dialog stays and the file is left as it was.
    const auto before = platform::GetFileSize("Levels/Mine.VantrelKSR");
    const std::pair<const char*, const char*> refused[] = {
        {"fresh", "Can not create file.  File with same name already exists."},
        {"MINE.vantrelksr", "Can not create file.  File with same name already exists."},
        {"   ", "You must specify a file name."},
        {"..", "You must specify a file name."},
    };
    for (const auto& [name, message] : refused) {
        ClickOn(*window.GetNewButton());
        dialog = FrontNameDialog();
        ASSERT_NE(dialog, nullptr);
        TypeName(*dialog, name);
        ClickOn(*dialog->GetSaveButton());
        CJMessageBox* box = FrontBox();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(Says(*box, message)) << name;
        TypeKey(platform::scan::kEnter);
        ASSERT_EQ(FrontNameDialog(), dialog) << name;
        TypeKey(platform::scan::kEscape);  // Escape closes the name dialog
        EXPECT_EQ(FrontNameDialog(), nullptr) << name;
    }
    EXPECT_EQ(platform::GetFileSize("Levels/Mine.VantrelKSR"), before);
    EXPECT_EQ(Rows(window).size(), 5u);
}

// While set, every save of a level set fails, as a full disk would fail it.
bool g_FailLevelSetSaves = false;

bool FailLevelSetSaves(CObject& object, bool& saved) {
    if (!g_FailLevelSetSaves || !object.IsKindOf(CPropParvelLevelSet::SGetClassInfo()))
        return false;
    saved = false;
    return true;
}

TEST_F(SelectLevelSetWindowTest, ASetThatCannotBeSavedIsReportedAndNotListed) {
    AddObjectSaveHandler(FailLevelSetSaves);
    g_FailLevelSetSaves = true;
    CSelectLevelSetWindow& window = *Open(true);
    ClickOn(*window.GetNewButton());
    CNewLevelSetDialog* dialog = FrontNameDialog();
    ASSERT_NE(dialog, nullptr);
    TypeName(*dialog, "Doomed");
    TypeKey(platform::scan::kEnter);
    CJMessageBox* box = FrontBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Says(*box, "The level set could not be saved."));
    TypeKey(platform::scan::kEnter);
    EXPECT_EQ(FrontNameDialog(), dialog);
    EXPECT_EQ(RowOf(window, "Doomed"), -1);

    // Once saving works again the same name makes the set.
    g_FailLevelSetSaves = false;
    TypeKey(platform::scan::kEnter);
    EXPECT_EQ(FrontNameDialog(), nullptr);
    EXPECT_TRUE(platform::Exists("Levels/Doomed.VantrelKSR"));
    EXPECT_GE(RowOf(window, "Doomed"), 0);
}

TEST_F(SelectLevelSetWindowTest, DeleteAsksFirstAndEscapeKeepsTheSet) {
    CSelectLevelSetWindow& window = *Open(true);
    const int row = RowOf(window, "My Anubis");
    ASSERT_GE(row, 0);
    ClickRow(window, row);
    ClickOn(*window.GetDeleteButton());
    ASSERT_NE(FrontBox(), nullptr);
    TypeKey(platform::scan::kEscape);  // Escape
    EXPECT_EQ(FrontBox(), nullptr);
    ClickOn(*window.GetDeleteButton());
    TypeKey(platform::scan::kEnter);  // nor does Enter
    EXPECT_EQ(FrontBox(), nullptr);
    EXPECT_TRUE(platform::Exists("Levels/Anubis.VantrelKSR"));
    EXPECT_GE(RowOf(window, "My Anubis"), 0);

    ClickOn(*window.GetDeleteButton());
    CJMessageBox* box = FrontBox();
    ASSERT_NE(box, nullptr);
    // The set is named as the player knows it, not by its file.
    EXPECT_TRUE(Says(*box, "permanently delete the \"My Anubis\" level set?"))
        << box->GetTitleText();
    CJWindow* deleteButton = box->FindChildByTitle("Delete");
    ASSERT_NE(deleteButton, nullptr);
    ASSERT_NE(deleteButton, box->GetDefaultButton());
    ClickOn(*deleteButton);
    Step();
    EXPECT_EQ(FrontBox(), nullptr);
    EXPECT_FALSE(platform::Exists("Levels/Anubis.VantrelKSR"));
    EXPECT_EQ(RowOf(window, "My Anubis"), -1);
    EXPECT_GE(GetLevelSetManager().Find("./Levels/Anubis"), 0);  // the entry stays, hidden

    // A set of the game's own cannot be deleted.
    ClickRow(window, RowOf(window, "Template"));
    ClickOn(*window.GetDeleteButton());
    box = FrontBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Says(*box, "The Template level set cannot be deleted."));
    EXPECT_EQ(box->FindChildByTitle("Delete"), nullptr);
    ClickOn(*box->GetDefaultButton());
    EXPECT_TRUE(platform::Exists("Resources/LevelSets/Template.VantrelKSR"));

    // The deleted name is free again, and a new set of it is listed.
    ClickOn(*window.GetNewButton());
    ASSERT_NE(FrontNameDialog(), nullptr);
    TypeName(*FrontNameDialog(), "Anubis");
    TypeKey(platform::scan::kEnter);
    EXPECT_TRUE(platform::Exists("Levels/Anubis.VantrelKSR"));
    ASSERT_GE(RowOf(window, "Anubis"), 0);
    EXPECT_EQ(Rows(window).size(), 4u);
}

TEST_F(SelectLevelSetWindowTest, DownloadOpensOnlyAWebAddressAndThenEndsTheGame) {
    // The channel settings are the user's own file: the address found is put back at the end.
    DString found;
    GetChannelDataSettings().GetString("Additional Levels URL", found);
    // Without an address the window offers no download at all.
    GetChannelDataSettings().SetString("Additional Levels URL", "");
    CSelectLevelSetWindow& plain = *Open(false);
    EXPECT_EQ(plain.GetDownloadButton(), nullptr);
    plain.Destroy();
    Step();
    const std::pair<const char*, bool> addresses[] = {{"file:///etc/passwd", false},
                                                      {"https://example.org/levels", true}};
    for (const auto& [address, opens] : addresses) {
        GetChannelDataSettings().SetString("Additional Levels URL", address);
        m_Opened.clear();
        CSelectLevelSetWindow& window = *Open(false);
        ASSERT_NE(window.GetDownloadButton(), nullptr) << address;
        ClickOn(*window.GetDownloadButton());
        EXPECT_EQ(m_Opened.size(), opens ? 1u : 0u) << address;
        EXPECT_EQ(IsCloseRequested(), opens) << address;
        // Otherwise the button explains itself in a box.
        EXPECT_EQ(FrontBox() != nullptr, !opens) << address;
        if (!opens) {
            FrontBox()->Destroy();
            window.Destroy();
        }
        Step();
    }
    GetChannelDataSettings().SetString("Additional Levels URL", found);
}

TEST_F(SelectLevelSetWindowTest, TheCacheKeepsFactsByEntryNameAndComesBackFromItsFile) {
    LevelSetManager& library = GetLevelSetManager();
    CLevelSetInfoCache& cache = GetLevelSetInfoCache();
    const auto own = static_cast<std::uint32_t>(library.Find("Anubis"));
    const auto players = static_cast<std::uint32_t>(library.Find("./Levels/Anubis"));
    ASSERT_NE(cache.GetInfo(own), nullptr);
    ASSERT_NE(cache.GetInfo(players), nullptr);
    EXPECT_EQ(cache.GetInfo(own)->displayName, DString("Anubis"));
    EXPECT_EQ(cache.GetInfo(players)->displayName, DString("My Anubis"));
    EXPECT_EQ(cache.GetInfo(players)->totalLevelsInSet, 3u);
    EXPECT_EQ(cache.GetInfo(0), nullptr);
    // A loaded set's facts are taken again.
    library.GetByIndex(players)->SetSortRank(7);
    EXPECT_EQ(cache.GetInfo(players)->sortRank, 7);

    // Written at shut-down over an older, read-only file too.
    ASSERT_TRUE(SaveLevelSetInfoCache());
    ASSERT_TRUE(platform::SetReadOnly(CLevelSetInfoCache::kFileName, true));
    ASSERT_TRUE(SaveLevelSetInfoCache());
    CLevelSetInfoCache read;
    ASSERT_TRUE(LoadFromFile(read, CLevelSetInfoCache::kFileName,
                             kOpenCompressed | kOpenIntoMemory | kOpenPathAsGiven));
    ASSERT_EQ(read.GetItemCount(), cache.GetItemCount());
    EXPECT_EQ(read.FindOrAddItem("./levels/anubis")->sortRank, 7);
}

TEST_F(SelectLevelSetWindowTest, PictureOfTheWindowInEditorMode) {
    CSelectLevelSetWindow& window = *Open(true);
    ClickRow(window, RowOf(window, "My Anubis"));
    m_Screen->DrawTree();
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "select_level_set_window").empty());
}

}  // namespace
