#include "frames/filters/frame_redraw.h"

#include "frames/frame.h"
#include "pixels/normal_blit_type.h"

void RedrawFrame(const CFrameInterface& source, std::uint32_t bitsPerPixel, CFrame& out) {
    out.Free();
    out.Create(source.GetWidth(), source.GetHeight(), bitsPerPixel);
    if (out.GetPixels() != nullptr)
        out.BlitAt(source, -source.GetOriginX(), -source.GetOriginY(), NormalBlitType);
    out.SetOrigin(source.GetOriginX(), source.GetOriginY());
}

void RedrawFrameInPlace(CFrame& frame, std::uint32_t bitsPerPixel) {
    CFrame redrawn;
    RedrawFrame(frame, bitsPerPixel, redrawn);
    frame.CopyFrom(redrawn);
}

CFrame* AsFrame(CFrameInterface& frame) {
    return frame.IsKindOf(CFrame::SGetClassInfo()) ? static_cast<CFrame*>(&frame) : nullptr;
}

const CFrame* AsFrame(const CFrameInterface& frame) {
    return frame.IsKindOf(CFrame::SGetClassInfo()) ? static_cast<const CFrame*>(&frame) : nullptr;
}
