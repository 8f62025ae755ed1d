/*
 * Checks how a colour property turns a colour field into text, binary and block-stream form and
 * back, and how it compares the field and resets it. The descriptor holds no colour of the object;
 * each call gets the owning object's address and reaches the field by its offset. Whether alpha
 * takes part depends on the descriptor's alpha flag, so most tests run with and without it or
 * compare the two.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "objects/streams/block_stream.h"
#include "pixels/color_property.h"

namespace {

// Stands in for an object that owns the property; the descriptor finds the colour through
// offsetof.
struct Fields {
    ColorValue color;
};

constexpr auto kShown = Property::Visibility::kShown;

// The four 255s are the default value, opaque white, against which IsDefault compares.
ColorProperty MakeColor(bool useAlpha) {
    ColorProperty color("Color", offsetof(Fields, color), kShown, 255, 255, 255, 255, nullptr);
    color.SetUseAlpha(useAlpha);
    return color;
}

DString Text(const ColorProperty& descriptor, const Fields& fields) {
    DString text;
    descriptor.GetValueText(&fields, text);
    return text;
}

Fields Read(const ColorProperty& descriptor, const char* text) {
    Fields fields;
    // Starts from 99 in each channel, so a channel the parser left alone would show up as 99
    // instead of 0 or 255.
    fields.color.Set(99, 99, 99, 99);
    descriptor.SetValueFromText(&fields, text, nullptr);
    return fields;
}

// The file takes over the stream. It is opened for both directions so that a test can seek back
// and read what it wrote, and it is returned so the call can serve as an argument.
CFileBuf& OpenMemory(CFileBuf& file) {
    (void)file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead);
    return file;
}

}  // namespace

TEST(ColorProperty, TextCarriesAlphaOnlyWithTheAlphaFlag) {
    ColorProperty opaque = MakeColor(false);
    ColorProperty withAlpha = MakeColor(true);
    Fields fields;
    fields.color.Set(10, 20, 30, 40);
    EXPECT_EQ(Text(opaque, fields), "10,20,30");
    EXPECT_EQ(Text(withAlpha, fields), "10,20,30,40");
    // Without the flag a fourth number is ignored: alpha becomes 255, not 40.
    EXPECT_EQ(Read(opaque, "10,20,30,40").color.GetAlpha(), 255);
    Fields three = Read(withAlpha, "10,20,30");
    EXPECT_EQ(Text(withAlpha, three), "10,20,30,255");
}

TEST(ColorProperty, ChannelsTheTextLacksAreZeroAndEachKeepsItsLowByte) {
    // Only a comma leads on to the next channel, so "10;20,30" gives red alone and the 30 is lost.
    // Numbers outside a byte wrap: 256 becomes 0, -1 becomes 255 and 300 becomes 44.
    const std::pair<const char*, const char*> cases[] = {
        {"10", "10,0,0,255"},       {"10,20", "10,20,0,255"},       {"", "0,0,0,255"},
        {"10;20,30", "10,0,0,255"}, {"256,-1,300", "0,255,44,255"}, {" 1, 2, 3, 4", "1,2,3,4"}};
    ColorProperty withAlpha = MakeColor(true);
    for (auto [text, expected] : cases)
        EXPECT_EQ(Text(withAlpha, Read(withAlpha, text)), expected) << text;
}

TEST(ColorProperty, ComparesRedGreenAndBlueAndDefaultsUnmarked) {
    ColorProperty opaque = MakeColor(false);
    Fields a;
    Fields b;
    a.color.Set(1, 2, 3, 4);
    b.color.Set(1, 2, 3, 200);
    EXPECT_TRUE(opaque.IsEqual(&a, &b, opaque));
    b.color.Set(1, 2, 4, 4);
    EXPECT_FALSE(opaque.IsEqual(&a, &b, opaque));

    opaque.SetDefault(&a);
    EXPECT_FALSE(a.color.IsMarked());
    EXPECT_TRUE(opaque.IsDefault(&a));
    a.color.Set(255, 255, 255, 0);
    EXPECT_TRUE(opaque.IsDefault(&a));  // alpha is not part of an opaque colour's value
    // With the flag set, alpha 0 differs from the default's 255.
    EXPECT_FALSE(MakeColor(true).IsDefault(&a));
}

TEST(ColorProperty, BinaryFormIsBlueGreenRedAndAlphaWhenCarried) {
    for (bool useAlpha : {false, true}) {
        ColorProperty color = MakeColor(useAlpha);
        Fields sent;
        sent.color.Set(10, 20, 30, 40);
        CFileBuf file;
        color.WriteBinary(&sent, OpenMemory(file));
        EXPECT_EQ(file.GetSize(), useAlpha ? 4u : 3u);
        // Writing left the position at the end, so each read needs a seek to the start first.
        file.Seek(0);
        uint8_t bytes[4] = {};
        file.Read(bytes, file.GetSize());
        EXPECT_EQ(bytes[0], 30);
        EXPECT_EQ(bytes[2], 10);
        file.Seek(0);
        Fields read;
        ASSERT_TRUE(color.ReadBinary(&read, file));
        // Printed by a descriptor with alpha, to show that the three-byte form reads back with
        // alpha 255.
        EXPECT_EQ(Text(MakeColor(true), read), useAlpha ? "10,20,30,40" : "10,20,30,255");
    }
}

TEST(ColorProperty, BlockStreamsCarryAllFourChannels) {
    ColorProperty color = MakeColor(true);
    Fields sent;
    sent.color.Set(10, 20, 30, 40);
    CBlockStream stream;
    color.WriteToBlockStream(&sent, stream, nullptr);
    Fields received;
    color.ReadFromBlockStream(&received, stream);
    EXPECT_EQ(Text(color, received), "10,20,30,40");
}

TEST(ColorProperty, RectFromSizeStartsAtTheOrigin) {
    const IRect& rect = MakeRectFromSize(IntPoint{40, 30});
    EXPECT_EQ(rect, (IRect{0, 0, 40, 30}));
    // The result is a reference to one shared rectangle that the next call overwrites, so the
    // comparison above has to come before this call.
    EXPECT_EQ(&MakeRectFromSize(IntPoint{1, 1}), &rect);
}
