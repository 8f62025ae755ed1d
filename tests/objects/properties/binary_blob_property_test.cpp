/*
 * Checks the text form of a binary blob, a header line with the byte count and then a block of
 * escaped characters, along with its copying, comparing and block stream transfer. Written and
 * Read are the two halves of a round trip. The property takes the header as its value and the
 * block from the file, so Read splits the text at the first line break. The bytes live in the
 * Fields object passed to each call, which lets all tests share the constant kBlob.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "objects/files/object_file_buf.h"
#include "objects/properties/binary_blob_property.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

namespace {

struct Fields {
    BinaryBlob blob;
};

const BinaryBlobProperty kBlob("Recording", offsetof(Fields, blob), Property::Visibility::kShown);

std::string Written(const std::vector<uint8_t>& bytes) {
    Fields fields;
    fields.blob.Assign(bytes);
    fixtures::MemoryObjectFile file;
    kBlob.WriteValue(&fields, file.File());
    return file.Text();
}

// Reads the header value and the lines after it, as the object reader hands them over.
std::vector<uint8_t> Read(const std::string& written, Fields& fields) {
    // Each text passed in has a line break after the header, even for an empty blob, so the split
    // position exists; + 2 steps over the break.
    size_t lineEnd = written.find("\r\n");
    fixtures::MemoryObjectFile file(written.substr(lineEnd + 2));
    kBlob.SetValueFromText(&fields, written.substr(0, lineEnd).c_str(), &file.File());
    // The span looks into the blob's own storage, so the bytes are copied out for the caller.
    std::span<const uint8_t> bytes = fields.blob.Bytes();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(BinaryBlobProperty, EscapesTheBytesThatWouldBreakTheFile) {
    // For 0, 9, 10 and 32 the character after "!" is the byte plus 38: 0 gives "&" (38), 10 gives
    // "0" (48) and 32 gives "F" (70). The bytes 33, 123, 125 and 255 have marks of their own. "!"
    // must be escaped itself, or the reader would take it for the start of an escape.
    const std::pair<uint8_t, const char*> cases[] = {{0, "!&"},   {32, "!F"},  {33, "!\""},
                                                     {123, "!$"}, {125, "!%"}, {255, "!#"},
                                                     {65, "A"},   {10, "!0"},  {9, "!/"}};
    for (auto [byte, expected] : cases) {
        std::string written = Written({byte});
        EXPECT_EQ(written,
                  "1 bytes of binary in ASCII esc\r\n{\r\n\t" + std::string(expected) + "\r\n}\r\n")
            << int(byte);
        Fields fields;
        EXPECT_EQ(Read(written, fields), std::vector<uint8_t>{byte});
    }
}

TEST(BinaryBlobProperty, EveryByteValueComesBackThroughLinesOf81) {
    std::vector<uint8_t> bytes;
    // Three rounds make 768 bytes. A round doesn't fill whole lines of 81, so the same byte lands
    // at different places in a line.
    for (int round = 0; round < 3; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.push_back(uint8_t(value));
    std::string written = Written(bytes);
    // No raw space, tab, line break or brace inside the data lines.
    std::string data = written.substr(written.find("{\r\n\t") + 4);
    // The braces around the block are cut off, or the search below would find them. The breaks and
    // tabs between data lines remain, so only the space and the braces are searched for.
    data = data.substr(0, data.rfind("\r\n}"));
    for (char ch : {' ', '{', '}'})
        EXPECT_EQ(data.find(ch), std::string::npos) << ch;
    Fields fields;
    EXPECT_EQ(Read(written, fields), bytes);

    // 162 is twice 81: two full lines, with no empty third one.
    std::string lines = Written(std::vector<uint8_t>(162, 65));
    EXPECT_EQ(lines, "162 bytes of binary in ASCII esc\r\n{\r\n\t" + std::string(81, 'A') +
                         "\r\n\t" + std::string(81, 'A') + "\r\n}\r\n");
}

TEST(BinaryBlobProperty, AnEmptyBlobIsTheHeaderAloneAndHoldsNoBlock) {
    EXPECT_EQ(Written({}), "0 bytes of binary in ASCII esc\r\n");
    Fields fields;
    // Filled first, so that reading the empty form has something to clear.
    fields.blob.Assign(std::vector<uint8_t>{1, 2});
    EXPECT_TRUE(Read(Written({}), fields).empty());
    EXPECT_EQ(fields.blob.Bytes().data(), nullptr);
    EXPECT_TRUE(kBlob.IsDefault(&fields));
}

TEST(BinaryBlobProperty, ABlockThatEndsEarlyLeavesZerosAndAnImpossibleCountIsRefused) {
    Fields fields;
    // The header fixes the size at five. A and B fill two bytes, the "!" at the line end never
    // becomes a whole escape, and the rest stays zero.
    EXPECT_EQ(Read("5 bytes of binary in ASCII esc\r\n{\r\nAB!\r\n}\r\nNext=1\r\n", fields),
              (std::vector<uint8_t>{'A', 'B', 0, 0, 0}));

    for (const char* header : {"-4 bytes of binary in ASCII esc", "999999999 bytes"}) {
        std::string text = std::string(header) + "\r\n{\r\nABCD\r\n}\r\nNext=1\r\n";
        size_t lineEnd = text.find("\r\n");
        fixtures::MemoryObjectFile file(text.substr(lineEnd + 2));
        // A refused count still uses up the block, so the file goes on at "Next=1". On the first
        // pass the blob holds the five bytes from above, and a count of 0 shows that they are
        // dropped.
        kBlob.SetValueFromText(&fields, header, &file.File());
        EXPECT_EQ(fields.blob.Count(), 0u) << header;
        EXPECT_EQ(file.Rest(), "Next=1\r\n") << header;
    }
}

TEST(BinaryBlobProperty, ComparesBytesHasNoBinaryFormAndTravelsInBlockStreams) {
    Fields a;
    Fields b;
    a.blob.Assign(std::vector<uint8_t>{1, 2, 3});
    b.blob.Assign(std::vector<uint8_t>{1, 2, 4});
    EXPECT_FALSE(kBlob.IsEqual(&a, &b, kBlob));
    kBlob.CopyValue(&b, &a, kBlob);
    EXPECT_TRUE(kBlob.IsEqual(&a, &b, kBlob));
    // The contents are equal but the addresses differ: a copy has its own storage.
    EXPECT_NE(a.blob.Bytes().data(), b.blob.Bytes().data());

    fixtures::MemoryObjectFile file;
    kBlob.WriteBinary(&a, file.File());
    // WriteBinary adds nothing to the file, and ReadBinary answers false.
    EXPECT_EQ(file.File().GetSize(), 0u);
    EXPECT_FALSE(kBlob.ReadBinary(&b, file.File()));

    CBlockStream stream;
    kBlob.WriteToBlockStream(&a, stream, nullptr);
    Fields received;
    kBlob.ReadFromBlockStream(&received, stream);
    EXPECT_TRUE(kBlob.IsEqual(&received, &a, kBlob));
}
