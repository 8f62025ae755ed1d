// Ghost recordings, which players share: a block stream of draw commands played back frame by
// frame onto a screen, with the sequences the recorder draws in the library.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/streams/block_stream.h"
#include "player/ghost_playfield_hooks.h"
#include "player/ghost_recorder.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "support/fuzz_drawing.h"
#include "support/fuzz_setup.h"

namespace {

// Plays each input as a ghost recording: the bytes become the read stream of the recorder, which
// then runs for up to 90 steps beside the playfield stack. Classes, sequences, the screen and its
// hooks are set up once and shared by later inputs, while the recorder is destroyed before and
// after each input so that playback state does not carry over. With the seed variable set, the
// same setup records a short session to a file and the process ends before any fuzzing.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int kMostSteps = 90;  // a second and a half of play
constexpr float kStep = 1.0f / 60.0f;

class ScreenHooks final : public GhostRecorderPlayfieldHooks {
public:
    explicit ScreenHooks(CFrame& screen) : m_Screen(screen) {}
    CFrame* GetScreenDrawFrame() override { return &m_Screen; }

private:
    // Not owned: the frame must outlive the hooks, which the static in Screen() provides.
    CFrame& m_Screen;
};

// The sequences a recording names first: the empty one, the mouse pictures and a few of frames.
void AddSequences() {
    // "!None" goes first because entry 0 of the library stands for no sequence.
    const char* names[] = {"!None",         "ShowMouse", "ShowClickLeft", "ShowClickRight",
                           "ShowClickBoth", "Rec",       "Beads"};
    for (const char* name : names) {
        auto sequence = std::make_unique<CSequence>();
        for (int i = 0; i < 4; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(6, 6, 32);
            frame->Fill(ColorValue(40 * i, 200, 90));
            // Puts the origin at the middle of the 6 by 6 frame, so that blits turn and scale
            // about its centre.
            frame->SetOrigin(-3, -3);
            sequence->AppendFrame(std::move(frame));
        }
        (void)GetSequenceLibrary().AddLoadedItem(std::move(sequence), name);
    }
}

CDirtyRectFrame& Screen() {
    // Built on the first call, which StartUp makes only after the frame classes are started.
    static CDirtyRectFrame screen;
    return screen;
}

void StartUp() {
    static const bool started = [] {
        fuzzing::StartFrameClasses(32);
        RegisterPropProperties();
        RegisterPropPlugins();
        RegisterSequenceLibrary();
        AddSequences();
        Screen().Create(kScreenWidth, kScreenHeight, 32);
        (void)SetPlayfieldHooks(std::make_unique<ScreenHooks>(Screen()));
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
}

// A second of recorded play: blits of the beads, turned and scaled, the mouse and its buttons.
std::vector<uint8_t> RecordSeed() {
    CGhostRecorder& recorder = GetGhostRecorder();
    recorder.StartRecording(false);
    // Needs StartUp to have run: Find gives a negative index for a missing name, which the cast
    // would turn into a huge one.
    const uint32_t beads = static_cast<uint32_t>(GetSequenceLibrary().Find("Beads"));
    for (int step = 0; step < 60; ++step) {
        recorder.Update(kStep);
        const float x = 100.0f + 5.0f * static_cast<float>(step);
        recorder.RecordSequenceBlit(step % 2 == 0, beads, static_cast<uint32_t>(step % 4), x, 300,
                                    0.1f * static_cast<float>(step), 1.0f + 0.01f * step,
                                    ColorValue(255, 255, 255), static_cast<uint32_t>(step % 3), 1,
                                    1);
        // The first flag holds for steps 0 to 2 of every ten and the second at 0, 20 and 40, so
        // the seed has steps with neither, one and both.
        recorder.RecordMouse({x, 200}, step % 10 < 3, step % 20 == 0);
        recorder.Draw();
    }
    recorder.StopRecording();
    const CBlockStream& stream = recorder.GetWriteStream();
    // Copied before the recorder is destroyed, since the stream belongs to it.
    std::vector<uint8_t> bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
    DestroyGhostRecorder();
    return bytes;
}

}  // namespace

// With PARVEL_FUZZ_MAKE_SEED=<file> the program writes a recording there and ends: the seed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* path = std::getenv("PARVEL_FUZZ_MAKE_SEED")) {
        StartUp();
        const std::vector<uint8_t> bytes = RecordSeed();
        FILE* file = std::fopen(path, "wb");
        const bool written =
            file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file != nullptr)
            std::fclose(file);
        std::exit(written ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartUp();
    DestroyGhostRecorder();
    CGhostRecorder& recorder = GetGhostRecorder();
    CBlockStream& stream = recorder.GetReadStream();
    stream.ResetDictionaries();
    stream.Clear();
    stream.WriteBytes(data, static_cast<uint32_t>(size));
    // The last flag comes from the parity of the size, not from a byte of the input, so a recorded
    // seed is a valid input as it stands.
    recorder.StartPlayback(ColorValue(255, 255, 255, 255), false, size % 2 == 0);
    CPlayfieldStack& playfields = GetPlayfieldStack();
    for (int step = 0; step < kMostSteps && recorder.IsPlaying(); ++step) {
        playfields.Update(kStep);
        recorder.Update(kStep);
        playfields.Draw();
        recorder.Draw();
    }
    DestroyGhostRecorder();
    return 0;
}
