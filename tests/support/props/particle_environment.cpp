// Every test program from the props layer up starts with what particles name by default: the
// soft sprite in the sequence library, and two particle systems in their library, so that the
// walk over every class can give a property naming one a value other than its default.

#include <gtest/gtest.h>

#include <memory>

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "support/content_keeper.h"
#include "support/props/particle_fixtures.h"

namespace {

void AddParticleContent() {
    if (GetSequenceLibrary().Find(fixtures::kParticleSpriteName) < 0) {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        fixtures::MakeParticleSprite(*frame, fixtures::kParticleSpriteSize);
        sequence->AppendFrame(std::move(frame));
        ASSERT_GE(
            GetSequenceLibrary().AddLoadedItem(std::move(sequence), fixtures::kParticleSpriteName),
            0);
    }
    for (const char* name : fixtures::kParticleSystemNames)
        (void)fixtures::AddParticleSystem(name, fixtures::MakeParticleSystem({10}, 1, 1));
}

class ParticleEnvironment : public testing::Environment {
public:
    void TearDown() override { GetParticleSystemLibrary().ClearEntries(); }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new ParticleEnvironment);
[[maybe_unused]] const bool s_Kept = fixtures::KeepContentForEveryTest(&AddParticleContent);

}  // namespace
