// Entering a level shows its play screen whole on the first frame, as it always has: for a few
// levels of the campaign, the screen of the first play frame, the screen a moment later and the
// cached board (the glyph in play and the one below it, which the scroll brings up later) are
// held to the pictures the game drew before entering was made cheaper, by their hashes. The
// cached board draws what lies out of the player's sight over the passes after the first and only
// what is dirty; in play, with pieces placed, it equals the same board drawn whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_services.h"
#include "foundation/math/random.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "game/board/board_records.h"
#include "game/board/level_set.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "props/transitions/burn_transition.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"

namespace {

constexpr std::uint32_t kGameSeed = 0x5EED;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
constexpr std::uint32_t kColourBits = 0xFFFFFF;  // the top byte means nothing
constexpr int kFramesToAMoment = 30;

// FNV-1a over the colour bytes of every pixel, row by row.
std::uint64_t HashOfPixels(const CFrame& frame) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const std::uint8_t* row = frame.GetPixels() + std::size_t{y} * frame.GetPitch() * 4;
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + std::size_t{x} * 4, 4);
            pixel &= kColourBits;
            for (int byte = 0; byte < 3; ++byte) {
                hash ^= (pixel >> (8 * byte)) & 0xff;
                hash *= 0x100000001b3ull;
            }
        }
    }
    return hash;
}

std::vector<std::uint8_t> PixelsOf(const CFrame& frame) {
    const std::uint8_t* pixels = frame.GetPixels();
    return {pixels, pixels + std::size_t{frame.GetPitch()} * frame.GetHeight() * 4};
}

std::uint64_t HashOfScreen() {
    CFrame* screen = GetShellScreen().Lock();
    const std::uint64_t hash = screen != nullptr ? HashOfPixels(*screen) : 0;
    GetShellScreen().Unlock();
    return hash;
}

struct Entered {
    const char* set;
    std::int32_t level;
    std::uint64_t firstFrame, aMomentLater, cachedBoard;
};

class LevelEntering : public fixtures::ShippedGameTest {};

}  // namespace

TEST_F(LevelEntering, TheFirstPlayFramesAndTheCachedBoardAreThePicturesOfBefore) {
    const Entered levels[] = {
        {"Anubis", 0, 0x29a1bd0153f25579, 0xcab7bea567e504f2, 0xb6748d9ed28c24dc},
        {"Isis", 4, 0x79754be595728a04, 0x48b9a46f73faf437, 0xba41838978061907},
        {"Ra", 8, 0xb3dfefbaf548789c, 0x3816bfb5da413883, 0x07499a1942daf598},
        {"Bonus2", 2, 0x023c053cb2d6e2f2, 0xa2caaae465dc372e, 0xe24f825e66b58a7f},
    };
    if (TopName() == "MenuNewPlayer")
        NameNewPlayer("Tester");
    ASSERT_EQ(TopName(), "MenuMain");
    for (const Entered& entered : levels) {
        const std::string name = std::string(entered.set) + " " + std::to_string(entered.level);
        const int index = GetLevelSetManager().Find(entered.set);
        ASSERT_GT(index, 0) << entered.set;
        CParvelGameManager::Get().SetCurrentLevelSetIndex(index);
        GetLevelSetManager().GetCurrentLevelSet()->SetCurrentLevelIndex(entered.level);
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
        Run("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
        Frame();
        ASSERT_EQ(TopName(), "PlayGame") << name;
        ASSERT_EQ(CurrentLevelName(), name);
        const std::uint64_t firstFrame = HashOfScreen();
        Frames(kFramesToAMoment);
        const std::uint64_t aMomentLater = HashOfScreen();
        CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
        ASSERT_NE(level, nullptr) << name;
        const std::uint64_t cachedBoard = HashOfPixels(*level->GetCachedBoardFrame());
        EXPECT_EQ(firstFrame, entered.firstFrame) << name;
        EXPECT_EQ(aMomentLater, entered.aMomentLater) << name;
        EXPECT_EQ(cachedBoard, entered.cachedBoard) << name;
        Run("CStatementGotoPlayfieldLayout\n{\nPlayfield=MenuMain\n}\n");
        Frames(kFramesToSettle);
    }
}

TEST_F(LevelEntering, InPlayTheCachedBoardEqualsTheBoardDrawnWhole) {
    if (TopName() == "MenuNewPlayer")
        NameNewPlayer("Tester");
    GetRandom().Seed(kGameSeed);
    ASSERT_NO_FATAL_FAILURE(PlayLevel("Isis", 4));
    const std::optional<std::uint32_t> glyph = fixtures::FindGlyphToFill();
    ASSERT_TRUE(glyph.has_value());
    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    ASSERT_NE(level, nullptr);
    CDirtyRectFrame& cached = *level->GetCachedBoardFrame();
    // Checked as pieces are placed: after each of the first few, once nothing waits.
    for (int placed = 1; placed <= 4; ++placed) {
        const std::uint32_t open = GetOpenPrimitiveCount(*glyph);
        ASSERT_TRUE(player.PlayUntil([&] { return GetOpenPrimitiveCount(*glyph) < open; }, 120))
            << player.Failure();
        for (int frame = 0; frame < kFramesToSettle && cached.HasDirty(CDirtyRectFrame::kOwnGrid);
             ++frame)
            Frame();
        ASSERT_FALSE(cached.HasDirty(CDirtyRectFrame::kOwnGrid));
        const std::vector<std::uint8_t> drawn = PixelsOf(cached);
        cached.MarkDirty(CDirtyRectFrame::kOwnGrid, nullptr);
        level->RedrawCachedFrame();
        cached.ClearOwnDirty();
        EXPECT_TRUE(PixelsOf(cached) == drawn) << "after piece " << placed;
    }
}
