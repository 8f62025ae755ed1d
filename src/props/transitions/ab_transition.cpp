#include "props/transitions/ab_transition.h"

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type.h"
#include "pixels/transparent_mask_blit_type.h"
#include "sound/audio_library.h"

PARVEL_REGISTER(CABTransition, 0.0f) {
    r.Abstract();
}

void CABTransition::Start(const CFrame* frameA, const CFrame* frameB) {
    m_FrameA = frameA;
    m_FrameB = frameB;
    Restart();
}

void BlitWithMaskAlpha(CFrameInterface& destination, const CFrameInterface& source, float alpha) {
    TransparentMaskBlitType.SetAlpha(alpha);
    destination.BlitAt(source, 0, 0, TransparentMaskBlitType);
    TransparentMaskBlitType.SetAlpha(CBlitType::kOpaqueAlpha);
}

void PlayTransitionSound(ListIndex audio) {
    if (audio == 0 || audio == kNoItem)
        return;
    const AudioPlayParams recorded{};
    GetAudioLibrary().PlayAudio(audio, &recorded);
}
