// Every test program from the shell's layer up starts with two small sequences in the sequence
// library, so that a property naming a sequence (the loading display's) can take a value other
// than its default in the class walk, and a spinner of four frames at ten a second for the
// loading display's tests. Being there from the start, they are there for every test alike.

#include <gtest/gtest.h>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"

namespace {

constexpr const char* kSequenceNames[] = {"Test Sequence A", "Test Sequence B"};
constexpr int kSpinnerFrames = 4;
constexpr float kSpinnerFramesPerSecond = 10.0f;

class SequenceEnvironment : public testing::Environment {
public:
    void SetUp() override {
        for (const char* name : kSequenceNames) {
            auto sequence = std::make_unique<CSequence>();
            auto frame = std::make_unique<CFrame>();
            frame->Create(1, 1, 32);
            sequence->AppendFrame(std::move(frame));
            (void)GetSequenceLibrary().AddLoadedItem(std::move(sequence), name);
        }
        auto spinner = std::make_unique<CSequence>();
        for (int i = 0; i < kSpinnerFrames; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(2, 2, 32);
            spinner->AppendFrame(std::move(frame));
        }
        spinner->SetBuildRecord(spinner->GetFlags(), spinner->GetBlitTypeIndex(),
                                kSpinnerFramesPerSecond);
        (void)GetSequenceLibrary().AddLoadedItem(std::move(spinner), "Test Spinner");
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new SequenceEnvironment);

}  // namespace
