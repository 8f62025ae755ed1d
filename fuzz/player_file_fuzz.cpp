// The player file as the game finds it at start: the first byte says whether the rest is the
// file's bytes or the object text that the game would pack into its container. The set is loaded,
// walked and saved again, then forgotten with every file it left.

#include <cstdint>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/open_flags.h"
#include "objects/reflection/class_registration.h"
#include "platform/file_system.h"
#include "player/level_in_progress.h"
#include "player/player_game_hooks.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

namespace {

constexpr const char* kPlayerFile = "Player.dat";

// Two level sets and two play modes, enough for stored games and statistics to find their own.
class SmallGame final : public PlayerGameHooks {
public:
    DString GetLevelSetName(std::int32_t index) const override {
        return index >= 0 && index < 2 ? DString(kSets[index]) : DString();
    }
    std::int32_t GetLevelCount(const DString& name) const override {
        for (int i = 0; i < 2; ++i)
            if (name.CompareNoCase(kSets[i]) == 0)
                return 4;
        return -1;
    }
    DString GetPlayModeName(std::uint32_t index) const override {
        return index < 2 ? DString(kModes[index]) : DString();
    }
    std::uint32_t FindPlayMode(const DString& name) const override {
        return name.CompareNoCase(kModes[1]) == 0 ? 1 : 0;
    }
    void SuspendCurrentGame(CPlayerProfile&) override {}
    bool ResumeSuspendedGame(CPlayerProfile&, bool) override { return true; }

private:
    static constexpr const char* kSets[] = {"Anubis", "Isis"};
    static constexpr const char* kModes[] = {"Classic", "Relaxed"};
};

bool WritePacked(std::span<const uint8_t> text) {
    CFileBuf file;
    if (!CFile_Open(file, kPlayerFile, kOpenCreateWrite | kOpenCompressed | kOpenPathAsGiven))
        return false;
    file.Write(text.data(), static_cast<uint32_t>(text.size()));
    return file.Close();
}

void RemovePlayerFiles() {
    for (const platform::FolderEntry& entry : platform::ListFolder("."))
        if (entry.name.rfind("Player", 0) == 0 && !entry.isFolder)
            (void)platform::DeleteFile(entry.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SmallGame game;
    static const bool started = [] {
        (void)BuildClassRecords();
        SetPlayerGameHooks(&game);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    const bool packed = fuzzing::TakeMode(bytes, 2) == 0;
    if (packed ? !WritePacked(bytes) : fuzzing::WriteScratchFile(kPlayerFile, bytes).empty())
        return 0;

    CPlayerProfileSet& set = GetPlayerProfileSet();
    for (std::uint32_t i = 0; i < set.GetProfileCount(); ++i) {
        (void)set.GetPlayerName(i);
        if (const CPlayerProfile* profile = set.GetProfile(i))
            (void)profile->GetName();
    }
    for (std::uint32_t i = 0; i < set.GetHighScoreCount(); ++i)
        (void)set.GetHighScore(i);
    (void)GetCurrentPlayerProfile();
    (void)ShutDownPlayerProfileSet();
    DestroyLevelInProgress();
    RemovePlayerFiles();
    return 0;
}
