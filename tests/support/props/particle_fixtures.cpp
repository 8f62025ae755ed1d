/*
 * Draws the soft particle sprite and builds particle systems in code, then enters them in the
 * library by name.
 */
#include "support/props/particle_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace fixtures {

void MakeParticleSprite(CFrame& frame, std::uint32_t size) {
    frame.Create(size, size, 32);
    // The centre lies between pixels for an even size: 16 gives 7.5 with a radius of 8, so the
    // disc is symmetrical.
    const float centre = static_cast<float>(size) / 2.0f - 0.5f;
    const float radius = static_cast<float>(size) / 2.0f;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            // Falls from 1 at the centre to 0 at the radius, and max holds the corners at 0.
            // Squaring it below softens the rim: at size 16, pixel (7, 7) gets 0.91 and an alpha
            // of 211.
            const float falloff = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / radius);
            const auto alpha = static_cast<std::uint32_t>(255.0f * falloff * falloff);
            // Colour stays white even where alpha is 0, so mixing neighbouring pixels changes
            // alpha and does not darken the rim.
            const std::uint32_t word = (alpha << 24) | 0x00FFFFFF;
            std::memcpy(
                frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &word, sizeof word);
        }
    }
    const auto half = static_cast<std::int32_t>(size / 2);
    frame.SetOrigin(-half, -half);
}

std::unique_ptr<CParticleSystem> MakeParticleSystem(std::initializer_list<float> counts,
                                                    float howLongToGenerate, float timeToLive) {
    auto system = std::make_unique<CParticleSystem>();
    // Defaults come first, as they would overwrite the values set below; the same holds for the
    // definition.
    system->ResetToDefaults();
    system->SetHowLongToGenerate(howLongToGenerate);
    const std::vector<float> rates(counts);
    system->SetGenerateCounts(rates);
    auto definition = std::make_unique<CParticleDefinition>();
    definition->ResetToDefaults();
    definition->SetTimeToLive(timeToLive);
    system->AddDefinition(std::move(definition));
    return system;
}

// An existing entry wins: its index is returned and the system passed in is freed.
ListIndex AddParticleSystem(const char* name, std::unique_ptr<CParticleSystem> system) {
    ParticleSystemLibrary& library = GetParticleSystemLibrary();
    const int found = library.Find(name);
    if (found >= 0)
        return static_cast<ListIndex>(found);
    return static_cast<ListIndex>(library.AddLoadedItem(std::move(system), name));
}

}  // namespace fixtures
