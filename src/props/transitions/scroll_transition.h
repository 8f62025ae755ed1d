#pragma once
// CABScrollTransition: frame A slides out of the picture while frame B slides in behind it, in
// one of four directions, starting and stopping smoothly. Every Draw repaints the destination.

#include "objects/properties/list_item_property.h"
#include "props/transitions/ab_transition.h"

class VirtualArray;

// The directions of "Scroll Direction", in the order files name them.
enum class ScrollDirection : ListIndex { kRight = 0, kLeft = 1, kUp = 2, kDown = 3 };
VirtualArray& GetScrollDirectionList();

class CABScrollTransition : public CABTransition {
    PARVEL_CLASS(CABScrollTransition, CABTransition);

public:
    void Update(float dt) override;
    bool IsDone() const override { return m_Time >= m_TimeToScroll; }
    void Draw(CFrameInterface& destination) override;
    void Restart() override;

    // How far the slide has gone, eased at both ends: 0 at the start, 1 at the end (and at once
    // when the slide takes no time).
    float GetProgress() const;

    void SetDirection(ScrollDirection direction) {
        m_Direction = static_cast<ListIndex>(direction);
    }
    void SetTimeToScroll(float seconds) { m_TimeToScroll = seconds; }

private:
    ListIndex m_Direction = 0;
    float m_TimeToScroll = 2.0f;
    float m_Time = 0;
    ListIndex m_StartSound = 0;
    ListIndex m_FinishSound = 0;
    bool m_FinishPlayed = false;
};
