#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/files/object_xml_form.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_module_exports.h"
#include "objects/reflection/class_registry.h"
#include "platform/file_system.h"
#include "support/game_folder.h"
#include "support/objects/object_file_classes.h"

namespace {

class ObjectFileAccess : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterObjectFileClasses(); }

    static std::unique_ptr<CFilePart> MakePart(int32_t width) {
        auto part = std::make_unique<CFilePart>();
        part->ResetToDefaults();
        part->m_Width = width;
        return part;
    }

    static platform::FileTime WriteTimeOf(const std::string& relative) {
        auto times = platform::GetFileTimes(fixtures::GetGamePath(relative));
        return times ? times->write : 0;
    }
};

// Refuses the nodes, as a player file refuses classes it has no business holding.
class NoNodes : public ReadPolicy {
public:
    NoNodes() : ReadPolicy(OnFault::kFailRead) {}
    bool AcceptsClass(const ClassInfo& cls) const override {
        return !cls.IsKindOf(CFileNode::SGetClassInfo());
    }
};

}  // namespace

TEST_F(ObjectFileAccess, SavesAndLoadsTheTextForm) {
    ASSERT_TRUE(SaveToFile(*MakePart(6), "part.txt", 0));
    EXPECT_EQ(fixtures::ReadGameFile("part.txt"), "CFilePart\r\n{\r\n\tWidth=6\r\n}\r\n");
    auto read = MakePart(1);
    read->m_Height = 40;
    ASSERT_TRUE(LoadFromFile(*read, "part.txt", 0));
    EXPECT_EQ(read->m_Width, 6);
    EXPECT_EQ(read->m_Height, 2);
}

TEST_F(ObjectFileAccess, ASecondSaveOfTheSameValuesLeavesTheFileAndItsTimeAlone) {
    for (bool withIds : {false, true}) {
        SCOPED_TRACE(withIds);
        std::string name = withIds ? "linked.txt" : "plain.txt";
        std::unique_ptr<CFileNode> node =
            withIds ? std::make_unique<CFileLinkedNode>() : std::make_unique<CFileNode>();
        node->ResetToDefaults();
        node->m_Value = 8;
        node->m_Partner = node.get();
        ASSERT_TRUE(SaveToFile(*node, name, 0));
        const platform::FileTime old = 116444736000000000;  // 1970, long before this save
        ASSERT_TRUE(platform::SetFileTimes(fixtures::GetGamePath(name), std::nullopt, old));

        ASSERT_TRUE(SaveToFile(*node, name, 0));
        EXPECT_EQ(WriteTimeOf(name), old);

        node->m_Value = 9;
        ASSERT_TRUE(SaveToFile(*node, name, 0));
        EXPECT_NE(WriteTimeOf(name), old);
        EXPECT_NE(fixtures::ReadGameFile(name)->find("Value=9"), std::string::npos);
    }
}

TEST_F(ObjectFileAccess, ASaveThatCannotReachItsFileAnswersFalseAndKeepsTheOldFile) {
    EXPECT_FALSE(SaveToFile(*MakePart(6), "missing/part.txt", 0));
    EXPECT_TRUE(SaveToFile(*MakePart(6), "made/part.txt", kOpenCreateFolders));

    ASSERT_TRUE(SaveToFile(*MakePart(6), "locked.txt", 0));
    ASSERT_TRUE(platform::SetReadOnly(fixtures::GetGamePath("locked.txt"), true));
    EXPECT_FALSE(SaveToFile(*MakePart(7), "locked.txt", 0));
    EXPECT_EQ(fixtures::ReadGameFile("locked.txt"), "CFilePart\r\n{\r\n\tWidth=6\r\n}\r\n");
}

TEST_F(ObjectFileAccess, LoadingAMissingFileResetsTheObject) {
    auto part = MakePart(9);
    EXPECT_FALSE(LoadFromFile(*part, "nowhere.txt", 0));
    EXPECT_EQ(part->m_Width, 4);
}

TEST_F(ObjectFileAccess, CreatesTheObjectThatAHandWrittenFileNamesAndCanRewriteIt) {
    ASSERT_TRUE(fixtures::WriteGameFile("hand.txt", "FilePart\n{\n  Width=3\n\n}\n"));
    CObject* during = nullptr;
    std::unique_ptr<CObject> object = CreateObjectFromFile("hand.txt", 0, true, &during, false);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(during, object.get());
    ASSERT_EQ(object->GetClass(), CFilePart::SGetClassInfo());
    EXPECT_EQ(static_cast<CFilePart&>(*object).m_Width, 3);
    EXPECT_EQ(fixtures::ReadGameFile("hand.txt"), "CFilePart\r\n{\r\n\tWidth=3\r\n}\r\n");

    EXPECT_EQ(CreateObjectFromFile("nowhere.txt", 0, false, &during, false), nullptr);
    EXPECT_EQ(during, nullptr);
}

TEST_F(ObjectFileAccess, AnUnknownClassIsAFaultThatNamesTheFile) {
    ASSERT_TRUE(fixtures::WriteGameFile("odd.txt", "CNoSuchClass\n{\n}\n"));
    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    ReadPolicyScope scope(lenient);
    EXPECT_EQ(CreateObjectFromFile("odd.txt", 0, false, nullptr, false), nullptr);
    std::string_view text = lenient.GetFirstFault().View();
    EXPECT_EQ(text.find("Tried to use a class named \"CNoSuchClass\" but there is no class with "
                        "that name.  The bad class name is used in the file \"odd.txt\""),
              0u);
}

TEST_F(ObjectFileAccess, APolicyCanRefuseClassesAnywhereInTheFile) {
    ASSERT_TRUE(SaveToFile(*MakePart(5), "part.txt", 0));
    CFileNode outer;
    outer.ResetToDefaults();
    outer.m_Child = MakePart(2);
    ASSERT_TRUE(SaveToFile(outer, "node.txt", 0));

    NoNodes policy;
    ReadPolicyScope scope(policy);
    EXPECT_NE(CreateObjectFromFile("part.txt", 0, false, nullptr, false), nullptr);
    EXPECT_EQ(CreateObjectFromFile("node.txt", 0, false, nullptr, false), nullptr);
    EXPECT_TRUE(policy.HasFailed());
}

TEST_F(ObjectFileAccess, MemoryFormsCarryObjectsWithTheirIds) {
    auto node = std::make_unique<CFileLinkedNode>();
    node->ResetToDefaults();
    node->m_Partner = node.get();
    node->m_Child = MakePart(11);
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = WriteAsciiToMemory(*node, &size);
    ASSERT_NE(bytes, nullptr);

    std::unique_ptr<CObject> read = CreateObjectFromMemory(bytes.get(), size);
    ASSERT_NE(read, nullptr);
    auto& readNode = static_cast<CFileNode&>(*read);
    EXPECT_EQ(readNode.m_Partner, &readNode);
    ASSERT_NE(readNode.m_Child, nullptr);
    EXPECT_TRUE(readNode.m_Child->IsEqualTo(*node->m_Child));
    EXPECT_EQ(GetClassOfMemoryObject(bytes.get(), size), CFileLinkedNode::SGetClassInfo());
    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    ReadPolicyScope scope(lenient);
    EXPECT_EQ(GetClassOfMemoryObject("nonsense", 8), nullptr);
    EXPECT_TRUE(lenient.HasFailed());
}

TEST_F(ObjectFileAccess, ACallersMemoryStreamCanHoldSeveralObjects) {
    std::string text = "CFilePart\n{\nWidth=1\n}\nCFilePart\n{\nWidth=2\n}\n";
    auto stream = std::make_unique<MemoryStream>();
    stream->Write(text.data(), static_cast<uint32_t>(text.size()));
    stream->Seek(0);
    for (int32_t width : {1, 2}) {
        std::unique_ptr<CObject> object =
            CreateObjectFromMemoryStream(stream, kOpenRead, nullptr, false, false, true);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(static_cast<CFilePart&>(*object).m_Width, width);
        ASSERT_NE(stream, nullptr);
    }
    EXPECT_EQ(CreateObjectFromMemoryStream(stream, kOpenRead, nullptr, false, true, false),
              nullptr);
    EXPECT_EQ(stream, nullptr);
}

TEST_F(ObjectFileAccess, CompressedContainersHoldObjectsWithoutIds) {
    ASSERT_TRUE(SaveToFile(*MakePart(13), "packed.obj", kOpenCompressed));
    EXPECT_NE(fixtures::ReadGameFile("packed.obj"), "CFilePart\r\n{\r\n\tWidth=13\r\n}\r\n");
    auto read = MakePart(1);
    ASSERT_TRUE(LoadFromFile(*read, "packed.obj", kOpenCompressed));
    EXPECT_EQ(read->m_Width, 13);

    CFileLinkedNode linked;
    linked.ResetToDefaults();
    EXPECT_FALSE(SaveToFile(linked, "linked.obj", kOpenCompressed));
}

TEST_F(ObjectFileAccess, SavesTheXmlFormWithCompareBeforeWrite) {
    ASSERT_TRUE(SaveXmlToFile(*MakePart(6), "part.xml", 0));
    EXPECT_EQ(fixtures::ReadGameFile("part.xml"),
              "<CFilePart>\r\n\t<Width>6</Width>\r\n\t<Height>2</Height>\r\n</CFilePart>\r\n");
    const platform::FileTime old = 116444736000000000;
    ASSERT_TRUE(platform::SetFileTimes(fixtures::GetGamePath("part.xml"), std::nullopt, old));
    ASSERT_TRUE(SaveXmlToFile(*MakePart(6), "part.xml", 0));
    EXPECT_EQ(WriteTimeOf("part.xml"), old);
}

// Files of objects that people do not edit may leave the tabs out.
class CFileFlatPart : public CFilePart {
    PARVEL_CLASS(CFileFlatPart, CFilePart);

public:
    bool UsesIndentation() const override { return false; }
};

PARVEL_MODULE_CLASS(CFileFlatPart, 1.0f) {}

TEST_F(ObjectFileAccess, AnObjectWithoutIndentationIsSavedWithoutTabs) {
    CFileFlatPart part;
    part.ResetToDefaults();
    part.m_Width = 6;
    ASSERT_TRUE(SaveToFile(part, "flat.txt", 0));
    EXPECT_EQ(fixtures::ReadGameFile("flat.txt"), "CFileFlatPart\r\n{\r\nWidth=6\r\n}\r\n");
}
