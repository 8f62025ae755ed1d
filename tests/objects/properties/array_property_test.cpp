/*
 * Checks how an ArrayProperty, which describes an array member by its offset and one element
 * property, manages the array's storage and its text, binary and block stream forms. The content
 * lives in the Fields object passed to each call, so one descriptor can serve several objects, as
 * the copy and stream tests do. Fill and Values move content in and out, while Written and
 * ReadText pass it through a file in memory.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "objects/files/object_file_buf.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "objects/properties/array_property.h"
#include "objects/properties/float_property.h"
#include "objects/properties/property_kinds.h"
#include "objects/properties/string_property.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

namespace {

// Plays the owning object. Descriptors reach the members through offsetof, so the type given to
// Over must be the element type of the member at that offset.
struct Fields {
    PropertyArray<float> values;
    PropertyArray<DString> names;
};

// The element default is 7 rather than 0, so a test can tell a defaulted element from zeroed
// memory. The element's own offset is 0 because it starts at the beginning of its slot.
std::unique_ptr<ArrayProperty> MakeValues() {
    auto element = std::make_unique<FloatProperty>("Value", 0, Property::Visibility::kShown, 7.0f,
                                                   nullptr, 0.0f, 0.0f, 0.0f);
    return ArrayProperty::Over<float>("Values", offsetof(Fields, values), std::move(element));
}

std::unique_ptr<ArrayProperty> MakeNames() {
    return ArrayProperty::Over<DString>("Names", offsetof(Fields, names),
                                        ElementKind<DString>::Make("Name"));
}

std::vector<float> Values(const Fields& fields) {
    return {fields.values.begin(), fields.values.end()};
}

// Append returns an untyped pointer to the new element. It is written through at once, since a
// later Append may move the storage.
void Fill(const ArrayProperty& array, Fields& fields, std::vector<float> values) {
    array.SetCount(&fields, 0);
    for (float value : values)
        *static_cast<float*>(array.Append(&fields)) = value;
}

std::string Written(const ArrayProperty& array, const Fields& fields) {
    fixtures::MemoryObjectFile file;
    // The line takes two calls in this order: first the name, then the value with the block that
    // follows it.
    array.WriteName(&fields, file.File());
    array.WriteValue(&fields, file.File());
    return file.Text();
}

// Reads the value after "Values=" and the lines after it.
void ReadText(const ArrayProperty& array, Fields& fields, const char* value, const char* lines) {
    fixtures::MemoryObjectFile file(lines);
    array.ReadValue(&fields, "Values", value, file.File(), 0);
}

}  // namespace

TEST(ArrayProperty, GrowsToTwiceTheCountAndShrinksOnlyFarBelowALargeCapacity) {
    auto array = MakeValues();
    Fields fields;
    // Pairs of requested count and resulting capacity; the order matters because the capacity
    // carries over. A count that doesn't fit gets twice its size, so 1 gives 2 and 3 gives 6,
    // while 2 and 5 fit and change nothing.
    const std::pair<uint32_t, uint32_t> growth[] = {{1, 2}, {2, 2}, {3, 6}, {5, 6}};
    for (auto [count, capacity] : growth) {
        array->SetCount(&fields, count);
        EXPECT_EQ(array->GetCapacity(&fields), capacity) << count;
    }
    array->SetCount(&fields, 32);
    EXPECT_EQ(array->GetCapacity(&fields), 64u);
    // Three of 64 slots is far below the capacity, so it shrinks, and to the exact count rather
    // than to twice the count.
    array->SetCount(&fields, 3);
    EXPECT_EQ(array->GetCapacity(&fields), 3u);

    // With the last argument true the capacity is the exact count, 20 and not 40.
    array->SetCount(&fields, 20, -1, true);
    EXPECT_EQ(array->GetCapacity(&fields), 20u);
    array->SetCount(&fields, 0);
    // Count 0 drops the elements but keeps these 20 slots.
    EXPECT_EQ(array->GetCapacity(&fields), 20u);
    EXPECT_EQ(Values(fields), std::vector<float>{});
}

TEST(ArrayProperty, InsertsAndRemovesInTheMiddle) {
    auto array = MakeValues();
    Fields fields;
    Fill(*array, fields, {1, 2, 3});
    // The third argument is the position of the new elements: 0 puts the added one in front and
    // moves the others up.
    array->SetCount(&fields, 4, 0);
    EXPECT_EQ(Values(fields), (std::vector<float>{7, 1, 2, 3}));  // the new one defaulted
    array->Remove(&fields, 1);
    EXPECT_EQ(Values(fields), (std::vector<float>{7, 2, 3}));
    // Texts move as their pointers: nothing is copied or released twice.
    auto names = MakeNames();
    for (const char* name : {"a", "b", "c"})
        *static_cast<DString*>(names->Append(&fields)) = name;
    // Two empty texts go in at 1, giving a, "", "", b, c. Removing index 3 then takes out b.
    names->SetCount(&fields, 5, 1);
    names->Remove(&fields, 3);
    std::vector<std::string> held;
    for (const DString& name : fields.names)
        held.emplace_back(name.CStr());
    EXPECT_EQ(held, (std::vector<std::string>{"a", "", "", "c"}));
}

TEST(ArrayProperty, WritesABlockWithACountFromTwoElementsOn) {
    auto array = MakeValues();
    Fields fields;
    Fill(*array, fields, {1.5f});
    EXPECT_EQ(Written(*array, fields), "Values=Array\r\n{\r\n\tValue=1.5\r\n}\r\n");
    // Fill empties the array first, so the count is 2 and not 3.
    Fill(*array, fields, {1, 2});
    EXPECT_EQ(Written(*array, fields),
              "Values=Array\r\n{\r\n\tItem Count=2\r\n\tValue=1\r\n\tValue=2\r\n}\r\n");
}

TEST(ArrayProperty, ReadsBlocksOfCountAndElementLines) {
    auto array = MakeValues();
    Fields fields;
    // Starts with six old elements, so a read that appended to them or left some behind would
    // show.
    Fill(*array, fields, {9, 9, 9, 9, 9, 9});
    ReadText(*array, fields, "Array", "{\nItem Count=5\nValue=1\nValue=2\nValue=3\n}\nNext=1\n");
    // The count line asks for five elements but only three lines follow, so the last two hold the
    // default 7.
    EXPECT_EQ(Values(fields), (std::vector<float>{1, 2, 3, 7, 7}));

    // Lines of other names are ignored; blank lines do not end the block.
    fixtures::MemoryObjectFile file("{\nValue=1\n\nOther=5\n  \nValue=2\n}\nNext=1\n");
    // Without a count line the element lines decide the size, and the five earlier elements become
    // two.
    array->ReadValue(&fields, "Values", "array", file.File(), 0);
    EXPECT_EQ(Values(fields), (std::vector<float>{1, 2}));
    // Reading stops right after the closing brace, so the next property's line is left for the
    // caller.
    EXPECT_EQ(file.Rest(), "Next=1\n");

    // A line of the element's own name outside a block appends one element.
    ReadText(*array, fields, "4", "");
    fixtures::MemoryObjectFile line("");
    // Both forms append: "Values" with 4 through ReadText, then "Value" with 5 here, so 1, 2
    // becomes 1, 2, 4, 5.
    array->ReadValue(&fields, "Value", "5", line.File(), 0);
    EXPECT_EQ(Values(fields), (std::vector<float>{1, 2, 4, 5}));
}

TEST(ArrayProperty, RefusesCountsNoContentHas) {
    auto array = MakeValues();
    Fields fields;
    ReadText(*array, fields, "Array", "{\nItem Count=2000000000\nValue=1\n}\n");
    // The count is refused, but the rest of the block is still read and its one line gives one
    // element.
    EXPECT_EQ(Values(fields), std::vector<float>{1});

    // The length is passed explicitly because the data holds zero bytes, at which a plain C string
    // would end.
    fixtures::MemoryObjectFile binary(std::string("\xFF\xFF\xFF\x7F\0\0\x80\x3F", 8));
    EXPECT_FALSE(array->ReadBinary(&fields, binary.File()));
}

TEST(ArrayProperty, NamedSlotsReadAndWriteByTheirNames) {
    DynamicVirtualArray slots;
    for (const char* name : {"Left", "Middle", "Right"})
        slots.AddCStr(name, 0);
    auto array = MakeValues();
    // Takes the address of the list, which is declared before the descriptor and so outlives it.
    array->ItemNames(&slots);
    Fields fields;
    array->SetDefault(&fields);
    // With named slots the default is not an empty array but one default element for each name.
    EXPECT_EQ(Values(fields), (std::vector<float>{7, 7, 7}));
    ReadText(*array, fields, "Array", "{\nRight=3\nUnknown=4\nleft=1\n}\n");
    // "Right" goes to index 2 and "left", in any case, to 0, whatever the order of the lines.
    // "Unknown" names no slot and is dropped; Middle isn't mentioned and keeps 7.
    EXPECT_EQ(Values(fields), (std::vector<float>{1, 7, 3}));
    EXPECT_EQ(Written(*array, fields),
              "Values=Array\r\n{\r\n\tLeft=1\r\n\tMiddle=7\r\n\tRight=3\r\n}\r\n");

    fixtures::MemoryObjectFile file;
    array->WriteBinary(&fields, file.File());
    // The same file is written and then read, so the position must go back to the start.
    file.File().Seek(0);
    Fields read;
    array->SetDefault(&read);
    ASSERT_TRUE(array->ReadBinary(&read, file.File()));
    EXPECT_EQ(Values(read), Values(fields));
}

TEST(ArrayProperty, BlockStreamsSendOnlyWhatDiffersFromTheReference) {
    auto array = MakeValues();
    Fields sent;
    Fill(*array, sent, {1, 2, 3});
    CBlockStream full;
    array->WriteToBlockStream(&sent, full, nullptr);
    Fields received;
    array->ReadFromBlockStream(&received, full);
    EXPECT_EQ(Values(received), Values(sent));

    // Against equal content: a bit for the count and one per element.
    CBlockStream same;
    array->WriteToBlockStream(&sent, same, &received);
    // One bit for the count and three for the elements are 4 bits, which fit in one byte.
    EXPECT_EQ(same.GetSize(), 1u);
    array->ReadFromBlockStream(&received, same);
    EXPECT_EQ(Values(received), Values(sent));

    *static_cast<float*>(array->GetElement(&sent, 1)) = 5;
    array->Append(&sent);
    CBlockStream changed;
    // The reference must equal what the receiver holds at the time of reading: the unchanged 1 and
    // 3 are not sent and stay as they are there. The appended fourth element has no counterpart in
    // the reference and arrives as 7.
    array->WriteToBlockStream(&sent, changed, &received);
    array->ReadFromBlockStream(&received, changed);
    EXPECT_EQ(Values(received), (std::vector<float>{1, 5, 3, 7}));
}

TEST(ArrayProperty, CopiesAndComparesElementByElement) {
    auto names = MakeNames();
    Fields a;
    Fields b;
    for (const char* name : {"x", "y"})
        *static_cast<DString*>(names->Append(&a)) = name;
    // The array in b is still empty, so the counts alone make them differ.
    EXPECT_FALSE(names->IsEqual(&a, &b, *names));
    names->CopyValue(&b, &a, *names);
    EXPECT_TRUE(names->IsEqual(&a, &b, *names));
    *static_cast<DString*>(names->GetElement(&b, 1)) = "Y";
    // Texts are compared with their case, so "y" and "Y" differ.
    EXPECT_FALSE(names->IsEqual(&a, &b, *names));
    EXPECT_FALSE(names->IsDefault(&a));
    names->SetDefault(&a);
    // Without slot names the default is the empty array.
    EXPECT_TRUE(names->IsDefault(&a));
}

TEST(ArrayProperty, RefusesElementsItCannotHold) {
    auto wrongSize = std::make_unique<FloatProperty>("Value", 0, Property::Visibility::kShown, 0.0f,
                                                     nullptr, 0.0f, 0.0f, 0.0f);
    // The element property is for float while Over asks for double, and the program ends with a
    // message that names the array.
    EXPECT_EXIT((void)ArrayProperty::Over<double>("Values", 0, std::move(wrongSize)),
                testing::ExitedWithCode(255), "Values");
    // The element descriptor is itself an array property, which is refused as an element.
    EXPECT_EXIT((void)ArrayProperty::Over<PropertyArray<float>>("Nested", 0, MakeValues()),
                testing::ExitedWithCode(255), "cannot hold");
}
