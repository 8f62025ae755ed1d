#include "frames/filters/frame_redraw.h"

#include "frames/frame.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_format.h"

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
    // The redrawn image moves in whole rather than being copied into a second fresh block; the
    // frame keeps its own flags but for the depth and storage, and its palette, as a copy would.
    constexpr std::uint32_t kImageFlags = kPixelDepthMask | kPixelCompressedMask;
    const std::uint32_t kept = frame.GetFlags() & ~kImageFlags;
    frame.TakeImageFrom(redrawn);
    frame.SetFlags((frame.GetFlags() & kImageFlags) | kept);
}

CFrame* AsFrame(CFrameInterface& frame) {
    return frame.IsKindOf(CFrame::SGetClassInfo()) ? static_cast<CFrame*>(&frame) : nullptr;
}

const CFrame* AsFrame(const CFrameInterface& frame) {
    return frame.IsKindOf(CFrame::SGetClassInfo()) ? static_cast<const CFrame*>(&frame) : nullptr;
}
