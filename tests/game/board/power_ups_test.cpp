/*
 * Takes power-ups from spawning to use. A spawner counts down and places a board power-up on an
 * open primitive; once a piece covers that primitive, the board power-up gets a new conveyor
 * power-up as its target, flies there, fades and is marked for deletion. The conveyor power-up
 * grows its icon, and when selected runs its kind's statement and scores. The objects meet in the
 * shared hooks and test board, which the tests fill by hand, and time passes through Update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/power_ups.h"
#include "script/named_triggers.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/game/board_content.h"
#include "support/game/play_content.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kStep = 0.1f;
constexpr float kNear = 1e-4f;
const GridPosition kCell{6, 4, 4, 0};
const GridPosition kOtherCell{6, 4, 4, 1};

// The test board, keeping the floating scores it is asked to show.
struct ScoringBoard final : fixtures::TestBoard {
    void SpawnFloatingScore(std::int32_t points, const FloatPoint&) override {
        floatingScores.push_back(points);
    }
    std::vector<std::int32_t> floatingScores;
};

class PowerUpTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::WritePlayContent();
        hooks.level = std::make_unique<CProp>();
        auto prototype = std::make_unique<CPropParvelPowerupPowerup>();
        prototype->ResetToDefaults();
        hooks.prototype = std::move(prototype);
    }

    // One glyph with open primitives at the cells.
    void OpenGlyph(std::initializer_list<GridPosition> cells) {
        // openPerGlyph and glyphStatus run in parallel: the same index is the same glyph, so both
        // grow together. Status 1 lets a spawn go ahead. The lists hold raw pointers to primitives
        // the board owns.
        std::vector<CParvelPrimitive*> open;
        for (const GridPosition& cell : cells)
            open.push_back(&board.AddOpen(cell));
        hooks.openPerGlyph.push_back(open);
        hooks.glyphStatus.push_back(1);
    }

    CPropParvelPowerupPowerup& Spawned(std::size_t index) {
        return *static_cast<CPropParvelPowerupPowerup*>(hooks.boardPowerUps.at(index).get());
    }

    // Covers the board primitive with a one-cell piece.
    void Cover(CParvelPrimitive& primitive) {
        std::unique_ptr<CPropParvelShape> piece =
            CPropParvelShape::CreateShapeForBoardPrimitive(primitive);
        // A failed ASSERT leaves this helper and not the test that called it.
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(board.Place(std::move(piece)));
    }

    ScoringBoard board;
    fixtures::TestPlayHooks hooks;
};

TEST_F(PowerUpTest, TheSpawnerCountsDownUnlessTheBeltIsFullAndWaitsForCompletingGlyphs) {
    CPowerUpPowerUpSpawner spawner;
    spawner.ResetToDefaults();
    // No open primitive anywhere: the countdown still runs out and is drawn again.
    spawner.Update(kStep);
    EXPECT_TRUE(hooks.boardPowerUps.empty());
    EXPECT_GE(spawner.GetCountdown(), 2.0f);
    EXPECT_LE(spawner.GetCountdown(), 10.0f);

    hooks.hasConveyor = true;
    const struct {
        float fullness;
        float after;
    } cases[] = {{0.45f, 1.0f}, {0.9f, 1.0f}, {0.44f, 0.5f}};
    // A belt at 0.45 or fuller holds the countdown, the limit included; at 0.44 half a second
    // takes 1.0 to 0.5.
    for (const auto& c : cases) {
        spawner.SetCountdown(1.0f);
        hooks.fullness = c.fullness;
        spawner.Update(0.5f);
        EXPECT_FLOAT_EQ(spawner.GetCountdown(), c.after) << c.fullness;
    }

    OpenGlyph({kCell});
    for (std::uint32_t status : {2u, 3u, 4u, 5u}) {
        hooks.glyphStatus[0] = status;
        spawner.SetCountdown(0.1f);
        spawner.Update(0.5f);
        // 0.1 - 0.5 = -0.4 stays as it is: with the glyph in these states the spawner neither
        // places a power-up nor draws a new countdown.
        EXPECT_FLOAT_EQ(spawner.GetCountdown(), -0.4f) << status;
        EXPECT_TRUE(hooks.boardPowerUps.empty()) << status;
    }
    hooks.glyphStatus[0] = 6;
    // The countdown is still at -0.4 and the fullness at 0.44 from above, so a step of no length
    // is enough to spawn.
    spawner.Update(0);
    EXPECT_EQ(hooks.boardPowerUps.size(), 1u);

    // Power-ups waiting on the belt slow the next spawn.
    hooks.conveyor.push_back(std::make_unique<CPropParvelPowerUp>());
    spawner.SetCountdown(0);
    spawner.Update(0);
    // One waiting power-up lifts both ends of the drawn range by 20: 2 to 10 becomes 22 to 30.
    EXPECT_GE(spawner.GetCountdown(), 22.0f);
    EXPECT_LE(spawner.GetCountdown(), 30.0f);
}

TEST_F(PowerUpTest, ABoardPowerUpLiesOnAnOpenPrimitiveOfTheFirstGlyphThatHasOne) {
    hooks.openPerGlyph.push_back({});  // glyph 0 is full
    hooks.glyphStatus.push_back(1);
    OpenGlyph({kCell});
    SpawnBoardPowerUp();
    // The only index is taken: one more draw, which is kept although it hits it again.
    SpawnBoardPowerUp();
    ASSERT_EQ(hooks.boardPowerUps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        CPropParvelPowerupPowerup& powerUp = Spawned(i);
        EXPECT_EQ(powerUp.GetGlyphIndex(), 1);
        EXPECT_EQ(powerUp.GetOpenPrimitiveIndex(), 0);
        EXPECT_EQ(powerUp.GetPrimitive(), hooks.openPerGlyph[1][0]);
        FPoint at;
        powerUp.GetCurrentPosition(at);
        EXPECT_FLOAT_EQ(at.x, hooks.openPerGlyph[1][0]->GetPosition()->x);
        EXPECT_FLOAT_EQ(at.y, hooks.openPerGlyph[1][0]->GetPosition()->y);
    }

    // Without a level or a prototype nothing is placed.
    hooks.level.reset();
    SpawnBoardPowerUp();
    // The level comes back so that the missing prototype is the one thing in the way.
    hooks.level = std::make_unique<CProp>();
    hooks.prototype.reset();
    SpawnBoardPowerUp();
    EXPECT_EQ(hooks.boardPowerUps.size(), 2u);
}

TEST_F(PowerUpTest, AnUncollectedBoardPowerUpFadesInBlinksAndGoes) {
    OpenGlyph({kCell});
    SpawnBoardPowerUp();
    CPropParvelPowerupPowerup& powerUp = Spawned(0);
    // In steps of 0.1 s the power-up is faded in by 0.5 s, still on the board at 4.0 s and
    // finished by 4.5 s. At step 30 the blink's phase is 10 times 3 - 6, or -30 radians, an alpha
    // of about 0.994.
    for (int step = 1; step <= 45; ++step) {
        powerUp.Update(kStep);
        const float alive = static_cast<float>(step) * kStep;
        if (step == 5) {
            EXPECT_NEAR(powerUp.GetAlpha(), 1.0f, kNear);
        }
        if (step == 30) {
            // The tolerance is wider here: the power-up adds up its steps while the test
            // multiplies, and the factor 10 magnifies the difference in rounding.
            EXPECT_NEAR(powerUp.GetAlpha(), 0.5f + 0.5f * std::sin(10.0f * (alive - 4.0f - 2.0f)),
                        1e-3f);
        }
        if (step <= 40) {
            EXPECT_EQ(powerUp.GetState(), CPropParvelPowerupPowerup::State::kOnBoard) << step;
        }
    }
    EXPECT_EQ(powerUp.GetState(), CPropParvelPowerupPowerup::State::kFinished);
    EXPECT_TRUE(powerUp.IsMarkedForDeletion());
    EXPECT_TRUE(hooks.conveyor.empty());
    EXPECT_TRUE(board.floatingScores.empty());
}

TEST_F(PowerUpTest, ACoveredBoardPowerUpFliesToANewConveyorPowerUp) {
    OpenGlyph({kCell, kOtherCell});
    SpawnBoardPowerUp();
    CPropParvelPowerupPowerup& powerUp = Spawned(0);
    CParvelPrimitive& under = *powerUp.GetPrimitive();
    const FPoint start = *under.GetPosition();
    Cover(under);
    // This step notices the cover, makes the target, scores 500 and changes state, but none of its
    // time goes into the flight; the halfway check below counts from zero.
    powerUp.Update(kStep);
    ASSERT_EQ(powerUp.GetState(), CPropParvelPowerupPowerup::State::kFlyingToConveyor);
    ASSERT_EQ(hooks.conveyor.size(), 1u);
    CPropParvelPowerUp& target = *hooks.conveyor[0];
    EXPECT_EQ(powerUp.GetTarget(), &target);
    EXPECT_TRUE(powerUp.IsLayerTransferRequested());
    EXPECT_EQ(board.floatingScores, std::vector<std::int32_t>{500});

    // Halfway through the 0.75 s flight it is halfway there, and the target stays hidden.
    FPoint end;
    target.GetCurrentPosition(end);
    // Three steps of 0.125 make 0.375, half of 0.75, and 0.125 is exact in binary, so no rounding
    // blurs the midpoint.
    for (int step = 0; step < 3; ++step)
        powerUp.Update(0.125f);
    FPoint at;
    powerUp.GetCurrentPosition(at);
    EXPECT_NEAR(at.x, (start.x + end.x) / 2, 1e-3f);
    EXPECT_NEAR(at.y, (start.y + end.y) / 2, 1e-3f);
    EXPECT_EQ(target.GetIconScale(), 0.0f);
    // Seven steps make 0.875 s, past the end of the flight; the fade is then over within the three
    // steps of 0.1 s that follow.
    for (int step = 0; step < 4; ++step)
        powerUp.Update(0.125f);
    EXPECT_EQ(powerUp.GetState(), CPropParvelPowerupPowerup::State::kFading);
    powerUp.Update(0.1f);
    powerUp.Update(0.1f);
    powerUp.Update(0.1f);
    EXPECT_EQ(powerUp.GetState(), CPropParvelPowerupPowerup::State::kFinished);
    EXPECT_TRUE(powerUp.IsMarkedForDeletion());

    // Once the flight is over the conveyor power-up grows to full size in the expand time.
    for (int step = 0; step < 5; ++step)
        target.Update(kStep);
    EXPECT_GE(target.GetIconScale(), 1.0f - kNear);
    EXPECT_LT(target.GetIconScale(), 1.1f);
}

TEST_F(PowerUpTest, ACollectionThatCannotCompleteEndsTheBoardPowerUpAtOnce) {
    OpenGlyph({kCell, kOtherCell});
    // The conveyor makes no power-up (the level has no power-up weights).
    hooks.conveyorMakesPowerUps = false;
    SpawnBoardPowerUp();
    Cover(*Spawned(0).GetPrimitive());
    // With no target to fly to, the board power-up goes from the board straight to finished, with
    // no score and no move to another layer.
    Spawned(0).Update(kStep);
    EXPECT_EQ(Spawned(0).GetState(), CPropParvelPowerupPowerup::State::kFinished);
    EXPECT_TRUE(board.floatingScores.empty());
    EXPECT_FALSE(Spawned(0).IsLayerTransferRequested());

    // The target deleted during the flight, over the primitive still open.
    std::erase(hooks.openPerGlyph[0], Spawned(0).GetPrimitive());
    hooks.conveyorMakesPowerUps = true;
    SpawnBoardPowerUp();
    CPropParvelPowerupPowerup& flying = Spawned(1);
    ASSERT_NE(flying.GetPrimitive(), nullptr);
    Cover(*flying.GetPrimitive());
    flying.Update(kStep);
    ASSERT_EQ(flying.GetState(), CPropParvelPowerupPowerup::State::kFlyingToConveyor);
    // Clearing the belt destroys the target in mid-flight. The flying power-up does not own it,
    // and GetTarget turns null instead of dangling, which the next Update takes as the end.
    hooks.conveyor.clear();
    EXPECT_EQ(flying.GetTarget(), nullptr);
    flying.Update(kStep);
    EXPECT_EQ(flying.GetState(), CPropParvelPowerupPowerup::State::kFinished);
}

TEST_F(PowerUpTest, ABoardPowerUpWhosePrimitiveIsDeletedStaysUntilItExpires) {
    OpenGlyph({kCell});
    SpawnBoardPowerUp();
    CPropParvelPowerupPowerup& powerUp = Spawned(0);
    board.open.clear();
    // The glyph list holds raw pointers to the primitives just destroyed, so it has to be emptied
    // before anything reads it.
    hooks.openPerGlyph[0].clear();
    EXPECT_EQ(powerUp.GetPrimitive(), nullptr);
    // A primitive that is gone does not count as covered, so nothing reaches the belt; 41 steps
    // run just past the 4 s for which a power-up stays.
    for (int step = 0; step < 41; ++step)
        powerUp.Update(kStep);
    EXPECT_EQ(powerUp.GetState(), CPropParvelPowerupPowerup::State::kFinished);
    EXPECT_TRUE(hooks.conveyor.empty());
}

TEST_F(PowerUpTest, UsingAConveyorPowerUpRunsItsStatementAndScoresForAPlayer) {
    CPropParvelPowerUpStyleSheet& hint = *GetPowerUpStyleSheetLibrary().GetByName("Hint");
    auto trigger = std::make_unique<CStatementSetTriggerNamed>();
    trigger->SetTriggerName(DString("hint used"));
    hint.SetOnSelectionStatement(std::move(trigger));
    const auto hintIndex = static_cast<ListIndex>(GetPowerUpStyleSheetLibrary().Find("Hint"));

    // The statement runs with or without a player, but the 250 points need one. Kind 0 does not
    // set the trigger and still scores.
    const struct {
        bool player;
        ListIndex kind;
        bool triggered;
        std::int32_t score;
    } cases[] = {{true, hintIndex, true, 250}, {false, hintIndex, true, 0}, {true, 0, false, 250}};
    for (const auto& c : cases) {
        // The trigger set outlives a case, so the name is removed first, or the third case would
        // still find it.
        TriggerNameSet::Get().Remove(DString("hint used"));
        hooks.hasPlayer = c.player;
        hooks.levelScore = 0;
        auto powerUp = std::make_unique<CPropParvelPowerUp>();
        powerUp->ResetToDefaults();
        powerUp->SetStyleSheetIndex(c.kind);
        CPropParvelPowerUp::OnSelected(std::move(powerUp));
        EXPECT_EQ(TriggerNameSet::Get().Contains(DString("hint used")), c.triggered) << c.kind;
        EXPECT_EQ(hooks.levelScore, c.score) << c.player;
    }
    // The library is shared between tests, so the statement is taken off again.
    hint.SetOnSelectionStatement(nullptr);

    // Without an icon the power-up has no extent and cannot be hit; without an expand time it is
    // full size at once.
    CPropParvelPowerUp plain;
    plain.ResetToDefaults();
    EXPECT_EQ(plain.GetExtentAbove(), 0.0f);
    EXPECT_EQ(plain.GetExtentBelow(), 0.0f);
    EXPECT_FALSE(plain.HitTestEditorPoint({400, 300}));
    struct NoExpand final : fixtures::TestPlayHooks {
        float GetTimeForPowerupToExpand() override { return 0; }
    } noExpand;
    // The update reads its expand time from noExpand, which takes over from the fixture's hooks by
    // being constructed. Starting from a scale of 0 makes sure that the 1 comes from Update.
    plain.SetIconScale(0);
    plain.Update(kStep);
    EXPECT_EQ(plain.GetIconScale(), 1.0f);
}

TEST_F(PowerUpTest, ABoardPowerUpIsHitWithinSixteenPixels) {
    CPropParvelPowerupPowerup powerUp;
    powerUp.ResetToDefaults();
    powerUp.SetCurrentPosition({100, 100});
    // The area is a circle and its rim is outside: 15 hits, 16 misses. On the diagonal, 11 each
    // way is about 15.6 away and hits, 12 is about 17.0 and misses.
    EXPECT_TRUE(powerUp.HitTestEditorPoint({115, 100}));
    EXPECT_FALSE(powerUp.HitTestEditorPoint({116, 100}));
    EXPECT_TRUE(powerUp.HitTestEditorPoint({111, 111}));
    EXPECT_FALSE(powerUp.HitTestEditorPoint({112, 112}));
}

// A ring 20 pixels across with its hot spot at the centre: hit at the rim, missed in the hole.
ListIndex IconSequence() {
    // A static local builds the ring on the first call and returns the same index afterwards, so
    // the library gets it once.
    static const ListIndex index = [] {
        constexpr std::int32_t kSize = 20;
        constexpr std::int32_t kHalf = kSize / 2;
        auto frame = std::make_unique<CFrame>();
        frame->Create(kSize, kSize, 32);
        for (std::int32_t y = 0; y < kSize; ++y)
            for (std::int32_t x = 0; x < kSize; ++x) {
                const std::int32_t dx = x - kHalf;
                const std::int32_t dy = y - kHalf;
                const std::int32_t distance = dx * dx + dy * dy;
                // The distance is squared, so 25 and 100 stand for radii 5, included, and 10,
                // excluded; the rest gets alpha 0.
                frame->SetPixel(x, y,
                                distance < 100 && distance >= 25 ? ColorValue(200, 40, 160, 255)
                                                                 : ColorValue(0, 0, 0, 0));
            }
        // Pixels are addressed from the hot spot once it is set.
        frame->SetOrigin(-kHalf, -kHalf);
        auto sequence = std::make_unique<CSequence>();
        sequence->AppendFrame(std::move(frame));
        return static_cast<ListIndex>(
            GetSequenceLibrary().AddLoadedItem(std::move(sequence), "Power Up Ring"));
    }();
    return index;
}

TEST_F(PowerUpTest, TheIconGivesTheExtentsTheHitsAndThePictures) {
    CPropParvelPowerUpStyleSheet& hint = *GetPowerUpStyleSheetLibrary().GetByName("Hint");
    hint.SetConveyorIconSequence(IconSequence());
    CPropParvelPowerUp onBelt;
    onBelt.ResetToDefaults();
    onBelt.SetStyleSheetIndex(static_cast<ListIndex>(GetPowerUpStyleSheetLibrary().Find("Hint")));
    onBelt.SetCurrentPosition({100, 100});
    onBelt.SetIconScale(2);
    // The icon reaches 10 pixels from its hot spot, so 20 at scale 2. Hits compare the offset
    // divided by the scale: 14 becomes 7, in the ring, 4 becomes 2, in the hole, and 24 becomes
    // 12, outside.
    EXPECT_FLOAT_EQ(onBelt.GetExtentAbove(), 20);
    EXPECT_FLOAT_EQ(onBelt.GetExtentBelow(), 20);
    EXPECT_TRUE(onBelt.HitTestEditorPoint({100 + 14, 100}));   // the rim, at twice the size
    EXPECT_FALSE(onBelt.HitTestEditorPoint({100 + 4, 100}));   // the hole
    EXPECT_FALSE(onBelt.HitTestEditorPoint({100 + 24, 100}));  // outside
    onBelt.SetIconScale(0);
    EXPECT_FALSE(onBelt.HitTestEditorPoint({100 + 14, 100}));

    // Drawn: the belt's icon at full and half size, the board's at full and half opacity.
    StartShapeDrawing();
    fixtures::PropTestScreen screen;
    CFrame& frame = screen.Screen();
    const ColorValue paper(240, 230, 210);
    frame.FillRect(IRect{0, 0, 800, 600}, paper);
    onBelt.SetIconScale(1);
    onBelt.Draw();
    CPropParvelPowerUp half;
    half.ResetToDefaults();
    half.SetStyleSheetIndex(onBelt.GetStyleSheetIndex());
    half.SetCurrentPosition({160, 100});
    half.SetIconScale(0.5f);
    half.Draw();
    OpenGlyph({kCell});
    SpawnBoardPowerUp();
    CPropParvelPowerupPowerup& onBoard = Spawned(0);
    onBoard.SetOnBoardSequence(IconSequence());
    onBoard.Update(0.25f);  // half faded in
    onBoard.SetCurrentPosition({100, 200});
    onBoard.Draw();
    EXPECT_FALSE(fixtures::WritePicture(frame, "power-ups on belt and board").empty());
    ColorValue at;
    ASSERT_TRUE(frame.GetPixelColor(100 + 7, 100, at));
    EXPECT_EQ(at.GetRed(), 200);
    // At half size 7 becomes 14, outside the ring, and 3 becomes 6, inside it. Smoothing can mix
    // in some paper there, so green is checked against a loose bound of 150 and not for the ring's
    // own 40.
    ASSERT_TRUE(frame.GetPixelColor(160 + 7, 100, at));  // beyond the half-size ring
    EXPECT_EQ(at.GetRed(), paper.GetRed());
    ASSERT_TRUE(frame.GetPixelColor(160 + 3, 100, at));  // the half-size ring, smoothed
    EXPECT_LT(at.GetGreen(), 150);
    ASSERT_TRUE(frame.GetPixelColor(100 + 7, 200, at));  // half way between paper and ring
    EXPECT_NEAR(at.GetRed(), (200 + paper.GetRed()) / 2, 3);
    ASSERT_TRUE(frame.GetPixelColor(100, 200, at));  // the hole
    EXPECT_EQ(at.GetRed(), paper.GetRed());
    // The sheet stays in the shared library, so its icon is taken off again.
    hint.SetConveyorIconSequence(0);
}

}  // namespace
