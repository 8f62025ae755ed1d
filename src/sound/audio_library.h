#pragma once

// The audio library: every audio description of the game, one object file each under "Sounds"
// (type "Audio.txt"), plus a plain CAudioSound for every sound file that has no description of
// its own name, so that any sound file can be played by its name. Content refers to audios by
// index, written as names; a name is found with its last extension ignored ("Click.wav" finds
// "Click"). An audio that reaches itself again while it plays (through modifiers and sets) plays
// nothing the second time. One library, made on first use.

#include <cstdint>

#include "objects/libraries/object_library.h"
#include "sound/audio.h"

class AudioLibrary final : public ObjectLibraryOf<CAudio> {
public:
    AudioLibrary();

    // Registers the library with its folder, then adds the sound files' own audios.
    void Init(const char* listName, const char* folder);
    // Nothing for an index at or past the end.
    void PlayAudio(std::uint32_t index, const AudioPlayParams* params);
    void PlayAudioByName(const char* name, const AudioPlayParams* params);
    void PlayAudioDefault(std::uint32_t index);

    using CObjectLibrary::Find;
    int Find(const char* name, int hint = kNoHint) const override;

    bool HasItemAction() const override { return true; }
    const char* GetItemActionName() const override { return "Play"; }
    void DoItemAction(uint32_t index) override { PlayAudioDefault(index); }

private:
    void AddSoundFileAudios();
};

[[nodiscard]] AudioLibrary& GetAudioLibrary();
