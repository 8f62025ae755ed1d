#pragma once
// Fixtures for the player data: a small game of two level sets and two play modes behind the
// player-data hooks, and a test base that starts every test without a player file, captures the
// messages to the player and frees the profile set afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/player_game_hooks.h"
#include "player/player_profile_set.h"

namespace fixtures {

// Level sets "Anubis" (index 0, 4 levels) and "Isis" (index 1, 3 levels); play modes "Classic"
// and "Relaxed"; the suspend and resume requests it was given.
class SmallPlayerGame : public PlayerGameHooks {
public:
    DString GetLevelSetName(std::int32_t index) const override;
    std::int32_t GetLevelCount(const DString& levelSetName) const override;
    DString GetPlayModeName(std::uint32_t index) const override;
    std::uint32_t FindPlayMode(const DString& name) const override;
    void SuspendCurrentGame(CPlayerProfile& profile) override;
    bool ResumeSuspendedGame(CPlayerProfile& profile, bool userMade) override;

    std::vector<std::string> calls;  // "suspend", "resume 0", "resume 1"
};

// The object-file text in the game folder's player file; empty when it cannot be read.
std::string ReadPlayerFileText();
// Puts the object-file text into the player file's compressed container.
void WritePlayerFileText(const std::string& text);

class PlayerDataTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Forgets the live set, as a restart of the game would; the next use loads the file.
    void Restart();
    // The player file's bytes; empty when there is none.
    std::string PlayerFileBytes() const;
    void WritePlayerFile(const std::string& bytes) const;
    std::string PlayerFileText() const { return ReadPlayerFileText(); }
    void WritePlayerFileText(const std::string& text) const { fixtures::WritePlayerFileText(text); }

    SmallPlayerGame game;
    std::vector<std::string> messages;  // the titles of the messages shown
};

}  // namespace fixtures
