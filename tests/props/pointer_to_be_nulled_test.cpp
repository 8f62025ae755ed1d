/*
 * Checks the pointers that turn null when the prop they point to is deleted. A pointer registers
 * itself in a list kept on its target, with separate lists for prop pointers and target pointers,
 * and the tests follow that registration through deletion, retargeting, the pointer's own death
 * and cloning.
 */
#include <gtest/gtest.h>

#include <memory>

#include "objects/properties/object_property.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"
#include "support/props/prop_fixtures.h"

class PointerToBeNulledTest : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterPropsForTests(); }
};

TEST_F(PointerToBeNulledTest, DeletingTheTargetNullsEveryPointerOfBothKinds) {
    auto prop = std::make_unique<CProp>();
    PropPointer first(prop.get());
    PropPointer second(prop.get());
    TargetPointer target(prop.get());
    EXPECT_EQ(first.Get(), prop.get());
    prop.reset();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(target.Get(), nullptr);
}

TEST_F(PointerToBeNulledTest, ResettingMovesTheRegistrationToTheNewTarget) {
    auto a = std::make_unique<CProp>();
    auto b = std::make_unique<CProp>();
    PropPointer pointer(a.get());
    pointer.Set(b.get());
    const auto* listOfA = static_cast<CBasePointerToBeNulledArray*>(
        GetPointerToBeNulledArrayProperty().GetDynamicObject(*a));
    const auto* listOfB = static_cast<CBasePointerToBeNulledArray*>(
        GetPointerToBeNulledArrayProperty().GetDynamicObject(*b));
    ASSERT_NE(listOfA, nullptr);
    ASSERT_NE(listOfB, nullptr);
    // The old target must forget the pointer. Otherwise deleting a, as happens below, would null a
    // pointer that now belongs to b.
    EXPECT_FALSE(listOfA->Contains(&pointer));
    EXPECT_TRUE(listOfB->Contains(&pointer));
    a.reset();
    EXPECT_EQ(pointer.Get(), b.get());
}

TEST_F(PointerToBeNulledTest, APointerThatDiesFirstLeavesTheTargetsList) {
    CProp target;
    {
        TargetPointer pointer(&target);
        // A target pointer does not enter the other kind's list, which is not even created here.
        EXPECT_EQ(GetPointerToBeNulledArrayProperty().GetDynamicObject(target), nullptr);
    }
    const auto* list = static_cast<CBasePointerToBeNulledArray*>(
        GetTargetPointerToBeNulledArrayProperty().GetDynamicObject(target));
    // The list stays on the target after its last pointer has gone, so an empty list and no list
    // are both normal states.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(PointerToBeNulledTest, ACloneOfATargetCarriesNoRegistration) {
    CProp target;
    PropPointer pointer(&target);
    std::unique_ptr<CObject> copy = target.Clone();
    ASSERT_NE(copy, nullptr);
    // If the clone had taken over the registration, its destruction would null a pointer that
    // still refers to the living original.
    copy.reset();
    EXPECT_EQ(pointer.Get(), &target);
}
