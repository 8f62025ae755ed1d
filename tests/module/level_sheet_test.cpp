// Every shipped level on the screen it is played on, glyph by glyph: the board as the glyph comes
// into play, its outline open, and the same board once the glyph is revealed in colour with all
// its words shown. Each level must load, each glyph must have cells, a picture and a line of text
// no other glyph shares, and each must reveal with its words over the board, clear of the belt and
// the pause button. `scripts/level-sheet` keeps the pictures and lays them out on sheets for a
// person to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/level_text.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "player/ghost_recorder.h"
#include "player/player_profile_set.h"
#include "props/effects/frame_sequence_prop.h"
#include "script/statement.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

struct ShippedSet {
    const char* name;
    const char* screen;    // where its levels are played
    std::uint32_t levels;  // the playable ones; a closing entry after them is never played
};
constexpr ShippedSet kShippedSets[] = {
    {"Tutorial", "Tutorial", 6}, {"Anubis", "PlayGame", 9},      {"Isis", "PlayGame", 9},
    {"Ra", "PlayGame", 9},       {"Tutankhamun", "PlayGame", 6}, {"Bonus1", "PlayGame", 3},
    {"Bonus2", "PlayGame", 3},
};

// Game time for a glyph to come into play (a level started, or the board scrolled on to it), and
// for a filled glyph to be revealed and all its words shown.
constexpr int kSecondsToComeIntoPlay = 20;
constexpr int kSecondsForTheReveal = 60;
constexpr int kSecondsForADemonstration = 60;
// The revealed picture is drawn from its glyph's first revealed prop.
constexpr std::uint32_t kRevealedList = 0;
constexpr std::string_view kRevealedPicturePrefix = "Glyphs/";
constexpr const char* kLevelTextFont = "Level Text";
constexpr const char* kPicturesVariable = "PARVEL_TEST_PICTURES";

std::string TwoDigits(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02u", value);
    return text;
}

std::string SetName(const testing::TestParamInfo<ShippedSet>& info) {
    return info.param.name;
}

void PrintTo(const ShippedSet& set, std::ostream* out) {
    *out << set.name;
}

class LevelSheet : public fixtures::ShippedGameTest,
                   public testing::WithParamInterface<ShippedSet> {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Tester")));
    }

    static CParvelGameManager& Manager() { return CParvelGameManager::Get(); }

    static GlyphState StateOf(std::uint32_t glyph) {
        CGlyphStatus* status = GetGlyphStatus(glyph);
        return status != nullptr ? status->GetState() : GlyphState::kUndefined;
    }

    // Frames until the glyph is played and nothing moves on the board, for at most the seconds.
    bool FramesUntilInPlay(std::uint32_t glyph, int seconds) {
        for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
            CPropParvelLevel* level = Manager().GetLevel();
            if (level != nullptr && StateOf(glyph) == GlyphState::kPlay &&
                !level->IsGlyphTransitionActive())
                return true;
            Frame();
        }
        return false;
    }

    bool FramesUntilNoGhost(int seconds) {
        for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
            if (!GetGhostRecorder().IsPlaying())
                return true;
            Frame();
        }
        return false;
    }

    // Frames until the filled glyph's picture is revealed and its last word shows.
    bool FramesUntilRevealed(std::uint32_t glyph, int seconds) {
        for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
            Frame();
            if (StateOf(glyph) >= GlyphState::kRevealWords && Manager().IsGlyphTextDone(glyph))
                return true;
        }
        return false;
    }

    // The glyph's words, as the level's text prop laid them out: all shown, and each within the
    // board's width, so that the line of a level of several glyphs stays clear of the belt and
    // the pause button beside the board.
    static void ExpectWordsOverTheBoard(std::uint32_t glyph, const std::string& where) {
        auto* text = dynamic_cast<CPropParvelLevelText*>(Find("level text"));
        ASSERT_NE(text, nullptr) << where;
        CFont* font = GetFontLibrary().GetByName(kLevelTextFont);
        ASSERT_NE(font, nullptr) << where;
        const IRect board = Manager().GetLevel()->GetBoardRect();
        std::uint32_t first = 0;
        for (std::uint32_t g = 0; g < glyph; ++g)
            first += text->GetWordsOfGlyph(g);
        const std::uint32_t words = text->GetWordsOfGlyph(glyph);
        EXPECT_GT(words, 0u) << where;
        for (std::uint32_t w = first; w < first + words && w < text->GetWordCount(); ++w) {
            EXPECT_TRUE(text->IsWordRevealed(w)) << where << " word " << w;
            const float half = static_cast<float>(font->GetTextWidth(text->GetWord(w))) / 2;
            const float centre = text->GetWordPosition(w).x;
            EXPECT_TRUE(centre - half >= static_cast<float>(board.left) &&
                        centre + half <= static_cast<float>(board.right))
                << where << ": \"" << text->GetWord(w).View() << "\" spans " << centre - half
                << " to " << centre + half << ", the board " << board.left << " to " << board.right;
        }
    }

    // Pictures are written only for a person who asked for them.
    static void Picture(const std::string& name) {
        const char* folder = std::getenv(kPicturesVariable);
        if (folder == nullptr || *folder == 0)
            return;
        EXPECT_FALSE(WriteScreenPicture(name).empty()) << name;
    }
};

// No two glyphs of the shipped levels reveal the same line, and each has a picture to reveal.
TEST_F(LevelSheet, EveryGlyphHasItsOwnLineAndPicture) {
    StartGame();
    std::map<std::string, std::string> lines;
    std::uint32_t levels = 0;
    for (const ShippedSet& shipped : kShippedSets) {
        CPropParvelLevelSet* set = GetLevelSetManager().GetByName(shipped.name);
        ASSERT_NE(set, nullptr) << shipped.name;
        ASSERT_GE(set->GetLevelCount(), shipped.levels) << shipped.name;
        for (std::uint32_t l = 0; l < shipped.levels; ++l, ++levels) {
            CPropParvelLevelStyleSheet* level = set->GetLevel(static_cast<std::int32_t>(l));
            ASSERT_NE(level, nullptr) << shipped.name << " " << l;
            const std::string where = std::string(shipped.name) + " " + std::to_string(l);
            EXPECT_GT(level->GetGlyphCount(), 0u) << where;
            for (std::uint32_t g = 0; g < level->GetGlyphCount(); ++g) {
                CPropParvelGlyphStyleSheet* glyph = level->GetGlyph(static_cast<std::int32_t>(g));
                ASSERT_NE(glyph, nullptr) << where;
                EXPECT_GT(glyph->GetPrimitiveCount(), 0u) << where << " glyph " << g;
                DString text;
                glyph->GetTextToReveal(text);
                const auto [first, fresh] =
                    lines.emplace(std::string(text.View()), where + " glyph " + std::to_string(g));
                EXPECT_TRUE(fresh) << where << " glyph " << g << " says what " << first->second
                                   << " says: " << text.View();
                auto* picture = dynamic_cast<CPropFrameSequence*>(glyph->GetProp(kRevealedList, 0));
                ASSERT_NE(picture, nullptr) << where << " glyph " << g;
                const char* sequence = GetSequenceLibrary().GetName(picture->GetActiveSequence());
                EXPECT_TRUE(sequence != nullptr &&
                            std::string_view(sequence).starts_with(kRevealedPicturePrefix))
                    << where << " glyph " << g;
            }
        }
    }
    // The tutorial's six lessons and the campaign's 39 levels.
    EXPECT_EQ(levels, 45u);
}

// Each level of the set played from its start, each glyph filled at once and revealed.
TEST_P(LevelSheet, EveryLevelOfTheSetComesUpAndRevealsEachGlyph) {
    StartGame();
    const ShippedSet& shipped = GetParam();
    const int setIndex = GetLevelSetManager().Find(shipped.name);
    ASSERT_GT(setIndex, 0) << shipped.name;
    std::size_t order = 0;
    while (std::string(kShippedSets[order].name) != shipped.name)
        ++order;
    for (std::uint32_t l = 0; l < shipped.levels; ++l) {
        Manager().SetCurrentLevelSetIndex(setIndex);
        CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
        ASSERT_NE(set, nullptr);
        set->SetCurrentLevelIndex(static_cast<std::int32_t>(l));
        Run(std::string("CStatementGotoPlayfieldLayout\n{\nPlayfield=") + shipped.screen + "\n}\n");
        Frames(kFramesToSettle);
        const std::string where = CurrentLevelName();
        ASSERT_EQ(TopName(), shipped.screen) << where;
        ASSERT_EQ(where, std::string(shipped.name) + " " + std::to_string(l));
        CPropParvelLevel* level = Manager().GetLevel();
        ASSERT_NE(level, nullptr) << where;
        const std::uint32_t glyphs = GetLevelInProgressGlyphCount();
        ASSERT_GT(glyphs, 0u) << where;
        const std::string picture =
            "level " + std::to_string(order) + " " + shipped.name + " " + TwoDigits(l) + " glyph ";
        for (std::uint32_t g = 0; g < glyphs; ++g) {
            const std::string glyph = where + " glyph " + std::to_string(g);
            ASSERT_TRUE(FramesUntilInPlay(g, kSecondsToComeIntoPlay)) << glyph;
            EXPECT_GT(GetOpenPrimitiveCount(g), 0u) << glyph;
            Picture(picture + std::to_string(g + 1) + " a before");
            // A lesson is filled after its demonstration, whose recorded board would otherwise
            // lay the covers of words not yet revealed there over the live line.
            ASSERT_TRUE(FramesUntilNoGhost(kSecondsForADemonstration)) << glyph;
            level->ForceCompleteGlyphs(false);
            ASSERT_TRUE(FramesUntilRevealed(g, kSecondsForTheReveal)) << glyph;
            ExpectWordsOverTheBoard(g, glyph);
            Picture(picture + std::to_string(g + 1) + " b revealed");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSheet, testing::ValuesIn(kShippedSets), SetName);

}  // namespace
