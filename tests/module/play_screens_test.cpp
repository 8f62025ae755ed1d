// The shipped play screen and its overlays on the headless back end: a level chosen as the level
// selection chooses it comes up on "PlayGame" and plays; completing it brings the won screen,
// which raises the rank and opens the next level; steady play raises the obelisk, whose magic
// shapes throw pieces onto the board; a belt left to overflow fires the trap and brings the lost
// screen, in the relaxed play mode later; pause holds the board and resume goes on with it; a
// game suspended at shut-down continues where it stood; and the Slow Sands slow the board while a
// sand glass keeps real time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/shell_services.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/floating_score.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/board/power_ups.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/obelisk/obelisk.h"
#include "game/rules/obelisk/obelisk_pulley.h"
#include "platform/keyboard.h"
#include "player/level_in_progress.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/decorations/decal.h"
#include "props/decorations/outside_of_time_sequence.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/timing/speed_change.h"
#include "script/script_context.h"
#include "script/statement.h"
#include "sound/file_play_list.h"
#include "sound/music_mixer.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

constexpr const char* kMainSets[] = {"Anubis", "Isis", "Ra"};

class PlayScreens : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Tester")));
        // What the main menu does for a player: the first level of each main set opens.
        for (const char* set : kMainSets)
            Player().GetLevelStats(DString(set), 0).Unlock();
    }

    // The main menu's Play: the level selection, then the play screen.
    void Play() {
        Run("CStatementSelectLevelForPlay\n{\n}\n");
        Run("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
        Frames(kFramesToSettle);
    }

    static CPlayerProfile& Player() { return *GetCurrentPlayerProfile(); }
    static CParvelGameManager& Manager() { return CParvelGameManager::Get(); }
    static std::string CurrentSetName() {
        return GetLevelSetManager().GetName(
            static_cast<std::uint32_t>(Manager().GetCurrentLevelSetIndex()));
    }
    static std::int32_t CurrentLevel() {
        CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
        return set != nullptr ? set->GetCurrentLevelIndex() : -1;
    }
    static std::uint32_t BeltItems() { return GetConveyorServices().GetItemCount(); }
    // The colours of the screen in a square around the point, summed.
    static std::uint64_t ScreenSumAround(IntPoint point) {
        constexpr int kHalf = 12;
        std::uint64_t sum = 0;
        CFrame* screen = GetShellScreen().Lock();
        for (int y = point.y - kHalf; screen != nullptr && y < point.y + kHalf; ++y)
            for (int x = point.x - kHalf; x < point.x + kHalf; ++x) {
                ColorValue colour;
                if (screen->GetPixelColor(x, y, colour))
                    sum += colour.GetRed() + colour.GetGreen() + colour.GetBlue();
            }
        GetShellScreen().Unlock();
        return sum;
    }
};

std::vector<std::string> LayerNames(const CPlayfieldLayout& layout) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < layout.GetLayerCount(); ++i)
        names.emplace_back(layout.GetLayer(i)->GetName().View());
    return names;
}

}  // namespace

TEST_F(PlayScreens, TheLevelSelectionLeadsToAPlayingBoard) {
    Play();
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(CurrentSetName(), "Anubis");
    EXPECT_EQ(CurrentLevel(), 0);
    const CPlayfieldLayout& screen = *GetPlayfieldStack().GetTopLayout();
    EXPECT_EQ(LayerNames(screen), (std::vector<std::string>{"Background", "game", "chain lightning",
                                                            "effects", "particles", "hud"}));
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
    ASSERT_NE(Manager().GetLevel(), nullptr);
    EXPECT_EQ(Manager().GetLevel(), Find("play level"));
    EXPECT_TRUE(Manager().GetLevel()->IsPlayMode());
    const IRect board = Manager().GetLevel()->GetBoardRect();
    EXPECT_EQ(board.right - board.left, 540);
    EXPECT_EQ(board.bottom - board.top, 477);
    // The belt brings pieces down as the level runs; a click takes one into the hand, which
    // shows it where the cursor stood.
    Frames(10 * kFramesPerSecond);
    ASSERT_GT(BeltItems(), 0u);
    const IntPoint overBoard{420, 300};
    const std::uint64_t bare = ScreenSumAround(overBoard);
    MoveTo(overBoard);
    Frames(kFramesToSettle);
    const std::uint64_t withCursor = ScreenSumAround(overBoard);
    EXPECT_NE(withCursor, bare);
    // The cursor moved on leaves the board as it was.
    MoveTo({overBoard.x + 100, overBoard.y});
    EXPECT_EQ(ScreenSumAround(overBoard), bare);
    MoveTo(overBoard);
    FPoint at;
    GetConveyorServices().GetItem(0)->GetCurrentPosition(at);
    Click({static_cast<int>(at.x), static_cast<int>(at.y)});
    ASSERT_NE(GetLevelInProgress().shapeOnSystemMouse, nullptr);
    MoveTo(overBoard);
    Frames(kFramesToSettle);
    EXPECT_NE(ScreenSumAround(overBoard), withCursor);
    EXPECT_FALSE(WriteScreenPicture("play screen holding a piece").empty());
}

TEST_F(PlayScreens, AWonLevelRaisesTheRankAndOpensTheNext) {
    Play();
    ASSERT_EQ(TopName(), "PlayGame");
    const std::int32_t rank = Player().GetVariable("rank");
    Run("CStatementCheatForceGlyphComplete\n{\nShould Complete All Glyphs=1\n}\n");
    ASSERT_TRUE(FramesUntilTop("LevelWon", 60));
    Frames(kFramesToSettle);
    EXPECT_FALSE(WriteScreenPicture("won screen").empty());
    // The board below is not played on while the won screen shows.
    EXPECT_EQ(Player().GetVariable("rank"), rank + 1);
    EXPECT_TRUE(Player().GetLevelStats(DString("Anubis"), 1).IsNotLocked());
    EXPECT_EQ(GetPlayfieldStack().GetEntryCount(), 2u);
    ClickOn("Next Level");
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(GetPlayfieldStack().GetEntryCount(), 1u);
    EXPECT_EQ(CurrentSetName(), "Anubis");
    EXPECT_EQ(CurrentLevel(), 1);
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
}

// A dialog that comes by itself, the won or the lost one, takes no key or click for its first
// half second: an Escape or a click meant for the board does not answer it unseen.
TEST_F(PlayScreens, ADialogThatComesByItselfTakesNoKeyOrClickForItsFirstHalfSecond) {
    constexpr int kFramesOfAQuickHand = 6;
    struct Case {
        const char* dialog;
        const char* bringIt;
    };
    const Case cases[] = {
        {"LevelWon", "CStatementCheatForceGlyphComplete\n{\nShould Complete All Glyphs=1\n}\n"},
        // What the trap does when it fires.
        {"LevelLost", "CStatementPushPlayfieldLayout\n{\nPlayfield To Push=LevelLost\n}\n"},
    };
    for (const Case& c : cases) {
        Play();
        ASSERT_EQ(TopName(), "PlayGame");
        Run(c.bringIt);
        ASSERT_TRUE(FramesUntilTop(c.dialog, 60));
        Frame();
        m_Events->TapKey(platform::scan::kEscape);
        Frames(kFramesOfAQuickHand);
        EXPECT_EQ(TopName(), c.dialog) << "an Escape at once";
        const IntPoint choice = PlaceOf("Main Menu");
        m_Events->MoveMouse(choice.x, choice.y);
        Frame();
        m_Events->PressButton(platform::kMouseLeft);
        Frames(kFramesOfAQuickHand);
        m_Events->ReleaseButton(platform::kMouseLeft);
        Frames(kFramesOfAQuickHand);
        EXPECT_EQ(TopName(), c.dialog) << "a click at once";
        // Half a second on, the dialog answers.
        Frames(kFramesPerSecond / 2);
        m_Events->TapKey(platform::scan::kEscape);
        Frames(kFramesToSettle);
        EXPECT_EQ(TopName(), "MenuMain") << c.dialog;
    }
}

CPropParvelObeliskPulley* FindPulley() {
    return static_cast<CPropParvelObeliskPulley*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelObeliskPulley::SGetClassInfo()));
}

TEST_F(PlayScreens, SteadyPlayRaisesTheObeliskWhoseMagicShapesThrowPiecesOntoTheBoard) {
    constexpr float kSecondsToRaise = 300;
    constexpr int kSecondsOfAPulley = 8;
    constexpr int kSecondsOfAFlight = 3;
    using State = CPropParvelObelisk::State;
    // The player has won two bins of Anubis and Isis and the first of Ra: the level selection
    // gives the fourth of Ra, the first whose board has the tower beside it.
    const std::pair<const char*, std::uint32_t> won[] = {{"Anubis", 6}, {"Isis", 6}, {"Ra", 3}};
    for (const auto& [set, count] : won)
        for (std::uint32_t level = 0; level < count; ++level) {
            Player().GetLevelStats(DString(set), level).successes = 1;
            Player().GetLevelStats(DString(set), level + 1).Unlock();
        }
    Play();
    ASSERT_EQ(TopName(), "PlayGame");
    ASSERT_EQ(CurrentSetName(), "Ra");
    CPropParvelObelisk* obelisk = GetGameObelisk();
    ASSERT_NE(obelisk, nullptr);
    ASSERT_NE(Manager().GetLevel(), nullptr);
    const CObeliskProgress& progress = GetLiveObeliskProgress();
    FPoint base;
    obelisk->GetCurrentPosition(base);

    // A glyph done: the weight flies onto the pulley's rope, which hangs from the tower's top,
    // and the success raises the tower.
    ASSERT_TRUE(RunWhenGlyphCompleted(*Manager().GetLevel()));
    constexpr float kLevelToShow = 10;
    bool onTheTower = false;
    bool shown = false;
    for (int frame = 0; frame < kSecondsOfAPulley * kFramesPerSecond && FindPulley() != nullptr;
         ++frame) {
        Frame();
        const CPropParvelObeliskPulley* pulley = FindPulley();
        if (pulley == nullptr || pulley->GetState() != CPropParvelObeliskPulley::State::kRaising)
            continue;
        onTheTower = std::abs(pulley->GetRopeEnd().x - base.x) < 1;
        if (!shown && obelisk->GetVisualLevel() >= kLevelToShow)
            shown = !WriteScreenPicture("obelisk raised by the pulley").empty();
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(onTheTower);
    EXPECT_EQ(FindPulley(), nullptr);
    EXPECT_GT(obelisk->GetLevel(), 0);

    // The pieces placed one after another raise the tower to its top, where it grants its magic
    // shapes.
    fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
    ASSERT_TRUE(
        player.PlayUntil([&] { return obelisk->GetState() == State::kAtMaximum; }, kSecondsToRaise))
        << player.Failure() << " at " << obelisk->GetLevel() << "%";
    EXPECT_EQ(GetLevelInProgress().levelStats.obelisksRaised, 1u);
    ASSERT_GT(progress.remainingMagicShapes, 0u);
    Frames(kFramesToSettle);
    EXPECT_FALSE(WriteScreenPicture("obelisk raised").empty());

    // The first click on an icon whose piece fits throws that piece onto the board.
    std::uint32_t icon = 0;
    while (icon < obelisk->GetMagicShapeCount() && !obelisk->GetMagicShape(icon).placeable)
        ++icon;
    ASSERT_LT(icon, obelisk->GetMagicShapeCount());
    const FPoint tower = obelisk->GetTowerPosition();
    const FloatPoint at = obelisk->GetMagicShape(icon).at;
    const std::uint32_t remaining = progress.remainingMagicShapes;
    const std::uint32_t open = GetTotalOpenPrimitiveCount();
    Click({static_cast<int>(tower.x + at.x), static_cast<int>(tower.y + at.y)});
    EXPECT_EQ(progress.remainingMagicShapes, remaining - 1);
    Frames(kSecondsOfAFlight * kFramesPerSecond);
    EXPECT_FALSE(obelisk->GetMagicShape(icon).thrown);
    EXPECT_LT(GetTotalOpenPrimitiveCount(), open);

    // At the top, a success on the pulley brings a magic shape when its weight arrives.
    ASSERT_TRUE(RunWhenGlyphCompleted(*Manager().GetLevel()));
    Frames(kSecondsOfAFlight * kFramesPerSecond);
    EXPECT_EQ(progress.remainingMagicShapes, remaining);
    EXPECT_EQ(obelisk->GetState(), State::kAtMaximum);
}

TEST_F(PlayScreens, AnOverflowingBeltFiresTheTrapAndTheLevelIsLostInEitherPlayMode) {
    constexpr int kSecondsToLose = 240;
    constexpr int kSecondsForTheMenu = 5;
    // Nobody takes a piece: the belt fills, the platform sinks and the trap fires.
    const auto secondsUntilLost = [this] {
        int frames = 0;
        for (; frames < kSecondsToLose * kFramesPerSecond && TopName() != "LevelLost"; ++frames)
            Frame();
        return TopName() == "LevelLost" ? frames / kFramesPerSecond : kSecondsToLose;
    };
    Play();
    ASSERT_EQ(TopName(), "PlayGame");
    const int normal = secondsUntilLost();
    ASSERT_EQ(TopName(), "LevelLost");
    Frames(kFramesToSettle);
    EXPECT_FALSE(WriteScreenPicture("lost screen").empty());
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kIdle);
    ClickOn("Try Again");
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(CurrentLevel(), 0);
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
    // The new attempt starts with an empty belt.
    EXPECT_LT(BeltItems(), 3u);

    // The relaxed mode brings the pieces more slowly, and keeps the trap: an idle player loses
    // there too, only later.
    ASSERT_TRUE(FramesUntilTop("LevelLost", kSecondsToLose));
    ClickOn("Main Menu");
    ASSERT_TRUE(FramesUntilTop("MenuMain", kSecondsForTheMenu));
    SetCurrentGamePlayModeIndex(GetGamePlayModeLibrary().Find("Relaxed"));
    Play();
    ASSERT_EQ(TopName(), "PlayGame");
    const int relaxed = secondsUntilLost();
    EXPECT_EQ(TopName(), "LevelLost");
    EXPECT_GT(relaxed, normal);
}

// The pixels in the square around the point in the green of the marker of a piece that can grow.
std::uint32_t MarkerGreenAround(IntPoint point) {
    constexpr int kHalf = 8;
    constexpr int kGreenOverRed = 60;
    constexpr int kGreenOverBlue = 40;
    std::uint32_t count = 0;
    CFrame* screen = GetShellScreen().Lock();
    for (int y = point.y - kHalf; screen != nullptr && y <= point.y + kHalf; ++y)
        for (int x = point.x - kHalf; x <= point.x + kHalf; ++x) {
            ColorValue colour;
            if (screen->GetPixelColor(x, y, colour) &&
                colour.GetGreen() > colour.GetRed() + kGreenOverRed &&
                colour.GetGreen() > colour.GetBlue() + kGreenOverBlue)
                ++count;
        }
    GetShellScreen().Unlock();
    return count;
}

IntPoint Rounded(const FPoint& at) {
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
}

// A piece that can grow shows it on the belt and in the hand; set and held down a moment, it
// spreads into the open cells beside it, and the cells it grew into raise its points. The
// countdown shown while the button is held counts to that growth, so a piece that cannot grow
// is simply set, however long the button is held.
TEST_F(PlayScreens, APieceThatCanGrowShowsItAndSpreadsWhenHeldDownAfterItIsSet) {
    constexpr int kSecondsForAPiece = 60;
    constexpr std::int32_t kPointsPerCell = 100;
    constexpr std::int32_t kGrownPointsPerCell = 97;
    struct Case {
        const char* set;
        std::int32_t level;
        bool grows;
        float holdSeconds;
    };
    // The first level, whose pieces cannot grow, and "The Temple Gate", the first whose belt
    // brings pieces that can.
    const Case cases[] = {{"Anubis", 0, false, 2.5f}, {"Isis", 3, true, 1.0f}};
    const CSequence* countdown = GetSequenceLibrary().GetByName("Exploding countdown");
    ASSERT_NE(countdown, nullptr);
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(PlayLevel(c.set, c.level));
        const std::string level = CurrentLevelName();
        const std::optional<std::uint32_t> glyph = fixtures::FindGlyphToFill();
        ASSERT_TRUE(glyph) << level;
        std::optional<fixtures::PieceMove> move;
        for (int frame = 0; !move && frame < kSecondsForAPiece * kFramesPerSecond; ++frame) {
            Frame();
            move = fixtures::ChoosePieceMove(*glyph, c.grows);
        }
        ASSERT_TRUE(move) << level << ": no piece came with a place for it";
        const CPropParvelShape* piece =
            GetLevelInProgress().conveyor[static_cast<std::uint32_t>(move->beltItem)]->GetShape();
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->HasFoldOut(), c.grows) << level;
        FPoint onBelt;
        piece->GetCurrentPosition(onBelt);
        EXPECT_EQ(MarkerGreenAround(Rounded(onBelt)) > 0, c.grows) << level << ": on the belt";
        WriteScreenPicture("the belt on " + level);
        const auto cells = static_cast<std::int32_t>(piece->GetPrimitiveCount());
        const ListIndex kind = piece->GetStyleSheetIndex();
        const std::uint32_t open = GetTotalOpenPrimitiveCount();
        const std::int32_t score = GetLevelInProgress().currentLevelScore;

        // What the player sees each frame: the piece in the hand, then the cursor over the board.
        bool markedInHand = false;
        bool countedDown = false;
        fixtures::TestPlayer player(*m_Events, [&] {
            Frame();
            if (GetShapeOnMouse(-1) != nullptr)
                markedInHand |= MarkerGreenAround(CInputState::Get().GetMousePosition()) > 0;
            countedDown |= CInputState::Get().GetCursorSequence() == countdown;
        });
        ASSERT_TRUE(player.Play(*move, c.holdSeconds)) << level;
        EXPECT_EQ(markedInHand, c.grows) << level << ": in the hand";
        EXPECT_EQ(countedDown, c.grows) << level << ": the countdown";
        const auto grown = static_cast<std::int32_t>(open - GetTotalOpenPrimitiveCount()) - cells;
        EXPECT_EQ(grown > 0, c.grows) << level;
        // The points of the piece alone, raised by the cells it grew into.
        const std::int32_t placed = (2 * cells - 1) * kPointsPerCell;
        const std::int32_t points =
            grown > 0 ? (placed / kPointsPerCell + grown) * grown * kGrownPointsPerCell : placed;
        EXPECT_EQ(GetLevelInProgress().currentLevelScore - score, RoundFloatingScore(points))
            << level;
        EXPECT_EQ(GetLevelInProgress().levelStats.GetShapeStats(kind).foldOuts, c.grows ? 1u : 0u)
            << level;
        WriteScreenPicture("a piece set and held on " + level);
    }
}

// The song of the mix that plays, by its file name.
std::string PlayingMix() {
    CMusicMixer& mixer = GetMusicMixer();
    const ListIndex song = mixer.GetMixerData().GetSong(mixer.GetCurrentTrack());
    if (song >= GetMusicPlayList().GetCount())
        return std::string();
    const char* path = GetMusicPlayList().GetPathAt(static_cast<std::int32_t>(song));
    return path != nullptr ? std::filesystem::path(path).filename().string() : std::string();
}

TEST_F(PlayScreens, TheMusicGrowsFullerAsTheBeltFillsAndTheMenusPlayTheTheme) {
    Play();
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(PlayingMix(), "Sands Ambient.ogg");
    // Nobody takes a piece: the mix follows the pieces piling up on the belt, one after the other.
    std::vector<std::string> heard{PlayingMix()};
    for (int second = 0; second < 240 && TopName() == "PlayGame"; ++second) {
        Frames(kFramesPerSecond);
        if (PlayingMix() != heard.back())
            heard.push_back(PlayingMix());
    }
    const std::vector<std::string> rising{"Sands Ambient.ogg", "Sands Medium.ogg",
                                          "Sands Full.ogg"};
    EXPECT_EQ(heard, rising);
    ASSERT_EQ(TopName(), "LevelLost");
    ClickOn("Main Menu");
    ASSERT_TRUE(FramesUntilTop("MenuMain", 5));
    Frames(kFramesToSettle);
    EXPECT_EQ(PlayingMix(), "Theme.ogg");
    // Another attempt starts calm again.
    Play();
    EXPECT_EQ(PlayingMix(), "Sands Ambient.ogg");
}

TEST_F(PlayScreens, PauseHoldsTheBoardAndResumeGoesOnWithIt) {
    Play();
    Frames(8 * kFramesPerSecond);
    const std::uint32_t items = BeltItems();
    ASSERT_GT(items, 0u);
    GetLevelInProgress().currentLevelScore = 1234;
    ClickOn("Pause");
    ASSERT_EQ(TopName(), "PauseGame");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPauseGame);
    EXPECT_FALSE(WriteScreenPicture("pause screen").empty());
    // The tablet shows the sand glass run down and still.
    auto* stillGlass = dynamic_cast<CPropDecal*>(Find("still sand glass"));
    ASSERT_NE(stillGlass, nullptr);
    const char* glassSequence = GetSequenceLibrary().GetName(stillGlass->GetActiveSequence());
    EXPECT_STREQ(glassSequence, "Interface/Play/Sand Glass");
    EXPECT_EQ(stillGlass->GetPlayhead(), 1.0f);
    Frames(20 * kFramesPerSecond);
    EXPECT_EQ(stillGlass->GetPlayhead(), 1.0f);
    EXPECT_EQ(BeltItems(), items);
    ClickOn("Resume");
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 1234);
    EXPECT_GE(BeltItems(), items);
    // Escape pauses too, and leaves the pause again.
    m_Events->TapKey(platform::scan::kEscape);
    Frames(kFramesToSettle);
    EXPECT_EQ(TopName(), "PauseGame");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPauseGame);
    m_Events->TapKey(platform::scan::kEscape);
    Frames(kFramesToSettle);
    EXPECT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
}

// The Slow Sands halve the board's pace for a while; the sand glass in the board's corner fades in
// and runs at the pace of real time meanwhile, and fades out as time returns.
TEST_F(PlayScreens, TheSlowSandsSlowTheBoardWhileTheSandGlassKeepsRealTime) {
    constexpr float kGlassFramesPerSecond = 4;
    constexpr float kGlassFrames = 12;
    constexpr int kFramesMeasured = 45;
    constexpr float kSecondsOfTheSlowDown = 12;
    Play();
    auto* glass = dynamic_cast<CPropOutsideOfTimeFrameSequence*>(Find("sand glass"));
    ASSERT_NE(glass, nullptr);
    Frames(kFramesPerSecond);
    EXPECT_EQ(glass->GetCurrentAlpha(), 0.0f) << "hidden while time runs as usual";

    CPropParvelPowerUpStyleSheet* slowSands = GetPowerUpStyleSheetLibrary().GetByName("Slow Sands");
    ASSERT_NE(slowSands, nullptr);
    ASSERT_NE(slowSands->GetOnSelectionStatement(), nullptr);
    CStatement::ExecuteImmediately(slowSands->GetOnSelectionStatement(), nullptr, 0);
    Frames(kFramesPerSecond);
    const CSpeedChange* change = GetCurrentSpeedChange();
    ASSERT_TRUE(change != nullptr && change->IsRunning());
    EXPECT_NEAR(change->GetGeneralMultiplier(), 0.5f, 0.01f);
    EXPECT_EQ(glass->GetCurrentAlpha(), 1.0f);

    const float before = glass->GetPlayhead();
    Frames(kFramesMeasured);
    const float advanced = std::fmod(glass->GetPlayhead() - before + 1.0f, 1.0f);
    const float realSeconds = static_cast<float>(kFramesMeasured) / kFramesPerSecond;
    EXPECT_NEAR(advanced, realSeconds * kGlassFramesPerSecond / kGlassFrames, 0.02f);
    EXPECT_FALSE(WriteScreenPicture("play screen with the sands slowed").empty());

    Frames(static_cast<int>(kSecondsOfTheSlowDown * kFramesPerSecond));
    EXPECT_FALSE(GetCurrentSpeedChange()->IsRunning());
    EXPECT_EQ(glass->GetCurrentAlpha(), 0.0f);
    EXPECT_EQ(TopName(), "PlayGame");
}

TEST_F(PlayScreens, AGameSuspendedAtShutDownContinuesWhereItStood) {
    Play();
    Frames(5 * kFramesPerSecond);
    GetLevelInProgress().currentLevelScore = 4321;
    RestartGame();
    ASSERT_NE(GetCurrentPlayerProfile(), nullptr);
    ASSERT_TRUE(Player().HasSuspendedGame(false));
    GetLevelInProgress().currentLevelScore = 0;
    // The main menu's Continue: the suspended game comes back, then the play screen.
    Run("CStatementResumeCurrentPlayersSuspendedGame\n{\n}\n");
    Run("CStatementGotoPlayfieldLayout\n{\nPlayfield=PlayGame\n}\n");
    Frames(kFramesToSettle);
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 4321);
    EXPECT_EQ(CurrentSetName(), "Anubis");
    // Once it plays again it is no longer kept: a new shut-down suspends it anew.
    EXPECT_FALSE(Player().HasSuspendedGame(false));
}

TEST_F(PlayScreens, LeavingFromPauseKeepsTheGameToContinueFromTheMenu) {
    Play();
    Frames(3 * kFramesPerSecond);
    GetLevelInProgress().currentLevelScore = 777;
    ClickOn("Pause");
    ClickOn("Main Menu");
    ASSERT_EQ(TopName(), "MenuMain");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kIdle);
    ASSERT_TRUE(Player().HasSuspendedGame(false));
    GetLevelInProgress().currentLevelScore = 0;
    ClickOn("Continue");
    ASSERT_EQ(TopName(), "PlayGame");
    EXPECT_EQ(Manager().GetMode(), GameManagerMode::kPlayGame);
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 777);
    EXPECT_FALSE(Player().HasSuspendedGame(false));
}

// A new start in the same program (and the player's next run) finds no cursor of the data the
// last run freed.
TEST_F(PlayScreens, AShutDownLeavesNoCursorOfItsFreedData) {
    Play();
    CSequence* cursor = GetSequenceLibrary().GetByName("Menu Cursor");
    ASSERT_NE(cursor, nullptr);
    (void)CInputState::Get().SetCursorSequence(cursor, true, false, false);
    DeleteApplication();
    EXPECT_EQ(CInputState::Get().GetCursorSequence(), nullptr);
    StartGame();
    Play();
    Frames(kFramesPerSecond);
    EXPECT_EQ(TopName(), "PlayGame");
}

// While a level's last glyph is played, the pieces of the set's next level are read: its play set,
// its piece kinds and their pictures, which its obelisk's column shows as it is entered, so that
// the pass that enters it reads none of them.
TEST_F(PlayScreens, ALevelsLastGlyphReadsThePiecesOfTheNextLevel) {
    struct Case {
        const char* set;
        std::int32_t level;
    };
    constexpr Case kCases[] = {{"Anubis", 0}, {"Isis", 0}};
    constexpr float kSecondsForALevel = 600;
    constexpr int kSecondsOfTheLastGlyph = 5;
    ShapePlaySetManager& playSets = GetShapePlaySetManager();
    CShapeStyleSheetLibrary& kinds = GetShapeStyleSheetLibrary();
    CSequenceLibrary& sequences = GetSequenceLibrary();
    for (const Case& c : kCases) {
        const std::string name = std::string(c.set) + " " + std::to_string(c.level);
        ASSERT_NO_FATAL_FAILURE(PlayLevel(c.set, c.level));
        CPropParvelLevelStyleSheet* next =
            GetLevelSetManager().GetCurrentLevelSet()->GetLevel(c.level + 1);
        ASSERT_NE(next, nullptr) << name;
        const auto playSet = static_cast<std::uint32_t>(next->GetShapeSetToPlay());
        ASSERT_GT(playSet, 0u) << name;
        // A play set of its own, which nothing has read yet.
        ASSERT_FALSE(playSets.IsItemLoaded(playSet)) << name;
        const std::uint32_t last = GetLevelInProgressGlyphCount() - 1;
        fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
        ASSERT_TRUE(player.PlayUntil(
            [&] {
                for (std::uint32_t glyph = 0; glyph < last; ++glyph)
                    if (GetGlyphStatus(glyph)->GetState() != GlyphState::kComplete)
                        return false;
                return true;
            },
            kSecondsForALevel))
            << name << ": " << player.Failure();
        ASSERT_EQ(GetGlyphStatus(last)->GetState(), GlyphState::kPlay) << name;
        Frames(kFramesPerSecond * kSecondsOfTheLastGlyph);
        ASSERT_TRUE(playSets.IsItemLoaded(playSet)) << name;
        const CPropParvelShapePlaySet* pieces = playSets.GetByIndex(playSet);
        ASSERT_GT(pieces->GetStyleCount(), 0u) << name;
        for (std::uint32_t p = 0; p < pieces->GetStyleCount(); ++p) {
            const ListIndex style = pieces->GetStyleByPosition(p);
            ASSERT_TRUE(kinds.IsItemLoaded(style)) << name << ": " << kinds.GetName(style);
            const ListIndex picture = kinds.GetByIndex(style)->GetCenterSequence();
            EXPECT_TRUE(sequences.IsItemLoaded(picture)) << name << ": " << kinds.GetName(style);
        }
    }
}

// The ending that winning a set's last level brings up over the won screen is read while the
// level's last glyph is played, so that the pass that brings it up does not read its picture or
// turn it into 32 bits; the levels before the last do not read it.
TEST_F(PlayScreens, ASetsLastLevelReadsItsEndingWhileItsLastGlyphIsPlayed) {
    struct Case {
        const char* set;
        std::int32_t level;
        const char* ending;
        bool read;
    };
    constexpr Case kCases[] = {
        {"Tutankhamun", 5, "EndingTutankhamun", true},
        {"Tutankhamun", 4, "EndingTutankhamun", false},
        {"Bonus2", 2, "EndingBonus", true},
    };
    constexpr float kSecondsForALevel = 600;
    // Long enough for the last glyph's own pictures to be read ahead before the ending's.
    constexpr int kSecondsOfTheLastGlyph = 5;
    CSequenceLibrary& sequences = GetSequenceLibrary();
    for (const Case& c : kCases) {
        const CPlayfieldLayout* ending = GetPlayfieldLayoutLibrary().GetByName(c.ending);
        ASSERT_NE(ending, nullptr) << c.ending;
        std::vector<ListIndex> pictures;
        for (std::uint32_t l = 0; l < ending->GetLayerCount(); ++l)
            for (std::uint32_t p = 0; p < ending->GetLayer(l)->GetPropCount(); ++p)
                if (const auto* picture =
                        dynamic_cast<const CPropFrameSequence*>(ending->GetLayer(l)->GetProp(p)))
                    pictures.push_back(picture->GetFrameSequence());
        ASSERT_FALSE(pictures.empty()) << c.ending;
        // The pictures as a process has them before it first shows the ending.
        for (const ListIndex picture : pictures)
            (void)sequences.ReleaseFrames(picture);
        ASSERT_NO_FATAL_FAILURE(PlayLevel(c.set, c.level));
        // The player fills the glyphs before the last, and the last one is played a while.
        const std::uint32_t last = GetLevelInProgressGlyphCount() - 1;
        fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
        ASSERT_TRUE(player.PlayUntil(
            [&] {
                for (std::uint32_t glyph = 0; glyph < last; ++glyph)
                    if (GetGlyphStatus(glyph)->GetState() != GlyphState::kComplete)
                        return false;
                return true;
            },
            kSecondsForALevel))
            << c.set << " " << c.level << ": " << player.Failure();
        ASSERT_EQ(GetGlyphStatus(last)->GetState(), GlyphState::kPlay) << c.set << " " << c.level;
        Frames(kFramesPerSecond * kSecondsOfTheLastGlyph);
        for (const ListIndex picture : pictures) {
            EXPECT_EQ(sequences.IsReadWhole(picture), c.read)
                << c.set << " " << c.level << ": " << sequences.GetName(picture);
            // A picture read ahead is also made the depth its first draw would make it.
            const CSequence* sequence = c.read ? sequences.GetByIndex(picture) : nullptr;
            for (std::uint32_t f = 0; sequence != nullptr && f < sequence->GetFrameCount(); ++f)
                EXPECT_EQ(sequence->GetFrame(f)->GetBitsPerPixel(), 32u)
                    << c.set << " " << c.level << ": " << sequences.GetName(picture);
        }
    }
}
