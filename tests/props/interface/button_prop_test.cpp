/*
 * Checks buttons by driving them as the game does: fake system events are pumped, turned into
 * mouse and key messages, handed to the playfield stack and followed by its update. Input is only
 * noted by a button when it arrives, and states and statements are looked at after the next
 * update, so an order of message first and update second runs through the tests. Some tests skip
 * the pump and hand messages to the button directly, to set who handled them or which mouse sent
 * them. Counters reached through test statements show how often a press or release ran. The last
 * test leaves the stack out and asks a scrolling layer how far its props reach.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "platform/keyboard.h"
#include "props/interface/button_prop.h"
#include "props/interface/player_mouse_locks.h"
#include "props/interface/text_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layer_scrolling.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "script/system/application_hooks.h"
#include "support/app/shell_fixture.h"
#include "support/props/interface_fixtures.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"

namespace {

constexpr float kStep = 1.0f / 60;
// Buttons are the default square of 100 x 100 around (200, 200).
constexpr IntPoint kOnButton{200, 200};
constexpr IntPoint kOffButton{400, 400};
constexpr const char* kLayoutName = "Interface Tests/Buttons";

using State = CPropButton::State;

// A screen with the layers "buttons" and "effects", and a pump that turns the headless back
// end's events into the playfield's messages, as the game's update does.
class ButtonTest : public fixtures::ShellTest {
protected:
    // The order matters: the shell comes first, and the prop classes must be registered before the
    // layout text that is read further down. Input is switched on because that switch is shared
    // and one of the tests turns it off.
    void SetUp() override {
        ShellTest::SetUp();
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
        SetAllInputEnabled(true);
        CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
        // The library keeps the layout for later tests, so it is read and added once, while each
        // test pushes it afresh.
        if (library.Find(kLayoutName) < 0) {
            ASSERT_GE(library.AddLoadedItem(fixtures::ReadAsLayout(
                                                fixtures::LayoutText("Buttons", "buttons|effects")),
                                            kLayoutName),
                      0);
        }
        ASSERT_TRUE(GetPlayfieldStack().PushByName(kLayoutName));
        m_Layout = GetPlayfieldStack().GetTopLayout();
        // One update before the test begins lets the last point and buttons take on the real
        // starting state, so that the first move or press is seen as a change from it.
        Step();
    }
    void TearDown() override {
        // The playfield goes before the shell that was set up ahead of it.
        GetPlayfieldStack().Clear();
        ShellTest::TearDown();
    }

    // The type parameter lets the same helper add buttons of a derived class, such as the mouse
    // selector.
    template <typename Button = CPropButton>
    Button& AddButton() {
        auto button = std::make_unique<Button>();
        button->ResetToDefaults();
        button->SetPositionInt(IPoint{200, 200});
        // Taken before the move below, after which the unique_ptr is empty. The layer owns the
        // button, so the reference holds only as long as the layer keeps it.
        Button& added = *button;
        m_Layout->GetLayer(0)->AddProp(std::move(button));
        return added;
    }
    void CountPressAndRelease(CPropButton& button) {
        // The statements write through pointers to the fixture's counters, so one fixture counts
        // the presses and releases of all buttons passed here together.
        button.SetPressStatements(CTestCountStatement::Counting(&m_Presses),
                                  CTestCountStatement::Counting(&m_Releases));
    }

    // One update of the game: events in, messages to the playfield, the playfield's update.
    void Step() {
        ProcessSystemEvents();
        CInputState& input = CInputState::Get();
        CPlayfieldStack& stack = GetPlayfieldStack();
        const IntPoint point = input.GetMousePosition();
        // A move is sent only when the point has changed, and ahead of the button messages, so a
        // button hears of the pointer's arrival before the press.
        if (point != m_LastPoint)
            stack.HandleInput(
                CMouseMovedMessage(0, point, {point.x - m_LastPoint.x, point.y - m_LastPoint.y}));
        const std::uint32_t buttons = input.GetMouseButtons();
        // Keeps the bits that are set now and were not before. With the left bit newly set, down
        // is that bit; when it is cleared again, the mirrored test below yields it as up, and a
        // button held over several steps yields neither.
        if (const std::uint32_t down = buttons & ~m_LastButtons)
            stack.HandleInput(CMouseDownMessage(0, down, point));
        if (const std::uint32_t up = m_LastButtons & ~buttons)
            stack.HandleInput(CMouseUpMessage(0, up, point));
        WindowManager& keys = WindowManager::Get();
        // Typed keys wait in a queue, and all of them are handed over in this one step.
        while (keys.GetTypedKeyCount() > 0)
            stack.HandleInput(CCharacterTypedMessage(keys.PopTypedKey()));
        m_LastPoint = point;
        m_LastButtons = buttons;
        // The update follows the messages, so what they ask for takes effect within the same step.
        stack.Update(kStep);
        input.OnButtonsSeen();
    }
    void MoveTo(IntPoint point) {
        m_Events->MoveMouse(point.x, point.y);
        Step();
    }
    void Press() {
        m_Events->PressButton(platform::kMouseLeft);
        Step();
    }
    void Release() {
        m_Events->ReleaseButton(platform::kMouseLeft);
        Step();
    }
    // The second step gives a key the chance to act again, so a count of 1 after a tap really
    // means once.
    void TapKey(platform::ScanCode key) {
        m_Events->TapKey(key);
        Step();
        Step();
    }

    CPlayfieldLayout* m_Layout = nullptr;
    IntPoint m_LastPoint{0, 0};
    std::uint32_t m_LastButtons = 0;
    int m_Presses = 0;
    int m_Releases = 0;
};

TEST_F(ButtonTest, APressDraggedOffIsNoClickAndOneDraggedBackIs) {
    CPropButton& button = AddButton();
    CountPressAndRelease(button);
    MoveTo(kOnButton);
    EXPECT_EQ(button.GetState(), State::kMouseOver);
    Press();
    EXPECT_EQ(button.GetState(), State::kPressed);
    MoveTo(kOffButton);
    // Leaving with the mouse held shows the normal look, but the press is remembered: coming back
    // further down shows it as pressed again, and letting go there counts as the release.
    EXPECT_EQ(button.GetState(), State::kNormal);
    Release();
    EXPECT_EQ(m_Presses, 1);
    EXPECT_EQ(m_Releases, 0);

    MoveTo(kOnButton);
    Press();
    MoveTo(kOffButton);
    MoveTo(kOnButton);
    EXPECT_EQ(button.GetState(), State::kPressed);
    Release();
    EXPECT_EQ(m_Presses, 2);
    EXPECT_EQ(m_Releases, 1);
    EXPECT_EQ(button.GetState(), State::kMouseOver);
}

// Letting go off the button must also end the remembered press. If it did not, the second press,
// begun elsewhere, would look like a drag coming back and count a release.
TEST_F(ButtonTest, ALetGoPressDoesNotReleaseOnALaterPressFromElsewhere) {
    CPropButton& button = AddButton();
    CountPressAndRelease(button);
    MoveTo(kOnButton);
    Press();
    MoveTo(kOffButton);
    Release();
    // A new press that begins off the button and is let go over it clicks nothing.
    Press();
    MoveTo(kOnButton);
    Release();
    EXPECT_EQ(m_Presses, 1);
    EXPECT_EQ(m_Releases, 0);
}

TEST_F(ButtonTest, EnterReleasesOnceAndNotWhileDisabled) {
    CPropButton& button = AddButton();
    CountPressAndRelease(button);
    // The first flag is the one for Enter and the last argument is the custom key. The pointer is
    // off the button, so the key must work without hovering, and it runs the release alone, not
    // the press.
    button.SetReleaseKeys(true, false, false, DString("q"));
    MoveTo(kOffButton);
    TapKey(platform::scan::kEnter);
    EXPECT_EQ(m_Releases, 1);
    EXPECT_EQ(m_Presses, 0);

    // Typed while disabled, the key is left for others and does not fire once enabled.
    auto disabled = CTestValueExpression::Int(1);
    // The button owns the expression from the next line on; this pointer is kept to change the
    // answer later.
    CTestValueExpression* disable = disabled.get();
    button.SetDisableIf(std::move(disabled));
    // The button has to see the condition in an update before the key arrives.
    Step();
    CCharacterTypedMessage enter(13);
    button.HandleInput(enter);
    EXPECT_EQ(enter.GetHandled(), 0u);
    disable->value.SetInt(0);
    Step();
    // Two updates after enabling would show a key that had been stored while disabled, so the
    // count must still be 1.
    Step();
    EXPECT_EQ(m_Releases, 1);

    // The custom key ignores case.
    CCharacterTypedMessage custom('Q');
    button.HandleInput(custom);
    Step();
    // A key that the button uses is marked as handled, while the one typed when it was disabled
    // stayed at 0.
    EXPECT_EQ(custom.GetHandled(), 1u);
    EXPECT_EQ(m_Releases, 2);
}

TEST_F(ButtonTest, MouseMessagesAreTakenThoughOthersHandledThem) {
    CPropButton& button = AddButton();
    CountPressAndRelease(button);
    CMouseMovedMessage move(0, kOnButton, {0, 0});
    // Mouse messages already marked as handled must still be followed, or a button could miss a
    // move or a press that something else had taken.
    move.SetHandled(1);
    button.HandleInput(move);
    CMouseDownMessage down(0, kMouseLeft, kOnButton);
    down.SetHandled(1);
    button.HandleInput(down);
    button.Update(kStep);
    EXPECT_EQ(m_Presses, 1);
    // A typed key that another took is not.
    button.SetReleaseKeys(false, false, true, DString());
    CCharacterTypedMessage space(32);
    space.SetHandled(1);
    button.HandleInput(space);
    // Ends the open press off the button, so it makes no click, and a counted release could come
    // only from the space key.
    button.HandleInput(CMouseUpMessage(0, kMouseLeft, kOffButton));
    button.Update(kStep);
    button.Update(kStep);
    EXPECT_EQ(m_Releases, 0);
}

TEST_F(ButtonTest, AnotherMouseIsHitTestedWhereItsMessageSays) {
    CPropButton& button = AddButton();
    CountPressAndRelease(button);
    MoveTo(kOffButton);
    // The system pointer stays off the button; a player mouse clicks on it.
    const std::uint32_t playerMouse = 2;
    // The hit test has to use the point carried by the message. Asking for the system pointer,
    // which is at (400, 400), would find the button not hovered and lose the click.
    button.HandleInput(CMouseMovedMessage(playerMouse, kOnButton, {0, 0}));
    button.HandleInput(CMouseDownMessage(playerMouse, kMouseLeft, kOnButton));
    button.Update(kStep);
    button.HandleInput(CMouseUpMessage(playerMouse, kMouseLeft, kOnButton));
    button.Update(kStep);
    EXPECT_EQ(m_Presses, 1);
    EXPECT_EQ(m_Releases, 1);
}

TEST_F(ButtonTest, ARadioPressReturnsTheOtherOfItsGroup) {
    CPropButton& first = AddButton();
    first.SetRadioGroup(DString("A"), true);
    CPropButton& second = AddButton();
    second.SetRadioGroup(DString("A"), false);
    // Both buttons are added at (200, 200). Moving this one to x 500 puts its square at 450 to
    // 550, clear of the other's 150 to 250, so the click can hit just one.
    second.SetPositionInt(IPoint{500, 200});
    Step();
    EXPECT_EQ(first.GetState(), State::kSelected);
    MoveTo({500, 200});
    Press();
    Release();
    EXPECT_EQ(second.GetState(), State::kSelected);
    // Nothing touched the first button; it gives up its selection because a button with the same
    // group name was pressed.
    EXPECT_EQ(first.GetState(), State::kNormal);
}

TEST_F(ButtonTest, MouseOverRunsOnEntryAndThenAtItsInterval) {
    CPropButton& button = AddButton();
    int overs = 0;
    int enters = 0;
    int exits = 0;
    button.SetMouseOver(CTestCountStatement::Counting(&overs), 0.5f);
    button.SetEnterExitStatements(CTestCountStatement::Counting(&enters),
                                  CTestCountStatement::Counting(&exits));
    MoveTo(kOffButton);
    MoveTo(kOnButton);
    EXPECT_EQ(overs, 1);
    // Sixty steps of 1/60 s make one second, which holds two intervals of 0.5 s. With the run on
    // entry that gives three, while the enter statement still ran just once.
    for (int frame = 0; frame < 60; ++frame)
        Step();
    EXPECT_EQ(overs, 3);
    MoveTo(kOffButton);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(ButtonTest, EnablingClonesOnceAndLeavesTheDisabledColour) {
    CPropButton& button = AddButton();
    auto disabled = CTestValueExpression::Int(1);
    CTestValueExpression* disable = disabled.get();
    button.SetDisableIf(std::move(disabled));
    // The button holds this prop as a pattern and puts a copy into the "effects" layer when it
    // goes from disabled to enabled.
    button.SetCloneWhenEnabled(std::make_unique<CTestLogProp>());
    button.SetGetAttentionIf(CTestValueExpression::Int(0), ColorValue(0, 255, 0, 255));
    Step();
    Step();
    CPlayfieldLayer* effects = m_Layout->FindLayer("effects");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetPropCount(), 0u) << "not on the first frame";
    disable->value.SetInt(0);
    // The first step sees the change and the second finds the button already enabled, so a clone
    // made on the state instead of the change would show up as two.
    Step();
    Step();
    ASSERT_EQ(effects->GetPropCount(), 1u);
    EXPECT_EQ(*effects->GetProp(0)->GetPositionInt(), (IPoint{200, 200}));
    // With no call for attention the enabled button shows its own colour.
    EXPECT_EQ(button.GetCurrentColor().GetPixel32(), button.GetColor().GetPixel32());
}

TEST_F(ButtonTest, ADisabledButtonIsFilledOnlyWithoutADisabledSequence) {
    fixtures::PropTestScreen screen;
    CSequenceLibrary& sequences = GetSequenceLibrary();
    if (sequences.Find("Interface Tests/Disabled Look") < 0) {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        frame->Create(4, 4, 32);
        sequence->AppendFrame(std::move(frame));
        ASSERT_GE(sequences.AddLoadedItem(std::move(sequence), "Interface Tests/Disabled Look"), 0);
    }
    const auto look = static_cast<ListIndex>(sequences.Find("Interface Tests/Disabled Look"));
    const ColorValue grey(90, 90, 90, 255);
    // Index 0 stands for no disabled sequence and must give the grey fill; with a real sequence
    // the fill must be left out.
    for (const ListIndex sequence : {ListIndex{0}, look}) {
        CPropButton& button = AddButton();
        button.SetDisableIf(CTestValueExpression::Int(1));
        button.SetDisabledLook(grey, sequence);
        Step();
        // Cleared so that a pixel that is not filled reads 0, whatever the pass before had drawn.
        screen.Screen().Clear();
        button.Draw();
        // (230, 230) lies inside the button's square, which ends at 250, but well away from the 4
        // x 4 frame around its centre, so only the fill can colour it. Grey has 90 in each colour
        // channel, so the choice of byte does not matter.
        const std::uint8_t* middle = screen.Screen().PixelAddress(230, 230);
        EXPECT_EQ(middle[2], sequence == 0 ? 90 : 0) << sequence;
        (void)m_Layout->GetLayer(0)->RemoveProp(&button);
    }
}

TEST_F(ButtonTest, WithInputSwitchedOffNothingHovers) {
    CPropButton& button = AddButton();
    CountPressAndRelease(button);
    SetAllInputEnabled(false);
    MoveTo(kOnButton);
    Press();
    EXPECT_EQ(button.GetState(), State::kNormal);
    EXPECT_EQ(m_Presses, 0);
    // Switched on again before the mouse is let go, so that the press begun above ends with input
    // working as in the other tests.
    SetAllInputEnabled(true);
    Release();
}

// Hands out player mice: every mouse can be taken once.
class TestPlayerMice : public PlayerMouseLocks {
public:
    // Fails for a mouse that is already taken; otherwise the assignment marks it and its value,
    // true, is the result. The mouse number indexes the array directly, so it must be from 0 to 7.
    bool AssignPlayerMouse(std::int32_t mouse, const ColorValue&) override {
        if (taken[mouse])
            return false;
        return taken[mouse] = true;
    }
    void UnassignPlayerMouse(std::int32_t mouse) override { taken[mouse] = false; }
    bool IsPlayerMouseTaken(std::int32_t mouse) override { return taken[mouse]; }
    bool taken[8] = {};
};

TEST_F(ButtonTest, TheSelectorLocksThePressingMouseUntilItIsReleasedElsewhere) {
    auto mice = std::make_unique<TestPlayerMice>();
    // The lock object is handed over on the next line, so this pointer is the test's way to read
    // and change its table.
    TestPlayerMice* locks = mice.get();
    [[maybe_unused]] auto previous = SetPlayerMouseLocks(std::move(mice));
    auto& selector = AddButton<CPropButtonSeveralMiceSelector>();
    selector.SetActions(CPropButtonSeveralMiceSelector::MouseAction::kAssignAndLock,
                        CPropButtonSeveralMiceSelector::MouseAction::kDoNothing);
    Step();
    const std::uint32_t playerMouse = 3;
    selector.HandleInput(CMouseMovedMessage(playerMouse, kOnButton, {0, 0}));
    selector.HandleInput(CMouseDownMessage(playerMouse, kMouseLeft, kOnButton));
    selector.Update(kStep);
    // One update after the press, the selector has taken mouse 3 in the lock table, remembers it
    // and hides itself.
    EXPECT_EQ(selector.GetLockedMouse(), 3);
    EXPECT_TRUE(locks->taken[3]);
    EXPECT_FALSE(selector.IsVisible());
    // Frees the mouse behind the selector's back. No message tells it so; it has to ask the locks
    // again in its update, and then it forgets the mouse and shows itself.
    locks->taken[3] = false;
    selector.Update(kStep);
    EXPECT_EQ(selector.GetLockedMouse(), CPropButtonSeveralMiceSelector::kNoMouse);
    EXPECT_TRUE(selector.IsVisible());
    (void)SetPlayerMouseLocks(nullptr);
}

}  // namespace

namespace {

TEST(InterfaceScrollExtents, TextsAndButtonsTellAScrollingLayerHowFarTheyReach) {
    fixtures::RegisterPropsForTests();
    // Without this call the layer has not been told how to measure texts and buttons.
    RegisterInterfaceScrollExtents();
    CPlayfieldLayerScrolling layer;
    // The visible part runs from y 100 to y 300. The text below starts under it at 320, and the
    // button further down lies above it.
    layer.SetClipRect(IRect{0, 100, 800, 300});
    auto text = std::make_unique<CPropText>();
    text->ResetToDefaults();
    text->SetPositionInt(IPoint{10, 320});
    const std::int32_t measured = text->GetMeasuredHeight();
    layer.AddProp(std::move(text));
    // Truncated y, the measured height and 4 more, past the clip's bottom.
    EXPECT_EQ(layer.GetRemainingScrollBelow(), 320 + measured + 4 - 300);

    auto button = std::make_unique<CPropButton>();
    button->ResetToDefaults();
    // A square of 100 centred on y 40 ends at 90, just above the clip's top of 100.
    button->SetPositionInt(IPoint{400, 40});
    CPropButton& above = *button;
    layer.AddProp(std::move(button));
    EXPECT_TRUE(layer.IsSelectableAbove());
    // Buttons only select; they set no scroll limit.
    EXPECT_EQ(layer.GetRemainingScrollAbove(), 0);
    // The condition counts at once: the layer stops offering the disabled button although no
    // update has run in between.
    above.SetDisableIf(CTestValueExpression::Int(1));
    EXPECT_FALSE(layer.IsSelectableAbove());
}

}  // namespace
