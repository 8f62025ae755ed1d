/*
 * Checks a descriptor whose field is an index into a list but whose text and binary forms carry
 * the item's name. The fixture owns a four-item ShapeList, and Make builds descriptors that point
 * at it, so an item added or removed by one read is seen by later ones in the same test. The tests
 * cover how names are found, what takes the place of an unknown one under the different settings
 * and read policies, and which items get loaded afterwards.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "objects/lists/dynamic_virtual_array.h"
#include "objects/lists/referrer_name.h"
#include "objects/properties/list_item_property.h"
#include "objects/read_policy.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

namespace {

struct Fields {
    ListIndex shape = 0;
};

// A list that records which items were loaded with their references.
class ShapeList : public DynamicVirtualArray {
public:
    ShapeList() {
        for (const char* name : {"Circle", "Square", "Castle", "Towers/Keep"})
            AddCStr(name, 0);
    }
    // Records the request and loads nothing, so a test can tell exactly which items were asked for
    // and in what order.
    void LoadItemWithReferences(uint32_t index) override { loaded.push_back(index); }
    std::vector<uint32_t> loaded;
};

// An object library of which item 1, "Square", is the object being read.
class OwnerList : public DynamicVirtualArray {
public:
    explicit OwnerList(void* owner) : m_Owner(static_cast<CObject*>(owner)) {
        for (const char* name : {"Circle", "Square"})
            AddCStr(name, 0);
    }
    bool IsItemLoaded(uint32_t) const override { return true; }
    // Item 0 yields null, so a search of this list for the object being read can match item 1
    // alone.
    CObject* GetItemObject(uint32_t index) override { return index == 1 ? m_Owner : nullptr; }

private:
    CObject* m_Owner;
};

class ListItemPropertyTest : public testing::Test {
protected:
    // The part of the name before the slash is a group: error messages name this property as
    // "Shape". The descriptor keeps a pointer to the fixture's list, so it must not outlive the
    // fixture.
    ListItemProperty Make(const char* defaultName) {
        return ListItemProperty("Style/Shape", offsetof(Fields, shape), &m_List,
                                Property::Visibility::kShown, defaultName, nullptr, false);
    }
    ListIndex Read(const ListItemProperty& descriptor, const char* text) {
        Fields fields;
        // 77 is not an index in the list, so a result of 0 shows that item zero was really written
        // and not just left there.
        fields.shape = 77;
        descriptor.SetValueFromText(&fields, text, nullptr);
        return fields.shape;
    }

    ShapeList m_List;
};

}  // namespace

TEST_F(ListItemPropertyTest, ReadsNamesAndBlanksAsItemZero) {
    ListItemProperty shape = Make(nullptr);
    EXPECT_EQ(Read(shape, "castle"), 2u);
    EXPECT_EQ(Read(shape, "Keep"), 3u);  // the file-name part finds it too
    EXPECT_EQ(Read(shape, "   "), 0u);
    EXPECT_EQ(Read(shape, ""), 0u);
}

TEST_F(ListItemPropertyTest, FallsBackToItsDefaultForUnknownNames) {
    ListItemProperty withDefault = Make("Castle");
    withDefault.SetFallBackToDefault(true);
    EXPECT_EQ(Read(withDefault, "Pyramid"), 2u);
    ListItemProperty withoutDefault = Make(nullptr);
    withoutDefault.SetFallBackToDefault(true);
    EXPECT_EQ(Read(withoutDefault, "Pyramid"), 0u);
}

TEST_F(ListItemPropertyTest, AcceptsIndexesAndAddsUnknownNamesWhenAsked) {
    ListItemProperty indexed = Make(nullptr);
    indexed.SetAcceptIndex(true);
    EXPECT_EQ(Read(indexed, "3"), 3u);
    EXPECT_EQ(Read(indexed, "0"), 0u);
    ListItemProperty adding = Make(nullptr);
    adding.SetAddUnknown(true);
    // The list holds items 0 to 3, so the unknown name is appended as item 4. This changes the
    // list itself, which then counts five.
    EXPECT_EQ(Read(adding, "Pyramid"), 4u);
    EXPECT_EQ(m_List.GetCount(), 5u);
}

TEST_F(ListItemPropertyTest, AnUnknownNameIsReportedWithTheFileAndProperty) {
    ListItemProperty shape = Make(nullptr);
    ReferrerNameScope file{DString("Levels/Garden.txt")};
    // The exit test runs its statement in a child process, so ending the program there leaves this
    // process and its list untouched.
    EXPECT_EXIT(Read(shape, "Pyramid"), testing::ExitedWithCode(255),
                "Fatal Not Found Error(.|\n)*Levels/Garden.txt:Shape");

    // Under this policy an unknown name no longer ends the program: the default "Square", item 1,
    // is used even though the descriptor was not told to fall back, and the fault is kept in the
    // policy. The policy is declared before its scope so that it outlives it.
    ReadPolicy lenient(ReadPolicy::OnFault::kUseDefault);
    ReadPolicyScope scope(lenient);
    EXPECT_EQ(Read(Make("Square"), "Pyramid"), 1u);
    EXPECT_NE(lenient.GetFirstFault().Find("Levels/Garden.txt:Shape"), -1)
        << lenient.GetFirstFault().CStr();
    EXPECT_EQ(CurrentReferrerName(), "Levels/Garden.txt");
}

TEST_F(ListItemPropertyTest, DefaultsComeFromTheDefaultNameAndAMissingOneIsTheProgramsFault) {
    ListItemProperty shape = Make("Castle");
    Fields fields;
    shape.SetDefault(&fields);
    EXPECT_EQ(fields.shape, 2u);
    EXPECT_TRUE(shape.IsDefault(&fields));
    fields.shape = 0;
    EXPECT_FALSE(shape.IsDefault(&fields));
    // A default name comes from code, not from a file, so one that the list lacks ends the program
    // as soon as the default is needed, here by a mere comparison.
    EXPECT_EXIT((void)Make("Pyramid").IsDefault(&fields), testing::ExitedWithCode(255),
                "source code");
}

TEST_F(ListItemPropertyTest, TextNamesTheItemAndNothingOutsideTheList) {
    ListItemProperty shape = Make(nullptr);
    Fields fields{3};
    DString text;
    shape.GetValueText(&fields, text);
    EXPECT_EQ(text, "Towers/Keep");
    shape.SetFileNameOnly(true);
    // The same string is passed again, so the descriptor has to replace its contents instead of
    // appending to them.
    shape.GetValueText(&fields, text);
    EXPECT_EQ(text, "Keep");
    fields.shape = kNoItem;
    shape.GetValueText(&fields, text);
    EXPECT_EQ(text, "");
}

TEST_F(ListItemPropertyTest, BinaryFormWritesNamesAndAMissingOneReadsAsNoItem) {
    ListItemProperty shape = Make(nullptr);
    Fields sent{2};
    fixtures::MemoryObjectFile file;
    shape.WriteBinary(&sent, file.File());
    // The name is written as a four-byte length, low byte first, and then its letters without a
    // terminator: 4 + 6 = 10 bytes. The length is given to std::string because the zeros would
    // otherwise end the literal early.
    EXPECT_EQ(file.Text(), std::string("\x06\0\0\0Castle", 10));

    // Once "Castle" is gone from the list, its name in the file matches nothing. The read still
    // succeeds and yields kNoItem, which is then written as a name of length zero, four zero
    // bytes.
    m_List.Remove(2);
    file.File().Seek(0);
    Fields read;
    ASSERT_TRUE(shape.ReadBinary(&read, file.File()));
    EXPECT_EQ(read.shape, kNoItem);
    fixtures::MemoryObjectFile rewritten;
    shape.WriteBinary(&read, rewritten.File());
    EXPECT_EQ(rewritten.Text(), std::string(4, '\0'));

    // The length 0x40 promises 64 letters but only three follow, so the read must fail.
    fixtures::MemoryObjectFile cut(std::string("\x40\0\0\0Cas", 7));
    EXPECT_FALSE(shape.ReadBinary(&read, cut.File()));
}

TEST_F(ListItemPropertyTest, TravelsInBlockStreamsAndLoadsWhatItNames) {
    ListItemProperty shape = Make(nullptr);
    Fields sent{3};
    CBlockStream stream;
    shape.WriteToBlockStream(&sent, stream, nullptr);
    Fields received;
    shape.ReadFromBlockStream(&received, stream);
    EXPECT_EQ(received.shape, 3u);

    // Item 3 is requested once for the first block. The second holds kNoItem and must request
    // nothing, so the record stays at a single entry.
    shape.FixUpPointers(&sent);
    received.shape = kNoItem;
    shape.FixUpPointers(&received);
    EXPECT_EQ(m_List.loaded, std::vector<uint32_t>{3});
}

TEST_F(ListItemPropertyTest, AnItemOfTheOwnerListTakesTheItemOfItsOwnNameInPlaceOfItemZero) {
    Fields fields;
    // The owner list gives the address of these fields as the object of "Square", so that is the
    // name of the object being read. A blank text then resolves to "Square", item 1, instead of
    // item 0, while a name that is given, such as "Castle", still wins.
    OwnerList owners(&fields);
    ListItemProperty shape = Make(nullptr);
    shape.SetOwnerList(&owners);
    fixtures::MemoryObjectFile file;
    shape.SetValueFromText(&fields, "", &file.File());
    EXPECT_EQ(fields.shape, 1u);
    shape.SetValueFromText(&fields, "Castle", &file.File());
    EXPECT_EQ(fields.shape, 2u);
    // Without a file (the editor's paste) item zero stays.
    shape.SetValueFromText(&fields, "", nullptr);
    EXPECT_EQ(fields.shape, 0u);
}
