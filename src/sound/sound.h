#pragma once

// A Sound is one sound effect: a sound file, loaded into a buffer of the sound device or still
// pending (only its path known, perhaps its bytes read ahead), with its own level, pan, rate and
// flags. It decodes itself the first time anything needs its data. Copies share the decoded
// samples of their source and hang in a chain from it, so that a busy sound can be played again
// on a free copy. This base holds everything that does not depend on the device; the device's
// sound class (MixerSound) adds the buffer. The sound list owns the game's sounds; whoever makes
// a sound with SoundManager::CreateSound owns it and deletes it with DeleteSound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Sound;
class SoundFileReader;
class SoundManager;

// Releases, then deletes.
bool DeleteSound(Sound* sound);

struct SoundDeleter {
    void operator()(Sound* sound) const { DeleteSound(sound); }
};
using SoundPtr = std::unique_ptr<Sound, SoundDeleter>;

enum SoundFlag : std::uint32_t {
    kSoundDucking = 1u << 0,  // exempt from the channel limit and from ducking
    kSoundStereo = 1u << 2,
    kSoundLooping = 1u << 3,
    kSoundLoaded = 1u << 4,
    kSoundPaused = 1u << 5,
    kSound16Bit = 1u << 6,  // 8-bit samples when clear
};

enum PlayFlag : std::uint32_t {
    kPlayAllowCopy = 1u << 0,  // a busy sound hands the play to a free copy
};

enum class LoadMode : std::int32_t {
    Now = 0,
    Deferred = 1,  // only the path is kept; the first use decodes
};

constexpr std::uint32_t kDefaultSampleRate = 22'050;

class Sound {
public:
    Sound();
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Base parts; the device's overrides call them first.
    // Back to an empty sound at 22050 Hz, off the playing list and without copies; the pending
    // file and source, the bytes read ahead and the list index stay.
    virtual bool Reset();
    // Becomes a copy of the source sharing its samples; false (and pending on the source) while
    // the source is not decoded yet.
    virtual bool CopyFrom(Sound* source);
    // True when the device should start the buffer from its beginning now.
    virtual bool Play(std::uint32_t flags);
    // Sends a level to the device.
    virtual bool SetVolume(std::int32_t level) = 0;
    // Decodes when pending; true when hz differs from the rate last sent.
    virtual bool SetFrequency(std::uint32_t hz);
    // Decodes when pending; false when the pan is unchanged, else stores it.
    virtual bool SetPan(std::int32_t pan);
    // Takes the sound off the playing list; true when it was playing.
    virtual bool Stop();
    // Stops and unlinks the sound, gives back its memory, detaches it from the sounds waiting on
    // it and deletes its copies.
    virtual bool Release();
    [[nodiscard]] virtual bool IsPlaying() = 0;
    // Decodes a whole sound file (or the bytes read ahead for it) into a new device buffer.
    [[nodiscard]] virtual bool LoadFromFile(const char* path, std::uint32_t openFlags) = 0;

    void SetLooping(bool looping) { SetFlag(kSoundLooping, looping); }
    void SetDucking(bool ducking) { SetFlag(kSoundDucking, ducking); }
    void SetGroup(std::uint32_t group) { m_Group = group; }
    void SetPaused(bool paused);
    [[nodiscard]] bool IsLooping() const { return HasFlag(kSoundLooping); }
    [[nodiscard]] bool IsLoaded() const { return HasFlag(kSoundLoaded); }
    [[nodiscard]] bool IsPaused() const { return HasFlag(kSoundPaused); }
    [[nodiscard]] bool IsStereo() const { return HasFlag(kSoundStereo); }
    [[nodiscard]] bool IsDucking() const { return HasFlag(kSoundDucking); }
    [[nodiscard]] bool IsPending() const { return !m_PendingFile.empty() || m_PendingSource; }
    [[nodiscard]] std::uint32_t GetFlags() const { return m_Flags; }
    [[nodiscard]] std::uint32_t GetBitsPerSample() const { return HasFlag(kSound16Bit) ? 16 : 8; }
    [[nodiscard]] std::uint32_t GetGroup() const { return m_Group; }
    [[nodiscard]] std::int32_t GetOwnVolume() const { return m_OwnVolume; }
    [[nodiscard]] std::int32_t GetPan() const { return m_Pan; }
    [[nodiscard]] std::uint32_t GetFrequency() const { return m_Frequency; }
    [[nodiscard]] std::uint32_t GetSize() const { return m_Size; }
    [[nodiscard]] std::int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(std::int32_t index) { m_ListIndex = index; }
    [[nodiscard]] std::uint32_t GetLastStartStamp() const { return m_LastStartStamp; }
    [[nodiscard]] const std::string& GetPendingFile() const { return m_PendingFile; }
    [[nodiscard]] Sound* GetPendingSource() const { return m_PendingSource; }
    [[nodiscard]] bool HasReadAhead() const { return !m_ReadAhead.empty(); }
    [[nodiscard]] Sound* GetNextCopy() const { return m_NextCopy.get(); }
    [[nodiscard]] Sound* GetPlayingNext() const { return m_PlayingNext; }

    // Stores the level as the sound's own, decodes when pending, and sends the effective level.
    void ApplyVolume(std::int32_t level);
    [[nodiscard]] std::uint32_t GetSampleRate();
    // Loads the file now, or (deferred) records it as pending. A deferred load never fails.
    [[nodiscard]] bool Load(const char* path, bool looping, LoadMode mode, std::uint32_t openFlags);
    // Decodes (true) or only reads the file ahead into memory (false).
    void Prepare(bool decode);
    void ReadingSoundData();
    void LoadingSoundAndDecompressing();
    // True while playing; a silent sound leaves the playing list.
    bool UpdatePlayingState();
    // This sound or a copy of it that may start now; null when this sound was handed out already
    // in this update.
    [[nodiscard]] Sound* Sound_GetAnAvailableCopy();

protected:
    // The reader over the bytes read ahead when there are any, else over the file.
    [[nodiscard]] std::unique_ptr<SoundFileReader> OpenReader(const char* path,
                                                              std::uint32_t openFlags) const;
    void SetFlag(std::uint32_t flag, bool on) { m_Flags = on ? m_Flags | flag : m_Flags & ~flag; }
    [[nodiscard]] bool HasFlag(std::uint32_t flag) const { return (m_Flags & flag) != 0; }
    // What the device part sets after a decode.
    void SetDecodedData(std::uint32_t bytes, std::uint32_t channels, std::uint32_t bits,
                        std::uint32_t rate);
    void SetFrequencyField(std::uint32_t hz) { m_Frequency = hz; }

private:
    friend class SoundManager;
    friend bool Sound_RemoveFromPlayingList(Sound* sound);

    bool PlaySound(std::uint32_t flags);
    bool KeepListedWhilePlaying(SoundManager& manager);
    bool Sound_Copy(Sound* source);
    void CompletePendingCopy();
    void DecodePendingFile();
    void WaitOn(Sound* source);
    void StopWaiting();
    void HandOverWaitingCopies();
    void DeleteCopies();
    // What an owner set on a pending sound, kept across its decode.
    struct KeptSettings {
        std::uint32_t flags;
        std::uint32_t group;
        std::int32_t ownVolume;
        std::int32_t pan;
        std::uint32_t lastStartStamp;
    };
    [[nodiscard]] KeptSettings KeepSettings() const;
    // Puts the settings back; with toDevice they are also sent to the decoded buffer.
    void RestoreSettings(const KeptSettings& kept, bool toDevice);

    std::uint32_t m_Group = 0;
    std::uint32_t m_Size = 0;
    std::string m_PendingFile;
    // The file a loaded sound came from, for the copies still waiting on it when it goes.
    std::string m_LoadedPath;
    // The whole file, read ahead of the decode; the sound owns these bytes.
    std::vector<std::uint8_t> m_ReadAhead;
    Sound* m_PendingSource = nullptr;
    // Sounds whose pending source is this one; they are handed this sound's file when it goes.
    std::vector<Sound*> m_WaitingCopies;
    std::uint32_t m_Flags = 0;
    std::uint32_t m_Frequency = kDefaultSampleRate;
    std::uint32_t m_LastStartStamp = 0;
    SoundPtr m_NextCopy;
    Sound* m_PlayingNext = nullptr;
    std::uint32_t m_SampleRate = kDefaultSampleRate;
    std::int32_t m_Pan = 0;
    std::int32_t m_ListIndex = -1;
    std::int32_t m_OwnVolume = 0;
};
