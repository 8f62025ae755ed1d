/*
 * Reads a CParvelData object from prop text and checks that CopyIntoBoardTuning carries its four
 * particle references and the given shape width into a BoardTuning.
 */
#include "game/rules/parvel_data.h"

#include <gtest/gtest.h>

#include "game/board/board_services.h"
#include "support/props/particle_fixtures.h"
#include "support/props/prop_fixtures.h"

namespace {

TEST(CommonData, GivesTheBoardItsParticlesAndLightning) {
    fixtures::RegisterPropsForTests();
    // The prop text refers to both systems by name, so they are added before it is read. Two
    // distinct systems let a swapped pair of fields show up as a wrong index.
    const ListIndex grow =
        fixtures::AddParticleSystem("Common Data Grow", fixtures::MakeParticleSystem({10}, 1, 1));
    const ListIndex strike =
        fixtures::AddParticleSystem("Common Data Strike", fixtures::MakeParticleSystem({10}, 1, 1));
    auto read = fixtures::ReadPropObjectText(
        "CParvelData\n{\nCreate Particles=Common Data Grow\nDestroy Particles=Common Data Strike\n"
        "Chain Lightning Marker Particles=Common Data Grow\n"
        "Chain Lightning Strikes Particles=Common Data Strike\n}\n");
    // The cast gives null for an empty result or another type, and the assertion then stops the
    // test before data is dereferenced.
    const auto* data = dynamic_cast<const CParvelData*>(read.get());
    ASSERT_NE(data, nullptr);
    BoardTuning tuning;
    data->CopyIntoBoardTuning(tuning, 30);
    EXPECT_EQ(tuning.pixelsPerShapeWidth, 30.0f);
    EXPECT_EQ(tuning.powerBuildCreateParticles, grow);
    EXPECT_EQ(tuning.powerBuildDestroyParticles, strike);
    EXPECT_EQ(tuning.chainLightningMarkerParticles, grow);
    EXPECT_EQ(tuning.chainLightningStrikeParticles, strike);
}

}  // namespace
