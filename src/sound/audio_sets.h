#pragma once

// Audios that hold a list of audios of the library and play one of them each time: in order, in
// a shuffled order (each once per pass), or at random. In a series an entry of the library's
// first index (no audio) takes its turn silently; a random pick plays it.

#include "foundation/math/random.h"
#include "objects/properties/array_property.h"
#include "sound/audio.h"

class CAudioSet : public CAudio {
    PARVEL_CLASS(CAudioSet, CAudio);

public:
    [[nodiscard]] const PropertyArray<ListIndex>& GetAudioSet() const { return m_AudioIndexSet; }
    // Replaces the set's audios.
    void SetAudios(std::span<const ListIndex> audios);

protected:
    PropertyArray<ListIndex>& AudioSet() { return m_AudioIndexSet; }

private:
    PropertyArray<ListIndex> m_AudioIndexSet;
};

class CAudioSeriesFromSet : public CAudioSet {
    PARVEL_CLASS(CAudioSeriesFromSet, CAudioSet);

public:
    void Play(const AudioPlayParams* params) override;
    // Called as each pass through the set begins.
    virtual void OnSeriesStart();
    [[nodiscard]] std::uint32_t GetNextIndex() const { return m_NextIndex; }
    void SetNextIndex(std::uint32_t index) { m_NextIndex = index; }

private:
    std::uint32_t m_NextIndex = 0;
};

class CAudioShuffledFromSet : public CAudioSeriesFromSet {
    PARVEL_CLASS(CAudioShuffledFromSet, CAudioSeriesFromSet);

public:
    // Reorders the stored set itself, once per pass.
    void OnSeriesStart() override;
};

class CAudioRandomFromSet : public CAudioSet {
    PARVEL_CLASS(CAudioRandomFromSet, CAudioSet);

public:
    void Play(const AudioPlayParams* params) override;
};

// The shuffle's own generator, seeded from the tick count.
[[nodiscard]] Random& GetAudioShuffleRandom();
