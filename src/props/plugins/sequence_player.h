#pragma once
// The sequence player: a prop plug-in that plays one animated sequence of the sequence library,
// held in the prop's dynamic property "Sequence Player" and created on first use. The prop's
// update advances it by the sequence's frame rate and the prop's draw shows its current frame,
// turned, tinted and mirrored as asked. The prop owns its player; the library owns the sequence.
// Nothing of the player is saved: a loaded prop starts without a sequence.

#include <cstdint>
#include <string_view>

#include "foundation/math/points.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"

class CFrame;
class CProp;
class CSequence;
class ObjectProperty;

class CSequencePlayer : public CObject {
    PARVEL_CLASS(CSequencePlayer, CObject);

public:
    enum Flag : uint32_t {
        kBackwards = 1,    // the frame shown is counted from the end
        kMirrorX = 2,      // mirrored horizontally when drawn
        kMirrorY = 4,      // mirrored vertically when drawn
        kRandomStart = 8,  // a play starts at a random frame
        kStopped = 16,     // updates leave the frame where it is
    };
    // A play count that never ends.
    static constexpr uint32_t kEndless = 0xFFFFFFFF;

    CSequencePlayer() = default;

    // Advances the position; at the end of the last pass tells the prop, on every update it
    // stays there.
    virtual void Update(CProp& prop, float dt);
    // Draws the current frame at the prop's position, moved by the offset when one is given.
    virtual void Draw(CProp& prop, const FloatPoint* offset);

    // The work of Update without the prop: true when the last pass has ended.
    [[nodiscard]] bool Advance(float dt);
    // Plays the sequence of that library index (past the end: the first) from its start, or from
    // a random frame with kRandomStart.
    void Play(uint32_t sequenceIndex, uint32_t playCount, uint32_t flags);
    // Plays a given sequence, which the caller keeps alive (the library's, or a test's).
    void PlaySequence(CSequence* sequence, uint32_t sequenceIndex, uint32_t playCount,
                      uint32_t flags);
    // Resumes; restarts only when the index differs from the one held.
    void Change(uint32_t sequenceIndex, uint32_t playCount, uint32_t flags);
    // Freezes, dropping every other flag.
    void Stop() { m_Flags = kStopped; }
    // Forgets the sequence but keeps its index.
    void Clear() { m_Sequence = nullptr; }

    bool IsPlaying(uint32_t sequenceIndex) const {
        return m_Sequence != nullptr && m_SequenceIndex == sequenceIndex;
    }
    // The frame Draw would show, or null.
    CFrame* GetCurrentFrame() const;
    CFrame* GetFrame(uint32_t frameIndex) const;
    // The slot Draw would show; 0 without a sequence.
    uint32_t GetCurrentFrameIndex() const;

    CSequence* GetSequence() const { return m_Sequence; }
    uint32_t GetSequenceIndex() const { return m_SequenceIndex; }
    float GetPosition() const { return m_Position; }
    uint32_t GetPasses() const { return m_Passes; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    float GetAngle() const { return m_Angle; }
    void SetAngleRadians(float radians);
    const ColorValue& GetColor() const { return m_Color; }
    void SetColor(const ColorValue& colour) { m_Color = colour; }

private:
    float m_Position = 0;
    uint32_t m_SequenceIndex = 0;
    CSequence* m_Sequence = nullptr;
    uint32_t m_PlayCount = 0;
    uint32_t m_Passes = 0;
    uint32_t m_Flags = 0;
    float m_Angle = 0;
    ColorValue m_Color{255, 255, 255, 255};
};

// The descriptor of "Sequence Player", created on first use.
const ObjectProperty& GetSequencePlayerProperty();
// Attaches "Sequence Player" to CProp and its subclasses; twice does nothing.
void RegisterSequencePlayerProperty();

// The functions through which buttons, props and scripts drive a prop's player. All but
// FindPropSequencePlayer create the player when the prop has none.
CSequencePlayer* FindPropSequencePlayer(const CProp& prop);
CSequencePlayer& GetPropSequencePlayer(CProp& prop);
void PlayPropSequence(CProp& prop, uint32_t sequenceIndex, uint32_t playCount, uint32_t flags);
// An unknown name plays the library's first sequence.
void PlayPropSequenceByName(CProp& prop, std::string_view name, uint32_t playCount, uint32_t flags);
void ChangePropSequence(CProp& prop, uint32_t sequenceIndex, uint32_t playCount, uint32_t flags);
void ChangePropSequenceByName(CProp& prop, std::string_view name, uint32_t playCount,
                              uint32_t flags);
void StopPropSequence(CProp& prop);
void ClearPropSequence(CProp& prop);
bool IsPropSequencePlaying(CProp& prop, uint32_t sequenceIndex);
CFrame* GetPropSequenceCurrentFrame(CProp& prop);
CFrame* GetPropSequenceFrame(CProp& prop, uint32_t frameIndex);
void SetPropSequenceAngle(CProp& prop, float radians);
void SetPropSequenceFlags(CProp& prop, uint32_t flags);
const ColorValue& SetPropSequenceColor(CProp& prop, const ColorValue& colour);
