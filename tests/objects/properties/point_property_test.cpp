#include <gtest/gtest.h>

#include <cstddef>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_text_file.h"
#include "objects/properties/point_property.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"
#include "support/objects/property_kind_classes.h"

namespace {

struct Fields {
    FloatPoint velocity;
    IntPoint position;
};

constexpr auto kShown = Property::Visibility::kShown;
const FloatPointProperty kVelocity("Velocity", offsetof(Fields, velocity), kShown, 50, 45, nullptr);
const IntPointProperty kPosition("Position", offsetof(Fields, position), kShown, 400, 300, nullptr);

}  // namespace

TEST(PointProperty, WritesCommaSeparatedCoordinates) {
    Fields fields;
    fields.velocity = {0.5f, 2};
    fields.position = {-3, 7};
    DString text;
    kVelocity.GetValueText(&fields, text);
    EXPECT_EQ(text, "0.500000,2.000000");
    kPosition.GetValueText(&fields, text);
    EXPECT_EQ(text, "-3,7");
}

TEST(PointProperty, ReadsWhatTheTextGivesAndZeroForTheRest) {
    const std::tuple<const char*, int32_t, int32_t> cases[] = {
        {"12,-4", 12, -4}, {" 12, 5", 12, 5}, {"12", 12, 0},   {"12;5", 12, 0},
        {"", 0, 0},        {"x,5", 0, 0},     {"nan,5", 0, 0}, {"5,inf", 5, 0}};
    for (auto [text, x, y] : cases) {
        Fields fields;
        fields.position = {99, 99};
        fields.velocity = {99, 99};
        kPosition.SetValueFromText(&fields, text, nullptr);
        kVelocity.SetValueFromText(&fields, text, nullptr);
        EXPECT_EQ(fields.position, (IntPoint{x, y})) << text;
        EXPECT_EQ(fields.velocity, (FloatPoint{float(x), float(y)})) << text;
    }
}

TEST(PointProperty, ComparesBothCoordinatesAndLeavesDefaultsOutOfFiles) {
    Fields a;
    Fields b;
    kVelocity.SetDefault(&a);
    kVelocity.SetDefault(&b);
    EXPECT_TRUE(kVelocity.IsDefault(&a));
    EXPECT_TRUE(kVelocity.IsEqual(&a, &b, kVelocity));
    b.velocity.y += 1;
    EXPECT_FALSE(kVelocity.IsEqual(&a, &b, kVelocity));

    CKindsSample sample;
    sample.ResetToDefaults();
    fixtures::MemoryObjectFile file;
    WriteAscii(sample, file.File());
    EXPECT_EQ(file.Text().find("Position"), std::string::npos);
}

TEST(PointProperty, BinaryAndBlockStreamFormsKeepTheExactValue) {
    Fields sent;
    sent.velocity = {0.1f, -7.25f};
    sent.position = {-2, 1 << 30};
    fixtures::MemoryObjectFile file;
    kVelocity.WriteBinary(&sent, file.File());
    kPosition.WriteBinary(&sent, file.File());
    EXPECT_EQ(file.File().GetSize(), 16u);
    CBlockStream stream;
    kVelocity.WriteToBlockStream(&sent, stream, nullptr);
    kPosition.WriteToBlockStream(&sent, stream, nullptr);

    Fields fromFile;
    file.File().Seek(0);
    ASSERT_TRUE(kVelocity.ReadBinary(&fromFile, file.File()));
    ASSERT_TRUE(kPosition.ReadBinary(&fromFile, file.File()));
    Fields fromStream;
    kVelocity.ReadFromBlockStream(&fromStream, stream);
    kPosition.ReadFromBlockStream(&fromStream, stream);
    for (const Fields& read : {fromFile, fromStream}) {
        EXPECT_EQ(read.velocity, sent.velocity);
        EXPECT_EQ(read.position, sent.position);
    }
}
