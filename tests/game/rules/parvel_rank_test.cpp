/*
 * Tests how a player's rank rises and how the rank insignia is drawn, with the player's profile
 * variables as the link between the two. The rank rules write "rank" and "new rank"; the insignia
 * prop picks its pictures from "rank" and "gender" and glows while "flashcaste" is set. The
 * sequences and the two rank sheets are made once per process, while each test gets its own screen
 * and prop. The prop has to be updated before it is drawn, since without an update it draws
 * nothing; what it drew is then read from the recorded blits.
 */
#include "game/rules/parvel_rank.h"
#include "game/rules/rank_statements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/game_manager.h"
#include "player/player_profile_set.h"
#include "support/game_folder.h"
#include "support/player/player_fixture.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Insignia pictures: a square base of the gender's colour and a smaller white overlay.
void AddInsigniaSequence(const char* name, int size, ColorValue colour) {
    // Ownership moves from frame to sequence to library, so the pictures outlive this call and are
    // reached by name afterwards.
    auto frame = std::make_unique<CFrame>();
    frame->Create(size, size, 32);
    frame->Fill(colour);
    auto sequence = std::make_unique<CSequence>();
    sequence->AppendFrame(std::move(frame));
    (void)GetSequenceLibrary().AddLoadedItem(std::move(sequence), name);
}

// The overlay names are the same on every sheet, so two ranks can differ only in their base
// pictures and title.
std::string RankSheet(const char* maleBase, const char* femaleBase, const char* title) {
    return std::string("CParvelRankStyleSheet\n{\nMale Base Sequence=") + maleBase +
           "\nFemale Base Sequence=" + femaleBase +
           "\nMale Overlay Sequence=Insignia Male Overlay\nFemale Overlay Sequence=Insignia "
           "Female Overlay\nMale Title=" +
           title + "\n}\n";
}

// Two ranks, "A Scribe" and "B Priest", as content files of the rank library.
void WriteRankContent() {
    // A function-local static runs its initialiser once per process, so a further call neither
    // adds the sequences a second time nor writes the files again.
    static const bool written = [] {
        AddInsigniaSequence("Insignia Male Base", 24, ColorValue(40, 90, 200));
        AddInsigniaSequence("Insignia Female Base", 24, ColorValue(200, 60, 120));
        AddInsigniaSequence("Insignia Male Overlay", 10, ColorValue(255, 255, 255));
        AddInsigniaSequence("Insignia Female Overlay", 10, ColorValue(255, 230, 120));
        const std::string folder = std::string(RankStyleSheetLibrary::kFolder) + "/";
        const std::string extension = std::string(".") + RankStyleSheetLibrary::kTypeName;
        EXPECT_TRUE(fixtures::WriteGameFile(
            folder + "A Scribe" + extension,
            RankSheet("Insignia Male Base", "Insignia Female Base", "Scribe")));
        // This male base is whatever sequence has index 0. The insignia test expects such a base
        // to be left out, so male rank 1 draws one blit where male rank 0 draws two.
        EXPECT_TRUE(fixtures::WriteGameFile(
            folder + "B Priest" + extension,
            RankSheet(GetSequenceLibrary().GetName(0), "Insignia Female Base", "Priest")));
        // Sequences and files are in place before the library learns its folder, so the names in
        // the sheets can be found whenever the sheets are read.
        RegisterRankStyleSheetLibrary();
        GetRankStyleSheetLibrary().SetPendingFolder(nullptr, RankStyleSheetLibrary::kFolder, 0);
        fixtures::RegisterPropsForTests();
        return true;
    }();
    (void)written;
}

class PlayerRank : public fixtures::PlayerDataTest {
protected:
    // Before the first test, so that the files stay for the whole suite.
    static void SetUpTestSuite() { WriteRankContent(); }

    void SetUp() override {
        PlayerDataTest::SetUp();
        // A fatal failure here keeps gtest from running the test body, which uses player without a
        // null check.
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
        player = GetCurrentPlayerProfile();
        screen.Hooks().ghostRecording = true;
        rank.ResetToDefaults();
        rank.SetPositionInt(IPoint{40, 30});
    }

    // The sequence names the insignia drew, in order.
    std::vector<std::string> Drawn() {
        // Blits of earlier draws are dropped first. Returning names spares the expectations any
        // knowledge of the library's order.
        screen.Hooks().recorded.clear();
        rank.Draw();
        std::vector<std::string> names;
        for (const RecordedSequenceBlit& blit : screen.Hooks().recorded)
            names.emplace_back(GetSequenceLibrary().GetName(blit.sequenceIndex));
        return names;
    }

    fixtures::PropTestScreen screen;
    CPlayerProfile* player = nullptr;
    CParvelRank rank;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(PlayerRank, TheRankRisesOnceForEachLevelWonWhileTheNextIsLocked) {
    const std::uint32_t ranks = GetRankStyleSheetLibrary().GetCount();
    ASSERT_EQ(ranks, 2u);
    struct Step {
        std::int32_t levelWon;
        bool unlockNextFirst;
        std::int32_t rank;
        std::int32_t newRank;
    };
    // The steps share one player, so each starts from the rank the step before left. With two
    // ranks the last index is 1, which is why the third step cannot rise although level 2 is
    // locked. The second step also shows that an old "new rank" of 1 is put back to 0.
    const Step steps[] = {
        {0, false, 1, 1},  // level 1 is still locked: a new rank
        {0, true, 1, 0},   // replayed once level 1 is open: no new rank
        {1, false, 1, 0},  // at the last rank
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.levelWon);
        if (step.unlockNextFirst)
            player->GetLevelStats("Anubis", step.levelWon + 1).Unlock();
        RaiseRankIfNextLevelIsLocked(*player, "Anubis", step.levelWon, ranks);
        EXPECT_EQ(player->GetVariable("rank"), step.rank);
        EXPECT_EQ(player->GetVariable("new rank"), step.newRank);
    }
    player->SetVariable("rank", 0);
    // No "Isis" level was unlocked here, so only the count of zero holds the rank down. A bound of
    // count - 1 in std::uint32_t would wrap to 4294967295 and let it rise.
    RaiseRankIfNextLevelIsLocked(*player, "Isis", 0, 0);  // no ranks at all
    EXPECT_EQ(player->GetVariable("rank"), 0);
}

TEST_F(PlayerRank, TheRankStatementActsOnlyInTheSetsThatEarnRanks) {
    CStatementIncreaseRankIfNextLevelIsLocked raise;
    const auto run = [&raise](std::int32_t set, std::int32_t level) {
        GetCurrentPlayerProfile()->SetVariable("level set", set);
        GetCurrentPlayerProfile()->SetVariable("level index", level);
        raise.Begin();
        ScriptContext context;
        // The flag goes in true and must come out true: the statement may not hold up its script,
        // even for a set that does not exist.
        context.done = true;
        raise.Execute(context);
        EXPECT_TRUE(context.done);
    };
    run(5, 0);  // no such set
    EXPECT_EQ(player->GetVariable("rank"), 0);
    EXPECT_EQ(player->GetVariable("new rank"), 0);
    run(1, 2);  // "Isis"
    EXPECT_EQ(player->GetVariable("rank"), 1);
    EXPECT_EQ(player->GetVariable("new rank"), 1);
    // Winning level 2 makes level 3 the next one, and a stats record for it must exist afterwards.
    EXPECT_NE(player->FindLevelStats("Isis", 3), nullptr);
}

TEST_F(PlayerRank, TheInsigniaFollowsRankAndGender) {
    EXPECT_EQ(Drawn(), Names{});  // nothing before an update with a player
    const struct {
        std::int32_t rank;
        std::int32_t gender;
        Names drawn;
    } cases[] = {
        {0, 0, {"Insignia Male Base", "Insignia Male Overlay"}},
        {0, 1, {"Insignia Female Base", "Insignia Female Overlay"}},
        {0, 2, {"Insignia Male Overlay"}},  // another gender: the male overlay alone
        {1, 0, {"Insignia Male Overlay"}},  // the library's first sequence is no picture
        {5, 1, {"Insignia Female Base", "Insignia Female Overlay"}},  // past the end: the first
    };
    for (const auto& c : cases) {
        // Packs both inputs into one number for the failure message: 51 is rank 5 with gender 1.
        SCOPED_TRACE(c.rank * 10 + c.gender);
        player->SetVariable("rank", c.rank);
        player->SetVariable("gender", c.gender);
        rank.Update(kStep);
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

TEST_F(PlayerRank, AnExpressionCanNameTheRankOrHideTheInsignia) {
    auto named = fixtures::ReadPropObjectText(
        "CParvelRank\n{\nOptional Specific Rank Index=CExpressionNumber\n{\nValue=1\n}\n"
        "Invisible If=CExpressionText\n{\nConstant Value=1\n}\n}\n");
    ASSERT_NE(named, nullptr);
    // The text names CParvelRank, so the downcast holds. The reference points into the object
    // owned by named.
    auto& prop = static_cast<CParvelRank&>(*named);
    prop.Update(kStep);
    screen.Hooks().recorded.clear();
    prop.Draw();
    EXPECT_TRUE(screen.Hooks().recorded.empty());

    auto shown = fixtures::ReadPropObjectText(
        "CParvelRank\n{\nOptional Specific Rank Index=CExpressionNumber\n{\nValue=1\n}\n"
        "Invisible If=CExpressionText\n{\n}\n}\n");
    auto& visible = static_cast<CParvelRank&>(*shown);
    visible.Update(kStep);
    screen.Hooks().recorded.clear();
    visible.Draw();
    // A single blit shows that the expression's rank 1 was used: the profile's own rank of 0 would
    // give base and overlay.
    ASSERT_EQ(screen.Hooks().recorded.size(), 1u);  // rank 1 has no male base
}

TEST_F(PlayerRank, ANewRankGlowsUntilTheNextAttempt) {
    const ColorValue start = CParvelRank::GlowColour(0);
    EXPECT_EQ(start.GetRed(), 150);
    EXPECT_EQ(start.GetGreen(), 150);
    EXPECT_EQ(start.GetBlue(), 75);
    // The glow is a sine of 12 radians a second, so a period lasts about 0.524 s. Red swings by
    // 100 around 150: 250 after a quarter, 50 after three quarters.
    const float period = 2 * 3.14159265f / 12.0f;
    EXPECT_EQ(CParvelRank::GlowColour(period / 4).GetRed(), 250);
    EXPECT_EQ(CParvelRank::GlowColour(3 * period / 4).GetRed(), 50);

    player->SetVariable("flashcaste", 1);
    rank.Update(period / 4);
    screen.Hooks().recorded.clear();
    rank.Draw();
    ASSERT_FALSE(screen.Hooks().recorded.empty());
    EXPECT_EQ(screen.Hooks().recorded[0].colour, CParvelRank::GlowColour(period / 4).GetPixel32());

    // The call takes no prop and clears only the profile's variable; the insignia turns white
    // again at its next update.
    ParvelRank_Reset();
    EXPECT_EQ(player->GetVariable("flashcaste"), 0);
    rank.Update(kStep);
    screen.Hooks().recorded.clear();
    rank.Draw();
    EXPECT_EQ(screen.Hooks().recorded[0].colour, ColorValue(255, 255, 255).GetPixel32());
}

TEST_F(PlayerRank, ANewGameEndsTheGlowOfTheLastRank) {
    player->SetVariable("flashcaste", 1);
    CParvelGameManager::Get().ResetPlay();
    EXPECT_EQ(player->GetVariable("flashcaste"), 0);
}

TEST_F(PlayerRank, DrawsTheGlowingInsigniaAcrossOnePeriod) {
    // A strip for a person to look at: the male insignia at eight moments of its glow.
    CDirtyRectFrame& frame = screen.Screen();
    frame.Fill(ColorValue(0, 0, 0));
    player->SetVariable("flashcaste", 1);
    rank.Update(kStep);
    // The first update lets the prop pick up the player's state; this one takes its time back, so
    // the first picture has GlowColour(0).
    rank.Update(-kStep);  // the glow starts at time 0
    const float period = 2 * 3.14159265f / 12.0f;
    for (int i = 0; i < 8; ++i) {
        // Steps of 40 pixels keep the 24-pixel bases from overlapping.
        rank.SetPositionInt(IPoint{20 + 40 * i, 20});
        rank.Draw();
        // Advancing after the draw puts the pictures at 0/8 to 7/8 of the period, so red peaks in
        // the third and is lowest in the seventh.
        rank.Update(period / 8);
    }
    const std::string path = fixtures::WritePicture(frame, "rank_glow");
    EXPECT_FALSE(path.empty());
}
