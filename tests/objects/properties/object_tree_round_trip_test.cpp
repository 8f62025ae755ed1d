// A tree with every kind of nesting comes back equal through each stored form: the text form
// with object IDs (references point into the new tree), the binary record (no blob) and a block
// stream (no blob, no reference).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/properties/object_reference_property.h"
#include "objects/reflection/class_module_exports.h"
#include "objects/reflection/class_registry.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

namespace {

class CTreeNode : public CObject {
    PARVEL_CLASS(CTreeNode, CObject);

public:
    int32_t m_Value = 0;
    DString m_Text;
    CTreeNode* m_Partner = nullptr;
    PropertyArray<std::unique_ptr<CTreeNode>> m_Children;
    PropertyArray<FloatPoint> m_Path;
};

// Trees are written with object IDs, as layouts are.
class CTreeRoot : public CTreeNode {
    PARVEL_CLASS(CTreeRoot, CTreeNode);

public:
    bool UsesObjectIds() const override { return true; }
};

class CTreeRecording : public CTreeRoot {
    PARVEL_CLASS(CTreeRecording, CTreeRoot);

public:
    BinaryBlob m_Data;
};

PARVEL_MODULE_CLASS(CTreeNode, 1.0f) {
    r.Add(MakeObjectReference<&Self::m_Partner>("Partner"));
    r.Int<&Self::m_Value>("Value");
    r.String<&Self::m_Text>("Text");
    r.Array<&Self::m_Children>("Children", "Child");
    r.Array<&Self::m_Path>("Path", "Point");
}

PARVEL_MODULE_CLASS(CTreeRoot, 1.0f) {}

PARVEL_MODULE_CLASS(CTreeRecording, 1.0f) {
    r.Blob<&Self::m_Data>("Data");
}

void RegisterTreeClasses() {
    static bool registered = [] {
        CClassRegistry& registry = GetClassRegistry();
        for (ClassInfo* cls : {CTreeNode::SGetClassInfo(), CTreeRoot::SGetClassInfo(),
                               CTreeRecording::SGetClassInfo()})
            registry.AddClass(cls);
        registry.Sort();
        return true;
    }();
    (void)registered;
}

// Appends through the descriptor, as every change of an array's count goes.
template <typename T>
T& Append(CTreeNode& node, const char* arrayName) {
    const auto& array =
        static_cast<const ArrayProperty&>(*node.GetClass()->FindProperty(arrayName));
    return *static_cast<T*>(array.Append(&node));
}

CTreeNode& AddChild(CTreeNode& parent, int32_t value) {
    auto& slot = Append<std::unique_ptr<CTreeNode>>(parent, "Children");
    slot = std::make_unique<CTreeNode>();
    slot->ResetToDefaults();
    slot->m_Value = value;
    return *slot;
}

// Root, two children with a grandchild under the second; the root refers forward to the
// grandchild, which holds a multi-line wide text.
template <typename Root>
std::unique_ptr<Root> MakeTree(bool withReferences) {
    auto root = std::make_unique<Root>();
    root->ResetToDefaults();
    root->m_Value = 1;
    Append<FloatPoint>(*root, "Path") = {0.5f, -2};
    AddChild(*root, 2);
    CTreeNode& second = AddChild(*root, 3);
    CTreeNode& grandchild = AddChild(second, 4);
    grandchild.m_Text = "first line\n";
    grandchild.m_Text.AppendWideChar(u'\u4E2D');
    grandchild.m_Text += " second line";
    if (withReferences) {
        root->m_Partner = &grandchild;
        grandchild.m_Partner = root.get();
    }
    return root;
}

std::string WrittenWithIds(const CObject& object) {
    fixtures::MemoryObjectFile file({}, true);
    WriteAscii(object, file.File());
    EXPECT_TRUE(file.File().FinishReferences());
    return file.Text();
}

CTreeNode& ChildOf(CTreeNode& node, uint32_t index) {
    return *node.m_Children[index];
}

}  // namespace

TEST(ObjectTree, ComesBackEqualThroughTheTextFormWithReferencesIntoTheNewTree) {
    RegisterTreeClasses();
    auto tree = MakeTree<CTreeRecording>(true);
    const uint8_t bytes[] = {0, '{', '}', '!', 255, 10};
    tree->m_Data.Assign(bytes);
    std::string text = WrittenWithIds(*tree);

    fixtures::MemoryObjectFile file(text, true);
    std::unique_ptr<CObject> read = CreateObjectFromStream(file.File());
    ASSERT_NE(read, nullptr) << text;
    file.File().FinishReferences();
    auto& root = static_cast<CTreeRecording&>(*read);
    CTreeNode& grandchild = ChildOf(ChildOf(root, 1), 0);
    EXPECT_EQ(root.m_Partner, &grandchild);
    EXPECT_EQ(grandchild.m_Partner, &root);
    EXPECT_EQ(grandchild.m_Text, tree->m_Children[1]->m_Children[0]->m_Text);
    EXPECT_EQ(WrittenWithIds(root), text);
    // References compare by address, so the written tree's stand in for the rest of the comparison.
    root.m_Partner = tree->m_Partner;
    grandchild.m_Partner = tree.get();
    EXPECT_TRUE(root.IsEqualTo(*tree)) << text;
}

TEST(ObjectTree, ComesBackEqualThroughTheBinaryRecordAndABlockStream) {
    RegisterTreeClasses();
    auto tree = MakeTree<CTreeRoot>(true);
    CObjectFileBuf file;
    ASSERT_TRUE(file.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                                ObjectIdMode::kNoIds));
    WriteBin(*tree, file);
    file.Seek(0);
    CTreeRoot fromRecord;
    fromRecord.ResetToDefaults();
    ASSERT_TRUE(CObject_ReadBin(fromRecord, file));
    fromRecord.m_Partner = tree->m_Partner;  // references are the text form's
    fromRecord.m_Children[1]->m_Children[0]->m_Partner = tree.get();
    EXPECT_TRUE(fromRecord.IsEqualTo(*tree));

    auto plain = MakeTree<CTreeRoot>(false);
    CBlockStream stream;
    plain->WriteToBlockStream(stream, nullptr);
    CTreeRoot received;
    received.ResetToDefaults();
    received.ReadFromBlockStream(stream);
    EXPECT_TRUE(received.IsEqualTo(*plain));
}
