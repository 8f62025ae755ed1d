#include <gtest/gtest.h>

#include "props/prop.h"
#include "support/props/prop_fixtures.h"

class PropTest : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterPropsForTests(); }
};

TEST_F(PropTest, WithoutMovementTheInitialPositionIsCurrentAndVelocityIsZero) {
    CProp prop;
    prop.ResetToDefaults();
    FPoint current;
    FPoint velocity{1, 1};
    prop.GetCurrentPosition(current);
    prop.GetVelocity(velocity);
    EXPECT_EQ(current, (FPoint{400, 300}));
    EXPECT_EQ(velocity, (FPoint{0, 0}));
}

TEST_F(PropTest, SetPositionRoundsHalvesToEvenAndKeepsTheFloats) {
    const std::pair<FPoint, IPoint> cases[] = {
        {{10.6f, 20.4f}, {11, 20}}, {{10.5f, 11.5f}, {10, 12}}, {{-2.5f, -0.4f}, {-2, 0}}};
    for (auto [given, rounded] : cases) {
        CProp prop;
        prop.SetPosition(given);
        FPoint stored;
        prop.GetPositionF(stored);
        EXPECT_EQ(*prop.GetPositionInt(), rounded) << given.x;
        EXPECT_EQ(stored, given);
    }
}

TEST_F(PropTest, SelectionLastsTwoUpdateStepsUnlessMarkedAgain) {
    CProp prop;
    prop.MarkSelected();
    prop.TickSelection();
    EXPECT_TRUE(prop.IsSelected());
    prop.TickSelection();
    EXPECT_FALSE(prop.IsSelected());
    prop.TickSelection();
    EXPECT_FALSE(prop.IsSelected());
}

TEST_F(PropTest, AnOffScreenPropIsPickedAtItsClampedIcon) {
    fixtures::PropTestScreen screen;
    CProp prop;
    prop.SetPositionInt(IPoint{5, 300});
    EXPECT_TRUE(prop.HitTestEditorPoint(IPoint{24, 300}));
    EXPECT_TRUE(prop.HitTestEditorPoint(IPoint{49, 300}));
    EXPECT_FALSE(prop.HitTestEditorPoint(IPoint{50, 300}));
    EXPECT_FALSE(prop.HitTestEditorPoint(IPoint{5, 330}));
    // The marquee box is 40 pixels wide around the clamped point, with open bounds.
    EXPECT_TRUE(prop.IntersectsEditorRect(IRect{43, 0, 100, 600}));
    EXPECT_FALSE(prop.IntersectsEditorRect(IRect{44, 0, 100, 600}));
}

TEST_F(PropTest, MarkingAndLayerTransferAreIndependentFlags) {
    CProp prop;
    EXPECT_TRUE(prop.CanBeDeleted());
    prop.RequestLayerTransfer();
    EXPECT_FALSE(prop.IsMarkedForDeletion());
    prop.MarkForDeletion();
    EXPECT_TRUE(prop.IsMarkedForDeletion());
    EXPECT_TRUE(prop.IsLayerTransferRequested());
}

TEST_F(PropTest, ReadsAndClonesItsNameAndPosition) {
    auto prop = fixtures::ReadPropObjectText("CProp\n{\nName=Lamp\nInitial Position=12, 34\n}\n");
    ASSERT_NE(prop, nullptr);
    std::unique_ptr<CObject> copy = prop->Clone();
    ASSERT_NE(copy, nullptr);
    const auto& cloned = static_cast<const CProp&>(*copy);
    EXPECT_EQ(cloned.GetName(), "Lamp");
    EXPECT_EQ(*cloned.GetPositionInt(), (IPoint{12, 34}));
}
