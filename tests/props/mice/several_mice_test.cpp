/*
 * Checks how several mice on one computer become player mice, each with its own position,
 * messages, colour and cursor. Headless devices supply the input, the raw input keeps one RawMouse
 * record per device, and UpdateSeveralMice turns these into player mice and sends their messages
 * to the playfield, where a log prop in the test layout writes them down. While no player mice
 * drive, the system mouse goes on and its messages carry the index -1. This state is global, so
 * SetUp resets it before a test and TearDown clears the stack and takes back the hooks.
 */
#include "props/mice/several_mice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_state.h"
#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "props/mice/raw_mouse_input.h"
#include "props/mice/several_mice_statements.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

using platform::MouseDeviceInput;

// Writes down every mouse message it gets: "down 0 1 (400,300)", "moved -1 (5,6)".
class CTestMouseLogProp : public CProp {
    PARVEL_CLASS(CTestMouseLogProp, CProp);

public:
    // One log for all instances: the layout creates the prop from its text, so the tests hold no
    // pointer to it and read the log through the class.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // The cast is unchecked, so only mouse messages may reach this prop. Kinds other than moved,
    // down and up are left out of the log. The index is made signed so that the system mouse reads
    // as -1.
    void HandleInput(const CMessage& message) override {
        const auto& mouse = static_cast<const CMouseMessage&>(message);
        const auto index = static_cast<std::int32_t>(mouse.GetMouseIndex());
        const std::string at = " (" + std::to_string(mouse.GetPoint().x) + "," +
                               std::to_string(mouse.GetPoint().y) + ")";
        if (message.IsOfType(CMouseMovedMessage::TypeId()))
            Log().push_back("moved " + std::to_string(index) + at);
        else if (message.IsOfType(CMouseDownMessage::TypeId()))
            Log().push_back(
                "down " + std::to_string(index) + " " +
                std::to_string(static_cast<const CMouseDownMessage&>(message).GetButtons()) + at);
        else if (message.IsOfType(CMouseUpMessage::TypeId()))
            Log().push_back(
                "up " + std::to_string(index) + " " +
                std::to_string(static_cast<const CMouseUpMessage&>(message).GetButtons()) + at);
    }
};

// Registration lets the layout text below create the prop by its class name.
PARVEL_REGISTER(CTestMouseLogProp, 1.0f) {}

namespace {

using Log = std::vector<std::string>;

// Counts the frames in which the system mouse ran and those of each player mouse; a mouse that
// holds a piece draws a green square for it.
class CountingHooks : public SeveralMiceHooks {
public:
    void UpdateSystemMouse(float) override { ++systemFrames; }
    void UpdatePlayerMouseGame(PlayerMouse&, float) override { ++playerFrames; }
    // Returns true when it has drawn the piece, and the mouse's cursor is then left out.
    bool DrawHeldPiece(PlayerMouse& mouse, CFrameInterface& frame) override {
        if (mouse.GetHeldPiece() == nullptr)
            return false;
        const IntPoint at = mouse.GetPosition();
        frame.FillRect({at.x, at.y, at.x + 4, at.y + 4}, ColorValue(0, 200, 0));
        return true;
    }
    int systemFrames = 0;
    int playerFrames = 0;
};

constexpr const char* kLayoutText =
    "CPlayfieldLayout\n{\nName=Mice\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\nName=Board\n"
    "Set Pieces=Array\n{\nSet Piece=CTestMouseLogProp\n{\nName=Log\n}\n}\n}\n}\n}\n";

class SeveralMiceTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        m_Backend = &platform::InstallHeadlessBackend();
        // Availability is settled before the raw input is reset, the same order as in the test
        // without raw input, so that the raw input starts over under the right answer.
        Mice().SetAvailable(true);
        ResetRawInput();
        ResetSeveralMice();
        InstallSeveralMiceHooks(&m_Hooks);
        CInputState::Get().SetMousePosition(400, 300);
        auto layout = fixtures::ReadAsLayout(kLayoutText);
        ASSERT_NE(layout, nullptr);
        // The library keeps the layout between tests; when the name is already there, the one just
        // read is not added and goes with its pointer.
        if (GetPlayfieldLayoutLibrary().Find("Test/Mice") < 0) {
            ASSERT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Test/Mice"), 0);
        }
        ASSERT_TRUE(GetPlayfieldStack().PushByName("Test/Mice"));
        // Pushing the layout may already log something, so the log is emptied last.
        CTestMouseLogProp::Log().clear();
    }
    void TearDown() override {
        GetPlayfieldStack().Clear();
        ResetSeveralMice();
        // The hooks are a member of this fixture, so the pointer to them must be gone before the
        // fixture is.
        InstallSeveralMiceHooks(nullptr);
    }

    platform::HeadlessMouseDevices& Mice() {
        return static_cast<platform::HeadlessBackend&>(platform::GetBackend()).GetHeadlessMice();
    }
    static Log& Messages() { return CTestMouseLogProp::Log(); }

    platform::HeadlessBackend* m_Backend = nullptr;
    CountingHooks m_Hooks;
};

TEST_F(SeveralMiceTest, RelativeMovesStayOnThePlayfieldAndPlacesAreScaledOntoIt) {
    RawMouse mouse(1, "Mouse", 790, 5);
    // One mouse runs through the cases in turn on a field of 800 by 600. 790 + 30 = 820 is held at
    // 799, and 5 - 20 = -15 at 0. A place is a fraction of the size: 0.5 * 800 = 400, while 1.0
    // gives 800 and is held at 799. A negative fraction ends at the far edge, 599, and not at 0.
    const struct {
        MouseDeviceInput input;
        std::int32_t x, y;
    } cases[] = {
        {{.kind = MouseDeviceInput::Kind::Moved, .dx = 30, .dy = -20}, 799, 0},
        {{.kind = MouseDeviceInput::Kind::Moved, .dx = -900, .dy = 900}, 0, 599},
        {{.kind = MouseDeviceInput::Kind::Placed, .fractionX = 0.5f, .fractionY = 0.25f}, 400, 150},
        {{.kind = MouseDeviceInput::Kind::Placed, .fractionX = 1.0f, .fractionY = 1.0f}, 799, 599},
        {{.kind = MouseDeviceInput::Kind::Placed, .fractionX = 0.1f, .fractionY = -1.0f}, 80, 599},
    };
    for (const auto& c : cases) {
        mouse.Apply(c.input);
        EXPECT_EQ(mouse.GetX(), c.x);
        EXPECT_EQ(mouse.GetY(), c.y);
    }
}

TEST_F(SeveralMiceTest, WheelPartsSetTheDirectionBitBeforeTheyMakeAStep) {
    RawMouse mouse(1, "Mouse", 0, 0);
    // Half a step of 60 gives no wheel delta yet but sets the direction bit. Consuming the bit
    // clears it, so the second try fails.
    mouse.Apply({.kind = MouseDeviceInput::Kind::Wheel, .wheelDelta = 60});
    EXPECT_EQ(mouse.TakeWheelDelta(), 0);
    EXPECT_TRUE(mouse.ConsumeButtonPress(RawMouse::kPressWheelUpBit));
    EXPECT_FALSE(mouse.ConsumeButtonPress(RawMouse::kPressWheelUpBit));
    mouse.Apply({.kind = MouseDeviceInput::Kind::Wheel, .wheelDelta = 60});
    // The parts add up to 60 + 60 - 360 = -240, two whole steps of 120 downwards.
    mouse.Apply({.kind = MouseDeviceInput::Kind::Wheel, .wheelDelta = -360});
    EXPECT_EQ(mouse.TakeWheelDelta(), -2);
    EXPECT_TRUE(mouse.ConsumeButtonPress(RawMouse::kPressWheelDownBit));

    mouse.Apply({.kind = MouseDeviceInput::Kind::ButtonDown, .button = RawMouse::kRight});
    EXPECT_TRUE(mouse.IsButtonDown(1));
    // The press is kept apart from the held buttons: after the release no button is down, yet the
    // press can still be consumed.
    mouse.Apply({.kind = MouseDeviceInput::Kind::ButtonUp, .button = RawMouse::kRight});
    EXPECT_EQ(mouse.GetButtons(), 0u);
    EXPECT_TRUE(mouse.ConsumeButtonPress(33));  // bit 1, the index taken modulo 32
}

TEST_F(SeveralMiceTest, AReconnectedMouseKeepsItsRecordButTwinMiceGetOneEach) {
    Mice().SetDeviceName(7, "Optical Mouse");
    Mice().SetDeviceName(8, "Optical Mouse");
    Mice().Move(7, 1, 0);
    Mice().Move(8, 1, 0);
    CRawMouseInput& raw = GetRawMouseInput();
    raw.PumpRawInput(Mice());
    ASSERT_EQ(raw.GetMouseCount(), 2u);
    EXPECT_EQ(raw.GetMouse(0)->GetX(), 401);  // starts at the system pointer

    // An empty name stands for a device that is gone. Device 12 has the same name as before, so it
    // takes over the free record, number 1, and goes on from 401 + 5 = 406. Device 7 is still
    // there and keeps its own record.
    Mice().SetDeviceName(8, "");  // unplugged, and back under another number
    Mice().SetDeviceName(12, "Optical Mouse");
    Mice().Move(12, 5, 0);
    raw.PumpRawInput(Mice());
    ASSERT_EQ(raw.GetMouseCount(), 2u);
    EXPECT_EQ(raw.GetMouse(1)->GetDevice(), 12u);
    EXPECT_EQ(raw.GetMouse(1)->GetX(), 406);
}

TEST_F(SeveralMiceTest, EachPlayerMouseSendsItsOwnMessagesWithItsIndex) {
    UpdateSeveralMice(0.01f);  // the mode is off: only the system mouse runs
    EXPECT_EQ(m_Hooks.systemFrames, 1);
    EXPECT_TRUE(ShouldDispatchSystemMouse());

    SetSeveralMiceEnabled(true);
    Mice().Move(3, 10, 0);
    Mice().Move(5, 0, -20);
    UpdateSeveralMice(0.01f);  // both start at the system pointer, whatever they did before
    ASSERT_EQ(GetPlayerMouseTotal(), 2u);
    EXPECT_FALSE(ShouldDispatchSystemMouse());
    EXPECT_EQ(Messages(), Log{});
    Messages().clear();

    Mice().Move(5, 2, 2);
    Mice().Press(3, RawMouse::kLeft);
    // A click that comes and goes between two frames is not lost.
    Mice().Press(5, RawMouse::kRight);
    Mice().Release(5, RawMouse::kRight);
    UpdateSeveralMice(0.01f);
    // Messages come mouse by mouse, not in the order of the input: device 3 is player mouse 0 and
    // comes first, although device 5 moved earlier. Within one mouse the move precedes the
    // buttons, so the click is sent from the new place.
    EXPECT_EQ(Messages(), (Log{"down 0 1 (400,300)", "moved 1 (402,302)", "down 1 2 (402,302)",
                               "up 1 2 (402,302)"}));
    // Two updates with two mice each make 4; the update that created the mice counts too.
    EXPECT_EQ(m_Hooks.playerFrames, 4);
    EXPECT_EQ(m_Hooks.systemFrames, 1);

    Messages().clear();
    Mice().Release(3, RawMouse::kLeft);
    UpdateSeveralMice(0.01f);
    EXPECT_EQ(Messages(), Log{"up 0 1 (400,300)"});

    // A third device gets its player mouse once it has sent something.
    UpdateSeveralMice(0.01f);
    EXPECT_EQ(GetPlayerMouseTotal(), 2u);
    Mice().Press(9, RawMouse::kMiddle);
    UpdateSeveralMice(0.01f);
    EXPECT_EQ(GetPlayerMouseTotal(), 3u);
}

TEST_F(SeveralMiceTest, WithoutRawInputTheSystemMouseKeepsDrivingAndSendsItsMessages) {
    Mice().SetAvailable(false);
    ResetRawInput();
    SetSeveralMiceEnabled(true);
    SystemMouseMessages system;
    // The first dispatch sends nothing; it takes note of the pointer, so that later ones report
    // changes from there.
    system.Dispatch();
    Mice().Move(3, 10, 0);  // nothing arrives from a host that cannot tell mice apart
    UpdateSeveralMice(0.01f);
    EXPECT_EQ(GetPlayerMouseTotal(), 0u);
    EXPECT_EQ(m_Hooks.systemFrames, 1);
    EXPECT_TRUE(ShouldDispatchSystemMouse());

    CInputState::Get().SetMousePosition(420, 310);
    CInputState::Get().PressButtons(CInputState::kLeft);
    system.Dispatch();
    EXPECT_EQ(Messages(), (Log{"moved -1 (420,310)", "down -1 1 (420,310)"}));
}

TEST_F(SeveralMiceTest, SystemMouseMessagesStopWhilePlayerMiceDrive) {
    SystemMouseMessages system;
    system.Dispatch();
    SetSeveralMiceEnabled(true);
    Mice().Move(3, 1, 0);
    UpdateSeveralMice(0.01f);
    Messages().clear();
    CInputState::Get().SetMousePosition(100, 100);
    system.Dispatch();
    EXPECT_EQ(Messages(), Log{});

    // Switched off again, the player mice stay (with their colours) for the next time.
    ASSERT_TRUE(AssignPlayerMouse(0, ColorValue(255, 0, 0)));
    SetSeveralMiceEnabled(false);
    CInputState::Get().SetMousePosition(120, 100);
    // The pointer's move to (100, 100) while the player mice were driving is not made up for; just
    // the current place is sent.
    system.Dispatch();
    EXPECT_EQ(Messages(), Log{"moved -1 (120,100)"});
    EXPECT_EQ(GetPlayerMouseTotal(), 1u);
    EXPECT_TRUE(IsPlayerMouseTaken(0));
}

TEST_F(SeveralMiceTest, StatementsSwitchTheModeAndColourLocksHoldUntilReleased) {
    CStatementSeveralMiceEnable enable;
    CStatement::ExecuteImmediately(&enable, nullptr, 0);
    EXPECT_TRUE(SeveralMiceEnabled());
    EXPECT_TRUE(enable.IsFinished());

    Mice().Move(4, 1, 1);
    UpdateSeveralMice(0.01f);
    const ColorValue blue(0, 0, 255);
    EXPECT_FALSE(AssignPlayerMouse(1, blue));  // no such mouse
    EXPECT_FALSE(AssignPlayerMouse(-1, blue));
    EXPECT_TRUE(AssignPlayerMouse(0, blue));
    EXPECT_FALSE(AssignPlayerMouse(0, ColorValue(0, 255, 0)));  // taken already
    EXPECT_TRUE(IsPlayerMouseTaken(0));
    // The refused green has not replaced the blue.
    EXPECT_EQ(GetPlayerMouse(0)->GetColor().GetPixel32(), blue.GetPixel32());
    UnassignPlayerMouse(0);
    EXPECT_FALSE(IsPlayerMouseTaken(0));
    EXPECT_EQ(GetPlayerMouse(0)->GetColor().GetPixel32(), 0xFFFFFFFFu);

    CStatementSeveralMiceDisable disable;
    CStatement::ExecuteImmediately(&disable, nullptr, 0);
    EXPECT_FALSE(SeveralMiceEnabled());
}

TEST_F(SeveralMiceTest, InputWhileTheWindowIsBehindOthersIsDropped) {
    SetSeveralMiceEnabled(true);
    m_Backend->SetFocus(false);
    Mice().Press(3, RawMouse::kLeft);
    UpdateSeveralMice(0.01f);
    EXPECT_EQ(GetPlayerMouseTotal(), 0u);
    m_Backend->SetFocus(true);
    // The dropped press does not come back with the focus: just this second one is logged. A
    // button press thus counts in the very update that creates its player mouse, unlike a move.
    Mice().Press(3, RawMouse::kLeft);
    UpdateSeveralMice(0.01f);
    EXPECT_EQ(Messages(), Log{"down 0 1 (400,300)"});
}

TEST_F(SeveralMiceTest, EachPlayerMouseDrawsItsCursorInItsColourOrItsHeldPiece) {
    constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
    auto sequence = std::make_unique<CSequence>();
    auto cursor = std::make_unique<CFrame>();
    fixtures::MakeSolidFrame(*cursor, 6, 6, kWhite);
    sequence->AppendFrame(std::move(cursor));
    CSequenceLibrary& sequences = GetSequenceLibrary();
    if (sequences.Find("EditorMouseCursor") < 0) {
        ASSERT_GE(sequences.AddLoadedItem(std::move(sequence), "EditorMouseCursor"), 0);
    }

    SetSeveralMiceEnabled(true);
    // A report without movement is enough for a device to get its player mouse.
    for (std::uint32_t device : {1u, 2u, 3u})
        Mice().Move(device, 0, 0);
    UpdateSeveralMice(0.01f);
    ASSERT_EQ(GetPlayerMouseTotal(), 3u);
    // These moves need a second update, because the first one puts each mouse at the system
    // pointer. The mice then stand at (400, 300), (440, 320) and (360, 280).
    Mice().Move(2, 40, 20);
    Mice().Move(3, -40, -20);
    UpdateSeveralMice(0.01f);
    ASSERT_TRUE(AssignPlayerMouse(0, ColorValue(255, 0, 0)));
    GetPlayerMouse(2)->SetHeldPiece(std::make_unique<CTestOtherProp>());

    CFrame screen;
    fixtures::MakeSolidFrame(screen, 800, 600, kBlack);
    (void)CInputState::Get().ShowCursor();
    // Drawing the player cursors also hides the system cursor, which was shown just before to
    // prove it.
    ASSERT_TRUE(DrawPlayerMouseCursors(screen));
    EXPECT_FALSE(CInputState::Get().IsCursorVisible());
    EXPECT_FALSE(fixtures::WritePicture(screen, "player_mouse_cursors").empty());
    // The tint scales by 255/256, so a full channel may come out one lower.
    EXPECT_GE(fixtures::PixelWord(screen, 403, 303) & 0xFFFFFF, 0xFE0000u);  // red, assigned
    EXPECT_LE(fixtures::PixelWord(screen, 403, 303) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GE(fixtures::PixelWord(screen, 443, 323) & 0xFFFFFF, 0xFEFEFEu);  // white, free
    // (362, 282) lies in the 4 by 4 square at (360, 280). (365, 285) lies outside it but within
    // the 6 by 6 pixels a cursor would cover, so black there proves that none was drawn.
    EXPECT_EQ(fixtures::PixelWord(screen, 362, 282) & 0xFFFFFF, 0x00C800u);  // its piece
    EXPECT_EQ(fixtures::PixelWord(screen, 365, 285) & 0xFFFFFF, 0x000000u);  // and no cursor

    SetSeveralMiceEnabled(false);
    EXPECT_FALSE(DrawPlayerMouseCursors(screen));
}

}  // namespace
