#pragma once
// The falcon props' library references: 0 stands for none, so nothing is played or drawn for it.

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/list_item_property.h"
#include "sound/audio_library.h"

inline void PlayFalconSound(ListIndex sound) {
    if (sound != 0)
        GetAudioLibrary().PlayAudio(sound, nullptr);
}

inline const CSequence* FindFalconSequence(ListIndex sequence) {
    return sequence != 0 ? static_cast<const CSequence*>(GetSequenceLibrary().GetByIndex(sequence))
                         : nullptr;
}
