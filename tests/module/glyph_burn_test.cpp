// The burn that reveals a won glyph, with the shipped fire: at the board's scale its front is a
// ragged grain of flames, not the squares in which the fire spreads, and its colours are fire's.

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/math/random.h"
#include "frames/frame.h"
#include "props/transitions/burn_transition.h"
#include "support/module/shipped_game.h"
#include "support/props/transition_fixtures.h"

namespace {

class GlyphBurn : public fixtures::ShippedGameTest {};

// The fire's grain comes from a table that the effects' generator fills, which the tests before
// may have drawn from, read from where the burns before left its cursor: both start as a fresh
// process has them.
constexpr std::uint32_t kEffectsSeed = 0xF12E;

}  // namespace

TEST_F(GlyphBurn, TheShippedFireIsRaggedAndWarm) {
    constexpr std::uint32_t kSide = 200;  // pixels, a part of the board
    constexpr int kUpdates = 40;
    // Pixels that caught fire together in a square and cool together look like tiles.
    constexpr double kMostEvenNeighbours = 0.3;
    StartGame();
    GetEffectsRandom().Seed(kEffectsSeed);
    CABBurnTransition::SetGritCursor(0);
    CABBurnTransitionStyleSheet* sheet = GetBurnTransitionStyleSheetLibrary().GetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    CFrame before, after, shown;
    fixtures::MakeSolidFrame(before, kSide, kSide, 0xFF28325Au);  // the board's dark lapis
    fixtures::MakeSolidFrame(after, kSide, kSide, 0xFF142878u);
    fixtures::MakeSolidFrame(shown, kSide, kSide, 0xFF28325Au);
    CABBurnTransition burn;
    burn.Start(&before, &after);
    for (int update = 0; update < kUpdates; ++update) {
        burn.Update(1.0f / kFramesPerSecond);
        burn.Draw(shown);
    }
    const auto burning = [](int heat) {
        return heat != CABBurnTransition::kUnburnt && heat != CABBurnTransition::kBurntOut;
    };
    int pairs = 0, even = 0, warm = 0, lit = 0;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(kSide); ++y)
        for (std::int32_t x = 0; x + 1 < static_cast<std::int32_t>(kSide); ++x) {
            const int heat = burn.GetHeat(x, y), next = burn.GetHeat(x + 1, y);
            if (!burning(heat) || !burning(next))
                continue;
            ++pairs;
            even += heat == next ? 1 : 0;
            ColorValue pixel;
            if (shown.GetPixelColor(x, y, pixel) && pixel.GetRed() > 200) {
                ++lit;
                warm += pixel.GetRed() > pixel.GetBlue() + 100 ? 1 : 0;
            }
        }
    ASSERT_GT(pairs, 1000) << "the fire spreads";
    EXPECT_LT(static_cast<double>(even) / pairs, kMostEvenNeighbours);
    ASSERT_GT(lit, 100);
    EXPECT_GT(warm * 4, lit) << "the bright fire runs from yellow to red, not all white";
}
