/*
 * Checks two ways to store a flag: BoolProperty uses a whole byte, and BitFlagProperty uses the
 * masked bits of a 32-bit word that other flags may share. Both work on the Fields object passed
 * to each call, through text, comparison and block streams. CKindsSample adds the path of a whole
 * object, where a flag that equals its default is left out of the text.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "objects/files/object_text_file.h"
#include "objects/properties/bool_property.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"
#include "support/objects/property_kind_classes.h"

namespace {

struct Fields {
    uint8_t flag = 0;
    uint32_t word = 0;
};

constexpr auto kShown = Property::Visibility::kShown;

BoolProperty MakeBool(uint8_t defaultValue) {
    return BoolProperty("Flag", offsetof(Fields, flag), kShown, defaultValue, nullptr);
}

BitFlagProperty MakeBit(uint32_t mask, uint8_t defaultValue = 0) {
    return BitFlagProperty("Bit", offsetof(Fields, word), mask, kShown, defaultValue, nullptr);
}

}  // namespace

TEST(BoolProperty, ReadsTextAsADecimalNumber) {
    // The text is read as a number and everything but 0 becomes 1, so "-1" and "7" both give 1.
    // "true" and "yes" start with no digits and give 0.
    const std::pair<const char*, uint8_t> cases[] = {{"00", 0},   {" 1", 1},  {"-1", 1}, {"7", 1},
                                                     {"true", 0}, {"yes", 0}, {"", 0}};
    BoolProperty flag = MakeBool(1);
    BitFlagProperty bit = MakeBit(4);
    for (auto [text, expected] : cases) {
        Fields fields;
        // No case expects 9, so a byte left untouched would fail.
        fields.flag = 9;
        flag.SetValueFromText(&fields, text, nullptr);
        bit.SetValueFromText(&fields, text, nullptr);
        EXPECT_EQ(fields.flag, expected) << text;
        EXPECT_EQ(fields.word, expected ? 4u : 0u) << text;
    }
}

TEST(BoolProperty, WritesTheStoredByteAndComparesItExactly) {
    BoolProperty flag = MakeBool(1);
    Fields fields;
    fields.flag = 2;  // stored by the owning class itself
    DString text;
    flag.GetValueText(&fields, text);
    EXPECT_EQ(text, "2");
    // Both 2 and the default 1 mean set, but the stored bytes are compared, so 2 is not the
    // default.
    EXPECT_FALSE(flag.IsDefault(&fields));
    flag.SetDefault(&fields);
    EXPECT_TRUE(flag.IsDefault(&fields));
}

TEST(BitFlagProperty, ChangesOnlyItsOwnBitsInAnyOrder) {
    BitFlagProperty eight = MakeBit(8);
    BitFlagProperty sixteen = MakeBit(16);
    for (bool eightFirst : {true, false}) {
        Fields fields;
        // These bits belong to neither mask and must survive every change.
        fields.word = 0x101;
        const BitFlagProperty& first = eightFirst ? eight : sixteen;
        const BitFlagProperty& second = eightFirst ? sixteen : eight;
        first.SetValueFromText(&fields, "1", nullptr);
        second.SetValueFromText(&fields, "1", nullptr);
        // 0x101 with 8 and 16 (0x10) added is 0x119, whichever bit is set first.
        EXPECT_EQ(fields.word, 0x119u);
        first.SetValueFromText(&fields, "0", nullptr);
        // Clearing 8 leaves 0x111, and clearing 16 leaves 0x109.
        EXPECT_EQ(fields.word, eightFirst ? 0x111u : 0x109u);
    }
}

TEST(BitFlagProperty, ComparesMaskedBitsAcrossDescriptors) {
    Fields a;
    Fields b;
    a.word = 2;
    b.word = 1;
    // Both set, but 2 is not 1.
    EXPECT_FALSE(MakeBit(2).IsEqual(&a, &b, MakeBit(1)));
    // The extra bit in b lies outside the mask 2, so it plays no part in the comparison.
    b.word = 2 | 1;
    EXPECT_TRUE(MakeBit(2).IsEqual(&a, &b, MakeBit(2)));
}

TEST(BitFlagProperty, IsWrittenOnlyWhenItDiffersFromItsDefault) {
    CKindsSample sample;
    sample.ResetToDefaults();
    // "Spins" defaults to set, "Glows" to clear.
    EXPECT_EQ(fixtures::WrittenText(sample).find("Spins="), std::string::npos);
    // Both flags share m_Options and are moved away from their defaults here. A cleared flag whose
    // default is set needs its "=0" line, since leaving it out would mean the default.
    sample.m_Options &= ~CKindsSample::kSpins;
    sample.m_Options |= CKindsSample::kGlows;
    std::string text = fixtures::WrittenText(sample);
    EXPECT_NE(text.find("\tGlows=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tSpins=0\r\n"), std::string::npos);
}

TEST(BoolProperty, BlockStreamsCarryOneBitEach) {
    BoolProperty flag = MakeBool(0);
    BitFlagProperty bit = MakeBit(16);
    Fields sent;
    sent.flag = 1;
    sent.word = 16;
    CBlockStream stream;
    flag.WriteToBlockStream(&sent, stream, nullptr);
    bit.WriteToBlockStream(&sent, stream, nullptr);
    // Two flags take two bits, which fit in one byte.
    EXPECT_EQ(stream.GetSize(), 1u);
    Fields received;
    // The single byte has no room for names, so the reads must come in the same order as the
    // writes.
    flag.ReadFromBlockStream(&received, stream);
    bit.ReadFromBlockStream(&received, stream);
    EXPECT_EQ(received.flag, 1);
    EXPECT_EQ(received.word, 16u);
}
