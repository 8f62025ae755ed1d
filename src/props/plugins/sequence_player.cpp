/*
 * Plays a sequence by moving a fractional frame position forward with time, counting passes, and
 * turning that position into a frame when drawing. Playing sets the sequence, flags, play count
 * and position together; updates then advance the position and tell the prop when the last pass
 * ends. Drawing changes none of this state, so it may happen any number of times between updates.
 * The free functions at the end find or create the prop's player and pass the call on to it.
 */
#include "props/plugins/sequence_player.h"

#include <cmath>
#include <string>

#include "foundation/math/random.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registration.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"

PARVEL_REGISTER(CSequencePlayer, 1.0f) {}

namespace {

// Degrees in a radian, as a float.
constexpr float kDegreesPerRadian = 57.295776f;
// The transformed blit's mirror options.
constexpr uint32_t kBlitMirrorX = 4;
constexpr uint32_t kBlitMirrorY = 8;

const ObjectProperty* SequencePlayerProperty = nullptr;

CSequence* LibrarySequence(uint32_t index) {
    return static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(index));
}

uint32_t LibraryIndexOfName(std::string_view name) {
    // A string_view need not end in a null character, which the library's search by C string
    // needs, so the name is copied first.
    const std::string text(name);
    const int index = GetSequenceLibrary().Find(text.c_str());
    return index < 0 ? 0 : static_cast<uint32_t>(index);
}

}  // namespace

// The prop can be told more than once for one play, because later updates go on adding to the
// position after the end.
void CSequencePlayer::Update(CProp& prop, float dt) {
    if (Advance(dt))
        prop.OnSequenceFinished(true);
}

bool CSequencePlayer::Advance(float dt) {
    // A stopped or cleared player reports no end, so the prop is not told that its sequence has
    // finished.
    if (m_Sequence == nullptr || (m_Flags & kStopped) != 0)
        return false;
    const uint32_t count = m_Sequence->GetFrameCount();
    // The position counts frames, not seconds: at 12 frames per second a dt of 0.25 adds 3.
    m_Position += m_Sequence->GetFramesPerSecond() * dt;
    // Rounding to the nearest, halves to even: the frame after the last is reached half a frame
    // early, so that the last frame shows as long as the others.
    const float nearest = std::nearbyint(m_Position);
    if (nearest >= 0 && nearest < static_cast<float>(count))
        return false;
    ++m_Passes;
    // While passes remain, a position beyond the count keeps its overshoot: with 10 frames, 10.3
    // becomes 0.3, so no time is lost at the wrap. A play count of 0 acts like 1, since the pass
    // is counted before this test.
    if (m_Passes < m_PlayCount) {
        // A sequence without frames has nothing to wrap into: it starts again at 0.
        if (count == 0)
            m_Position = 0;
        else if (m_Position >= static_cast<float>(count))
            m_Position = std::fmod(m_Position, static_cast<float>(count));
        return false;
    }
    // Without frames the last frame is the first, so that the end is not sought again below 0.
    m_Position = count > 0 ? static_cast<float>(count - 1) : 0.0f;
    return true;
}

void CSequencePlayer::Draw(CProp& prop, const FloatPoint* offset) {
    CFrame* frame = GetCurrentFrame();
    if (frame == nullptr)
        return;
    FloatPoint point;
    prop.GetCurrentPosition(point);
    if (offset != nullptr) {
        point.x += offset->x;
        point.y += offset->y;
    }
    // The player's flags cannot be passed on as they are, because the bits differ: 4 means
    // vertical mirroring in the player but horizontal mirroring in the blit.
    uint32_t blitOptions = 0;
    if ((m_Flags & kMirrorX) != 0)
        blitOptions |= kBlitMirrorX;
    if ((m_Flags & kMirrorY) != 0)
        blitOptions |= kBlitMirrorY;
    prop.BlitSequenceFrame(m_SequenceIndex, frame, point.x, point.y, m_Angle, 1.0f, m_Color,
                           blitOptions);
}

void CSequencePlayer::Play(uint32_t sequenceIndex, uint32_t playCount, uint32_t flags) {
    PlaySequence(LibrarySequence(sequenceIndex), sequenceIndex, playCount, flags);
}

// All flags are replaced, so playing also wakes a stopped player. Angle and colour are left alone
// and carry over to the new sequence.
void CSequencePlayer::PlaySequence(CSequence* sequence, uint32_t sequenceIndex, uint32_t playCount,
                                   uint32_t flags) {
    m_PlayCount = playCount;
    m_Passes = 0;
    m_SequenceIndex = sequenceIndex;
    m_Sequence = sequence;
    m_Flags = flags;
    m_Position = 0;
    // The first pass then covers only the frames from the random one to the end.
    if ((flags & kRandomStart) != 0 && sequence != nullptr)
        m_Position = static_cast<float>(GetRandom().Below(sequence->GetFrameCount()));
}

void CSequencePlayer::Change(uint32_t sequenceIndex, uint32_t playCount, uint32_t flags) {
    // Cleared before the comparison, so that the sequence already held goes on from where it
    // stopped. In that case the play count and the other flags passed in are ignored.
    m_Flags &= ~static_cast<uint32_t>(kStopped);
    if (sequenceIndex != m_SequenceIndex)
        Play(sequenceIndex, playCount, flags);
}

uint32_t CSequencePlayer::GetCurrentFrameIndex() const {
    if (m_Sequence == nullptr)
        return 0;
    // The fraction is cut off, so position 3.7 shows frame 3. Played backwards with 10 frames, it
    // shows 10 - 3 - 1 = 6.
    const auto whole = static_cast<uint32_t>(std::floor(m_Position));
    if ((m_Flags & kBackwards) != 0)
        return m_Sequence->GetFrameCount() - whole - 1;
    return whole;
}

CFrame* CSequencePlayer::GetCurrentFrame() const {
    return m_Sequence == nullptr ? nullptr : m_Sequence->GetFrame(GetCurrentFrameIndex());
}

// The index is used as given; kBackwards does not turn it round here.
CFrame* CSequencePlayer::GetFrame(uint32_t frameIndex) const {
    return m_Sequence == nullptr ? nullptr : m_Sequence->GetFrame(frameIndex);
}

// Kept in degrees, the form in which Draw hands it to the blit: 1.5708 radians become about 90.
void CSequencePlayer::SetAngleRadians(float radians) {
    m_Angle = radians * kDegreesPerRadian;
}

const ObjectProperty& GetSequencePlayerProperty() {
    return AdoptPluginProperty(SequencePlayerProperty, "Sequence Player",
                               CSequencePlayer::SGetClassInfo());
}

void RegisterSequencePlayerProperty() {
    AttachPropPluginProperty(GetSequencePlayerProperty());
}

// Does not create a player, so the update and draw hooks can ask every prop without adding one.
CSequencePlayer* FindPropSequencePlayer(const CProp& prop) {
    return static_cast<CSequencePlayer*>(GetSequencePlayerProperty().GetDynamicObject(prop));
}

CSequencePlayer& GetPropSequencePlayer(CProp& prop) {
    if (CSequencePlayer* player = FindPropSequencePlayer(prop))
        return *player;
    auto created = std::make_unique<CSequencePlayer>();
    CSequencePlayer& player = *created;
    GetSequencePlayerProperty().SetDynamicObject(prop, std::move(created));
    return player;
}

void PlayPropSequence(CProp& prop, uint32_t sequenceIndex, uint32_t playCount, uint32_t flags) {
    GetPropSequencePlayer(prop).Play(sequenceIndex, playCount, flags);
}

void PlayPropSequenceByName(CProp& prop, std::string_view name, uint32_t playCount,
                            uint32_t flags) {
    GetPropSequencePlayer(prop).Play(LibraryIndexOfName(name), playCount, flags);
}

void ChangePropSequence(CProp& prop, uint32_t sequenceIndex, uint32_t playCount, uint32_t flags) {
    GetPropSequencePlayer(prop).Change(sequenceIndex, playCount, flags);
}

void ChangePropSequenceByName(CProp& prop, std::string_view name, uint32_t playCount,
                              uint32_t flags) {
    GetPropSequencePlayer(prop).Change(LibraryIndexOfName(name), playCount, flags);
}

void StopPropSequence(CProp& prop) {
    GetPropSequencePlayer(prop).Stop();
}

void ClearPropSequence(CProp& prop) {
    GetPropSequencePlayer(prop).Clear();
}

// Tells which sequence is held, not whether it moves: a stopped player, or one past its last pass,
// still answers true.
bool IsPropSequencePlaying(CProp& prop, uint32_t sequenceIndex) {
    return GetPropSequencePlayer(prop).IsPlaying(sequenceIndex);
}

CFrame* GetPropSequenceCurrentFrame(CProp& prop) {
    return GetPropSequencePlayer(prop).GetCurrentFrame();
}

CFrame* GetPropSequenceFrame(CProp& prop, uint32_t frameIndex) {
    return GetPropSequencePlayer(prop).GetFrame(frameIndex);
}

void SetPropSequenceAngle(CProp& prop, float radians) {
    GetPropSequencePlayer(prop).SetAngleRadians(radians);
}

// Replaces the whole set, so flags that should stay must be passed again, and leaving out kStopped
// resumes the player. kRandomStart has no effect until the next play.
void SetPropSequenceFlags(CProp& prop, uint32_t flags) {
    GetPropSequencePlayer(prop).SetFlags(flags);
}

const ColorValue& SetPropSequenceColor(CProp& prop, const ColorValue& colour) {
    CSequencePlayer& player = GetPropSequencePlayer(prop);
    player.SetColor(colour);
    // The reference points into the player, so it is valid only as long as the prop keeps that
    // player.
    return player.GetColor();
}
