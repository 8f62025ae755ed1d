// The gadgets beside the board and the meta-shape figure on the shipped play screen. Each gadget
// is drawn and takes clicks only on the levels that use it, from the first of them on, and a
// level of two glyphs without the obelisk sends no pulley; a level with a meta shape draws its
// figure, small, in the board's lower left corner. What is drawn is told from the bare wall of
// the play screen's frozen background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/board/conveyor/conveyor_services.h"
#include "game/board/level_set.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/gadgets/trash_can.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/obelisk/obelisk.h"
#include "game/rules/obelisk/obelisk_pulley.h"
#include "player/level_in_progress.h"
#include "player/player_profile_set.h"
#include "props/playfield_stack.h"
#include "script/statement.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

constexpr int kSecondsForPieces = 10;  // the belt brings its first pieces
constexpr int kSecondsOfAPulley = 8;
constexpr IntPoint kOverTheBoard{420, 300};
constexpr float kSmoothedEdge = 1;  // pixels that a smoothed outline reaches past its corners

// A gadget of the column right of the board: the props that show it and a square of its picture
// that nothing else covers.
struct Gadget {
    const char* name;
    std::vector<const char*> props;
    IntPoint centre;
    int half;
};
const Gadget kFalcons{"falcons", {"falcons"}, {745, 110}, 20};
const Gadget kTrashCan{"trash can", {"trash can", "trash can basin"}, {745, 215}, 24};
const Gadget kObelisk{"obelisk", {"obelisk"}, {745, 505}, 14};

class PlayGadgets : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Tester")));
    }

    // The level comes up on the play screen, with the pointer, which the game draws, waiting
    // over the board.
    void Play(const char* set, std::int32_t level) {
        ASSERT_NO_FATAL_FAILURE(PlayLevel(set, level));
        MoveTo(kOverTheBoard);
        Frames(kFramesToSettle);
    }
};

}  // namespace

TEST_F(PlayGadgets, EachGadgetIsDrawnAndTakesClicksOnlyOnTheLevelsThatUseIt) {
    struct Case {
        const char* set;
        std::int32_t level;
        bool falcons, trashCan, obelisk;
    };
    // The first level of each gadget, with the levels before and between them.
    const Case cases[] = {
        {"Anubis", 0, false, false, false}, {"Anubis", 3, false, true, false},
        {"Anubis", 6, true, true, false},   {"Anubis", 8, true, true, true},
        {"Isis", 0, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Play(c.set, c.level));
        const std::string level = CurrentLevelName();
        for (auto [gadget, used] :
             {std::pair{&kFalcons, c.falcons}, std::pair{&kTrashCan, c.trashCan},
              std::pair{&kObelisk, c.obelisk}}) {
            for (const char* name : gadget->props) {
                CProp* prop = Find(name);
                ASSERT_NE(prop, nullptr) << name;
                EXPECT_EQ(prop->IsHidden(), !used) << level << ": " << name;
            }
            const std::size_t drawn = DrawnOverTheWall(gadget->centre, gadget->half).size();
            if (used)
                EXPECT_GT(drawn, 0u) << level << ": " << gadget->name;
            else
                EXPECT_EQ(drawn, 0u) << level << ": " << gadget->name;
        }
        WriteScreenPicture("gadgets on " + level);

        // A falcon waiting on the perch is taken by a click on it only where the perch shows.
        CPropParvelFalconGenerator* falcons = GetManagersFalconGenerator();
        ASSERT_NE(falcons, nullptr);
        falcons->AddFalcons(1);
        Click(kFalcons.centre);
        EXPECT_EQ(IsFalconAttachedToMouse(-1), c.falcons) << level;
        SetFalconAttachedToMouse(false, -1);

        // A piece from the belt goes into the trash can only where the can shows.
        Frames(kSecondsForPieces * kFramesPerSecond);
        ConveyorServices& belt = GetConveyorServices();
        ASSERT_GT(belt.GetItemCount(), 0u) << level;
        FPoint at;
        belt.GetItem(0)->GetCurrentPosition(at);
        Click({static_cast<int>(at.x), static_cast<int>(at.y)});
        ASSERT_NE(GetLevelInProgress().shapeOnSystemMouse, nullptr) << level;
        Click(kTrashCan.centre);
        EXPECT_EQ(GetTrashCanProgress().shapeTarget != nullptr, c.trashCan) << level;
        // A piece the can did not take goes back onto the belt.
        if (GetLevelInProgress().shapeOnSystemMouse != nullptr)
            Click({static_cast<int>(at.x), static_cast<int>(at.y)});
        ASSERT_EQ(GetLevelInProgress().shapeOnSystemMouse, nullptr) << level;
    }
}

TEST_F(PlayGadgets, AGlyphDoneWithoutTheObeliskSendsNoPulley) {
    // "The Two Lands": two glyphs, the trash can alone.
    ASSERT_NO_FATAL_FAILURE(Play("Anubis", 4));
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(RunWhenGlyphCompleted(*level));
    const auto* pulley = CPropParvelObeliskPulley::SGetClassInfo();
    EXPECT_EQ(GetPlayfieldStack().FindPropByClass(pulley), nullptr);
    Frames(kSecondsOfAPulley * kFramesPerSecond);
    ASSERT_NE(GetGameObelisk(), nullptr);
    EXPECT_EQ(GetGameObelisk()->GetLevel(), 0);
    EXPECT_EQ(DrawnOverTheWall(kObelisk.centre, kObelisk.half).size(), 0u);
}

TEST_F(PlayGadgets, AMetaShapeLevelDrawsItsFigureSmallInTheBoardsCorner) {
    // "The Knot of Isis" offers the cross of four pentagons.
    ASSERT_NO_FATAL_FAILURE(Play("Isis", 6));
    auto* display = static_cast<CPropParvelMetaShapeDisplay*>(Find("meta shape"));
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->GetDisplayPieceCount(), 4u);
    const IntPoint figure = PlaceOf("meta shape");
    const CParvelMetaShapeStyleSheet* shape = display->GetMetaShape();
    ASSERT_NE(shape, nullptr);
    // How far the pieces reach from the figure's place at the figure's scale: each cell's
    // corners lie as far from the piece's centre as at full size, times the scale.
    float reach = 0;
    for (std::uint32_t i = 0; i < display->GetDisplayPieceCount(); ++i) {
        CPropParvelShape& piece = *display->GetDisplayPiece(i);
        FPoint centre;
        piece.GetCurrentPosition(centre);
        const float offset = std::hypot(centre.x - static_cast<float>(figure.x),
                                        centre.y - static_cast<float>(figure.y));
        for (std::uint32_t p = 0; p < piece.GetPrimitiveCount(); ++p) {
            CParvelPrimitive& cell = *piece.GetPrimitive(p);
            const FPoint cellAt = *cell.GetPosition();
            for (const FloatPoint& corner : cell.GetOutline().GetPoints())
                reach = std::max(reach, offset + shape->GetShapeScale() *
                                                     std::hypot(cellAt.x + corner.x - centre.x,
                                                                cellAt.y + corner.y - centre.y));
        }
    }
    const std::vector<float> drawn = DrawnOverTheWall(figure, 2 * static_cast<int>(reach));
    ASSERT_FALSE(drawn.empty());
    EXPECT_LE(*std::max_element(drawn.begin(), drawn.end()), reach + kSmoothedEdge);
    // Every piece of the figure shows where it stands.
    for (std::uint32_t i = 0; i < display->GetDisplayPieceCount(); ++i) {
        FPoint centre;
        display->GetDisplayPiece(i)->GetCurrentPosition(centre);
        EXPECT_FALSE(
            DrawnOverTheWall({static_cast<int>(centre.x), static_cast<int>(centre.y)}, 1).empty())
            << i;
    }
    EXPECT_FALSE(WriteScreenPicture("meta shape figure").empty());
}
