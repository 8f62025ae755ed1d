#pragma once
// CABAlphaTransition: the plainest board transition, a cross-fade from frame A to frame B over
// "Time to Fade" seconds. Every Draw repaints the whole destination.

#include "props/transitions/ab_transition.h"

class CABAlphaTransition : public CABTransition {
    PARVEL_CLASS(CABAlphaTransition, CABTransition);

public:
    void Update(float dt) override { m_Time += dt; }
    bool IsDone() const override { return m_Time >= m_TimeToFade; }
    void Draw(CFrameInterface& destination) override;
    void Restart() override { m_Time = 0; }

    // The share of frame B, in [0, 1]; 1 when the fade takes no time.
    float GetAlpha() const;
    void SetTimeToFade(float seconds) { m_TimeToFade = seconds; }

private:
    float m_Time = 0;
    float m_TimeToFade = 1.25f;
};
