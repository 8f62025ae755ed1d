#pragma once
// A decal: a frame-sequence prop that always shows the last frame of its sequence, with an
// editor aid that tints it green when it sits on whole pixels and red when it is resampled. The
// layer owns it.

#include "props/effects/frame_sequence_prop.h"

class CPropDecal : public CPropFrameSequence {
    PARVEL_CLASS(CPropDecal, CPropFrameSequence);

public:
    // The editing tool under which decals show their alignment.
    static constexpr int kAlignmentTool = 3;

    CPropDecal();

    void GetCurrentPosition(FPoint& out) const override;
    void Update(float dt) override;
    void DrawEditor() override;

    void SetOffset(const FPoint& offset) { m_Offset = offset; }

private:
    FPoint m_Offset;
};
