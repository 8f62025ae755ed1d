// Every test program from the shell's layer up starts with two small sequences in the sequence
// library, so that a property naming a sequence (the loading display's) can take a value other
// than its default in the class walk, and a spinner of four frames at ten a second for the
// loading display's tests. Being there at each test's start, they are there for every test alike.

#include <gtest/gtest.h>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "support/content_keeper.h"

namespace {

constexpr const char* kSequenceNames[] = {"Test Sequence A", "Test Sequence B"};
constexpr int kSpinnerFrames = 4;
constexpr float kSpinnerFramesPerSecond = 10.0f;

void AddTestSequences() {
    CSequenceLibrary& library = GetSequenceLibrary();
    for (const char* name : kSequenceNames) {
        if (library.Find(name) >= 0)
            continue;
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        frame->Create(1, 1, 32);
        sequence->AppendFrame(std::move(frame));
        (void)library.AddLoadedItem(std::move(sequence), name);
    }
    if (library.Find("Test Spinner") >= 0)
        return;
    auto spinner = std::make_unique<CSequence>();
    for (int i = 0; i < kSpinnerFrames; ++i) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(2, 2, 32);
        spinner->AppendFrame(std::move(frame));
    }
    spinner->SetBuildRecord(spinner->GetFlags(), spinner->GetBlitTypeIndex(),
                            kSpinnerFramesPerSecond);
    (void)library.AddLoadedItem(std::move(spinner), "Test Spinner");
}

[[maybe_unused]] const bool s_Kept = fixtures::KeepContentForEveryTest(&AddTestSequences);

}  // namespace
