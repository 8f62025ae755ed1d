#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/read_policy.h"
#include "objects/reflection/class_module_exports.h"
#include "objects/reflection/class_registry.h"
#include "platform/shared_library.h"
#include "support/game_folder.h"

// A small family, kept out of the start-up list so that each test builds the registry it needs.
class CRegistryBase : public CObject {
    PARVEL_CLASS(CRegistryBase, CObject);
};

class CRegistryLamp : public CRegistryBase {
    PARVEL_CLASS(CRegistryLamp, CRegistryBase);

public:
    int32_t m_Glow = 0;
};

// A later build of the lamp: the same class name with a higher version.
class CRegistryLampRevised : public CRegistryBase {
    PARVEL_CLASS(CRegistryLampRevised, CRegistryBase);
};

class CCrate : public CObject {
    PARVEL_CLASS(CCrate, CObject);
};

PARVEL_MODULE_CLASS(CRegistryBase, 1.0f) {
    r.Abstract();
}

PARVEL_MODULE_CLASS(CRegistryLamp, 1.0f) {
    r.Alias("COldLamp");
    r.Int<&Self::m_Glow>("Glow");
}

ClassInfo* CRegistryLampRevised::SGetClassInfo() {
    static ClassInfo* s_Record = nullptr;
    constexpr float kLaterVersion = 10.0f;
    return s_Record ? s_Record
                    : ClassRecordBuilder<CRegistryLampRevised>::Build(&s_Record, "CRegistryLamp",
                                                                      kLaterVersion);
}
void CRegistryLampRevised::RegisterProperties(PropertyRegistrar<CRegistryLampRevised>&) {}

PARVEL_MODULE_CLASS(CCrate, 1.0f) {}

namespace {

struct Family {
    Family() {
        registry.AddClass(CObject::SGetClassInfo());
        registry.AddClass(CRegistryLamp::SGetClassInfo());
        registry.AddClass(CRegistryBase::SGetClassInfo());
        registry.AddClass(CCrate::SGetClassInfo());
    }
    CClassRegistry registry;
};

}  // namespace

TEST(ClassRegistry, FindsClassesByNameAliasAndTheNameWithoutItsC) {
    for (bool sorted : {false, true}) {
        Family family;
        if (sorted)
            family.registry.Sort();
        CClassRegistry& registry = family.registry;
        ClassInfo* lamp = CRegistryLamp::SGetClassInfo();
        const std::pair<const char*, ClassInfo*> cases[] = {
            {"CRegistryLamp", lamp},
            {"cregistrylamp", lamp},
            {"COldLamp", lamp},
            {"RegistryLamp", lamp},
            {"Crate", nullptr},  // begins with "C", so "CCrate" is not tried
            {"CCrate", CCrate::SGetClassInfo()},
            {"CNoSuchClass", nullptr},
        };
        for (auto [name, expected] : cases) {
            uint32_t index = 0;
            EXPECT_EQ(registry.FindClass(name, &index), expected) << name << sorted;
            EXPECT_EQ(index,
                      expected != nullptr ? registry.IndexOf(expected) : CClassRegistry::kNotFound)
                << name;
        }
    }
}

TEST(ClassRegistry, ALaterVersionReplacesAClassAndAnotherOfTheSameVersionIsRefused) {
    Family family;
    CClassRegistry& registry = family.registry;
    registry.Sort();
    uint32_t count = registry.GetCount();
    EXPECT_FALSE(registry.AddClass(CRegistryLamp::SGetClassInfo()));
    EXPECT_TRUE(registry.IsSorted());

    ASSERT_TRUE(registry.AddClass(CRegistryLampRevised::SGetClassInfo()));
    EXPECT_FALSE(registry.IsSorted());
    EXPECT_EQ(registry.GetCount(), count);
    EXPECT_EQ(registry.FindClass("CRegistryLamp"), CRegistryLampRevised::SGetClassInfo());
    EXPECT_FALSE(registry.AddClass(CRegistryLamp::SGetClassInfo()));
}

TEST(ClassRegistry, CreatesConcreteClassesAndReportsTheRest) {
    Family family;
    CClassRegistry& registry = family.registry;
    std::unique_ptr<CObject> lamp = registry.CreateObjectByName("OldLamp", true);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetClass(), CRegistryLamp::SGetClassInfo());
    EXPECT_EQ(registry.CreateObjectByName("CRegistryBase", false), nullptr);

    const std::pair<const char*, const char*> cases[] = {
        {"CRegistryBase",
         "Tried to use a class named \"CRegistryBase\" but that class is an Abstract Base Class "
         "(ABC) and can not be used."},
        {"CMissing",
         "Tried to use a class named \"CMissing\" but there is no class with that name."},
    };
    for (auto [name, opening] : cases) {
        ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
        ReadPolicyScope scope(lenient);
        EXPECT_EQ(registry.CreateObjectByName(name, true), nullptr);
        std::string_view text = lenient.GetFirstFault().View();
        EXPECT_EQ(text.find(opening), 0u) << text;
        EXPECT_NE(text.find("adding a SGetClassInfo() call on that class"), std::string_view::npos);
    }
}

TEST(ClassRegistry, WalksTheSubclassesOfABase) {
    Family family;
    CClassRegistry& registry = family.registry;
    ClassInfo* root = CObject::SGetClassInfo();
    std::vector<ClassInfo*> found;
    for (ClassInfo* cls = registry.FindFirstSubclass(root); cls != nullptr;
         cls = registry.FindNextSubclass(root, cls))
        found.push_back(cls);
    EXPECT_EQ(found,
              (std::vector<ClassInfo*>{CRegistryLamp::SGetClassInfo(),
                                       CRegistryBase::SGetClassInfo(), CCrate::SGetClassInfo()}));
    EXPECT_EQ(registry.FindFirstSubclass(CRegistryLamp::SGetClassInfo()), nullptr);
}

TEST(ClassRegistry, TheClassListDrawsTheTreeByDisplayName) {
    Family family;
    DString list;
    family.registry.BuildClassList(list);
    std::string size = std::to_string(sizeof(CObject));
    std::string lampSize = std::to_string(sizeof(CRegistryLamp));
    std::string expected = "Object " + size + " [Abstract Class]\r\n" +  // the root, unprefixed
                           "\xC3\xC4" + "Crate " + size + "\r\n" + "\xC0\xC4" + "RegistryBase " +
                           size + " [Abstract Class]\r\n" + "  \xC0\xC4" + "RegistryLamp " +
                           lampSize + "\r\n";
    EXPECT_EQ(std::string(list.View()), expected);
}

TEST(ClassRegistry, WritesTheClassListOfTheProgram) {
    ASSERT_TRUE(GetClassRegistry().WriteClassList());
    std::optional<std::string> text = fixtures::ReadGameFile("Class List.txt");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find("Object " + std::to_string(sizeof(CObject)) + " [Abstract Class]\r\n"),
              0u);
}

TEST(ClassRegistry, RefusesLibrariesThatAreNotClassModules) {
    CClassRegistry registry;
    EXPECT_FALSE(registry.LoadClassModule("no such module.so"));
    EXPECT_FALSE(registry.LoadClassModule("libz.so.1"));  // a library without the two exports
    ASSERT_TRUE(fixtures::WriteGameFile("Modules/notes.so", "not a library"));
    ASSERT_TRUE(fixtures::WriteGameFile("Modules/.hidden.so", "not a library"));
    EXPECT_EQ(registry.LoadClassModules((fixtures::GetGamePath("Modules") + "/*.so").c_str()), 0u);
    EXPECT_EQ(registry.GetCount(), 0u);
}

TEST(ClassRegistry, LoadsTheClassesOfAModuleAndUnloadsItWithTheLastOfThem) {
    // Keeps the module mapped to the end of the process, so that the leak checker still sees
    // what the module's own records hold.
    static auto* keptMapped = new platform::SharedLibrary();
    ASSERT_TRUE(keptMapped->Open(PARVEL_TEST_CLASS_MODULE));
    CClassRegistry registry;
    ASSERT_TRUE(registry.LoadClassModule(PARVEL_TEST_CLASS_MODULE));
    uint32_t index = 0;
    ClassInfo* lantern = registry.FindClass("ModuleLantern", &index);
    ASSERT_NE(lantern, nullptr);
    EXPECT_NE(lantern->GetModule(), nullptr);
    std::unique_ptr<CObject> object = registry.CreateObjectByName("CModuleLantern", false);
    ASSERT_NE(object, nullptr);
    object->ResetToDefaults();
    EXPECT_EQ(object->GetClass(), lantern);
    object.reset();

    // Loaded again, the module adds nothing (its class is there at the same version).
    EXPECT_FALSE(registry.LoadClassModule(PARVEL_TEST_CLASS_MODULE));
    registry.RemoveClass(index);
    EXPECT_EQ(registry.FindClass("CModuleLantern"), nullptr);
}
