/*
 * Drives the line of words shown for a level's glyphs: how it is laid out, how its words are
 * uncovered over time, and how it is drawn. The test board supplies the glyph phrases and their
 * states, and the text prop picks them up in Update, which first lays out a pending line and then
 * reveals words as time passes. Reset makes the layout pending again, so changed phrases need a
 * Reset and another Update before they show. Time moves only through the values passed to Update,
 * which makes the reveal times exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_text.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/script_context.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/font_fixtures.h"

namespace {

constexpr auto kPlay = static_cast<std::uint32_t>(GlyphState::kPlay);
constexpr auto kRevealWords = static_cast<std::uint32_t>(GlyphState::kRevealWords);
constexpr auto kComplete = static_cast<std::uint32_t>(GlyphState::kComplete);
// A quarter is exact in binary, so sums of steps can be compared with EXPECT_EQ without rounding
// trouble.
constexpr float kStep = 0.25f;
// Box glyphs are 5 pixels wide, the space too.
constexpr float kCharWidth = 5;

class LevelTextTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::UsePropPlugins();
        text.ResetToDefaults();
        text.SetFont(fixtures::AddFont("Level Text Boxes", std::make_unique<fixtures::BoxFont>()));
        text.SetCurrentPosition({400, 500});
    }
    // The playfield stack is shared between tests, so screens pushed by one are removed here,
    // while the board and text members still exist.
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Updates until the revealed count changes or the time runs out; answers the time taken.
    float UntilNextWord(float most = 5) {
        // When no word comes, the answer is the first multiple of kStep that reaches most: 2 gives
        // 2.0 after eight updates. A word revealed on that very last step gives the same number,
        // so callers also check which words are revealed.
        const std::uint32_t before = text.GetRevealedCount();
        float t = 0;
        while (text.GetRevealedCount() == before && t < most) {
            text.Update(kStep);
            t += kStep;
        }
        return t;
    }

    fixtures::TestBoard board;
    CPropParvelLevelText text;
};

TEST_F(LevelTextTest, LaysTheGlyphsWordsOutOnOneCentredLine) {
    board.AddGlyph("ab cd", kPlay);
    board.AddGlyph("never shown", kPlay, false);
    board.AddGlyph("efg", kPlay);
    // An update of zero time does the layout without bringing any reveal nearer.
    text.Update(0);
    ASSERT_FALSE(text.IsLayoutPending());
    ASSERT_EQ(text.GetWordCount(), 3u);
    EXPECT_EQ(text.GetWordsOfGlyph(0), 2u);
    // A glyph that is not shown gets no words but keeps its index, so "efg" still belongs to glyph
    // 2.
    EXPECT_EQ(text.GetWordsOfGlyph(1), 0u);
    EXPECT_EQ(text.GetWordsOfGlyph(2), 1u);
    // "ab cd efg" is 45 pixels: the line starts 22 left of the prop; a mark between the phrases
    // takes one more space.
    const std::pair<const char*, FPoint> words[] = {
        {"ab", {383, 507}}, {"cd", {398, 507}}, {"efg", {420.5f, 507}}};
    // Word positions are horizontal centres. The line starts at 400 - 22 = 378, so "ab", 10 wide,
    // is at 383, and "cd", starting at 393, is at 398. After a space the mark takes 408 to 413,
    // with its centre at 410.5, and "efg" starts at 413. The mark's extra space is not part of the
    // 45 pixels that are centred.
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(text.GetWord(i).CStr()), words[i].first);
        EXPECT_EQ(text.GetWordPosition(i), words[i].second) << i;
    }
    ASSERT_EQ(text.GetMarkCount(), 1u);
    EXPECT_EQ(text.GetMarkPosition(0), (FPoint{410.5f, 507}));

    // Two spaces in a row make an empty word; a trailing space none.
    text.Reset();
    // Phrases and states are matched by index, so both lists are cleared together.
    board.glyphs.clear();
    board.glyphStates.clear();
    board.AddGlyph("one  two ", kPlay);
    text.Update(0);
    ASSERT_EQ(text.GetWordCount(), 3u);
    EXPECT_TRUE(text.GetWord(1).IsEmpty());
    EXPECT_EQ(text.GetMarkCount(), 0u);
    // "one" starts at 0 and has its centre at 7.5; two spaces later "two" starts at 25 and has its
    // centre at 32.5, which is 25 pixels on, or five characters.
    EXPECT_EQ(text.GetWordPosition(2).x - text.GetWordPosition(0).x, 5 * kCharWidth);
}

TEST_F(LevelTextTest, ShowsAtMostThirtyTwoWordsAndAnyNumberOfGlyphs) {
    // Forty glyphs of one word each: the words past 32 are never laid out.
    for (int g = 0; g < 40; ++g)
        board.AddGlyph(("w" + std::to_string(g)).c_str(), kComplete);
    text.Update(0);
    EXPECT_EQ(text.GetWordCount(), CPropParvelLevelText::kMaxWords);
    EXPECT_EQ(text.GetWordsOfGlyph(31), 1u);
    EXPECT_EQ(text.GetWordsOfGlyph(32), 0u);
    EXPECT_EQ(text.GetWordsOfGlyph(39), 0u);
    // UntilNextWord answers 5 when it runs out of time, which ends the loop instead of letting it
    // spin forever if the words stop coming.
    while (text.GetRevealedCount() < 32 && UntilNextWord() < 5) {
    }
    EXPECT_EQ(text.GetRevealedCount(), 32u);
    // Two more seconds pass, so a 33rd word would have had time to appear, and the glyphs without
    // words do not keep the text from being done.
    for (int i = 0; i < 8; ++i)
        text.Update(kStep);
    EXPECT_EQ(text.GetRevealedCount(), 32u);
    EXPECT_TRUE(text.IsLevelTextDone());
}

TEST_F(LevelTextTest, RevealsTheWordsOfCompletedGlyphsOneByOne) {
    board.AddGlyph("one two", kRevealWords);
    board.AddGlyph("three", kPlay);
    fixtures::PushPlayScreen();
    text.SetCloneWhenWordRevealed(std::make_unique<CTestOtherProp>());

    // One step of 0.25 is not enough and the second makes 0.5. The wait starts again with each
    // word, so the next one takes 0.5 as well.
    EXPECT_EQ(UntilNextWord(), 0.5f);  // more than 0.4 seconds
    EXPECT_TRUE(text.IsWordRevealed(0));
    EXPECT_FALSE(text.IsGlyphTextDone());
    EXPECT_EQ(UntilNextWord(), 0.5f);
    EXPECT_TRUE(text.IsWordRevealed(1));
    EXPECT_EQ(text.GetRevealableCount(), 2u);
    // The glyph still played keeps its words covered.
    EXPECT_EQ(UntilNextWord(2), 2.0f);
    EXPECT_FALSE(text.IsWordRevealed(2));
    EXPECT_TRUE(text.IsGlyphTextDone());
    EXPECT_FALSE(text.IsLevelTextDone());

    // Each revealed word put a clone of the decoration on the "hud" layer, at the word.
    CPlayfieldLayer* hud = GetCurrentPlayfieldLayout()->FindLayer("hud");
    ASSERT_EQ(hud->GetPropCount(), 2u);
    FPoint at;
    // Clones are added in the order of the words, so prop 1 belongs to word 1.
    hud->GetProp(1)->GetCurrentPosition(at);
    EXPECT_EQ(at, text.GetWordPosition(1));

    // The last glyph's word comes at the next update, as the time since the last word has run
    // on; 0.8 seconds later the level's text is done.
    board.glyphStates[1] = static_cast<std::uint32_t>(GlyphState::kForceScroll);
    EXPECT_EQ(UntilNextWord(), kStep);
    EXPECT_FALSE(text.IsLevelTextDone());
    text.Update(0.5f);
    EXPECT_FALSE(text.IsLevelTextDone());
    text.Update(0.3f);
    EXPECT_TRUE(text.IsLevelTextDone());
}

TEST_F(LevelTextTest, TheStatementResetsTheScreensText) {
    board.AddGlyph("one two", kComplete);
    CPlayfieldLayout& layout =
        fixtures::PushPlayScreen("Set Piece=CPropParvelLevelText\n{\nName=Text\n}\n");
    auto* shown = dynamic_cast<CPropParvelLevelText*>(layout.FindPropByName("Text"));
    ASSERT_NE(shown, nullptr);
    shown->Update(0);
    // A whole second is more than twice the wait between words, yet one update reveals a single
    // word.
    shown->Update(1);
    ASSERT_EQ(shown->GetRevealedCount(), 1u);
    CStatementResetLevelText reset;
    ScriptContext context;
    reset.Execute(context);
    EXPECT_EQ(shown->GetRevealedCount(), 0u);
    EXPECT_FALSE(shown->IsWordRevealed(0));
    EXPECT_TRUE(shown->IsLayoutPending());
    // Without a text on the screen it does nothing.
    GetPlayfieldStack().Clear();
    // Clearing the stack also ends the use of shown and layout, which belonged to the screen.
    // There is nothing left to compare, so this call only has to return normally.
    reset.Execute(context);
}

TEST_F(LevelTextTest, WithoutALevelThereIsNoLine) {
    board.AddGlyph("one two", kComplete);
    board.hasLevel = false;
    // One second would be enough to lay out and reveal a word of this completed glyph if there
    // were a level.
    text.Update(1);
    EXPECT_EQ(text.GetWordCount(), 0u);
    EXPECT_EQ(text.GetRevealedCount(), 0u);
}

TEST_F(LevelTextTest, DrawsRevealedWordsCoversAndMarks) {
    fixtures::PropTestScreen screen;
    CDirtyRectFrame& frame = screen.Screen();
    frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(0, 0, 0));
    auto sequenceOf = [](const char* name, ColorValue colour) {
        int index = GetSequenceLibrary().Find(name);
        // The sequence library outlives the test, so a sequence that an earlier run in the same
        // process added under this name is used again rather than added twice.
        if (index < 0) {
            auto sequence = std::make_unique<CSequence>();
            auto square = std::make_unique<CFrame>();
            square->Create(4, 4, 24);
            square->FillRect(IRect{0, 0, 4, 4}, colour);
            sequence->AppendFrame(std::move(square));
            index = GetSequenceLibrary().AddLoadedItem(std::move(sequence), name);
        }
        return static_cast<ListIndex>(index);
    };
    text.SetCoverSequence(sequenceOf("Level Text Tests/Cover", ColorValue(255, 0, 0)));
    text.SetMarkSequence(sequenceOf("Level Text Tests/Mark", ColorValue(0, 255, 0)));
    board.AddGlyph("ab", kRevealWords);
    board.AddGlyph("cd", kPlay);
    text.Update(0);
    text.Update(0.5f);
    ASSERT_TRUE(text.IsWordRevealed(0));
    text.Draw();
    // Coordinates are cut to whole pixels, and the mask drops the top byte so that only red, green
    // and blue are compared.
    auto pixel = [&](float x, float y) {
        return frame.GetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) &
               0xFFFFFFu;
    };
    const FPoint revealed = text.GetWordPosition(0), covered = text.GetWordPosition(1);
    EXPECT_EQ(pixel(revealed.x, revealed.y - 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(covered.x, covered.y - 2), 0u);
    EXPECT_EQ(pixel(covered.x + 4, covered.y + 5), 0xFF0000u);
    const FPoint mark = text.GetMarkPosition(0);
    // By the same sums as in the layout test, "ab cd" starts at 400 - 12 = 388 and the mark's
    // centre is at 405.5, so the pixel read is in column 404.
    EXPECT_EQ(pixel(mark.x - 1, mark.y + 1), 0x00FF00u);
}

}  // namespace
