/*
 * Tests the stack of shown layouts: the order in which input, updates and drawing reach them, who
 * owns a shown layout, and what happens when entries come and go. Layouts are first added to the
 * shared library, then pushed as clones or shown directly with Goto. A layout with a background
 * layer acts as a base that keeps input from the layouts below it. The log of the test props
 * records the order of calls, so tests clear it after their preparations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/messages/message.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/playfield_stack_statements.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// A pop from inside a layout's update, as a script statement would do it.
class CTestPopProp : public CTestLogProp {
public:
    void Update(float dt) override {
        // The base class logs first, so "update P" comes before the "hidden" entries that the pop
        // causes.
        CTestLogProp::Update(dt);
        GetPlayfieldStack().Pop();
    }
};

}  // namespace

class PlayfieldStackTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        m_Game = Add("Game", fixtures::LayoutText("Game", "Background:G"));
        m_Menu = Add("Menus/Menu", fixtures::LayoutText("", "Buttons:M"));
        m_Dialog = Add("Dialog", fixtures::LayoutText("Dialog", "background:D"));
        fixtures::PropLog().clear();
    }
    // The stack outlives the test, so it is emptied here, while m_Screen still exists.
    void TearDown() override { GetPlayfieldStack().Clear(); }

    uint32_t Add(const char* name, const std::string& text) {
        auto layout = fixtures::ReadAsLayout(text);
        EXPECT_NE(layout, nullptr) << name;
        const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), name);
        EXPECT_GE(index, 0) << name;
        return static_cast<uint32_t>(index);
    }
    static uint32_t IndexOf(const char* name) {
        return static_cast<uint32_t>(GetPlayfieldLayoutLibrary().Find(name));
    }

    CPlayfieldStack& Stack() { return GetPlayfieldStack(); }
    fixtures::PropTestScreen m_Screen;
    uint32_t m_Game = 0;
    uint32_t m_Menu = 0;
    uint32_t m_Dialog = 0;
};

TEST_F(PlayfieldStackTest, InputGoesTopDownAndUpdatesBottomUpToTheBase) {
    ASSERT_TRUE(Stack().Push(IndexOf("Game")));
    ASSERT_TRUE(Stack().Push(IndexOf("Menus/Menu")));
    // Pushing Menu hides the layout that was on top, even though Game goes on getting input and
    // updates below it.
    EXPECT_EQ(fixtures::PropLog(), Log{"hidden G"});
    fixtures::PropLog().clear();
    // Menu has no background layer, so input passes through it to Game. Updates run the other way,
    // and a layout finishes both its scripts and its updates before the next one starts.
    Stack().HandleInput(CMessage(0));
    Stack().Update(0.1f);
    EXPECT_EQ(fixtures::PropLog(),
              (Log{"input M", "input G", "script G", "update G", "script M", "update M"}));

    // Dialog's layer is spelled "background" in lower case and still makes it the base, so neither
    // M nor G sees the input.
    ASSERT_TRUE(Stack().Push(IndexOf("Dialog")));
    fixtures::PropLog().clear();
    Stack().HandleInput(CMessage(0));
    EXPECT_EQ(fixtures::PropLog(), (Log{"input D"}));
    EXPECT_EQ(Stack().GetBaseLayoutIndex(), static_cast<int32_t>(IndexOf("Dialog")));
}

TEST_F(PlayfieldStackTest, DrawingStartsAtTheCapturedBackground) {
    ASSERT_TRUE(Stack().PushByName("Game"));
    ASSERT_TRUE(Stack().PushByName("Dialog"));
    fixtures::PropLog().clear();
    const Log drawBoth{"draw G", "draw D"};
    // Game lies below the base but is still drawn until Dialog's background has been captured. The
    // third draw then needs no prop at all, because the picture already holds both layouts.
    Stack().Draw();
    EXPECT_EQ(fixtures::PropLog(), drawBoth);
    fixtures::PropLog().clear();
    Stack().Draw();
    EXPECT_EQ(fixtures::PropLog(), drawBoth);  // captured at the end of this draw
    fixtures::PropLog().clear();
    Stack().Draw();
    EXPECT_EQ(fixtures::PropLog(), Log{});
    EXPECT_NE(m_Screen.Screen().GetBackgroundFrame(), nullptr);
}

TEST_F(PlayfieldStackTest, PushedLayoutsAreClonesThatThePopFreesLater) {
    ASSERT_TRUE(Stack().PushByName("Game"));
    CPlayfieldLayout* library = GetPlayfieldLayoutByName("Game");
    CPlayfieldLayout* shown = Stack().GetTopLayout();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, library);
    // Moving the clone's prop must leave the library's prop at 400, 300, or the change would show
    // up in later pushes.
    shown->FindPropByName("G")->SetPositionInt(IPoint{1, 2});
    EXPECT_EQ(*library->FindPropByName("G")->GetPositionInt(), (IPoint{400, 300}));

    // Handling input makes the layout current, and it stays current after the call. That sets up
    // the pointer which must be cleared when the clone is freed.
    Stack().HandleInput(CMessage(0));
    EXPECT_EQ(GetCurrentPlayfieldLayout(), shown);
    Stack().Pop();
    EXPECT_EQ(Stack().GetTopLayout(), nullptr);
    // The popped clone is freed at the next update, and the current layout does not dangle.
    Stack().Update(0.1f);
    EXPECT_EQ(GetCurrentPlayfieldLayout(), nullptr);
}

TEST_F(PlayfieldStackTest, GotoShowsTheLibrarysOwnLayoutAndPopKeepsIt) {
    ASSERT_TRUE(Stack().Goto(IndexOf("Game")));
    EXPECT_EQ(Stack().GetTopLayout(), GetPlayfieldLayoutByName("Game"));
    // Goto put the library's own layout on the stack, so the update after this pop must not free
    // it as it would a clone.
    Stack().Pop();
    Stack().Update(0.1f);
    EXPECT_NE(GetPlayfieldLayoutByName("Game")->FindPropByName("G"), nullptr);
    ASSERT_TRUE(Stack().PushByName("Game"));
    EXPECT_NE(Stack().GetTopLayout(), GetPlayfieldLayoutByName("Game"));
}

TEST_F(PlayfieldStackTest, AnUnknownLayoutPushesNothingAndKeepsTheScreen) {
    ASSERT_TRUE(Stack().PushByName("Game"));
    fixtures::PropLog().clear();
    EXPECT_FALSE(Stack().Push(999));
    EXPECT_FALSE(Stack().PushByName("Missing"));
    // Goto replaces what is shown, so it has to reject a bad index before it touches the stack.
    // Game would otherwise be gone.
    EXPECT_FALSE(Stack().Goto(999));
    EXPECT_EQ(Stack().GetEntryCount(), 1u);
    EXPECT_TRUE(Stack().IsOnStack(IndexOf("Game")));
    EXPECT_EQ(fixtures::PropLog(), Log{});  // the shown screen was never hidden
}

TEST_F(PlayfieldStackTest, APopDuringUpdateResumesWithoutUpdatingTwice) {
    ASSERT_TRUE(Stack().PushByName("Game"));
    ASSERT_TRUE(Stack().PushByName("Menus/Menu"));
    CPlayfieldLayer* buttons = Stack().GetTopLayout()->FindLayer("Buttons");
    auto popper = std::make_unique<CTestPopProp>();
    popper->SetName("P");
    // The popper joins the pushed clone, so the library's Menu stays as it was.
    buttons->AddProp(std::move(popper));
    fixtures::PropLog().clear();
    Stack().Update(0.1f);
    // P pops its own layout in the middle of the update. G appears once for each pass, so the loop
    // does not start again from the bottom after the stack has shrunk.
    EXPECT_EQ(fixtures::PropLog(), (Log{"script G", "update G", "script M", "script P", "update M",
                                        "update P", "hidden M", "hidden P"}));
    EXPECT_EQ(Stack().GetEntryCount(), 1u);
}

TEST_F(PlayfieldStackTest, APushDuringUpdateIsUpdatedInTheSamePass) {
    ASSERT_TRUE(Stack().PushByName("Menus/Menu"));
    auto* pusher = static_cast<CTestLogProp*>(Stack().GetTopLayout()->FindPropByName("M"));
    pusher->m_AddsProp = true;  // its first update adds "M+" to its own layer
    CPlayfieldLayer* layer = Stack().GetTopLayout()->GetLayer(0);
    auto statement = std::make_unique<CStatementPushPlayfieldLayout>();
    statement->SetPlayfield(IndexOf("Menus/Menu"));
    Stack().Update(0.1f);
    EXPECT_EQ(layer->GetPropCount(), 2u);
    fixtures::PropLog().clear();
    // Runs between two updates and hides the layout on top, including the M+ it gained. The new
    // entry is cloned from the library and has no M+, so the next pass logs two props for the
    // lower entry and one for the upper.
    CStatement::ExecuteImmediately(statement.get(), nullptr, 0);
    EXPECT_EQ(Stack().GetEntryCount(), 2u);
    EXPECT_EQ(fixtures::PropLog(), (Log{"hidden M", "hidden M+"}));
    fixtures::PropLog().clear();
    Stack().Update(0.1f);
    EXPECT_EQ(fixtures::PropLog(),
              (Log{"script M", "script M+", "update M", "update M+", "script M", "update M"}));
}

TEST_F(PlayfieldStackTest, PopEverythingEmptiesTheStack) {
    ASSERT_TRUE(Stack().PushByName("Game"));
    ASSERT_TRUE(Stack().PushByName("Menus/Menu"));
    CStatementPopPlayfieldLayout pop;
    pop.SetPopEverything(true);
    // A single statement removes both entries. Update and Draw must then cope with an empty stack,
    // for which the base index is -1.
    CStatement::ExecuteImmediately(&pop, nullptr, 0);
    EXPECT_EQ(Stack().GetEntryCount(), 0u);
    fixtures::PropLog().clear();
    Stack().Update(0.1f);
    Stack().Draw();
    EXPECT_EQ(fixtures::PropLog(), Log{});
    EXPECT_EQ(Stack().GetBaseLayoutIndex(), -1);
}

TEST_F(PlayfieldStackTest, MarkedPropsAreDeletedInTheDeletionPass) {
    ASSERT_TRUE(Stack().PushByName("Game"));
    CProp* g = Stack().GetTopLayout()->FindPropByName("G");
    g->MarkForDeletion();
    // Marking alone does not free the prop; this pass does. The pointer g must not be used
    // afterwards, so the check searches by name.
    Stack().DeleteMarkedProps();
    EXPECT_EQ(Stack().GetTopLayout()->FindPropByName("G"), nullptr);
}

TEST_F(PlayfieldStackTest, TheDisplayNameFallsBackToTheFileName) {
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    DString name;
    EXPECT_TRUE(library.GetDisplayName(IndexOf("Menus/Menu"), name));
    EXPECT_EQ(name, "Menu");
    EXPECT_TRUE(library.GetDisplayName(IndexOf("Game"), name));
    EXPECT_EQ(name, "Game");
    // The count is the first index out of range. The call returns false but still fills in the
    // name, so a caller that ignores the result shows "{BAD INDEX}" and not the name from the call
    // before.
    EXPECT_FALSE(library.GetDisplayName(library.GetCount(), name));
    EXPECT_EQ(name, "{BAD INDEX}");
    EXPECT_EQ(library.IndexOf(GetPlayfieldLayoutByName("Dialog")),
              static_cast<int32_t>(IndexOf("Dialog")));
}
