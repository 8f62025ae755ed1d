/*
 * Plays one audio out of a stored list per call, chosen by a running position or by a random draw.
 * A series keeps its position between plays and calls OnSeriesStart whenever it is about to play
 * position 0, which is where the shuffled set reorders the list. The picks go through the
 * library's PlayAudio, so a set that reaches itself again falls silent there.
 */
#include "sound/audio_sets.h"

#include <utility>

#include "objects/properties/unit_conversion.h"
#include "sound/audio_library.h"

namespace {

// The element of an audio set: one audio of the library, by name.
std::unique_ptr<Property> MakeAudioElement() {
    return std::make_unique<ListItemProperty>("Audio", 0, ListSource(GetAudioLibrary),
                                              Property::Visibility::kShown, nullptr, nullptr,
                                              false);
}

}  // namespace

Random& GetAudioShuffleRandom() {
    // Separate from GetRandom, so shuffling uses up no draws of the global generator.
    static Random random;
    return random;
}

PARVEL_REGISTER(CAudioSet, 0.0f) {
    r.Abstract();
    ArrayProperty& set =
        r.Array<&Self::m_AudioIndexSet>("Audio Set", MakeAudioElement()).AlsoKnownAs("Random List");
    set.SetMemberName("m_AudioIndexSet");
}

void CAudioSet::SetAudios(std::span<const ListIndex> audios) {
    // This text must match the name registered above, as the result is used at once as the array's
    // descriptor. The array is sized through it before the entries are written.
    const Property* descriptor = GetClass()->FindProperty("Audio Set");
    const auto& array = static_cast<const ArrayProperty&>(*descriptor);
    array.SetCount(this, static_cast<uint32_t>(audios.size()));
    for (std::uint32_t i = 0; i < audios.size(); ++i)
        m_AudioIndexSet[i] = audios[i];
}

PARVEL_REGISTER(CAudioSeriesFromSet, 0.0f) {
    r.Category("Set");
    r.Description(
        "Play a different audio each time this audio is executed.  The audio are played in "
        "sequential order.");
    r.Enum<&Self::m_NextIndex>("Debug/Next Set Index").Units("0 Based");
}

void CAudioSeriesFromSet::OnSeriesStart() {}

void CAudioSeriesFromSet::Play(const AudioPlayParams* params) {
    PropertyArray<ListIndex>& set = AudioSet();
    if (set.IsEmpty())
        return;
    // The position can lie past the end after a full pass, a shorter new list or SetNextIndex.
    // Wrapping before the test for 0 makes the wrap begin a new pass: with 3 entries the positions
    // run 0, 1, 2, then 3 becomes 0.
    if (m_NextIndex >= set.Count())
        m_NextIndex = 0;
    if (m_NextIndex == 0)
        OnSeriesStart();
    // Read only after OnSeriesStart, which may have moved the entries.
    const ListIndex audio = set[m_NextIndex];
    if (audio != 0)
        GetAudioLibrary().PlayAudio(audio, params);
    ++m_NextIndex;
}

PARVEL_REGISTER(CAudioShuffledFromSet, 0.0f) {
    r.Category("Set");
    r.Description(
        "Play a different audio each time this audio is played.  The audio are done in RANDOM "
        "order.  An audio is never played twice in a row and no audio is played a second time "
        "until all the audio have been played at least once.  This does not pick any audio at "
        "random.  Instead it does each audio in a random order.");
}

void CAudioShuffledFromSet::OnSeriesStart() {
    PropertyArray<ListIndex>& set = AudioSet();
    // Swapping never loses or doubles an entry, so a pass still plays each one once. The next pass
    // shuffles on from this order.
    for (std::uint32_t i = 0; i < set.Count(); ++i)
        std::swap(set[i], set[GetAudioShuffleRandom().Below(set.Count())]);
}

PARVEL_REGISTER(CAudioRandomFromSet, 0.0f) {
    r.Category("Set");
    r.Description(
        "Pick which audio to play at random.  Each time this audio is played it randomly decides "
        "with audio to play next.  It is posable for onc audio to be play twice in a row or more "
        "and another audio to never play.");
}

void CAudioRandomFromSet::Play(const AudioPlayParams* params) {
    const PropertyArray<ListIndex>& set = GetAudioSet();
    if (set.IsEmpty())
        return;
    // Both ends can be drawn, hence the less 1: 4 entries give 0 to 3. An empty set has no such
    // range and has already returned.
    const auto i = GetRandom().Range(0, static_cast<std::int32_t>(set.Count()) - 1);
    GetAudioLibrary().PlayAudio(set[static_cast<std::uint32_t>(i)], params);
}
