// The property window on the screen: it opens on every class, its rows edit the values through
// the mouse and keys, the owner's file holds them after it closes, and its history and rebuilds
// never touch an object or a row that is gone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/list_box.h"
#include "app/gui/menu.h"
#include "app/gui/number_edit.h"
#include "app/gui/static_text.h"
#include "app/gui/tab_control.h"
#include "app/gui/text_edit.h"
#include "app/window_manager.h"
#include "editor/fields/array_edit_field.h"
#include "editor/fields/bool_edit_field.h"
#include "editor/fields/list_item_edit_field.h"
#include "editor/fields/numeric_edit_field.h"
#include "editor/fields/object_edit_field.h"
#include "editor/fields/object_reference_edit_field.h"
#include "editor/fields/point_edit_field.h"
#include "editor/fields/text_edit_field.h"
#include "editor/property_window/property_window.h"
#include "objects/files/object_file_access.h"
#include "objects/libraries/object_file_names.h"
#include "objects/properties/bool_property.h"
#include "objects/properties/comment_property.h"
#include "objects/properties/float_property.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/point_property.h"
#include "objects/properties/string_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"
#include "support/editor/editor_window_fixture.h"
#include "support/game_folder.h"

namespace {

// Works the property window as a designer would: opens it on an object, edits rows by mouse and
// keys, closes it, and compares the values in memory and in the saved file. Row finds a row,
// brings it into focus and hands it back as its field type, ready for a click or typing. The
// window and its history are shared by the whole program, so a pointer to the window must be
// fetched again after anything that rebuilds or replaces it. Closing and rebuilding are finished
// in later updates, which is why Settle stands between such a request and the checks on it.
constexpr std::uint32_t kDownKey = 10;

// Searches the class's properties by name and returns the descriptor itself, so that callers can
// compare addresses. An unknown name is recorded as a failure, and property 0 is returned because
// a reference needs something to refer to; the class must therefore have at least one property.
const Property& DescriptorOf(const CObject& object, const char* name) {
    const ClassInfo* cls = object.GetClass();
    for (uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        if (std::string(cls->GetProperty(i).GetName()) == name)
            return cls->GetProperty(i);
    }
    ADD_FAILURE() << "no property " << name;
    return cls->GetProperty(0);
}

// Matches the beginning of the title, so text after it does not matter; the first child that fits
// wins, and null means none does. The cast is unchecked, so the menu's children must be menu
// items.
CJMenuItem* ItemTitled(CJWindow& menu, const char* title) {
    for (CJWindow* child = menu.GetFirstChild(); child; child = child->GetNextSibling())
        if (std::string(child->GetTitleText()).starts_with(title))
            return static_cast<CJMenuItem*>(child);
    return nullptr;
}

class PropertyWindowTest : public fixtures::EditorWindowTest {
protected:
    // The object is the address whose values the row edits, while the owner supplies the class in
    // which the name is looked up. The row must exist and be an F, since the result is a
    // reference.
    template <typename F>
    F& Row(const void* object, const CObject& owner, const char* name, int n = 0) {
        CJPropertyWindow* window = GetPropertyWindow();
        PropertyEditField* field = window->FindRow(object, DescriptorOf(owner, name), n);
        EXPECT_NE(field, nullptr) << name;
        // Controls are clicked at their place on the screen, so the row is brought into view and
        // the screen stepped before anyone asks for that place.
        window->FocusRow(*field);
        Step();
        auto* typed = dynamic_cast<F*>(field);
        EXPECT_NE(typed, nullptr) << name << " is a " << typeid(*field).name();
        return *typed;
    }
    // Returns the library's own object and not a copy, so an edit through the window shows up in
    // it at once.
    CKindsSample& First() {
        const int index = m_Samples->Find("First");
        EXPECT_GE(index, 0);
        return *static_cast<CKindsSample*>(m_Samples->GetItemObject(static_cast<uint32_t>(index)));
    }
};

TEST_F(PropertyWindowTest, OpensOnEveryConcreteClassAndGoesCleanly) {
    CClassRegistry& registry = GetClassRegistry();
    int opened = 0;
    for (uint32_t i = 0; i < registry.GetCount(); ++i) {
        std::unique_ptr<CObject> object = registry.CreateObject(i);
        // A class that cannot be created, such as an abstract one, yields null and is passed over.
        if (!object)
            continue;
        object->ResetToDefaults();
        CJPropertyWindow* window = OpenPropertyWindow(*object, *object);
        ASSERT_NE(window, nullptr) << registry.GetName(i);
        // One sum covers both good outcomes: a window with pages, or one with neither rows nor
        // pages. No pages and no rows gives 0 + 1 and passes; no pages but three rows gives 0 + 0
        // and fails.
        EXPECT_GT(window->GetTabControl()->GetPageCount() + (window->GetRowCount() == 0), 0)
            << registry.GetName(i);
        Step();
        // A dying object closes its window, and the history lets go of it.
        ForgetObjectInPropertyWindows(*object);
        EXPECT_EQ(GetPropertyWindow(), nullptr);
        EXPECT_TRUE(GetPropertyWindowHistory().empty());
        // The object dies at the end of this pass, so the screen takes its step without the window
        // while the object is still there.
        Step();
        ++opened;
    }
    // Without a lower bound, a nearly empty registry would pass with hardly a class tried.
    EXPECT_GT(opened, 100);
}

TEST_F(PropertyWindowTest, ValuesEditedOnTheScreenAreInTheFileAfterItCloses) {
    CKindsSample& sample = First();
    CJPropertyWindow* window = OpenPropertyWindow(sample, sample);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsEditable());
    EXPECT_EQ(std::string(window->GetTitleText()), "First : CKindsSample");
    Step();

    TypeInto(*Row<TextEditField<StringProperty>>(&sample, sample, "Name").GetEdit(), "Edited");
    TypeInto(*Row<TextEditField<CStringProperty>>(&sample, sample, "Tag").GetEdit(), "tagged");
    TypeInto(
        *Row<NumericEditField<FloatProperty>>(&sample, sample, "Speed").GetNumberEdit()->GetEdit(),
        "7");
    TypeInto(
        *Row<PointEditField<FloatPointProperty>>(&sample, sample, "Velocity").GetXEdit()->GetEdit(),
        "1.5");
    TypeInto(*Row<PointEditField<IntPointProperty>>(&sample, sample, "Screen Position")
                  .GetYEdit()
                  ->GetEdit(),
             "12");
    // The box toggles, and the sample starts enabled, so one click clears the value.
    Click(Centre(*Row<BoolEditField<BoolProperty>>(&sample, sample, "Enabled").GetCheckBox()));
    Step();
    // A bit flag shares its word with another.
    Click(Centre(*Row<BoolEditField<BitFlagProperty>>(&sample, sample, "Glows").GetCheckBox()));
    Step();
    // The list item: the combo box steps to the next shape.
    CJComboBox* shape = Row<ListItemEditField>(&sample, sample, "Shape").GetCombo();
    Click(Centre(*shape));
    // Down moves the choice on by one and Enter, 13, takes it. The check further down asks only
    // that the shape is no longer 1.
    PressKey(kDownKey);
    PressKey(13);
    Step();
    // The embedded object's rows edit the embedded values in place.
    TypeInto(*Row<NumericEditField<IntProperty>>(&sample.m_Embedded, sample.m_Embedded, "Size")
                  .GetNumberEdit()
                  ->GetEdit(),
             "9");
    // Appending to an array rebuilds the window once the click's handling is over.
    ArrayAppendField* path = nullptr;
    // A sample may have several arrays, so the type of the row is not enough: its descriptor must
    // also be the one of "Path". A row of another array sets the pointer back to null, which keeps
    // the loop going; the first match ends it.
    for (int i = 0; i < window->GetRowCount() && path == nullptr; ++i) {
        path = dynamic_cast<ArrayAppendField*>(window->GetRow(i));
        if (path != nullptr && &path->GetDescriptor() != &DescriptorOf(sample, "Path"))
            path = nullptr;
    }
    ASSERT_NE(path, nullptr);
    window->FocusRow(*path);
    Step();
    Click(Centre(*path->GetAppendButton()));
    // The click only asks for the rebuild. From here on the window is fetched afresh, since the
    // earlier pointer may belong to the window that was replaced.
    Settle();
    EXPECT_NE(GetPropertyWindow(), nullptr);
    EXPECT_EQ(sample.m_Path.Count(), 1u);

    EXPECT_EQ(sample.m_Name, "Edited");
    EXPECT_EQ(sample.m_Speed, 7.0f);
    EXPECT_FALSE(sample.m_Enabled);
    // The mask leaves the other flags in the word out of this check; the whole word is compared
    // with the file below.
    EXPECT_EQ(sample.m_Options & CKindsSample::kGlows, CKindsSample::kGlows);
    EXPECT_NE(sample.m_Shape, 1u);
    EXPECT_EQ(sample.m_Embedded.m_Size, 9);

    // Closing is what writes the file, so the file is read only after the screen has settled.
    GetPropertyWindow()->RequestClose();
    Settle();
    EXPECT_EQ(GetPropertyWindow(), nullptr);

    // A fresh object takes its values from the disk alone, which shows that the edits were saved
    // and not merely held in memory.
    CKindsSample read;
    ASSERT_TRUE(LoadFromFile(read, "Samples/First.sample", 0));
    EXPECT_EQ(read.m_Name, "Edited");
    EXPECT_STREQ(read.m_Tag.get(), "tagged");
    EXPECT_EQ(read.m_Speed, 7.0f);
    EXPECT_EQ(read.m_Velocity.x, 1.5f);
    EXPECT_EQ(read.m_Position.y, 12);
    EXPECT_FALSE(read.m_Enabled);
    EXPECT_EQ(read.m_Options, sample.m_Options);
    // The live sample supplies the expected value, as the test does not fix which shape follows
    // the first.
    EXPECT_EQ(read.m_Shape, sample.m_Shape);
    EXPECT_EQ(read.m_Embedded.m_Size, 9);
    EXPECT_EQ(read.m_Path.Count(), 1u);
}

TEST_F(PropertyWindowTest, ACommentIsInsertedTypedAndSavedWithTheObject) {
    RegisterCommentProperty();
    CKindsSample& sample = First();
    ASSERT_NE(OpenPropertyWindow(sample, sample), nullptr);
    Step();
    // Walks the menus anew at each call, because inserting a property rebuilds the window and its
    // menu bar. "Edit" and "Insert Property" must exist; only the last lookup may come back null,
    // and that is how the test sees that Comment is no longer offered.
    const auto commentItem = [] {
        CJMenuItem* edit = ItemTitled(*GetPropertyWindow()->GetMenuBar(), "Edit");
        CJMenuItem* insert = ItemTitled(*edit->GetHeldSubMenu(), "Insert Property");
        return ItemTitled(*insert->GetHeldSubMenu(), "Comment");
    };
    CJMenuItem* insert = commentItem();
    ASSERT_NE(insert, nullptr);
    ASSERT_TRUE(insert->GetCommand()->IsEnabled());
    insert->GetCommand()->Run();
    Settle();
    ASSERT_NE(GetPropertyWindow(), nullptr);
    EXPECT_EQ(commentItem(), nullptr) << "an object carries one comment";

    // A comment is no member of the class but a value attached to the object at run time. The row
    // is therefore found by the address of that value and the shared comment descriptor, not by
    // the sample's address.
    const void* value = sample.GetDynamicValue(CommentProperty());
    ASSERT_NE(value, nullptr);
    auto* row = dynamic_cast<TextEditField<StringProperty>*>(
        GetPropertyWindow()->FindRow(value, CommentProperty(), 0));
    ASSERT_NE(row, nullptr);
    GetPropertyWindow()->FocusRow(*row);
    Step();
    TypeInto(*row->GetEdit(), "Shown first");
    // Typing changes the object straight away; the file follows when the window closes.
    EXPECT_EQ(GetComment(sample), "Shown first");

    GetPropertyWindow()->RequestClose();
    Settle();
    CKindsSample read;
    ASSERT_TRUE(LoadFromFile(read, "Samples/First.sample", 0));
    EXPECT_EQ(GetComment(read), "Shown first");
}

TEST_F(PropertyWindowTest, ATallLastRowIsShownWhole) {
    // The reference's target comment takes a second line in the last row of the page.
    fixtures::CommentedLink commented("Opens the gate");
    CKindsLink& link = commented.link;
    CJPropertyWindow* window = OpenPropertyWindow(link, link);
    ASSERT_NE(window, nullptr);
    Step();
    auto* row = dynamic_cast<ObjectReferenceEditField*>(
        window->FindRow(&link, DescriptorOf(link, "Partner"), 0));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetCommentText(), nullptr);
    // The two checks form a chain: the text ends within the tab control, and the tab control
    // within the window. Bottoms of 300, 310 and 320 pass, while a text ending at 315 would be cut
    // off by a tab control ending at 310.
    EXPECT_LE(row->GetCommentText()->GetScreenRect().bottom,
              window->GetTabControl()->GetScreenRect().bottom);
    EXPECT_LE(window->GetTabControl()->GetScreenRect().bottom, window->GetScreenRect().bottom);
    // The link is part of a local object, so the window lets go of it before the test returns.
    ForgetObjectInPropertyWindows(link);
    Step();
}

TEST_F(PropertyWindowTest, GroupsBecomeTabsAndTheHistoryRemembersThePageShown) {
    CKindsSample& sample = First();
    CJPropertyWindow* window = OpenPropertyWindow(sample, sample);
    std::vector<std::string> tabs;
    for (int i = 0; i < window->GetTabControl()->GetPageCount(); ++i)
        tabs.emplace_back(window->GetTabControl()->GetPage(i)->GetTitleText());
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "State", "Motion"}));
    EXPECT_EQ(window->GetBackButton(), nullptr);
    // Pages count from 0, so this is "State". The history has to bring back this page and not the
    // first one.
    window->GetTabControl()->SelectPage(1, true);

    // Another object: a Back button, which returns to the sample on its second tab.
    CKindsPart part;
    part.ResetToDefaults();
    // The part is the object shown, and the sample is passed as its owner.
    window = OpenPropertyWindow(part, sample);
    Settle();
    ASSERT_NE(window->GetBackButton(), nullptr);
    // The object on show has an entry of its own: the sample and the part make two. Going back
    // drops the part's entry, which leaves one.
    EXPECT_EQ(GetPropertyWindowHistory().size(), 2u);
    Click(Centre(*window->GetBackButton()));
    Settle();
    // Going back opened another window, so the pointer from before the click is no longer used.
    window = GetPropertyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetObject(), &sample);
    EXPECT_EQ(window->GetTabControl()->GetCurrentPage(), 1);
    EXPECT_EQ(GetPropertyWindowHistory().size(), 1u);

    // Opening the same object again adds no entry.
    window = OpenPropertyWindow(sample, sample);
    EXPECT_EQ(GetPropertyWindowHistory().size(), 1u);
    EXPECT_EQ(window->GetBackButton(), nullptr);
}

// An object kept in the properties file of a source folder, as folder items are.
const CObject* g_FolderItem = nullptr;

// Answers for one object, recognised by its address, and returns false for others. The handler
// stays registered after its test, so a null g_FolderItem is what makes it decline from then on.
bool NameFolderItem(const CObject& object, DString* path) {
    if (&object != g_FolderItem)
        return false;
    *path = "Levels/-Intro/Properties.txt";
    return true;
}

TEST_F(PropertyWindowTest, AFileNamedPropertiesIsTitledByItsFolder) {
    // The initialiser of a static local runs once per process, so repeating the test does not
    // register the handler again.
    static const bool added = [] {
        AddObjectFileNameHandler(&NameFolderItem);
        return true;
    }();
    ASSERT_TRUE(added);
    CKindsPart intro;
    g_FolderItem = &intro;
    CJPropertyWindow* window = OpenPropertyWindow(intro, intro);
    // The file name would say nothing about the object, so the title takes the folder "-Intro" and
    // drops its leading dash.
    EXPECT_STREQ(window->GetTitleText(), "Intro : CKindsPart");
    ForgetObjectInPropertyWindows(intro);
    // A later object could be given the same address as this local, and the handler would then
    // claim it.
    g_FolderItem = nullptr;
}

TEST_F(PropertyWindowTest, TheHistoryKeepsAHundredAndForgetsADyingObject) {
    std::vector<std::unique_ptr<CKindsPart>> parts;
    // One opening more than the capacity pushes out the oldest entry, parts[0], which leaves
    // parts[1] at the front. The parts are held by pointer, so their addresses stay put while the
    // vector grows.
    for (int i = 0; i < 101; ++i) {
        parts.push_back(std::make_unique<CKindsPart>());
        (void)OpenPropertyWindow(*parts.back(), *parts.back());
    }
    Settle();
    auto& history = GetPropertyWindowHistory();
    ASSERT_EQ(history.size(), CJPropertyWindow::kHistoryCapacity);
    EXPECT_EQ(history.front().GetObject(), parts[1].get());

    // An object in the history dies: its entries go, and the window on another stays open.
    ForgetObjectInPropertyWindows(*parts[50]);
    EXPECT_EQ(history.size(), CJPropertyWindow::kHistoryCapacity - 1);
    EXPECT_NE(GetPropertyWindow(), nullptr);
    // The shown object dies: the window goes at once, without a save.
    ForgetObjectInPropertyWindows(*parts[100]);
    EXPECT_EQ(GetPropertyWindow(), nullptr);
    Settle();
    // Parts 50 and 100 were only announced as dying and still exist, so comparing their addresses
    // is meaningful.
    for (const PropertyHistoryEntry& entry : history) {
        EXPECT_NE(entry.GetObject(), parts[50].get());
        EXPECT_NE(entry.GetObject(), parts[100].get());
    }
}

TEST_F(PropertyWindowTest, ObjectsThatDieUnannouncedAreNeverOpenedAgain) {
    CKindsSample& sample = First();
    // These parts are later destroyed without a call to ForgetObjectInPropertyWindows, so the
    // history and the window have to notice by themselves.
    auto part = std::make_unique<CKindsPart>();
    auto shown = std::make_unique<CKindsPart>();
    (void)OpenPropertyWindow(sample, sample);
    (void)OpenPropertyWindow(*part, *part);
    (void)OpenPropertyWindow(*shown, *shown);
    Settle();
    ASSERT_EQ(GetPropertyWindowHistory().size(), 3u);

    // Back passes over the dead entry to the sample.
    part.reset();
    CJPropertyWindow* window = GetPropertyWindow();
    ASSERT_TRUE(window->CanGoBack());
    window->GoBack();
    Settle();
    window = GetPropertyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetObject(), &sample);
    // The sample was the oldest entry, so nothing is left to go back to.
    EXPECT_FALSE(window->CanGoBack());

    // The shown object dies: a rebuild closes the window instead of opening it again, and a
    // window left alone closes on its next update.
    for (const bool rebuild : {true, false}) {
        shown = std::make_unique<CKindsPart>();
        window = OpenPropertyWindow(*shown, *shown);
        Settle();
        // The reopening is requested while the object lives and carried out in Settle, after it
        // has died. In the second pass nothing is requested, and the window's own update has to
        // find out.
        if (rebuild)
            window->Reopen();
        shown.reset();
        Settle();
        EXPECT_EQ(GetPropertyWindow(), nullptr) << rebuild;
    }
}

TEST_F(PropertyWindowTest, AReadOnlyFileGivesAWindowWhoseRowsTakeNoInputUnlessShiftIsHeld) {
    CKindsSample& sample = First();
    // The file is written out first so that there is one on the disk to take the write permission
    // from.
    ASSERT_TRUE(fixtures::WriteGameFile("Samples/First.sample", "CKindsSample\r\n{\r\n}\r\n"));
    std::filesystem::permissions(fixtures::GetGamePath("Samples/First.sample"),
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    CJPropertyWindow* window = OpenPropertyWindow(sample, sample);
    EXPECT_FALSE(window->IsEditable());
    auto& name = Row<TextEditField<StringProperty>>(&sample, sample, "Name");
    EXPECT_FALSE(name.GetEdit()->IsInputEnabled());
    // 0x2A is the scan code of the left Shift key. It is held only while the window opens, because
    // that is when the window decides whether it can be edited; it stays editable after the key is
    // released.
    HoldKey(0x2A, true);
    window = OpenPropertyWindow(sample, sample);
    HoldKey(0x2A, false);
    EXPECT_TRUE(window->IsEditable());
    // Gives the write permission back, so that the test leaves no read-only file behind in the
    // game folder.
    std::filesystem::permissions(fixtures::GetGamePath("Samples/First.sample"),
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(PropertyWindowTest, AFailedSaveIsShownToTheDesigner) {
    CKindsSample& sample = First();
    CJPropertyWindow* window = OpenPropertyWindow(sample, sample);
    TypeInto(*Row<TextEditField<StringProperty>>(&sample, sample, "Name").GetEdit(), "Lost");
    // The file's folder goes away underneath the window.
    std::filesystem::remove_all(fixtures::GetGamePath("Samples"));
    // The close request starts the save, which now has no folder to write to. The failure has to
    // reach the screen as a box titled "Error".
    window->RequestClose();
    Settle();
    CJWindow* box = m_Screen->FindChildByTitle("Error");
    ASSERT_NE(box, nullptr);
}

}  // namespace
