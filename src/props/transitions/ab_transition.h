#pragma once
// CABTransition: the board transitions, which turn one picture (frame A) into another (frame B)
// over a number of frames, drawing the in-between picture into a destination each frame. The
// caller owns all three frames (equal sizes, 32 bits) and keeps A and B alive while the
// transition runs; a transition frees only the working frames it made itself.
//
// Protocol: Start(A, B); then every frame Update(dt) while IsDone() is false, and Draw(dest).
// Some members repaint only what changes, so the destination must show frame A at the start.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CFrame;
class CFrameInterface;

class CABTransition : public CObject {
    PARVEL_CLASS(CABTransition, CObject);

public:
    virtual void Update(float dt) = 0;
    virtual bool IsDone() const = 0;
    virtual void Draw(CFrameInterface& destination) = 0;
    // Back to the beginning; members that keep working frames rebuild them from A and B.
    virtual void Restart() {}
    // Frees the working frames and maps of a finished run, which a transition kept in a style
    // sheet would otherwise hold for the rest of the program; the next Start builds them again.
    virtual void ReleaseWorkingMemory() {}
    // Makes, before a run is started on frames of the size, what its start would have to
    // allocate, so that the start finds it made; true when it made something this call (a
    // caller spreading such work over passes calls again later), false when nothing is left.
    virtual bool MakeWorkingMemoryAhead(std::uint32_t /*width*/, std::uint32_t /*height*/) {
        return false;
    }
    // True when Draw changes the destination only through its drawing operations, so that a
    // destination that marks what is drawn into it knows what each Draw changed. False, the
    // default, and a caller takes the whole picture as changed by every Draw.
    virtual bool MarksWhatItChanges() const { return false; }

    // Stores the frames (A first) and restarts. Exchange them to run the transition backwards.
    void Start(const CFrame* frameA, const CFrame* frameB);

    const CFrame* GetFrameA() const { return m_FrameA; }
    const CFrame* GetFrameB() const { return m_FrameB; }

protected:
    const CFrame* m_FrameA = nullptr;
    const CFrame* m_FrameB = nullptr;
};

// Draws a frame over the destination at the origin through "Transparent Mask" at an alpha, and
// sets that shared blend mode's alpha back to opaque at once, since every later user shares it.
void BlitWithMaskAlpha(CFrameInterface& destination, const CFrameInterface& source, float alpha);

// Plays an entry of the audio library at its recorded pitch and volume; entry 0 means no sound.
void PlayTransitionSound(ListIndex audio);
