#pragma once

// Movies (".swf" files under "Movies/") played by the host's movie control into a frame.
// CFlashPlayer is a frame whose pixels are a copy of the control's current picture, taken again
// whenever the movie has moved to another frame, so it draws like any other frame. The manager
// registers the player class once, knows every live player, lists the movie files, and can play
// all players in a blocking loop until they end or the player skips them. Players are owned by
// whoever made them (the start-up for its intro, the movie prop for its movie); the manager is
// built on first use and lives until exit. Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "frames/frame.h"
#include "sound/file_play_list.h"

namespace platform {
class MovieControl;
}

class CFlashPlayer : public CFrame {
    PARVEL_CLASS(CFlashPlayer, CFrame);

public:
    static constexpr std::int32_t kUnknown = -1;

    CFlashPlayer();
    // Loads the movie into a hidden control of that size; without a control the player stays
    // an empty frame that is not playing.
    CFlashPlayer(std::string_view path, std::int32_t width, std::int32_t height);
    ~CFlashPlayer() override;

    // Both copy the control's picture first when the movie moved on.
    std::uint8_t* GetPixels() const override;
    std::uint8_t* GetPixelsForWrite(const IRect& rect) override;

    void UpdateFrame();
    // kUnknown without a control or when the control cannot tell.
    std::int32_t GetCurrentFrame() const;
    // Asked of the control once; later calls answer the kept number.
    std::int32_t GetTotalFrames();
    void GotoFrameAndPlay(std::int32_t frame);
    bool IsPlaying() const;
    bool HasControl() const { return m_Control != nullptr; }
    std::int32_t GetLastCapturedFrame() const { return m_LastFrame; }

private:
    void CapturePicture(std::int32_t frame);

    std::unique_ptr<platform::MovieControl> m_Control;
    std::vector<std::uint8_t> m_MovieData;
    std::int32_t m_TotalFrames = kUnknown;
    std::int32_t m_LastFrame = kUnknown;
    bool m_Capturing = false;  // the copy itself asks for the pixels
};

class CFlashPlayerManager {
public:
    static constexpr const char* kMovieFolder = "Movies/";
    static constexpr const char* kMovieExtension = "swf";
    static constexpr const char* kPlayerModuleFile = "flash8.ocx";
    // The intro cannot be skipped before this.
    static constexpr std::uint32_t kUnskippableMilliseconds = 1000;
    // Each pass of the blocking loop waits this long for the movie to move on.
    static constexpr std::uint32_t kPassMilliseconds = 10;

    static CFlashPlayerManager& Get();

    // Registers the player class once, the first time a player is made for an existing movie;
    // a refusal is reported then, once. Answers whether controls can be made.
    bool EnsureRegistered();
    // Starts again as a new manager would, while no player lives: the next player registers
    // with the player module installed then (a refusal is reported again), and the movie list
    // is read again from the folder.
    void Reset();
    bool IsAnyPlaying() const;
    // Every player, centred on the screen.
    void DrawAll();
    // Plays until no player plays, the player presses a key or button after the first second,
    // or the game is asked to close.
    void PlayMovies();

    const std::vector<CFlashPlayer*>& GetPlayers() const { return m_Players; }
    // The movie files, sorted by name.
    FilePlayList& GetMovieList() { return m_MovieList; }

    void Add(CFlashPlayer* player);
    void Remove(CFlashPlayer* player);

private:
    CFlashPlayerManager();
    void ReadMovieList();
    enum class Registration { kNotTried, kRegistered, kRefused };

    std::vector<CFlashPlayer*> m_Players;
    FilePlayList m_MovieList;
    Registration m_Registration = Registration::kNotTried;
};
