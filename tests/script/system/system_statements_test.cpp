// The statements and expressions through which scripts reach the application.

#include "script/system/system_statements.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "app/screen_frame.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "objects/files/object_file_access.h"
#include "script/expression_value.h"
#include "script/system/application_hooks.h"
#include "script/system/environment_expressions.h"
#include "support/game_folder.h"
#include "support/objects/memory_object_file.h"

using namespace fixtures;

namespace {

// Counts what the statements ask of the application.
class CountingApplication : public ScriptApplicationHooks {
public:
    // Hands back whatever a test stored in idleSeconds, so no real clock or mouse movement affects
    // the result.
    float GetSecondsSinceMouseMoved() override { return idleSeconds; }
    void ResetSecondsSinceMouseMoved() override { idleSeconds = 0; }
    void Quit() override { ++quits; }

    // Set directly by a test and zeroed through the reset hook, which lets one value show both the
    // reading and the forgetting.
    float idleSeconds = 0;
    int quits = 0;
};

// Installs a counting application for each test and puts back the hooks that were there before.
// Input, fade and vertical sync belong to objects that outlive a test, so TearDown resets them
// even when a test stopped halfway at a failed assertion.
class SystemStatementsTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before any statement runs, because the vertical sync statements write to this file
        // and the test reads it back from the same path.
        GetOptionsSection().SetFilePath(GetGamePath("Options.ini"));
        auto hooks = std::make_unique<CountingApplication>();
        // The raw pointer has to be taken before the move, which leaves hooks null.
        m_Application = hooks.get();
        m_Previous = SetScriptApplicationHooks(std::move(hooks));
    }
    void TearDown() override {
        (void)SetScriptApplicationHooks(std::move(m_Previous));
        // A test that fails between disabling and enabling would otherwise leave input off for the
        // tests after it.
        SetAllInputEnabled(true);
        CScreenFrame::Get().FadeScreenUp(0, false);
        CScreenFrame::Get().UpdateFade(1);
        CScreenFrame::Get().SetVSync(false);
    }

    // Runs the statement once; answers whether it completed.
    static bool Run(CStatement& statement) {
        ScriptContext context;
        // Starts true, so a statement reports that it is still waiting only by clearing it. One
        // that never touches the flag counts as completed.
        context.done = true;
        statement.Execute(context);
        return context.done;
    }
    // The context carries nothing but the time in the state, so this suits expressions that need
    // no owner or script.
    static CExpressionValue Evaluate(CExpression& expression, float timeInState = 0) {
        ScriptContext context;
        context.timeInState = timeInState;
        CExpressionValue value;
        expression.Evaluate(context, value);
        return value;
    }

    // Not owned: the installed hooks own the object, so the pointer is good only until TearDown
    // swaps them out.
    CountingApplication* m_Application = nullptr;
    std::unique_ptr<ScriptApplicationHooks> m_Previous;
};

TEST_F(SystemStatementsTest, AFadeDownGoesBlackAndComesBackByItself) {
    CStatementFadeScreenDown fadeDown;
    CScreenFrame& screen = CScreenFrame::Get();
    EXPECT_TRUE(Run(fadeDown));
    screen.UpdateFade(0.25f);
    // A second fade down restarts the fade; neither statement waited for it.
    EXPECT_TRUE(Run(fadeDown));
    // Half a second has passed since the first fade down but only a quarter since the second. A
    // level still above zero shows the restart; without it the screen would be black here.
    screen.UpdateFade(0.25f);
    EXPECT_GT(screen.GetFadeLevel(), 0.0f);
    screen.UpdateFade(0.25f);
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f);
    // Held black for the default two seconds, then up again by itself.
    screen.UpdateFade(2.0f);
    EXPECT_EQ(screen.GetFadeLevel(), 0.0f);
    screen.UpdateFade(0.5f);
    EXPECT_GT(screen.GetFadeLevel(), 0.0f);

    CStatementFadeScreenUp fadeUp;
    EXPECT_TRUE(Run(fadeDown));
    // Black is reached after half a second, and the hold has barely begun, so the fade up that
    // follows has to cut the hold short.
    screen.UpdateFade(0.5f);
    EXPECT_TRUE(Run(fadeUp));
    screen.UpdateFade(0.5f);
    EXPECT_EQ(screen.GetFadeLevel(), 1.0f);
}

TEST_F(SystemStatementsTest, InputSwitchesOffAndOn) {
    CStatementDisableAllInput disable;
    CStatementEnableAllInput enable;
    EXPECT_TRUE(IsAllInputEnabled());
    EXPECT_TRUE(Run(disable));
    EXPECT_FALSE(IsAllInputEnabled());
    EXPECT_TRUE(Run(enable));
    EXPECT_TRUE(IsAllInputEnabled());
}

TEST_F(SystemStatementsTest, OldClassNamesStillRead) {
    // Each row pairs a name found in older files with the class that must be created for it.
    // Comparing ClassInfo pointers checks the exact class, not merely a base of it.
    const std::pair<const char*, const ClassInfo*> cases[] = {
        {"CStatementDissableAllInput", CStatementDisableAllInput::SGetClassInfo()},
        {"CStatementPlaySound", CStatementPlayAudio::SGetClassInfo()},
    };
    for (auto [name, cls] : cases) {
        MemoryObjectFile file(std::string(name) + "\n{\n}\n");
        std::unique_ptr<CObject> read = CreateObjectFromStream(file.File());
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read->GetClass(), cls) << name;
    }
}

TEST_F(SystemStatementsTest, VSynchIsWrittenAtOnceEvenWhenItIsAlreadyOn) {
    CStatementEnableVSynch enable;
    CStatementDisableVSynch disable;
    CExpresionVSynchState state;
    const std::string options = GetGamePath("Options.ini");
    EXPECT_TRUE(Run(enable));
    EXPECT_EQ(GetIniInt(options, "Options", "VSynch", -1), 1);
    EXPECT_EQ(Evaluate(state).GetInt(), 1);
    // 7 is a value neither statement writes. Reading 1 afterwards proves that the second enable
    // wrote the file, instead of skipping the write because the setting was already on. The
    // default of -1 likewise tells a missing key from a stored 0.
    WriteIniInt(options, "Options", "VSynch", 7);
    EXPECT_TRUE(Run(enable));
    EXPECT_EQ(GetIniInt(options, "Options", "VSynch", -1), 1);
    EXPECT_TRUE(Run(disable));
    EXPECT_EQ(GetIniInt(options, "Options", "VSynch", -1), 0);
    EXPECT_EQ(Evaluate(state).GetInt(), 0);
}

TEST_F(SystemStatementsTest, TheApplicationQuitsAndForgetsTheMouseIdleTime) {
    CExpressionNumberOfSecondsSinceMouseMoved idle;
    // 4.5 is exact in binary, so the comparison needs no tolerance.
    m_Application->idleSeconds = 4.5f;
    EXPECT_EQ(Evaluate(idle).GetFloat(), 4.5f);
    CStatementResetNumberOfSecondsSinceMouseLastMoved reset;
    EXPECT_TRUE(Run(reset));
    EXPECT_EQ(Evaluate(idle).GetFloat(), 0.0f);
    CStatementExitGame exitGame;
    EXPECT_TRUE(Run(exitGame));
    EXPECT_EQ(m_Application->quits, 1);
}

TEST_F(SystemStatementsTest, PlayingFromAnEmptyLibraryStillFinishes) {
    CStatementPlayAudio play;
    ScriptContext context;
    context.done = true;
    play.Execute(context);
    // Asks the statement itself rather than the done flag, since a sound that never starts must
    // not leave it unfinished.
    EXPECT_TRUE(play.IsFinished());
}

TEST_F(SystemStatementsTest, EnvironmentExpressionsReadTheStateAndTheScreen) {
    CExpressionVariableSecondsExecutingCurrentState seconds;
    EXPECT_EQ(Evaluate(seconds).GetFloat(), 0.0f);
    EXPECT_EQ(Evaluate(seconds, 1.25f).GetFloat(), 1.25f);
    CExpresionIsFullScreenState fullScreen;
    // The expected value comes from the screen itself, so the test holds in a window as well as in
    // full screen.
    EXPECT_EQ(Evaluate(fullScreen).GetInt(), CScreenFrame::Get().IsFullScreen() ? 1 : 0);
}

TEST_F(SystemStatementsTest, TheBuildNumberIsTheDateAndTheChannelSuffix) {
    std::tm date{};
    // tm_year counts from 1900 and tm_mon from zero, so these fields mean 7 March 2026, which
    // formats as 260307.
    date.tm_year = 2026 - 1900;
    date.tm_mon = 2;
    date.tm_mday = 7;
    // One minute before midnight local time. Formatting in UTC would already give the 8th in zones
    // west of Greenwich.
    date.tm_hour = 23;
    date.tm_min = 59;
    // Lets mktime work out daylight time. The zero from the initialiser would claim standard time,
    // and where daylight time applies 23:59 would become 00:59 on the 8th.
    date.tm_isdst = -1;
    EXPECT_EQ(FormatBuildNumber(std::mktime(&date), "QZ"), DString("260307-QZ"));

    CExpressionBuildNumber build;
    GetChannelDataSettings().SetFilePath(GetGamePath("ChannelData.dat"));
    const DString plain = Evaluate(build).GetString();
    // Six date digits and a suffix of three characters. The assertion also keeps the offset of 6
    // below inside the string.
    ASSERT_EQ(plain.GetLength(), 9);
    EXPECT_EQ(DString(plain.CStr() + 6), DString("-QZ"));
    WriteIniString(GetGamePath("ChannelData.dat"), "Channel", "Version Number Suffix", "WEB");
    // The same expression object picks up the new suffix, so it must be looked up at evaluation
    // and not kept from the first one.
    EXPECT_EQ(DString(Evaluate(build).GetString().CStr() + 6), DString("-WEB"));
}

}  // namespace
