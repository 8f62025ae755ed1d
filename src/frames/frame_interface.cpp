#include "frames/frame_interface.h"

#include <algorithm>
#include <vector>

#include "frames/rect_clipping.h"
#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CFrameInterface, 2.0f) {
    r.Abstract();
}

void CFrameInterface::BlitAt(const CFrameInterface& source, std::int32_t x, std::int32_t y,
                             const CBlitType& blitType) {
    IRect sourceRect = source.GetRect();
    IRect destination = {sourceRect.left + x, sourceRect.top + y, sourceRect.right + x,
                         sourceRect.bottom + y};
    Blit(source, sourceRect, destination, blitType);
}

void CFrameInterface::BlitAtClipped(const CFrameInterface& source, std::int32_t x, std::int32_t y,
                                    const IRect& clip, const CBlitType& blitType) {
    IRect sourceRect = source.GetRect();
    IRect destination = {sourceRect.left + x, sourceRect.top + y, sourceRect.right + x,
                         sourceRect.bottom + y};
    if (!ClipBlitRects(clip, sourceRect, destination))
        return;
    Blit(source, sourceRect, destination, blitType);
}

void CFrameInterface::FillRectLTRB(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom, ColorValue colour) {
    FillRect({left, top, right, bottom}, colour);
}

void CFrameInterface::ClearRectLTRB(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom) {
    ClearRect({left, top, right, bottom});
}

void CFrameInterface::ApplyRemapTableToRect(std::int32_t left, std::int32_t top, std::int32_t right,
                                            std::int32_t bottom, const Palette& table) {
    if (left <= right && top <= bottom)
        ApplyRemapTable({left, top, right, bottom}, table);
}

void CFrameInterface::DrawRectOutline(const IRect& rect, ColorValue colour) {
    const IRect r = NormalizedRect(rect);
    FillRect({r.left, r.top, r.right, r.top + 1}, colour);
    FillRect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    FillRect({r.left, r.top, r.left + 1, r.bottom}, colour);
    FillRect({r.right - 1, r.top, r.right, r.bottom}, colour);
}

void CFrameInterface::DrawRectOutlineLTRB(std::int32_t left, std::int32_t top, std::int32_t right,
                                          std::int32_t bottom, ColorValue colour) {
    DrawRectOutline({left, top, right, bottom}, colour);
}

void CFrameInterface::DrawBevelRect(const IRect& rect, ColorValue topLeft, ColorValue bottomRight) {
    const auto [l, t, r, b] = rect;
    DrawLine(l, t, r - 1, t, topLeft);
    DrawLine(l, b - 1, r - 1, b - 1, bottomRight);
    DrawLine(l, t, l, b - 1, topLeft);
    DrawLine(r - 1, t, r - 1, b - 1, bottomRight);
}

void CFrameInterface::DrawSmoothLineBetween(FloatPoint a, FloatPoint b, ColorValue colour,
                                            float width) {
    DrawSmoothLine(a.x, a.y, b.x, b.y, colour, width);
}

void CFrameInterface::DrawSmoothLineBetweenPoints(const FloatPoint& a, const FloatPoint& b,
                                                  ColorValue colour, float width) {
    DrawSmoothLine(a.x, a.y, b.x, b.y, colour, width);
}

namespace {

std::vector<const CBlitType*>& WrappingBlitTypes() {
    static std::vector<const CBlitType*> types;
    return types;
}

}  // namespace

void RegisterWrappingBlitType(const CBlitType& blitType) {
    if (!IsWrappingBlitType(blitType))
        WrappingBlitTypes().push_back(&blitType);
}

bool IsWrappingBlitType(const CBlitType& blitType) {
    const auto& types = WrappingBlitTypes();
    return std::find(types.begin(), types.end(), &blitType) != types.end();
}
