#include <gtest/gtest.h>

#include <cstdio>

#include "platform/message_box.h"
#include "support/game_folder.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!fixtures::CreateGameFolder()) {
        std::fprintf(stderr, "The temporary game folder cannot be made.\n");
        return 1;
    }
    // A message box must never wait for a person; it still goes to stderr.
    platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
        return platform::GetDefaultAnswer(request.buttons);
    });
    const int result = RUN_ALL_TESTS();
    fixtures::RemoveGameFolder();
    return result;
}
