/*
 * Checks properties that are added to a class at run time and whose values sit in a store on the
 * object instead of in a member. A base carrier class and two classes derived from it share the
 * "Level" and "Speed" descriptors, which are registered on first use. Single values are set and
 * read through those descriptors, while the object's whole list goes through ListDescriptor in
 * text, binary and block-stream form. Registrations outlive a test, so a test must not assume
 * which other properties a class table already holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/files/memory_stream.h"
#include "foundation/files/open_flags.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/class_registration.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

class CTestCarrier : public CObject {
    PARVEL_CLASS(CTestCarrier, CObject);
};

PARVEL_REGISTER(CTestCarrier, 1.0f) {}

class CTestEarlyCarrier : public CTestCarrier {
    PARVEL_CLASS(CTestEarlyCarrier, CTestCarrier);
};

PARVEL_REGISTER(CTestEarlyCarrier, 1.0f) {}

class CTestLateCarrier : public CTestCarrier {
    PARVEL_CLASS(CTestLateCarrier, CTestCarrier);
};

PARVEL_REGISTER(CTestLateCarrier, 1.0f) {}

namespace {

// Ownership of the new descriptor passes to the registry, and the reference that comes back is to
// that same IntProperty, which is why the downcast holds. The limits 0 and 0 mean no range, so a
// test may store a negative number such as -6.
IntProperty& RegisterInt(const char* name, ClassInfo& cls, uint32_t flags) {
    return static_cast<IntProperty&>(RegisterDynamicProperty(
        std::make_unique<IntProperty>(name, nullptr, 0, Property::Visibility::kShown, 0, nullptr, 0,
                                      0),
        cls, flags));
}

// Registrations last as long as the process, so each property is registered once, by the first
// test that asks for it, and the later tests find it again instead of a second of that name.
IntProperty& LevelProperty() {
    static IntProperty& level = RegisterInt("Level", *CTestCarrier::SGetClassInfo(), 1);
    return level;
}

IntProperty& SpeedProperty() {
    static IntProperty& speed = RegisterInt("Speed", *CTestCarrier::SGetClassInfo(), 0);
    return speed;
}

// Relies on the dynamic-property list being the first property CObject itself declares. A property
// put before it there would make the tests that use this work on the wrong descriptor.
const Property& ListDescriptor() {
    return CObject::SGetClassInfo()->GetProperty(0);
}

// Writes the object's dynamic-property list as the text writer does.
std::string WrittenList(const CObject& object) {
    fixtures::MemoryObjectFile file;
    ListDescriptor().WriteName(&object, file.File());
    ListDescriptor().WriteValue(&object, file.File());
    return file.Text();
}

}  // namespace

TEST(DynamicProperties, ReachEveryClassBelowWhetherBuiltBeforeOrAfter) {
    // The order of these statements is the point of the test: one derived class is asked for
    // before "Level" is registered and the other after it. That difference counts only if no
    // earlier test in the process has registered "Level" already.
    ClassInfo& early = *CTestEarlyCarrier::SGetClassInfo();
    IntProperty& level = LevelProperty();
    level.SetHelpText("How high");
    ClassInfo& late = *CTestLateCarrier::SGetClassInfo();
    for (ClassInfo* cls : {&early, &late}) {
        DynamicPropertyTable& table = cls->GetDynamicProperties();
        // Other tests may have registered further properties of the carrier before this one.
        std::uint32_t at = 0;
        // Descriptors are compared by address, not by name. If "Level" is missing the loop ends
        // with the index equal to the count, which the assertion below reports along with the
        // class name.
        while (at < table.GetCount() && &table.GetProperty(at) != &level)
            ++at;
        ASSERT_LT(at, table.GetCount()) << cls->GetClassName();
        EXPECT_EQ(table.GetFlags(at), 1u);
        // The lookup by name ignores case.
        EXPECT_EQ(table.FindByName("LEVEL"), &level);
    }
    EXPECT_TRUE(level.IsDynamic());
    EXPECT_TRUE(DynamicPropertyTable::Global().Contains(level));
    // A registration reaches down to derived classes but not up: the base class of the carrier
    // does not see it.
    EXPECT_EQ(CObject::SGetClassInfo()->GetDynamicProperties().FindByName("Level"), nullptr);
}

TEST(DynamicProperties, AreWrittenAsACountAndABlockAndReadBack) {
    IntProperty& level = LevelProperty();
    IntProperty& speed = SpeedProperty();
    auto carrier = CTestLateCarrier::SGetClassInfo()->CreateObject();
    // A fresh object has no store, so it counts as default and its list would not be written at
    // all.
    EXPECT_FALSE(ListDescriptor().ShouldWrite(carrier.get()));
    EXPECT_TRUE(ListDescriptor().IsDefault(carrier.get()));

    // Speed is set first although Level was registered or fetched first, so the expected text
    // shows that values are written in the order they were added to the object.
    speed.SetDynamic(*carrier, 9);
    level.SetDynamic(*carrier, 5);
    EXPECT_EQ(WrittenList(*carrier),
              "Dynamic Properties=2\r\n{\r\n\tSpeed=9\r\n\tLevel=5\r\n}\r\n");

    // The text begins after the "Dynamic Properties=" line, whose count is passed separately as
    // "1". The blank line and the line without a value inside the block must be skipped, and
    // reading must stop right behind the closing brace, so that "After=1" is left for the next
    // reader.
    fixtures::MemoryObjectFile file("{\r\n\tLevel=7\r\n\r\n\tstray line\r\n}\r\nAfter=1\r\n");
    auto read = CTestLateCarrier::SGetClassInfo()->CreateObject();
    ListDescriptor().SetValueFromText(read.get(), "1", &file.File());
    EXPECT_EQ(level.GetDynamic(*read), 7);
    EXPECT_FALSE(speed.IsOnObject(*read));
    EXPECT_EQ(file.Rest(), "After=1\r\n");

    // "0" leaves the object without a store.
    ListDescriptor().SetValueFromText(read.get(), "0", &file.File());
    EXPECT_EQ(read->GetDynamicPropertyStore(), nullptr);
    EXPECT_EQ(level.GetDynamic(*read), 0);
}

TEST(DynamicProperties, CopyInTheSourcesOrderAndCompareEntryByEntry) {
    IntProperty& level = LevelProperty();
    IntProperty& speed = SpeedProperty();
    auto source = CTestCarrier::SGetClassInfo()->CreateObject();
    auto target = CTestCarrier::SGetClassInfo()->CreateObject();
    speed.SetDynamic(*source, 3);
    level.SetDynamic(*source, 4);
    // The target starts with a Level of its own. Had the copy merged into the existing store,
    // Level would stay at index 0; finding Speed there shows that the source's order replaced the
    // target's.
    level.SetDynamic(*target, 8);

    target->CopyFrom(*source);
    DynamicPropertyStore* store = target->GetDynamicPropertyStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->GetCount(), 2u);
    EXPECT_EQ(&store->GetProperty(0), &speed);
    EXPECT_EQ(level.GetDynamic(*target), 4);
    EXPECT_TRUE(target->IsEqualTo(*source));

    level.SetDynamic(*target, 5);
    EXPECT_FALSE(target->IsEqualTo(*source));
    // A store whose last value was removed holds no more than none.
    level.RemoveFromObject(*target);
    speed.RemoveFromObject(*target);
    auto bare = CTestCarrier::SGetClassInfo()->CreateObject();
    EXPECT_TRUE(target->IsEqualTo(*bare));

    // Adding a property that the object lacks returns its new value. Adding it a second time
    // returns null, so a caller must be ready for null when the object may hold it already.
    EXPECT_NE(level.AddToObjectWithDefault(*bare), nullptr);
    EXPECT_EQ(level.AddToObject(*bare), nullptr);
}

// More values than a store keeps at its front, removed from the front and the middle: each search
// still finds the value made for its descriptor, in the order they were added, and nothing else.
TEST(DynamicProperties, StoresFindEveryValueAsTheyGrowAndShrink) {
    // The store hands back these same descriptors by address, so they are declared before it and
    // are destroyed after it.
    std::vector<std::unique_ptr<IntProperty>> descriptors;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        descriptors.push_back(std::make_unique<IntProperty>(
            name, nullptr, 0, Property::Visibility::kShown, 0, nullptr, 0, 0));
    DynamicPropertyStore store;
    std::vector<void*> values;
    for (const auto& descriptor : descriptors)
        values.push_back(store.GetOrCreate(*descriptor));
    // Takes the indexes of the descriptors expected in the store, in order. It compares the count
    // and the sequence, then looks up all seven descriptors, so a removed one that can still be
    // found fails as well. A failed count assertion leaves just this lambda, not the test.
    auto expectHeld = [&](std::vector<size_t> held) {
        ASSERT_EQ(store.GetCount(), held.size());
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(&store.GetProperty(static_cast<uint32_t>(i)), descriptors[held[i]].get());
        for (size_t d = 0; d < descriptors.size(); ++d) {
            const bool isHeld = std::find(held.begin(), held.end(), d) != held.end();
            EXPECT_EQ(store.Find(*descriptors[d]), isHeld ? values[d] : nullptr) << d;
        }
    };
    expectHeld({0, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(store.GetOrCreate(*descriptors[5]), values[5]);
    EXPECT_TRUE(store.Remove(*descriptors[1]));
    expectHeld({0, 2, 3, 4, 5, 6});
    // This removal goes by the address of the value instead of by descriptor. The removal by
    // descriptor that follows must then find nothing and return false.
    EXPECT_TRUE(store.RemoveValue(values[0]));
    EXPECT_FALSE(store.Remove(*descriptors[0]));
    expectHeld({2, 3, 4, 5, 6});
    EXPECT_TRUE(store.Remove(*descriptors[5]));
    expectHeld({2, 3, 4, 6});
    // A property added again goes to the end of the order, and its value may lie at a new address,
    // so the recorded pointer has to be renewed before the next check.
    values[1] = store.GetOrCreate(*descriptors[1]);
    expectHeld({2, 3, 4, 6, 1});
    store.CopyFrom(DynamicPropertyStore{});
    expectHeld({});
}

TEST(DynamicProperties, BinaryFormNamesEachValueAndRefusesUnknownNames) {
    IntProperty& level = LevelProperty();
    auto source = CTestCarrier::SGetClassInfo()->CreateObject();
    level.SetDynamic(*source, -6);
    CFileBuf file;
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead));
    ListDescriptor().WriteBinary(source.get(), file);

    file.Seek(0);
    auto read = CTestCarrier::SGetClassInfo()->CreateObject();
    EXPECT_TRUE(ListDescriptor().ReadBinary(read.get(), file));
    EXPECT_EQ(level.GetDynamic(*read), -6);

    // A name the class does not know fails the read.
    auto plain = CTestEarlyCarrier::SGetClassInfo()->CreateObject();
    CObjectFileBuf unknown;
    (void)unknown.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead);
    // Builds a record by hand: a count of one, then a name that no descriptor has.
    unknown.WriteU32(1).WriteCountedString("Nowhere");
    unknown.Seek(0);
    EXPECT_FALSE(ListDescriptor().ReadBinary(plain.get(), unknown));
}

TEST(DynamicProperties, BlockStreamsSendOnlyWhetherAStoreExists) {
    IntProperty& level = LevelProperty();
    auto source = CTestCarrier::SGetClassInfo()->CreateObject();
    level.SetDynamic(*source, 2);
    CBlockStream stream;
    // Two answers go into one stream, "has a store" and then "has none", and they must be read in
    // that order. The first gives the receiver an empty store, without the value 2; the second
    // takes the store away again.
    ListDescriptor().WriteToBlockStream(source.get(), stream, nullptr);
    auto bare = CTestCarrier::SGetClassInfo()->CreateObject();
    ListDescriptor().WriteToBlockStream(bare.get(), stream, nullptr);

    auto receiver = CTestCarrier::SGetClassInfo()->CreateObject();
    ListDescriptor().ReadFromBlockStream(receiver.get(), stream);
    ASSERT_NE(receiver->GetDynamicPropertyStore(), nullptr);
    EXPECT_EQ(receiver->GetDynamicPropertyStore()->GetCount(), 0u);
    ListDescriptor().ReadFromBlockStream(receiver.get(), stream);
    EXPECT_EQ(receiver->GetDynamicPropertyStore(), nullptr);
}
