/*
 * Gives ghost tests sequences they can recognise by colour, a screen to draw them on and a way to
 * feed the recorder bytes. SetUp enters the sequences, creates the screen and installs hooks that
 * draw on it; TearDown drops the recorder and layouts, then puts the old hooks back. In between, a
 * test pushes a layout built from text, fills the recorder's read stream through PlayBytes and
 * moves on with Step or PlayToEnd. Pixels read from the screen turn back into frame numbers
 * through GhostBeadFrameOf.
 */
#include "support/player/ghost_fixture.h"

#include <cstdlib>
#include <memory>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "objects/streams/block_stream.h"
#include "platform/message_box.h"
#include "player/ghost_recorder.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "script/statement.h"
#include "support/props/prop_fixtures.h"

// Counts in a static reached through GhostDoneRuns, not in the object, because PlayBytes hands the
// statement over to the recorder and keeps no pointer to read a count from.
class CTestGhostDoneStatement : public CStatement {
    PARVEL_CLASS(CTestGhostDoneStatement, CStatement);

public:
    void Execute(ScriptContext& context) override {
        ++fixtures::GhostDoneRuns();
        Finish(context);
    }
};

PARVEL_REGISTER(CTestGhostDoneStatement, 1.0f) {}

namespace fixtures {
namespace {

constexpr float kSequenceRate = 20;  // frames per second
constexpr std::int32_t kCursorSize = 4;

// Skips a name the library already has, so SetUp can call this before every test without making
// duplicates. New sizes or colours under an existing name therefore have no effect.
void AddSolidSequence(const char* name, std::uint32_t frames, std::int32_t size, bool centred,
                      ColorValue (*colour)(std::uint32_t)) {
    if (GetSequenceLibrary().Find(name) >= 0)
        return;
    auto sequence = std::make_unique<CSequence>();
    // Passes the sequence's own flags and blit type back in, so that the rate alone changes.
    sequence->SetBuildRecord(sequence->GetFlags(), sequence->GetBlitTypeIndex(), kSequenceRate);
    for (std::uint32_t i = 0; i < frames; ++i) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(size, size, 32);
        frame->Fill(colour(i));
        // The origin is the negated hot spot: a bead of size 12 gets (-6, -6).
        if (centred)
            frame->SetOrigin(-size / 2, -size / 2);
        sequence->AppendFrame(std::move(frame));
    }
    ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), name), 0);
}

// The frame number is ignored; the parameter is there to match the function pointer that
// AddSolidSequence takes, as in the colour functions below.
ColorValue MouseColour(std::uint32_t) {
    return GhostMouseColour();
}
ColorValue LeftColour(std::uint32_t) {
    return ColorValue(255, 0, 0);
}
ColorValue RightColour(std::uint32_t) {
    return ColorValue(0, 0, 255);
}
ColorValue BothColour(std::uint32_t) {
    return ColorValue(255, 0, 255);
}
ColorValue RecColour(std::uint32_t) {
    return ColorValue(200, 30, 30);
}

}  // namespace

// Frame 0 gives (40, 60, 250) and frame 7 gives (40, 228, 82). Red is the same throughout, so
// green and blue tell the beads apart. From frame 9 on green passes 255, which limits how far
// kGhostBeadFrames can grow.
ColorValue GhostBeadColour(std::uint32_t frame) {
    // Far apart in green and blue, so that blending at the edges never looks like another bead.
    return ColorValue(40, static_cast<int>(60 + 24 * frame), static_cast<int>(250 - 24 * frame));
}

int GhostBeadFrameOf(std::uint32_t pixel) {
    // Resampling may round a channel by a step or two.
    constexpr int kTolerance = 3;
    // Casts each channel to int before subtracting, since an unsigned difference would wrap when
    // the first is smaller.
    const auto near = [](std::uint32_t a, std::uint32_t b, int shift) {
        return std::abs(static_cast<int>((a >> shift) & 0xFF) -
                        static_cast<int>((b >> shift) & 0xFF)) <= kTolerance;
    };
    for (std::uint32_t i = 0; i < kGhostBeadFrames; ++i) {
        const std::uint32_t bead = GhostBeadColour(i).GetPixel32();
        // Compares the three low bytes and leaves out the top one, so alpha plays no part.
        // Neighbouring beads lie 24 apart in two channels, far beyond the tolerance, so at most
        // one can match: (40, 86, 224) is 2 away from frame 1 in green and blue and gives 1.
        if (near(pixel, bead, 0) && near(pixel, bead, 8) && near(pixel, bead, 16))
            return static_cast<int>(i);
    }
    return -1;
}

ColorValue GhostMouseColour() {
    return ColorValue(250, 250, 250);
}

int& GhostDoneRuns() {
    static int runs = 0;
    return runs;
}

std::unique_ptr<CStatement> MakeGhostDoneStatement() {
    return std::make_unique<CTestGhostDoneStatement>();
}

void GhostTest::SetUp() {
    RegisterPropPlugins();
    // The library's first sequence stands for none.
    AddSolidSequence("!None", 1, 1, false, &RecColour);
    AddSolidSequence(kGhostBeads, kGhostBeadFrames, kGhostBeadSize, true, &GhostBeadColour);
    AddSolidSequence("ShowMouse", 1, kCursorSize, false, &MouseColour);
    AddSolidSequence("ShowClickLeft", 1, kCursorSize, false, &LeftColour);
    AddSolidSequence("ShowClickRight", 1, kCursorSize, false, &RightColour);
    AddSolidSequence("ShowClickBoth", 1, kCursorSize, false, &BothColour);
    AddSolidSequence("Rec", 1, kCursorSize, false, &RecColour);
    screen.Create(800, 600, 32);
    // The hooks keep a reference to the screen member, so they must be taken out before the
    // fixture is destroyed. The ones they replace are kept for TearDown.
    m_PreviousHooks = SetPlayfieldHooks(std::make_unique<GhostScreenHooks>(screen));
    DestroyGhostRecorder();
    GhostDoneRuns() = 0;
    // The handler captures this fixture, so TearDown has to replace it. It answers Ok at once, and
    // the test goes on without a user.
    platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
        messages.emplace_back(request.title);
        return platform::MessageAnswer::Ok;
    });
}

void GhostTest::TearDown() {
    // The recorder and the layouts go first, while the hooks and the screen they draw on are still
    // in place.
    DestroyGhostRecorder();
    GetPlayfieldStack().Clear();
    (void)SetPlayfieldHooks(std::move(m_PreviousHooks));
    CGhostRecorder::SetEditorEnabledQuery(nullptr);
    platform::SetMessageBoxHandler({});
}

// The pieces are complete "Set Piece=" entries and must end in a line break, because the closing
// brace follows them directly. A name already in the library keeps its old layout and the new one
// is dropped, so different pieces need a different name.
CPlayfieldLayout& GhostTest::PushLayout(const char* name, const std::string& pieces) {
    const std::string text = "CPlayfieldLayout\n{\nName=" + std::string(name) +
                             "\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\nName=Game\n"
                             "Set Pieces=Array\n{\n" +
                             pieces + "}\n}\nLayer=CPlayfieldLayer\n{\nName=particles\n}\n}\n}\n";
    auto layout = ReadAsLayout(text);
    EXPECT_NE(layout, nullptr);
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    if (library.Find(name) < 0) {
        EXPECT_GE(library.AddLoadedItem(std::move(layout), name), 0);
    }
    EXPECT_TRUE(GetPlayfieldStack().PushByName(name));
    GetPlayfieldStack().Update(0);
    return *GetPlayfieldStack().GetTopLayout();
}

// The recorder updates and draws after the playfield, so its pictures lie on top of the props.
// Clearing to black in between keeps pixels of the previous step from being taken for this one's.
void GhostTest::Step(float dt) {
    CPlayfieldStack& stack = GetPlayfieldStack();
    stack.Update(dt);
    stack.UpdateParticles(dt);
    GetGhostRecorder().Update(dt);
    screen.Fill(ColorValue(0, 0, 0));
    stack.Draw();
    GetGhostRecorder().Draw();
}

void GhostTest::PlayBytes(const std::vector<std::uint8_t>& bytes, bool playInstead) {
    CGhostRecorder& recorder = GetGhostRecorder();
    CBlockStream& stream = recorder.GetReadStream();
    // Dictionaries and bytes are both emptied before writing, so nothing from an earlier playback
    // is left in front of the new bytes.
    stream.ResetDictionaries();
    stream.Clear();
    stream.WriteBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    recorder.SetWhenDone(MakeGhostDoneStatement());
    recorder.StartPlayback(ColorValue(255, 255, 255, 255), false, playInstead);
}

// The limit keeps a playback that does not end from hanging the test. A result equal to the limit
// does not tell whether playback ended on the last step, so ask IsPlaying for that. With nothing
// playing the result is 0.
int GhostTest::PlayToEnd(int maximumSteps) {
    int steps = 0;
    while (GetGhostRecorder().IsPlaying() && steps < maximumSteps) {
        Step(1.0f / 60.0f);
        ++steps;
    }
    return steps;
}

}  // namespace fixtures
