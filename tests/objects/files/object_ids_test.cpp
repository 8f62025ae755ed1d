/*
 * Checks how pointers between objects survive saving, loading and cloning. On writing, objects
 * receive numbers and pointers are stored as those numbers; FinishReferences then completes the
 * file with a list of the referenced objects, whose position stands near the start. On reading, a
 * number met before its object leaves a fix-up that FinishReferences resolves. The order is
 * therefore fixed: write or read first, finish second, and only then rely on the text or the
 * pointers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "support/objects/memory_object_file.h"
#include "support/objects/object_file_classes.h"

namespace {

class ObjectIds : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterObjectFileClasses(); }

    static std::unique_ptr<CFileLinkedNode> MakeNode(int32_t value) {
        auto node = std::make_unique<CFileLinkedNode>();
        node->ResetToDefaults();
        node->m_Value = value;
        return node;
    }

    // FinishReferences has to run before the text is taken, because the list is not complete until
    // then. Its result is checked with EXPECT_TRUE, since ASSERT_TRUE cannot stand in a function
    // that returns a value.
    static std::string Written(const CObject& object) {
        fixtures::MemoryObjectFile file({}, true);
        WriteAscii(object, file.File());
        EXPECT_TRUE(file.File().FinishReferences());
        return file.Text();
    }

    // Returns null when the read fails. The file lives only inside this call, so forward
    // references have to be resolved here, before the object is handed out.
    static std::unique_ptr<CObject> Read(const std::string& text) {
        fixtures::MemoryObjectFile file(text, true);
        std::unique_ptr<CObject> object = CreateObjectFromStream(file.File());
        file.File().FinishReferences();
        return object;
    }

    // Both casts are unchecked: node must be a CFileNode whose m_Child is set and is itself a
    // CFileNode, so a CFilePart child does not qualify.
    static CFileNode& ChildOf(CObject& node) {
        return static_cast<CFileNode&>(*static_cast<CFileNode&>(node).m_Child);
    }
};

}  // namespace

TEST_F(ObjectIds, AFileWithoutReferencesEndsWithAnEmptyListThatThePlaceholderNames) {
    std::string text = Written(*MakeNode(1));
    const std::string list = "Referenced Objects\r\n{\r\n\t0\r\n}\r\n";
    ASSERT_GE(text.size(), list.size());
    EXPECT_EQ(text.substr(text.size() - list.size()), list);
    char placeholder[256];
    std::snprintf(placeholder, sizeof(placeholder),
                  "CFileLinkedNode\r\n{\r\n\tReferenced Object List Location=0x%08X\r\n"
                  "\tObject ID=0x00000001\r\n}\r\n",
                  static_cast<unsigned>(text.size() - list.size()));
    // A node of value 1 gets no Value line, because the text form leaves out properties at their
    // defaults. The position takes eight hex digits whatever its value, so it can be filled in
    // late without moving the text behind it.
    EXPECT_EQ(text.substr(0, text.size() - list.size()), placeholder);
}

TEST_F(ObjectIds, ReferencesComeBackPointingIntoTheNewTree) {
    auto root = MakeNode(1);
    root->m_Child = MakeNode(2);
    auto& middle = static_cast<CFileNode&>(*root->m_Child);
    middle.m_Child = MakeNode(3);
    auto& leaf = static_cast<CFileNode&>(*middle.m_Child);
    root->m_Partner = &leaf;  // further down the file: resolved when the file closes
    middle.m_Partner = root.get();
    leaf.m_Partner = &leaf;

    // The root is number 1. Its Partner is met before the middle node gets a number, so the leaf
    // takes 2 and heads the list; the middle node's pointer back to the root adds 1. Nothing
    // points to the middle node, so it is not listed.
    std::string text = Written(*root);
    // Objects are numbered as the writer first meets them; the leaf, pointed to twice, is
    // listed once.
    EXPECT_NE(text.find("Referenced Objects\r\n{\r\n\t2\r\n\t0x00000002\r\n\t0x00000001\r\n}"),
              std::string::npos)
        << text;

    fixtures::MemoryObjectFile file(text, true);
    std::unique_ptr<CObject> read = CreateObjectFromStream(file.File());
    ASSERT_NE(read, nullptr);
    auto& readRoot = static_cast<CFileNode&>(*read);
    EXPECT_EQ(readRoot.m_Partner, nullptr) << "a forward reference holds null until resolved";
    file.File().FinishReferences();
    CFileNode& readMiddle = ChildOf(readRoot);
    CFileNode& readLeaf = ChildOf(readMiddle);
    EXPECT_EQ(readRoot.m_Partner, &readLeaf);
    EXPECT_EQ(readMiddle.m_Partner, &readRoot);
    EXPECT_EQ(readLeaf.m_Partner, &readLeaf);
    EXPECT_EQ(readLeaf.m_Value, 3);
    // The same tree writes the same bytes, so a save of it can be compared with its file.
    EXPECT_EQ(Written(readRoot), text);
}

TEST_F(ObjectIds, TwoReferencesToOneObjectListItOnce) {
    auto root = MakeNode(1);
    root->m_Child = MakeNode(2);
    root->m_Partner = static_cast<CFileNode*>(root->m_Child.get());
    ChildOf(*root).m_Partner = root->m_Partner;
    EXPECT_NE(Written(*root).find("Referenced Objects\r\n{\r\n\t1\r\n\t0x00000002\r\n}"),
              std::string::npos);
}

TEST_F(ObjectIds, ATargetOfAnotherClassIsNeverStored) {
    // Partner holds a CFileNode, but object 2 is a CFilePart. The second text even claims
    // CFileNode for it, so the class of the object found has to decide, not the class in the
    // reference.
    const char* cases[] = {
        // Read before the reference, and after it.
        "CFileLinkedNode\n{\nObject ID=0x1\nChild=CFilePart\n{\nObject ID=0x2\n}\n"
        "Partner=0x2\n}\n",
        "CFileLinkedNode\n{\nObject ID=0x1\nPartner=0x2 (CFileNode)\nChild=CFilePart\n{\n"
        "Object ID=0x2\n}\n}\n",
    };
    for (const char* text : cases) {
        std::unique_ptr<CObject> read = Read(text);
        ASSERT_NE(read, nullptr) << text;
        EXPECT_EQ(static_cast<CFileNode&>(*read).m_Partner, nullptr) << text;
    }
}

TEST_F(ObjectIds, ReferenceTextsResolveByTheirNumberAlone) {
    // The number counts with or without 0x, and the class name and description behind it are
    // ignored. A class name alone gives nothing to look up.
    const std::pair<const char*, bool> cases[] = {
        {"0x1 (CFileLinkedNode) [any description]", true},
        {"0x1", true},
        {"1", true},
        {"(CFileLinkedNode)", false},
        {"", false},
        {"0x7", false},  // no such object
    };
    for (auto [reference, resolves] : cases) {
        std::string text =
            std::string("CFileLinkedNode\n{\nObject ID=0x1\nPartner=") + reference + "\n}\n";
        std::unique_ptr<CObject> read = Read(text);
        ASSERT_NE(read, nullptr) << reference;
        EXPECT_EQ(static_cast<CFileNode&>(*read).m_Partner == read.get(), resolves) << reference;
    }
}

TEST_F(ObjectIds, AnObjectMissingFromTheListIsNotRegistered) {
    // The list names only object 1, so object 2 is not registered and stays unreachable.
    std::string body =
        "CFileLinkedNode\n{\nReferenced Object List Location=0x%08X\nObject ID=0x1\n"
        "Child=CFileLinkedNode\n{\nObject ID=0x2\nPartner=0x1\n}\nPartner=0x2\n}\n";
    // The position is written in a fixed width, so the list starts where the body ends.
    char head[512];
    std::snprintf(head, sizeof(head), body.c_str(), 0u);
    // The first pass, with 0, only measures the length. strlen runs before snprintf starts to
    // overwrite head, so the buffer can supply its own argument.
    std::snprintf(head, sizeof(head), body.c_str(), static_cast<unsigned>(std::strlen(head)));
    std::string text = std::string(head) + "Referenced Objects\n{\n1\n0x1\n}\n";
    std::unique_ptr<CObject> read = Read(text);
    ASSERT_NE(read, nullptr);
    auto& root = static_cast<CFileNode&>(*read);
    EXPECT_EQ(root.m_Partner, nullptr);
    EXPECT_EQ(ChildOf(root).m_Partner, &root);
}

TEST_F(ObjectIds, AListPositionThatNamesNoListLeavesTheRestOfTheObjectReadable) {
    // The first position lies inside the text but not at a list, the second far beyond its end,
    // and the third is no number. Object 1 is still registered without a list, so Partner finds
    // it.
    for (const char* position : {"0x00000003", "0x0FFFFFFF", "junk"}) {
        std::string text = std::string("CFileLinkedNode\n{\nReferenced Object List Location=") +
                           position + "\nObject ID=0x1\nValue=5\nPartner=0x1\n}\n";
        std::unique_ptr<CObject> read = Read(text);
        ASSERT_NE(read, nullptr) << position;
        auto& node = static_cast<CFileNode&>(*read);
        EXPECT_EQ(node.m_Value, 5) << position;
        EXPECT_EQ(node.m_Partner, &node) << position;
    }
}

TEST_F(ObjectIds, AReferenceToAnObjectOutsideTheFileIsReportedAndReadsAsNull) {
    auto outsider = MakeNode(9);
    auto root = MakeNode(1);
    root->m_Partner = outsider.get();
    // The outsider is given number 2 when the pointer is written, though no object in the file
    // carries it. FinishReferences still succeeds, and the list marks the number with an Error
    // line.
    std::string text = Written(*root);
    EXPECT_NE(GetLastProgrammingError().View().find("#294 Saving a reference to something that "
                                                    "is not saved in this file."),
              std::string_view::npos);
    EXPECT_NE(text.find("\t0x00000002\r\n\tError=/\\is referenced but not saved in this file/\\"),
              std::string::npos);
    std::unique_ptr<CObject> read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CFileNode&>(*read).m_Partner, nullptr);
}

TEST_F(ObjectIds, FilesWithoutIdsReadEveryReferenceAsNull) {
    fixtures::MemoryObjectFile file("CFileNode\n{\nObject ID=0x1\nPartner=0x1\n}\n", false);
    std::unique_ptr<CObject> read = CreateObjectFromStream(file.File());
    file.File().FinishReferences();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CFileNode&>(*read).m_Partner, nullptr);
}

// Under the address checker a fix-up left behind by the failed read would write into the
// deleted object when the stream closes.
TEST_F(ObjectIds, AFailedReadLeavesNoFixUpIntoTheDeletedObject) {
    // Partner=0x2 comes before object 2 and so queues a fix-up into the root. The root's closing
    // brace is absent, so the read fails after the child was read; the queued fix-up and the
    // child's table entry must both be dropped.
    fixtures::MemoryObjectFile file(
        "CFileLinkedNode\n{\nObject ID=0x1\nPartner=0x2\nChild=CFileLinkedNode\n{\n"
        "Object ID=0x2\n}\n",
        true);
    EXPECT_EQ(CreateObjectFromStream(file.File()), nullptr);
    EXPECT_EQ(file.File().GetIdTable().GetPendingFixUpCount(), 0u);
    EXPECT_EQ(file.File().GetIdTable().FindObject(2), nullptr);
    file.File().FinishReferences();
}

TEST_F(ObjectIds, BinaryRecordsCarryNumbersAndAListAfterTheLastRecord) {
    auto root = MakeNode(1);
    root->m_Child = MakeNode(2);
    root->m_Partner = static_cast<CFileNode*>(root->m_Child.get());
    fixtures::MemoryObjectFile file({}, true);
    WriteBin(*root, file.File());
    ASSERT_TRUE(file.File().FinishReferences());
    std::string bytes = file.Text();

    // The list: magic, one ID (the child's number 2); the placeholder word holds its offset.
    uint32_t listStart = 0;
    std::memcpy(&listStart, bytes.data() + 4, 4);
    // The list is three words, magic, count and one ID, so its 4 + 4 + 4 = 12 bytes must reach
    // exactly to the end.
    ASSERT_EQ(listStart + 12, bytes.size());
    const uint8_t list[12] = {0x78, 0x56, 0x34, 0x12, 1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(bytes.substr(listStart), std::string(reinterpret_cast<const char*>(list), 12));

    fixtures::MemoryObjectFile reading(bytes, true);
    CFileLinkedNode read;
    ASSERT_TRUE(CObject_ReadBin(read, reading.File()));
    reading.File().FinishReferences();
    EXPECT_EQ(read.m_Partner, read.m_Child.get());
    ASSERT_NE(read.m_Partner, nullptr);
    EXPECT_EQ(read.m_Partner->m_Value, 2);

    // A list that claims more IDs than the file holds is refused, not allocated.
    bytes.replace(listStart + 4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    // The replaced word is the count, just behind the magic: it now claims 2147483647 IDs where
    // one is present.
    fixtures::MemoryObjectFile damaged(bytes, true);
    CFileLinkedNode refused;
    EXPECT_FALSE(CObject_ReadBin(refused, damaged.File()));
}

TEST_F(ObjectIds, AClonesReferencesPointIntoTheCloneAndOutsideTheTreeStay) {
    auto outsider = MakeNode(9);
    auto root = MakeNode(1);
    root->m_Child = MakeNode(2);
    root->m_Partner = static_cast<CFileNode*>(root->m_Child.get());
    ChildOf(*root).m_Partner = outsider.get();

    // The root points to its own child, so the clone must point to the copied child. The child
    // points outside the tree, where nothing was copied, so its clone keeps the original address.
    std::unique_ptr<CObject> clone = root->Clone();
    ASSERT_NE(clone, nullptr);
    auto& copy = static_cast<CFileNode&>(*clone);
    EXPECT_EQ(copy.m_Partner, copy.m_Child.get());
    EXPECT_NE(copy.m_Partner, root->m_Partner);
    EXPECT_EQ(ChildOf(copy).m_Partner, outsider.get());
}
