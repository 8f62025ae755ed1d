/*
 * Checks how a prop's place changes once it has a movement plug-in, and how that plug-in tracks a
 * target prop. Velocity, position, path distance and target are set through the prop or the free
 * functions, then read back after an update, a clone or the death of the target.
 */
#include "props/plugins/movement_plugin.h"

#include <gtest/gtest.h>

#include <memory>

#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "support/props/prop_fixtures.h"

namespace {

class MovementPluginTest : public testing::Test {
protected:
    void SetUp() override { RegisterPropPlugins(); }
};

TEST_F(MovementPluginTest, APropMovesByItsVelocityFromItsInitialPlace) {
    CTestLogProp prop;
    prop.SetPositionInt({10, 20});
    EXPECT_EQ(GetPropMovementPlugin(prop), nullptr);
    // Updated while it carries no plug-in, then given one: from then on the plug-in runs.
    prop.Update(0.5f);
    FPoint at;
    prop.GetCurrentPosition(at);
    EXPECT_EQ(at.x, 10.0f);
    prop.SetVelocity({10, 0});
    ASSERT_NE(GetPropMovementPlugin(prop), nullptr);
    // Half a second at 10 per second adds 5 to the initial x of 10, giving 15, while y stays at
    // 20.
    prop.Update(0.5f);
    prop.GetCurrentPosition(at);
    EXPECT_EQ(at.x, 15.0f);
    EXPECT_EQ(at.y, 20.0f);
    FPoint velocity;
    prop.GetVelocity(velocity);
    EXPECT_EQ(velocity.x, 10.0f);

    // Stopping ends the motion but keeps the place reached, so another half second leaves x at 15.
    prop.StopMoving();
    prop.Update(0.5f);
    prop.GetCurrentPosition(at);
    EXPECT_EQ(at.x, 15.0f);
}

TEST_F(MovementPluginTest, ADistanceAlongAPathAloneLeavesThePropAtTheOrigin) {
    CTestLogProp prop;
    prop.SetPositionInt({10, 20});
    EXPECT_EQ(GetPropDistanceAlongPath(prop), 0.0f);
    // In contrast to setting a velocity, this does not carry over the initial place: the current
    // position turns from (10, 20) to the origin.
    SetPropDistanceAlongPath(prop, 12.5f);
    EXPECT_EQ(GetPropDistanceAlongPath(prop), 12.5f);
    FPoint at;
    prop.GetCurrentPosition(at);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
}

TEST_F(MovementPluginTest, ACloneCarriesItsMovementAndATargetIsForgottenWhenItDies) {
    CTestLogProp prop;
    SetPropMovementPosition(prop, {3.5f, 4.5f});
    std::unique_ptr<CObject> copy = prop.Clone();
    FPoint at;
    static_cast<CProp&>(*copy).GetCurrentPosition(at);
    EXPECT_EQ(at.x, 3.5f);
    EXPECT_EQ(at.y, 4.5f);

    auto target = std::make_unique<CTestLogProp>();
    SetPropTarget(prop, target.get());
    SetPropTarget(static_cast<CProp&>(*copy), target.get());
    EXPECT_EQ(GetPropTarget(prop), target.get());
    // The prop and its clone each hold one pointer to the target, so two are counted, and both
    // must read null once it is deleted.
    EXPECT_EQ(CountTargetPointersTo(*target), 2u);
    target.reset();
    EXPECT_EQ(GetPropTarget(prop), nullptr);
    EXPECT_EQ(GetPropTarget(static_cast<CProp&>(*copy)), nullptr);
    EXPECT_EQ(CountTargetPointersTo(prop), 0u);
}

}  // namespace
