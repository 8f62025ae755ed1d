/*
 * Forwards frame operations to a target frame and, in the derived proxies, clips or moves their
 * coordinates first. CProxyFrame is the plain pass-through that the others call once they have
 * adjusted the arguments, so it is also where a missing target is handled.
 * COffsetClippedProxyFrame holds one offset and one clipped proxy and sends its drawing through
 * them in that order, so the clip works in the target's coordinates. Rectangles are half-open:
 * right and bottom lie just outside. Renderables are adjusted in place for the length of a call
 * and then restored.
 */
#include "frames/proxies/proxy_frame.h"

#include "frames/rect_clipping.h"
#include "frames/renderable_object.h"
#include "objects/reflection/class_registration.h"

namespace {

// The bytes a proxy adds to its target: the target pointer's worth.
constexpr std::uint32_t kProxyOwnUsage = 4;

// Answers 0 for an empty or reversed span, as the unsigned result would otherwise wrap: from 10 to
// 4 gives 0, not 4294967290.
std::uint32_t SideOf(std::int32_t from, std::int32_t to) {
    return to > from ? static_cast<std::uint32_t>(to - from) : 0;
}

// Lets the integer clip be used on float lines. Coordinates up to 16777216 either way convert
// exactly.
FloatRect AsFloat(const IRect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top),
            static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
}

// The rectangle cut to the clip; false when nothing is left (also for a reversed rectangle).
bool CutToClip(const IRect& clip, const IRect& rect, IRect& out) {
    return IntersectRects(out, rect, clip);
}

}  // namespace

// --- CProxyFrame: everything goes to the target unchanged ----------------------------------------

std::uint32_t CProxyFrame::GetMemoryUsage() const {
    // Includes the target's own usage, so a target of 1000 bytes reports 1004 through one proxy
    // and 1008 through two. Adding a proxy's figure to its target's counts the pixels twice.
    return (m_Target ? m_Target->GetMemoryUsage() : 0) + kProxyOwnUsage;
}

bool CProxyFrame::Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
                       const CBlitType& blitType) {
    // Without a target the answer is false and both rectangles stay as they were.
    return m_Target && m_Target->Blit(source, sourceRect, destinationRect, blitType);
}

bool CProxyFrame::DrawRenderable(CRenderableObject& renderable) {
    return m_Target && m_Target->DrawRenderable(renderable);
}

void CProxyFrame::ClearRect(const IRect& rect) {
    if (m_Target)
        m_Target->ClearRect(rect);
}

void CProxyFrame::Clear() {
    if (m_Target)
        m_Target->Clear();
}

void CProxyFrame::Fill(ColorValue colour) {
    if (m_Target)
        m_Target->Fill(colour);
}

void CProxyFrame::FillBytes(std::uint8_t value) {
    if (m_Target)
        m_Target->FillBytes(value);
}

void CProxyFrame::FillRect(const IRect& rect, ColorValue colour) {
    if (m_Target)
        m_Target->FillRect(rect, colour);
}

// This and the other queries answer 0, null or an empty rectangle without a target, so a proxy can
// be asked about its size or pixels before it is attached. Callers must be ready for null pixels
// and tables.
std::uint32_t CProxyFrame::GetFlags() const {
    return m_Target ? m_Target->GetFlags() : 0;
}

std::uint32_t CProxyFrame::GetWidth() const {
    return m_Target ? m_Target->GetWidth() : 0;
}

std::uint32_t CProxyFrame::GetHeight() const {
    return m_Target ? m_Target->GetHeight() : 0;
}

std::uint32_t CProxyFrame::GetPitch() const {
    return m_Target ? m_Target->GetPitch() : 0;
}

std::uint32_t CProxyFrame::GetBitsPerPixel() const {
    return m_Target ? m_Target->GetBitsPerPixel() : 0;
}

std::uint32_t CProxyFrame::GetBytesPerPixel() const {
    return m_Target ? m_Target->GetBytesPerPixel() : 0;
}

std::uint8_t* CProxyFrame::GetPixels() const {
    return m_Target ? m_Target->GetPixels() : nullptr;
}

std::uint8_t* CProxyFrame::GetPixelsForWrite(const IRect& rect) {
    return m_Target ? m_Target->GetPixelsForWrite(rect) : nullptr;
}

const std::uint32_t* CProxyFrame::GetRowTable() const {
    return m_Target ? m_Target->GetRowTable() : nullptr;
}

const std::uint8_t* CProxyFrame::GetBlockData(FrameBlock block) const {
    return m_Target ? m_Target->GetBlockData(block) : nullptr;
}

const std::uint32_t* CProxyFrame::GetBlockRowTable(FrameBlock block) const {
    return m_Target ? m_Target->GetBlockRowTable(block) : nullptr;
}

IRect CProxyFrame::GetRect() const {
    return m_Target ? m_Target->GetRect() : IRect{};
}

// Asks the target in turn, so a chain of proxies is followed until a target gives its own answer.
CFrameInterface* CProxyFrame::GetFrame() {
    return m_Target ? m_Target->GetFrame() : nullptr;
}

const CFrameInterface* CProxyFrame::GetFrame() const {
    return m_Target ? m_Target->GetFrame() : nullptr;
}

std::uint32_t CProxyFrame::GetWidthLog2() const {
    return m_Target ? m_Target->GetWidthLog2() : 0;
}

std::uint32_t CProxyFrame::GetHeightLog2() const {
    return m_Target ? m_Target->GetHeightLog2() : 0;
}

std::int32_t CProxyFrame::GetOriginX() const {
    return m_Target ? m_Target->GetOriginX() : 0;
}

std::int32_t CProxyFrame::GetOriginY() const {
    return m_Target ? m_Target->GetOriginY() : 0;
}

void CProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           ColorValue colour) {
    if (m_Target)
        m_Target->DrawLine(x1, y1, x2, y2, colour);
}

void CProxyFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                 float width) {
    if (m_Target)
        m_Target->DrawSmoothLine(x1, y1, x2, y2, colour, width);
}

bool CProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const {
    if (!m_Target) {
        // Gives the caller a defined colour even if it ignores the false answer.
        out.Set(0, 0, 0, 0);
        return false;
    }
    return m_Target->GetPixelColor(x, y, out);
}

// A 0 may be a real pixel value or mean that there is no target. GetPixelColor tells the two apart
// by its result.
std::uint32_t CProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const {
    return m_Target ? m_Target->GetPixel(x, y) : 0;
}

void CProxyFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    if (m_Target)
        m_Target->SetPixel(x, y, colour);
}

bool CProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const {
    return m_Target && m_Target->IsPixelSet(x, y);
}

void CProxyFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    if (m_Target)
        m_Target->ApplyRemapTable(rect, table);
}

// --- CClippedProxyFrame -----------------------------------------------------------------------

CClippedProxyFrame::CClippedProxyFrame(CFrameInterface* target) {
    // The base constructor would store the target but not set the clip, so the work is left to
    // SetTarget.
    SetTarget(target);
}

// Every change of target resets the clip to the new target's whole rectangle, or to an empty one
// for null. A narrower clip therefore has to be set after the target, not before.
void CClippedProxyFrame::SetTarget(CFrameInterface* target) {
    m_ClipRect = target ? target->GetRect() : IRect{};
    CProxyFrame::SetTarget(target);
}

// The left and top edges are inside, the right and bottom ones outside: for a clip from 0 to 10, 9
// passes and 10 does not. An empty or reversed clip contains no pixel.
bool CClippedProxyFrame::IsInside(std::int32_t x, std::int32_t y) const {
    return x >= m_ClipRect.left && x < m_ClipRect.right && y >= m_ClipRect.top &&
           y < m_ClipRect.bottom;
}

bool CClippedProxyFrame::Blit(const CFrameInterface& source, IRect& sourceRect,
                              IRect& destinationRect, const CBlitType& blitType) {
    // Source and destination are clipped together so that they keep matching. They are the
    // caller's own rectangles, so a cut made here is visible to the caller afterwards.
    if (!ClipBlitRects(m_ClipRect, sourceRect, destinationRect))
        return false;
    return CProxyFrame::Blit(source, sourceRect, destinationRect, blitType);
}

// A renderable draws itself from its own fields, so the clip is handed over through them and the
// old values are put back after the draw. With this clip from 0 to 100 and the renderable's own
// from 50 to 150, it draws from 50 to 100.
bool CClippedProxyFrame::DrawRenderable(CRenderableObject& renderable) {
    const IRect savedClip = renderable.m_ClipRect;
    const std::uint8_t savedUseClip = renderable.m_UseClipRect;
    IRect clip = m_ClipRect;
    // A renderable that clips already keeps its own limit inside ours.
    if (savedUseClip)
        IntersectRects(clip, clip, savedClip);
    renderable.m_ClipRect = clip;
    // Switched on even for a renderable that does not clip by itself, as it would otherwise ignore
    // the rectangle just set.
    renderable.m_UseClipRect = 1;
    const bool drawn = CProxyFrame::DrawRenderable(renderable);
    renderable.m_ClipRect = savedClip;
    renderable.m_UseClipRect = savedUseClip;
    return drawn;
}

void CClippedProxyFrame::ClearRect(const IRect& rect) {
    IRect cut;
    // The rectangle is not normalised first, so a reversed one clears nothing, unlike in FillRect.
    if (CutToClip(m_ClipRect, rect, cut))
        CProxyFrame::ClearRect(cut);
}

void CClippedProxyFrame::FillRect(const IRect& rect, ColorValue colour) {
    // Fills normalise reversed rectangles; do so before the cut, so none escapes the clip.
    IRect cut;
    // For example (10, 10, 2, 2) becomes (2, 2, 10, 10) and is then cut like any other rectangle.
    if (CutToClip(m_ClipRect, NormalizedRect(rect), cut))
        CProxyFrame::FillRect(cut, colour);
}

void CClippedProxyFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    IRect cut;
    if (CutToClip(m_ClipRect, rect, cut))
        CProxyFrame::ApplyRemapTable(cut, table);
}

// The part of the clip that the target really covers. When they do not meet, the result is
// collapsed to zero width and height, so callers never get a reversed rectangle.
IRect CClippedProxyFrame::GetRect() const {
    IRect out;
    if (!IntersectRects(out, m_ClipRect, CProxyFrame::GetRect()))
        return {out.left, out.top, out.left, out.top};
    return out;
}

// Measures the clip alone, without the target's limits: a clip 200 wide on a target 100 wide gives
// 200 here, while GetRect spans at most 100.
std::uint32_t CClippedProxyFrame::GetWidth() const {
    return SideOf(m_ClipRect.left, m_ClipRect.right);
}

std::uint32_t CClippedProxyFrame::GetHeight() const {
    return SideOf(m_ClipRect.top, m_ClipRect.bottom);
}

void CClippedProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2, ColorValue colour) {
    // The coordinates are by-value parameters, so ClipLine can move the ends to the clip's edge
    // without the caller noticing. A line wholly outside is dropped.
    if (ClipLine(m_ClipRect, x1, y1, x2, y2))
        CProxyFrame::DrawLine(x1, y1, x2, y2, colour);
}

void CClippedProxyFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                        float width) {
    // Clips in float, so fractional ends are not rounded to whole pixels on the way.
    if (ClipLineFloat(AsFloat(m_ClipRect), x1, y1, x2, y2))
        CProxyFrame::DrawSmoothLine(x1, y1, x2, y2, colour, width);
}

void CClippedProxyFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    if (IsInside(x, y))
        CProxyFrame::SetPixel(x, y, colour);
}

// Reading outside the clip gives 0 without asking the target, even where the target has a pixel.
std::uint32_t CClippedProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const {
    return IsInside(x, y) ? CProxyFrame::GetPixel(x, y) : 0;
}

bool CClippedProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const {
    // Outside the clip, out is left as it was, so its value counts only when the answer is true.
    return IsInside(x, y) && CProxyFrame::GetPixelColor(x, y, out);
}

bool CClippedProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const {
    return IsInside(x, y) && CProxyFrame::IsPixelSet(x, y);
}

// --- COffsetProxyFrame ------------------------------------------------------------------------

IRect COffsetProxyFrame::Moved(const IRect& rect) const {
    return {rect.left - m_OffsetX, rect.top - m_OffsetY, rect.right - m_OffsetX,
            rect.bottom - m_OffsetY};
}

bool COffsetProxyFrame::Blit(const CFrameInterface& source, IRect& sourceRect,
                             IRect& destinationRect, const CBlitType& blitType) {
    // Overwrites the caller's rectangle, which is in the target's coordinates after the call. A
    // caller that wants to blit again with it must keep a copy.
    destinationRect = Moved(destinationRect);
    return CProxyFrame::Blit(source, sourceRect, destinationRect, blitType);
}

bool COffsetProxyFrame::DrawRenderable(CRenderableObject& renderable) {
    // The position is saved rather than recomputed, because subtracting and re-adding an offset in
    // float need not give back the same number.
    const float savedX = renderable.m_X;
    const float savedY = renderable.m_Y;
    const IRect savedClip = renderable.m_ClipRect;
    renderable.m_X -= static_cast<float>(m_OffsetX);
    renderable.m_Y -= static_cast<float>(m_OffsetY);
    // The renderable's clip is in this proxy's coordinates, like its position.
    if (renderable.m_UseClipRect)
        renderable.m_ClipRect = Moved(savedClip);
    const bool drawn = CProxyFrame::DrawRenderable(renderable);
    renderable.m_X = savedX;
    renderable.m_Y = savedY;
    renderable.m_ClipRect = savedClip;
    return drawn;
}

void COffsetProxyFrame::ClearRect(const IRect& rect) {
    CProxyFrame::ClearRect(Moved(rect));
}

void COffsetProxyFrame::FillRect(const IRect& rect, ColorValue colour) {
    CProxyFrame::FillRect(Moved(rect), colour);
}

void COffsetProxyFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    CProxyFrame::ApplyRemapTable(Moved(rect), table);
}

// The opposite direction to Moved: the target's area is reported in this proxy's coordinates, so
// the offset is added. Passing the result to FillRect covers the target's rectangle again.
IRect COffsetProxyFrame::GetRect() const {
    const IRect target = CProxyFrame::GetRect();
    return {target.left + m_OffsetX, target.top + m_OffsetY, target.right + m_OffsetX,
            target.bottom + m_OffsetY};
}

void COffsetProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                 ColorValue colour) {
    CProxyFrame::DrawLine(x1 - m_OffsetX, y1 - m_OffsetY, x2 - m_OffsetX, y2 - m_OffsetY, colour);
}

void COffsetProxyFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                       float width) {
    // The offset is converted once and subtracted in float, which keeps the fractional part of the
    // ends.
    const auto dx = static_cast<float>(m_OffsetX);
    const auto dy = static_cast<float>(m_OffsetY);
    CProxyFrame::DrawSmoothLine(x1 - dx, y1 - dy, x2 - dx, y2 - dy, colour, width);
}

void COffsetProxyFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    CProxyFrame::SetPixel(x - m_OffsetX, y - m_OffsetY, colour);
}

// Reads shift by the same amount as SetPixel, so a pixel is read back at the coordinates it was
// written to.
std::uint32_t COffsetProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const {
    return CProxyFrame::GetPixel(x - m_OffsetX, y - m_OffsetY);
}

bool COffsetProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const {
    return CProxyFrame::GetPixelColor(x - m_OffsetX, y - m_OffsetY, out);
}

bool COffsetProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const {
    return CProxyFrame::IsPixelSet(x - m_OffsetX, y - m_OffsetY);
}

// --- COffsetClippedProxyFrame: the inner offset proxy does the moving, the inner clipped one
// the clipping -------------------------------------------------------------------------------

COffsetClippedProxyFrame::COffsetClippedProxyFrame() {
    // Links the inner proxies before there is a target. Drawing then ends harmlessly in the
    // clipped proxy, whose target and clip are still empty.
    m_OffsetProxy.SetTarget(&m_ClippedProxy);
}

COffsetClippedProxyFrame::COffsetClippedProxyFrame(CFrameInterface* target) {
    SetTarget(target);
}

// The route is offset proxy, clipped proxy, target. The base keeps the target too, so operations
// without an override here reach it directly, neither moved nor clipped. The inner link is the
// address of this object's own member and holds only while the object stays in place. Setting a
// target also resets the clip to the target's whole rectangle.
void COffsetClippedProxyFrame::SetTarget(CFrameInterface* target) {
    m_OffsetProxy.SetTarget(&m_ClippedProxy);
    m_ClippedProxy.SetTarget(target);
    CProxyFrame::SetTarget(target);
}

// Takes the clip in this proxy's coordinates and stores it in the target's, using the offset of
// this moment. With an offset of (100, 50), (100, 50, 200, 150) is stored as (0, 0, 100, 100). The
// order is therefore target, offset, clip.
void COffsetClippedProxyFrame::SetClipRect(const IRect& clip) {
    const std::int32_t x = m_OffsetProxy.GetOffsetX();
    const std::int32_t y = m_OffsetProxy.GetOffsetY();
    m_ClippedProxy.SetClipRect({clip.left - x, clip.top - y, clip.right - x, clip.bottom - y});
}

bool COffsetClippedProxyFrame::Blit(const CFrameInterface& source, IRect& sourceRect,
                                    IRect& destinationRect, const CBlitType& blitType) {
    // The destination is moved first and then clipped, as the stored clip is in the target's
    // coordinates. The caller's rectangles carry both changes afterwards.
    return m_OffsetProxy.Blit(source, sourceRect, destinationRect, blitType);
}

bool COffsetClippedProxyFrame::DrawRenderable(CRenderableObject& renderable) {
    // Both inner proxies change the renderable and undo it in reverse order as the calls return,
    // so it comes back as it was.
    return m_OffsetProxy.DrawRenderable(renderable);
}

void COffsetClippedProxyFrame::ClearRect(const IRect& rect) {
    m_OffsetProxy.ClearRect(rect);
}

void COffsetClippedProxyFrame::FillRect(const IRect& rect, ColorValue colour) {
    m_OffsetProxy.FillRect(rect, colour);
}

void COffsetClippedProxyFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    m_OffsetProxy.ApplyRemapTable(rect, table);
}

// Undoes the conversion of SetClipRect: a stored clip of (0, 0, 100, 100) that lies on the target
// is reported as (100, 50, 200, 150) for an offset of (100, 50).
IRect COffsetClippedProxyFrame::GetRect() const {
    const IRect clip = m_ClippedProxy.GetRect();
    const std::int32_t x = m_OffsetProxy.GetOffsetX();
    const std::int32_t y = m_OffsetProxy.GetOffsetY();
    return {clip.left + x, clip.top + y, clip.right + x, clip.bottom + y};
}

// Moves the target's origin into this proxy's coordinates, as GetRect does with the area. Without
// a target the offset alone is returned.
std::int32_t COffsetClippedProxyFrame::GetOriginX() const {
    return CProxyFrame::GetOriginX() + m_OffsetProxy.GetOffsetX();
}

std::int32_t COffsetClippedProxyFrame::GetOriginY() const {
    return CProxyFrame::GetOriginY() + m_OffsetProxy.GetOffsetY();
}

void COffsetClippedProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                        std::int32_t y2, ColorValue colour) {
    m_OffsetProxy.DrawLine(x1, y1, x2, y2, colour);
}

void COffsetClippedProxyFrame::DrawSmoothLine(float x1, float y1, float x2, float y2,
                                              ColorValue colour, float width) {
    m_OffsetProxy.DrawSmoothLine(x1, y1, x2, y2, colour, width);
}

void COffsetClippedProxyFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    m_OffsetProxy.SetPixel(x, y, colour);
}

// Reads take the same route as writes: a position outside the clip gives 0, even if the target has
// a pixel there.
std::uint32_t COffsetClippedProxyFrame::GetPixel(std::int32_t x, std::int32_t y) const {
    return m_OffsetProxy.GetPixel(x, y);
}

bool COffsetClippedProxyFrame::GetPixelColor(std::int32_t x, std::int32_t y,
                                             ColorValue& out) const {
    return m_OffsetProxy.GetPixelColor(x, y, out);
}

// False can mean an unset pixel, a position outside the clip or no target.
bool COffsetClippedProxyFrame::IsPixelSet(std::int32_t x, std::int32_t y) const {
    return m_OffsetProxy.IsPixelSet(x, y);
}

PARVEL_REGISTER(CProxyFrame, 1.0f) {}
PARVEL_REGISTER(CClippedProxyFrame, 0.0f) {}
PARVEL_REGISTER(COffsetProxyFrame, 0.0f) {}
PARVEL_REGISTER(COffsetClippedProxyFrame, 0.0f) {}
