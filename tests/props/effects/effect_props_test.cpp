/*
 * Checks effects that play a frame sequence once and then die, and generators that put copies of a
 * prop into a layer at an interval. Set pieces are written as script text, read into a layout,
 * added to the layout library and pushed by name, so the props under test are the ones in the
 * stack's top layout. Time is passed by hand, either to one prop's Update or to the whole stack.
 * Sequences stay in their library between tests, while the stack is cleared and the run counter
 * set to 0 for each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/effects/prop_generator.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "script/statement.h"
#include "support/props/prop_fixtures.h"

// Counts its runs, for the generators' "When Done Generating".
class CTestCountingStatement : public CStatement {
    PARVEL_CLASS(CTestCountingStatement, CStatement);

public:
    // Finishing within the same call makes one run count as one, with no later update needed to
    // end the statement.
    void Execute(ScriptContext& context) override {
        ++s_Runs;
        Finish(context);
    }
    // The count is static because the statement is created by the reader from its class name, so a
    // test holds no pointer to the instance. SetUp must set it back to 0, or runs from an earlier
    // test would be counted.
    static inline int s_Runs = 0;
};

// Registration lets script text create the class by name. The body is empty because it adds no
// properties of its own, which is why its text is just a pair of braces.
PARVEL_REGISTER(CTestCountingStatement, 1.0f) {}

namespace {

constexpr const char* kTenFrames = "Effect Tests/Ten Frames";
constexpr const char* kOneFrame = "Effect Tests/One Frame";

class EffectPropsTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterPropPlugins();
        AddSequence(kTenFrames, 10, 20);
        AddSequence(kOneFrame, 1, 20);
        CTestCountingStatement::s_Runs = 0;
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Does nothing when the name is already in the library, so SetUp can call it before every
    // test.
    static void AddSequence(const char* name, uint32_t frames, float framesPerSecond) {
        if (GetSequenceLibrary().Find(name) >= 0)
            return;
        auto sequence = std::make_unique<CSequence>();
        // The flags and blit type are handed back as they are, so the frame rate is the one value
        // this call is meant to change.
        sequence->SetBuildRecord(sequence->GetFlags(), sequence->GetBlitTypeIndex(),
                                 framesPerSecond);
        for (uint32_t i = 0; i < frames; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(4, 4, 32);
            sequence->AppendFrame(std::move(frame));
        }
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), name), 0);
    }

    // Pushes a layout of one layer "Game" holding the given set pieces, written by hand.
    CPlayfieldLayout& PushLayout(const char* name, const std::string& pieces) {
        const std::string text = "CPlayfieldLayout\n{\nName=" + std::string(name) +
                                 "\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\nName=Game\n"
                                 "Set Pieces=Array\n{\n" +
                                 pieces + "}\n}\n}\n}\n";
        // The steps depend on each other: the text is read, the library takes ownership, and the
        // push finds the layout by the name it was just given. The checks are EXPECT and not
        // ASSERT because the function returns a reference and cannot leave early without a value.
        auto layout = fixtures::ReadAsLayout(text);
        EXPECT_NE(layout, nullptr);
        EXPECT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), name), 0);
        EXPECT_TRUE(GetPlayfieldStack().PushByName(name));
        // Props find their screen through the layout the last pass ran over.
        GetPlayfieldStack().Update(0);
        return *GetPlayfieldStack().GetTopLayout();
    }

    static uint32_t CountByName(const CPlayfieldLayout& layout, const char* name) {
        uint32_t count = 0;
        const CPlayfieldLayer* layer = layout.FindLayer("Game");
        // A layer's slot can be null, so it is tested before its name is read. The comparison adds
        // 1 for a match and 0 otherwise.
        for (uint32_t i = 0; i < layer->GetPropCount(); ++i)
            count += layer->GetProp(i) != nullptr && layer->GetProp(i)->GetName() == name;
        return count;
    }

    fixtures::PropTestScreen m_Screen;
};

std::string EffectPiece(const char* name, const char* sequence) {
    return "Set Piece=CPropFrameSequence\n{\nName=" + std::string(name) +
           "\nFrame Sequence=" + std::string(sequence) +
           "\nShould Animate=1\nDelete When Done=1\n}\n";
}

// Ten frames at 20 per second make a pass of 0.5 s, so a step of 0.05 s moves the playhead, a
// fraction of the pass, by 0.1. Nine steps reach 0.9 with the effect alive; the tenth wraps the
// playhead to the start and marks the prop.
TEST_F(EffectPropsTest, AnEffectAdvancesItsPlayheadAndDiesWhenItWraps) {
    CPlayfieldLayout& layout = PushLayout("Effects/Ten", EffectPiece("Burst", kTenFrames));
    auto* burst = dynamic_cast<CPropFrameSequence*>(layout.FindPropByName("Burst"));
    ASSERT_NE(burst, nullptr);
    for (int i = 1; i <= 9; ++i) {
        burst->Update(0.05f);
        ASSERT_NEAR(burst->GetPlayhead(), 0.1f * static_cast<float>(i), 1e-5f);
        ASSERT_FALSE(burst->IsMarkedForDeletion()) << "update " << i;
    }
    burst->Update(0.05f);
    EXPECT_TRUE(burst->IsMarkedForDeletion());
    EXPECT_LT(burst->GetPlayhead(), 0.1f);
}

TEST_F(EffectPropsTest, AOneFrameEffectDiesAfterOnePass) {
    CPlayfieldLayout& layout = PushLayout("Effects/One", EffectPiece("Flash", kOneFrame));
    CProp* flash = layout.FindPropByName("Flash");
    ASSERT_NE(flash, nullptr);
    int updates = 0;
    // The cap of 100 turns an effect that never dies into a failed count instead of an endless
    // loop.
    while (!flash->IsMarkedForDeletion() && updates < 100) {
        flash->Update(0.0125f);
        ++updates;
    }
    // 20 frames per second over one frame: a pass lasts 0.05 s, four steps of a quarter each.
    EXPECT_EQ(updates, 4);
}

TEST_F(EffectPropsTest, SpawnedEffectsAppearAtThePropInTheNamedLayerOnly) {
    CPlayfieldLayout& layout = PushLayout(
        "Effects/Spawn", "Set Piece=CTestLogProp\n{\nName=Source\nInitial Position=30,40\n}\n");
    const CProp& source = *layout.FindPropByName("Source");
    const auto index = static_cast<ListIndex>(GetSequenceLibrary().Find(kTenFrames));

    CPropFrameSequence* effect = SpawnFrameSequenceAtProp(source, "Game", index);
    ASSERT_NE(effect, nullptr);
    FPoint at;
    effect->GetCurrentPosition(at);
    EXPECT_EQ(at.x, 30.0f);
    EXPECT_EQ(at.y, 40.0f);
    EXPECT_EQ(effect->GetActiveSequence(), index);
    // The layer holds the source and the new effect. With an unknown layer name the call gives
    // null and the count must stay at 2.
    EXPECT_EQ(layout.FindLayer("Game")->GetPropCount(), 2u);

    EXPECT_EQ(SpawnFrameSequenceAtProp(source, "No Such Layer", index), nullptr);
    EXPECT_EQ(layout.FindLayer("Game")->GetPropCount(), 2u);
}

// Writes a generator at (5, 6) that makes props named "Copy" one second apart. A null argument
// leaves its line out of the text: without howMany there is no limit, and without target no target
// is named.
std::string GeneratorPiece(const char* howMany, const char* target) {
    std::string text =
        "Set Piece=CPropGenerator\n{\nName=Spawner\nInitial Position=5,6\n"
        "Seconds Between Generating=CExpressionNumber\n{\nValue=1\n}\n"
        "Prop To Generate=CTestLogProp\n{\nName=Copy\n}\n"
        "When Done Generating=CTestCountingStatement\n{\n}\n";
    if (howMany != nullptr)
        text +=
            "How Many To Generate=CExpressionNumber\n{\nValue=" + std::string(howMany) + "\n}\n";
    if (target != nullptr)
        text += "Target Position=" + std::string(target) + "\n";
    return text + "}\n";
}

TEST_F(EffectPropsTest, AGeneratorMakesItsCountOnePerIntervalThenRunsWhenDoneOnce) {
    CPlayfieldLayout& layout =
        PushLayout("Generators/Three",
                   GeneratorPiece("3", "Marker") +
                       "Set Piece=CTestLogProp\n{\nName=Marker\nInitial Position=70,80\n}\n");
    auto* generator = dynamic_cast<CPropGenerator*>(layout.FindPropByName("Spawner"));
    ASSERT_NE(generator, nullptr);
    // The half second passed here must not count towards the first interval either, since the
    // generator has not been reset yet.
    generator->Update(0.5f);
    EXPECT_EQ(CountByName(layout, "Copy"), 0u) << "a generator waits for its reset";

    generator->Reset();
    const struct {
        float dt;
        uint32_t copies;
        int whenDoneRuns;
    } steps[] = {{0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 2, 0}, {1.0f, 3, 1}, {5.0f, 3, 1}};
    for (const auto& step : steps) {
        GetPlayfieldStack().Update(step.dt);
        EXPECT_EQ(CountByName(layout, "Copy"), step.copies);
        EXPECT_EQ(CTestCountingStatement::s_Runs, step.whenDoneRuns);
    }
    const CProp* copy = layout.FindPropByName("Copy");
    // The target is a prop's name, here the marker written after the generator, so the copy takes
    // the marker's position and not the generator's (5, 6).
    EXPECT_EQ(*copy->GetPositionInt(), (IPoint{70, 80}));
}

TEST_F(EffectPropsTest, AGeneratorWithoutACountNeverStopsAndAnUnknownTargetUsesItsOwnPlace) {
    CPlayfieldLayout& layout = PushLayout("Generators/Endless", GeneratorPiece(nullptr, "Nobody"));
    CStatementResetAndActivateGenerator reset;
    // The name is set through the reflected property, as script text would set it. The statement
    // is run with no prop of its own, so it has to find the generator by that name.
    const Property* name = reset.GetClass()->FindProperty("Generator Name");
    ASSERT_NE(name, nullptr);
    reset.SetPropertyText(*name, "Spawner", nullptr);
    CStatement::ExecuteImmediately(&reset, nullptr, 0);

    for (int i = 0; i < 5; ++i)
        GetPlayfieldStack().Update(1.0f);
    // The first update makes a copy at once and the other four each complete an interval, which
    // gives five.
    EXPECT_EQ(CountByName(layout, "Copy"), 5u);
    EXPECT_EQ(CTestCountingStatement::s_Runs, 0);
    EXPECT_EQ(*layout.FindPropByName("Copy")->GetPositionInt(), (IPoint{5, 6}));
}

}  // namespace
