// The map of a level set: the path piece that follows the player's furthest unlocked level, the
// walker's marker names, its walk to the marker of the current level and its looping animation,
// and a picture of a map with its walker.

#include "game/board/map_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/level_set.h"
#include "player/player_profile_set.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "support/game/play_content.h"
#include "support/game_folder.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

// Sixteen pieces go into the library though the route has eight stops, because one case below
// gives a map all sixteen and expects piece 14, well past the last stop.
constexpr std::uint32_t kPieceCount = 16;

// Each test starts with the level set Anubis, a second set Bonus2, sixteen path pieces, a walker,
// a marker and two players. The members below are built before SetUp runs, so the screen and the
// play hooks are in place by then.
class MapTest : public testing::Test {
protected:
    // Bonus2 is written to the game folder ahead of the first lookup in the level set manager made
    // here. The walker's last test looks it up by name.
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
        ASSERT_TRUE(fixtures::WriteGameFile(
            std::string(LevelSetManager::kFolder) + "/Bonus2." + LevelSetManager::kTypeName,
            fixtures::LevelSetText("CPropParvelLevelSet", "Bonus2", {"Last"})));
        fixtures::WritePlayContent();
        m_Anubis = static_cast<ListIndex>(GetLevelSetManager().Find("Anubis"));
        for (std::uint32_t i = 0; i < kPieceCount; ++i)
            AddPiece(i);
        AddWalkerSequence();
        AddMarkerSequence();
        // Ada, profile 0, is the player the tests unlock levels for. Bea, profile 1, stays without
        // unlocked levels, which the first test needs.
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Ada")));
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Bea")));
        GetPlayerProfileSet().SetCurrentPlayer(0);
    }
    // The playfield stack and the profile set are global, so a pushed map layout or an unlocked
    // level would otherwise carry over into the next test.
    void TearDown() override {
        GetPlayfieldStack().Clear();
        DestroyPlayerProfileSet();
    }

    static std::string PieceName(std::uint32_t i) { return "Map Piece " + std::to_string(i); }
    // Piece i shows the route through i + 1 of the map's stops.
    static void AddPiece(std::uint32_t i) {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        frame->Create(kMapWidth, kMapHeight, 32);
        frame->FillRect(IRect{0, 0, kMapWidth, kMapHeight}, ColorValue(40, 90, 50));
        // The second condition caps the route at the eighth stop: piece 2 paints stops 0 to 2 with
        // their centres at x = 25, 75 and 125, while pieces 7 to 15 look alike.
        for (std::uint32_t stop = 0; stop <= i && stop < kStops; ++stop) {
            const int x = kStopSpacing * static_cast<int>(stop) + kStopSpacing / 2;
            // A stop's band is as wide as the spacing, so neighbours meet without a gap: stop 0
            // covers x from 0 to 50, stop 1 from 50 to 100, both with y from 57 to 63.
            frame->FillRect(
                IRect{x - kStopSpacing / 2, kRouteY - 3, x + kStopSpacing / 2, kRouteY + 3},
                ColorValue(230, 200, 120));
        }
        sequence->AppendFrame(std::move(frame));
        // The library owns the sequence from here on. Index 0 would be accepted too, since a
        // failed add shows as a negative index.
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), PieceName(i).c_str()), 0);
    }
    static void AddWalkerSequence() {
        auto sequence = std::make_unique<CSequence>();
        // Flags and blit type are handed back as they were and only the last value is chosen. It
        // is the rate of 15 frames a second that the loop test calculates with.
        sequence->SetBuildRecord(sequence->GetFlags(), sequence->GetBlitTypeIndex(), 15);
        for (int i = 0; i < 8; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(12, 20, 32);
            // The green part climbs from 40 to 215 over the eight frames, so it differs from frame
            // to frame and stays within a byte.
            frame->FillRect(IRect{0, 0, 12, 20}, ColorValue(200, 40 + 25 * i, 40));
            sequence->AppendFrame(std::move(frame));
        }
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), "Map Walker"), 0);
    }
    static void AddMarkerSequence() {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        frame->Create(6, 6, 32);
        frame->FillRect(IRect{0, 0, 6, 6}, ColorValue(250, 250, 250));
        sequence->AppendFrame(std::move(frame));
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), "Map Marker"), 0);
    }
    // The cast hides a failed lookup, so pass only names that SetUp has added.
    static ListIndex Sequence(const std::string& name) {
        return static_cast<ListIndex>(GetSequenceLibrary().Find(name.c_str()));
    }
    // Unlocks levels 0 to last, both included, for the current player, who must exist. It does not
    // lock anything again: a later call with a smaller last leaves the higher levels open.
    void Unlock(ListIndex set, std::uint32_t last) {
        CPlayerProfile* player = GetCurrentPlayerProfile();
        for (std::uint32_t level = 0; level <= last; ++level)
            player->GetLevelStats(DString(GetLevelSetManager().GetName(set)), level).locked =
                static_cast<ListIndex>(LockState::kUnlocked);
    }
    // Pieces are added in order, so index i in the map is "Map Piece i". With a count of 0 the map
    // has no piece at all, and the caller can add its own.
    std::unique_ptr<CPropParvelMapPaths> MakeMap(std::uint32_t pieces) {
        auto map = std::make_unique<CPropParvelMapPaths>();
        map->ResetToDefaults();
        map->SetLevelSet(m_Anubis);
        for (std::uint32_t i = 0; i < pieces; ++i)
            map->AddPathPiece(Sequence(PieceName(i)));
        return map;
    }
    // A map layout whose markers stand at the stops of the route.
    CPlayfieldLayout& PushMapLayout() {
        std::string pieces;
        // Names count from 1 and stops from 0: stop 2 becomes "Anubis3" and lies at x = 50 * 2 +
        // 25 = 125, y = 60.
        for (std::uint32_t stop = 0; stop < kStops; ++stop)
            pieces += "Set Piece=CPropFrameSequence\n{\nName=Anubis" + std::to_string(stop + 1) +
                      "\nInitial Position=" +
                      std::to_string(kStopSpacing * static_cast<int>(stop) + kStopSpacing / 2) +
                      "," + std::to_string(kRouteY) + "\nFrame Sequence=Map Marker\n}\n";
        auto layout = fixtures::ReadAsLayout(
            "CPlayfieldLayout\n{\nName=Map\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\n"
            "Name=Game\nSet Pieces=Array\n{\n" +
            pieces + "}\n}\n}\n}\n");
        // EXPECT is used here because ASSERT needs a function that returns void, and this one
        // returns the layout.
        EXPECT_NE(layout, nullptr);
        EXPECT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Map"), 0);
        EXPECT_TRUE(GetPlayfieldStack().PushByName("Map"));
        GetPlayfieldStack().Update(0);
        return *GetPlayfieldStack().GetTopLayout();
    }

    // Eight stops of 50 pixels fill the width exactly, and the route runs at half the height.
    // Change these constants together, since the pixel tests read fixed places on the map.
    static constexpr int kMapWidth = 400;
    static constexpr int kMapHeight = 120;
    static constexpr std::uint32_t kStops = 8;
    static constexpr int kStopSpacing = 50;
    static constexpr int kRouteY = 60;

    ListIndex m_Anubis = 0;
    fixtures::PropTestScreen m_Screen;
    // Stands in for the game's play state: the tests set the level set, the presence of a player
    // and the "level index" variable here, and the walker acts on them.
    fixtures::TestPlayHooks m_PlayHooks;
};

TEST_F(MapTest, ThePieceOfTheFurthestUnlockedLevelIsShown) {
    // With eight pieces level 5 has its own piece. With four, the last one, 3, stands in for it.
    // In the third case neither the 20 nor the last piece, 15, is the answer but 14, so the number
    // of pieces is not the sole bound.
    const struct {
        std::uint32_t lastUnlocked;
        std::uint32_t pieces;
        std::uint32_t shown;
    } cases[] = {{5, 8, 5}, {5, 4, 3}, {20, 16, 14}};
    // The unlocks pile up on one profile, so the rows must not go down in their first value.
    for (const auto& c : cases) {
        Unlock(m_Anubis, c.lastUnlocked);
        auto map = MakeMap(c.pieces);
        map->Update(0);
        EXPECT_EQ(map->GetPathPieceIndex(), c.shown) << c.lastUnlocked << " " << c.pieces;
    }
    // A player with nothing unlocked keeps the piece of the one before, as does no player.
    auto map = MakeMap(8);
    map->Update(0);
    // Ada has levels up to 20 open by now, so a map of eight pieces shows its last one, 7. A value
    // other than 0 is needed here, or a reset of the index would go unnoticed below.
    ASSERT_EQ(map->GetPathPieceIndex(), 7u);
    GetPlayerProfileSet().SetCurrentPlayer(1);
    map->Update(0);
    EXPECT_EQ(map->GetPathPieceIndex(), 7u);
    GetPlayerProfileSet().SetCurrentPlayer(CPlayerProfileSet::kNoPlayer);
    map->Update(0);
    EXPECT_EQ(map->GetPathPieceIndex(), 7u);
}

TEST_F(MapTest, AMissingPieceOrEntryZeroDrawsNothing) {
    CFrame& screen = m_Screen.Screen();
    // The first round gives the map one piece that is entry 0 of the sequence library, the second
    // a real piece. The second round proves that the pixel test can see a drawn map.
    for (const bool pieceZero : {true, false}) {
        auto map = pieceZero ? MakeMap(0) : MakeMap(1);
        if (pieceZero)
            map->AddPathPiece(0);
        map->SetPositionInt(IPoint{0, 0});
        screen.FillRect(IRect{0, 0, 800, 600}, ColorValue(0, 0, 0));
        map->Update(0);
        map->Draw();
        // (10, 60) lies in the band of the first stop, and (790, 590) lies beyond the 400 x 120
        // map and keeps the fill. Comparing two pixels avoids relying on how a colour is stored.
        const bool drawn = screen.GetPixel(10, kRouteY) != screen.GetPixel(790, 590);
        EXPECT_EQ(drawn, !pieceZero);
    }
}

TEST_F(MapTest, MarkerNamesDropTheFirstLevelSetWords) {
    // The level counts from 0 and the name from 1, so 2 gives "Forest3" and -1 gives "Forest0".
    // The words go together with the blank before them; at the start of a name they stay, and of
    // two occurrences just the first is dropped.
    const std::tuple<const char*, std::int32_t, const char*> cases[] = {
        {"Forest Level Set", 2, "Forest3"},
        {"Forest Level Set", -1, "Forest0"},
        {"Level Set Forest", 2, "Level Set Forest3"},
        {"Sea Level Set Level Set", 0, "Sea Level Set1"},
    };
    for (const auto& [set, level, marker] : cases)
        EXPECT_EQ(MapMarkerName(DString(set), level), DString(marker)) << set << " " << level;
}

TEST_F(MapTest, TheWalkerGoesToTheCurrentLevelsMarkerAndStaysWithoutOne) {
    PushMapLayout();
    m_PlayHooks.levelSetIndex = static_cast<std::int32_t>(m_Anubis);
    m_PlayHooks.hasPlayer = true;
    m_PlayHooks.variables["level index"] = 2;
    CPropParvelMapWalker walker;
    walker.ResetToDefaults();
    walker.SetSequence(Sequence("Map Walker"));
    // No time passes in this update, so the walker must be put on the marker at once: level index
    // 2 means "Anubis3" at x = 125.
    walker.Update(0);
    FPoint at;
    walker.GetCurrentPosition(at);
    EXPECT_EQ(at, (FPoint{2.0f * kStopSpacing + kStopSpacing / 2, kRouteY}));
    m_PlayHooks.variables["level index"] = 30;  // "Anubis31" is on no prop
    walker.Update(0);
    walker.GetCurrentPosition(at);
    EXPECT_EQ(at, (FPoint{2.0f * kStopSpacing + kStopSpacing / 2, kRouteY}));
}

TEST_F(MapTest, TheWalkerLoopsThroughItsFramesAtTheSequencesRate) {
    CPropParvelMapWalker walker;
    walker.ResetToDefaults();
    walker.SetSequence(Sequence("Map Walker"));  // eight frames at 15 per second
    // A thirtieth of a second is half a frame at 15 per second, and half of one frame in eight is
    // 1/16 of the cycle.
    walker.Update(1.0f / 30);
    EXPECT_FLOAT_EQ(walker.GetAnimationFraction(), 1.0f / 16);
    walker.SetAnimationFraction(0.9f);
    // One second adds 15 / 8 = 1.875 cycles: 0.9 + 1.875 = 2.775, of which the fraction 0.775 is
    // kept.
    walker.Update(1.0f);
    EXPECT_NEAR(walker.GetAnimationFraction(), 0.775f, 1e-5f);
    walker.Update(3.0f);  // several whole cycles still land inside one
    EXPECT_GE(walker.GetAnimationFraction(), 0.0f);
    EXPECT_LT(walker.GetAnimationFraction(), 1.0f);
}

TEST_F(MapTest, PictureOfAMapWithItsWalkerWhichLeavesOnceBonus2IsOpen) {
    PushMapLayout();
    m_PlayHooks.levelSetIndex = static_cast<std::int32_t>(m_Anubis);
    m_PlayHooks.hasPlayer = true;
    m_PlayHooks.variables["level index"] = 3;
    Unlock(m_Anubis, 3);
    auto map = MakeMap(kStops);
    map->SetPositionInt(IPoint{0, 0});
    CPropParvelMapWalker walker;
    walker.ResetToDefaults();
    walker.SetSequence(Sequence("Map Walker"));
    CFrame& screen = m_Screen.Screen();
    // The order of drawing matters: the map is opaque and goes first, then the markers from the
    // layout, then the walker on top. The fill wipes the last picture, so a walker that no longer
    // draws cannot linger in the pixels.
    const auto drawAll = [&] {
        screen.FillRect(IRect{0, 0, 800, 600}, ColorValue(20, 20, 30));
        map->Update(1.0f / 60);
        walker.Update(1.0f / 60);
        map->Draw();
        GetPlayfieldStack().Draw();
        walker.Draw();
    };
    drawAll();
    EXPECT_EQ(map->GetPathPieceIndex(), 3u);
    const int walkerX = 3 * kStopSpacing + kStopSpacing / 2;
    // At y = 68 the pixel is below the route, which ends at 63, and below the 6 pixel marker, yet
    // within the 20 pixel walker. Its colour therefore tells whether the walker was drawn.
    const std::uint32_t withWalker = screen.GetPixel(walkerX + 2, kRouteY + 8);
    EXPECT_FALSE(fixtures::WritePicture(screen, "map_with_walker").empty());

    // Every level of Bonus2 up to the walker's final index is opened, while its place, marker and
    // current level stay as they were. The changed pixel can then come only from the walker not
    // being drawn.
    Unlock(static_cast<ListIndex>(GetLevelSetManager().Find("Bonus2")),
           CPropParvelMapWalker::kFinalLevelIndex);
    drawAll();
    EXPECT_NE(screen.GetPixel(walkerX + 2, kRouteY + 8), withWalker);
}

}  // namespace
