#include <gtest/gtest.h>

#include "objects/reflection/class_registration.h"

// A lamp whose light level and mode are stored, and a brighter kind of lamp that inherits them:
// the idiom every reflected class follows.
class CTestLamp : public CObject {
    PARVEL_CLASS(CTestLamp, CObject);

public:
    enum class Mode : uint32_t { kSteady, kFlicker };

    int32_t GetBrightness() const { return m_Brightness; }
    Mode GetMode() const { return m_Mode; }
    int32_t GetSetterCalls() const { return m_SetterCalls; }
    void SetBrightness(int32_t brightness) {
        m_Brightness = brightness;
        ++m_SetterCalls;
    }

private:
    int32_t m_Brightness = 0;
    Mode m_Mode = Mode::kSteady;
    int32_t m_SetterCalls = 0;  // not a property
};

PARVEL_REGISTER(CTestLamp, 1.0f) {
    r.Category("Scenery");
    r.Int<&Self::m_Brightness>("Light/Brightness")
        .Default(80)
        .Range(0, 100)
        .Setter<&Self::SetBrightness>()
        .Help("How bright the lamp burns");
    r.Enum<&Self::m_Mode>("Light/Mode").Named(0, "Steady").Named(1, "Flicker").Range(0, 1);
}

class CTestFloodLamp : public CTestLamp {
    PARVEL_CLASS(CTestFloodLamp, CTestLamp);

    int32_t m_Reach = 0;
};

PARVEL_REGISTER(CTestFloodLamp, 1.0f) {
    r.Inherited<IntProperty>("Brightness").Default(100).Group("Flood");
    r.Int<&Self::m_Reach>("Reach").Default(12);
}

TEST(ClassRegistration, BuildsTheRecordFromTheRegistrationLines) {
    ClassInfo& lamp = *CTestLamp::SGetClassInfo();
    EXPECT_STREQ(lamp.GetClassName(), "CTestLamp");
    EXPECT_EQ(lamp.GetParent(), CObject::SGetClassInfo());
    EXPECT_EQ(lamp.GetCategory(), "Scenery");
    ASSERT_EQ(lamp.GetPropertyCount(), 3u);
    EXPECT_EQ(lamp.GetInheritedPropertyCount(), 1u);
    EXPECT_STREQ(lamp.GetPropertyName(0), "Dynamic Properties");
    const Property& brightness = lamp.GetProperty(1);
    EXPECT_STREQ(brightness.GetName(), "Brightness");
    EXPECT_EQ(brightness.GetGroupPath(), "Light");
    EXPECT_EQ(brightness.GetHelpText(), "How bright the lamp burns");
    // 1 + 7 x 2 own properties + 3 x CObject's 7.
    EXPECT_FLOAT_EQ(lamp.GetVersion(), 36.0f);
}

TEST(ClassRegistration, DefaultsComeFromResetAndGoThroughTheSetterOnRead) {
    auto lamp = CTestLamp::SGetClassInfo()->CreateObject();
    auto& typed = static_cast<CTestLamp&>(*lamp);
    EXPECT_EQ(typed.GetBrightness(), 0);  // value-initialised, not defaulted
    lamp->ResetToDefaults();
    EXPECT_EQ(typed.GetBrightness(), 80);
    EXPECT_EQ(typed.GetSetterCalls(), 0);  // defaults are stored directly

    ClassInfo& cls = *lamp->GetClass();
    lamp->SetPropertyText(*cls.FindProperty("brightness"), "150", nullptr);
    lamp->SetPropertyText(*cls.FindProperty("Mode"), "Flicker", nullptr);
    EXPECT_EQ(typed.GetBrightness(), 100);
    EXPECT_EQ(typed.GetSetterCalls(), 1);
    EXPECT_EQ(typed.GetMode(), CTestLamp::Mode::kFlicker);
}

TEST(ClassRegistration, SubclassReplacesAnInheritedDefaultWithoutTouchingTheParent) {
    ClassInfo& flood = *CTestFloodLamp::SGetClassInfo();
    ClassInfo& lamp = *CTestLamp::SGetClassInfo();
    EXPECT_EQ(flood.GetParent(), &lamp);
    ASSERT_EQ(flood.GetPropertyCount(), 4u);
    EXPECT_EQ(flood.GetInheritedPropertyCount(), 3u);
    EXPECT_EQ(flood.GetProperty(1).GetGroupPath(), "Flood");
    EXPECT_EQ(lamp.GetProperty(1).GetGroupPath(), "Light");

    auto object = flood.CreateObject();
    object->ResetToDefaults();
    EXPECT_EQ(static_cast<CTestFloodLamp&>(*object).GetBrightness(), 100);
    // 1 + 7 x 1 + 3 x 36.
    EXPECT_FLOAT_EQ(flood.GetVersion(), 116.0f);
}

TEST(ClassRegistration, BuildsEveryEnlistedClassOnceInNameOrder) {
    auto records = BuildClassRecords();
    ASSERT_FALSE(records.empty());
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_LT(std::strcmp(records[i - 1]->GetClassName(), records[i]->GetClassName()), 0);
    EXPECT_NE(std::find(records.begin(), records.end(), CTestFloodLamp::SGetClassInfo()),
              records.end());
    EXPECT_EQ(BuildClassRecords().data(), records.data());
}
