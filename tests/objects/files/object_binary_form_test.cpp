/*
 * Checks the binary and XML forms of objects by writing them to in-memory files and inspecting or
 * rereading the bytes. A binary record opens with two floats, the format number and the class
 * version, and a reader that expects other values refuses the record before it stores a property.
 * The XML form is checked as written text alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_xml_form.h"
#include "objects/reflection/class_module_exports.h"
#include "support/objects/memory_object_file.h"
#include "support/objects/object_file_classes.h"

// Two versions of one record: the second has gained a property.
class CBinaryBefore : public CObject {
    PARVEL_CLASS(CBinaryBefore, CObject);

public:
    int32_t m_Count = 0;
};

// Declares the same version, 1.0, as CBinaryBefore. The stored version also depends on the
// properties, so the added one is enough to make older records unreadable.
class CBinaryAfter : public CObject {
    PARVEL_CLASS(CBinaryAfter, CObject);

public:
    int32_t m_Count = 0;
    int32_t m_Added = 0;
};

PARVEL_MODULE_CLASS(CBinaryBefore, 1.0f) {
    r.Int<&Self::m_Count>("Count");
}

PARVEL_MODULE_CLASS(CBinaryAfter, 1.0f) {
    r.Int<&Self::m_Count>("Count");
    r.Int<&Self::m_Added>("Added");
}

// Names that may not stand as tags.
class CXmlTagged : public CObject {
    PARVEL_CLASS(CXmlTagged, CObject);

public:
    int32_t m_First = 0;
    int32_t m_Second = 0;
};

PARVEL_MODULE_CLASS(CXmlTagged, 1.0f) {
    // Only the part after the slash becomes the tag, and a character that a tag may not hold turns
    // into one underscore: A & B gives A___B, from a space, the ampersand and another space.
    r.Int<&Self::m_First>("Group/A & B").Default(5);
    r.Int<&Self::m_Second>("Isn't it?");
}

namespace {

class BinaryObjectForm : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterObjectFileClasses(); }
};

std::string RecordOf(const CObject& object) {
    fixtures::MemoryObjectFile file;
    WriteBin(object, file.File());
    return file.Text();
}

// Takes the bytes by value, so the caller's record stays unchanged for the next case. The four
// bytes from at must lie inside the string, as memcpy does not check.
std::string WithFloat(std::string bytes, size_t at, float value) {
    std::memcpy(bytes.data() + at, &value, sizeof(value));
    return bytes;
}

}  // namespace

TEST_F(BinaryObjectForm, ARecordReadsBackEqualAndEndsWhereItWasWritten) {
    CFileNode node;
    node.ResetToDefaults();
    node.m_Value = -70000;
    auto child = std::make_unique<CFilePart>();
    child->ResetToDefaults();
    child->m_Height = 12;
    node.m_Child = std::move(child);
    std::string record = RecordOf(node);

    fixtures::MemoryObjectFile file(record);
    CFileNode read;
    read.ResetToDefaults();
    ASSERT_TRUE(CObject_ReadBin(read, file.File()));
    // The reader must stop exactly at the record's end, or data stored behind it would be read
    // from the wrong place.
    EXPECT_EQ(file.File().Tell(), record.size());
    EXPECT_TRUE(read.IsEqualTo(node));
}

TEST_F(BinaryObjectForm, CarriesTheFormatAndTheDerivedClassVersion) {
    CBinaryAfter object;
    object.ResetToDefaults();
    std::string record = RecordOf(object);
    float format = 0;
    float version = 0;
    std::memcpy(&format, record.data(), 4);
    std::memcpy(&version, record.data() + 4, 4);
    EXPECT_EQ(format, 27.0f);
    // Declared 1.0, two properties of its own, under the root class's 7.0.
    EXPECT_EQ(version, 36.0f);
}

TEST_F(BinaryObjectForm, RefusesARecordWrittenBeforeAPropertyWasAdded) {
    CBinaryBefore before;
    before.ResetToDefaults();
    before.m_Count = 3;
    fixtures::MemoryObjectFile file(RecordOf(before));
    CBinaryAfter after;
    after.ResetToDefaults();
    EXPECT_FALSE(CObject_ReadBin(after, file.File()));
    // The record holds 3, so the 0 shows that the refusal came before the property was stored.
    EXPECT_EQ(after.m_Count, 0);
}

TEST_F(BinaryObjectForm, RefusesOtherFormats) {
    CBinaryBefore object;
    object.ResetToDefaults();
    std::string record = RecordOf(object);
    // Format 24 carried one more word, which is skipped before the refusal; a format before 4
    // is refused before its class version is read.
    const std::pair<float, uint32_t> cases[] = {{24.0f, 12}, {3.5f, 4}, {26.0f, 8}, {28.0f, 8}};
    // The stopping points count four-byte words: format, class version and the extra word give 12
    // for format 24, while 26 and 28 stop at 8, behind the two floats.
    for (auto [format, endOfRead] : cases) {
        fixtures::MemoryObjectFile file(WithFloat(record, 0, format));
        CBinaryBefore read;
        EXPECT_FALSE(CObject_ReadBin(read, file.File())) << format;
        EXPECT_EQ(file.File().Tell(), endOfRead) << format;
    }
}

TEST_F(BinaryObjectForm, ATruncatedRecordFails) {
    CFileNode node;
    node.ResetToDefaults();
    node.m_Child = std::make_unique<CFilePart>();
    std::string record = RecordOf(node);
    // The two floats take 8 bytes, so 9 cuts inside the first word after them and 12 cuts right
    // behind that word.
    for (size_t length : {record.size() / 2, size_t{9}, size_t{12}}) {
        fixtures::MemoryObjectFile file(record.substr(0, length));
        CFileNode read;
        EXPECT_FALSE(CObject_ReadBin(read, file.File())) << length;
    }
}

TEST(XmlObjectForm, WritesEveryPropertyAsAnElementWithSafeTags) {
    CXmlTagged object;
    object.ResetToDefaults();
    fixtures::MemoryObjectFile file;
    WriteXml(object, file.File());
    EXPECT_EQ(file.Text(),
              "<CXmlTagged>\r\n\t<A___B>5</A___B>\r\n\t<Isn_t_it_>0</Isn_t_it_>\r\n"
              "</CXmlTagged>\r\n");
}
