/*
 * Stands in for the game behind the player-data hooks and gives tests control over Player.dat. The
 * small game answers from fixed tables and notes suspend and resume requests in a list. SetUp
 * drops live state, deletes old player files and installs the hooks; TearDown takes them out
 * again. Tests reach the file as raw bytes, or through the two free functions as the text inside
 * its compressed container.
 */
#include "support/player/player_fixture.h"

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/open_flags.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "player/level_in_progress.h"
#include "support/game_folder.h"

namespace fixtures {
namespace {

constexpr const char* kSetNames[] = {"Anubis", "Isis"};
// Runs parallel to kSetNames: "isis" matches index 1 whatever its case and gives 3. The bounds of
// 2 in the methods below must follow any change in the tables' length.
constexpr std::int32_t kLevelCounts[] = {4, 3};
constexpr const char* kPlayModes[] = {"Classic", "Relaxed"};

}  // namespace

DString SmallPlayerGame::GetLevelSetName(std::int32_t index) const {
    return index >= 0 && index < 2 ? DString(kSetNames[index]) : DString();
}

std::int32_t SmallPlayerGame::GetLevelCount(const DString& levelSetName) const {
    for (int i = 0; i < 2; ++i)
        if (levelSetName.CompareNoCase(kSetNames[i]) == 0)
            return kLevelCounts[i];
    return -1;
}

DString SmallPlayerGame::GetPlayModeName(std::uint32_t index) const {
    return index < 2 ? DString(kPlayModes[index]) : DString();
}

std::uint32_t SmallPlayerGame::FindPlayMode(const DString& name) const {
    // Any name but "Relaxed" gives 0, so an unknown mode counts as "Classic".
    return name.CompareNoCase(kPlayModes[1]) == 0 ? 1 : 0;
}

void SmallPlayerGame::SuspendCurrentGame(CPlayerProfile&) {
    calls.push_back("suspend");
}

bool SmallPlayerGame::ResumeSuspendedGame(CPlayerProfile&, bool userMade) {
    calls.push_back(userMade ? "resume 1" : "resume 0");
    return true;
}

void PlayerDataTest::SetUp() {
    DestroyPlayerProfileSet();
    DestroyLevelInProgress();
    // rfind with position 0 tests whether the name starts with "Player", so "Player.dat" goes and
    // "OldPlayer.dat" stays. Folders are kept.
    for (const platform::FolderEntry& entry : platform::ListFolder("."))
        if (entry.name.rfind("Player", 0) == 0 && !entry.isFolder)
            (void)platform::DeleteFile(entry.name);
    SetPlayerGameHooks(&game);
    platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
        messages.emplace_back(request.title);
        return platform::MessageAnswer::Ok;
    });
}

void PlayerDataTest::TearDown() {
    // The level and the profile set go while the hooks still point to the game, which is a member
    // of this fixture.
    DestroyLevelInProgress();
    DestroyPlayerProfileSet();
    SetPlayerGameHooks(nullptr);
    platform::SetMessageBoxHandler({});
}

void PlayerDataTest::Restart() {
    DestroyPlayerProfileSet();
}

std::string PlayerDataTest::PlayerFileBytes() const {
    return ReadGameFile("Player.dat").value_or("");
}

void PlayerDataTest::WritePlayerFile(const std::string& bytes) const {
    ASSERT_TRUE(WriteGameFile("Player.dat", bytes));
}

std::string ReadPlayerFileText() {
    CFileBuf file;
    if (!CFile_Open(file, "Player.dat",
                    kOpenRead | kOpenCompressed | kOpenPathAsGiven | kOpenIntoMemory))
        return {};
    std::string text(file.GetSize(), '\0');
    // Cuts the buffer to what was really read, so a short read leaves no zero bytes at the end.
    text.resize(file.Read(text.data(), static_cast<std::uint32_t>(text.size())));
    return text;
}

void WritePlayerFileText(const std::string& text) {
    CFileBuf file;
    ASSERT_TRUE(
        CFile_Open(file, "Player.dat", kOpenCreateWrite | kOpenCompressed | kOpenPathAsGiven));
    ASSERT_EQ(file.Write(text.data(), static_cast<std::uint32_t>(text.size())), text.size());
    ASSERT_TRUE(file.Close());
}

}  // namespace fixtures
