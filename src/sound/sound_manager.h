#pragma once

// The SoundManager is the sound device as the game sees it: it keeps the list of sounds that are
// playing, limits how many sounds of one channel group play at once, turns each sound's own level
// into the level sent to the device (master offset, effects scale, ducking), stamps each update so
// that a sound and its copies start at most once per update, counts what is loaded and runs the
// tear-down of the music at shut-down. It does not own the sounds on its list. One manager is
// current (the mixer device, made on first use); the application starts and shuts it down.

#include <cstdint>
#include <vector>

class Sound;

// Levels at or below this are silence on the device.
constexpr std::int32_t kInaudibleLevel = -3333;
// The temporary offset while ducking.
constexpr std::int32_t kDuckingOffset = -400;
constexpr std::uint32_t kDefaultChannelLimit = 16;

using ShutdownCallback = void (*)();

class SoundManager {
public:
    SoundManager();
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Starts the device; the base part empties the playing list.
    [[nodiscard]] virtual bool Init();
    // Runs the shut-down callbacks in the order they came, then forgets them.
    virtual void Shutdown();
    virtual std::uint32_t AddShutdownCallback(ShutdownCallback callback);
    // A new, empty sound of the device's kind; null when there is no device kind.
    [[nodiscard]] virtual Sound* CreateSound() = 0;
    virtual bool SetStereo(bool stereo);

    // One update step.
    void Update() { ++m_FrameStamp; }
    bool SetChannelLimit(std::uint32_t limit);
    bool SetVolumeScale(float scale);
    void SetVolumeOffset(std::int32_t offset) { m_VolumeOffset = offset; }
    bool SetDucking(bool on);
    // Sounds of the group (-1: any) still playing; silent ones leave the list on the way.
    std::uint32_t CountPlayingSounds(std::int32_t group);
    void OnSoundLoaded(std::uint32_t bytes);
    void OnSoundUnloaded(std::uint32_t bytes);
    // The level the device gets for an own volume, with the given temporary offset.
    [[nodiscard]] std::int32_t GetEffectiveLevel(const Sound& sound,
                                                 std::int32_t temporaryOffset) const;

    [[nodiscard]] std::uint32_t GetChannelLimit() const { return m_ChannelLimit; }
    [[nodiscard]] std::uint32_t GetFrameStamp() const { return m_FrameStamp; }
    [[nodiscard]] float GetVolumeScale() const { return m_VolumeScale; }
    [[nodiscard]] std::int32_t GetVolumeOffset() const { return m_VolumeOffset; }
    [[nodiscard]] std::int32_t GetTemporaryOffset() const { return m_TemporaryOffset; }
    [[nodiscard]] bool IsStereo() const { return m_Stereo; }
    [[nodiscard]] Sound* GetFirstPlaying() const { return m_PlayingList; }
    [[nodiscard]] std::uint32_t GetLoadedCount() const { return m_LoadedCount; }
    [[nodiscard]] std::uint32_t GetLoadedBytes() const { return m_LoadedBytes; }
    [[nodiscard]] std::uint32_t GetPeakLoadedCount() const { return m_PeakLoadedCount; }
    [[nodiscard]] std::uint32_t GetPeakLoadedBytes() const { return m_PeakLoadedBytes; }
    [[nodiscard]] std::uint32_t GetShutdownCallbackCount() const {
        return static_cast<std::uint32_t>(m_ShutdownCallbacks.size());
    }

private:
    friend class Sound;
    friend bool Sound_RemoveFromPlayingList(Sound* sound);
    friend void Sound_AdjustTempSoundVolumes(std::int32_t temporaryOffset);
    friend bool Sound_StopAllSounds();

    void PushPlaying(Sound& sound);
    [[nodiscard]] bool IsOnPlayingList(const Sound& sound) const;

    std::uint32_t m_ChannelLimit = kDefaultChannelLimit;
    std::uint32_t m_FrameStamp = 1;
    std::uint32_t m_PeakLoadedCount = 0;
    std::uint32_t m_PeakLoadedBytes = 0;
    Sound* m_PlayingList = nullptr;
    std::uint32_t m_LoadedCount = 0;
    // 0 (every sound silent) until the sound options set it at start-up.
    float m_VolumeScale = 0;
    std::int32_t m_VolumeOffset = 0;
    std::uint32_t m_LoadedBytes = 0;
    bool m_Stereo = false;
    std::int32_t m_TemporaryOffset = 0;
    std::vector<ShutdownCallback> m_ShutdownCallbacks;
};

[[nodiscard]] SoundManager* GetSoundManager();
void SetSoundManager(SoundManager* manager);

// On the current manager's playing list.
bool Sound_RemoveFromPlayingList(Sound* sound);
void Sound_AdjustTempSoundVolumes(std::int32_t temporaryOffset);
bool Sound_StopAllSounds();
