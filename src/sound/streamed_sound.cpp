/*
 * Keeps the one music stream in a static slot and drives it from Update, which compares what was
 * asked for (play flag, volume, pending track) with what is playing. PlayTrack turns a name, or
 * none, into a path through the music play list. No lock guards the slot or these request fields;
 * the stream's own mutex covers only the SoundStream.
 */
#include "sound/streamed_sound.h"

#include <memory>

#include "foundation/files/file_search.h"
#include "sound/file_play_list.h"
#include "sound/sound_manager.h"

namespace {

std::unique_ptr<CStreamedSound>& MusicStreamSlot() {
    static std::unique_ptr<CStreamedSound> stream;
    return stream;
}

}  // namespace

void DestroyMusicStream() {
    // Ends the refill thread through the player's destructor; pointers handed out by
    // GetMusicStream dangle afterwards.
    MusicStreamSlot().reset();
}

CStreamedSound* GetMusicStream() {
    std::unique_ptr<CStreamedSound>& slot = MusicStreamSlot();
    if (slot)
        return slot.get();
    FileSearchSpec search;
    search.InitFiles(kMusicFolder, "wav");
    search.AddExtension("ogg");
    slot = std::make_unique<CStreamedSound>();
    slot->Init();
    (void)GetMusicPlayList().Load(search, PlayOrder::Shuffled, nullptr, 0);
    if (SoundManager* manager = GetSoundManager())
        (void)manager->AddShutdownCallback(&DestroyMusicStream);
    return slot.get();
}

void CStreamedSound::SetPendingTrack(const char* name) {
    m_PendingTrack = name != nullptr ? std::string(name).substr(0, kMaxTrackName) : std::string();
    m_PlayRequested = true;
}

void CStreamedSound::Tick(float) {
    Update();
}

bool CStreamedSound::PlayTrack(const char* name) {
    MusicPlayList& list = GetMusicPlayList();
    const bool named = name != nullptr && *name != '\0';
    if (named && IsPlaying()) {
        const int found = list.Find(name);
        const char* current = list.GetCurrentName();
        if (found >= 0 && current != nullptr &&
            DString(list.GetName(found)).CompareNoCase(current) == 0)
            return true;
        // An unknown name also lands here: the current song stops and the list picks what follows.
        Stop();
    }
    if (IsPlaying())
        return true;
    if (list.GetCount() == 0)
        return false;
    return Start(list.GetNextPath(named ? name : nullptr), 0, false);
}

void CStreamedSound::Update() {
    // Runs first, so that a song found to have ended is followed by the next one in this same
    // update.
    Service();
    const std::int32_t level = m_MusicVolume;
    if (!m_PlayRequested || level <= kInaudibleLevel) {
        if (IsPlaying())
            Stop();
        return;
    }
    if (!IsPlaying()) {
        // Set before the start, because Start gives the new ring buffer the stream's stored
        // volume.
        SetVolume(level);
        const std::string track = std::move(m_PendingTrack);
        // A moved-from string has unspecified content, so it is emptied explicitly.
        m_PendingTrack.clear();
        (void)PlayTrack(track.empty() ? nullptr : track.c_str());
        // Music stays off until the volume is set again.
        if (!IsPlaying())
            m_MusicVolume = kInaudibleLevel;
    } else if (!m_PendingTrack.empty()) {
        const std::string track = std::move(m_PendingTrack);
        m_PendingTrack.clear();
        (void)PlayTrack(track.c_str());
    }
    if (GetVolume() != level)
        SetVolume(level);
}
