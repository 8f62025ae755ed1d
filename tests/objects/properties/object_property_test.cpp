/*
 * Checks descriptors for a member that owns another object, by pointer or embedded in place. The
 * fixture holds one CKindsSample, reset before each test, and reads or writes its "Part" member
 * through the descriptor registered with the class. The tests follow such an object through text,
 * binary and block-stream forms, defaults and copies, and check what happens to it when the named
 * class is the same, a different one, unknown or of the wrong kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/lists/referrer_name.h"
#include "objects/properties/embedded_object_property.h"
#include "objects/properties/object_property.h"
#include "objects/read_policy.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"
#include "support/objects/property_kind_classes.h"

namespace {

class ObjectPropertyTest : public testing::Test {
protected:
    void SetUp() override { m_Sample.ResetToDefaults(); }

    // Finds the descriptor by name in the class's own registration, so the tests run on the one
    // that reading a whole object would use. The cast relies on "Part" being declared as an
    // ObjectProperty.
    const ObjectProperty& Part() const {
        return static_cast<const ObjectProperty&>(
            *CKindsSample::SGetClassInfo()->FindProperty("Part"));
    }
    // Reads "Part=<classText>" and the lines after it into the sample.
    std::string Read(const char* classText, const char* lines) {
        // The file holds what follows the "Part=" line, since the class text is passed separately.
        // Returning the unread remainder lets a test see exactly where the descriptor stopped.
        fixtures::MemoryObjectFile file(lines);
        Part().ReadValue(&m_Sample, "Part", classText, file.File(), 0);
        return file.Rest();
    }
    // The pointer is borrowed from the sample, so it goes stale when a read replaces or clears the
    // object.
    CKindsPart* Held() const { return m_Sample.m_Part.get(); }

    CKindsSample m_Sample;
};

}  // namespace

TEST_F(ObjectPropertyTest, CreatesTheNamedClassAndReadsItsBlock) {
    EXPECT_EQ(Read("CKindsPart", "{\nSize=9\nLabel=nine\n}\nNext=1\n"), "Next=1\n");
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->GetClass(), CKindsPart::SGetClassInfo());
    EXPECT_EQ(Held()->m_Size, 9);

    // The same class, in any case, reads into the object held, reset first.
    CKindsPart* first = Held();
    // This block gives no Size. The result is the default 3 and not the 9 read before, which shows
    // that the object was reset although it was kept.
    Read("ckindspart", "{\nLabel=again\n}\n");
    EXPECT_EQ(Held(), first);
    EXPECT_EQ(Held()->m_Size, 3);
    EXPECT_EQ(Held()->m_Label, "again");

    // Another class cannot be read into the object held, so that object is replaced, and the
    // pointer taken above must not be used from here on.
    Read("CKindsPartVariant", "{\nWeight=4\n}\n");
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(static_cast<CKindsPartVariant*>(Held())->m_Weight, 4.0f);

    // An empty class text means no object, so the one held is destroyed.
    Read("", "");
    EXPECT_EQ(Held(), nullptr);
}

TEST_F(ObjectPropertyTest, WritesTheHeldObjectAsANestedBlockUnderItsClass) {
    m_Sample.m_Part = std::make_unique<CKindsPart>();
    m_Sample.m_Part->ResetToDefaults();
    // The default size is 3, so 5 has to be written. The label keeps its default and is missing
    // from the expected block.
    m_Sample.m_Part->m_Size = 5;
    std::string text = fixtures::WrittenText(m_Sample);
    EXPECT_NE(text.find("\tPart=CKindsPart\r\n\t{\r\n\t\tSize=5\r\n\t}\r\n"), std::string::npos)
        << text;

    fixtures::MemoryObjectFile file(text);
    CKindsSample read;
    ASSERT_TRUE(ReadAscii(read, file.File()));
    EXPECT_TRUE(read.IsEqualTo(m_Sample));
}

TEST_F(ObjectPropertyTest, RefusesClassesThatAreUnknownOrOfAnotherKind) {
    ReferrerNameScope file{DString("Props/Lamp.txt")};
    EXPECT_EXIT(Read("CNoSuchClass", "{\n}\n"), testing::ExitedWithCode(255),
                "Tried to use an unknown class \"CNoSuchClass\" for a \"Part\" \\(CKindsPart\\). "
                "Last file opened = \"Props/Lamp.txt\"");

    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    ReadPolicyScope scope(lenient);
    // The refused block holds a nested pair of braces. Skipping must count them: stopping at the
    // first closing brace would leave the outer one in front of "Next=1". The read then carries on
    // in the file, while the policy remembers the failure.
    EXPECT_EQ(Read("CKindsSample", "{\nSize=1\n{\n}\n}\nNext=1\n"), "Next=1\n");
    EXPECT_EQ(Held(), nullptr);
    EXPECT_TRUE(lenient.HasFailed());
    EXPECT_EQ(lenient.GetFirstFault(),
              "Tried to use a CKindsSample for a Part when a CKindsPart is expected. Last file "
              "opened = \"Props/Lamp.txt\"");
}

TEST_F(ObjectPropertyTest, DefaultsAreAClassOrATemplateAndCopiesCreateNoObject) {
    // Works on a copy of the registered descriptor, so the default set here does not leak into the
    // class and the other tests.
    ObjectProperty withClass(Part());
    withClass.SetDefaultClass(CKindsPartVariant::SGetClassInfo());
    // The sample holds no object while the default is now one of the variant class, so holding
    // nothing differs from the default.
    EXPECT_FALSE(withClass.IsDefault(&m_Sample));  // so the empty line is written
    withClass.SetDefault(&m_Sample);
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->GetClass(), CKindsPartVariant::SGetClassInfo());
    std::unique_ptr<Property> clone = withClass.Clone();
    EXPECT_EQ(static_cast<ObjectProperty&>(*clone).GetDefaultClass(),
              CKindsPartVariant::SGetClassInfo());

    CKindsPart model;
    model.ResetToDefaults();
    model.m_Size = 12;
    ObjectProperty withTemplate(Part());
    withTemplate.SetDefaultTemplate(model);
    EXPECT_EQ(withTemplate.GetDefaultClass(), nullptr);
    // The clone is a temporary that is gone at the end of this statement. It must therefore have
    // taken over the template, and the object it creates must stand on its own.
    std::unique_ptr<CObject> created =
        static_cast<ObjectProperty&>(*withTemplate.Clone()).CreateDefaultObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsEqualTo(model));
}

TEST_F(ObjectPropertyTest, CopiesCloneTheHeldObject) {
    m_Sample.m_Part = std::make_unique<CKindsPartVariant>();
    m_Sample.m_Part->ResetToDefaults();
    m_Sample.m_Part->m_Label = "original";
    CKindsSample copy;
    copy.CopyFrom(m_Sample);
    ASSERT_NE(copy.m_Part, nullptr);
    EXPECT_NE(copy.m_Part.get(), Held());
    EXPECT_TRUE(copy.m_Part->IsEqualTo(*Held()));
    // Changing the copy's label must leave the source as it was. If both shared one object, the
    // comparison below would find them equal.
    copy.m_Part->m_Label = "changed";
    EXPECT_FALSE(copy.IsEqualTo(m_Sample));
}

TEST_F(ObjectPropertyTest, BinaryAndBlockStreamFormsNameTheClass) {
    m_Sample.m_Part = std::make_unique<CKindsPartVariant>();
    m_Sample.m_Part->ResetToDefaults();
    static_cast<CKindsPartVariant&>(*m_Sample.m_Part).m_Weight = 8;
    fixtures::MemoryObjectFile file;
    Part().WriteBinary(&m_Sample, file.File());
    file.File().Seek(0);
    CKindsSample read;
    ASSERT_TRUE(Part().ReadBinary(&read, file.File()));
    EXPECT_TRUE(Part().IsEqual(&read, &m_Sample, Part()));

    // A class the registry does not know leaves nothing to read its record with.
    fixtures::MemoryObjectFile unknown(std::string("\x05\0\0\0CNone", 9));
    CKindsSample refused;
    // The record is a length of 5 and the five letters of "CNone", nine bytes in all.
    EXPECT_FALSE(Part().ReadBinary(&refused, unknown.File()));

    // The last argument of the write is the object the receiver holds now, and the stream is
    // encoded against it, so the read has to start from that same state. Both starting points are
    // tried: no part at all, and a part of the same class.
    for (bool sameClassAlready : {false, true}) {
        CBlockStream stream;
        CKindsSample received;
        if (sameClassAlready)
            received.m_Part = std::make_unique<CKindsPartVariant>();
        Part().WriteToBlockStream(&m_Sample, stream, &received);
        Part().ReadFromBlockStream(&received, stream);
        EXPECT_TRUE(Part().IsEqual(&received, &m_Sample, Part())) << sameClassAlready;
    }

    // Against an equal object of the same class: two bits, then one per descriptor.
    CBlockStream unchanged;
    Part().WriteToBlockStream(&m_Sample, unchanged, &read);
    // A size of one byte leaves room for eight bits. After the first two, the class of the part
    // can have at most six descriptors before this number has to change.
    EXPECT_EQ(unchanged.GetSize(), 1u);
}

TEST(EmbeddedObjectProperty, IsWrittenAsABlockOnlyWhenItHoldsSomethingOtherThanDefaults) {
    CKindsSample sample;
    sample.ResetToDefaults();
    // While all its fields have their defaults, the embedded object leaves no line behind, not
    // even its name.
    EXPECT_EQ(fixtures::WrittenText(sample).find("Embedded"), std::string::npos);
    sample.m_Embedded.m_Label = "inner";
    std::string text = fixtures::WrittenText(sample);
    EXPECT_NE(text.find("\tEmbedded=CKindsPart\r\n\t{\r\n\t\tLabel=inner\r\n\t}\r\n"),
              std::string::npos)
        << text;

    fixtures::MemoryObjectFile file(text);
    CKindsSample read;
    ASSERT_TRUE(ReadAscii(read, file.File()));
    EXPECT_EQ(read.m_Embedded.m_Label, "inner");

    // Copies go member by member: the copy's text is its own.
    CKindsSample copy;
    copy.CopyFrom(sample);
    copy.m_Embedded.m_Label += "!";
    EXPECT_EQ(sample.m_Embedded.m_Label, "inner");
}

TEST(EmbeddedObjectProperty, LabelsTheRowsOfItsFieldsAfterItself) {
    // The labels are joined with one space, and an empty first label adds no space in front of the
    // second.
    EXPECT_EQ(EmbeddedObjectProperty::RowLabel("Obelisk", "Height"), "Obelisk Height");
    EXPECT_EQ(EmbeddedObjectProperty::RowLabel("", "Height"), "Height");
}

TEST_F(ObjectPropertyTest, ALineTheHeldObjectCannotTakeIsPassedOverOnce) {
    // "Parts" holds objects; a line of its name that is no block would be read flat into a new
    // element, which takes nothing from it, and so again for ever.
    const std::pair<const char*, size_t> cases[] = {
        {"CKindsSample\n{\nParts=Nonsense\nName=After\n}\n", 1},
        {"CKindsSample\n{\nParts=Nonsense\nParts=More\nName=After\n}\n", 2},
    };
    // The second number of each case is the count of "Parts" lines: each adds one element and is
    // then passed over. The name read afterwards shows that the reader got past them and reached
    // the rest of the block.
    for (auto [text, parts] : cases) {
        fixtures::MemoryObjectFile file(text);
        CKindsSample read;
        ReadPolicy lenient(ReadPolicy::OnFault::kUseDefault);
        ReadPolicyScope scope(lenient);
        EXPECT_TRUE(ReadAscii(read, file.File())) << text;
        EXPECT_EQ(read.m_Parts.Count(), parts) << text;
        EXPECT_EQ(read.m_Name, "After") << text;
    }
}
