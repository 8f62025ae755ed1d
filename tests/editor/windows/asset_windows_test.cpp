// An asset's way through the editor: named in the new-asset dialog, made and copied from the list
// browser, found in the image browser, picked there for a reference, and traced in the
// dependency browser.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/list_box.h"
#include "app/gui/menu.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "editor/browsers/asset_dependency_browser.h"
#include "editor/browsers/image_browser_dialog.h"
#include "editor/browsers/list_browser.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "editor/fields/list_item_edit_field.h"
#include "editor/property_window/property_window.h"
#include "foundation/files/file_open.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/reflection/class_info.h"
#include "support/editor/editor_window_fixture.h"
#include "support/game_folder.h"

namespace {

constexpr std::uint32_t kEnterKey = 13;

class AssetWindowsTest : public fixtures::EditorWindowTest {
protected:
    // The front window of the screen with the title, or null.
    CJWindow* Window(const char* title) { return m_Screen->FindChildByTitle(title); }
    template <typename W>
    W* Front() {
        for (CJWindow* w = m_Screen->GetFirstChild(); w; w = w->GetNextSibling()) {
            if (auto* typed = dynamic_cast<W*>(w))
                return typed;
            for (CJWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
                if (auto* typed = dynamic_cast<W*>(c))
                    return typed;
            }
        }
        return nullptr;
    }
    std::uint32_t SamplesIndex() const {
        return static_cast<std::uint32_t>(GetListRegistry().IndexOfList(m_Samples));
    }
    CListBrowser* OpenListBrowserOnSamples() {
        auto* browser = new CListBrowser(m_Screen.get());
        m_Screen->AddChildOnTop(browser);
        browser->GetListChooser()->SelectItemByData(SamplesIndex(), false);
        Step();
        return browser;
    }
    // Types the name into the open dialog and saves.
    void NameAndSave(const char* location, const char* name) {
        auto* dialog = Front<CFileNameDialog>();
        ASSERT_NE(dialog, nullptr);
        if (location != nullptr)
            TypeInto(*dialog->GetLocationEdit(), location);
        TypeInto(*dialog->GetNameEdit(), name);
        Click(Centre(*dialog->GetSaveButton()));
        Settle();
    }
    CFileNameDialog* OpenDialog(CNewAssetRequest& request) {
        CFileNameDialog* dialog = CreateNewAssetDialog(
            m_Screen.get(), request, std::make_unique<CJMethodCommand>([this] { ++m_Done; }));
        m_Screen->OpenModal(dialog, Placement::Centred);
        Step();
        return dialog;
    }
    // An image browser over the samples, shown on the screen.
    CImageBrowserDialog* OpenImageBrowser() {
        auto* browser = new CImageBrowserDialog(m_Screen.get(), DString("Image Browser"), true,
                                                nullptr, nullptr, m_Samples);
        m_Screen->AddChildOnTop(browser);
        Step();
        return browser;
    }
    int m_Done = 0;
};

TEST_F(AssetWindowsTest, TheNameDialogRefusesWhatWouldEscapeTheFolderOrOverwriteAFile) {
    std::unique_ptr<CNewAssetRequest> request(m_Samples->CreateNewItemRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->extension, ".sample");
    CFileNameDialog* dialog = OpenDialog(*request);
    // Typed characters that no file name holds are refused; a slash only in the name.
    TypeInto(*dialog->GetNameEdit(), "a:b/c");
    EXPECT_STREQ(dialog->GetNameEdit()->GetTitleText(), "abc");
    TypeInto(*dialog->GetLocationEdit(), "x/y");
    EXPECT_STREQ(dialog->GetLocationEdit()->GetTitleText(), "x/y");

    const std::pair<const char*, const char*> refused[] = {
        {"", "   "},  // a name of blanks is no name
        {"../Elsewhere", "Out"},
        {"Rooms/../..", "Out"},
        {".hidden", "Out"},
        {"/Absolute", "Out"},
        {"", "FIRST"},  // the file exists, in another case
        {"rooms", "second"},
    };
    for (auto [location, name] : refused) {
        EXPECT_FALSE(dialog->Save()) << location << " " << name;
    }
    // Each refusal told the designer.
    int errors = 0;
    for (CJWindow* w = dialog->GetFirstChild(); w; w = w->GetNextSibling())
        errors += std::string(w->GetTitleText()) == "Error";
    EXPECT_EQ(errors, static_cast<int>(std::size(refused)));
    EXPECT_EQ(m_Done, 0);
    EXPECT_FALSE(fixtures::ReadGameFile("Elsewhere/Out.sample").has_value());
}

TEST_F(AssetWindowsTest, AMissingFolderIsMadeOnRequestAndTheSaveThenFinishes) {
    std::unique_ptr<CNewAssetRequest> request(m_Samples->CreateNewItemRequest());
    CFileNameDialog* dialog = OpenDialog(*request);
    TypeInto(*dialog->GetLocationEdit(), " New/Deep ");
    TypeInto(*dialog->GetNameEdit(), "Fresh");
    Click(Centre(*dialog->GetSaveButton()));
    Step();
    EXPECT_EQ(m_Done, 0);
    CJWindow* question = dialog->FindChildByTitle("Error");
    ASSERT_NE(question, nullptr);
    CJWindow* create = question->FindChildByTitle("Create Folder");
    ASSERT_NE(create, nullptr);
    Click(Centre(*create));
    Settle();
    EXPECT_EQ(m_Done, 1);
    EXPECT_TRUE(DataFolderExists("Samples/New/Deep", 0));
    EXPECT_EQ(request->itemName, "New/Deep/Fresh.sample");
}

TEST_F(AssetWindowsTest, ARequestFromBelowIsAnsweredWhenTheDesignerConfirmsAndNotWhenCancelled) {
    // The dialog keeps the request; the answer comes with the confirmation, once.
    std::vector<std::string> answers;
    const auto done = [&answers](CNewAssetRequest& filled) {
        answers.emplace_back(filled.itemName.CStr());
    };
    ASSERT_TRUE(RequestNewAssetFromDesigner(
        std::unique_ptr<CNewAssetRequest>(m_Samples->CreateNewItemRequest()), done));
    Step();
    EXPECT_TRUE(answers.empty()) << "nothing is answered before the designer does";
    NameAndSave(nullptr, "Lamp");
    EXPECT_EQ(answers, (std::vector<std::string>{"Lamp.sample"}));
    EXPECT_EQ(Front<CFileNameDialog>(), nullptr);

    ASSERT_TRUE(RequestNewAssetFromDesigner(
        std::unique_ptr<CNewAssetRequest>(m_Samples->CreateNewItemRequest()), done));
    Step();
    auto* dialog = Front<CFileNameDialog>();
    ASSERT_NE(dialog, nullptr);
    Click(Centre(*dialog->GetCancelButton()));
    Settle();
    EXPECT_EQ(Front<CFileNameDialog>(), nullptr);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AssetWindowsTest, AnAssetIsMadeCopiedFoundPickedAndTraced) {
    CListBrowser* browser = OpenListBrowserOnSamples();
    ASSERT_EQ(browser->GetChosenList(), m_Samples);
    EXPECT_TRUE(browser->GetNewButton()->IsInputEnabled());

    // "New" with nothing selected puts the asset at the top of the library.
    Click(Centre(*browser->GetNewButton()));
    Step();
    NameAndSave(nullptr, "Made");
    const int made = m_Samples->Find("Made");
    ASSERT_GE(made, 0);
    EXPECT_TRUE(fixtures::ReadGameFile("Samples/Made.sample").has_value());
    EXPECT_EQ(browser->GetItemList()->GetRows().GetSelectedItem(), made);

    // "Duplicate" of the selected asset copies its values into the item's folder.
    auto* model = static_cast<CKindsSample*>(m_Samples->GetItemObject(made));
    model->m_Speed = 6;
    const int second = m_Samples->Find("Rooms/Second");
    browser->GetItemList()->SelectItemByData(second, false);
    Click(Centre(*browser->GetDuplicateButton()));
    Step();
    NameAndSave(nullptr, "Copy");
    const int copy = m_Samples->Find("Rooms/Copy");
    ASSERT_GE(copy, 0);
    EXPECT_EQ(static_cast<CKindsSample*>(m_Samples->GetItemObject(copy))->m_Name, "Second");
    EXPECT_TRUE(fixtures::ReadGameFile("Samples/Rooms/Copy.sample").has_value());
    browser->Destroy();

    // A reference row browses the library and stores what the picker chose.
    auto user = std::make_unique<CSampleUser>();
    user->ResetToDefaults();
    CSampleUser* userObject = user.get();
    ASSERT_GE(m_Users->AddLoadedItem(std::move(user), "Hero"), 0);
    CJPropertyWindow* window = OpenPropertyWindow(*userObject, *userObject);
    auto* row = dynamic_cast<ListItemEditField*>(
        window->FindRow(userObject, *userObject->GetClass()->FindProperty("Sample"), 0));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetBrowseButton(), nullptr);
    window->FocusRow(*row);
    Step();
    Click(Centre(*row->GetBrowseButton()));
    Step();
    auto* picker = Front<CImageBrowserDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_STREQ(picker->GetTitleText(), "Test Samples Browser");
    picker->SelectItem(static_cast<std::uint32_t>(copy));
    EXPECT_EQ(picker->GetSelectedEntry(), copy);
    EXPECT_TRUE(picker->GetActionButton()->IsInputEnabled());
    EXPECT_STREQ(picker->GetActionText()->GetTitleText(), "Copy");
    Click(Centre(*picker->GetActionButton()));
    Settle();
    EXPECT_EQ(userObject->m_Sample, static_cast<ListIndex>(copy));
    EXPECT_EQ(Front<CImageBrowserDialog>(), nullptr);

    // The dependency browser finds the user of the copy, and the copy among the user's uses.
    auto* traced = new CAssetDependencyBrowser(m_Screen.get());
    m_Screen->AddChildOnTop(traced);
    traced->SetTarget(SamplesIndex(), static_cast<std::uint32_t>(copy));
    ASSERT_EQ(traced->GetUsers().found.size(), 1u);
    EXPECT_EQ(traced->GetUsers().found[0].list, m_Users);
    EXPECT_STREQ(traced->GetUsers().rows.GetName(0), "Test Users\tHero\tSample\tHero");
    EXPECT_TRUE(traced->GetUses().found.empty());
    // Activating the row goes to the user, whose uses hold the copy (and the default first
    // sample of its second reference).
    traced->GetUsersList()->SetSelectedRow(0, true);
    traced->OnChildCommand(traced->GetUsersList(), NotifyCode::Activated);
    EXPECT_EQ(traced->GetChosenList(), m_Users);
    ASSERT_EQ(traced->GetUses().found.size(), 2u);
    EXPECT_STREQ(traced->GetUses().rows.GetName(0), "Test Samples\tCopy\tSample\tRooms/Copy");
}

TEST_F(AssetWindowsTest, TheImageBrowserShowsFoldersAndLoadsPlaceholdersLater) {
    CImageBrowserDialog* browser = OpenImageBrowser();
    CImageBrowserWindow* pane = browser->GetPane();
    // The root: the "Rooms" folder and the first sample, not loaded yet.
    ASSERT_EQ(pane->GetCellCount(), 2);
    EXPECT_EQ(pane->GetCell(0).label, "Rooms");
    EXPECT_TRUE(pane->GetCell(1).notLoaded);
    EXPECT_TRUE(pane->HasUnloadedCells());
    EXPECT_TRUE(browser->GetLoadNowButton()->IsInputEnabled());
    // A thumbnail narrower than 80 pixels sits in a cell of 84.
    EXPECT_EQ(pane->GetCell(1).width, CImageBrowserWindow::kMinimumItemWidth + 4);
    browser->GetLoadNowButton()->Click();
    Step();
    EXPECT_FALSE(pane->HasUnloadedCells());
    // Cells of one row end at the same bottom.
    pane->LayOutCells();
    EXPECT_EQ(pane->GetCell(0).rect.bottom, pane->GetCell(1).rect.bottom);

    // The folder pane shows "Rooms", which holds only pictures, as a folder.
    const ListRows& folders = browser->GetFolderList()->GetRows();
    bool roomsIsFolder = false;
    for (int row = 0; row < folders.GetRowCount(); ++row) {
        DString text;
        folders.GetRowText(text, row);
        roomsIsFolder |= text == "Rooms" && folders.GetRow(row).folder;
    }
    EXPECT_TRUE(roomsIsFolder);

    // Activating the folder cell opens the folder, which shows the way back first.
    pane->Select(0);
    browser->OnChildCommand(pane, NotifyCode::Activated);
    Step();
    ASSERT_EQ(pane->GetCellCount(), 2);
    EXPECT_EQ(pane->GetCell(0).label, "..");
    EXPECT_EQ(pane->GetFolderPath(), "Rooms");

    // A list without a folder tree shows nothing.
    browser->SetTree(nullptr, nullptr);
    EXPECT_EQ(pane->GetCellCount(), 0);
}

TEST_F(AssetWindowsTest, TheImageBrowsersRightClickMenuOffersOpenAndOpensTheCell) {
    CImageBrowserDialog* browser = OpenImageBrowser();
    CImageBrowserWindow* pane = browser->GetPane();
    pane->LayOutCells();
    // The folder cell, on the screen.
    const IRect& folder = pane->GetCell(0).rect;
    const IRect& shown = pane->GetScreenRect();
    const IntPoint onFolder{shown.left + folder.left + 2, shown.top + folder.top + 2};
    EXPECT_TRUE(pane->OnMouseDown(MouseButton::Right, onFolder));
    EXPECT_EQ(pane->GetSelected(), 0);
    Step();
    auto* menu = Front<CJContextMenu>();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> labels;
    for (CJWindow* item = menu->GetFirstChild(); item; item = item->GetNextSibling())
        labels.emplace_back(item->GetTitleText());
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "Open");
    // Enter chooses the item in focus, the first.
    PressKey(kEnterKey);
    Settle();
    EXPECT_EQ(pane->GetFolderPath(), "Rooms");
}

}  // namespace
