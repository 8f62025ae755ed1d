/*
 * Checks the comment that can be attached to an object as a dynamic property, from its
 * registration with the classes to its way through text files, binary files and copies. The
 * fixture registers the property before each test. CCommentCarrier adds one ordinary field, so the
 * tests can see that a comment and normal properties travel together.
 */
#include "objects/properties/comment_property.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/files/object_binary_form.h"
#include "objects/files/object_text_file.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/string_property.h"
#include "objects/reflection/class_registration.h"
#include "support/objects/memory_object_file.h"

class CCommentCarrier : public CObject {
    PARVEL_CLASS(CCommentCarrier, CObject);

public:
    int32_t m_Count = 0;
};

PARVEL_REGISTER(CCommentCarrier, 1.0f) {
    r.Int<&Self::m_Count>("Count");
}

namespace {

class ObjectComment : public testing::Test {
protected:
    // Runs before each test, so registration is repeated within one process and must not add a
    // second entry.
    void SetUp() override { RegisterCommentProperty(); }
};

}  // namespace

TEST_F(ObjectComment, EveryClassCarriesItOnceAndOffersItForInsertion) {
    RegisterCommentProperty();
    // Covers the root class and a class derived from it, so an entry doubled through inheritance
    // would show.
    for (ClassInfo* cls : {CObject::SGetClassInfo(), CCommentCarrier::SGetClassInfo()}) {
        const DynamicPropertyTable& table = cls->GetDynamicProperties();
        std::uint32_t found = 0;
        for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
            // Compared by address: the classes must list the one shared descriptor, and an equal
            // copy would not count.
            if (&table.GetProperty(i) != &CommentProperty())
                continue;
            ++found;
            EXPECT_EQ(table.GetFlags(i), static_cast<uint32_t>(DynamicPropertyOffer::kListed));
        }
        EXPECT_EQ(found, 1u) << cls->GetClassName();
        // The lower-case spelling shows that this lookup ignores case.
        EXPECT_EQ(table.FindByName("comment"), &CommentProperty());
    }
    // The global table owns the very descriptor that the classes list, once.
    EXPECT_TRUE(DynamicPropertyTable::Global().Contains(CommentProperty()));
    EXPECT_EQ(DynamicPropertyTable::Global().FindByName("Comment"), &CommentProperty());
    EXPECT_TRUE(CommentProperty().IsDynamic());
    EXPECT_FALSE(CommentProperty().IsLocalized());
}

TEST_F(ObjectComment, AnObjectWithoutOneReadsEmptyAndWritesNothingOfIt) {
    CCommentCarrier carrier;
    carrier.ResetToDefaults();
    EXPECT_EQ(GetComment(carrier), "");
    // Without a comment the section heading itself is left out, not just the line.
    EXPECT_EQ(fixtures::WrittenText(carrier).find("Dynamic Properties"), std::string::npos);
}

// Comments are the designer's free text: line breaks and braces included.
TEST_F(ObjectComment, TravelsWithTheObjectThroughTextAndBinaryFiles) {
    // The second text contains a line break and braces, which also give the object file its
    // structure, so it must come back without ending its line or block early.
    const char* comments[] = {"Opens the gate", "Two lines\nand { braces }", "multi-line"};
    for (const char* comment : comments) {
        CCommentCarrier carrier;
        carrier.ResetToDefaults();
        carrier.m_Count = 4;
        CommentProperty().SetDynamic(carrier, comment);

        const std::string text = fixtures::WrittenText(carrier);
        fixtures::MemoryObjectFile textFile(text);
        CCommentCarrier fromText;
        // Starts from the defaults, so the count of 4 checked below can only come from the file.
        fromText.ResetToDefaults();
        ASSERT_TRUE(ReadAscii(fromText, textFile.File())) << text;
        EXPECT_EQ(GetComment(fromText), comment) << text;
        EXPECT_EQ(fromText.m_Count, 4);
        EXPECT_TRUE(fromText.IsEqualTo(carrier));
        // Writing the object just read must give the same text again, so repeated loading and
        // saving does not change a file.
        EXPECT_EQ(fixtures::WrittenText(fromText), text) << "written again the same";

        fixtures::MemoryObjectFile record;
        WriteBin(carrier, record.File());
        // The written bytes go into a new file, which is read from its start without moving the
        // position in the first one.
        fixtures::MemoryObjectFile binaryFile(record.Text());
        CCommentCarrier fromBinary;
        fromBinary.ResetToDefaults();
        ASSERT_TRUE(CObject_ReadBin(fromBinary, binaryFile.File()));
        EXPECT_EQ(GetComment(fromBinary), comment);
        EXPECT_TRUE(fromBinary.IsEqualTo(carrier));
    }
}

TEST_F(ObjectComment, IsReadAsAPlainLineOfTheObjectsBlockAndCopiedWithTheObject) {
    // Here the comment is an ordinary line of the block, without the "Dynamic Properties" section,
    // and is accepted all the same.
    fixtures::MemoryObjectFile file("CCommentCarrier\r\n{\r\n\tComment=Hand written\r\n}\r\n");
    CCommentCarrier read;
    read.ResetToDefaults();
    ASSERT_TRUE(ReadAscii(read, file.File()));
    EXPECT_EQ(GetComment(read), "Hand written");

    CCommentCarrier copy;
    copy.ResetToDefaults();
    copy.CopyFrom(read);
    EXPECT_EQ(GetComment(copy), "Hand written");
    // Removing the comment from the copy leaves the source's text in place, so CopyFrom gave the
    // copy a value of its own. Afterwards the copy reads as empty, like an object that never had a
    // comment.
    CommentProperty().RemoveFromObject(copy);
    EXPECT_EQ(GetComment(copy), "");
    EXPECT_EQ(GetComment(read), "Hand written");
}
