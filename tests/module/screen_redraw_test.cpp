// The menus and play redraw and present only what changed. Checked against the whole picture: at
// moments through the menus and through played levels, the screen as the player sees it must
// equal the one drawn whole from the same state.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/shell_services.h"
#include "foundation/math/random.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_style_sheet.h"
#include "game/rules/parvel_game_app.h"
#include "platform/headless/headless_window.h"
#include "platform/keyboard.h"
#include "player/level_in_progress.h"
#include "player/player_profile_set.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/flip_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/transitions/laser_worm_transition.h"
#include "props/transitions/waterfall_transition.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"

namespace {

constexpr std::size_t kScreenWidth = 800;
constexpr std::uint32_t kColourBits = 0xFFFFFF;  // the top byte means nothing
constexpr std::uint32_t kGameSeed = 0x5EED;
constexpr std::uint32_t kEffectsSeed = 0xE44EC7;
constexpr int kFramesBetweenChecks = 7;  // long enough for changes to build up between them
constexpr int kSecondsForAScreen = 10;
// Game time: a level played; a filled level revealed and its words shown.
constexpr float kSecondsForALevel = 600;
constexpr int kSecondsForTheReveal = 60;
// Levels enough for the board's pieces, the glyph's reveal, the gadgets and the chain lightning.
constexpr int kLevelsPlayed = 3;
// Hashes of pictures.
constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

class ScreenRedraw : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // As the main loop tells it of a window in front: every draw is presented.
        GetApplication()->SetForeground(true);
        GetRandom().Seed(kGameSeed);
        GetEffectsRandom().Seed(kEffectsSeed);
    }

    // The screen's own picture, drawn but not necessarily shown.
    static std::vector<std::uint32_t> ScreenPixels() {
        std::vector<std::uint32_t> pixels;
        CFrame* screen = GetShellScreen().Lock();
        if (screen != nullptr) {
            const auto* rows = reinterpret_cast<const std::uint32_t*>(screen->GetPixels());
            pixels.assign(rows, rows + std::size_t{screen->GetPitch()} * screen->GetHeight());
        }
        GetShellScreen().Unlock();
        return pixels;
    }

    // What the window shows.
    std::vector<std::uint32_t> Shown() const {
        const auto shown = m_Backend->GetHeadlessWindow()->GetPresentedFrame();
        return {shown.begin(), shown.end()};
    }

    // A reveal that marks only what it changes has the screen redraw only that. The laser worm's
    // every draw changes the picture, a draw without time passing too, so the picture drawn whole
    // is taken from a second run of the same game that redraws the whole screen every frame: the
    // two must show the same at every frame.
    template <class Reveal>
    void ExpectRevealShownAsDrawnWhole(const char* set, int level) {
        const auto isTheReveal = [](const CABTransition* reveal) {
            return dynamic_cast<const Reveal*>(reveal) != nullptr;
        };
        // One hash per frame of what is shown, from entering the level until its won screen.
        auto play = [&](bool whole, std::vector<std::uint64_t>& shown) {
            GetRandom().Seed(kGameSeed);
            GetEffectsRandom().Seed(kEffectsSeed);
            (void)GetPlayerProfileSet().AddPlayer(DString("Tester"));
            // The pointer, which the game draws, starts where the other run has it.
            MoveTo({700, 560});
            ASSERT_NO_FATAL_FAILURE(PlayLevel(set, level));
            CPropParvelLevelStyleSheet* style = GetCurrentLevelStyleSheet();
            ASSERT_NE(style, nullptr);
            CPropParvelGlyphStyleSheet* sheet = style->GetGlyph(0);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(isTheReveal(sheet->GetRevealTransition()));
            auto frame = [&] {
                if (whole)
                    GetPlayfieldDrawFrame().MarkDirty(CDirtyRectFrame::kOwnAndEveryBuffer, nullptr);
                Frame();
                std::uint64_t hash = kFnvStart;
                for (const std::uint32_t pixel : Shown())
                    hash = (hash ^ (pixel & kColourBits)) * kFnvPrime;
                shown.push_back(hash);
            };
            fixtures::TestPlayer player(*m_Events, frame);
            ASSERT_TRUE(player.FillLevel(kSecondsForALevel)) << player.Failure();
            for (int i = 0; i < kSecondsForTheReveal * kFramesPerSecond && TopName() != "LevelWon";
                 ++i)
                frame();
            ASSERT_EQ(TopName(), "LevelWon");
        };
        std::vector<std::uint64_t> partly, whole;
        ASSERT_NO_FATAL_FAILURE(play(false, partly));
        RestartGame();
        GetApplication()->SetForeground(true);
        ASSERT_NO_FATAL_FAILURE(play(true, whole));
        ASSERT_EQ(partly.size(), whole.size());
        // The reveal and the words after it take seconds of the frames.
        EXPECT_GT(partly.size(), std::size_t{5 * kFramesPerSecond});
        std::size_t differ = 0, first = partly.size();
        for (std::size_t i = 0; i < partly.size(); ++i)
            if (partly[i] != whole[i] && differ++ == 0)
                first = i;
        EXPECT_EQ(differ, 0u) << "of " << partly.size() << " frames; the first is frame " << first;
    }

    // The picture shown now against the screen's picture of the same state drawn whole; records
    // where they first differ.
    void Check() {
        ++m_Checks;
        const std::vector<std::uint32_t> partly = Shown();
        GetPlayfieldDrawFrame().MarkDirty(CDirtyRectFrame::kOwnAndEveryBuffer, nullptr);
        (void)GetApplication()->Draw();
        const std::vector<std::uint32_t> whole = ScreenPixels();
        for (std::size_t i = 0; i < whole.size() && i < partly.size(); ++i) {
            if (((partly[i] ^ whole[i]) & kColourBits) == 0)
                continue;
            ++m_Mismatches;
            if (m_FirstMismatch.empty())
                m_FirstMismatch = TopName() + " at (" + std::to_string(i % kScreenWidth) + ", " +
                                  std::to_string(i / kScreenWidth) + ")";
            return;
        }
    }

    // A frame, and every few frames the check.
    void CheckedFrame() {
        Frame();
        if (++m_Frames % kFramesBetweenChecks == 0)
            Check();
    }

    void CheckedFrames(int count) {
        for (int frame = 0; frame < count; ++frame)
            CheckedFrame();
    }

    bool CheckedFramesUntilTop(const char* layout) {
        for (int frame = 0; frame < kSecondsForAScreen * kFramesPerSecond && TopName() != layout;
             ++frame)
            CheckedFrame();
        return TopName() == layout;
    }

    int m_Frames = 0, m_Checks = 0, m_Mismatches = 0;
    std::string m_FirstMismatch;
};

}  // namespace

TEST_F(ScreenRedraw, WhatIsShownOnTheMenusEqualsTheWholePicture) {
    ASSERT_EQ(TopName(), "MenuNewPlayer");
    CheckedFrames(kFramesPerSecond);
    // Typed letters and the caret change the field; a rubbed-out letter leaves the field.
    m_Events->TypeText("Tester");
    CheckedFrames(kFramesPerSecond);
    m_Events->TapKey(platform::scan::kBackspace);
    CheckedFrames(kFramesPerSecond);
    ClickOn("OK");
    ASSERT_TRUE(CheckedFramesUntilTop("MenuMain"));
    CheckedFrames(kFramesPerSecond);
    // The pointer passes over a button, which lights up, and leaves it again.
    for (const IntPoint point : {PlaceOf("Play"), IntPoint{700, 560}, PlaceOf("Options")}) {
        MoveTo(point);
        CheckedFrames(kFramesPerSecond / 2);
    }
    ClickOn("Options");
    ASSERT_TRUE(CheckedFramesUntilTop("MenuOptions"));
    CheckedFrames(kFramesPerSecond);
    EXPECT_GT(m_Checks, 40);
    EXPECT_EQ(m_Mismatches, 0) << "of " << m_Checks << " checks; first on " << m_FirstMismatch;
}

TEST_F(ScreenRedraw, WhatIsShownInPlayEqualsTheWholePicture) {
    ASSERT_EQ(TopName(), "MenuNewPlayer");
    m_Events->TypeText("Tester");
    ClickOn("OK");
    ASSERT_EQ(TopName(), "MenuMain");
    ClickOn("Play");
    // Pieces are taken, turned, carried and placed; glyphs fill and are revealed, while the
    // gadgets and effects of the play screen run.
    fixtures::TestPlayer player(*m_Events, [this] { CheckedFrame(); });
    for (int level = 0; level < kLevelsPlayed; ++level) {
        ASSERT_TRUE(CheckedFramesUntilTop("PlayGame"));
        const std::string name = CurrentLevelName();
        ASSERT_TRUE(player.FillLevel(kSecondsForALevel)) << name << ": " << player.Failure();
        for (int frame = 0;
             frame < kSecondsForTheReveal * kFramesPerSecond && TopName() != "LevelWon"; ++frame)
            CheckedFrame();
        ASSERT_EQ(TopName(), "LevelWon") << name;
        CheckedFrames(kFramesPerSecond);
        ClickOn("Next Level");
    }
    EXPECT_GT(m_Checks, 100);
    EXPECT_EQ(m_Mismatches, 0) << "of " << m_Checks << " checks; first on " << m_FirstMismatch;
}

TEST_F(ScreenRedraw, WhatIsShownWhileALaserWormRevealsEqualsTheWholePicture) {
    // "The Djed Pillar"
    ExpectRevealShownAsDrawnWhole<CABLaserWormTransition>("Anubis", 5);
}

TEST_F(ScreenRedraw, WhatIsShownWhileAFlipRevealsEqualsTheWholePicture) {
    ExpectRevealShownAsDrawnWhole<CABFlipTransition>("Isis", 1);
}

// The glow marks only what it changes while it builds: nothing.
TEST_F(ScreenRedraw, WhatIsShownWhileAGlowRevealsEqualsTheWholePicture) {
    // "The Was Sceptre"
    ExpectRevealShownAsDrawnWhole<CABGlowTransition>("Anubis", 3);
}

TEST_F(ScreenRedraw, WhatIsShownWhileAWaterfallRevealsEqualsTheWholePicture) {
    ExpectRevealShownAsDrawnWhole<CABWaterfallTransition>("Isis", 2);
}

// The burn's reveal marks only the pixels its fire changed, and the screen redraws only those.
// A draw without time passing draws the same fire again, so the picture drawn whole is drawn in
// the same run, every few frames of the fill and of the reveal of "Isis 4", which burns.
TEST_F(ScreenRedraw, WhatIsShownWhileTheBurnRevealsEqualsTheWholePicture) {
    (void)GetPlayerProfileSet().AddPlayer(DString("Tester"));
    ASSERT_NO_FATAL_FAILURE(PlayLevel("Isis", 4));
    CPropParvelLevelStyleSheet* style = GetCurrentLevelStyleSheet();
    ASSERT_NE(style, nullptr);
    CPropParvelGlyphStyleSheet* sheet = style->GetGlyph(0);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(dynamic_cast<CABBurnTransition*>(sheet->GetRevealTransition()), nullptr);
    ASSERT_TRUE(sheet->GetRevealTransition()->MarksWhatItChanges());
    fixtures::TestPlayer player(*m_Events, [this] { CheckedFrame(); });
    ASSERT_TRUE(player.FillLevel(kSecondsForALevel)) << player.Failure();
    const int checksBeforeTheReveal = m_Checks;
    for (int i = 0; i < kSecondsForTheReveal * kFramesPerSecond && TopName() != "LevelWon"; ++i)
        CheckedFrame();
    ASSERT_EQ(TopName(), "LevelWon");
    // The reveal takes seconds, a check every few frames.
    EXPECT_GT(m_Checks - checksBeforeTheReveal, 20);
    EXPECT_EQ(m_Mismatches, 0) << "of " << m_Checks << " checks; first on " << m_FirstMismatch;
}

// What is shown while worms crawl over the board of "Isis 8" must stay what the game showed when
// each worm's band was stroked once for every dirty run it crosses: every frame's picture, from
// entering the level until worms have been on the board for ten seconds, is folded into one
// digest taken from that game. Anything else drawn on the level that changes its pixels changes
// the digest too.
TEST_F(ScreenRedraw, WhatIsShownWhileWormsCrawlStaysTheSame) {
    constexpr std::size_t kFramesWithWorms = 600;
    constexpr float kSecondsOfPlay = 300;
    constexpr std::size_t kFrames = 2931;
    constexpr std::uint64_t kDigest = 0x579b6b82253a10b4ull;
    GetRandom().Seed(kGameSeed);
    GetEffectsRandom().Seed(kEffectsSeed);
    (void)GetPlayerProfileSet().AddPlayer(DString("Tester"));
    MoveTo({700, 560});
    ASSERT_NO_FATAL_FAILURE(PlayLevel("Isis", 8));
    std::size_t frames = 0, withWorms = 0;
    std::uint64_t digest = kFnvStart;
    fixtures::TestPlayer player(*m_Events, [&] {
        Frame();
        std::uint64_t hash = kFnvStart;
        for (const std::uint32_t pixel : Shown())
            hash = (hash ^ (pixel & kColourBits)) * kFnvPrime;
        digest = (digest ^ hash) * kFnvPrime;
        ++frames;
        if (GetLevelInProgress().worms.Count() > 0)
            ++withWorms;
    });
    ASSERT_TRUE(player.PlayUntil([&] { return withWorms >= kFramesWithWorms; }, kSecondsOfPlay))
        << player.Failure();
    EXPECT_EQ(frames, kFrames);
    EXPECT_EQ(digest, kDigest);
}

// "Isis 8" is the level busiest with worms. While they crawl, eat, turn and die over the board and
// power-ups blink on it, what is shown must equal the whole picture; checked every few frames, and
// at once whenever a worm has died, so that a dead worm's last picture cannot stay behind.
TEST_F(ScreenRedraw, WhatIsShownWhileWormsCrawlEqualsTheWholePicture) {
    constexpr std::size_t kFramesWithWorms = 600;
    constexpr float kSecondsOfPlay = 300;
    (void)GetPlayerProfileSet().AddPlayer(DString("Tester"));
    MoveTo({700, 560});
    ASSERT_NO_FATAL_FAILURE(PlayLevel("Isis", 8));
    std::size_t withWorms = 0;
    int deaths = 0;
    fixtures::TestPlayer player(*m_Events, [&] {
        CheckedFrame();
        const auto& worms = GetLevelInProgress().worms;
        bool died = false;
        for (std::uint32_t i = 0; i < worms.Count(); ++i)
            died |= worms[i]->IsMarkedForDeletion();
        if (died) {
            ++deaths;
            Check();
        }
        if (worms.Count() > 0)
            ++withWorms;
    });
    ASSERT_TRUE(player.PlayUntil([&] { return withWorms >= kFramesWithWorms; }, kSecondsOfPlay))
        << player.Failure();
    EXPECT_GT(m_Checks, 300);
    EXPECT_GT(deaths, 0) << "no worm died";
    EXPECT_EQ(m_Mismatches, 0) << "of " << m_Checks << " checks; first on " << m_FirstMismatch;
}

// A switch of the display mode starts the screen's picture anew, black. Whatever asks for it
// (Alt+Enter on any screen, the options' box), the next frame shows the whole picture again, in
// both directions; and the Enter of Alt+Enter answers no screen, though Enter answers each of
// these (OK, Play, Back, the pause).
TEST_F(ScreenRedraw, AfterASwitchOfTheDisplayModeTheWholePictureIsShown) {
    const platform::HeadlessWindow& window = *m_Backend->GetHeadlessWindow();
    auto switchAndCheck = [&](auto&& askForTheOtherMode) {
        const bool fullScreenBefore = window.IsFullScreen();
        askForTheOtherMode();
        Frame();
        EXPECT_NE(window.IsFullScreen(), fullScreenBefore) << TopName();
        Check();
    };
    auto altEnter = [this] {
        m_Events->PressKey(platform::scan::kLeftAlt);
        m_Events->TapKey(platform::scan::kEnter);
        m_Events->ReleaseKey(platform::scan::kLeftAlt);
    };
    struct Visit {
        std::string layout;
        const char* leaveBy;
    };
    const Visit visits[] = {{"MenuNewPlayer", "OK"},
                            {"MenuMain", "Options"},
                            {"MenuOptions", "Back"},
                            {"MenuMain", "Play"},
                            {"PlayGame", nullptr}};
    ASSERT_EQ(TopName(), "MenuNewPlayer");
    m_Events->TypeText("Tester");
    for (const Visit& visit : visits) {
        ASSERT_TRUE(FramesUntilTop(visit.layout.c_str(), kSecondsForAScreen)) << visit.layout;
        Frames(kFramesPerSecond);
        for (int way = 0; way < 2; ++way) {
            switchAndCheck(altEnter);
            Frames(kFramesPerSecond / 2);
            EXPECT_EQ(TopName(), visit.layout);
        }
        if (visit.layout == "MenuOptions") {
            // The box shows the mode and asks for the other one.
            for (const char* box : {"Full Screen On", "Full Screen Off"})
                switchAndCheck([&] { ClickOn(box); });
        }
        if (visit.leaveBy != nullptr)
            ClickOn(visit.leaveBy);
    }
    EXPECT_EQ(m_Mismatches, 0) << "of " << m_Checks << " checks; first on " << m_FirstMismatch;
}
