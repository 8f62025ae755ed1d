/*
 * Checks fatal error reports, message boxes and the game window hooks by the order of the calls
 * they cause. The recording window and the message box handler write into one list, so a single
 * comparison shows how cursor, desktop and box follow each other. Both are installed through
 * global setters, and the helper classes replace them again at the end of their scope. The list is
 * declared before the helpers and so outlives them.
 */
#include "foundation/system/fatal_error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/system/game_window_hooks.h"
#include "foundation/system/message_boxes.h"
#include "support/foundation/fatal_report_capture.h"

namespace {

// Records what the message boxes ask of the game window.
class RecordingWindow : public GameWindowHooks {
public:
    explicit RecordingWindow(std::vector<std::string>* calls) : m_Calls(calls) {}
    void ShowArrowCursor() override { m_Calls->push_back("cursor"); }
    void ClearCursor() override { m_Calls->push_back("no cursor"); }
    void BringDesktopToFront() override { m_Calls->push_back("desktop"); }
    void ActivateGameWindow() override { m_Calls->push_back("activate"); }
    void PostClose() override { m_Calls->push_back("close"); }

private:
    std::vector<std::string>* m_Calls;
};

// A recording window installed while it lives; the window records into the test's own list,
// which must not outlive it.
class InstalledWindow {
public:
    explicit InstalledWindow(std::vector<std::string>* calls) {
        SetGameWindowHooks(std::make_unique<RecordingWindow>(calls));
    }
    ~InstalledWindow() { SetGameWindowHooks(nullptr); }
    // A copy would remove the hooks on its destruction while the first object still lives.
    InstalledWindow(const InstalledWindow&) = delete;
    InstalledWindow& operator=(const InstalledWindow&) = delete;
};

// Every message box shown while it lives, answered with a fixed answer.
class MessageBoxLog {
public:
    explicit MessageBoxLog(std::vector<std::string>* calls,
                           platform::MessageAnswer answer = platform::MessageAnswer::Ok) {
        // The list pointer and the answer are captured by value, because the handler runs after
        // the constructor has returned.
        platform::SetMessageBoxHandler([calls, answer](const platform::MessageRequest& request) {
            calls->push_back(
                "box " + std::string(request.title) + ": " + std::string(request.text) +
                (request.buttons == platform::MessageButtons::YesNo ? " [yes/no]" : " [ok]"));
            return answer;
        });
    }
    ~MessageBoxLog() {
        // A handler that gives the default answers takes over, so that no later box writes into a
        // list that is gone.
        platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
            return platform::GetDefaultAnswer(request.buttons);
        });
    }
};

TEST(FatalError, ShowsTheReportWithTheCursorAndReturns) {
    std::vector<std::string> calls;
    const InstalledWindow window(&calls);
    MessageBoxLog boxes(&calls);
    ShowFatalError("Fatal Error", "Bad data in Foo.txt");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"cursor", "desktop",
                                        "box Fatal Error: Bad data in Foo.txt [ok]", "no cursor"}));
}

TEST(FatalError, AReplacedHandlerTakesTheReport) {
    std::vector<std::string> calls;
    MessageBoxLog boxes(&calls);
    {
        fixtures::FatalReportCapture capture;
        ShowFatalError("Title", "Text");
        ASSERT_EQ(capture.Reports().size(), 1u);
        EXPECT_EQ(capture.Reports()[0].title, "Title");
        EXPECT_EQ(capture.Reports()[0].text, "Text");
    }
    EXPECT_TRUE(calls.empty());
    ShowFatalError("Title", "Text");  // the message box is back
    // No window is installed in this test, so cursor and desktop calls leave no trace and the box
    // is the only entry.
    EXPECT_EQ(calls.size(), 1u);
}

TEST(FatalError, EndingTheProgramExitsWithMinusOne) {
    // The statement runs in a child process, so the test program goes on. An exit status keeps the
    // low eight bits, hence the mask: -1 arrives as 255.
    EXPECT_EXIT(ShowFatalErrorAndExit("Fatal Error", "Missing data"),
                testing::ExitedWithCode(kFatalExitCode & 0xFF), "Missing data");
}

TEST(MessageBoxes, QuestionsAnswerYesAndRaiseTheDesktopOnRequest) {
    std::vector<std::string> calls;
    const InstalledWindow window(&calls);
    {
        // The answer is fixed per log, so each answer has its own block. The first log must be
        // gone before the second is made, or its destructor would replace the second one's
        // handler.
        MessageBoxLog boxes(&calls, platform::MessageAnswer::Yes);
        EXPECT_TRUE(AskYesNo("Quit", "Really?", true));
    }
    {
        MessageBoxLog boxes(&calls, platform::MessageAnswer::No);
        EXPECT_FALSE(AskYesNo("Quit", "Really?", false));
        ShowMessage("Note", "Saved");
    }
    // Only the first question asks for the desktop. The plain message shows the cursor as the
    // questions do but does not clear it afterwards.
    EXPECT_EQ(calls, (std::vector<std::string>{"cursor", "desktop", "box Quit: Really? [yes/no]",
                                               "no cursor", "cursor", "box Quit: Really? [yes/no]",
                                               "no cursor", "cursor", "box Note: Saved [ok]"}));
}

TEST(GameWindowHooks, ForwardToTheInstalledWindowAndDefaultToNothing) {
    PostCloseToGameWindow();  // nothing installed: nothing happens
    std::vector<std::string> calls;
    SetGameWindowHooks(std::make_unique<RecordingWindow>(&calls));
    PostCloseToGameWindow();
    ActivateGameWindow();
    BringDesktopToFront();
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "activate", "desktop"}));
    // The window points to the local list, so it must be removed before the test ends. The count
    // stays at 3 because the last close reaches no window.
    SetGameWindowHooks(nullptr);
    PostCloseToGameWindow();
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
