#include <gtest/gtest.h>

#include "objects/read_policy.h"
#include "objects/reflection/class_registration.h"

TEST(ReadPolicy, LenientPoliciesKeepTheFaultAndSayWhetherTheReadFails) {
    ReadPolicy failing(ReadPolicy::OnFault::kFailRead);
    ReadPolicy defaulting(ReadPolicy::OnFault::kUseDefault);
    {
        ReadPolicyScope outer(failing);
        {
            ReadPolicyScope inner(defaulting);
            CurrentReadPolicy().ReportFault("Fatal Error", DString("first"));
            CurrentReadPolicy().ReportFault("Fatal Error", DString("second"));
        }
        CurrentReadPolicy().ReportFault("Fatal Error", DString("third"));
    }
    EXPECT_EQ(defaulting.GetFaultCount(), 2u);
    EXPECT_EQ(defaulting.GetFirstFault(), "first");
    EXPECT_FALSE(defaulting.HasFailed());
    EXPECT_EQ(failing.GetFaultCount(), 1u);
    EXPECT_TRUE(failing.HasFailed());
    EXPECT_EQ(CurrentReadPolicy().GetOnFault(), ReadPolicy::OnFault::kEndProgram);
}

TEST(ReadPolicy, RefusedClassesFailTheReadUnderEveryPolicy) {
    struct OnlyRoots : ReadPolicy {
        OnlyRoots() : ReadPolicy(OnFault::kUseDefault) {}
        bool AcceptsClass(const ClassInfo& cls) const override {
            return cls.GetParent() == nullptr;
        }
    } policy;
    const ClassInfo& marker = *CClassThatCanNotBeConstructedOrDerivedFrom::SGetClassInfo();
    EXPECT_TRUE(policy.AcceptsClass(*CObject::SGetClassInfo()));
    EXPECT_FALSE(policy.AcceptsClass(marker));
    policy.RefuseClass(marker);
    EXPECT_TRUE(policy.HasFailed());
    EXPECT_NE(policy.GetFirstFault().Find("CClassThatCanNotBeConstructedOrDerivedFrom"), -1);
    EXPECT_TRUE(ReadPolicy().AcceptsClass(marker));
}
