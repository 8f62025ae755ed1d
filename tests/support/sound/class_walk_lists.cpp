// The walk over every class gives each list-item property a value other than its default, which
// needs two items in the list. Before each test of that walk, the sound list, the audio library
// and the music list get two small sounds each.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/files/file_search.h"
#include "sound/audio_library.h"
#include "sound/file_play_list.h"
#include "sound/sound_list.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

namespace fixtures {
namespace {

bool WriteShortSound(const std::string& relative) {
    const std::vector<std::int16_t> samples(16, 0);
    return WriteGameFile(relative, MakeRiff({{"fmt ", MakeFormatBody(1, 22'050, 16)},
                                             {"data", SamplesAsBytes(samples)}}));
}

constexpr const char* kWalkSounds[] = {"Sounds/Walk A.wav", "Sounds/Walk B.wav", "Music/Walk A.wav",
                                       "Music/Walk B.wav"};

class ClassWalkLists final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        if (std::string(test.test_suite_name()) != "EveryClass")
            return;
        for (const char* name : kWalkSounds)
            ASSERT_TRUE(WriteShortSound(name));
        (void)LoadGameSounds();
        GetAudioLibrary().Init("Audio", "Sounds");
        FileSearchSpec music;
        music.InitFiles("Music/", "wav");
        (void)GetMusicPlayList().Load(music, PlayOrder::Found, nullptr, 0);
    }
    // The tests after the walk in the same program find the sound folders as they were.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (std::string(test.test_suite_name()) != "EveryClass")
            return;
        for (const char* name : kWalkSounds)
            std::filesystem::remove(GetGamePath(name));
    }
};

[[maybe_unused]] const bool g_Listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
}  // namespace fixtures
