// How a worm draws itself: a textured band along smooth curves through its cells, trimmed to its
// body, with a tail sprite at the rear and a head sprite at the neck, all on the platform clock.

#include <algorithm>
#include <cmath>

#include "foundation/profiling/profile_zone.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/parvel_primitive.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/rendering/shape2d_textured_renderers.h"

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f;
// The dirty box reaches this far past the outermost cells, for the sprites and the band.
constexpr std::int32_t kDirtyMargin = 16;  // pixels
// The overlay's marks: the head box and the waypoint boxes reach this far from their centres.
constexpr std::int32_t kHeadMarkReach = 4;
constexpr std::int32_t kWaypointMarkReach = 2;
constexpr float kHandleLineWidth = 1.0f;
const ColorValue kUntinted(255, 255, 255, 255);
const ColorValue kMarkColour(0, 255, 0, 128);
const ColorValue kHandleColour(255, 255, 0, 255);

ProfileZone s_DrawZone("ParvelWorm_Draw");

// Takes the frame from the clock, so the worm keeps no animation state of its own. Index 0 means
// no sequence; that and a null library entry both give null, which callers must test.
CFrame* FrameNow(ListIndex sequence) {
    if (sequence == 0)
        return nullptr;
    const auto* frames = static_cast<const CSequence*>(GetSequenceLibrary().GetByIndex(sequence));
    return frames != nullptr ? frames->GetFrameForClock() : nullptr;
}

bool IsZero(const FloatPoint& v) {
    return v.x == 0 && v.y == 0;
}

void BlitSprite(CFrame& screen, ListIndex sequence, const FloatPoint& at, float radians) {
    CFrame* frame = FrameNow(sequence);
    if (frame == nullptr)
        return;
    CBlitXParams blit(frame, at.x, at.y, radians * kDegreesPerRadian, 1.0f, 1.0f, kUntinted, 0, 0,
                      0);
    screen.DrawRenderable(blit);
}

// The way the path leaves its start: the first curve's first handle, or the second curve's when
// the first has none.
float TailAngle(const Shape2DPath& path) {
    Shape2DSegment first;
    // Command 0 is the move to the start, so the first curve is command 1, and a count above 2
    // means there is a second curve to fall back on.
    if (!path.GetSegment(1, first))
        return 0;
    FloatPoint tangent{first.control1.x - first.start.x, first.control1.y - first.start.y};
    Shape2DSegment second;
    if (IsZero(tangent) && path.GetCommandCount() > 2 && path.GetSegment(2, second))
        tangent = {second.control1.x - second.start.x, second.control1.y - second.start.y};
    return CParvelWorm::AngleOf(tangent);
}

// The way the path arrives at its end: the last curve's last handle, the curve's before it when
// that has none, or the whole path's chord.
float HeadAngle(const Shape2DPath& path) {
    // Needs at least one command, since a count of 0 would wrap here; Draw calls this only with
    // two or more.
    const std::uint32_t last = path.GetCommandCount() - 1;
    Shape2DSegment segment;
    if (!path.GetSegment(last, segment))
        return 0;
    FloatPoint tangent{segment.end.x - segment.control2.x, segment.end.y - segment.control2.y};
    if (!IsZero(tangent))
        return CParvelWorm::AngleOf(tangent);
    Shape2DSegment before;
    if (path.GetCommandCount() > 2 && path.GetSegment(last - 1, before))
        return CParvelWorm::AngleOf(
            {before.end.x - before.control2.x, before.end.y - before.control2.y});
    const FloatPoint start = path.GetPoint(0);
    return CParvelWorm::AngleOf({segment.end.x - start.x, segment.end.y - start.y});
}

}  // namespace

// Needs at least one waypoint, as count - 1 would wrap; Draw returns early on an empty chain. Each
// curve leaves p along p's body angle and reaches q along q's, so two curves that meet at a
// waypoint share its direction and the band bends there without a kink.
void CParvelWorm::BuildBodyPath(float curvature) {
    m_Path.Clear();
    const std::uint32_t count = m_Waypoints.Count();
    FloatPoint p = PositionOf(count - 1);
    FloatPoint before = GetDirectionVector(count - 1);
    m_Path.MoveToPoint(p);
    for (std::uint32_t i = count - 1; i-- > 0;) {
        const FloatPoint q = PositionOf(i);
        // Two waypoints on one point would give a curve of no length and no direction. p and
        // before stay as they are, so the next curve still leaves along the earlier waypoint's
        // angle.
        if (q.x == p.x && q.y == p.y)
            continue;
        const FloatPoint d = GetDirectionVector(i);
        // Half the distance, scaled by the curvature: cells 40 apart with a curvature of 1 give
        // handles of 20, and a curvature of 0 gives straight lines.
        const float handle = std::hypot(q.x - p.x, q.y - p.y) * curvature * 0.5f;
        m_Path.CubicCurveTo({p.x + before.x * handle, p.y + before.y * handle},
                            {q.x - d.x * handle, q.y - d.y * handle}, q);
        p = q;
        before = d;
    }
}

void CParvelWorm::Draw() {
    ProfileZoneScope zone(s_DrawZone);
    if (m_Waypoints.Count() == 0)
        return;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    if (screen == nullptr || kind == nullptr)
        return;
    const FloatPoint head = GetHeadPosition();
    // The body texture gates all the sprites: a kind without one gets no head or tail either, only
    // the overlay's marks.
    if (kind->GetBodyTexture() != 0) {
        BuildBodyPath(kind->GetCurvature());
        // The chain can reach past both ends of the body. With a chain length of 4, an offset of
        // 0.5 and a current length of 2, the 1.5 behind the tail is trimmed here and the 0.5 ahead
        // of the head further down, leaving 2.
        const float behindBody = GetLengthUpTo(kWholeChain) - m_CurrentOffset - m_CurrentLength;
        if (behindBody > 0)
            m_Path.TrimStart(behindBody);
        const FloatPoint start = m_Path.GetPoint(0);
        if (m_Path.GetCommandCount() < 2) {
            // All on one cell (a new worm has a single waypoint): the head alone, unturned.
            BlitSprite(*screen, kind->GetHeadSequence(), start, 0);
        } else {
            // Read before the front is trimmed, because that trimming can use up every curve, and
            // the head then falls back on this angle and on start.
            const float tailAngle = TailAngle(m_Path);
            BlitSprite(*screen, kind->GetTailSequence(), start, tailAngle);
            // The offset brings the path's end back to the head point; the neck distance then
            // takes it further back, to where the head sprite meets the band.
            m_Path.TrimEnd(m_CurrentOffset);
            m_Path.TrimEndByLength(kind->GetEatPointToNeckDistance());
            // The body is no longer than the neck distance, so there is no band and the head sits
            // on the tail's point, turned the same way.
            if (m_Path.GetCommandCount() < 2) {
                BlitSprite(*screen, kind->GetHeadSequence(), start, tailAngle);
            } else {
                CShape2DTexturedOutlineRenderer band;
                band.m_Texture = FrameNow(kind->GetBodyTexture());
                band.m_Path = &m_Path;
                if (band.m_Texture != nullptr)
                    screen->DrawRenderable(band);
                BlitSprite(*screen, kind->GetHeadSequence(),
                           m_Path.GetPoint(m_Path.GetPointCount() - 1), HeadAngle(m_Path));
            }
        }
    }
    if (!GetPlayfieldHooks().IsEditorOverlayHeld())
        return;
    const auto x = static_cast<std::int32_t>(head.x);
    const auto y = static_cast<std::int32_t>(head.y);
    screen->FillRectLTRB(x - kHeadMarkReach, y - kHeadMarkReach, x + kHeadMarkReach + 1,
                         y + kHeadMarkReach + 1, kMarkColour);
    const float curvature = kind->GetCurvature();
    for (std::uint32_t i = 1; i < m_Waypoints.Count(); ++i) {
        const FloatPoint p = PositionOf(i);
        const FloatPoint q = PositionOf(i - 1);
        const auto px = static_cast<std::int32_t>(p.x);
        const auto py = static_cast<std::int32_t>(p.y);
        screen->FillRectLTRB(px - kWaypointMarkReach, py - kWaypointMarkReach,
                             px + kWaypointMarkReach + 1, py + kWaypointMarkReach + 1, kMarkColour);
        // The same handle length and signs as in BuildBodyPath, so the lines show the control
        // points of the untrimmed curves; change both together.
        const float handle = std::hypot(p.x - q.x, p.y - q.y) * curvature * 0.5f;
        const FloatPoint dq = GetDirectionVector(i - 1);
        const FloatPoint dp = GetDirectionVector(i);
        screen->DrawSmoothLineBetween(q, {q.x - dq.x * handle, q.y - dq.y * handle}, kHandleColour,
                                      kHandleLineWidth);
        screen->DrawSmoothLineBetween(p, {p.x + dp.x * handle, p.y + dp.y * handle}, kHandleColour,
                                      kHandleLineWidth);
    }
}

// Does nothing unless the screen is a dirty-rectangle frame; the cast also gives null for a null
// screen. The box takes in every waypoint, even those outside the visible body, so the trimmed
// path isn't needed.
void CParvelWorm::MarkDirty() {
    if (m_Waypoints.Count() == 0)
        return;
    auto* screen = dynamic_cast<CDirtyRectFrame*>(GetPlayfieldHooks().GetScreenDrawFrame());
    if (screen == nullptr)
        return;
    // Starts inside out so that the first waypoint sets all four sides; the early return on an
    // empty chain keeps this value from being used as it is. Cells at x 100 and 140 end up as a
    // box from 84 to 156.
    IRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (std::uint32_t i = 0; i < m_Waypoints.Count(); ++i) {
        const FloatPoint p = PositionOf(i);
        const auto x = static_cast<std::int32_t>(std::lround(p.x));
        const auto y = static_cast<std::int32_t>(std::lround(p.y));
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    }
    box = {box.left - kDirtyMargin, box.top - kDirtyMargin, box.right + kDirtyMargin,
           box.bottom + kDirtyMargin};
    screen->MarkDirty(CDirtyRectFrame::kOwnAndEveryBuffer, box);
}
