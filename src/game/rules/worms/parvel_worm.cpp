/*
 * Moves a worm over the board as a chain of waypoints, each tied to one cell, with the first
 * waypoint at the head end. Positions along the body are counted in waypoints: the head sits at
 * the current offset between the first two, and the tail lies the current length further on. Each
 * update first cuts the body where pieces cover it, then turns it, then either eats or crawls, and
 * after a crawl grows and perhaps splits or dies. Waypoints cache the board cell they stand on and
 * look it up again once the board has changed.
 */
#include "game/rules/worms/parvel_worm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/fast_trig.h"
#include "foundation/math/random.h"
#include "game/board/board_records.h"
#include "game/board/board_services.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_manager_hooks.h"
#include "game/rules/parvel_data.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "props/owned_object_array.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"

namespace {

constexpr float kPi = trig::kPi;
constexpr float kTwoPi = trig::kTwoPi;
// A turn this close to a half turn goes the positive way.
constexpr float kHalfTurnSlack = 0.05f;
// The head crawls on until it reaches the middle of a covered cell, then eats there.
constexpr float kMiddleOfCell = 0.5f;
// How far a cut stops short of the covered cell, and how much body a cut must leave behind the
// cell for the tail to live on.
constexpr float kCutMargin = 0.1f;
constexpr float kHalfCell = 0.5f;

// Into [0, 2 pi): a full turn is no turn.
float WrapTurn(float radians) {
    // fmod keeps the sign of its input, so a negative angle needs one full turn added. For a tiny
    // negative angle that sum can round to exactly two pi, which the last line turns into 0 to
    // keep the range half open.
    radians = std::fmod(radians, kTwoPi);
    if (radians < 0)
        radians += kTwoPi;
    return radians >= kTwoPi ? 0.0f : radians;
}

FloatPoint Minus(const FloatPoint& a, const FloatPoint& b) {
    return {a.x - b.x, a.y - b.y};
}

// A fraction of 0 gives a and 1 gives b, so an offset measured from the head's waypoint can be
// passed in as it is.
FloatPoint Between(const FloatPoint& a, const FloatPoint& b, float fraction) {
    return {a.x * (1 - fraction) + b.x * fraction, a.y * (1 - fraction) + b.y * fraction};
}

// The name must keep matching the array registered for the worm below, as the result is
// dereferenced at once.
const ArrayProperty& WaypointsProperty() {
    return *static_cast<const ArrayProperty*>(
        CParvelWorm::SGetClassInfo()->FindProperty("Waypoints"));
}

bool IsLevelCurrent() {
    return CParvelGameManager::Get().GetLevel() != nullptr;
}

// The lists a neighbouring cell goes to, by what it is, for one eating mode; the head takes a
// cell of the first list that has one.
enum CandidateList : std::uint32_t { kFirst = 0, kSecond = 1, kThird = 2, kNeckList = 3 };
// The numbers double as priorities, since AdvanceHead walks its lists from 0 up. The neck has the
// last list to itself, so the head turns straight back when nothing else is open to it.
struct CandidateLists {
    CandidateList freeCell;
    CandidateList bodyCell;
    CandidateList filledCell;
};
// Two kinds of cell given the same list are drawn from together. In the default case free and
// filled cells share the first list, so with two free and one filled neighbour the worm goes for
// the filled one a third of the time.
CandidateLists ListsFor(WormEatingMode mode) {
    switch (mode) {
    case WormEatingMode::kOnlyWhenTrapped:
        return {kFirst, kSecond, kThird};
    case WormEatingMode::kEveryChanceHeGets:
        return {kSecond, kThird, kFirst};
    case WormEatingMode::kCantEatPieces:
    case WormEatingMode::kWhenever:
    default:
        return {kFirst, kSecond, kFirst};
    }
}

}  // namespace

// --- Waypoints -----------------------------------------------------------------------------------

PARVEL_REGISTER(CParvelWormWaypoint, 1.0f) {
    // The grid position and glyph are enough to find the cell again; the primitive pointer is a
    // cache and is not registered.
    r.Category("Parvel");
    r.Int<&Self::m_U>("Grid Position U").Default(0);
    r.Int<&Self::m_V>("Grid Position V").Default(0);
    r.Int<&Self::m_W>("Grid Position W").Default(0);
    r.Int<&Self::m_Glyph>("Debug/Glyph Index").Default(0);
}

CParvelWormWaypoint::CParvelWormWaypoint() = default;
CParvelWormWaypoint::~CParvelWormWaypoint() = default;

std::unique_ptr<CParvelWormWaypoint> CParvelWormWaypoint::MakeOn(CParvelPrimitive& primitive,
                                                                 std::int32_t glyph) {
    auto waypoint = std::make_unique<CParvelWormWaypoint>();
    // The glyph is set before the primitive because SetPrimitive stamps the cache with the
    // revisions of this glyph's records.
    waypoint->m_Glyph = glyph;
    waypoint->SetPrimitive(&primitive);
    return waypoint;
}

// The body angle is not copied, so the caller sets it or lets TurnBody bring it round.
std::unique_ptr<CParvelWormWaypoint> CParvelWormWaypoint::MakeCopy(
    const CParvelWormWaypoint& other) {
    auto waypoint = std::make_unique<CParvelWormWaypoint>();
    waypoint->m_Glyph = other.m_Glyph;
    waypoint->TakeCellOf(other);
    return waypoint;
}

// Sums up the board state a cached lookup depends on. A glyph without an open or closed record
// leaves that revision at its default, so the record's later appearance can also change the stamp.
CParvelWormWaypoint::BoardStamp CParvelWormWaypoint::CurrentStamp() const {
    BoardStamp stamp;
    stamp.changeCounter = GetBoardServices().GetBoardChangeCounter();
    const auto glyph = static_cast<std::uint32_t>(m_Glyph);
    if (const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph))
        stamp.openRevision = open->GetRevision();
    if (const CGameBoardClosedPrimitives* closed = GetClosedRecord(glyph))
        stamp.closedRevision = closed->GetRevision();
    return stamp;
}

// Returns the cached cell while the stamp still matches, and otherwise searches the open cells and
// then the closed ones, so a cell that has been filled is still found. Null means the cell is in
// neither, and that answer is cached too.
CParvelPrimitive* CParvelWormWaypoint::GetPrimitive() const {
    const BoardStamp now = CurrentStamp();
    if (m_Looked && now == m_Stamp)
        return m_Primitive;
    BoardServices& board = GetBoardServices();
    const auto glyph = static_cast<std::uint32_t>(m_Glyph);
    const auto u = static_cast<std::uint32_t>(m_U);
    const auto v = static_cast<std::uint32_t>(m_V);
    const auto w = static_cast<std::uint32_t>(m_W);
    m_Primitive = board.FindOpenBoardPrimitive(glyph, u, v, w);
    if (m_Primitive == nullptr)
        m_Primitive = board.FindClosedBoardPrimitive(glyph, u, v, w);
    m_Looked = true;
    m_Stamp = now;
    return m_Primitive;
}

void CParvelWormWaypoint::SetPrimitive(CParvelPrimitive* primitive) {
    m_Primitive = primitive;
    // Null drops the cache but keeps the grid position, so the next GetPrimitive searches for the
    // cell at the old place.
    m_Looked = primitive != nullptr;
    if (primitive == nullptr)
        return;
    m_U = static_cast<std::int32_t>(primitive->GetU());
    m_V = static_cast<std::int32_t>(primitive->GetV());
    m_W = static_cast<std::int32_t>(primitive->GetW());
    m_Stamp = CurrentStamp();
}

// The glyph is not taken over, so both waypoints must belong to the same glyph, or the copied
// stamp would describe the wrong records.
void CParvelWormWaypoint::TakeCellOf(const CParvelWormWaypoint& other) {
    m_U = other.m_U;
    m_V = other.m_V;
    m_W = other.m_W;
    // This call may refresh the other waypoint's stamp, so it has to come before the stamp is
    // copied.
    m_Primitive = other.GetPrimitive();
    m_Looked = true;
    m_Stamp = other.m_Stamp;
}

// --- The worm ------------------------------------------------------------------------------------

PARVEL_REGISTER(CParvelWorm, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_EatTime>("Debug/Eat Completion");
    r.Float<&Self::m_DesiredLength>("Debug/Desired Length").Default(1.0f).Range(0, 1000);
    // 0 puts the head on the first waypoint and 1 on the second, so the offset falls as the worm
    // moves forward.
    r.Float<&Self::m_CurrentOffset>("Debug/Current Offset").Range(0, 1);
    r.Float<&Self::m_CurrentLength>("Debug/Current Length");
    r.Int<&Self::m_WormDepth>("Debug/Worm Depth");
    r.Array<&Self::m_Waypoints>("Debug/Waypoints", "Waypoint").SetMemberName("m_pWaypoints");
    r.ListItem<&Self::m_StyleSheet>("Debug/Style Sheet", GetWormStyleSheetLibrary);
    r.Bool<&Self::m_MarkedForDeletion>("Debug/Marked for Deletion").Default(false);
    r.Bool<&Self::m_BackingUp>("Debug/Backing Up").Default(false);
}

CParvelWorm::CParvelWorm() = default;
CParvelWorm::~CParvelWorm() = default;

CParvelWormStyleSheet* CParvelWorm::GetStyleSheet() const {
    return GetWormStyleSheetLibrary().GetByIndex(m_StyleSheet);
}

void CParvelWorm::AppendWaypoint(std::unique_ptr<CParvelWormWaypoint> waypoint) {
    (void)InsertOwned(WaypointsProperty(), this, m_Waypoints, std::move(waypoint),
                      m_Waypoints.Count());
}

void CParvelWorm::InsertWaypointAtHead(std::unique_ptr<CParvelWormWaypoint> waypoint) {
    (void)InsertOwned(WaypointsProperty(), this, m_Waypoints, std::move(waypoint), 0);
}

void CParvelWorm::DeleteAllWaypoints() {
    WaypointsProperty().SetCount(this, 0);
}

// Sets the wanted and the current length together, so that Grow has no gap to close afterwards.
// The cap comes from the style sheet, which must therefore be chosen first.
void CParvelWorm::SetLength(float length) {
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    if (kind != nullptr)
        length = std::min(length, kind->GetMaxLength());
    m_DesiredLength = length;
    m_CurrentLength = length;
}

// Any difference from the worm's own depth counts, whether higher or lower. A waypoint without a
// cell is not covered; HasLostCell deals with that case.
bool CParvelWorm::IsCovered(const CParvelWormWaypoint& waypoint) const {
    const CParvelPrimitive* primitive = waypoint.GetPrimitive();
    return primitive != nullptr && primitive->GetPlayableDepth() != m_WormDepth;
}

bool CParvelWorm::HasLostCell() const {
    for (const auto& waypoint : m_Waypoints)
        if (waypoint == nullptr || waypoint->GetPrimitive() == nullptr)
            return true;
    return false;
}

// --- Geometry ------------------------------------------------------------------------------------

float CParvelWorm::AngleOf(const FloatPoint& v) {
    return WrapTurn(std::atan2(v.y, v.x));
}

FloatPoint CParvelWorm::PositionOf(std::uint32_t i) const {
    const CParvelWormWaypoint* waypoint = GetWaypoint(i);
    const CParvelPrimitive* primitive = waypoint != nullptr ? waypoint->GetPrimitive() : nullptr;
    return primitive != nullptr ? *primitive->GetPosition() : FloatPoint{};
}

// Each segment between neighbouring waypoints counts as 1 whatever its distance on screen. With
// four waypoints, n = 2 gives 2 and n = 9 gives 3, the whole chain.
float CParvelWorm::GetLengthUpTo(std::uint32_t n) const {
    const std::uint32_t count = m_Waypoints.Count();
    return count == 0 ? 0.0f : static_cast<float>(std::min(n, count - 1));
}

FloatPoint CParvelWorm::GetHeadPosition() const {
    if (m_Waypoints.Count() < 2)
        return PositionOf(0);
    return Between(PositionOf(0), PositionOf(1), m_CurrentOffset);
}

// The distance starts at the head, so the offset is added to count from the first waypoint. With
// offset 0.25, a distance of 1.5 gives 1.75, three quarters of the way from waypoint 1 to waypoint
// 2. Past the end of the chain the last waypoint is returned.
FloatPoint CParvelWorm::GetPointAtDistance(float distance) const {
    const std::uint32_t count = m_Waypoints.Count();
    // Held at 0 because converting a negative float to an unsigned integer is undefined.
    const float s = std::max(0.0f, distance + m_CurrentOffset);
    const auto k = static_cast<std::uint32_t>(s);
    if (count == 0 || k + 1 >= count)
        return PositionOf(count == 0 ? 0 : count - 1);
    return Between(PositionOf(k), PositionOf(k + 1), s - static_cast<float>(k));
}

// Works as GetPointAtDistance does for the full length. The optional index receives the waypoint
// on the head side of the tail, or the last one when the body reaches the chain's end.
FloatPoint CParvelWorm::GetTailPosition(std::uint32_t* index) const {
    const std::uint32_t count = m_Waypoints.Count();
    const float s = std::max(0.0f, m_CurrentOffset + m_CurrentLength);
    const auto k = static_cast<std::uint32_t>(s);
    if (count == 0 || k + 1 >= count) {
        if (index != nullptr)
            *index = count == 0 ? 0 : count - 1;
        return PositionOf(count == 0 ? 0 : count - 1);
    }
    if (index != nullptr)
        *index = k;
    return Between(PositionOf(k), PositionOf(k + 1), s - static_cast<float>(k));
}

// The angle points towards the head. Inner waypoints use the line between their two neighbours,
// which rounds off corners, while the two ends have just one segment to go by.
float CParvelWorm::GetDirectionAt(std::uint32_t i) const {
    const std::uint32_t count = m_Waypoints.Count();
    if (count < 2 || i >= count)
        return CParvelWormWaypoint::kUprightAngle;
    if (i == 0)
        return AngleOf(Minus(PositionOf(0), PositionOf(1)));
    if (i == count - 1)
        return AngleOf(Minus(PositionOf(i - 1), PositionOf(i)));
    const FloatPoint across = Minus(PositionOf(i - 1), PositionOf(i + 1));
    if (across.x != 0 || across.y != 0)
        return AngleOf(across);
    // The chain doubles back on itself here: its side is a quarter turn off the way in.
    const FloatPoint in = Minus(PositionOf(i - 1), PositionOf(i));
    return AngleOf({in.y, -in.x});
}

// Uses the eased body angle that TurnBody keeps, not the target that GetDirectionAt computes.
FloatPoint CParvelWorm::GetDirectionVector(std::uint32_t i) const {
    const CParvelWormWaypoint* waypoint = GetWaypoint(i);
    if (waypoint == nullptr)
        return {0, 1};
    return {std::cos(waypoint->GetBodyAngle()), std::sin(waypoint->GetBodyAngle())};
}

bool CParvelWorm::ContainsPrimitive(const CParvelPrimitive* primitive) const {
    for (const auto& waypoint : m_Waypoints)
        if (waypoint != nullptr && waypoint->GetPrimitive() == primitive)
            return true;
    return false;
}

// --- The update ----------------------------------------------------------------------------------

void CParvelWorm::Update(float dt) {
    if (m_MarkedForDeletion)
        return;
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    // A worm whose cells left the board (a completed glyph, a rebuilt board) has nowhere to be.
    if (m_Waypoints.Count() == 0 || kind == nullptr || HasLostCell()) {
        MarkForDeletion();
        return;
    }
    // Cuts come before any use of the chain, because they may shorten or empty it. CutAt marks the
    // worm before it empties the chain, so testing the mark afterwards is enough.
    CheckCuts();
    if (m_MarkedForDeletion)
        return;
    // Marked before the move and again at the end, so that both the place the worm leaves and the
    // place it takes are redrawn.
    MarkDirty();
    TurnBody(dt);
    // The move rate is in waypoints per unit of time, so the step can be taken straight off the
    // offset.
    const float step = dt * kind->GetMoveRate();
    // A bite takes the whole update: the worm neither crawls nor grows while it lasts.
    if (Eat(dt, *kind, step))
        return;
    Crawl(*kind, step);
    if (!m_MarkedForDeletion) {
        Grow(dt, *kind);
        if (kind->SplitsAtMaxLength() && m_DesiredLength >= kind->GetMaxLength() &&
            m_CurrentLength >= m_DesiredLength)
            SplitAtMaxLength();
        // Checked after growing, so a front part that a cut or split left too short gets this
        // update's growth before it dies.
        if (!m_MarkedForDeletion && m_CurrentLength < kind->GetMinLength())
            Die();
    }
    MarkDirty();
}

// Returns true when the worm spent the update eating; false lets Crawl run.
bool CParvelWorm::Eat(float dt, const CParvelWormStyleSheet& kind, float step) {
    CParvelWormWaypoint* head = GetWaypoint(0);
    CParvelPrimitive* cell = head != nullptr ? head->GetPrimitive() : nullptr;
    if (cell == nullptr || !IsCovered(*head))
        return false;
    if (kind.GetEatingMode() == WormEatingMode::kCantEatPieces) {
        // Returning false with this set makes the Crawl that follows move the head back out of the
        // covered cell.
        m_BackingUp = true;
        return false;
    }
    // Tests the offset the step would lead to and stops before taking it. With offset 0.75 and
    // step 0.125 the worm crawls to 0.625 and then stays there to eat. The offset thus remains
    // above 0.5, and CheckCuts does not take the meal for a piece that landed on the head.
    if (m_CurrentOffset - step > kMiddleOfCell)
        return false;
    m_EatTime += dt;
    if (m_EatTime < kind.GetTimeToEat()) {
        m_EatingSoundTimer += dt;
        if (m_EatingSoundTimer > kind.GetEatingSoundPeriod()) {
            PlayWormSound(kind.GetEatingSound());
            m_EatingSoundTimer = 0;
        }
        m_EatingParticlesTimer += dt;
        if (m_EatingParticlesTimer > kind.GetEatingParticlesPeriod()) {
            StartWormParticles(kind.GetEatingParticles(), GetHeadPosition());
            m_EatingParticlesTimer = 0;
        }
        return true;
    }
    StartWormParticles(kind.GetFinishEatingParticles(), *cell->GetPosition());
    PlayWormSound(kind.GetFinishEatingSound());
    EatPieceUnderHead();
    // The next layer under the head is a new meal.
    m_EatTime = 0;
    // This may exceed the kind's maximum for now; Grow applies the cap on its next run.
    m_DesiredLength += kind.GetGrowthAfterEating();
    CLevelInProgress& live = GetLevelInProgress();
    // The penalty stops at 0: a score of 30 with a penalty of 50 becomes 0, not -20.
    if (GetGameManagerHooks().HasCurrentPlayer() && live.currentLevelScore > 0)
        live.currentLevelScore = std::max(
            0, live.currentLevelScore - GetCommonParvelData().GetWormEatsPrimitivePenalty());
    MarkDirty();
    return true;
}

void CParvelWorm::Crawl(const CParvelWormStyleSheet& kind, float step) {
    // Reaching this point means no bite is going on, so a half-finished meal starts again from
    // nothing.
    m_EatTime = 0;
    bool advanced = false;
    if (!m_BackingUp) {
        // The head moves from the second waypoint to the first as the offset falls from 1 to 0.
        // Below 0 it has arrived, and AdvanceHead must name the next cell.
        m_CurrentOffset -= step;
        if (m_CurrentOffset >= 0)
            return;
        advanced = AdvanceHead();
    } else {
        m_CurrentOffset += step;
        // A lone waypoint has no segment to back along, so its retreat is over at 0 and it looks
        // for a new cell at once.
        const float end = m_Waypoints.Count() == 1 ? 0.0f : 1.0f;
        if (m_CurrentOffset < end)
            return;
        m_BackingUp = false;
        // The chain is moved back first, so that AdvanceHead chooses among the neighbours of the
        // cell the head has retreated to.
        PullBackHead();
        advanced = AdvanceHead();
    }
    if (advanced)
        return;
    if (kind.DiesWhenTrapped())
        Die();
    else
        m_BackingUp = true;
}

void CParvelWorm::Grow(float dt, const CParvelWormStyleSheet& kind) {
    m_DesiredLength = std::min(m_DesiredLength + dt * kind.GetGrowRate(), kind.GetMaxLength());
    // The change is limited by the remaining gap as well as the rate, so the length does not
    // overshoot. From 2 towards 2.5 with at most 0.2 allowed, it becomes 2.2.
    const float change =
        std::min(std::fabs(m_CurrentLength - m_DesiredLength), dt * kind.GetMaxChangeRate());
    m_CurrentLength += m_CurrentLength < m_DesiredLength ? change : -change;
}

void CParvelWorm::TurnBody(float dt) {
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    if (kind == nullptr)
        return;
    const float limit = dt * kind->GetMaxBodyAngleChangeRate();
    for (std::uint32_t i = 0; i < m_Waypoints.Count(); ++i) {
        // Dereferenced without a check, which relies on Update having turned away chains with
        // missing waypoints.
        CParvelWormWaypoint& waypoint = *m_Waypoints[i];
        // Both angles lie within one turn, so the difference can be nearly a full turn either way;
        // the next two tests pick the shorter way round.
        float diff = GetDirectionAt(i) - waypoint.GetBodyAngle();
        if (diff > kPi)
            diff -= kTwoPi;
        if (diff < -kPi)
            diff += kTwoPi;
        // Near a half turn, small changes would flip the sign and make the body swing to and fro.
        // A difference of -3.12 becomes about 3.16 here, and the turn keeps its direction.
        if (diff < -kPi + kHalfTurnSlack)
            diff += kTwoPi;
        if (diff == 0)
            continue;
        diff = std::clamp(diff, -limit, limit);
        waypoint.SetBodyAngle(WrapTurn(waypoint.GetBodyAngle() + diff));
    }
}

// Picks the next cell for the head and moves the chain on by one. Returns false, with the chain
// untouched, when no neighbour can be entered; Crawl then kills the worm or makes it back up.
bool CParvelWorm::AdvanceHead() {
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    CParvelWormWaypoint* headWaypoint = GetWaypoint(0);
    CParvelPrimitive* head = headWaypoint != nullptr ? headWaypoint->GetPrimitive() : nullptr;
    if (kind == nullptr || head == nullptr)
        return false;
    const std::int32_t depth = head->GetPlayableDepth();
    const std::int32_t glyph = headWaypoint->GetGlyph();
    const auto g = static_cast<std::uint32_t>(glyph);
    const CParvelWormWaypoint* neckWaypoint = GetWaypoint(1);
    const CParvelPrimitive* neck = neckWaypoint != nullptr ? neckWaypoint->GetPrimitive() : nullptr;
    const WormEatingMode ownMode = kind->GetEatingMode();
    // A lone head has no body to steer by, so it takes free cells first whatever its kind.
    const CandidateLists lists =
        ListsFor(m_Waypoints.Count() == 1 ? WormEatingMode::kOnlyWhenTrapped : ownMode);

    const CParvelPrimitive* cell = GetGridCell(*head);
    if (cell == nullptr)
        return false;
    BoardServices& board = GetBoardServices();
    std::vector<CParvelPrimitive*> candidates[kNeckList + 1];
    for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n) {
        // The grid supplies the layout of neighbours, while the board is asked whether this glyph
        // has such a cell and whether it is open or filled.
        const CParvelPrimitive* next = cell->GetNeighbour(n);
        if (next == nullptr)
            continue;
        const std::uint32_t u = next->GetU();
        const std::uint32_t v = next->GetV();
        const std::uint32_t w = next->GetW();
        if (CParvelPrimitive* open = board.FindOpenBoardPrimitive(g, u, v, w)) {
            // An open cell at another depth is passed over altogether and is not tried as a filled
            // one.
            if (open->GetPlayableDepth() != depth)
                continue;
            // The neck is tested before the body, since it is part of the chain as well and would
            // otherwise land in the body's list.
            const CandidateList list = open == neck              ? kNeckList
                                       : ContainsPrimitive(open) ? lists.bodyCell
                                                                 : lists.freeCell;
            candidates[list].push_back(open);
        } else if (ownMode != WormEatingMode::kCantEatPieces) {
            if (CParvelPrimitive* filled = board.FindClosedBoardPrimitive(g, u, v, w))
                candidates[filled == neck ? kNeckList : lists.filledCell].push_back(filled);
        }
    }
    CParvelPrimitive* chosen = nullptr;
    // The first list with an entry decides, and chance picks only within it.
    for (const auto& list : candidates)
        if (!list.empty()) {
            chosen = list[GetRandom().Below(static_cast<std::uint32_t>(list.size()))];
            break;
        }
    if (chosen == nullptr)
        return false;

    const std::uint32_t count = m_Waypoints.Count();
    // After the move the offset is 1, so the tail will lie at 1 plus the length and the chain must
    // reach that far. Four waypoints with length 2.5 need a fifth, as the tail goes to 3.5; with
    // length 2 it goes to 3 and the four are reused. For a lone waypoint the unsigned count - 2
    // wraps round, and GetLengthUpTo caps it to 0.
    if (GetLengthUpTo(count - 2) < m_CurrentLength) {
        InsertWaypointAtHead(CParvelWormWaypoint::MakeOn(*chosen, glyph));
        if (m_Waypoints.Count() > 2) {
            // The new head starts with its neck's angle, so that TurnBody eases it round. A chain
            // of two has no earlier direction to keep, so both angles are set outright.
            m_Waypoints[0]->SetBodyAngle(m_Waypoints[1]->GetBodyAngle());
        } else {
            m_Waypoints[0]->SetBodyAngle(GetDirectionAt(0));
            m_Waypoints[1]->SetBodyAngle(GetDirectionAt(1));
        }
    } else {
        // Runs from the tail to the head, so that each waypoint reads its neighbour's cell before
        // that one is overwritten.
        for (std::uint32_t i = count - 1; i > 0; --i) {
            m_Waypoints[i]->TakeCellOf(*m_Waypoints[i - 1]);
            m_Waypoints[i]->SetBodyAngle(m_Waypoints[i - 1]->GetBodyAngle());
        }
        m_Waypoints[0]->SetPrimitive(chosen);
    }
    // An offset of 1 places the head on the second waypoint, the cell it was on before, so the
    // worm does not jump.
    m_CurrentOffset = m_Waypoints.Count() == 1 ? 0.0f : 1.0f;
    return true;
}

// Each waypoint takes the cell behind it, so cells A, B, C become B, C, C: the count stays the
// same and the last cell repeats. The head was at offset 1, on B, and offset 0 is now that same
// place.
void CParvelWorm::PullBackHead() {
    for (std::uint32_t i = 0; i + 1 < m_Waypoints.Count(); ++i)
        m_Waypoints[i]->TakeCellOf(*m_Waypoints[i + 1]);
    m_CurrentOffset = 0;
}

void CParvelWorm::EatPieceUnderHead() {
    const CParvelWormWaypoint* head = GetWaypoint(0);
    CParvelPrimitive* cell = head != nullptr ? head->GetPrimitive() : nullptr;
    if (cell == nullptr)
        return;
    const auto glyph = static_cast<std::uint32_t>(head->GetGlyph());
    // Only the cell under the head is eaten; the rest of the piece stays as single cells.
    if (CPropParvelShape* piece = cell->FindShallowestShape(glyph))
        piece->BreakIntoSinglePrimitives();
    // Held in a local so that the removed shape is destroyed on return.
    std::unique_ptr<CPropParvelShape> eaten = cell->RemoveShallowestShape(glyph);
    ++GetLevelInProgress().levelStats.piecesEaten;
}

// --- Cuts, splits and death ----------------------------------------------------------------------

void CParvelWorm::CheckCuts() {
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    if (kind == nullptr)
        return;
    // Taken before any cut, because a cut may delete the waypoints it is computed from and the
    // squish prop still needs it at the end.
    const FloatPoint headPoint = GetHeadPosition();
    std::uint32_t cuts = 0;
    bool tailSurvives = false;
    // Runs from the tail to the head because CutAt drops waypoints from the end. The test inside
    // skips indices that an earlier cut has already removed.
    for (std::uint32_t i = m_Waypoints.Count(); i-- > 0;) {
        if (i >= m_Waypoints.Count())
            continue;
        const CParvelWormWaypoint& waypoint = *m_Waypoints[i];
        const CParvelPrimitive* cell = waypoint.GetPrimitive();
        if (cell == nullptr || !IsCovered(waypoint))
            continue;
        const float low = static_cast<float>(i) - kHalfCell;
        const float high = static_cast<float>(i) + kHalfCell;
        // The body runs from the offset to the offset plus the length, and a cell takes half a
        // unit either side of its index. With offset 0.25 and length 2 the body ends at 2.25:
        // waypoint 2, from 1.5 to 2.5, is hit, while waypoint 3, from 2.5, is not.
        if (!(m_CurrentOffset < high && m_CurrentOffset + m_CurrentLength > low))
            continue;
        ++cuts;
        const FloatPoint cutPoint = *cell->GetPosition();
        const float tail = m_CurrentOffset + m_CurrentLength - high;
        if (tail > kind->GetMinLength() && tail > kCutMargin) {
            // The tail is copied before CutAt below removes its waypoints from this worm.
            if (std::unique_ptr<CParvelWorm> cutOff = SplitOff(high);
                cutOff != nullptr && IsLevelCurrent()) {
                // The reference is taken before ownership passes to the level, as the part is
                // still worked on afterwards.
                CParvelWorm& part = *cutOff;
                AddWormToLevelInProgress(std::move(cutOff));
                if (kind->TailDiesWhenCut()) {
                    part.Die();
                } else {
                    // The part's chain begins with the covered cell itself, at offset 0.5, so its
                    // crawl has to lead backwards, away from the piece.
                    part.SetBackingUp(true);
                    tailSurvives = true;
                }
            }
        }
        StartWormParticles(kind->GetSquishParticles(), cutPoint);
        PlayWormSound(kind->GetSquishSound());
        CutAt(low - kCutMargin);
    }
    if (cuts > 0 && kind->HeadDiesWhenCut()) {
        // CutAt may already have squished and scored the worm, so points are given here only if it
        // is still unmarked.
        if (m_Waypoints.Count() > 0 && !m_MarkedForDeletion)
            ScoreKill();
        Die();
    }
    if (kind->GetSpawnAtHeadWhenSquished() != nullptr && !tailSurvives && m_MarkedForDeletion)
        SpawnSquishProp(headPoint);
}

// The length counts from the first waypoint, not from the head, just as the offset does. A cut at
// or barely behind the head leaves nothing to live on and kills the worm.
void CParvelWorm::CutAt(float length) {
    if (length <= m_CurrentOffset + kCutMargin) {
        // Squish comes first because scoring and dying both read the waypoints deleted next.
        Squish();
        DeleteAllWaypoints();
        return;
    }
    if (m_CurrentOffset + m_CurrentLength <= length)
        return;
    const std::uint32_t count = m_Waypoints.Count();
    std::uint32_t last = 0;
    // Finds the last waypoint at or before the cut; one more is kept so that the segment holding
    // the new tail has both ends. A cut at 2.4 gives 2, and waypoints 0 to 3 stay.
    while (last + 1 < count && static_cast<float>(last + 1) <= length)
        ++last;
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    float kept = length - m_CurrentOffset;
    if (kind != nullptr)
        kept = std::min(kept, kind->GetMaxLength());
    m_CurrentLength = kept;
    // The wanted length is lowered too, or Grow would stretch the worm back towards its old size.
    m_DesiredLength = kept;
    if (count > last + 2)
        WaypointsProperty().SetCount(this, last + 2);
}

// Builds a worm from the body beyond the given length and leaves this one as it is, so the caller
// follows up with CutAt. With offset 0.5 and length 4, a split at 2.5 copies from waypoint 2 and
// gives the part offset 0.5 and length 2. Returns null when the body does not reach that far.
std::unique_ptr<CParvelWorm> CParvelWorm::SplitOff(float length) const {
    if (m_CurrentOffset + m_CurrentLength <= length)
        return nullptr;
    const std::uint32_t count = m_Waypoints.Count();
    // The first waypoint whose segment ends beyond the length.
    const auto first = static_cast<std::uint32_t>(std::max(0.0f, std::floor(length)));
    if (first >= count)
        return nullptr;
    auto part = std::make_unique<CParvelWorm>();
    // Set before SetLength below, which reads the maximum from the style sheet.
    part->m_StyleSheet = m_StyleSheet;
    part->m_WormDepth = m_WormDepth;
    for (std::uint32_t i = first; i < count; ++i)
        part->AppendWaypoint(CParvelWormWaypoint::MakeCopy(*m_Waypoints[i]));
    part->m_CurrentOffset = length - static_cast<float>(first);
    part->SetLength(m_CurrentOffset + m_CurrentLength - length);
    return part;
}

void CParvelWorm::SplitAtMaxLength() {
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    if (kind == nullptr)
        return;
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (const CProp* prototype = kind->GetPropToGenerateAtSplit();
        prototype != nullptr && layout != nullptr && layout->GetLayerCount() > 0) {
        if (std::unique_ptr<CObject> copy = prototype->Clone()) {
            std::unique_ptr<CProp> prop(static_cast<CProp*>(copy.release()));
            prop->SetCurrentPosition(GetPointAtDistance(m_CurrentLength * kHalfCell));
            layout->GetLayer(layout->GetLayerCount() - 1)->AddProp(std::move(prop));
        }
    }
    // Counted from the first waypoint, as SplitOff and CutAt expect, so the offset is added here;
    // GetPointAtDistance above adds it by itself.
    const float middle = m_CurrentOffset + m_CurrentLength * kHalfCell;
    StartParticlesAlongBody(kind->GetSplitParticles());
    PlayWormSound(kind->GetSplitSound());
    if (IsLevelCurrent())
        if (std::unique_ptr<CParvelWorm> back = SplitOff(middle)) {
            CParvelWorm& part = *back;
            AddWormToLevelInProgress(std::move(back));
            // The back half takes its old tail as its head, so the two halves crawl apart.
            part.Reverse();
        }
    CutAt(middle);
}

// The new offset is the stretch of chain beyond the old tail. Five waypoints span 4, so with
// offset 0.5 and length 3 it becomes 0.5, and the body covers the same cells as before.
void CParvelWorm::Reverse() {
    m_CurrentOffset = GetLengthUpTo(kWholeChain) - (m_CurrentLength + m_CurrentOffset);
    std::reverse(m_Waypoints.begin(), m_Waypoints.end());
}

// Needs the waypoints still in place, since the score floats up from the head's position.
void CParvelWorm::ScoreKill() {
    GetBoardServices().SpawnFloatingScore(GetCommonParvelData().GetWormKilledPoints(),
                                          GetHeadPosition());
    ++GetLevelInProgress().levelStats.wormsStomped;
}

// The death that earns points; Die alone scores nothing, as when a worm is trapped or too short.
void CParvelWorm::Squish() {
    // A worm dies once: a second stomper or cut in the same pass scores nothing more.
    if (m_MarkedForDeletion)
        return;
    if (m_Waypoints.Count() > 0)
        ScoreKill();
    Die();
}

// Ends the worm once, and for kinds that do so leaves a single-cell piece on the cells its body
// lies over. The waypoints stay, so callers that empty the chain do that afterwards.
void CParvelWorm::Die() {
    if (m_MarkedForDeletion)
        return;
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    const std::uint32_t count = m_Waypoints.Count();
    BoardServices& board = GetBoardServices();
    for (std::uint32_t i = 0; kind != nullptr && kind->FillsPrimitiveOnDeath() && i < count; ++i) {
        // Past 0.5 the head is nearer the second waypoint and has not really entered the first
        // cell, so that cell stays empty.
        if (i == 0 && m_CurrentOffset > kHalfCell)
            continue;
        // The last cell is skipped when the tail stops short of its near edge. With four waypoints
        // that edge is at 2.5, so a body ending at 2.3 leaves the cell alone.
        if (i != 0 && i == count - 1 &&
            m_CurrentOffset + m_CurrentLength < GetLengthUpTo(i - 1) + kHalfCell)
            continue;
        CParvelPrimitive* cell = m_Waypoints[i]->GetPrimitive();
        if (cell == nullptr || cell->GetPlayableDepth() < m_WormDepth)
            continue;
        std::unique_ptr<CPropParvelShape> piece =
            CPropParvelShape::CreateShapeForBoardPrimitive(*cell);
        if (piece == nullptr)
            continue;
        const auto glyph = static_cast<std::uint32_t>(m_Waypoints[i]->GetGlyph());
        if (cell->FillOneLayer(*piece))
            board.CloseBoardPrimitive(glyph, *cell);
        board.AddPlacedShape(std::move(piece), glyph);
    }
    if (kind != nullptr) {
        StartParticlesAlongBody(kind->GetDeathParticles());
        PlayWormSound(kind->GetDeathSound());
    }
    // A worm that dies outside its own update (a stomper, a power-up, a cut) was drawn last frame
    // and is drawn no more: where it was must be erased.
    MarkDirty();
    MarkForDeletion();
}

void CParvelWorm::StartParticlesAlongBody(ListIndex particles) const {
    // Index 0 stands for no particles.
    if (particles == 0)
        return;
    for (const auto& waypoint : m_Waypoints)
        if (const CParvelPrimitive* cell = waypoint->GetPrimitive())
            StartWormParticles(particles, *cell->GetPosition());
}

void CParvelWorm::SpawnSquishProp(const FloatPoint& position) const {
    const CParvelWormStyleSheet* kind = GetStyleSheet();
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    const CProp* prototype = kind != nullptr ? kind->GetSpawnAtHeadWhenSquished() : nullptr;
    if (prototype == nullptr || layout == nullptr || layout->GetLayerCount() == 0)
        return;
    std::unique_ptr<CObject> copy = prototype->Clone();
    if (copy == nullptr)
        return;
    // The plain pointer is kept so that the prop can still be placed after the layer has taken
    // ownership of it.
    auto* prop = static_cast<CProp*>(copy.release());
    layout->GetLayer(layout->GetLayerCount() - 1)->AddProp(std::unique_ptr<CProp>(prop));
    prop->SetPosition(position);
    prop->SetCurrentPosition(position);
}
