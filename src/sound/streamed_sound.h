#pragma once

// The music stream: the engine's background music, one StreamPlayer that plays the songs of the
// "Music/" folder one after another in shuffled order, or a named track on request, at the music
// volume. Songs do not loop: a song that ends stops the stream, and the next update starts the
// next one. The application sets the music volume and asks for play; the sound manager's
// shut-down destroys the one instance, which GetMusicStream makes on first use.

#include <cstdint>
#include <string>

#include "sound/stream_player.h"

// The folder of the game's music, and its song files.
constexpr const char* kMusicFolder = "Music/";

class CStreamedSound final : public StreamPlayer {
public:
    // The track to start at the next update (null or empty: the next of the play order); music
    // is asked to play from now on.
    void SetPendingTrack(const char* name);
    // Once per update step: the refill, and starting, switching and stopping as asked.
    void Update();
    void Tick(float dt);
    // Keeps a playing track of that name; else starts it, or the next of the order for a name the
    // list does not know. False when nothing could start.
    bool PlayTrack(const char* name);

    // The music volume in hundredths of a decibel; -3333 or below is music off.
    void SetMusicVolume(std::int32_t level) { m_MusicVolume = level; }
    [[nodiscard]] std::int32_t GetMusicVolume() const { return m_MusicVolume; }
    [[nodiscard]] const std::string& GetPendingTrack() const { return m_PendingTrack; }
    [[nodiscard]] bool IsPlayRequested() const { return m_PlayRequested; }

private:
    static constexpr std::size_t kMaxTrackName = 254;

    std::int32_t m_MusicVolume = 0;
    std::string m_PendingTrack;
    bool m_PlayRequested = false;
};

// The music stream, made on the first call (the music list is filled then).
[[nodiscard]] CStreamedSound* GetMusicStream();
// Destroys the music stream, also one made while no sound manager was there to destroy it at its
// shut-down; the next GetMusicStream makes it and fills the music list anew.
void DestroyMusicStream();
