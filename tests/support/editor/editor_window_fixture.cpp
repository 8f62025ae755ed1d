/*
 * Builds and removes what the editing-window tests share: sample files on disk, two registered
 * libraries and a screen over an 800 by 600 target. EditorWindowTest owns a SampleLibraries, which
 * points g_Samples at its own library, and the list items of CSampleUser reach that library
 * through CurrentSamples. TearDown closes the windows and lets them settle before it frees the
 * libraries they may show. The typing helpers queue one key at a time and step after each.
 */
#include "support/editor/editor_window_fixture.h"

#include <filesystem>

#include "app/gui/text_edit.h"
#include "app/window_manager.h"
#include "editor/browsers/image_browser_pane.h"
#include "editor/property_window/property_window.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "frames/stand_alone_frame.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/libraries/list_registry.h"
#include "objects/properties/comment_property.h"
#include "objects/properties/list_item_property.h"
#include "platform/backend.h"
#include "support/game_folder.h"

PARVEL_REGISTER(CSampleUser, 1.0f) {
    // Both items take a function, not a library, so the list can differ from one fixture to the
    // next.
    r.ListItem<&Self::m_Sample>("Sample", &fixtures::CurrentSamples);
    r.ListItem<&Self::m_Backup>("Backup", &fixtures::CurrentSamples);
}

namespace fixtures {

namespace {

SampleLibrary* g_Samples = nullptr;

// The speed is cut to a whole number: 3.7 would be written as "Speed=3".
std::string SampleFile(const char* name, float speed) {
    return std::string("CKindsSample\r\n{\r\n\tName=") + name +
           "\r\n\tSpeed=" + std::to_string(static_cast<int>(speed)) + "\r\n}\r\n";
}

// A sample's thumbnail: its name.
std::unique_ptr<ItemView> MakeSamplePreview(FolderTree* tree, uint32_t index) {
    DString name;
    if (tree != nullptr)
        tree->GetName(name, index);
    return std::make_unique<CBrowsableText>(tree ? tree->GetList() : nullptr, index, name,
                                            GetDefaultGuiFont());
}

}  // namespace

SampleLibrary& CurrentSamples() {
    // Outside the fixture (the walk over every class) two loaded samples stand in.
    static SampleLibrary* standIn = [] {
        // Built on the first call, even while a fixture's library is set, and never freed, so
        // references to it stay valid.
        auto* library = new SampleLibrary();
        for (const char* name : {"Stand-in A", "Stand-in B"}) {
            auto sample = std::make_unique<CKindsSample>();
            sample->ResetToDefaults();
            (void)library->AddLoadedItem(std::move(sample), name);
        }
        return library;
    }();
    return g_Samples ? *g_Samples : *standIn;
}

SampleLibraries::SampleLibraries() {
    // The image browser cannot do without its folder pictures.
    for (const char* name : {"Parent Folder", "Large Folder"}) {
        // A negative index means the name is missing. The destructor leaves these frames in place,
        // so the check keeps a later fixture from adding them twice.
        if (EngineFrameLibrary().Find(name) < 0) {
            auto frame = std::make_unique<CStandAloneFrame>();
            frame->Create(24, 20, 32);
            (void)EngineFrameLibrary().AddLoadedItem(std::move(frame), name);
        }
    }
    // Every test starts from the same two samples.
    std::error_code error;
    std::filesystem::remove_all(GetGamePath("Samples"), error);
    EXPECT_TRUE(WriteGameFile("Samples/First.sample", SampleFile("First", 3)));
    EXPECT_TRUE(WriteGameFile("Samples/Rooms/Second.sample", SampleFile("Second", 4)));
    samples = std::make_unique<SampleLibrary>();
    samples->SetEditable(true);
    samples->SetPendingFolder(nullptr, "Samples", 0);
    // Set before the users are made, so whatever asks for the current samples from here on gets
    // this library.
    g_Samples = samples.get();
    GetListRegistry().Register("Test Samples", "Samples", samples.get(), &MakeSamplePreview, false);
    users = std::make_unique<ObjectLibraryOf<CSampleUser>>("user");
    GetListRegistry().Register("Test Users", nullptr, users.get(), nullptr, false);
}

SampleLibraries::~SampleLibraries() {
    // The registry was given plain pointers, so both are withdrawn while the libraries still
    // exist; the members are destroyed only after this body.
    GetListRegistry().Forget(users.get());
    GetListRegistry().Forget(samples.get());
    g_Samples = nullptr;
}

void EditorWindowTest::SetUp() {
    ScreenControlTest::SetUp();
    // A screen window is built on a pointer to m_Target, so the old one goes before the target is
    // created anew.
    m_Screen.reset();
    m_Target.Create(kScreenWidth, kScreenHeight, 32);
    m_Screen = std::make_unique<CScreenWindow>(&m_Target, &m_Font);
    GetClipboard().SetSystemClipboard(&platform::GetBackend().GetClipboard());
    m_Libraries = std::make_unique<SampleLibraries>();
    // Shortcuts into m_Libraries, valid only until TearDown resets it.
    m_Samples = m_Libraries->samples.get();
    m_Users = m_Libraries->users.get();
}

void EditorWindowTest::TearDown() {
    if (CJPropertyWindow* window = GetPropertyWindow())
        window->Destroy();
    GetPropertyWindowHistory().clear();
    m_Screen->CloseChildren();
    Settle();
    m_Libraries.reset();
    GetClipboard().SetSystemClipboard(nullptr);
    ScreenControlTest::TearDown();
}

void EditorWindowTest::Settle() {
    Step();
    Step();
}

void EditorWindowTest::TypeKeys(const char* text) {
    for (const char* c = text; *c; ++c) {
        // Without the cast a signed char such as 0xE9 would widen to 0xFFFFFFE9 and no longer be
        // the character's code.
        WindowManager::Get().QueueTypedKey(static_cast<unsigned char>(*c));
        Step();
    }
}

void EditorWindowTest::PressKey(std::uint32_t key) {
    WindowManager::Get().QueueTypedKey(key);
    Step();
}

void EditorWindowTest::TypeInto(CJWindow& edit, const char* text) {
    Click(Centre(edit));
    WindowManager::Get().QueueTypedKey(EditKey::SelectAll);
    Step();
    TypeKeys(text);
}

CommentedLink::CommentedLink(const char* targetComment) {
    RegisterCommentProperty();
    partner.ResetToDefaults();
    CommentProperty().SetDynamic(partner, targetComment);
    link.ResetToDefaults();
    // Set after the reset, which could otherwise undo it. It refers to a sibling member, so it
    // holds only while this object lives.
    link.m_Partner = &partner;
}

}  // namespace fixtures
