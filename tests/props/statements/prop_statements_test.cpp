/*
 * Runs prop statements and expressions, read from their script text, against small layouts on the
 * shared playfield stack. A test pushes a layout of one layer, finds its props by name or by
 * index, executes a statement once for an owner and then looks at the props' targets, positions,
 * velocities or marks. The layout has to be pushed and the stack updated before a statement can
 * find props by name. The last tests cover what happens without an owner, a layer, a target or a
 * path.
 */
#include "props/statements/prop_statements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/messages/message.h"
#include "props/paths/move_path.h"
#include "props/playfield_stack.h"
#include "props/plugins/movement_plugin.h"
#include "props/plugins/prop_plugins.h"
#include "props/statements/prop_expressions.h"
#include "script/expression_value.h"
#include "script/script.h"
#include "script/script_property.h"
#include "support/props/prop_fixtures.h"
#include "support/props/script_text.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
using fixtures::PropText;

// The position is the initial one, as text; props that don't give it all stand at 0, 0.
std::string Named(const char* cls, const char* name, const char* position = "0, 0") {
    return PropText(cls, std::string("Name=") + name + "\nInitial Position=" + position + "\n");
}

// Reads the statement or expression from its text.
template <typename T>
std::unique_ptr<T> Read(const std::string& text) {
    // T has to be the class named on the first line of the text, or a base of it; for another
    // class the cast gives null.
    std::unique_ptr<CObject> object = fixtures::ReadPropObjectText(text);
    EXPECT_NE(object, nullptr) << text;
    return std::unique_ptr<T>(dynamic_cast<T*>(object.release()));
}

}  // namespace

class PropStatementsTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
    }
    // The stack is shared by the whole program, so a layout left on it would still be found by
    // name in the next test.
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Pushes a layout of one layer and answers it.
    CPlayfieldLayout* Push(std::initializer_list<std::string_view> props) {
        auto layout = fixtures::ReadAsLayout(
            fixtures::LayoutOfLayers("Scene", {fixtures::LayerText("Game", props)}));
        EXPECT_NE(layout, nullptr);
        // The library takes over the layout here, and the stack is given its index. The pointer
        // answered below is therefore borrowed, and callers must not delete it.
        const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Scene");
        EXPECT_TRUE(GetPlayfieldStack().Push(static_cast<uint32_t>(index)));
        // The stack's first pass makes the pushed layout the current one.
        GetPlayfieldStack().Update(0);
        return GetPlayfieldStack().GetTopLayout();
    }
    // Answers null when no prop has the name.
    CProp* Find(const char* name) { return GetPlayfieldStack().FindPropByName(name); }

    // One execution for the owner, as a state would run it; answers whether it completed.
    static bool Run(CStatement& statement, CProp* owner, float dt = kStep) {
        ScriptContext context;
        context.owner = owner;
        context.dt = dt;
        // Completion is the preset: a statement that needs more frames has to clear the flag, and
        // one that returns early for lack of an owner or target counts as complete.
        context.done = true;
        statement.Execute(context);
        return context.done;
    }

    fixtures::PropTestScreen m_Screen;
};

TEST_F(PropStatementsTest, SpawnPlacesTheCopyAtTheOwnerAndRestartsItsScript) {
    CPlayfieldLayout* layout = Push({Named("CProp", "Spawner", "40, 50")});
    CProp* spawner = Find("Spawner");
    // Moves the owner away from its initial 40, 50, so that the check below tells the current
    // position from the initial one.
    spawner->SetCurrentPosition({41.5f, 52.25f});
    auto spawn = Read<CStatementSpawnObject>(
        "CStatementSpawnObject\n{\nHow to Position=Executing Object's Position\n"
        "Object to Spawn=CProp\n{\nName=Egg\n" +
        fixtures::OneStateScript({"CStatementWait\n{\n}"}) + "}\n}\n");
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(Run(*spawn, spawner));
    CProp* egg = layout->FindPropByName("Egg");
    ASSERT_NE(egg, nullptr);
    FPoint at;
    egg->GetCurrentPosition(at);
    EXPECT_EQ(at, (FPoint{41.5f, 52.25f}));
    // The whole-number position is rounded, not cut off: 41.5 becomes 42 and 52.25 becomes 52.
    EXPECT_EQ(*egg->GetPositionInt(), (IPoint{42, 52}));
    ASSERT_NE(GetPropScript(egg), nullptr);
    EXPECT_EQ(GetPropScript(egg)->GetActiveStateIndex(), 0u);
}

TEST_F(PropStatementsTest, DeleteNamedObjectMarksEveryPropOfTheName) {
    CPlayfieldLayout* layout = Push({Named("CProp", "Coin"), Named("CProp", "Coin"),
                                     Named("CProp", "coin"), Named("CProp", "Coin")});
    // Names are compared with their case, so "coin" at index 2 is spared. No owner is needed, as
    // the props are looked up in the layout.
    auto remove = Read<CStatementDeleteNamedObject>(
        "CStatementDeleteNamedObject\n{\nName To Delete=Coin\n}\n");
    EXPECT_TRUE(Run(*remove, nullptr));
    const CPlayfieldLayer& layer = *layout->GetLayer(0);
    const bool marked[] = {true, true, false, true};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(layer.GetProp(i)->IsMarkedForDeletion(), marked[i]) << i;

    auto counting = Read<CExpressionNumberOfPropsWithName>(
        "CExpressionNumberOfPropsWithName\n{\nProp Name To Count=Coin\n}\n");
    CExpressionValue value;
    ScriptContext context;
    counting->Evaluate(context, value);
    // Marking does not take a prop out of its layer: the three marked ones are still there and
    // still counted, while "coin" is not.
    EXPECT_EQ(value.GetInt(), 3);
}

TEST_F(PropStatementsTest, AHiddenPropRunsOnButIsNeitherDrawnNorHandedInput) {
    CPlayfieldLayout* layout = Push({Named("CTestLogProp", "Perch"), Named("CTestLogProp", "Perch"),
                                     Named("CTestLogProp", "Board")});
    CPlayfieldLayer& layer = *layout->GetLayer(0);
    // Sends one round of input, update and draw through the layer and answers a copy of the log,
    // so clearing the log for a later round leaves earlier results alone.
    const auto passes = [&] {
        fixtures::PropLog().clear();
        layer.HandleInput(CMouseDownMessage(0, kMouseLeft, IntPoint{0, 0}));
        layer.Update(kStep);
        layer.Draw();
        return fixtures::PropLog();
    };
    auto hide =
        Read<CStatementSetPropShown>("CStatementSetPropShown\n{\nProp Name=Perch\nShown=0\n}\n");
    // The log is cleared once for both runs of the statement, so a size that stays at 2 shows that
    // the second run drew nothing.
    fixtures::PropLog().clear();
    EXPECT_TRUE(Run(*hide, nullptr));
    // Each marks where it stood (the marking draws the prop), once: hiding again changes nothing.
    EXPECT_EQ(fixtures::PropLog(), (std::vector<std::string>{"draw Perch", "draw Perch"}));
    EXPECT_TRUE(Run(*hide, nullptr));
    EXPECT_EQ(fixtures::PropLog().size(), 2u);
    EXPECT_TRUE(layer.GetProp(0)->IsHidden() && layer.GetProp(1)->IsHidden());
    EXPECT_FALSE(layer.GetProp(2)->IsHidden());
    EXPECT_EQ(passes(), (std::vector<std::string>{"input Board", "update Perch", "update Perch",
                                                  "update Board", "draw Board"}));

    // The text leaves out "Shown", which then defaults to showing the props.
    auto show = Read<CStatementSetPropShown>("CStatementSetPropShown\n{\nProp Name=Perch\n}\n");
    EXPECT_TRUE(Run(*show, nullptr));
    EXPECT_EQ(passes(), (std::vector<std::string>{"input Perch", "input Perch", "input Board",
                                                  "update Perch", "update Perch", "update Board",
                                                  "draw Perch", "draw Perch", "draw Board"}));
}

TEST_F(PropStatementsTest, SelectingATargetCanSkipTargetedOnes) {
    Push({Named("CProp", "Hunter"), Named("CProp", "Rival"), Named("CProp", "Prey"),
          Named("CProp", "Prey")});
    CProp* hunter = Find("Hunter");
    CPlayfieldLayer& layer = *GetPlayfieldStack().GetTopLayout()->GetLayer(0);
    CProp* firstPrey = layer.GetProp(2);
    CProp* secondPrey = layer.GetProp(3);
    // The first "Prey" now has a pursuer, which matters to the second statement but not to the
    // first: that one takes the first match, targeted or not.
    SetPropTarget(*Find("Rival"), firstPrey);

    auto any =
        Read<CStatementSelectNamedTarget>("CStatementSelectNamedTarget\n{\nTarget Name=Prey\n}\n");
    Run(*any, hunter);
    EXPECT_EQ(GetPropTarget(*hunter), firstPrey);

    auto untargeted = Read<CStatementSelectNamedTarget>(
        "CStatementSelectNamedTarget\n{\nTarget Name=Prey\nChoose Untargeted Only=1\n}\n");
    // Drops the hunter's own target, leaving the rival as the one prop that keeps the first "Prey"
    // from being chosen.
    SetPropTarget(*hunter, nullptr);
    Run(*untargeted, hunter);
    EXPECT_EQ(GetPropTarget(*hunter), secondPrey);

    // "Rival" is on the layer, but with the game playfield left out of the search it isn't found,
    // and a search without a match keeps the old target.
    auto notSearching = Read<CStatementSelectNamedTarget>(
        "CStatementSelectNamedTarget\n{\nTarget Name=Rival\nSearch Game Playfield=0\n}\n");
    Run(*notSearching, hunter);
    EXPECT_EQ(GetPropTarget(*hunter), secondPrey);
}

TEST_F(PropStatementsTest, TheLastMovePathOfTheNameIsTakenFromItsStart) {
    Push({Named("CProp", "Walker"), Named("CPropMovePath", "Route"),
          Named("CPropMovePath", "Route")});
    CProp* walker = Find("Walker");
    // A distance left from an earlier path; selecting a path must set it back to 0, or the walker
    // would begin 33 along the new one.
    SetPropDistanceAlongPath(*walker, 33);
    auto select = Read<CStatementSelectNamedMovePath>(
        "CStatementSelectNamedMovePath\n{\nMove Path Name=Route\n}\n");
    Run(*select, walker);
    // The two paths have indexes 1 and 2. The later one wins, unlike the target selection, which
    // takes the first match.
    EXPECT_EQ(GetPropMovePath(*walker),
              GetPlayfieldStack().GetTopLayout()->GetLayer(0)->GetProp(2));
    EXPECT_EQ(GetPropDistanceAlongPath(*walker), 0.0f);
}

TEST_F(PropStatementsTest, MovingTowardsATargetWaitsUntilItIsWithinAFramesReach) {
    Push({Named("CProp", "Mover", "0, 0"), Named("CProp", "Goal", "100, 0")});
    CProp* mover = Find("Mover");
    SetPropTarget(*mover, Find("Goal"));
    auto move = Read<CStatementMoveTowardsTargetAtFixedSpeed>(
        "CStatementMoveTowardsTargetAtFixedSpeed\n{\nStop at End=1\n}\n");
    // Counts executions, including the one that completes. The mover covers 100 units in about 93
    // updates, a little over one unit a frame, and the statement completes once the rest is less
    // than that. The limit of 200 ends the loop if it never arrives.
    int frames = 1;
    for (; !Run(*move, mover) && frames < 200; ++frames)
        mover->Update(kStep);
    EXPECT_NEAR(frames, 94, 1);
    FPoint velocity;
    mover->GetVelocity(velocity);
    EXPECT_EQ(velocity, (FPoint{0, 0}));

    // Standing on the target: done at once, stopped.
    mover->SetCurrentPosition({100, 0});
    // A velocity that isn't zero, so that the zero read afterwards must come from the statement.
    // The distance is 0 here, which leaves no direction to move in.
    mover->SetVelocity({5, 5});
    EXPECT_TRUE(Run(*move, mover));
    mover->GetVelocity(velocity);
    EXPECT_EQ(velocity, (FPoint{0, 0}));
}

TEST_F(PropStatementsTest, TrackingHorizontallyCopiesOnlyTheTargetsX) {
    Push({Named("CProp", "Tracker", "5, 7"), Named("CProp", "Goal", "60, 90")});
    CProp* tracker = Find("Tracker");
    CProp* goal = Find("Goal");
    SetPropTarget(*tracker, goal);
    auto track = Read<CStatementTrackTargetForever>(
        "CStatementTrackTargetForever\n{\nTrack Type=Horizontally\n}\n");
    // The statement stays unfinished for as long as there is a target. It takes x = 60 from the
    // goal and keeps the tracker's own y = 7.
    EXPECT_FALSE(Run(*track, tracker));
    FPoint at;
    tracker->GetCurrentPosition(at);
    EXPECT_EQ(at, (FPoint{60, 7}));
    SetPropTarget(*tracker, nullptr);
    // Losing the target is what ends it.
    EXPECT_TRUE(Run(*track, tracker));
}

TEST_F(PropStatementsTest, WithoutAnOwnerOrALayoutNothingHappens) {
    CStatementSpawnObject spawn;
    CStatementDeleteMe deleteMe;
    CStatementSelectNextTargetInGroup next;
    CStatementMoveAlongMovePathAtFixedSpeed walk;
    CStatementMoveTowardsTargetAtFixedSpeed towards;
    CStatementStopMoving stop;
    CStatementDeleteNamedObject deleteNamed;
    CStatement* statements[] = {&spawn, &deleteMe, &next, &walk, &towards, &stop, &deleteNamed};
    // Nothing has been pushed yet, so these run with neither owner nor layout. The results are
    // ignored; what counts is that the calls return.
    for (CStatement* statement : statements)
        Run(*statement, nullptr);
    // A layout without layers takes no spawn.
    auto empty = fixtures::ReadAsLayout(fixtures::LayoutOfLayers("Empty", {}));
    // Pushed by hand because the fixture's helper builds a layout with one layer, and this one
    // must have none.
    const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(empty), "Empty");
    ASSERT_TRUE(GetPlayfieldStack().Push(static_cast<uint32_t>(index)));
    GetPlayfieldStack().Update(0);
    auto spawnEgg = Read<CStatementSpawnObject>(
        "CStatementSpawnObject\n{\nObject to Spawn=CProp\n{\nName=Egg\n}\n}\n");
    // Completes although nothing was spawned, so a script would go on and not wait here.
    EXPECT_TRUE(Run(*spawnEgg, nullptr));
    EXPECT_EQ(Find("Egg"), nullptr);
}

TEST_F(PropStatementsTest, ExpressionsReadTheTargetAndThePath) {
    Push({Named("CProp", "Owner", "13, 4"), Named("CProp", "Goal", "10, 0"),
          PropText("CPropMovePath", "Name=Route\nPolygon=0, 0, 300, 0\n")});
    CProp* owner = Find("Owner");
    ScriptContext context;
    context.owner = owner;
    CExpressionValue value;
    // A marker value: without a target the distance expression leaves the value untouched, whereas
    // the expression after it writes 0.
    value.SetInt(7);
    CExpressionVariableDistanceToTarget distance;
    distance.Evaluate(context, value);
    EXPECT_EQ(value.GetInt(), 7);
    CExpressionVariableHasATarget hasTarget;
    hasTarget.Evaluate(context, value);
    EXPECT_EQ(value.GetInt(), 0);

    SetPropTarget(*owner, Find("Goal"));
    distance.Evaluate(context, value);
    // From 13, 4 to 10, 0 the differences are 3 and 4, which gives a distance of 5.
    EXPECT_EQ(value.GetFloat(), 5.0f);
    hasTarget.Evaluate(context, value);
    EXPECT_EQ(value.GetInt(), 1);

    CExpressionVariableHasReachedEndOfMovePath reached;
    reached.Evaluate(context, value);
    // Without a path the answer is written as 0; the value still held 1 from the check before.
    EXPECT_EQ(value.GetInt(), 0);
    SetPropMovePath(*owner, static_cast<CPropMovePath*>(Find("Route")));
    // The path runs from 0, 0 to 300, 0 and is 300 long. The end counts as reached at exactly that
    // distance and beyond it.
    const std::pair<float, int> cases[] = {{299.9f, 0}, {300, 1}, {301, 1}};
    for (auto [along, expected] : cases) {
        SetPropDistanceAlongPath(*owner, along);
        reached.Evaluate(context, value);
        EXPECT_EQ(value.GetInt(), expected) << along;
    }
}
