/*
 * Checks that a group and its members keep pointing at each other while they are read from text,
 * copied into a pushed layout, moved between groups or deleted. The link has two sides, the
 * group's member list and the member's own group, and the tests read both after a change. Moving a
 * group or giving it a velocity must carry over to its members, once each. Some tests read a
 * layout written by hand, and the others build groups and props directly on the stack or heap.
 */
#include "props/groups/prop_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "support/props/prop_fixtures.h"
#include "support/props/script_text.h"

namespace {

// A group written before its three members, each member pointing back at it; the members'
// lines carry no count, so the list grows as it is read.
std::string GroupLayout() {
    using fixtures::PropText;
    // Object ids tie the text together: the group lists 2, 3 and 4 before those objects exist, so
    // the links can be complete only once the whole layout is read.
    return fixtures::LayoutOfLayers(
        "Grouped",
        {fixtures::LayerText(
            "Game",
            {PropText("CPropGroup",
                      "Object ID=1\nName=G\nInitial Position=50, 50\n"
                      "Group Members=Array\n{\nGroup Member=2\nGroup Member=3\n"
                      "Group Member=4\n}\n"),
             PropText("CProp", "Object ID=2\nName=A\nInitial Position=10, 20\nMember Of Group=1\n"),
             PropText("CProp", "Object ID=3\nName=B\nInitial Position=30, 40\nMember Of Group=1\n"),
             PropText("CProp",
                      "Object ID=4\nName=C\nInitial Position=70, 80\nMember Of Group=1\n")})});
}

FPoint CurrentOf(const CProp& prop) {
    FPoint at;
    prop.GetCurrentPosition(at);
    return at;
}

}  // namespace

class PropGroupTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Sets the group's position to its current one plus an offset, since the group passes on the
    // difference to its members and not its own place.
    static void Move(CPropGroup& group, FPoint by) {
        const FPoint at = CurrentOf(group);
        group.SetCurrentPosition({at.x + by.x, at.y + by.y});
    }
};

TEST_F(PropGroupTest, AHandWrittenGroupKnowsItsMembersAndTheyKnowIt) {
    auto layout = fixtures::ReadAsLayout(GroupLayout());
    ASSERT_NE(layout, nullptr);
    auto* group = static_cast<CPropGroup*>(layout->FindPropByName("G"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMemberCount(), 3u);
    const char* names[] = {"A", "B", "C"};
    for (uint32_t i = 0; i < 3; ++i) {
        CProp* member = layout->FindPropByName(names[i]);
        // The order of the list must follow the order of the ids in the text, so index 0 is A.
        EXPECT_EQ(group->GetMember(i), member) << names[i];
        EXPECT_EQ(GetPropGroup(*member), group) << names[i];
        EXPECT_TRUE(member->UsesObjectIds());
    }
}

TEST_F(PropGroupTest, APushedLayoutsGroupMovesThePushedPropsNotTheLibrarys) {
    auto layout = fixtures::ReadAsLayout(GroupLayout());
    ASSERT_NE(layout, nullptr);
    // Kept before the move, because the library owns the layout afterwards and the test still has
    // to look at it.
    CPlayfieldLayout* library = layout.get();
    const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Grouped");
    ASSERT_TRUE(GetPlayfieldStack().Push(static_cast<uint32_t>(index)));
    CPlayfieldLayout* pushed = GetPlayfieldStack().GetTopLayout();
    // Pushing works on a copy. The copy's group must point at the copied members; if it still held
    // the library's, the moves below would shift the original layout.
    ASSERT_NE(pushed, library);

    auto* group = static_cast<CPropGroup*>(pushed->FindPropByName("G"));
    ASSERT_NE(group, nullptr);
    Move(*group, {10, 0});
    EXPECT_EQ(CurrentOf(*pushed->FindPropByName("A")), (FPoint{20, 20}));
    EXPECT_EQ(CurrentOf(*pushed->FindPropByName("C")), (FPoint{80, 80}));
    EXPECT_EQ(CurrentOf(*library->FindPropByName("A")), (FPoint{10, 20}));
    EXPECT_EQ(CurrentOf(*library->FindPropByName("C")), (FPoint{70, 80}));

    // B stood at (30, 40), moved to (40, 40) with the group, and one second at 5 downwards gives
    // 45. A result of 50 would mean that it was moved twice, once by the group and once by its own
    // velocity.
    group->SetVelocity({0, 5});
    GetPlayfieldStack().Update(1.0f);
    EXPECT_EQ(CurrentOf(*pushed->FindPropByName("B")), (FPoint{40, 45}));
    EXPECT_EQ(CurrentOf(*library->FindPropByName("B")), (FPoint{30, 40}));
}

TEST_F(PropGroupTest, JoiningAGroupLeavesTheOldOne) {
    CPropGroup first;
    CPropGroup second;
    CProp member;
    first.AddMember(&member);
    // Adding the same member again and adding the group to itself must both change nothing, so the
    // count stays at 1.
    first.AddMember(&member);
    first.AddMember(&first);
    EXPECT_EQ(first.GetMemberCount(), 1u);
    EXPECT_EQ(GetPropGroup(member), &first);

    second.AddMember(&member);
    EXPECT_EQ(first.GetMemberCount(), 0u);
    EXPECT_EQ(second.GetMemberCount(), 1u);
    EXPECT_EQ(GetPropGroup(member), &second);

    // Removal undoes both sides of the link and also the member's use of object ids, which it
    // needed only while in a group.
    second.RemoveMember(&member);
    EXPECT_EQ(second.GetMemberCount(), 0u);
    EXPECT_EQ(GetPropGroup(member), nullptr);
    EXPECT_FALSE(member.UsesObjectIds());
}

TEST_F(PropGroupTest, GroupsThatHoldEachOtherMoveOnceEach) {
    CPropGroup outer;
    CPropGroup inner;
    CProp leaf;
    leaf.SetPositionInt({5, 5});
    outer.AddMember(&inner);
    inner.AddMember(&leaf);
    // The outer group joins the inner one, which closes the circle.
    inner.AddMember(&outer);
    ASSERT_EQ(GetPropGroup(outer), &inner);
    Move(outer, {3, 4});
    // Groups start at the default (400, 300), so one move by (3, 4) gives (403, 304). A second
    // pass round the circle would show as (406, 308).
    EXPECT_EQ(CurrentOf(outer), (FPoint{403, 304}));
    EXPECT_EQ(CurrentOf(inner), (FPoint{403, 304}));
    EXPECT_EQ(CurrentOf(leaf), (FPoint{8, 9}));
    outer.SetVelocity({1, 0});
    FPoint velocity;
    // The velocity reaches the leaf two levels down, through the inner group.
    leaf.GetVelocity(velocity);
    EXPECT_EQ(velocity, (FPoint{1, 0}));
}

TEST_F(PropGroupTest, DeletingEitherSideLeavesNothingDangling) {
    auto group = std::make_unique<CPropGroup>();
    auto gone = std::make_unique<CProp>();
    CProp stays;
    group->AddMember(gone.get());
    group->AddMember(&stays);
    gone.reset();
    // A deleted member leaves a null in its slot; the list does not close up, or index 0 would now
    // be the other prop. Moving the group must therefore step over null slots.
    EXPECT_EQ(group->GetMember(0), nullptr);
    Move(*group, {1, 1});
    EXPECT_EQ(CurrentOf(stays), (FPoint{401, 301}));

    group.reset();
    EXPECT_EQ(GetPropGroup(stays), nullptr);
}
