/*
 * Burns the picture over to frame B with a set of moving lasers that work on the destination
 * itself: a pixel counts as unfinished while it still differs from frame B there. Restart sets out
 * the lasers, and each Draw then erases the last trails with frame B, lets StepLaser spend the
 * elapsed time on finding, reaching and burning targets, and draws the trails again. That order
 * matters, because trail colour left on the destination would itself look like unburnt picture to
 * the search. The lasers share one record of settled rows, which spares FindBurnTarget from
 * reading finished rows again until trail colour touches them. A laser ends when its search finds
 * nothing, and the run ends when the last trail has also aged away.
 */
#include "props/transitions/laser_worm_transition.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <emmintrin.h>

#include "foundation/math/fast_trig.h"
#include "foundation/math/random.h"
#include "frames/frame.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/transitions/transition_pixels.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/polygons/vector_math.h"
#include "shapes/rendering/shape2d_fill_renderer.h"
#include "shapes/rendering/shape2d_textured_renderers.h"

using vec2::Length;
using vec2::Rotated;

namespace {

// Must stay equal to the last part of the path under which the trail colours are registered below,
// since SetColors looks the property up by it.
constexpr const char* kTrailColorsName = "Trail Colors";  // the path's last part
// Control points of a quarter circle of radius r lie this many r from its ends.
constexpr float kQuarterArc = 0.5522848f;
// A laser looks for targets at least this many burn radii from where it prefers to look.
constexpr float kMinimumTargetDistance = 0.67f;
// A laser travelling to a far target stops this far inside the burn radius.
constexpr float kTravelStopShort = 0.1f;
// Share of the burn radius, scaled by the strength, by which a turning laser looks behind itself:
// 0.15 * 8 = 1.2 pixels at the default radius and full strength.
constexpr float kTurningPull = 0.15f;
constexpr float kScatterPull = 0.1f;
constexpr float kScatterSteps = 10;
// Trail points this many burn radii apart or more are not joined.
constexpr float kTrailGap = 4;
// The trail is drawn this much narrower than a burn, and erased this much longer at each end.
constexpr float kTrailInset = 1;
constexpr float kEraseExtension = 1;

// The record with null names closes the table, so new entries belong before it.
const StaticTableRecord kMoveTypeNames[] = {
    {static_cast<uint32_t>(LaserMoveType::kNormal), "Normal", nullptr},
    {static_cast<uint32_t>(LaserMoveType::kStraightLine), "Perfer Straight Line", nullptr},
    {static_cast<uint32_t>(LaserMoveType::kTurning), "Perfer Turning", nullptr},
    {static_cast<uint32_t>(LaserMoveType::kScatter), "Perfer Scatter", nullptr},
    {static_cast<uint32_t>(LaserMoveType::kInitialPosition), "Perfer Initial Position", nullptr},
    {static_cast<uint32_t>(LaserMoveType::kStayApart), "Perfer Stay Apart", nullptr},
    {static_cast<uint32_t>(LaserMoveType::kStayTogether), "Perfer Stay Together", nullptr},
    {0, nullptr, nullptr},
};

const StaticTableRecord kSpawnTypeNames[] = {
    {static_cast<uint32_t>(LaserSpawnType::kFromCenter), "From Center", nullptr},
    {static_cast<uint32_t>(LaserSpawnType::kFromEdges), "From Edges", nullptr},
    {static_cast<uint32_t>(LaserSpawnType::kFromTop), "From Top", nullptr},
    {static_cast<uint32_t>(LaserSpawnType::kFromBottom), "From Bottom", nullptr},
    {static_cast<uint32_t>(LaserSpawnType::kRandom), "Random", nullptr},
    {0, nullptr, nullptr},
};

// Length 1 in the same direction; a zero vector stays zero.
FloatPoint Normalized(FloatPoint v) {
    // The vector is also passed as its own fallback, which is what keeps a zero vector zero;
    // callers rely on this when two points coincide.
    return vec2::Normalised(v, v);
}

// The direction of a vector in [0, 2 pi).
float AngleOf(FloatPoint v) {
    // atan2 gives an angle between -pi and pi, and the wrap moves the negative half up by a full
    // turn. Differences of two such angles therefore need wrapping again, as BuildTrailPiece does.
    return vec2::FullTurnAngle(std::atan2(v.y, v.x));
}

// The side normal of a direction.
FloatPoint SideOf(FloatPoint direction) {
    // With y pointing down, the direction (1, 0) has the side (0, -1), which is up on the screen.
    // All outlines here put this side at +1 and the opposite one at -1.
    return {direction.y, -direction.x};
}

// A quarter circle around the centre from the direction `from` to the perpendicular `to`.
void QuarterArc(Shape2DPath& path, FloatPoint centre, FloatPoint from, FloatPoint to,
                float radius) {
    // The curve begins at the path's current point, so the caller must already have brought the
    // path to centre + from * radius; otherwise the arc is skewed. For a radius of 8 the control
    // points lie about 4.42 pixels from the ends.
    const float pull = kQuarterArc * radius;
    const FloatPoint start = vec2::Add(centre, vec2::Scale(from, radius));
    const FloatPoint end = vec2::Add(centre, vec2::Scale(to, radius));
    path.CubicCurveTo(vec2::Add(start, vec2::Scale(to, pull)),
                      vec2::Add(end, vec2::Scale(from, pull)), end);
}

// The arcs follow one another right, down, left, up, so each begins where the one before ended.
void Circle(Shape2DPath& path, FloatPoint centre, float radius) {
    const FloatPoint right{1, 0}, down{0, 1};
    const FloatPoint left = vec2::Scale(right, -1), up = vec2::Scale(down, -1);
    path.MoveToPoint(vec2::Add(centre, vec2::Scale(right, radius)));
    QuarterArc(path, centre, right, down, radius);
    QuarterArc(path, centre, down, left, radius);
    QuarterArc(path, centre, left, up, radius);
    QuarterArc(path, centre, up, right, radius);
    path.ClosePolygon();
}

// Differs by more than the tolerance in red, green or blue.
bool PixelsDiffer(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint32_t first, second;
    std::memcpy(&first, a, sizeof first);
    std::memcpy(&second, b, sizeof second);
    // Most equal pixels leave here after one comparison; the mask drops the alpha byte, which has
    // no say in whether a pixel is finished.
    if (((first ^ second) & 0x00FFFFFF) == 0)
        return false;
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(a[channel] - b[channel]) > CABLaserWormTransition::kMatchTolerance)
            return true;
    return false;
}

// A bit for each blue, green and red byte of four pixels that differ by more than the tolerance.
unsigned DifferentBits(const std::uint8_t* a, const std::uint8_t* b) {
    const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // Unsigned saturating subtraction gives 0 in the direction that would go negative, so joining
    // both directions yields the absolute difference of each byte.
    const __m128i apart = _mm_or_si128(_mm_subs_epu8(one, other), _mm_subs_epu8(other, one));
    // Subtracting the tolerance with saturation leaves a byte above 0 exactly when its difference
    // exceeds the tolerance, the same strict test as in PixelsDiffer. The two must agree, as the
    // row searches mix them.
    const __m128i beyond =
        _mm_subs_epu8(apart, _mm_set1_epi8(CABLaserWormTransition::kMatchTolerance));
    constexpr unsigned kColourBytes = 0x7777;  // not the alpha bytes
    // The comparison marks the bytes within tolerance, so the bits are inverted. Pixel n owns bits
    // 4n to 4n + 3, and the mask clears the alpha bit of each.
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128()))) &
           kColourBytes;
}

constexpr std::int32_t kPixelsAtOnce = 4;
constexpr unsigned kBitsPerPixel = 4;

// A row of the destination beside the same row of frame B, searched for pixels that differ.
struct DifferenceRow {
    const std::uint8_t* shown;
    const std::uint8_t* wanted;

    bool Differs(std::int32_t x) const { return PixelsDiffer(shown + 4 * x, wanted + 4 * x); }
    // The first x of [from, to) that differs; to when none does.
    std::int32_t FirstDifferent(std::int32_t from, std::int32_t to) const {
        // Whole groups of four come first and the remainder is tested singly, so nothing at or
        // past `to` is read. The lowest set bit names the pixel: a difference in the green of
        // pixel 2 sets bit 9, and 9 / 4 = 2.
        std::int32_t x = from;
        for (; x + kPixelsAtOnce <= to; x += kPixelsAtOnce)
            if (const unsigned bits = DifferentBits(shown + 4 * x, wanted + 4 * x); bits != 0)
                return x + static_cast<std::int32_t>(std::countr_zero(bits) / kBitsPerPixel);
        for (; x < to; ++x)
            if (Differs(x))
                return x;
        return to;
    }
    // The last x of [from, to) that differs; from - 1 when none does.
    std::int32_t LastDifferent(std::int32_t from, std::int32_t to) const {
        // The mirror image of FirstDifferent: groups are taken back from `to`, and the highest set
        // bit names the last differing pixel. An empty range falls through both loops and gives
        // from - 1.
        std::int32_t x = to;
        for (; x - kPixelsAtOnce >= from; x -= kPixelsAtOnce) {
            const std::int32_t group = x - kPixelsAtOnce;
            if (const unsigned bits = DifferentBits(shown + 4 * group, wanted + 4 * group);
                bits != 0)
                return group +
                       static_cast<std::int32_t>((31 - std::countl_zero(bits)) / kBitsPerPixel);
        }
        for (; x > from; --x)
            if (Differs(x - 1))
                return x - 1;
        return from - 1;
    }
};

// A float truncated toward zero, held to a range that an integer can take.
std::int32_t TruncateToInt(float value) {
    // Converting a float that does not fit the integer is undefined in C++. The limit of 2^30 also
    // leaves room to add or subtract small row and column offsets afterwards.
    constexpr float kLimit = 1 << 30;
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

// The list is built at the first call, so registration code that runs during startup can ask for
// it regardless of the order in which source files are initialised.
VirtualArray& GetLaserMoveTypeList() {
    static StaticTableArray list(kMoveTypeNames);
    return list;
}

VirtualArray& GetLaserSpawnTypeList() {
    static StaticTableArray list(kSpawnTypeNames);
    return list;
}

// The lower ends of the two rate ranges matter beyond taste: Restart and StepLaser divide by the
// rates without testing them. They also bound the trail's life, at most 700 / 200 = 3.5 seconds.
PARVEL_REGISTER(CABLaserWormTransition, 0.0f) {
    r.Float<&Self::m_BurnRadius>("Burn Radius").Default(8).Range(1.5f, 12).Step(1).Units("pixels");
    r.Float<&Self::m_BurnMoveRate>("Burn Move Rate")
        .Default(700)
        .Range(200, 3000)
        .Step(1)
        .Units("pixels/s");
    r.Float<&Self::m_ScanMoveRate>("Scan Move Rate")
        .Default(1800)
        .Range(1200, 9000)
        .Step(1)
        .Units("pixels/s");
    r.Int<&Self::m_DesiredTrailLength>("Desired Trail Length")
        .Default(400)
        .Range(0, 700)
        .Units("pixels");
    r.Int<&Self::m_LaserCount>("Laser Count").Default(4).Range(1, 12);
    r.ListItem<&Self::m_MoveType>("Move Type", GetLaserMoveTypeList);
    r.Float<&Self::m_MoveTypeStrength>("Move Type Strength").Default(1.0f).Range(0, 1).Step(0.1f);
    r.ListItem<&Self::m_SpawnType>("Spawn Type", GetLaserSpawnTypeList).Default("Random");
    r.Color<&Self::m_LaserColor>("Colors/Laser Color").Default(255, 240, 96, 255);
    // An array of colours of any length, including none; GetTrailColor copes with an empty one by
    // fading out the laser colour.
    ArrayProperty& trail = r.Array<&Self::m_TrailColors>("Colors/Trail Colors", "Colors/Color");
    trail.SetMemberName("m_TrailColors");
    trail.Item<ColorProperty>().Default(255, 240, 0, 128).WithAlpha();
}

CABLaserWormTransition::CABLaserWormTransition() = default;
CABLaserWormTransition::~CABLaserWormTransition() = default;

// Resizes the array through its property and then fills in the colours one by one; the count has
// to be set first, since the loop writes to elements that must exist.
void CABLaserWormTransition::SetColors(const ColorValue& laser, std::span<const ColorValue> trail) {
    m_LaserColor = laser;
    const auto* array =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kTrailColorsName));
    array->SetCount(this, static_cast<std::uint32_t>(trail.size()), -1, true);
    for (std::uint32_t i = 0; i < trail.size(); ++i)
        m_TrailColors[i] = trail[i];
}

// Picks where a laser starts, at random within the chosen kind of place. Without frame B the
// picture counts as 0 by 0, so the points gather around the origin; frame B should be set before
// Restart calls this.
FloatPoint CABLaserWormTransition::GetSpawnPoint() const {
    Random& random = GetRandom();
    const float width = m_FrameB != nullptr ? static_cast<float>(m_FrameB->GetWidth()) : 0;
    const float height = m_FrameB != nullptr ? static_cast<float>(m_FrameB->GetHeight()) : 0;
    const float radius = m_BurnRadius;
    switch (static_cast<LaserSpawnType>(m_SpawnType)) {
    case LaserSpawnType::kFromCenter: {
        // The distance is drawn evenly, not the area, so starting points lie denser toward the
        // centre.
        const float distance = random.Float(0, radius);
        const float angle = random.Float(0, trig::kTwoPi);
        return vec2::Add({width / 2, height / 2}, Rotated({0, distance}, angle));
    }
    // One number is walked round the four sides in turn. For a picture of 640 by 480 it runs to
    // 2240: 700 falls on the right side at y 60, 1200 on the bottom at x 80, and 2000 on the left
    // at y 240.
    case LaserSpawnType::kFromEdges: {
        // Once round the picture's edge, just outside it.
        const float along = random.Float(0, 2 * (width + height));
        if (along < width)
            return {along, -radius};
        if (along < width + height)
            return {width + radius, along - width};
        if (along < 2 * width + height)
            return {along - (width + height), height + radius};
        return {-radius, along - (2 * width + height)};
    }
    case LaserSpawnType::kFromTop:
        return {random.Float(0, width), -radius};
    case LaserSpawnType::kFromBottom:
        return {random.Float(0, width), height + radius};
    default: {
        // Drawn in a statement of its own ahead of x; swapping the two would turn the same random
        // sequence into other points.
        const float y = random.Float(0, height);
        return {random.Float(0, width), y};
    }
    }
}

void CABLaserWormTransition::Restart() {
    // Emptied before the resize so that every laser starts from its default state; resizing alone
    // would keep the trails and flags of the previous run.
    m_Lasers.clear();
    m_Lasers.resize(static_cast<std::size_t>(std::max(0, m_LaserCount)));
    for (LaserWormLaser& laser : m_Lasers) {
        const FloatPoint start = GetSpawnPoint();
        laser.position = laser.target = laser.initialPosition = start;
    }
    m_FrameTime = 0;
    m_TrailDrawn = false;
    // The trail is kept by age rather than by length: 400 pixels at 700 pixels per second make
    // points last about 0.57 seconds. A desired length of 0 gives a duration of 0, and then any
    // ageing removes every point.
    m_TrailDuration = static_cast<float>(m_DesiredTrailLength) / m_BurnMoveRate;
    // Forgetting the destination makes the next search start with no settled rows, which a new run
    // needs because the picture is unburnt again.
    m_SearchedDestination = nullptr;
    m_SettledRows.clear();
}

// Frees what can be rebuilt and leaves positions, trails and times alone, so a run can carry on
// afterwards: PaintTrail makes the pieces again and FindBurnTarget the settled rows. Swapping with
// a temporary gives the memory back, which clearing a vector would not.
void CABLaserWormTransition::ReleaseWorkingMemory() {
    for (LaserWormLaser& laser : m_Lasers)
        std::vector<LaserTrailPiece>().swap(laser.pieces);
    std::vector<std::uint8_t>().swap(m_SettledRows);
    m_SearchedDestination = nullptr;
    m_StrokePath = Shape2DPath();
    m_StrokeCoverage = Shape2DCoverage();
}

// A finished laser still counts while its trail is fading. Trails run empty during StepLaser,
// after Draw has erased them, so no trail colour is left behind when this turns true. With no
// lasers at all the run is done at once.
bool CABLaserWormTransition::IsDone() const {
    return std::all_of(m_Lasers.begin(), m_Lasers.end(), [](const LaserWormLaser& laser) {
        return laser.finished && laser.trail.empty();
    });
}

void CABLaserWormTransition::Draw(CFrameInterface& destination) {
    if (IsDone() || m_FrameB == nullptr)
        return;
    // All trails are erased before any laser moves, since the lasers search the same destination
    // and would otherwise take each other's trail colour for unburnt pixels. The first Draw of a
    // run has nothing to erase.
    if (m_TrailDrawn)
        for (LaserWormLaser& laser : m_Lasers)
            EraseTrail(laser, destination);
    for (LaserWormLaser& laser : m_Lasers)
        StepLaser(laser, m_FrameTime, destination);
    // The time has been handed to every laser and must not be spent again by the next Draw.
    m_FrameTime = 0;
    for (LaserWormLaser& laser : m_Lasers)
        DrawTrail(laser, destination);
    m_TrailDrawn = true;
}

// Gives the point around which the next target is sought. FindBurnTarget takes the nearest
// differing pixel to it beyond a minimum distance, so shifting this point by a few pixels is what
// steers a laser.
FloatPoint CABLaserWormTransition::GetPreferredPoint(const LaserWormLaser& laser) const {
    const float radius = m_BurnRadius;
    const float strength = m_MoveTypeStrength;
    const FloatPoint position = laser.position;
    const FloatPoint direction = laser.direction;
    switch (static_cast<LaserMoveType>(m_MoveType)) {
    case LaserMoveType::kStraightLine:
        // Looking ahead makes pixels in front nearer than those behind: up to 8 pixels ahead at
        // the default radius and full strength.
        return vec2::Add(position, vec2::Scale(direction, radius * strength));
    case LaserMoveType::kTurning:
        // Looking slightly behind makes a pixel straight ahead count as farther than one equally
        // far to the side or back, so the laser tends to turn.
        return vec2::Sub(position, vec2::Scale(direction, kTurningPull * radius * strength));
    case LaserMoveType::kScatter: {
        // Back along the trail, as far as the strength says, held near the laser.
        const auto steps = static_cast<std::int32_t>(strength * kScatterSteps);
        FloatPoint preferred = position;
        if (!laser.trail.empty()) {
            const auto newest = static_cast<std::int32_t>(laser.trail.size()) - 1;
            // Held at the oldest point when the trail is shorter than the steps: with 26 points
            // and 10 steps it is point 15, with 4 points it is point 0.
            const LaserTrailPoint& back =
                laser.trail[static_cast<std::size_t>(std::max(newest - steps, 0))];
            preferred = {back.x, back.y};
        }
        preferred = vec2::Sub(preferred, vec2::Scale(direction, kScatterPull * radius));
        const float limit = static_cast<float>(steps) * radius;
        if (limit != 0 && Length(vec2::Sub(preferred, position)) > limit)
            preferred = vec2::Add(position, vec2::Scale(vec2::Sub(preferred, position), 1 / limit));
        return preferred;
    }
    case LaserMoveType::kInitialPosition:
        if (position == laser.initialPosition)
            return position;
        return vec2::Add(
            position,
            vec2::Scale(Normalized(vec2::Sub(laser.initialPosition, position)), radius * strength));
    case LaserMoveType::kStayApart:
        return vec2::Add(position, GetRepulsion(laser));
    case LaserMoveType::kStayTogether:
        return vec2::Sub(position, GetRepulsion(laser));
    default:
        return position;
    }
}

// Sums a push away from every other laser, stronger the nearer it is: at a radius of 8, a laser 16
// pixels away adds 0.5 and one 4 pixels away adds 2. The sum is cut to the burn radius, so a crowd
// cannot throw the preferred point far off.
FloatPoint CABLaserWormTransition::GetRepulsion(const LaserWormLaser& laser) const {
    FloatPoint push;
    for (const LaserWormLaser& other : m_Lasers) {
        // Leaves out the laser itself and also any other on the very same spot, for which there is
        // no direction and the division below would be by zero.
        if (other.position == laser.position)
            continue;
        const FloatPoint away = vec2::Sub(laser.position, other.position);
        const float distance = Length(away);
        push = vec2::Add(push, vec2::Scale(Normalized(away), m_BurnRadius / distance));
    }
    const float length = Length(push);
    // A lone laser, or pushes that cancel out, give no direction to scale.
    if (length <= 0)
        return push;
    return vec2::Scale(push, std::min(length, m_BurnRadius) / length);
}

void CABLaserWormTransition::AgeTrail(LaserWormLaser& laser, float seconds) const {
    for (LaserTrailPoint& point : laser.trail)
        point.age += seconds;
    const std::size_t before = laser.trail.size();
    std::erase_if(laser.trail,
                  [this](const LaserTrailPoint& point) { return point.age >= m_TrailDuration; });
    // The oldest points go first, so the pieces kept for the others move up with them.
    const std::size_t gone = std::min(before - laser.trail.size(), laser.pieces.size());
    laser.pieces.erase(laser.pieces.begin(),
                       laser.pieces.begin() + static_cast<std::ptrdiff_t>(gone));
}

// Takes the trail to the moment at which `spent` seconds of the budget are used up, less what it
// has already aged ahead. A 20 ms hop begun with 16 ms in one frame ages the trail 16 ms then and
// 4 ms in the next.
void CABLaserWormTransition::CatchUpTrail(LaserWormLaser& laser, float spent) const {
    AgeTrail(laser, spent - laser.aged);
    laser.aged = 0;
}

// Spends the frame's time on as many burns as it pays for. `budget` is time not yet spent on
// movement and `aged` is how much of that the trail has already aged, so whichever way the loop is
// left, the trail ages by the time that passed.
void CABLaserWormTransition::StepLaser(LaserWormLaser& laser, float time,
                                       CFrameInterface& destination) {
    laser.budget += time;
    auto finish = [this, &laser] {
        AgeTrail(laser, laser.budget - laser.aged);
        laser.budget = laser.aged = 0;
    };
    if (laser.finished)
        return finish();
    const float radius = m_BurnRadius;
    for (;;) {
        if (laser.needsTarget || !PixelMatches(laser.target, destination)) {
            FloatPoint found;
            if (!FindBurnTarget(GetPreferredPoint(laser), destination,
                                kMinimumTargetDistance * radius, found)) {
                // Final for this run: from here on the laser just lets its trail age until that is
                // empty.
                laser.finished = true;
                return finish();
            }
            laser.target = found;
            laser.needsTarget = false;
        }
        FloatPoint toTarget = vec2::Sub(laser.target, laser.position);
        float distance = Length(toTarget);
        if (distance > radius) {
            // Travel at scan speed to just inside the burn radius, at most for this frame.
            const float travel =
                std::min((distance - (radius - kTravelStopShort)) / m_ScanMoveRate, time);
            laser.position = vec2::Add(laser.position,
                                       vec2::Scale(Normalized(toTarget), travel * m_ScanMoveRate));
            laser.budget -= travel;
            CatchUpTrail(laser, travel);
            toTarget = vec2::Sub(laser.target, laser.position);
            distance = Length(toTarget);
        }
        // A hop is made whole or not at all. Seven pixels at 700 pixels per second cost 10 ms:
        // with 16 ms in hand the target is burnt and 6 ms go to the next one, with less the time
        // is saved up.
        if (distance <= radius && distance / m_BurnMoveRate <= laser.budget) {
            const float hop = distance / m_BurnMoveRate;
            laser.budget -= hop;
            CatchUpTrail(laser, hop);
            // Must come before the position is changed, as the stroke runs from the old position
            // to the target.
            BurnToTarget(laser, destination);
            laser.position = laser.target;
            laser.direction = Normalized(toTarget);
            laser.needsTarget = true;
            // A hop that goes nowhere must at least have burnt its own pixel, or it would be
            // chosen again and again within this frame.
            if (distance == 0 && !PixelMatches(laser.target, destination))
                return;
            continue;
        }
        // The unspent time stays in the budget for a later hop, but the trail must fade by it now.
        // Recording it in `aged` stops the next CatchUpTrail from counting it a second time.
        if (laser.budget - laser.aged > 0) {
            AgeTrail(laser, laser.budget - laser.aged);
            laser.aged = laser.budget;
        }
        return;
    }
}

// One flag per destination row, 0 for not known to be finished; any change of destination or
// height has to come through here before the flags are read.
void CABLaserWormTransition::SettleNothing(const CFrameInterface& destination) {
    m_SearchedDestination = &destination;
    m_SettledRows.assign(destination.GetHeight(), 0);
}

void CABLaserWormTransition::RowsReachedBy(const Shape2DPath& path, std::int32_t& first,
                                           std::int32_t& last) {
    // An empty range, first above last, which ForgetSettledRows passes over without touching a
    // row.
    first = 0;
    last = -1;
    if (path.GetPointCount() == 0)
        return;
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    for (const FloatPoint& point : path.GetPoints()) {
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    // Anti-aliasing reaches a pixel beyond the outline.
    first = TruncateToInt(std::floor(top)) - 1;
    last = TruncateToInt(std::ceil(bottom)) + 1;
}

void CABLaserWormTransition::ForgetSettledRows(std::int32_t first, std::int32_t last) {
    const auto rows = static_cast<std::int32_t>(m_SettledRows.size());
    // Outlines may reach beyond the picture, since lasers can start outside it.
    first = std::max(first, 0);
    last = std::min(last, rows - 1);
    for (std::int32_t row = first; row <= last; ++row)
        m_SettledRows[static_cast<std::size_t>(row)] = 0;
}

// Finds the differing pixel nearest to the preferred point but at least the minimum distance from
// it. Rows are visited outward in pairs, and the best distance so far narrows both the columns
// searched and the rows still worth visiting. Returns false, with the target untouched, when no
// such pixel exists.
bool CABLaserWormTransition::FindBurnTarget(FloatPoint preferred,
                                            const CFrameInterface& destination,
                                            float minimumDistance, FloatPoint& target) {
    if (m_FrameB == nullptr)
        return false;
    const PixelRows32 out(destination), b(*m_FrameB);
    const CommonArea area(out, b);
    if (area.IsEmpty())
        return false;
    // The flags describe one destination only, so another one, or a changed height, starts them
    // afresh.
    if (m_SearchedDestination != &destination || m_SettledRows.size() != destination.GetHeight())
        SettleNothing(destination);
    const float height = static_cast<float>(area.height);
    const std::int32_t farthest = TruncateToInt(std::max(height - preferred.y, preferred.y));
    if (farthest < 0)
        return false;
    const std::int32_t centreRow = TruncateToInt(preferred.y);
    const float minimum = minimumDistance * minimumDistance;
    const std::int32_t width = area.width;
    // Columns across from the point, truncated toward zero: they fall as x grows.
    auto across = [&](std::int32_t x) {
        // For a point at x 10.5, column 9 is 1 across, columns 10 and 11 are both 0, and column 12
        // is -1. The loops below settle the exact borders because of this double zero.
        return static_cast<std::int64_t>(TruncateToInt(preferred.x - static_cast<float>(x)));
    };
    float best = std::numeric_limits<float>::max();
    // In a row k rows away, the distance grows with |across| on either side of the point, so the
    // nearest allowed different pixel of each side is the one wanted; to the left of the point
    // the first scanned (the smaller x) wins a tie, and so it does between the sides.
    auto scanRow = [&](std::int32_t y, std::int64_t rowsAway) {
        if (y < 0 || y >= area.height || m_SettledRows[static_cast<std::size_t>(y)] != 0)
            return;
        const DifferenceRow row{out.Row(y), b.Row(y)};
        auto squared = [rowsAway](std::int64_t columns) {
            return static_cast<float>(columns * columns + rowsAway * rowsAway);
        };
        // The least |across| that is far enough, and how far a nearer pixel can still lie.
        std::int64_t nearest = 0;
        // With a radius of 8 the minimum is 5.36 pixels, squared about 28.7: the point's own row
        // needs 6 columns, a row 3 away needs 5, and a row 6 away needs none.
        while (squared(nearest) < minimum)
            ++nearest;
        const bool unbounded = best == std::numeric_limits<float>::max();
        // Until something is found the whole row is searched. After that, only columns that could
        // still beat the best matter, and the extra 2 makes up for the truncation of the root and
        // of the distances.
        const std::int64_t reach =
            unbounded ? width
                      : static_cast<std::int64_t>(std::sqrt(
                            std::max(0.0f, best - static_cast<float>(rowsAway * rowsAway)))) +
                            2;
        const std::int64_t pointColumn = TruncateToInt(std::floor(preferred.x));
        // The left side: the columns at least `nearest` across (a prefix of the row).
        const std::int64_t leftAcross = nearest;
        // The first guess can be a column off through truncation, so the loops move it to the last
        // column that is far enough, or -1 when there is none. For x 10.5 and 6 columns the guess
        // of 5 is only 5 across and becomes 4.
        std::int64_t leftEnd =
            std::clamp<std::int64_t>(pointColumn - leftAcross + 1, -1, width - 1);
        while (leftEnd >= 0 && across(static_cast<std::int32_t>(leftEnd)) < leftAcross)
            --leftEnd;
        while (leftEnd + 1 < width && across(static_cast<std::int32_t>(leftEnd + 1)) >= leftAcross)
            ++leftEnd;
        // The right side: the columns at least max(nearest, 1) across the other way (a suffix).
        const std::int64_t rightAcross = std::max<std::int64_t>(nearest, 1);
        std::int64_t rightStart =
            std::clamp<std::int64_t>(pointColumn + rightAcross, leftEnd + 1, width);
        while (rightStart < width && across(static_cast<std::int32_t>(rightStart)) > -rightAcross)
            ++rightStart;
        while (rightStart - 1 > leftEnd &&
               across(static_cast<std::int32_t>(rightStart - 1)) <= -rightAcross)
            --rightStart;

        const auto leftLimit = unbounded ? 0
                                         : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                               pointColumn - leftAcross - reach, 0, width));
        std::int32_t left = row.LastDifferent(leftLimit, static_cast<std::int32_t>(leftEnd + 1));
        if (left >= leftLimit) {
            // Columns the same distance across: the smallest x among them is scanned first.
            const std::int64_t columns = across(left);
            // Matters for the double zero: with the point at 10.5, a differing column 11 gives way
            // to column 10 if that differs too.
            for (std::int32_t x = left - 1; x >= 0 && across(x) == columns; --x)
                if (row.Differs(x))
                    left = x;
        }
        const auto rightLimit = unbounded ? width
                                          : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                pointColumn + rightAcross + reach + 1, 0, width));
        const auto rightFrom = static_cast<std::int32_t>(rightStart);
        const std::int32_t right = row.FirstDifferent(rightFrom, std::max(rightFrom, rightLimit));
        const bool leftFound = left >= leftLimit && left >= 0;
        const bool rightFound = right < std::max(rightFrom, rightLimit);
        if (!leftFound && !rightFound) {
            // Settled when the whole row was seen, the pixels too near the point included.
            if (unbounded && leftLimit == 0 && rightLimit >= width &&
                row.FirstDifferent(static_cast<std::int32_t>(leftEnd + 1), rightFrom) == rightFrom)
                m_SettledRows[static_cast<std::size_t>(y)] = 1;
            return;
        }
        const float leftSquared =
            leftFound ? squared(across(left)) : std::numeric_limits<float>::infinity();
        const float rightSquared =
            rightFound ? squared(across(right)) : std::numeric_limits<float>::infinity();
        const bool takeLeft = leftSquared <= rightSquared;
        const float found = takeLeft ? leftSquared : rightSquared;
        // Strictly nearer, so of two equally distant pixels the one scanned first stays, which
        // puts the row above the point before the one below.
        if (found < best) {
            best = found;
            target = {static_cast<float>(takeLeft ? left : right), static_cast<float>(y)};
        }
    };
    for (std::int64_t k = 0; k <= farthest; ++k) {
        // No pixel of this row or farther can be nearer than the best found.
        if (best <= static_cast<float>(k * k))
            break;
        // The row above goes first, and row 0 away is scanned once. Rows outside the picture are
        // turned away by scanRow, so a preferred point above or below the picture works too.
        scanRow(static_cast<std::int32_t>(centreRow - k), k);
        if (k > 0)
            scanRow(static_cast<std::int32_t>(centreRow + k), k);
    }
    return best < std::numeric_limits<float>::max();
}

// Whether the pixel nearest the point already shows frame B. Points outside the area common to
// both pictures count as not matching.
bool CABLaserWormTransition::PixelMatches(FloatPoint point,
                                          const CFrameInterface& destination) const {
    if (m_FrameB == nullptr)
        return false;
    const PixelRows32 out(destination), b(*m_FrameB);
    const CommonArea area(out, b);
    const float x = std::nearbyint(point.x);
    const float y = std::nearbyint(point.y);
    // Written as a negated test so that a coordinate that is not a number is refused as well,
    // before it reaches the integer conversion.
    if (!(x >= 0 && y >= 0 && x < static_cast<float>(area.width) &&
          y < static_cast<float>(area.height)))
        return false;
    const auto column = static_cast<std::int32_t>(x);
    const auto row = static_cast<std::int32_t>(y);
    return !PixelsDiffer(out.At(column, row), b.At(column, row));
}

// Lays frame B over the path, both for burning and for erasing trails; the caller chooses the
// coverage, one kept with a trail piece or the shared one for single strokes.
void CABLaserWormTransition::PaintFrameB(const Shape2DPath& path, CFrameInterface& destination,
                                         Shape2DCoverage& coverage) {
    CShape2DTexturedShapeRenderer paint;
    paint.m_Path = &path;
    paint.m_Texture = const_cast<CFrame*>(m_FrameB);
    paint.m_Coverage = &coverage;
    (void)destination.DrawRenderable(paint);
    // Frame B blended over a pixel leaves every channel between what it was and frame B's, so
    // a row with no different pixel keeps none: the rows found settled stay so.
}

void CABLaserWormTransition::PaintColour(const Shape2DPath& path, CFrameInterface& destination,
                                         const ColorValue& colour, LaserTrailPiece& piece) {
    CShape2DFillRenderer fill;
    fill.m_Path = &path;
    fill.m_Color = colour;
    fill.m_Coverage = &piece.drawn;
    (void)destination.DrawRenderable(fill);
    // Trail colour makes finished pixels differ from frame B again, so the rows this piece reaches
    // must be looked at anew. When no search has used this destination, the flags do not describe
    // it and are left alone.
    if (m_SearchedDestination == &destination)
        ForgetSettledRows(piece.drawnFirstRow, piece.drawnLastRow);
}

// Paints frame B for good along the way from the laser to its target and adds the target to the
// trail with age 0. The outline is as wide as the burn on both sides.
void CABLaserWormTransition::BurnToTarget(LaserWormLaser& laser, CFrameInterface& destination) {
    const float radius = m_BurnRadius;
    const FloatPoint from = laser.position;
    const FloatPoint to = laser.target;
    const FloatPoint along = Normalized(vec2::Sub(to, from));
    Shape2DPath& path = m_StrokePath;
    path.Clear();
    if (Length(vec2::Sub(to, from)) > 0) {
        // Square at the laser, round at the target.
        const FloatPoint side = SideOf(along);
        const FloatPoint back = vec2::Scale(side, -1);
        path.MoveToPoint(vec2::Add(from, vec2::Scale(side, radius)));
        path.LineToPoint(vec2::Add(to, vec2::Scale(side, radius)));
        QuarterArc(path, to, side, along, radius);
        QuarterArc(path, to, along, back, radius);
        path.LineToPoint(vec2::Add(from, vec2::Scale(back, radius)));
        path.ClosePolygon();
    } else {
        // A hop of no length has no direction, and the stroke above would collapse to nothing; the
        // circle burns the pixels around the target instead.
        Circle(path, to, radius);
    }
    // Painted through a coverage of its own, so that frame B is read straight from its rows.
    m_StrokeCoverage.Clear();
    PaintFrameB(path, destination, m_StrokeCoverage);
    laser.trail.push_back({to.x, to.y, 0});
}

// Runs from the laser colour through the trail colours over the life of a point, with an equal
// share of time between neighbours. The age ratio is 0 for a fresh point and nears 1 as it
// expires.
ColorValue CABLaserWormTransition::GetTrailColor(float ageRatio) const {
    const auto count = static_cast<std::int32_t>(m_TrailColors.Count());
    // A last colour that is not transparent fades on to a transparent one.
    const bool fadesOut =
        count == 0 || m_TrailColors[static_cast<std::uint32_t>(count - 1)].GetAlpha() != 0;
    // Two visible trail colours make three stretches: a ratio of 0.5 scales to 1.5, halfway from
    // the first to the second, and 0.9 scales to 2.7, 70 percent into fading out the second. There
    // is at least one stretch, so the clamp below has a valid range.
    const std::int32_t stops = fadesOut ? count + 1 : count;
    const float scaled = ageRatio * static_cast<float>(stops);
    const std::int32_t stop = std::clamp(TruncateToInt(std::floor(scaled)), 0, stops - 1);
    const float share = std::clamp(scaled - static_cast<float>(stop), 0.0f, 1.0f);
    auto colourAt = [this](std::int32_t index) {
        return index == 0 ? m_LaserColor : m_TrailColors[static_cast<std::uint32_t>(index - 1)];
    };
    const ColorValue from = colourAt(stop);
    std::int32_t next = stop + 1;
    bool transparentEnd = false;
    // Past the last colour, red, green and blue stay and the alpha alone runs to 0: an alpha of
    // 128 at a share of 0.7 becomes 38.
    if (next > count) {
        next = count;
        transparentEnd = true;
    }
    const ColorValue to = colourAt(next);
    auto mix = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<int>(static_cast<float>(a) * (1 - share) +
                                static_cast<float>(b) * share);
    };
    return ColorValue(mix(from.GetRed(), to.GetRed()), mix(from.GetGreen(), to.GetGreen()),
                      mix(from.GetBlue(), to.GetBlue()),
                      mix(from.GetAlpha(), transparentEnd ? 0 : to.GetAlpha()));
}

// Outlines one trail point with half the way to each neighbour, so that consecutive pieces meet at
// the midpoints and each can be kept for as long as its own neighbours stay the same. The
// extension pushes the flat ends past those midpoints.
void CABLaserWormTransition::BuildTrailPiece(Shape2DPath& path, bool end, bool start,
                                             FloatPoint previous, FloatPoint point, FloatPoint next,
                                             float halfWidth, float extension) {
    path.Clear();
    // A point joined to neither neighbour becomes a dot.
    if (start && end) {
        Circle(path, point, halfWidth);
        return;
    }
    const FloatPoint in = Normalized(vec2::Sub(point, previous));
    const FloatPoint out = Normalized(vec2::Sub(next, point));
    const FloatPoint inSide = SideOf(in), outSide = SideOf(out);
    const FloatPoint before =
        vec2::Sub(point, vec2::Scale(in, Length(vec2::Sub(point, previous)) / 2 + extension));
    const FloatPoint after =
        vec2::Add(point, vec2::Scale(out, Length(vec2::Sub(next, point)) / 2 + extension));
    auto offset = [halfWidth](FloatPoint at, FloatPoint side, float sign) {
        return vec2::Add(at, vec2::Scale(side, sign * halfWidth));
    };
    if (start) {
        // Round behind the point, straight on to the midpoint after it.
        path.MoveToPoint(offset(point, outSide, 1));
        path.LineToPoint(offset(after, outSide, 1));
        path.LineToPoint(offset(after, outSide, -1));
        path.LineToPoint(offset(point, outSide, -1));
        QuarterArc(path, point, vec2::Scale(outSide, -1), vec2::Scale(out, -1), halfWidth);
        QuarterArc(path, point, vec2::Scale(out, -1), outSide, halfWidth);
        path.ClosePolygon();
        return;
    }
    if (end) {
        // Straight from the midpoint before the point, round beyond it.
        path.MoveToPoint(offset(before, inSide, 1));
        path.LineToPoint(offset(point, inSide, 1));
        QuarterArc(path, point, inSide, in, halfWidth);
        QuarterArc(path, point, in, vec2::Scale(inSide, -1), halfWidth);
        path.LineToPoint(offset(before, inSide, -1));
        path.ClosePolygon();
        return;
    }
    // The sides turn from one direction to the other along curves as long as the turn.
    float turn = AngleOf(out) - AngleOf(in);
    if (turn > trig::kPi)
        turn -= trig::kTwoPi;
    else if (turn < -trig::kPi)
        turn += trig::kTwoPi;
    // A quarter turn gives 1 * 0.4142 * 4 / 3 = 0.5523 of the half width, the same share as
    // kQuarterArc; going straight on gives 0.
    const float pull = turn * trig::kTwoOverPi * (std::sqrt(2.0f) - 1) * (4.0f / 3) * halfWidth;
    const FloatPoint outerIn = offset(point, inSide, 1), outerOut = offset(point, outSide, 1);
    const FloatPoint innerIn = offset(point, inSide, -1), innerOut = offset(point, outSide, -1);
    path.MoveToPoint(offset(before, inSide, 1));
    path.LineToPoint(outerIn);
    path.CubicCurveTo(vec2::Add(outerIn, vec2::Scale(in, pull)),
                      vec2::Sub(outerOut, vec2::Scale(out, pull)), outerOut);
    path.LineToPoint(offset(after, outSide, 1));
    path.LineToPoint(offset(after, outSide, -1));
    path.LineToPoint(innerOut);
    path.CubicCurveTo(vec2::Sub(innerOut, vec2::Scale(out, pull)),
                      vec2::Add(innerIn, vec2::Scale(in, pull)), innerIn);
    path.LineToPoint(offset(before, inSide, -1));
    path.ClosePolygon();
}

// Paints every piece of a trail, in its colours or in frame B. Draw erases before the lasers move,
// so the points are still those last drawn, and the wider, longer erasing outlines cover what was
// painted, soft edges included.
void CABLaserWormTransition::PaintTrail(LaserWormLaser& laser, CFrameInterface& destination,
                                        Paint paint) {
    const std::vector<LaserTrailPoint>& trail = laser.trail;
    // At a radius of 8, points 32 pixels apart or more are left unjoined, which breaks the trail
    // where the laser travelled without burning.
    const float gap = kTrailGap * m_BurnRadius;
    const bool erase = paint == Paint::kFrameB;
    const float halfWidth = erase ? m_BurnRadius : m_BurnRadius - kTrailInset;
    const float extension = erase ? kEraseExtension : 0;
    laser.pieces.resize(trail.size());
    // Makes the oldest point a start. When expiry hands that place to another point, its shape
    // changes and its piece is built again.
    bool previousWasEnd = true;
    for (std::size_t i = 0; i < trail.size(); ++i) {
        const FloatPoint point{trail[i].x, trail[i].y};
        const bool newest = i + 1 == trail.size();
        const FloatPoint next = newest ? point : FloatPoint{trail[i + 1].x, trail[i + 1].y};
        const bool end = newest || Length(vec2::Sub(next, point)) >= gap;
        const bool start = previousWasEnd;
        const FloatPoint previous = i > 0 ? FloatPoint{trail[i - 1].x, trail[i - 1].y} : point;
        LaserTrailPiece& piece = laser.pieces[i];
        const LaserTrailPiece::Shape shape{previous, point, next, start, end, m_BurnRadius};
        // Outlines and coverages are kept between frames and hold for one shape. The burn radius
        // is part of it, so changing that setting rebuilds them; both kinds are dropped together,
        // or erasing would follow an old outline.
        if (piece.shape != shape) {
            piece.shape = shape;
            piece.drawn.Clear();
            piece.erased.Clear();
            piece.drawnOutlineBuilt = piece.erasedOutlineBuilt = false;
        }
        std::unique_ptr<Shape2DPath>& outline = erase ? piece.erasedOutline : piece.drawnOutline;
        bool& built = erase ? piece.erasedOutlineBuilt : piece.drawnOutlineBuilt;
        if (!built) {
            if (outline == nullptr)
                outline = std::make_unique<Shape2DPath>();
            BuildTrailPiece(*outline, end, start, previous, point, next, halfWidth, extension);
            // Just the drawn outline needs its rows, because erasing brings frame B back and
            // unsettles nothing.
            if (!erase)
                RowsReachedBy(*outline, piece.drawnFirstRow, piece.drawnLastRow);
            built = true;
        }
        const Shape2DPath& path = *outline;
        if (erase) {
            PaintFrameB(path, destination, piece.erased);
        } else {
            // A duration of 0 would divide by zero; such points are shown in the plain laser
            // colour.
            const float ratio = m_TrailDuration > 0 ? trail[i].age / m_TrailDuration : 0;
            PaintColour(path, destination, GetTrailColor(ratio), piece);
        }
        previousWasEnd = end;
    }
}

void CABLaserWormTransition::DrawTrail(LaserWormLaser& laser, CFrameInterface& destination) {
    PaintTrail(laser, destination, Paint::kTrailColour);
}

void CABLaserWormTransition::EraseTrail(LaserWormLaser& laser, CFrameInterface& destination) {
    PaintTrail(laser, destination, Paint::kFrameB);
}
