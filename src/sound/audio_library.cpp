/*
 * Builds the stock of playable audios and starts them by index or by name. Init registers the
 * description folder, then gives a plain audio to each listed sound whose name finds none, so the
 * sound list must be filled before it runs. The other play methods end in PlayAudio, which keeps a
 * stack of the audios in progress because modifiers and sets call back into it.
 */
#include "sound/audio_library.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/strings/narrow_text.h"
#include "sound/sound_list.h"

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    const std::string_view end = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (FoldToLower(end[i]) != FoldToLower(suffix[i]))
            return false;
    }
    return true;
}

// The name less the text from the last "." of its file-name part.
std::string WithoutLastExtension(std::string_view name) {
    // A dot before the last separator belongs to a folder: in "v1.2/Click" the dot is at 2 and the
    // separator at 4, so the name stays whole.
    const std::size_t part = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || (part != std::string_view::npos && dot < part))
        return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string WithoutSoundExtension(std::string_view name) {
    for (std::string_view extension : {".ogg", ".wav"}) {
        if (EndsWithNoCase(name, extension))
            name.remove_suffix(extension.size());
    }
    return std::string(name);
}

// The audios playing now, innermost last: one that is reached again is refused, so that audios
// referring to each other end instead of recursing for ever.
std::vector<const CAudio*>& PlayingAudios() {
    static std::vector<const CAudio*> playing;
    return playing;
}

}  // namespace

AudioLibrary::AudioLibrary() : ObjectLibraryOf<CAudio>("Audio.txt") {}

AudioLibrary& GetAudioLibrary() {
    static AudioLibrary library;
    return library;
}

void AudioLibrary::Init(const char* listName, const char* folder) {
    SetPendingFolder(listName, folder, 0);
    AddSoundFileAudios();
}

void AudioLibrary::AddSoundFileAudios() {
    SoundList& sounds = GetSoundList();
    for (std::uint32_t i = 0; i < sounds.GetCount(); ++i) {
        const std::string name = WithoutSoundExtension(sounds.GetName(i));
        // Find also sees the audios added by earlier rounds, so of "Click.ogg" and "Click.wav"
        // only the first listed gets an audio.
        if (Find(name.c_str()) != kNotFound)
            continue;
        auto audio = std::make_unique<CAudioSound>();
        audio->SetSound(i);
        (void)AddLoadedItem(std::move(audio), name.c_str());
    }
}

int AudioLibrary::Find(const char* name, int hint) const {
    if (name == nullptr)
        return kNotFound;
    // The qualified call reaches the base search; an unqualified one would come back to this
    // override.
    return CObjectLibrary::Find(WithoutLastExtension(name).c_str(), hint);
}

void AudioLibrary::PlayAudio(std::uint32_t index, const AudioPlayParams* params) {
    if (index >= GetCount())
        return;
    CAudio* audio = GetByIndex(index);
    if (audio == nullptr)
        return;
    std::vector<const CAudio*>& playing = PlayingAudios();
    // When a set plays a modifier that plays the set again, the stack holds both and the second
    // request for the set ends here. Plays that follow one another are not refused, as each leaves
    // the stack when it ends.
    if (std::find(playing.begin(), playing.end(), audio) != playing.end())
        return;
    playing.push_back(audio);
    audio->Play(params);
    playing.pop_back();
}

void AudioLibrary::PlayAudioByName(const char* name, const AudioPlayParams* params) {
    const int index = Find(name);
    if (index != kNotFound)
        PlayAudio(static_cast<std::uint32_t>(index), params);
}

void AudioLibrary::PlayAudioDefault(std::uint32_t index) {
    const AudioPlayParams params;
    PlayAudio(index, &params);
}
