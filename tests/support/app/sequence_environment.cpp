// Every test program from the shell's layer up starts with two small sequences in the sequence
// library, so that a property naming a sequence (the loading display's) can take a value other
// than its default in the class walk.

#include <gtest/gtest.h>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"

namespace {

constexpr const char* kSequenceNames[] = {"Test Sequence A", "Test Sequence B"};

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
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new SequenceEnvironment);

}  // namespace
