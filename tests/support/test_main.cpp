#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"
#include "support/game_folder.h"

namespace {

// Gives each test the game folder as the set-ups left it, whichever tests ran before.
class GameFolderKeeper : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { fixtures::NoteGameFolderContents(); }
    void OnTestEnd(const testing::TestInfo&) override { fixtures::RemoveAddedGameFiles(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!fixtures::CreateGameFolder()) {
        std::fprintf(stderr, "The temporary game folder cannot be made.\n");
        return 1;
    }
    // Death tests that start this program again end it with exit().
    std::atexit(fixtures::RemoveGameFolder);
    // A message box must never wait for a person; it still goes to stderr.
    platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
        return platform::GetDefaultAnswer(request.buttons);
    });
    testing::UnitTest::GetInstance()->listeners().Append(new GameFolderKeeper);
    return RUN_ALL_TESTS();
}
