#pragma once

// The product's application: the content libraries of the game, the fixed-step update and the
// per-frame draw in the game's order, the credits kept as a compressed cache when the game runs
// from loose folders, the first screen "MenuMain", and the shut-down that saves the players
// before the libraries go. Built once by StartGameApp and owned by the shell.

#include <cstdint>

#include "app/level_pack_file_type.h"
#include "game/rules/parvel_game_app.h"

class CVantrelGameApp : public CParvelGameApp {
public:
    static constexpr const char* kFirstLayout = "MenuMain";
    static constexpr const char* kCreditsSource = "-Credits.txt";
    static constexpr const char* kCreditsCache = "Cache/Credits.bin";
    // The game's share of the loading bar.
    static constexpr std::uint32_t kGameLoadItems = 120;
    static constexpr std::uint32_t kLoadingShare = 100;
    // Missing credits end the start with this code: a game that cannot start has failed.
    static constexpr int kMissingCreditsExitCode = -1;

    explicit CVantrelGameApp(const char* title);
    ~CVantrelGameApp() override;

    void Init(StartInfo* startInfo) override;
    void Update(float dt) override;
    bool Draw() override;
    void SetUpContentLibraries() override;
    std::uint32_t GetExtraLoadItemCount() const override { return kGameLoadItems; }
    // The share of the level sets that are loaded.
    std::uint32_t GetLoadedExtraItemCount() const override;
    std::int32_t OnFadeDownFinished(std::int32_t /*argument*/) override { return -1; }

    // The system mouse and the player mice, then the playfield's mouse messages.
    void UpdateInput(float dt);

    // The developer keys come first; keys they leave go on to the base.
    bool OnCharacterTyped(std::uint32_t code) override;

    // The console's debug switches (pieces mark their centres, the grid overlay of glyph editing
    // draws its neighbour arrows, the glyph area passes the mouse to the board drag) live with
    // the board that reads them: GetBoardDebugToggles.

private:
    void StoreCredits();
    void DrawFrame(CDirtyRectFrame& frame);

    float m_LastFadeLevel = -1;
};

CVantrelGameApp* GetVantrelGameApp();

// The names under which the desktop opens the game's level packs.
const LevelPackFileType* GetGameLevelPackFileType();

// The game's start-up: the options file named after the title, the brightness, the application
// built and its Init run. Null when the application could not start.
std::unique_ptr<CGameBase> StartGameApp();
