/*
 * Tests how ghosts, recorded play that can be shown again, are recorded, saved and played back.
 * The shared recorder is driven frame by frame to make the bytes, which go into the shared
 * recording library; statements read from object text then start playback, and expressions report
 * its state. Recorder, library and editor hooks outlive a single test, so the fixture clears the
 * library and the hooks around each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/editor_hooks.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_file_names.h"
#include "objects/reflection/clone_as.h"
#include "objects/streams/block_stream.h"
#include "platform/file_system.h"
#include "player/ghost_recorder.h"
#include "player/ghost_recording.h"
#include "player/ghost_statements.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/expression.h"
#include "script/statement.h"
#include "support/game_folder.h"
#include "support/player/ghost_fixture.h"
#include "support/props/prop_fixtures.h"

namespace {

using State = GhostRecorderState;

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kFolder = CGhostRecordingLibrary::kFolder;

// Saves through the object files' whole-file save, or refuses every save.
class RecordingFileHooks : public EditorHooks {
public:
    // The leading :: is needed: without it the call would find this method again and recurse
    // without end.
    bool SaveObject(CObject& object) override { return refuse ? false : ::SaveObject(object); }
    bool refuse = false;
};

// The text is parsed into a general object, and the result is a clone of it as T; the parsed
// object dies on return. Text that gives no object gives null, so callers assert on the result.
template <typename T>
std::unique_ptr<T> Read(const std::string& text) {
    std::unique_ptr<CObject> object = fixtures::ReadPropObjectText(text);
    return object ? CloneAs<T>(*object) : nullptr;
}

void RunStatement(CStatement& statement) {
    CStatement::ExecuteImmediately(&statement, nullptr, 0);
}

// The expression writes its result into start, which is a copy. An expression that writes nothing
// therefore hands the caller's value back, and the last test relies on that.
CExpressionValue Evaluate(CExpression& expression, CExpressionValue start = {}) {
    CExpression::EvaluateImmediately(&expression, start, nullptr, 0);
    return start;
}

// Gives each test an empty library and hooks it can make refuse. The base class sets up first and
// tears down last, so this class works within its lifetime.
class GhostRecordingsTest : public fixtures::GhostTest {
protected:
    void SetUp() override {
        GhostTest::SetUp();
        SetEditorHooks(&m_Hooks);
        CGhostRecordingLibrary& library = GetGhostRecordingLibrary();
        library.ClearEntries();
        ASSERT_TRUE(fixtures::WriteGameFile("Resources/Recordings/Read Me.txt", "Recordings"));
        // Every test starts without the recordings the others saved.
        for (const platform::FolderEntry& entry : platform::ListFolder(kFolder))
            if (!entry.isFolder)
                (void)platform::DeleteFile(std::string(kFolder) + "/" + entry.name);
        // The library may already be registered from an earlier test; the type name goes along
        // only when it is not, and null otherwise.
        const bool listed = GetListRegistry().IndexOfList(&library) >= 0;
        library.SetPendingFolder(listed ? nullptr : CGhostRecordingLibrary::kTypeName,
                                 CGhostRecordingLibrary::kFolder, 0);
    }
    void TearDown() override {
        GetGhostRecordingLibrary().ClearEntries();
        // The hooks are a member of this fixture, so the pointer has to be cleared before the
        // fixture is destroyed.
        SetEditorHooks(nullptr);
        GhostTest::TearDown();
    }

    // A recording of mouse reports only, one frame each, the mouse moving right by 10.
    static std::vector<std::uint8_t> MouseRecording(int frames) {
        CGhostRecorder& recorder = GetGhostRecorder();
        recorder.StartRecording(false);
        // Each round is one frame: time first, then the mouse, then the draw. Five frames put the
        // mouse at 0, 10, 20, 30 and 40.
        for (int k = 0; k < frames; ++k) {
            recorder.Update(kStep);
            recorder.RecordMouse({static_cast<float>(10 * k), 50}, false, false);
            recorder.Draw();
        }
        recorder.StopRecording();
        CBlockStream& stream = recorder.GetWriteStream();
        return {stream.GetBuffer(), stream.GetBuffer() + stream.GetSize()};
    }

    // Enters a recording of the frames under the name, owned by the owner.
    static void AddRecording(const char* name, const char* owner, int frames) {
        auto recording = std::make_unique<CGhostRecording>();
        recording->SetOwnerName(DString(owner));
        CGhostRecording* added = recording.get();
        ASSERT_GE(GetGhostRecordingLibrary().AddLoadedItem(std::move(recording), name), 0);
        const std::vector<std::uint8_t> bytes = MouseRecording(frames);
        ASSERT_TRUE(added->SetRecording(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    }

    RecordingFileHooks m_Hooks;
};

TEST_F(GhostRecordingsTest, StatesChangeAsTheTableSays) {
    enum class Op { kStartRecording, kStopRecording, kStartPlayback, kStopPlayback };
    // Starts over with a new recorder and brings it to the state through its public calls. The
    // combined states are reached by starting playback first and recording second.
    const auto reach = [](State state) {
        DestroyGhostRecorder();
        CGhostRecorder& recorder = GetGhostRecorder();
        const ColorValue white(255, 255, 255, 255);
        if (state == State::kRecording)
            recorder.StartRecording(false);
        if (state == State::kPlaying || state == State::kPlayingAndRecording)
            recorder.StartPlayback(white, false, false);
        if (state == State::kPlayingInsteadAndRecording)
            recorder.StartPlayback(white, false, true);
        if (state == State::kPlayingAndRecording || state == State::kPlayingInsteadAndRecording)
            recorder.StartRecording(false);
        // This is an EXPECT because an ASSERT returns without a value and would not compile in a
        // lambda that returns a pointer.
        EXPECT_EQ(recorder.GetState(), state);
        return &recorder;
    };
    struct Case {
        State from;
        State afterStartRecording, afterStopRecording, afterStartPlayback, afterStopPlayback;
    };
    // Stopping one half of kPlayingAndRecording leaves the other. From kPlayingInsteadAndRecording
    // there is no such split: stopping playback ends in kIdle, and starting playback with the last
    // flag false drops the recording.
    const Case cases[] = {
        {State::kIdle, State::kRecording, State::kIdle, State::kPlaying, State::kIdle},
        {State::kRecording, State::kRecording, State::kIdle, State::kPlayingAndRecording,
         State::kRecording},
        {State::kPlaying, State::kPlayingAndRecording, State::kPlaying, State::kPlaying,
         State::kIdle},
        {State::kPlayingInsteadAndRecording, State::kPlayingInsteadAndRecording, State::kPlaying,
         State::kPlaying, State::kIdle},
        {State::kPlayingAndRecording, State::kPlayingAndRecording, State::kPlaying,
         State::kPlayingAndRecording, State::kRecording},
    };
    for (const Case& c : cases) {
        const int from = static_cast<int>(c.from);
        // Each operation starts from a newly reached state, as the one before has changed it. The
        // recorder is fetched again for the check.
        reach(c.from)->StartRecording(false);
        EXPECT_EQ(GetGhostRecorder().GetState(), c.afterStartRecording) << from;
        reach(c.from)->StopRecording();
        EXPECT_EQ(GetGhostRecorder().GetState(), c.afterStopRecording) << from;
        reach(c.from)->StartPlayback(ColorValue(255, 255, 255, 255), false, false);
        EXPECT_EQ(GetGhostRecorder().GetState(), c.afterStartPlayback) << from;
        reach(c.from)->StopPlayback();
        EXPECT_EQ(GetGhostRecorder().GetState(), c.afterStopPlayback) << from;
    }
}

TEST_F(GhostRecordingsTest, CreatedRecordingsAreNamedAfterTheLayoutAndSavedWhole) {
    EXPECT_EQ(GetGhostRecorder().CreateRecording(), nullptr);
    EXPECT_EQ(GetGhostRecordingLibrary().GetCount(), 0u);
    (void)PushLayout("Ghost Levels/Temple", "");
    const std::uint32_t layout =
        static_cast<std::uint32_t>(GetPlayfieldLayoutLibrary().Find("Ghost Levels/Temple"));
    const std::vector<std::uint8_t> bytes = MouseRecording(20);
    CGhostRecorder& recorder = GetGhostRecorder();
    CGhostRecording* first = recorder.CreateRecording();
    CGhostRecording* second = recorder.CreateRecording();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CGhostRecordingLibrary& library = GetGhostRecordingLibrary();
    // The name is the last part of the layout's path and a number counting from 1: Ghost
    // Levels/Temple gives Temple-1, then Temple-2.
    EXPECT_STREQ(library.GetName(0), "Temple-1");
    EXPECT_STREQ(library.GetName(1), "Temple-2");
    EXPECT_EQ(library.GetSelectedIndex(), 1);
    EXPECT_EQ(first->GetPlayfield(), layout);
    EXPECT_NEAR(first->GetRecordingTime(), 20 * kStep, 1e-5f);
    // Read back from its file.
    library.UnloadItem(0);
    ASSERT_FALSE(library.IsItemLoaded(0));
    // GetByIndex loads an item that is not in memory, so from here on the data come from the saved
    // file.
    const CGhostRecording* reread = library.GetByIndex(0);
    ASSERT_NE(reread, nullptr);
    const auto stored = reread->GetRecording().Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), bytes);
    EXPECT_EQ(reread->GetPlayfield(), layout);
    EXPECT_STREQ(reread->GetOwnerName().CStr(), CGhostRecording::kDefaultOwnerName);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GhostRecordingsTest, ARecordingThatCannotBeSavedIsReported) {
    (void)MouseRecording(5);
    // The hook now answers false to every save. CreateRecording then gives null even though there
    // are frames to keep, and exactly one message comes up.
    m_Hooks.refuse = true;
    EXPECT_EQ(GetGhostRecorder().CreateRecording(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Recording Not Saved");
}

TEST_F(GhostRecordingsTest, ARecordingReadsWithItsDefaultsFilledIn) {
    // The playfield names a layout that cannot be found and becomes 0; the owner is left out of
    // the text and gets its default.
    const auto recording = Read<CGhostRecording>(
        "CGhostRecording\n{\nPlayfield=Ghost Levels/Gone\nRecording Time=3.5\n}\n");
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->GetPlayfield(), 0u);
    EXPECT_STREQ(recording->GetOwnerName().CStr(), "Solution Pack");
    EXPECT_FLOAT_EQ(recording->GetRecordingTime(), 3.5f);
}

TEST_F(GhostRecordingsTest, PlayingAnotherGhostReplacesTheFirstAndItsWhenDone) {
    AddRecording("Short", "Ann", 5);
    AddRecording("Long", "Bob", 30);
    // Stop Action=1 makes this ghost play instead of the game; the second statement leaves it out,
    // so replacing the ghost has to clear that too.
    auto first = Read<CStatementPlayGhost>(
        "CStatementPlayGhost\n{\nGhost=Long\nStop Action=1\nWhen Done=CTestGhostDoneStatement\n"
        "{\n}\n}\n");
    auto second = Read<CStatementPlayGhost>(
        "CStatementPlayGhost\n{\nGhost=Short\nWhen Done=CTestGhostDoneStatement\n{\n}\n}\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CExpressionIsGhostPlayingInsteadOfGameplay instead;
    CExpressionGhostOwnersName owner;
    RunStatement(*first);
    EXPECT_TRUE(Evaluate(instead).IsTrue());
    EXPECT_STREQ(Evaluate(owner).GetString().CStr(), "Bob");
    Step(kStep);
    RunStatement(*second);
    EXPECT_FALSE(Evaluate(instead).IsTrue());
    EXPECT_STREQ(Evaluate(owner).GetString().CStr(), "Ann");
    // Short has 5 frames and Long 30, so an end in under 8 steps shows that the second one was
    // playing.
    EXPECT_LT(PlayToEnd(100), 8);
    // Both statements carry a When Done, but the replaced ghost's is dropped: one run, not two.
    EXPECT_EQ(fixtures::GhostDoneRuns(), 1);
    EXPECT_STREQ(Evaluate(owner).GetString().CStr(), "");
    CExpressionIsGhostPlaying playing;
    EXPECT_FALSE(Evaluate(playing).IsTrue());
    // The ghost mouse stays where the recording left it.
    EXPECT_NEAR(GetGhostRecorder().GetGhostMousePosition().x, 40, 0.4f);

    DString description;
    second->GetDescription(description);
    EXPECT_STREQ(description.CStr(), "Statement Play GhostShort");
}

TEST_F(GhostRecordingsTest, ThePlaybackSpeedFollowsTheStatements) {
    AddRecording("Solution", "Cleo", 10);
    auto solution = Read<CStatementPlayLevelSolution>(
        "CStatementPlayLevelSolution\n{\nPlayback Multiplier=2\n}\n");
    auto rate = Read<CStatementSetGhostPlaybackRate>(
        "CStatementSetGhostPlaybackRate\n{\nPlayback Multiplier=0.5\n}\n");
    ASSERT_NE(solution, nullptr);
    ASSERT_NE(rate, nullptr);
    CExpressionGetGhostPlaybackRate reading;
    RunStatement(*solution);
    EXPECT_FLOAT_EQ(Evaluate(reading).GetFloat(), 2.0f);
    RunStatement(*rate);
    EXPECT_FLOAT_EQ(Evaluate(reading).GetFloat(), 0.5f);
    CStatementStopGhost stop;
    RunStatement(stop);
    EXPECT_FALSE(GetGhostRecorder().IsPlaying());
    // Nothing in the library: the solution does nothing and the recorder stays as it was.
    GetGhostRecordingLibrary().ClearEntries();
    // With no solution to play, the multiplier of 2 must not be applied either, so the rate stays
    // at 0.5.
    RunStatement(*solution);
    EXPECT_EQ(GetGhostRecorder().GetState(), State::kIdle);
    EXPECT_FLOAT_EQ(Evaluate(reading).GetFloat(), 0.5f);
    DString description;
    solution->GetDescription(description);
    EXPECT_STREQ(description.CStr(), "Statement Play Level Solution{None}");
}

TEST_F(GhostRecordingsTest, AnAutomaticRecordingDropsTheOneRunningAndShowsRecOnlyForTheEditor) {
    // The screen is blackened before each draw so that a mark from an earlier one cannot count.
    // One pixel inside the mark is compared, without its top byte.
    const auto showsRec = [this] {
        screen.Fill(ColorValue(0, 0, 0));
        GetGhostRecorder().Draw();
        return (screen.GetPixel(741, 581) & 0x00FFFFFF) ==
               (ColorValue(200, 30, 30).GetPixel32() & 0x00FFFFFF);
    };
    CGhostRecorder& recorder = GetGhostRecorder();
    recorder.StartRecording(false);
    recorder.Update(kStep);
    EXPECT_TRUE(showsRec());
    // Without data here the size of 0 below would prove nothing.
    ASSERT_GT(recorder.GetWriteStream().GetSize(), 0u);
    CStatementStartAutomaticGhostRecording automatic;
    RunStatement(automatic);
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_EQ(recorder.GetWriteStream().GetSize(), 0u);
    EXPECT_FALSE(showsRec());
    // The query is asked at drawing time, so the same recording shows its mark without being
    // restarted.
    CGhostRecorder::SetEditorEnabledQuery([] { return true; });
    EXPECT_TRUE(showsRec());
}

TEST_F(GhostRecordingsTest, SolutionsAreFoundByPlayfieldAndQueriesLeaveTheirValue) {
    struct Entry {
        const char* name;
        std::uint32_t playfield;
        bool solution;
        float time;
    };
    // For playfield 1 the solutions are A, B, E and F. E wins with 4 at index 4: A's time of 0 is
    // passed over though A is counted, D is faster but no solution, and C belongs to another
    // playfield.
    const Entry entries[] = {{"A", 1, true, 0},  {"B", 1, true, 9}, {"C", 2, true, 3},
                             {"D", 1, false, 2}, {"E", 1, true, 4}, {"F", 1, true, 6}};
    for (const Entry& e : entries) {
        auto recording = std::make_unique<CGhostRecording>();
        recording->SetPlayfield(e.playfield);
        recording->SetSolution(e.solution);
        recording->SetRecordingTime(e.time);
        ASSERT_GE(GetGhostRecordingLibrary().AddLoadedItem(std::move(recording), e.name), 0);
    }
    std::uint32_t count = 0;
    EXPECT_EQ(GetGhostRecordingLibrary().FindBestSolution(1, &count), 4);
    EXPECT_EQ(count, 4u);
    // The count still holds 4 from the call before and has to be set to 0 when nothing is found.
    EXPECT_EQ(GetGhostRecordingLibrary().FindBestSolution(3, &count),
              CGhostRecordingLibrary::kNoRecording);
    EXPECT_EQ(count, 0u);

    CExpressionValue start;
    start.SetInt(42);
    CExpressionLevelHasSolution has;
    CExpressionGetOwnerOfBestLevelSolution owner;
    CExpressionGetTimeOfBestSolution time;
    CExpressionGetCountOfLevelSolutions solutions;
    // The list type is spelled out because the four pointers have different types. No layout is
    // pushed in this test, so the queries have no level to answer for and leave the 42 in place.
    for (CExpression* query : std::initializer_list<CExpression*>{&has, &owner, &time, &solutions})
        EXPECT_EQ(Evaluate(*query, start).GetInt(), 42);
}

}  // namespace
