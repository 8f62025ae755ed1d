#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/reflection/class_registration.h"

class CTestGadget : public CObject {
    PARVEL_CLASS(CTestGadget, CObject);

    int32_t m_Power = 0;
    int32_t m_Charge = 0;
    uint32_t m_Flags = 0;
};

PARVEL_REGISTER(CTestGadget, 1.0f) {
    r.Int<&Self::m_Power>("Power");
    r.Int<&Self::m_Charge>("Charge").AlsoKnownAs("Power Level");
    r.Enum<&Self::m_Flags>("Flags").AlsoKnownAs("Charge Level");
    r.ObsoleteProperty("Quality");
    r.Alias("CTestWidget");
}

// No properties of its own, and abstract though C++ could make one.
class CTestGadgetFamily : public CTestGadget {
    PARVEL_CLASS(CTestGadgetFamily, CTestGadget);
};

PARVEL_REGISTER(CTestGadgetFamily, 2.0f) {
    r.Abstract();
}

class CTestGadgetLeaf : public CTestGadgetFamily {
    PARVEL_CLASS(CTestGadgetLeaf, CTestGadgetFamily);
};

PARVEL_REGISTER(CTestGadgetLeaf, 0.0f) {
    r.DisplayName("Leaf Gadget");
}

namespace {

// A record under CObject with nothing but a name, for the name rules.
ClassInfo& RecordNamed(const char* name) {
    static ClassInfo* slots[16];  // records live as long as the program
    static size_t used = 0;
    ClassInfo::Definition definition;
    definition.name = name;
    return *new ClassInfo(&slots[used++], definition);
}

}  // namespace

TEST(ClassInfo, DerivesItsVersionFromOwnPropertiesAndTheParent) {
    const ClassInfo& gadget = *CTestGadget::SGetClassInfo();
    EXPECT_FLOAT_EQ(gadget.GetVersion(), 1.0f + 7 * 3 + 3 * 7.0f);
    // No own properties: declared + 3 x parent.
    EXPECT_FLOAT_EQ(CTestGadgetFamily::SGetClassInfo()->GetVersion(), 2.0f + 3 * 43.0f);
    EXPECT_EQ(CTestGadgetFamily::SGetClassInfo()->GetOwnPropertyCount(), 0u);
}

TEST(ClassInfo, FindsPropertiesByNameThenByAlternativeName) {
    const ClassInfo& gadget = *CTestGadget::SGetClassInfo();
    const struct {
        const char* name;
        uint32_t index;
    } cases[] = {
        {"power", 1},
        {"CHARGE", 2},
        {"Flags", 3},
        {"Power Level", 2},
        // A primary name wins over another descriptor's alternative name.
        {"Charge", 2},
        {"Charge Level", 3},
        {"Voltage", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        uint32_t index = 0;
        Property* found = gadget.FindProperty(c.name, &index);
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(found, c.index == 0xFFFFFFFF ? nullptr : &gadget.GetProperty(c.index)) << c.name;
    }
    // Consecutive names in class order, and a repeat.
    for (const char* name : {"Power", "Charge", "Flags", "Flags", "Dynamic Properties"})
        EXPECT_NE(gadget.FindProperty(name), nullptr) << name;
    EXPECT_EQ(gadget.FindPropertyByOffset(gadget.GetProperty(2).GetOffset()),
              &gadget.GetProperty(2));
    EXPECT_TRUE(gadget.IsObsoletePropertyName("quality"));
    EXPECT_TRUE(CTestGadgetLeaf::SGetClassInfo()->IsObsoletePropertyName("QUALITY"));
    EXPECT_TRUE(gadget.IsAlias("ctestwidget"));
}

TEST(ClassInfo, KnowsItsKindAndItsConcreteDescendants) {
    const ClassInfo& gadget = *CTestGadget::SGetClassInfo();
    const ClassInfo& family = *CTestGadgetFamily::SGetClassInfo();
    const ClassInfo& leaf = *CTestGadgetLeaf::SGetClassInfo();
    EXPECT_TRUE(leaf.IsKindOf(&gadget));
    EXPECT_TRUE(leaf.IsKindOf(nullptr));
    EXPECT_FALSE(gadget.IsKindOf(&leaf));
    EXPECT_FALSE(gadget.IsKindOf(CClassThatCanNotBeConstructedOrDerivedFrom::SGetClassInfo()));
    EXPECT_EQ(gadget.CountConcreteSubclasses(), 1u);
    EXPECT_TRUE(family.IsAbstract());
    EXPECT_EQ(family.CreateObject(), nullptr);
    EXPECT_NE(leaf.CreateObject(), nullptr);

    CObject* many = leaf.CreateObjectArray(3);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetClass(), &leaf);
    leaf.DestroyObjectArray(many);
}

TEST(ClassInfo, MakesEditorNamesFromClassNames) {
    const struct {
        const char* className;
        const char* wordToRemove;
        const char* displayName;
        const char* friendlyName;
    } cases[] = {
        {"CPropParvelShape", nullptr, "PropParvelShape", "Prop Parvel Shape"},
        {"Cabbage", nullptr, "Cabbage", "Cabbage"},
        {"CABC", nullptr, "ABC", "A B C"},
        {"CStatementWait", "Statement", "StatementWait", "Wait"},
        {"CPropParvelShapeStyleSheet", "StyleSheet", "PropParvelShapeStyleSheet",
         "Prop Parvel Shape"},
        {"CExpressionSum", "expression", "ExpressionSum", "Expression Sum"},
        {"CStatement", "Statement", "Statement", "Statement"},
    };
    for (const auto& c : cases) {
        ClassInfo& record = RecordNamed(c.className);
        EXPECT_STREQ(record.GetDisplayName(), c.displayName) << c.className;
        DString friendly;
        record.GetFriendlyName(friendly, c.wordToRemove);
        EXPECT_EQ(friendly, c.friendlyName) << c.className;
    }
    DString friendly;
    CTestGadgetLeaf::SGetClassInfo()->GetFriendlyName(friendly);
    EXPECT_EQ(friendly, "Leaf Gadget");
}

TEST(Property, SplitsItsPathAtTheLastSlash) {
    const struct {
        const char* path;
        const char* group;
        const char* name;
    } cases[] = {
        {"Name", "", "Name"},
        {"Render/Blit Type", "Render", "Blit Type"},
        {"Shape Generation/Chance To Give Random Shape", "Shape Generation",
         "Chance To Give Random Shape"},
        {"A/B/C", "A/B", "C"},
    };
    for (const auto& c : cases) {
        IntProperty descriptor(c.path, nullptr, 0, Property::Visibility::kShown, 0, nullptr, 0, 0);
        EXPECT_EQ(descriptor.GetGroupPath(), c.group) << c.path;
        EXPECT_EQ(descriptor.GetNameString(), c.name) << c.path;
        EXPECT_EQ(descriptor.GetMemberName(), c.name) << c.path;
    }
    IntProperty featureOnly("X", nullptr, 0, Property::Visibility::kFeatureOnly, 0, nullptr, 0, 0);
    EXPECT_EQ(featureOnly.GetVisibility(), Property::Visibility::kShown);
    EXPECT_TRUE(featureOnly.IsSaved() && featureOnly.IsSavedBinary());
}
