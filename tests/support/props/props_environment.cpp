// Every test program from the props layer up starts with the props' dynamic properties attached
// and two layouts in the layout library, as the game's start-up leaves them: the class walk gives
// every property a value other than its default, and a property that names a layout needs the
// library to hold two.

#include <gtest/gtest.h>

#include <memory>

#include "frames/frame_registration.h"
#include "frames/sequences/sequence_library.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "support/content_keeper.h"

namespace {

void AddTestLayouts() {
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    for (const char* name : {"Test/First", "Test/Second"}) {
        if (library.Find(name) < 0) [[maybe_unused]]
            const int index = library.AddLoadedItem(std::make_unique<CPlayfieldLayout>(), name);
    }
}

class PropsEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Frames that props leave in static libraries are destroyed at exit, when the frame
        // properties could no longer be attached.
        RegisterFrameDynamicProperties();
        RegisterPropProperties();
    }
    // The libraries are static; their items go before the program's exit destroys what their
    // dynamic properties need, as the game's shut-down disposes of them.
    void TearDown() override {
        GetPlayfieldStack().Clear();
        GetPlayfieldLayoutLibrary().ClearEntries();
        GetSequenceLibrary().ClearEntries();
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new PropsEnvironment);
[[maybe_unused]] const bool s_Kept = fixtures::KeepContentForEveryTest(&AddTestLayouts);

}  // namespace
