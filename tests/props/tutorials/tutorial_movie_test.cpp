// Tutorial movies: stage times from starting frames, stages that follow their own times where
// no movie plays and the movie's frames where one does, voice-overs, the stage text and the
// statement that selects a tutorial.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/flash_player.h"
#include "platform/movie_control.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/tutorials/tutorial_movie.h"
#include "props/tutorials/tutorial_text_hooks.h"
#include "shapes/fonts/font_library.h"
#include "support/app/scripted_movies.h"
#include "support/game_folder.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

// The tutorial of the library that the tests fill (entry 0 means none).
constexpr ListIndex kTutorial = 1;

struct Printed {
    std::string text;
    std::int32_t x, y, width, lineGap;
    std::uint32_t justification;
    std::int32_t topMargin;
};

class RecordingPrinter : public TutorialTextHooks {
public:
    explicit RecordingPrinter(std::vector<Printed>& printed) : m_Printed(printed) {}
    void PrintHelpText(CFont&, std::int32_t x, std::int32_t y, const DString& text,
                       std::int32_t width, std::int32_t lineGap, std::uint32_t justification,
                       std::int32_t topMargin) override {
        m_Printed.push_back({text.CStr(), x, y, width, lineGap, justification, topMargin});
    }

private:
    std::vector<Printed>& m_Printed;
};

class TutorialMovieTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        info = GetTutorialMovieLibrary().GetByIndex(kTutorial);
        ASSERT_NE(info, nullptr);
        info->ResetToDefaults();
        (void)SetTutorialTextHooks(std::make_unique<RecordingPrinter>(printed));
        // The stage texts need a font to print in.
        addedFont = GetFontLibrary().GetCount() == 0;
        if (addedFont)
            (void)GetFontLibrary().AddLoadedItem(std::make_unique<CFont>(), "Tutorial Font");
    }
    void TearDown() override {
        (void)SetTutorialTextHooks(nullptr);
        info->ResetToDefaults();
        if (addedFont)
            GetFontLibrary().Clear();
    }
    // Stages of the times (seconds), with voice-overs 11, 12, ...
    void MakeStages(std::initializer_list<float> times) {
        ListIndex voice = 11;
        for (float time : times) {
            CTutorialMovieStage& stage = info->AddStage();
            stage.SetTimeInStage(time);
            stage.SetVoiceOver(voice++);
            stage.SetText(("stage " + std::to_string(voice - 11)).c_str());
        }
    }

    fixtures::PropTestScreen screen;
    CTutorialMovieInfo* info = nullptr;
    std::vector<Printed> printed;
    bool addedFont = false;
};

// Starting frames become the times between them; a frame rate of 0 or a next stage that starts
// earlier leaves the stored time rather than dividing by zero or wrapping round.
TEST_F(TutorialMovieTest, StartingFramesBecomeStageTimes) {
    struct Case {
        std::int32_t rate;
        std::vector<std::int32_t> frames;
        std::vector<float> times;
    };
    const Case cases[] = {{20, {0, 100, 250}, {5, 7, 3}},
                          {20, {0, 0, 0}, {3, 3, 3}},
                          {0, {0, 100, 250}, {3, 3, 3}},
                          {20, {0, 200, 100}, {10, 3, 3}}};
    for (const Case& test : cases) {
        CTutorialMovieInfo tutorial;
        tutorial.SetMovieRate(test.rate);
        for (std::int32_t frame : test.frames) {
            CTutorialMovieStage& stage = tutorial.AddStage();
            stage.SetTimeInStage(3);
            stage.SetStartingFrame(frame);
        }
        tutorial.AfterRead(nullptr);
        for (std::uint32_t i = 0; i < test.times.size(); ++i) {
            EXPECT_FLOAT_EQ(tutorial.GetStage(i)->GetTimeInStage(), test.times[i])
                << test.rate << " stage " << i;
            EXPECT_EQ(tutorial.GetStage(i)->GetStartingFrame(), 0);
        }
    }
    std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
        "CTutorialMovieInfo\n{\nMovie Rate=20\nTutorial Stage List=Array\n{\n"
        "Tutorial Stage=CTutorialMovieStage\n{\n}\n"
        "Tutorial Stage=CTutorialMovieStage\n{\nStarting Frame=100\n}\n}\n}\n");
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CTutorialMovieInfo&>(*read).GetStage(0)->GetTimeInStage(), 5)
        << "reading converts them";
}

// Without a movie the stages follow their own times round and round, each starting its
// voice-over, and the tutorial never counts as finished; the stage text is printed centred in
// the help box's look.
TEST_F(TutorialMovieTest, WithoutAMovieStagesCycleByTheirTimes) {
    MakeStages({1, 2});
    CPropTutorialMovie prop;
    prop.SetTutorial(kTutorial);
    EXPECT_EQ(prop.GetStageIndex(), 0);
    EXPECT_EQ(prop.GetVoiceOverIndex(), 11u);
    const std::pair<float, std::int32_t> steps[] = {{1.0f, 0}, {0.1f, 1}, {2.0f, 1}, {0.1f, 0}};
    for (auto [dt, stage] : steps) {
        prop.Update(dt);
        EXPECT_EQ(prop.GetStageIndex(), stage) << dt;
        EXPECT_EQ(prop.GetVoiceOverIndex(), 11u + static_cast<ListIndex>(stage));
    }
    EXPECT_FALSE(prop.HasFinished());
    EXPECT_EQ(prop.GetPlayer(), nullptr);

    printed.clear();
    prop.Draw();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].text, "stage 1");
    EXPECT_EQ(printed[0].x, 205);
    EXPECT_EQ(printed[0].y, 435);
    EXPECT_EQ(printed[0].width, 450);
    EXPECT_EQ(printed[0].lineGap, 7);
    EXPECT_EQ(printed[0].justification, 1u);
    EXPECT_EQ(printed[0].topMargin, 4);
}

TEST_F(TutorialMovieTest, ASingleStageNeverMovesOn) {
    MakeStages({1});
    CPropTutorialMovie prop;
    prop.SetTutorial(kTutorial);
    prop.Update(100);
    EXPECT_EQ(prop.GetStageIndex(), 0);
    EXPECT_FALSE(prop.HasFinished());
}

// The stages follow the movie's frame; when it wraps round the tutorial has finished, and the
// voice-overs stay silent from then on unless they repeat.
TEST_F(TutorialMovieTest, WithAMovieStagesFollowItsFrames) {
    fixtures::MovieScript script;
    (void)platform::InstallMoviePlayerModule(std::make_unique<fixtures::ScriptedModule>(script));
    CFlashPlayerManager::Get().Reset();
    FilePlayList& movies = CFlashPlayerManager::Get().GetMovieList();
    const int movie = movies.Find("Test B.swf");
    ASSERT_GT(movie, 0);
    ASSERT_TRUE(fixtures::WriteGameFile(movies.GetPathAt(movie), "movie"));
    info->SetFlashMovie(static_cast<ListIndex>(movie));
    MakeStages({1, 2});  // at 20 frames a second the second stage starts at frame 20
    for (bool repeats : {false, true}) {
        info->SetVoiceOversRepeat(repeats);
        CPropTutorialMovie prop;
        prop.SetTutorial(kTutorial);
        prop.Draw();
        ASSERT_NE(prop.GetPlayer(), nullptr);
        script.frame = 19;
        prop.Draw();
        EXPECT_EQ(prop.GetStageIndex(), 0);
        script.frame = 20;
        prop.Draw();
        EXPECT_EQ(prop.GetStageIndex(), 1);
        EXPECT_EQ(prop.GetVoiceOverIndex(), 12u);
        script.frame = 3;
        prop.Update(1.0f / 60);
        EXPECT_TRUE(prop.HasFinished());
        EXPECT_EQ(prop.GetStageIndex(), 0);
        EXPECT_EQ(prop.GetVoiceOverIndex(), repeats ? 11u : 12u) << repeats;
    }
    (void)platform::InstallMoviePlayerModule(nullptr);
    CFlashPlayerManager::Get().Reset();
}

// The statement selects on the first tutorial prop of the screen being processed; a tutorial
// past the library's end selects none.
TEST_F(TutorialMovieTest, TheStatementSelectsTheTutorialOfTheScreensProp) {
    MakeStages({1, 2});
    if (GetPlayfieldLayoutLibrary().Find("Tutorial Screen") < 0) [[maybe_unused]]
        const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(
            fixtures::ReadAsLayout(fixtures::LayoutText("Tutorial Screen", "help")),
            "Tutorial Screen");
    ASSERT_TRUE(GetPlayfieldStack().PushByName("Tutorial Screen"));
    CPlayfieldLayout* layout = GetPlayfieldStack().GetBaseLayout();
    auto* prop = static_cast<CPropTutorialMovie*>(
        layout->AddPropToLayer(std::make_unique<CPropTutorialMovie>(), "help"));
    GetPlayfieldStack().Update(0);
    CStatementSetCurrentTutorial select;
    select.SetTutorial(kTutorial);
    CStatement::ExecuteImmediately(&select, nullptr, 0);
    EXPECT_EQ(prop->GetInfo(), info);
    EXPECT_EQ(prop->GetStageIndex(), 0);
    select.SetTutorial(99);
    CStatement::ExecuteImmediately(&select, nullptr, 0);
    EXPECT_EQ(prop->GetInfo(), nullptr);
    EXPECT_EQ(prop->GetCurrentStage(), nullptr);
    GetPlayfieldStack().Clear();
}

}  // namespace
