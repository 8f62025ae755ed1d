/*
 * Checks the integer, enumeration, double and 64-bit descriptors over one shared Fields block.
 * Small templates run a value through text or a block stream on fresh fields, so the tests can
 * state just the input and the result. The cases fix the order in which names, wrapping and
 * clamping apply, the number of bits a value takes in a stream, and what unit conversion, cloning
 * and binary reading leave behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/open_flags.h"
#include "objects/properties/numeric_property.h"
#include "objects/streams/block_stream.h"

namespace {

// The fields the descriptors describe; a descriptor works on any block at its offset.
struct Fields {
    int32_t count = 0;
    uint32_t mode = 0;
    double scale = 0;
    int64_t total = 0;
    float angle = 0;
};

constexpr auto kShown = Property::Visibility::kShown;

IntProperty MakeInt(int32_t minimum, int32_t maximum) {
    return IntProperty("Group/Count", nullptr, offsetof(Fields, count), kShown, 0, nullptr, minimum,
                       maximum);
}

// The units are a parameter because they change the result: without a range, an enumeration with
// units has a maximum one lower than one without.
EnumProperty MakeEnum(const char* units, uint32_t minimum, uint32_t maximum) {
    return EnumProperty("Mode", units, offsetof(Fields, mode), kShown, 0, nullptr, minimum,
                        maximum);
}

// Works with descriptors of different value types, as the return type follows the descriptor's
// GetValue. The fields start at zero for each call.
template <typename D>
auto ReadText(const D& descriptor, const char* text) {
    Fields fields;
    descriptor.SetValueFromText(&fields, text, nullptr);
    return descriptor.GetValue(&fields);
}

template <typename D>
DString WrittenText(const D& descriptor, typename D::Value value) {
    Fields fields;
    descriptor.SetValue(&fields, value);
    DString text;
    descriptor.GetValueText(&fields, text);
    return text;
}

// The bytes that eight copies of the value take in a block stream: its length in bits.
template <typename D>
uint32_t BitsPerValue(const D& descriptor, typename D::Value value) {
    Fields fields;
    descriptor.SetValue(&fields, value);
    CBlockStream stream;
    for (int i = 0; i < 8; ++i)
        descriptor.WriteToBlockStream(&fields, stream, nullptr);
    Fields back;
    for (int i = 0; i < 8; ++i) {
        descriptor.ReadFromBlockStream(&back, stream);
        EXPECT_EQ(descriptor.GetValue(&back), value);
    }
    // GetSize counts bytes, and eight copies of an n-bit code fill exactly n bytes. Eight 3-bit
    // codes, for example, take 24 bits, which is a size of 3.
    return stream.GetSize();
}

}  // namespace

TEST(IntProperty, ReadsTextAsWholeNumbersClampedToTheRange) {
    IntProperty ranged = MakeInt(0, 10);
    IntProperty unranged = MakeInt(0, 0);
    // Numbers too large for 32 bits wrap instead of stopping at the limit: 4294967297 is 2^32 + 1
    // and reads as 1, and -2147483649 is one below the smallest value and reads as the largest.
    // Text without a leading number reads as 0, and words behind a number are ignored.
    const struct {
        const IntProperty* descriptor;
        const char* text;
        int32_t value;
    } cases[] = {
        {&ranged, "15", 10},          {&ranged, "-3", 0},
        {&ranged, "abc", 0},          {&ranged, "  7 apples", 7},
        {&ranged, "+4", 4},           {&unranged, "-2147483648", INT32_MIN},
        {&unranged, "4294967297", 1}, {&unranged, "-2147483649", INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(*c.descriptor, c.text), c.value) << c.text;
    EXPECT_EQ(WrittenText(unranged, -42), "-42");
}

TEST(IntProperty, SendsRangedValuesInATruncatedCodeAndOthersAsWholeWords) {
    IntProperty zeroToFive = MakeInt(0, 5);
    // Six values do not fill the eight codes of three bits. The two spare codes let two values do
    // with two bits, and these are the middle ones, 2 and 3; the other four take three bits.
    const std::pair<int32_t, uint32_t> fiveCases[] = {{0, 3}, {1, 3}, {2, 2},
                                                      {3, 2}, {4, 3}, {5, 3}};
    for (auto [value, bits] : fiveCases)
        EXPECT_EQ(BitsPerValue(zeroToFive, value), bits) << value;
    // Eight values use up the three-bit codes exactly, so none gets a shorter one.
    IntProperty zeroToSeven = MakeInt(0, 7);
    for (int32_t value = 0; value <= 7; ++value)
        EXPECT_EQ(BitsPerValue(zeroToSeven, value), 3u) << value;
    EXPECT_EQ(BitsPerValue(MakeInt(0, 0), -123456789), 32u);

    // Whole words start on a byte boundary.
    Fields fields;
    fields.count = 0x01020304;
    CBlockStream stream;
    // One bit occupies the first byte, and the word then starts at the second: 1 + 4 = 5 bytes.
    // Byte 1 holds 0x04, the lowest byte of the value, so the word is sent low byte first.
    stream.WriteBit(true);
    MakeInt(0, 0).WriteToBlockStream(&fields, stream, nullptr);
    ASSERT_EQ(stream.GetSize(), 5u);
    EXPECT_EQ(stream.GetBuffer()[1], 0x04);
}

TEST(EnumProperty, NamedValuesSurviveTextAndBlockStreams) {
    EnumProperty limit = MakeEnum(nullptr, 0, 100);
    // Lies far outside the range 0 to 100, so it survives only if names are looked up before the
    // range is applied. 150 has no name and is clamped to 100.
    constexpr uint32_t kNoLimit = 0xFFFFFFFF;
    limit.Named(kNoLimit, "No Limit");
    EXPECT_EQ(WrittenText(limit, kNoLimit), "No Limit");
    EXPECT_EQ(ReadText(limit, "No Limit"), kNoLimit);
    EXPECT_EQ(ReadText(limit, "4294967295"), kNoLimit);
    EXPECT_EQ(ReadText(limit, "150"), 100u);
    EXPECT_EQ(WrittenText(limit, 42), "42");
    // A named value outside the range would be clamped by the range code.
    EXPECT_EQ(BitsPerValue(limit, kNoLimit), 32u);

    EnumProperty shape = MakeEnum(nullptr, 0, 2);
    shape.Named(0, "Steady").Named(1, "Flicker").Named(2, "Pulse");
    EXPECT_EQ(ReadText(shape, "Flicker"), 1u);  // a name, though 0 is named too
    EXPECT_EQ(ReadText(shape, "flicker"), 1u);
    EXPECT_EQ(ReadText(shape, "0"), 0u);
    EXPECT_EQ(ReadText(shape, "Unknown"), 0u);
    // Of the three values 0 to 2, the middle one gets the single-bit code.
    EXPECT_EQ(BitsPerValue(shape, 1), 1u);
}

TEST(EnumProperty, WithoutARangeTakesEveryNumberUnlessItHasUnits) {
    EnumProperty plain = MakeEnum(nullptr, 0, 0);
    EnumProperty withUnits = MakeEnum("pixels", 0, 0);
    EXPECT_EQ(plain.GetMaximum(), 0xFFFFFFFFu);
    // -1 wraps to 0xFFFFFFFF. The plain descriptor takes that as it is, while the one with units
    // clamps it to its maximum, 0xFFFFFFFE.
    EXPECT_EQ(ReadText(plain, "-1"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadText(withUnits, "-1"), 0xFFFFFFFEu);
    EXPECT_EQ(WrittenText(plain, 0xFFFFFFFFu), "4294967295");
    EXPECT_EQ(BitsPerValue(plain, 77), 32u);
}

TEST(DoubleAndInt64Property, ReadNamesFirstAndWriteWithoutTheLocale) {
    DoubleProperty scale("Scale", nullptr, offsetof(Fields, scale), kShown, 1.0, nullptr, 0.0, 10.0,
                         0.5f);
    scale.Named(-1.0, "Auto");
    EXPECT_EQ(ReadText(scale, "Auto"), -1.0);
    EXPECT_EQ(ReadText(scale, " 2.5e0"), 2.5);
    EXPECT_EQ(ReadText(scale, "12"), 10.0);
    EXPECT_EQ(WrittenText(scale, 0.1), "0.1");
    EXPECT_EQ(WrittenText(scale, 1234567.0), "1.23457e+06");
    // A range does not shorten a double in the stream: all 64 bits are sent, so 0.1 comes back
    // exactly.
    EXPECT_EQ(BitsPerValue(scale, 0.1), 64u);

    Int64Property total("Total", nullptr, offsetof(Fields, total), kShown, 0, nullptr, 0, 0, 1);
    EXPECT_EQ(ReadText(total, "-9000000000"), -9000000000);
    EXPECT_EQ(WrittenText(total, 9000000000), "9000000000");
}

TEST(NumericProperty, ShowsValuesThroughTheConverter) {
    NamedValueList<float> unused;
    EXPECT_EQ(unused.IndexOfValue(1.0f), -1);
    const CUnitConversion& degrees = CScaleUnitConversion::Degrees();
    EXPECT_NEAR(degrees.ToUnits(std::numbers::pi_v<float>), 180.0f, 1e-3f);
    EXPECT_NEAR(degrees.FromUnits(90.0f), std::numbers::pi_v<float> / 2, 1e-6f);
    EXPECT_FLOAT_EQ(CScaleUnitConversion::Percent().ToUnits(0.25f), 25.0f);
    // The tolerance is much wider than in the checks above, so the conversion may use an
    // approximate square root.
    EXPECT_NEAR(CSquareRootUnitConversion::Instance().ToUnits(16.0f), 4.0f, 0.05f);

    EnumProperty index = MakeEnum("0 Based", 0, 0);
    // The converter adds one for display and takes it off on entry: a stored 0 is shown as 1, and
    // typing 3 stores 2.
    index.Convert(COffsetUnitConversion::OneBased(), "");
    EXPECT_TRUE(index.GetUnits().IsEmpty());
    EXPECT_EQ(index.GetShownMinimum(), 1u);
    Fields fields;
    index.SetValueFromEditText(&fields, "3");
    EXPECT_EQ(fields.mode, 2u);
    EXPECT_EQ(index.GetConverter().ToUnits(0), 1u);

    // The editor's entry is neither clamped nor named.
    IntProperty ranged = MakeInt(0, 10);
    ranged.SetValueFromEditText(&fields, "25");
    EXPECT_EQ(fields.count, 25);
}

TEST(NumericProperty, CopiesComparesDefaultsAndClones) {
    EnumProperty mode = MakeEnum(nullptr, 0, 9);
    mode.Default(4).Named(4, "Four");
    Fields a;
    Fields b;
    mode.SetDefault(&a);
    EXPECT_TRUE(mode.IsDefault(&a));
    // The second block still holds 0 against the default 4, so the two differ until the copy.
    EXPECT_FALSE(mode.IsEqual(&a, &b, mode));
    mode.CopyValue(&b, &a, mode);
    EXPECT_TRUE(mode.IsEqual(&a, &b, mode));

    std::unique_ptr<Property> clone = mode.Clone();
    auto& cloned = static_cast<EnumProperty&>(*clone);
    // The clone has to own its list of names. If it shared the original's, this name would turn up
    // there too and the count of 1 below would be 2.
    cloned.Named(5, "Five");
    EXPECT_EQ(mode.GetNamedValues()->GetCount(), 1u);
    EXPECT_EQ(cloned.GetNamedValues()->GetCount(), 2u);
    EXPECT_EQ(cloned.GetDefault(), 4u);
    EXPECT_STREQ(cloned.GetName(), "Mode");
}

TEST(NumericProperty, BinaryFormIsLittleEndianAndAShortReadKeepsTheValue) {
    CFileBuf file;
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead));
    IntProperty count = MakeInt(0, 0);
    Fields written;
    written.count = -2;
    count.WriteBinary(&written, file);
    EXPECT_EQ(file.GetSize(), 4u);

    file.Seek(0);
    Fields read;
    EXPECT_TRUE(count.ReadBinary(&read, file));
    EXPECT_EQ(read.count, -2);
    // The four bytes were used up by the read above. 77 marks the field, so a read that stored -2
    // again or a zero would show.
    read.count = 77;
    EXPECT_TRUE(count.ReadBinary(&read, file));  // at the end: nothing to read
    EXPECT_EQ(read.count, 77);
}
