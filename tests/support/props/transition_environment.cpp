// Every test program from the props layer up starts with what the board transitions and the
// tutorial movies name by default: the transitions' sounds in the audio library, the board edge
// in the sequence library, two style sheets in each style-sheet library, two tutorials and two
// movie files, so that the class walk can give a property naming one a value other than its
// default.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/tutorials/tutorial_movie.h"
#include "sound/audio.h"
#include "sound/audio_library.h"
#include "support/content_keeper.h"
#include "support/game_folder.h"
#include "support/props/transition_fixtures.h"
#include "support/sound/sound_fixtures.h"

namespace {

constexpr const char* kTransitionSounds[] = {"AB Burn Start", "AB Burn New",     "AB Flip Start",
                                             "AB Flip Stop",  "AB Scroll Start", "AB Scroll Stop"};

template <typename Library, typename Item>
void AddItemOnce(Library& library, const char* name, std::unique_ptr<Item> item) {
    if (library.Find(name) < 0) [[maybe_unused]]
        const int index = library.AddLoadedItem(std::move(item), name);
}

// As files for the class walk, which fills the audio library from the sound folder, and as
// items for every other test.
void AddTransitionContent() {
    const std::vector<std::int16_t> silence(16, 0);
    const std::string sound = fixtures::MakeRiff({{"fmt ", fixtures::MakeFormatBody(1, 22'050, 16)},
                                                  {"data", fixtures::SamplesAsBytes(silence)}});
    for (const char* name : kTransitionSounds) {
        // A file there already stays: the shipped data's own sounds may have taken its place.
        const std::string file = std::string("Sounds/") + name + ".wav";
        if (!std::filesystem::exists(fixtures::GetGamePath(file))) {
            ASSERT_TRUE(fixtures::WriteGameFile(file, sound));
        }
        AddItemOnce(GetAudioLibrary(), name, std::make_unique<CAudioSound>());
    }
    auto edge = std::make_unique<CSequence>();
    auto frame = std::make_unique<CFrame>();
    fixtures::MakeSolidFrame(*frame, fixtures::kEdgeWidth, 1, fixtures::kEdgeColour);
    edge->AppendFrame(std::move(frame));
    AddItemOnce(GetSequenceLibrary(), fixtures::kBoardEdgeName, std::move(edge));
    for (const char* name : {"Test Burn A", "Test Burn B"})
        AddItemOnce(GetBurnTransitionStyleSheetLibrary(), name,
                    std::make_unique<CABBurnTransitionStyleSheet>());
    for (const char* name : {"Test Glow A", "Test Glow B"})
        AddItemOnce(GetGlowTransitionStyleSheetLibrary(), name,
                    std::make_unique<CABGlowTransitionStyleSheet>());
    for (const char* name : {"Test Tutorial A", "Test Tutorial B"})
        AddItemOnce(GetTutorialMovieLibrary(), name, std::make_unique<CTutorialMovieInfo>());
    // The movie list reads its folder once, when first asked for.
    for (const char* name : {"Movies/Test A.swf", "Movies/Test B.swf"})
        if (!std::filesystem::exists(fixtures::GetGamePath(name))) {
            ASSERT_TRUE(fixtures::WriteGameFile(name, "movie"));
        }
}

// Drawing the edge gives its frame dynamic properties, whose records must still exist when the
// frame goes; the library itself lives until the program's static destructors.
class TransitionEnvironment : public testing::Environment {
public:
    void TearDown() override { GetSequenceLibrary().Clear(); }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new TransitionEnvironment);
[[maybe_unused]] const bool s_Kept = fixtures::KeepContentForEveryTest(&AddTransitionContent);

}  // namespace
