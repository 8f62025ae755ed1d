// The game application's input: the system mouse's messages to the playfield around the
// toolkit's windows, and the watchdog that switches input back on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_shell.h"
#include "foundation/messages/message.h"
#include "game/rules/game_manager.h"
#include "game/rules/level_editor_hooks.h"
#include "game/rules/parvel_game_app.h"
#include "platform/events.h"
#include "script/system/application_hooks.h"
#include "support/app/gui_fixture.h"

namespace {

// Records what the application sends to the playfield.
class InputLogApplication final : public CParvelGameApp {
public:
    InputLogApplication() : CParvelGameApp("Parvel Test") {}

    // Logs the message's registered type name instead of passing it on. A typed character is not a
    // mouse message, so it must skip the static_cast; everything else arriving here is taken to be
    // a CMouseMessage.
    void SendPlayfieldInput(const CMessage& message) override {
        std::string entry(InputMessageRegistry::GetTypeName(message.GetTypeId()));
        if (message.GetTypeId() != CCharacterTypedMessage::TypeId()) {
            EXPECT_EQ(static_cast<const CMouseMessage&>(message).GetMouseIndex(),
                      CMouseMessage::kSystemMouseIndex);
        }
        sent.push_back(entry);
    }

    std::vector<std::string> sent;
};

class GameInput : public fixtures::GuiTest {
protected:
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // first mouse move is then dispatched and its log entry cleared, so each test starts with the
    // pointer at (500, 500) and nothing in sent.
    void SetUp() override {
        GuiTest::SetUp();
        auto application = std::make_unique<InputLogApplication>();
        m_Game = application.get();
        AdoptApplication(std::move(application));
        m_Events->MoveMouse(500, 500);
        Step();
        m_Game->DispatchMouseInput();
        m_Game->sent.clear();
    }
    // The input switch is not part of the fixture object, so a test that ends with it off would
    // pass that state on to the next one.
    void TearDown() override {
        SetAllInputEnabled(true);
        GuiTest::TearDown();
    }

    // One update's worth: the events taken in, then the playfield's messages.
    void Dispatch() {
        Step();
        m_Game->DispatchMouseInput();
    }

    InputLogApplication* m_Game = nullptr;
};

// Looked up through the same registry call that SendPlayfieldInput uses, so the expected and
// logged strings match whatever the registered names are.
const std::string kDown(InputMessageRegistry::GetTypeName(CMouseDownMessage::TypeId()));
const std::string kUp(InputMessageRegistry::GetTypeName(CMouseUpMessage::TypeId()));
const std::string kMoved(InputMessageRegistry::GetTypeName(CMouseMovedMessage::TypeId()));

}  // namespace

TEST_F(GameInput, APressOverAToolkitWindowStaysThereButItsReleaseReachesThePlayfield) {
    AddLogged(m_Screen.get(), "Panel", {100, 100, 300, 300});
    m_Events->MoveMouse(150, 150);
    Dispatch();
    m_Events->PressButton(platform::kMouseLeft);
    Dispatch();
    m_Events->ReleaseButton(platform::kMouseLeft);
    Dispatch();
    // The move over the panel and the release are logged, but the press is not: kDown is missing
    // between the two.
    EXPECT_EQ(m_Game->sent, (std::vector<std::string>{kMoved, kUp}));

    m_Game->sent.clear();
    // (600, 400) lies outside the panel. The move and the press are taken in by a single Dispatch
    // and still arrive as two messages, in that order.
    m_Events->MoveMouse(600, 400);
    m_Events->PressButton(platform::kMouseLeft);
    Dispatch();
    m_Events->ReleaseButton(platform::kMouseLeft);
    Dispatch();
    EXPECT_EQ(m_Game->sent, (std::vector<std::string>{kMoved, kDown, kUp}));
}

TEST_F(GameInput, AModalWindowInFrontKeepsEveryMouseMessageFromThePlayfield) {
    fixtures::LoggingWindow* dialog = AddLogged(m_Screen.get(), "Dialog", {100, 100, 200, 200});
    dialog->SetModal(true);
    // The pointer is outside the dialog's rectangle, so it is the modal state and not the window's
    // area that holds the messages back.
    m_Events->MoveMouse(700, 500);
    m_Events->PressButton(platform::kMouseLeft);
    Dispatch();
    m_Events->ReleaseButton(platform::kMouseLeft);
    Dispatch();
    EXPECT_TRUE(m_Game->sent.empty());
}

TEST_F(GameInput, InputLeftOffIsSwitchedBackOnAfterThreeSeconds) {
    SetAllInputEnabled(false);
    // Three updates of 1.0 add up to exactly 3.0, which is not yet enough. The next 0.1 passes the
    // limit and switches input on.
    for (int second = 0; second < 3; ++second)
        m_Game->UpdateInputWatchdog(1.0f);
    EXPECT_FALSE(IsAllInputEnabled());
    m_Game->UpdateInputWatchdog(0.1f);
    EXPECT_TRUE(IsAllInputEnabled());
    // With input on again, a further update puts the timer back to zero rather than adding 0.1.
    m_Game->UpdateInputWatchdog(0.1f);
    EXPECT_EQ(m_Game->GetInputWatchdogTime(), 0.0f);
}

TEST_F(GameInput, TheMouseStillTimeRestartsWhenTheMouseMoves) {
    // The first update adds nothing, so two updates of 0.5 give 0.5 and not 1.0; the next 0.25
    // brings it to 0.75.
    m_Game->UpdateMouseStillTime(0.5f);
    m_Game->UpdateMouseStillTime(0.5f);
    EXPECT_FLOAT_EQ(m_Game->GetMouseStillTime(), 0.5f);
    m_Game->UpdateMouseStillTime(0.25f);
    EXPECT_FLOAT_EQ(m_Game->GetMouseStillTime(), 0.75f);
    m_Events->MoveMouse(10, 10);
    // Step alone is enough for the still time to notice the move; no playfield dispatch is needed.
    // The 0.25 of the update that sees the move is dropped, and the script hook reports the same
    // zero.
    Step();
    m_Game->UpdateMouseStillTime(0.25f);
    EXPECT_EQ(m_Game->GetMouseStillTime(), 0.0f);
    EXPECT_EQ(GetScriptApplicationHooks().GetSecondsSinceMouseMoved(), 0.0f);
}

namespace {

// Records how the keys ask for the editor.
class RecordingEditorHooks final : public LevelEditorHooks {
public:
    // The log is borrowed and must outlive this object. It can be shared by several instances,
    // while m_Open starts false in each.
    explicit RecordingEditorHooks(std::vector<std::string>* log, bool enabled)
        : m_Log(log), m_Enabled(enabled) {}
    bool IsEnabled() override { return m_Enabled; }
    bool IsOpen() override { return m_Open; }
    void Open(bool editLayoutFiles) override {
        m_Log->push_back(editLayoutFiles ? "files" : "live");
        m_Open = true;
    }

private:
    std::vector<std::string>* m_Log;
    bool m_Enabled;
    bool m_Open = false;
};

}  // namespace

TEST_F(GameInput, F6AndF7OpenTheEditorOnlyWithTheDesignerFeaturesSwitchedOn) {
    constexpr std::uint32_t kKeyF6 = 28, kKeyF7 = 21;
    std::vector<std::string> opened;
    // SetLevelEditorHooks returns the hooks it replaces; they are kept so that the end of the test
    // can put them back.
    auto previous = SetLevelEditorHooks(std::make_unique<RecordingEditorHooks>(&opened, false));
    (void)m_Game->OnCharacterTyped(kKeyF6);
    (void)m_Game->OnCharacterTyped(kKeyF7);
    EXPECT_TRUE(opened.empty());

    (void)SetLevelEditorHooks(std::make_unique<RecordingEditorHooks>(&opened, true));
    (void)m_Game->OnCharacterTyped(kKeyF6);
    EXPECT_EQ(CParvelGameManager::Get().GetMode(), GameManagerMode::kLevelEditProps);
    // An open editor is not opened again.
    (void)m_Game->OnCharacterTyped(kKeyF7);
    // F6 logged "files" and set m_Open, so the F7 that followed added no entry.
    EXPECT_EQ(opened, (std::vector<std::string>{"files"}));
    (void)SetLevelEditorHooks(std::make_unique<RecordingEditorHooks>(&opened, true));
    (void)m_Game->OnCharacterTyped(kKeyF7);
    // The newly installed hooks report a closed editor, so F7 opens it this time, and "live" joins
    // the entry already in the shared log.
    EXPECT_EQ(opened, (std::vector<std::string>{"files", "live"}));
    // The manager outlives this test, so it is taken out of the editor mode that F6 set. The
    // recording hooks must also go before opened is destroyed, because they hold a pointer to it.
    CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    (void)SetLevelEditorHooks(std::move(previous));
}
