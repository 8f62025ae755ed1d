// Every test program from the props layer up starts with the props' dynamic properties attached
// and two layouts in the layout library, as the game's start-up leaves them: the class walk gives
// every property a value other than its default, and a property that names a layout needs the
// library to hold two.

#include <gtest/gtest.h>

#include <memory>

#include "props/playfield_layout.h"
#include "props/prop.h"

namespace {

class PropsEnvironment : public testing::Environment {
public:
    void SetUp() override {
        RegisterPropProperties();
        CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
        for (const char* name : {"Test/First", "Test/Second"}) {
            if (library.Find(name) < 0) [[maybe_unused]]
                const int index = library.AddLoadedItem(std::make_unique<CPlayfieldLayout>(), name);
        }
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new PropsEnvironment);

}  // namespace
