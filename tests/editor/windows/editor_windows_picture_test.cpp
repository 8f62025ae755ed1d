// Pictures for a person to look at: each editing window alone on the screen, drawn with the
// TrueType GUI font.

#include <gtest/gtest.h>

#include <string>

#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/list_box.h"
#include "app/gui/tab_control.h"
#include "editor/browsers/asset_dependency_browser.h"
#include "editor/browsers/image_browser_dialog.h"
#include "editor/browsers/list_browser.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "editor/previews/preview_row.h"
#include "editor/property_window/property_window.h"
#include "editor/scrap_book/scrap_book.h"
#include "frames/sequences/sequence.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/properties/comment_property.h"
#include "platform/backend.h"
#include "support/app/gui_fixture.h"
#include "support/editor/editor_window_fixture.h"
#include "support/game_folder.h"
#include "support/shapes/picture_files.h"

namespace {

// Opens the editor's windows one after another over a set of sample libraries and writes an image
// of each. The fixture builds the libraries and installs the previews first, and takes the windows
// down before the libraries whose objects they show. Picture is the shared step: it places a
// window, steps the screen, clears the target, draws and writes the file. The property window is
// reopened on object after object, while the list, dialog and browsers are destroyed after their
// picture so that they don't cover the next window.
const ColorValue kScreenColour(70, 80, 96);

class EditorWindowsPicture : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetDefaultBitDepth(32);
        m_Font->SetGeneratedColor(ColorValue(240, 240, 240));
        // The object clipboard is shared by the whole program, so TearDown sets this pointer back
        // to null.
        GetClipboard().SetSystemClipboard(&platform::GetBackend().GetClipboard());
        m_Libraries = std::make_unique<fixtures::SampleLibraries>();
        InstallEditorPreviews();
    }
    void TearDown() override {
        // The window may still show an object of the libraries, so it goes while they exist.
        if (CJPropertyWindow* window = GetPropertyWindow())
            window->Destroy();
        // The entries refer to objects local to the test or owned by the libraries, and the
        // history itself outlives both.
        GetPropertyWindowHistory().clear();
        (void)m_Screen->CloseChildren();
        Step();
        // Comes after the windows are closed and the screen has stepped, since they show objects
        // from here.
        m_Libraries.reset();
        GetClipboard().SetSystemClipboard(nullptr);
        GuiTest::TearDown();
    }
    // Draws the screen with only the window on it and writes the picture.
    void Picture(CJWindow& window, const char* name) {
        window.SetPosition(10, 10);
        Step();
        // The target still holds the previous picture, which would show around a smaller window.
        m_Target.Fill(kScreenColour);
        m_Screen->DrawScreen();
        EXPECT_FALSE(fixtures::WritePicture(m_Target, name).empty()) << name;
    }
    std::uint32_t SamplesIndex() const {
        return static_cast<std::uint32_t>(
            GetListRegistry().IndexOfList(m_Libraries->samples.get()));
    }
    std::unique_ptr<fixtures::SampleLibraries> m_Libraries;
};

TEST_F(EditorWindowsPicture, EachEditingWindow) {
    fixtures::SampleLibrary& samples = *m_Libraries->samples;
    auto* sample = static_cast<CKindsSample*>(samples.GetItemObject(0));
    CJPropertyWindow* properties = OpenPropertyWindow(*sample, *sample);
    Picture(*properties, "editor_property_window");
    properties->GetTabControl()->SelectPage(2, true);
    Picture(*properties, "editor_property_window_general");

    // The object's own comment is a row; the referenced object's follows its reference.
    fixtures::CommentedLink commented("Opens the east & west gates");
    CommentProperty().SetDynamic(commented.link, "The gate's lever");
    properties = OpenPropertyWindow(commented.link, commented.link);
    Picture(*properties, "editor_property_window_comments");
    // The object is a local of the test body and is gone when TearDown runs, so the window must
    // let go of it here.
    ForgetObjectInPropertyWindows(commented.link);
    Step();

    CSequence sequence;
    sequence.ResetToDefaults();
    sequence.SetFrameCount(4);
    properties = OpenPropertyWindow(sequence, sequence);
    properties->GetTabControl()->SelectPageByWindow(properties->GetPage(DString("Image")));
    Picture(*properties, "editor_sequence_preview");
    ForgetObjectInPropertyWindows(sequence);
    Step();

    auto* list = new CListBrowser(m_Screen.get());
    m_Screen->AddChildOnTop(list);
    list->GetListChooser()->SelectItemByData(SamplesIndex(), false);
    list->GetItemList()->ExpandAll();
    Picture(*list, "editor_list_browser");
    list->Destroy();

    std::unique_ptr<CNewAssetRequest> request(samples.CreateNewItemRequest());
    request->title = "Create new Kinds Sample";
    // Nothing is saved through this dialog, so it gets no command to run afterwards.
    CFileNameDialog* dialog = CreateNewAssetDialog(m_Screen.get(), *request, nullptr);
    m_Screen->AddChildOnTop(dialog);
    Picture(*dialog, "editor_new_asset_dialog");
    // The dialog works on the request by reference and is destroyed while the request still lives.
    dialog->Destroy();

    auto* user = new CSampleUser();
    user->ResetToDefaults();
    // Item 1 is also the target traced below, so the browser has "Hero" to show as its user.
    user->m_Sample = 1;
    ASSERT_GE(m_Libraries->users->AddLoadedItem(std::unique_ptr<CObject>(user), "Hero"), 0);
    auto* traced = new CAssetDependencyBrowser(m_Screen.get());
    m_Screen->AddChildOnTop(traced);
    traced->SetTarget(SamplesIndex(), 1);
    Picture(*traced, "editor_dependency_browser");
    traced->Destroy();

    auto* images = new CImageBrowserDialog(m_Screen.get(), DString("Image Browser"), true, nullptr,
                                           nullptr, &samples);
    m_Screen->AddChildOnTop(images);
    images->GetPane()->Select(1);
    Picture(*images, "editor_image_browser");
    images->Destroy();

    CKindsPart part;
    part.ResetToDefaults();
    // The clipboard keeps the copied part, so adding from it twice gives the book two entries.
    ASSERT_TRUE(GetClipboard().Copy(part));
    CScrapBookWindow* book =
        CScrapBookWindow::Open(m_Screen.get(), fixtures::GetGamePath("Picture Scrap Book.txt"));
    book->AddFromClipboard();
    book->AddFromClipboard();
    book->SetSize(320, 160);
    Picture(*book, "editor_scrap_book");
}

}  // namespace
