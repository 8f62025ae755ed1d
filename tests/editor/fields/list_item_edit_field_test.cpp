// The asset-reference row: which buttons it builds for which list, what choosing, browsing and
// creating an asset store, and that a failed creation keeps the reference.

#include "editor/fields/list_item_edit_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "frames/browsable_image.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/libraries/object_library.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "objects/properties/list_item_property.h"
#include "support/app/gui/control_fixture.h"
#include "support/editor/property_host_fixture.h"
#include "support/objects/property_kind_classes.h"

namespace {

// A flat list with a command of its own, as the sound lists have.
class PlayableList : public DynamicVirtualArray {
public:
    // The order fixes the indexes the tests use: "Click" is 0, "Bell" 1 and "Gong" 2.
    PlayableList() {
        for (const char* name : {"Click", "Bell", "Gong"})
            AddCStr(name, 0);
    }
    bool HasItemAction() const override { return true; }
    const char* GetItemActionName() const override { return "Play"; }
    // The two actions record into separate vectors, so a test can tell the row's button, which
    // fills `played`, from a choice in the combo, which fills `chosen`.
    void DoItemAction(uint32_t index) override { played.push_back(index); }
    void DoItemAction2(uint32_t index) override { chosen.push_back(index); }

    std::vector<uint32_t> played;
    std::vector<uint32_t> chosen;
};

// An item view with nothing to draw and bounds of one by one, so a list can be registered with a
// preview factory without needing any pictures.
class NoPreview : public CBrowsableImage {
public:
    NoPreview() : CBrowsableImage(nullptr, 0) {}
    void Draw(CFrameInterface&, IntPoint) override {}
    void Update(float) override {}
    void GetBounds(IRect& out) override { out = IRect{0, 0, 1, 1}; }
};

std::unique_ptr<ItemView> MakeNoPreview(FolderTree*, uint32_t) {
    return std::make_unique<NoPreview>();
}

constexpr auto kShown = Property::Visibility::kShown;

class ListItemEditFieldTest : public fixtures::PropertyRowsTest {
protected:
    void SetUp() override {
        PropertyRowsTest::SetUp();
        // Names with a slash put an item into a folder. The order gives "Props/Chair" index 0,
        // "Props/Table" 1 and "Wall" 2, and the tests below rely on these numbers.
        for (const char* name : {"Props/Chair", "Props/Table", "Wall"}) {
            auto part = std::make_unique<CKindsPart>();
            part->ResetToDefaults();
            ASSERT_GE(m_Parts.AddLoadedItem(std::move(part), name), 0);
        }
        m_Parts.SetEditable(true);
        // The name given here returns in the browser's title, "Test Parts Browser".
        GetListRegistry().Register("Test Parts", nullptr, &m_Parts, &MakeNoPreview, false);
    }
    void TearDown() override {
        PropertyRowsTest::TearDown();
        // The registry outlives the fixture and was handed the address of a member, so the entry
        // has to go before `m_Parts` is destroyed.
        GetListRegistry().Forget(&m_Parts);
    }
    // The field works directly on `m_Value` through its address, so a test that wants a certain
    // starting reference sets it before this call. The host takes over the field, and the returned
    // reference is to the row it now holds.
    ListItemEditField& AddField(const ListItemProperty& descriptor) {
        auto field = std::make_unique<ListItemEditField>(*m_Host, &m_Value, descriptor);
        return static_cast<ListItemEditField&>(*m_Host->AddPropertyRow(std::move(field), "Ref"));
    }

    ObjectLibraryOf<CKindsPart> m_Parts{"TestPart"};
    PlayableList m_Sounds;
    ListIndex m_Value = 0;
    ListItemProperty m_PartRef{"Part", 0, &m_Parts, kShown, nullptr, nullptr, false};
    ListItemProperty m_SoundRef{"Sound", 0, &m_Sounds, kShown, nullptr, nullptr, false};
};

TEST_F(ListItemEditFieldTest, AFlatListGetsAnEditableComboAndItsOwnCommandButNoBrowser) {
    ListItemEditField& field = AddField(m_SoundRef);
    ASSERT_NE(field.GetCombo(), nullptr);
    EXPECT_FALSE(field.GetCombo()->IsListOnly());
    EXPECT_EQ(field.GetBrowseButton(), nullptr);
    EXPECT_EQ(field.GetEditButton(), nullptr) << "its items are no objects";
    EXPECT_EQ(field.GetNewButton(), nullptr);
    ASSERT_NE(field.GetCustomButton(), nullptr);
    EXPECT_STREQ(field.GetCustomButton()->GetTitleText(), "Play");

    // Passing false lets the field hear of the choice: the reference changes and the list is told
    // of index 2. Passing true, as further down, moves the combo's row without telling the field.
    field.GetCombo()->SelectItemByData(2, false);
    EXPECT_EQ(m_Value, 2u);
    EXPECT_EQ(m_Sounds.chosen, std::vector<uint32_t>{2});
    // The item already referenced, and a row past the list, change nothing.
    field.GetCombo()->SelectItemByData(2, false);
    // The event is sent by hand, so it is the field's own comparison with the current reference
    // that is tested. It still counts as handled although nothing changes.
    EXPECT_TRUE(field.HandleEvent(field.GetCombo(), NotifyCode::Changed));
    EXPECT_EQ(m_Sounds.chosen, std::vector<uint32_t>{2});
    m_Sounds.AddCStr("Late", 0);
    field.GetCombo()->RebuildRows(field.GetCombo()->GetItemSource(), nullptr);
    // The combo is put on row 3 silently and the list then shrinks back to three items, so index 3
    // is one past the end when the event arrives. The field must check the row against the list's
    // present count and keep 2.
    field.GetCombo()->SelectItemByData(3, true);
    m_Sounds.Remove(3);
    EXPECT_TRUE(field.HandleEvent(field.GetCombo(), NotifyCode::Changed));
    EXPECT_EQ(m_Value, 2u);

    Click(Centre(*field.GetCustomButton()));
    EXPECT_EQ(m_Sounds.played, std::vector<uint32_t>{2});
    // Neither choosing an item nor playing it reports a change to the host.
    EXPECT_EQ(m_Host->changes, 0);
}

TEST_F(ListItemEditFieldTest, CommitOnEnterReportsTheChange) {
    ListItemEditField& field = AddField(m_SoundRef);
    // Enter is handled with or without the flag; only with commit on enter set does the host count
    // a change.
    EXPECT_TRUE(field.HandleEvent(field.GetCombo(), NotifyCode::Activated));
    EXPECT_EQ(m_Host->changes, 0);
    field.SetCommitOnEnter(true);
    EXPECT_TRUE(field.HandleEvent(field.GetCombo(), NotifyCode::Activated));
    EXPECT_EQ(m_Host->changes, 1);
}

TEST_F(ListItemEditFieldTest, ALibraryOffersEditBrowseNewAndDuplicate) {
    m_Value = 1;
    ListItemEditField& field = AddField(m_PartRef);
    ASSERT_NE(field.GetEditButton(), nullptr);
    ASSERT_NE(field.GetBrowseButton(), nullptr);
    ASSERT_NE(field.GetNewButton(), nullptr);
    ASSERT_NE(field.GetDuplicateButton(), nullptr);
    EXPECT_EQ(field.GetCustomButton(), nullptr);
    EXPECT_EQ(field.GetCombo()->GetSelectedItem(), 1);

    // Edit opens the very object that is referenced, hence the comparison of pointers and not of
    // names.
    Click(Centre(*field.GetEditButton()));
    ASSERT_EQ(m_Host->opened.size(), 1u);
    EXPECT_EQ(m_Host->opened[0], m_Parts.GetByIndex(1));

    Click(Centre(*field.GetBrowseButton()));
    EXPECT_EQ(m_Host->browserTitle, "Test Parts Browser");
    EXPECT_EQ(m_Host->browserSelected, 1u);
    ASSERT_EQ(field.GetOpenBrowser(), m_Host->browser);
    // The host only records the browser request, so the test plays the user: it sets the picked
    // index and runs the command the field supplied. The field then stores 2 and lets go of its
    // browser.
    m_Host->browserSelection = 2;
    m_Host->browserSelect->Run();
    EXPECT_EQ(m_Value, 2u);
    EXPECT_EQ(field.GetOpenBrowser(), nullptr);
}

TEST_F(ListItemEditFieldTest, NewAssetsGoIntoTheFolderOfTheSelectedRow) {
    ListItemEditField& field = AddField(m_PartRef);
    FolderTree* tree = m_Parts.GetFolderTree();
    ASSERT_NE(tree, nullptr);
    ListItem props = -1;
    // The root holds one folder, "Props", and one entry, "Wall", so the child that is not an entry
    // must be the folder. It has no list index of its own and has to be looked up in the tree.
    for (uint32_t i = 0; i < tree->GetChildCount(tree->GetRoot()); ++i) {
        if (!tree->IsEntry(tree->GetChild(tree->GetRoot(), i)))
            props = tree->GetChild(tree->GetRoot(), i);
    }
    ASSERT_NE(props, -1);
    struct Case {
        ListItem row;
        const char* folder;
    };
    // A folder row stands for itself, item 0 for the folder it lies in, and item 2 lies at the top
    // level.
    const Case cases[] = {{props, "Props"}, {0, "Props"}, {2, ""}};
    for (const Case& c : cases) {
        // The row is chosen silently, so the reference stays at 0, an item in "Props". The case of
        // row 2 therefore shows that the folder comes from the combo's row and not from the stored
        // reference.
        field.GetCombo()->SelectItemByData(c.row, true);
        Click(Centre(*field.GetNewButton()));
        ASSERT_NE(m_Host->assetRequest, nullptr);
        EXPECT_EQ(m_Host->assetRequest->subFolder, c.folder);
        EXPECT_EQ(m_Host->assetRequest->GetTemplate(), nullptr);
        EXPECT_EQ(m_Host->assetRequest->title, "Create new KindsPart");
    }
}

TEST_F(ListItemEditFieldTest, ACreatedAssetIsReferencedAndAFailedOneKeepsTheOldReference) {
    m_Value = 0;
    // An unusual size marks the source, so the template and later the new asset can be recognised
    // as copies of item 0.
    m_Parts.GetByIndex(0)->m_Size = 77;
    ListItemEditField& field = AddField(m_PartRef);
    Click(Centre(*field.GetDuplicateButton()));
    CNewAssetRequest* request = m_Host->assetRequest;
    ASSERT_NE(request, nullptr);
    ASSERT_NE(request->GetTemplate(), nullptr);
    EXPECT_EQ(static_cast<CKindsPart*>(request->GetTemplate())->m_Size, 77);

    // This name leads out of the library's folder, so creation fails: the count stays at 3 and the
    // reference at 0. The same request can then be finished again under a valid name.
    request->itemName = "../Outside";
    m_Host->assetDone->Run();
    EXPECT_EQ(m_Value, 0u);
    EXPECT_EQ(m_Parts.GetCount(), 3u);

    request->itemName = "Props/Lamp";
    m_Host->assetDone->Run();
    ASSERT_EQ(m_Parts.GetCount(), 4u);
    // The new item is looked up through `m_Value`, which shows that the reference moved to it
    // without assuming its index.
    EXPECT_STREQ(m_Parts.GetName(m_Value), "Props/Lamp");
    EXPECT_EQ(m_Parts.GetByIndex(m_Value)->m_Size, 77);
    EXPECT_EQ(field.GetCombo()->GetSelectedItem(), static_cast<ListItem>(m_Value));
    ASSERT_FALSE(m_Host->opened.empty());
    EXPECT_EQ(m_Host->opened.back(), m_Parts.GetByIndex(m_Value));
}

TEST_F(ListItemEditFieldTest, DisabledRowsDisableTheComboAndTheButtonsThatChangeTheValue) {
    ListItemEditField& field = AddField(m_PartRef);
    field.SetEnabled(false);
    EXPECT_FALSE(field.GetCombo()->IsInputEnabled());
    EXPECT_FALSE(field.GetBrowseButton()->IsInputEnabled());
    // Edit stays usable because it opens the referenced object and leaves the reference itself as
    // it is.
    EXPECT_TRUE(field.GetEditButton()->IsInputEnabled());
}

}  // namespace
