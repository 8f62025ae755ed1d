/*
 * Runs the particle system through its library, the playfield stack and the props that carry it.
 * The fixture pushes a layout with a "Game" layer and a "particles" layer, and `RunFrame` plays
 * one game frame in a fixed order, so carriers spawned into "particles" are updated, drawn and
 * finally removed as they would be in play. Tests of emission alone skip the stack: they restart a
 * local system from a library item, or from a source they own, and step it by hand. The others
 * attach systems to props through a plugin, a script statement or a direct call. Expected counts
 * follow from rate, generation time and particle life.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "props/particles/particle_plugin.h"
#include "props/particles/particle_system.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "support/props/particle_fixtures.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

// The burst, rate and pool tests derive their expected counts from this step: sixty of them make
// one second.
constexpr float kStep = 1.0f / 60;

class ParticleSystemTest : public testing::Test {
protected:
    // The layouts read below name plugin classes in their text, so these must be registered before
    // any text is parsed.
    void SetUp() override { RegisterPropPlugins(); }
    // The playfield stack is global. A layout left on it would still be there for the next test,
    // with its carriers.
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Pushes a layout with a layer "Game" holding the pieces and an empty layer "particles".
    CPlayfieldLayout& PushLayout(const char* name, const std::string& pieces = "") {
        // The pieces are pasted into the Set Pieces array as they are, so each must be a complete
        // "Set Piece=" block ending in a newline.
        const std::string text = "CPlayfieldLayout\n{\nName=" + std::string(name) +
                                 "\nLayers=Array\n{\n"
                                 "Layer=CPlayfieldLayer\n{\nName=Game\nSet Pieces=Array\n{\n" +
                                 pieces +
                                 "}\n}\n"
                                 "Layer=CPlayfieldLayer\n{\nName=particles\n}\n}\n}\n";
        auto layout = fixtures::ReadAsLayout(text);
        EXPECT_NE(layout, nullptr);
        // The library takes ownership of the layout here, so from now on it is reached by name.
        // Each test passes a name of its own, which keeps `PushByName` from finding another test's
        // layout.
        EXPECT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), name), 0);
        EXPECT_TRUE(GetPlayfieldStack().PushByName(name));
        // An update of zero seconds lets the stack handle the push without moving any clock, so
        // tests start at time zero.
        GetPlayfieldStack().Update(0);
        // The answer is the layout on the stack, not the item handed to the library, so props
        // found through it are the ones that get updated and drawn.
        return *GetPlayfieldStack().GetTopLayout();
    }

    // One frame of the game: update, particles, draw, deletion.
    static void RunFrame(float dt = kStep) {
        // The order matters to the tests: drawing is what attaches a plugin's instance on demand,
        // and deletion comes last, so a carrier marked during the particle step is gone when the
        // frame ends.
        CPlayfieldStack& stack = GetPlayfieldStack();
        stack.Update(dt);
        stack.UpdateParticles(dt);
        stack.Draw();
        stack.DeleteMarkedProps();
    }

    static ListIndex Add(const char* name, std::unique_ptr<CParticleSystem> system) {
        return fixtures::AddParticleSystem(name, std::move(system));
    }

    // A prop of the layout's "Game" layer.
    static CProp* Piece(CPlayfieldLayout& layout, const char* name) {
        return layout.FindPropByName(name);
    }

    fixtures::PropTestScreen m_Screen;
};

TEST_F(ParticleSystemTest, ABurstOfThirtyEmitsThirtyAndItsCarrierGoesAfterTheLast) {
    // The arguments are the generate counts, the generation time and the particle life. A
    // generation time of zero makes the count a single burst; with a time above zero it is a rate
    // per second.
    const ListIndex burst = Add("Tests/Burst 30", fixtures::MakeParticleSystem({30}, 0, 1.0f));
    CPlayfieldLayout& layout = PushLayout("Particles/Burst");
    const CPlayfieldLayer& particles = *layout.FindLayer("particles");

    CParticleSystem* system = SpawnParticleSystemAt({100, 120}, burst, false);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(particles.GetPropCount(), 1u);
    RunFrame();
    EXPECT_EQ(system->CountLiveParticles(), 30u);
    // One step after the burst the particles may have moved a little, so they are only required to
    // be within 16 pixels of the spawn point, counting x and y distance together.
    for (const CParticle* p = system->GetLiveParticles(); p != nullptr; p = p->m_Next)
        ASSERT_LT(std::abs(p->m_Position.x - 100) + std::abs(p->m_Position.y - 120), 16.0f);

    // Starts at one because the frame that set off the burst has already run.
    int frames = 1;
    std::uint32_t lastLive = 30;
    // The limit of 600 frames ends the loop if the carrier never goes; the count check after it
    // then fails instead of the test hanging.
    while (particles.GetPropCount() == 1 && frames < 600) {
        // Read before the frame, so that after the loop it still holds the number alive just
        // before the carrier went. A value of 30 there shows that all of them died in the same
        // frame.
        lastLive = system->CountLiveParticles();
        RunFrame();
        ++frames;
        // The system may be read only while the layer still holds its carrier; after the deletion
        // pass the pointer must not be followed.
        if (particles.GetPropCount() == 1) {
            ASSERT_LE(system->CountLiveParticles(), lastLive) << "a burst goes off once";
        }
    }
    EXPECT_EQ(particles.GetPropCount(), 0u);
    // The particles live one second: the carrier goes in the frame in which the last one dies.
    EXPECT_EQ(lastLive, 30u);
    // One second is 60 steps. Rounding in the summed steps can move the last death by a frame,
    // hence 61 give or take one.
    EXPECT_NEAR(frames, 61, 1);
}

TEST_F(ParticleSystemTest, CarriersWithNothingToEmitGoToo) {
    auto empty = std::make_unique<CParticleSystem>();
    empty->ResetToDefaults();
    // A burst of thirty is asked for but there is no definition to make particles from, so the
    // carrier must finish without ever having had a live particle.
    const float thirty[] = {30};
    empty->SetGenerateCounts(thirty);
    empty->SetHowLongToGenerate(0);
    const ListIndex index = Add("Tests/No Definitions", std::move(empty));
    CPlayfieldLayout& layout = PushLayout("Particles/Empty");

    CParticleSystem* system = SpawnParticleSystemAt({10, 10}, index, false);
    ASSERT_NE(system, nullptr);
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_EQ(layout.FindLayer("particles")->GetPropCount(), 0u);

    // The library's count is one past its last index. Such a spawn must answer null and must not
    // leave an empty carrier in the layer.
    EXPECT_EQ(SpawnParticleSystemAt({10, 10}, GetParticleSystemLibrary().GetCount(), false),
              nullptr);
    EXPECT_EQ(layout.FindLayer("particles")->GetPropCount(), 0u);
}

TEST_F(ParticleSystemTest, TheRateFollowsItsCurveOverTheGenerationTime) {
    struct Case {
        const char* name;
        std::initializer_list<float> counts;
        float expected;  // particles after the four seconds of generation
    };
    const Case cases[] = {
        {"Tests/Ramp", {0, 100}, 200},  // 0 rising to 100 per second
        {"Tests/Steady", {30}, 120},
        {"Tests/No Curve", {}, 4},  // one per second
    };
    for (const Case& c : cases) {
        CParticleSystem* source = GetParticleSystemLibrary().GetByIndex(
            Add(c.name, fixtures::MakeParticleSystem(c.counts, 4.0f, 100.0f)));
        CParticleSystem running;
        running.Restart(source);
        // Five seconds, one more than the generation time, so that emission running on past its
        // end would show in the count.
        for (int i = 0; i < 5 * 60; ++i)
            running.UpdateParticles(kStep);
        // The tolerance is two percent plus one particle: 5 for the ramp, about 1.1 for the case
        // with no curve.
        EXPECT_NEAR(static_cast<float>(running.CountLiveParticles()), c.expected,
                    c.expected * 0.02f + 1.0f)
            << c.name;
        EXPECT_TRUE(running.IsEmissionOver()) << c.name;
    }
}

TEST_F(ParticleSystemTest, ThePoolIsBoundedAndWhatItCannotTakeStaysOwed) {
    CParticleSystem* source = GetParticleSystemLibrary().GetByIndex(
        Add("Tests/Flood", fixtures::MakeParticleSystem({100000}, 100.0f, 9e9f)));
    CParticleSystem running;
    running.Restart(source);
    // Twenty steps are a third of a second, which at 100000 per second makes about 33333 particles
    // due. The pool fills up, and the remainder must still be counted as owed.
    for (int i = 0; i < 20; ++i)
        running.UpdateParticles(kStep);
    EXPECT_EQ(running.GetPoolSize(), CParticleSystem::kMaxPoolSize);
    EXPECT_EQ(running.CountLiveParticles(), CParticleSystem::kMaxPoolSize);
    EXPECT_GT(running.GetParticlesOwed(), 10000.0f);

    // A burst owing more than any pool could take spawns what the pool holds.
    CParticleSystem* huge = GetParticleSystemLibrary().GetByIndex(
        Add("Tests/Huge Burst", fixtures::MakeParticleSystem({1e30f}, 0, 1)));
    CParticleSystem bursting;
    bursting.Restart(huge);
    bursting.UpdateParticles(kStep);
    // 1e30 lies far beyond the range of any integer count, so the amount has to be bounded before
    // it is used as a number of particles.
    EXPECT_EQ(bursting.CountLiveParticles(), bursting.GetPoolSize());
}

TEST_F(ParticleSystemTest, WithoutDefinitionsNoPoolIsBuilt) {
    auto source = std::make_unique<CParticleSystem>();
    source->ResetToDefaults();
    CParticleSystem running;
    running.Restart(source.get());
    // A whole second of steps, since the pool could also be built later than the restart.
    for (int i = 0; i < 60; ++i)
        running.UpdateParticles(kStep);
    EXPECT_EQ(running.GetPoolSize(), 0u);
    EXPECT_FALSE(running.HasLiveParticles());
}

// A still particle from a one-particle burst shows where the emitter placed it.
FloatPoint EmittedOffset(CParticleSystem& source, float dt) {
    // A new system for each call starts the emitter's trace from the beginning, so `dt` alone
    // decides how far along the outline the particle appears.
    CParticleSystem running;
    running.Restart(&source);
    // The emitter stands away from the origin, so an outline point used as a screen position would
    // give a wrong offset.
    running.SetEmitterPosition(50, 60);
    running.UpdateParticles(dt);
    const CParticle* particle = running.GetLiveParticles();
    // Nothing was emitted: the answer lies far outside the outlines used here, so the caller's
    // comparison fails without a null pointer being followed.
    if (particle == nullptr)
        return {-1000, -1000};
    return {particle->m_Position.x - 50, particle->m_Position.y - 60};
}

TEST_F(ParticleSystemTest, ParticlesStartWhereTheEmitterOutlineSays) {
    // The square's outline is 40 long, so a quarter of it is 10 and ends on the second corner.
    // Without the closing edge 30 remain, and a quarter is 7.5.
    const FloatPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // All heights lie between 0.25 and 0.75, so no point with a whole y can be inside.
    const FloatPoint sliver[] = {{0, 0.25f}, {10, 0.75f}, {20, 0.25f}};
    struct Case {
        ParticleEmitFrom from;
        std::span<const FloatPoint> outline;
        FloatPoint expected;
    };
    // A quarter of a second into a trace of one second.
    const Case cases[] = {
        {ParticleEmitFrom::kTracingEdge, square, {10, 0}},
        {ParticleEmitFrom::kTracingEdgeSkipLastSegment, square, {7.5f, 0}},
        // No whole pixel lies inside: after its attempts the emitter gives its own point.
        {ParticleEmitFrom::kInsidePolygon, sliver, {0, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CParticleSystem> source = fixtures::MakeParticleSystem({1}, 0, 10);
        // With no speed the particle stays where it was placed, even though the step that emits it
        // may also move it.
        source->SetSpeed(0);
        source->SetEmitFrom(c.from);
        source->SetPolygon(
            Polygon2D(static_cast<std::uint32_t>(c.outline.size()), c.outline.data()));
        const FloatPoint at = EmittedOffset(*source, 0.25f);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << static_cast<int>(c.from);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << static_cast<int>(c.from);
    }
    // No emit-from mode is set here, so this also checks that the fixture's system places
    // particles inside the polygon on its own.
    std::unique_ptr<CParticleSystem> inside = fixtures::MakeParticleSystem({1}, 0, 10);
    inside->SetSpeed(0);
    inside->SetPolygon(Polygon2D(4, square));
    // The chosen points vary from one emission to the next, so several are tried. Each must lie
    // inside and on a whole pixel.
    for (int i = 0; i < 20; ++i) {
        const FloatPoint at = EmittedOffset(*inside, kStep);
        EXPECT_TRUE(Polygon2D(4, square).ContainsPoint(at.x, at.y) && at.x == std::floor(at.x) &&
                    at.y == std::floor(at.y))
            << at.x << ", " << at.y;
    }
}

TEST_F(ParticleSystemTest, InTheEditorABurstGoesOffEverySecond) {
    m_Screen.Hooks().editorOpen = true;
    CParticleSystem* source = GetParticleSystemLibrary().GetByIndex(
        Add("Tests/Burst 3", fixtures::MakeParticleSystem({3}, 0, 10.0f)));
    CParticleSystem running;
    running.Restart(source);
    // Six steps of 0.3 make 1.8 seconds: one burst at the start and one after a second, 3 + 3 = 6.
    // The life of ten seconds keeps both alive.
    for (int i = 0; i < 6; ++i)
        running.UpdateParticles(0.3f);
    EXPECT_EQ(running.CountLiveParticles(), 6u);
    m_Screen.Hooks().editorOpen = false;
    // Another 1.8 seconds with the editor closed must add nothing, as the burst has already gone
    // off.
    for (int i = 0; i < 6; ++i)
        running.UpdateParticles(0.3f);
    EXPECT_EQ(running.CountLiveParticles(), 6u);
}

std::string PieceWithParticles(const char* name, const char* system, const char* offset) {
    // The owner's position is fixed at (200, 300), so the emitter's expected place is this plus
    // the offset.
    return "Set Piece=CTestLogProp\n{\nName=" + std::string(name) +
           "\nInitial Position=200,300\nParticle System=CPropPluginParticleSystem\n{\n"
           "Particle System=" +
           system + "\nOffset From Owner=" + offset + "\n}\n}\n";
}

TEST_F(ParticleSystemTest, AFirstAttachOnDemandKeepsTheLoadedOffset) {
    CPlayfieldLayout& layout = PushLayout(
        "Particles/Offset", PieceWithParticles("Torch", fixtures::kParticleSystemNames[0], "5,7"));
    CProp* torch = Piece(layout, "Torch");
    ASSERT_NE(torch, nullptr);
    const CPropPluginParticleSystem* plugin = GetPropParticlePlugin(*torch);
    ASSERT_NE(plugin, nullptr);
    // Pushing the layout, with its update of zero seconds, must not create the instance yet;
    // otherwise the attach on demand would not be tested.
    ASSERT_EQ(plugin->GetInstance(), nullptr);

    RunFrame();  // the draw pass attaches the instance
    ASSERT_NE(plugin->GetInstance(), nullptr);
    // The second frame updates the emitter with the instance already attached. The place must be
    // 200 + 5 and 300 + 7, so the attach may not replace the loaded offset.
    RunFrame();
    EXPECT_FLOAT_EQ(plugin->GetOffsetFromOwner().x, 5);
    EXPECT_FLOAT_EQ(plugin->GetOffsetFromOwner().y, 7);
    EXPECT_FLOAT_EQ(plugin->GetInstance()->GetEmitterPosition().x, 205);
    EXPECT_FLOAT_EQ(plugin->GetInstance()->GetEmitterPosition().y, 307);
    EXPECT_EQ(torch->GetEffectAnchor(), (IPoint{205, 307}));
}

TEST_F(ParticleSystemTest, AnOwnerMarkedForDeletionStopsOnlyLongEmitters) {
    // The two systems differ only in generation time, 100 seconds against 4, so that alone decides
    // whether losing the owner stops the emission.
    const ListIndex longOne = Add("Tests/Long", fixtures::MakeParticleSystem({10}, 100, 1));
    const ListIndex shortOne = Add("Tests/Short", fixtures::MakeParticleSystem({10}, 4, 1));
    for (auto [index, staysActive] : {std::pair{longOne, false}, std::pair{shortOne, true}}) {
        CTestLogProp owner;
        CParticleSystem* system = AttachParticleSystem(&owner, index);
        ASSERT_NE(system, nullptr);
        owner.MarkForDeletion();
        // Marking the owner does not by itself stop the system; the check is made after an update
        // has seen the mark.
        owner.UpdateParticles(kStep);
        EXPECT_EQ(system->IsActive(), staysActive) << index;
        // A stopped emitter with nothing alive is complete.
        EXPECT_EQ(owner.CanBeDeleted(), !staysActive) << index;

        // Attaching again restarts the clock but not a stopped emission.
        for (int i = 0; i < 30; ++i)
            owner.UpdateParticles(kStep);
        // The same index gives back the same instance, so attaching twice does not put a second
        // system on the prop.
        EXPECT_EQ(AttachParticleSystem(&owner, index), system);
        EXPECT_EQ(system->GetTimeSinceStart(), 0);
        EXPECT_EQ(system->IsActive(), staysActive);
    }
}

TEST_F(ParticleSystemTest, TheStatementAttachesToTheNamedOrTheCallingProp) {
    CPlayfieldLayout& layout = PushLayout("Particles/Statement",
                                          "Set Piece=CTestLogProp\n{\nName=Lamp\n}\n"
                                          "Set Piece=CTestLogProp\n{\nName=Caller\n}\n");
    CProp* lamp = Piece(layout, "Lamp");
    CProp* caller = Piece(layout, "Caller");
    CStatementActivateParticleSystem statement;
    statement.ResetToDefaults();
    statement.SetParticleSystem(1);

    statement.SetPropName("Lamp");
    CStatement::ExecuteImmediately(&statement, caller, 0);
    // The statement must leave the caller without a plugin when it finds the named prop. This is
    // checked before the next run, which attaches to the caller.
    EXPECT_NE(GetPropParticlePlugin(*lamp), nullptr);
    EXPECT_EQ(GetPropParticlePlugin(*caller), nullptr);

    statement.SetPropName("");
    CStatement::ExecuteImmediately(&statement, caller, 0);
    ASSERT_NE(GetPropParticlePlugin(*caller), nullptr);
    EXPECT_EQ(GetPropParticlePlugin(*caller)->GetParticleSystemIndex(), 1u);
    EXPECT_TRUE(statement.IsFinished());

    // The layout has no prop of this name. The statement must still report that it is finished, or
    // a script waiting for it would never go on.
    statement.SetPropName("Nobody");
    CStatement::ExecuteImmediately(&statement, caller, 0);
    EXPECT_TRUE(statement.IsFinished());
}

TEST_F(ParticleSystemTest, SpawnsOnRecordedPropsGoIntoTheGhostRecording) {
    fixtures::TestPlayfieldHooks& hooks = m_Screen.Hooks();
    hooks.ghostRecording = true;
    // Two props get the same system and only one is flagged for recording, so a single entry shows
    // that the flag is respected.
    CTestLogProp recorded;
    recorded.m_RecordedForGhost = true;
    recorded.SetCurrentPosition({12, 34});
    CTestLogProp unrecorded;
    ASSERT_NE(AttachParticleSystem(&recorded, 1), nullptr);
    ASSERT_NE(AttachParticleSystem(&unrecorded, 1), nullptr);
    ASSERT_EQ(hooks.particleSpawns.size(), 1u);
    EXPECT_TRUE(GetParticleSystemLibrary().IsItemLocked(1)) << "particles point into the item";
    EXPECT_EQ(hooks.particleSpawns[0].libraryIndex, 1u);
    EXPECT_FLOAT_EQ(hooks.particleSpawns[0].position.x, 12);
    EXPECT_FLOAT_EQ(hooks.particleSpawns[0].position.y, 34);
    // An attach that fails must not be recorded either, so the list keeps its one entry.
    EXPECT_EQ(AttachParticleSystem(&recorded, GetParticleSystemLibrary().GetCount()), nullptr);
    EXPECT_EQ(hooks.particleSpawns.size(), 1u);
}

TEST_F(ParticleSystemTest, AFountainDrawsIntoTheScreen) {
    std::unique_ptr<CParticleSystem> fountain = fixtures::MakeParticleSystem({300}, 4, 1.6f);
    fountain->SetSpeed(220);
    fountain->SetAngleRange(-25, 25);
    fountain->SetEmitterAngleOffset(0);
    CParticleDefinition& hot = *fountain->Definitions()[0];
    hot.SetGravity(260);
    const ColorValue colours[] = {ColorValue(255, 240, 120), ColorValue(255, 90, 0),
                                  ColorValue(120, 0, 60)};
    hot.SetColors(colours);
    const float fade[] = {255, 200, 0};
    hot.SetCurve(CParticleDefinition::Curve::kAlpha, fade);
    const float grow[] = {0.5f, 1.5f};
    hot.SetCurve(CParticleDefinition::Curve::kScale, grow);
    // Copied first and changed afterwards, so both definitions share gravity, fade and growth and
    // differ only in blend mode and colour.
    auto cool = std::make_unique<CParticleDefinition>();
    cool->CopyFrom(hot);
    cool->SetBlendMode(ParticleBlendMode::kNormal);
    const ColorValue blue[] = {ColorValue(80, 160, 255)};
    cool->SetColors(blue);
    fountain->AddDefinition(std::move(cool));
    const ListIndex index = Add("Tests/Fountain", std::move(fountain));

    PushLayout("Particles/Fountain");
    CParticleSystem* system = SpawnParticleSystemAt({400, 420}, index, false);
    ASSERT_NE(system, nullptr);
    CFrame& screen = m_Screen.Screen();
    // Ninety frames are 1.5 seconds, less than the life of 1.6, so at 300 per second about 450
    // particles should be alive. The check for more than 300 leaves room.
    for (int i = 0; i < 90; ++i) {
        // The screen is cleared before each frame; otherwise the added light would pile up and old
        // positions would count as lit.
        screen.Fill(ColorValue(0x10, 0x20, 0x30));
        RunFrame();
    }
    fixtures::WritePicture(screen, "particles-fountain");
    EXPECT_GT(system->CountLiveParticles(), 300u);
    auto word = [&](std::int32_t x, std::int32_t y) {
        std::uint32_t w = 0;
        // Copying the bytes avoids reading the pixel through a pointer of another type. The mask
        // drops the top byte, leaving red, green and blue to compare with the fill colour
        // 0x102030.
        std::memcpy(&w, screen.PixelAddress(x, y), 4);
        return w & 0xFFFFFF;
    };
    // The jet above the emitter is lit (the particles' paths are random, so no one pixel is
    // sure to be), and the corner is not.
    std::uint32_t lit = 0;
    // The block is 40 by 60 pixels and ends just above the emitter at (400, 420). At least 201 of
    // its 2400 pixels must differ from the background.
    for (std::int32_t y = 350; y < 410; ++y)
        for (std::int32_t x = 380; x < 420; ++x)
            lit += word(x, y) != 0x102030u;
    EXPECT_GT(lit, 200u);
    EXPECT_EQ(word(20, 20), 0x102030u);
}

}  // namespace
