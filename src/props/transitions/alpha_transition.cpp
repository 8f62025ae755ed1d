#include "props/transitions/alpha_transition.h"

#include <algorithm>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"

PARVEL_REGISTER(CABAlphaTransition, 0.0f) {
    r.Float<&Self::m_TimeToFade>("Time to Fade").Default(1.25f).Range(0, 10).Step(0.1f);
}

float CABAlphaTransition::GetAlpha() const {
    if (m_TimeToFade > 0)
        return std::clamp(m_Time / m_TimeToFade, 0.0f, 1.0f);
    return 1.0f;
}

void CABAlphaTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    destination.BlitAt(*m_FrameA, 0, 0, NormalBlitType);
    BlitWithMaskAlpha(destination, *m_FrameB, GetAlpha());
}
