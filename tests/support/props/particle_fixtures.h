#pragma once
// Fixtures of the particle tests: the soft round sprite that the test environment enters as the
// definitions' default sequence, and particle systems built in code.

#include <cstdint>
#include <memory>

#include "frames/frame.h"
#include "props/particles/particle_system.h"

namespace fixtures {

// The sequence every particle definition names by default.
constexpr const char* kParticleSpriteName = "ParticleBasicBlur";
constexpr std::uint32_t kParticleSpriteSize = 16;
// The two library items the environment adds for the walk over every class.
constexpr const char* kParticleSystemNames[] = {"Test Particles A", "Test Particles B"};

// A white disc that fades to transparent at its rim, its origin at its centre.
void MakeParticleSprite(CFrame& frame, std::uint32_t size);

// A system of one definition (default sequence, the given life) that emits `counts` over the
// time given (0 or less: a burst of counts[0]).
std::unique_ptr<CParticleSystem> MakeParticleSystem(std::initializer_list<float> counts,
                                                    float howLongToGenerate, float timeToLive);

// Enters the system into the library under the name (once) and answers its index.
ListIndex AddParticleSystem(const char* name, std::unique_ptr<CParticleSystem> system);

}  // namespace fixtures
