/*
 * Finds points along a polygon outline by distance, draws and picks that route in the level
 * editor, and draws position markers there. Route points are relative to the prop; drawing and
 * picking both use its integer position, so a click meets the line as drawn. Each draw fetches the
 * screen frame from the playfield hooks and must allow for null. Only the default outline and the
 * marker's sequence index are kept between calls, each set up on first use.
 */
#include "props/paths/move_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/fast_trig.h"
#include "foundation/system/tick_count.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/polygons/polygon2d_property.h"

namespace {

// Where a route without points places everything: the screen centre.
constexpr FPoint kEmptyRoutePoint{400, 300};

// The arrowheads that show a route's direction: stroke length, and the angle of each stroke
// from the arriving edge's reverse direction (144 degrees from the direction of travel).
constexpr float kArrowStrokeLength = 8.0f;  // pixels
constexpr float kArrowSpread = 2.5132742f;  // radians
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

const ColorValue kUnselectedRoute(255, 255, 255, 128);
const ColorValue kSelectedRoute(255, 255, 0, 255);

// The marker's icon, its origin in its middle.
constexpr const char* kMarkerSequence = "PositionMarker";
constexpr int32_t kMarkerOrigin = -6;
constexpr uint8_t kMarkerAlpha = 128;
constexpr int kSelectedMarkerMinimumAlpha = 50;
// The marker icon also shows the prop icon this close to a screen edge.
constexpr int32_t kMarkerEdgeMargin = 8;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// The pulse of a selected marker, radians per millisecond.
constexpr float kMarkerPulseRate = 0.004f;
// A click this close to a route's edge picks it.
constexpr float kEdgePickDistance = 8.0f;  // pixels

// Looked up once for the rest of the run; -1 when the library has no such sequence.
int32_t MarkerSequenceIndex() {
    // The index is fixed by the first call, so a sequence added to the library later is not found.
    // The same one-time step sets the origin on the library's own frame.
    static const int32_t index = [] {
        const int found = GetSequenceLibrary().Find(kMarkerSequence);
        if (found >= 0) {
            CSequence* sequence = GetSequenceLibrary().GetByIndex(static_cast<uint32_t>(found));
            if (CFrame* frame = sequence != nullptr ? sequence->GetFrame(0) : nullptr)
                frame->SetOrigin(kMarkerOrigin, kMarkerOrigin);
        }
        return static_cast<int32_t>(found);
    }();
    return index;
}

void BlitMarker(CFrame& screen, CFrame& icon, const FPoint& at, uint8_t alpha) {
    CBlitXParams blit(&icon, at.x, at.y, 0, 1.0f, 1.0f, ColorValue(255, 255, 255, alpha), 0, 0, 0);
    screen.DrawRenderable(blit);
}

}  // namespace

const Polygon2D& GetDefaultMovePathOutline() {
    // A function-local static is built on first call, so class registration can use it however
    // early it runs.
    static const Polygon2D outline = [] {
        Polygon2D diagonal;
        diagonal.InsertPoint(-50, 50);
        diagonal.InsertPoint(50, -50);
        return diagonal;
    }();
    return outline;
}

PARVEL_REGISTER(CPropMovePath, 1.0f) {
    r.Category("Editor");
    // Registration keeps the outline's address, so the outline must outlive it. The constructor
    // sets the same outline, which keeps a new path equal to its declared default.
    r.Inherited<Polygon2DProperty>("Polygon").DefaultPolygon(&GetDefaultMovePathOutline());
}

PARVEL_REGISTER(CPropPositionMarker, 1.0f) {}

CPropMovePath::CPropMovePath() {
    SetPolygon(GetDefaultMovePathOutline());
}

float CPropMovePath::GetLength() const {
    float length = 0;
    for (const Polygon2DEdge& edge : GetOutline().GetEdges())
        length += edge.length;
    return length;
}

void CPropMovePath::GetPointAtDistance(float distance, FPoint& out) const {
    const Polygon2D& route = GetOutline();
    if (route.IsEmpty()) {
        out = kEmptyRoutePoint;
        return;
    }
    float sum = 0;
    // A single point has no edges, so the loop is skipped and that point is the answer.
    for (uint32_t i = 0; i + 1 < route.GetCount(); ++i) {
        const float length = route.GetEdgeLength(i);
        sum += length;
        // An edge that ends exactly at the distance is passed over: the next one starts there.
        if (sum > distance && length > 0) {
            const FPoint a = route.GetPoint(i);
            const FPoint b = route.GetPoint(i + 1);
            // For points (0,0), (30,0), (30,40) and distance 50, the second edge brings the sum to
            // 70, the fraction is (50 - 30) / 40 = 0.5 and the result is (30,20). Distance -10
            // gives -1/3 on the first edge, hence (-10,0).
            const float fraction = (distance - (sum - length)) / length;
            out = {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
            return;
        }
    }
    out = route.GetPoint(route.GetCount() - 1);
}

void CPropMovePath::DrawEditor() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (!GetPlayfieldHooks().IsLevelEditorOpen() || screen == nullptr)
        return;
    const ColorValue colour = IsSelected() ? kSelectedRoute : kUnselectedRoute;
    const IPoint integer = GetIntegerPosition();
    const FPoint at{static_cast<float>(integer.x), static_cast<float>(integer.y)};
    DrawOutline(at, colour);
    const Polygon2D& route = GetOutline();
    for (uint32_t i = 1; i < route.GetCount(); ++i) {
        const FPoint normal = route.GetEdge(i - 1).Normal();
        // The angle is measured from the y axis, which is why x goes with sine and y with cosine
        // below. At angle 0 the strokes end about 4.7 pixels to either side of the tip and 6.5
        // behind it.
        const float angle = FastAtan2(normal.x, normal.y) - kHalfPi;
        const FPoint tip{route.GetPoint(i).x + at.x, route.GetPoint(i).y + at.y};
        for (const float spread : {kArrowSpread, -kArrowSpread}) {
            screen->DrawSmoothLine(
                tip.x, tip.y, tip.x + kArrowStrokeLength * FastSin(angle + spread),
                tip.y + kArrowStrokeLength * FastCos(angle + spread), colour, 1.0f);
        }
    }
}

bool CPropMovePath::HitTestEditorPoint(const IPoint& point) const {
    const IPoint at = GetIntegerPosition();
    const FPoint relative{static_cast<float>(point.x - at.x), static_cast<float>(point.y - at.y)};
    // The search answers an edge index, and edge 0 is a valid hit.
    return GetOutline().FindClosestEdge(relative, kEdgePickDistance) >= 0;
}

void CPropPositionMarker::DrawEditor() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    const int32_t index = MarkerSequenceIndex();
    CSequence* sequence =
        index >= 0 ? GetSequenceLibrary().GetByIndex(static_cast<uint32_t>(index)) : nullptr;
    CFrame* icon = sequence != nullptr ? sequence->GetFrame(0) : nullptr;
    FPoint at;
    GetCurrentPosition(at);
    if (screen != nullptr && icon != nullptr) {
        BlitMarker(*screen, *icon, at, kMarkerAlpha);
        if (IsSelected()) {
            // The pulse rises above zero only while the cosine exceeds 0.5, about a third of each
            // 1.57 second cycle. A cosine of 0.75 gives alpha 127, 1 gives 255, and low values are
            // held at 50.
            const float ms = static_cast<float>(GetTickCountMs());
            const float pulse =
                std::max(0.0f, (2.0f * std::cos(ms * kMarkerPulseRate) - 1.0f) * 255.0f);
            const int alpha = std::max(kSelectedMarkerMinimumAlpha, static_cast<int>(pulse));
            BlitMarker(*screen, *icon, at, static_cast<uint8_t>(std::min(alpha, 255)));
        }
    }
    const IPoint spot{static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
    // This runs even when the icon could not be drawn. Coordinates are truncated first: x of 7.9
    // becomes 7 and counts as near the edge, while 8 and 792 do not.
    if (spot.x < kMarkerEdgeMargin || spot.x > kScreenWidth - kMarkerEdgeMargin ||
        spot.y < kMarkerEdgeMargin || spot.y > kScreenHeight - kMarkerEdgeMargin)
        CProp::DrawEditor();
}
