/*
 * Plays a level by reading the board and belt, then sending mouse events and running frames until
 * the game has reacted. FindPlacements tests a spare piece against a glyph's open cells,
 * ChoosePieceMove ranks the results, and Play carries out the winner by taking, carrying, turning
 * and dropping the piece. PlayUntil repeats this, using power-ups first and putting back a held
 * piece that fits nowhere. Success is judged from the game's state afterwards, not from the events
 * sent. Frame alone advances m_Time, on which the time limit and the gap between pieces rest.
 */
#include "support/game/test_player.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "game/board/board_records.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/mouse_controller.h"
#include "platform/headless/headless_events.h"
#include "player/level_in_progress.h"
#include "props/playfield_stack.h"

namespace fixtures {

namespace {

// The player's clock grows by this for each frame, whatever step the callback gives the game, so
// the two agree only when the callback runs a sixtieth of a second.
constexpr float kFrameSeconds = 1.0f / 60;
// A piece turns at least a full turn a second, so a few turns settle within this.
constexpr float kTurnSettleSeconds = 2.0f;
// Long enough for a new piece to come down the belt when none fits.
constexpr float kWaitForPieceSeconds = 0.25f;
// The screen the pointer can reach.
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;

// The far edges are outside: x = 0 is on the screen, x = 800 is not.
bool IsOnScreen(const FPoint& at) {
    return at.x >= 0 && at.y >= 0 && at.x < kScreenWidth && at.y < kScreenHeight;
}

// Rounds to the nearest pixel, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
IntPoint Rounded(const FPoint& at) {
    return {static_cast<std::int32_t>(std::lround(at.x)),
            static_cast<std::int32_t>(std::lround(at.y))};
}

// The pointers are borrowed from the glyph's open record, so use them before a frame can change
// the board. A glyph without a record gives an empty list.
std::vector<CParvelPrimitive*> OpenCells(std::uint32_t glyph) {
    std::vector<CParvelPrimitive*> cells;
    if (const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph))
        for (const auto& primitive : open->Primitives())
            if (primitive != nullptr)
                cells.push_back(primitive.get());
    return cells;
}

// The open cells next to those the piece would cover, which it leaves open.
std::uint32_t CountOpenAround(const std::vector<CParvelPrimitive*>& covered, std::uint32_t glyph) {
    // Starting with the covered cells keeps them out of the count, and adding each neighbour as it
    // is met counts it once even when it touches two covered cells.
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> seen;
    for (const CParvelPrimitive* board : covered)
        seen.insert({board->GetU(), board->GetV(), board->GetW()});
    std::uint32_t around = 0;
    for (const CParvelPrimitive* board : covered) {
        // The neighbour links are read from the grid's cell at the same u, v, w rather than from
        // the open primitive.
        const CParvelPrimitive* cell = GetGridCell(*board);
        if (cell == nullptr)
            continue;
        for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n) {
            const CParvelPrimitive* next = cell->GetNeighbour(n);
            if (next == nullptr || !seen.insert({next->GetU(), next->GetV(), next->GetW()}).second)
                continue;
            if (FindOpenBoardPrimitive(glyph, next->GetU(), next->GetV(), next->GetW()) != nullptr)
                ++around;
        }
    }
    return around;
}

// Better moves cover more cells, then leave fewer open cells around them.
bool IsBetter(const PieceMove& a, const PieceMove& b) {
    // Four cells with three left open around them beat three cells with none. The comparison is
    // strict, so of two equal moves neither is better and the one found first stays.
    if (a.cells != b.cells)
        return a.cells > b.cells;
    return a.openAround < b.openAround;
}

// Never less than 1, so a piece without matching angles is still tried at index 0 and TurnTo can
// divide by the count.
std::int32_t CountAngles(const CPropParvelShape& piece) {
    const CPropParvelShapeStyleSheet* kind = piece.GetStyleSheet();
    const auto count = kind != nullptr ? kind->GetMatchingAngles().size() : 0;
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(count));
}

}  // namespace

// Lays the first primitive of a probe piece over each open cell of the same kind and keeps the
// spots where the whole piece matches. Trying one primitive is enough, because a piece that covers
// only open cells has its first primitive on one of them.
std::vector<PieceMove> FindPlacements(std::uint32_t styleSheetIndex, std::int32_t angleIndex,
                                      std::uint32_t glyph) {
    std::vector<PieceMove> found;
    const std::vector<CParvelPrimitive*> open = OpenCells(glyph);
    if (open.empty())
        return found;
    // A piece of the kind at the origin, turned as the held piece will be.
    CPropParvelShape probe;
    probe.SetStyleSheetIndex(styleSheetIndex);
    probe.RotateSteps(angleIndex);
    // kUnset marks a missing target angle and must not be used as an angle itself.
    const float angle =
        probe.GetTargetAngle() == CPropParvelShape::kUnset ? 0.0f : probe.GetTargetAngle();
    probe.SetAngleAndPosition(angle, FPoint{0, 0});
    if (probe.GetPrimitiveCount() == 0 || probe.GetPrimitive(0) == nullptr)
        return found;
    // With the probe at the origin, this is the offset from the piece's position to its first
    // primitive. With an anchor of (10, -5), a cell at (200, 100) gives the drop (190, 105). It is
    // copied because the probe moves in the loop below.
    const FPoint anchor = *probe.GetPrimitive(0)->GetPosition();
    const ListIndex anchorKind = probe.GetPrimitive(0)->GetStyleSheetIndex();
    const std::uint32_t cells = probe.GetPrimitiveCount();

    std::set<std::pair<std::int32_t, std::int32_t>> tried;
    std::vector<CParvelPrimitive*> matched;
    FPoint snapped;
    for (const CParvelPrimitive* board : open) {
        if (board->GetStyleSheetIndex() != anchorKind)
            continue;
        const FPoint& at = *board->GetPosition();
        // Rounding comes before the match, so the fit is tested at the very pixel that will be
        // clicked.
        const IntPoint drop = Rounded(FPoint{at.x - anchor.x, at.y - anchor.y});
        // Cells whose drops round to the same pixel would give the same move twice.
        if (!tried.insert({drop.x, drop.y}).second)
            continue;
        probe.SetAngleAndPosition(angle,
                                  FPoint{static_cast<float>(drop.x), static_cast<float>(drop.y)});
        probe.MatchToBoardPrimitives(open, matched, snapped);
        // Fewer matches than primitives means that part of the piece would lie off the open cells.
        if (matched.size() != cells)
            continue;
        // The belt item is left as the held piece here; ChoosePieceMove fills in the real one.
        found.push_back(
            {PieceMove::kHeldPiece, angleIndex, drop, cells, CountOpenAround(matched, glyph)});
    }
    return found;
}

// Goes by index, so the same glyph comes back until it has no open cells or is out of play.
std::optional<std::uint32_t> FindGlyphToFill() {
    for (std::uint32_t glyph = 0; glyph < GetLevelInProgressGlyphCount(); ++glyph)
        if (IsGlyphInPlay(glyph) && GetOpenPrimitiveCount(glyph) > 0)
            return glyph;
    return std::nullopt;
}

// The belt index in the answer holds only until the belt changes, so play the move before running
// another frame.
std::optional<PieceMove> ChoosePieceMove(std::uint32_t glyph, bool toGrow) {
    std::optional<PieceMove> best;
    auto consider = [&](CPropParvelShape& piece, std::int32_t beltItem) {
        if (toGrow && !piece.HasFoldOut())
            return;
        for (std::int32_t angle = 0; angle < CountAngles(piece); ++angle)
            for (PieceMove move : FindPlacements(piece.GetStyleSheetIndex(), angle, glyph)) {
                // Without an open cell beside it, the piece would have nowhere to grow.
                if (toGrow && move.openAround == 0)
                    continue;
                move.beltItem = beltItem;
                if (!best || IsBetter(move, *best))
                    best = move;
            }
    };
    // A held piece shuts out the belt, since Play refuses a belt item while the mouse is full.
    if (CPropParvelShape* held = GetShapeOnMouse(-1)) {
        consider(*held, PieceMove::kHeldPiece);
        return best;
    }
    // The same kind further up the belt can do no better.
    std::set<ListIndex> kinds;
    const auto& belt = GetLevelInProgress().conveyor;
    for (std::uint32_t i = 0; i < belt.Count(); ++i) {
        CPropParvelShape* piece = belt[i] != nullptr ? belt[i]->GetShape() : nullptr;
        if (piece == nullptr || piece->GetPrimitiveCount() == 0)
            continue;
        FPoint at;
        piece->GetCurrentPosition(at);
        // The kind is noted last, after the other tests have passed; otherwise a piece still off
        // the screen would use up its kind and hide a reachable one behind it.
        if (!IsOnScreen(at) || (toGrow && !piece->HasFoldOut()) ||
            !kinds.insert(piece->GetStyleSheetIndex()).second)
            continue;
        consider(*piece, static_cast<std::int32_t>(i));
    }
    return best;
}

// --- The mouse -----------------------------------------------------------------------------------

TestPlayer::TestPlayer(platform::HeadlessEvents& events, RunFrame runFrame)
    : m_Events(events), m_RunFrame(std::move(runFrame)) {}

void TestPlayer::MoveTo(const IntPoint& point) {
    const IntPoint from = m_Pointer;
    // At a pace of 0.6 this is 36: 35 frames on the way and one at the point. At a pace of 0 the
    // loop is skipped and the pointer jumps there in a single frame.
    const auto steps = static_cast<std::int32_t>(m_Pace / kFrameSeconds);
    for (std::int32_t step = 1; step < steps; ++step) {
        const float along = static_cast<float>(step) / static_cast<float>(steps);
        m_Events.MoveMouse(from.x + static_cast<std::int32_t>((point.x - from.x) * along),
                           from.y + static_cast<std::int32_t>((point.y - from.y) * along));
        Frame();
    }
    // The steps in between are cut to whole pixels, so the exact point is sent at the end.
    m_Events.MoveMouse(point.x, point.y);
    m_Pointer = point;
    Frame();
}

void TestPlayer::ClickAt(const IntPoint& point, platform::MouseButton button, float holdSeconds) {
    MoveTo(point);
    m_Events.PressButton(button);
    // Running a frame between press and release lets the game see the button down, even when
    // holdSeconds is 0 and the next line runs nothing.
    Frame();
    Frames(holdSeconds);
    m_Events.ReleaseButton(button);
    Frame();
    Frames(m_Pace);
}

void TestPlayer::Frame() {
    m_RunFrame();
    m_Time += kFrameSeconds;
}

void TestPlayer::Frames(float seconds) {
    // Part of a frame counts as a whole one: 0.02 seconds runs two frames, and 0 runs none.
    for (float t = 0; t < seconds; t += kFrameSeconds)
        Frame();
}

// --- Play ----------------------------------------------------------------------------------------

CPropParvelShape* TestPlayer::TakeFromBelt(std::int32_t beltItem) {
    const auto& belt = GetLevelInProgress().conveyor;
    // Also turns away kHeldPiece, which is negative and names no belt item.
    if (beltItem < 0 || static_cast<std::uint32_t>(beltItem) >= belt.Count() ||
        belt[static_cast<std::uint32_t>(beltItem)] == nullptr)
        return nullptr;
    CPropParvelShape* piece = belt[static_cast<std::uint32_t>(beltItem)]->GetShape();
    if (piece == nullptr)
        return nullptr;
    ClickOnBeltItem(*piece);
    // Only the piece asked for counts. If the click picked up another, that one stays on the mouse
    // and the next ChoosePieceMove works with it.
    return GetShapeOnMouse(-1) == piece ? piece : nullptr;
}

void TestPlayer::ClickOnBeltItem(const CProp& item) {
    FPoint at;
    // The glide only brings the pointer near, as the belt moves during it; the position is read
    // again afterwards. Without a pace it is left out, because it would cost a frame.
    if (m_Pace > 0) {
        item.GetCurrentPosition(at);
        MoveTo(Rounded(at));
    }
    // The belt moves on between frames: the move and the press go in the same frame, so the
    // press lands where the item stands.
    item.GetCurrentPosition(at);
    m_Pointer = Rounded(at);
    m_Events.MoveMouse(m_Pointer.x, m_Pointer.y);
    m_Events.PressButton(platform::kMouseLeft);
    Frame();
    m_Events.ReleaseButton(platform::kMouseLeft);
    Frame();
    Frames(m_Pace);
}

bool TestPlayer::UsePowerUp() {
    // A click with a piece in hand would act on that piece, so the caller has to get rid of it
    // first.
    if (GetShapeOnMouse(-1) != nullptr)
        return false;
    const auto& belt = GetLevelInProgress().conveyor;
    for (std::uint32_t i = 0; i < belt.Count(); ++i) {
        CProp* powerUp = belt[i] != nullptr ? belt[i]->GetPowerUp() : nullptr;
        if (powerUp == nullptr)
            continue;
        FPoint at;
        powerUp->GetCurrentPosition(at);
        if (!IsOnScreen(at))
            continue;
        ClickOnBeltItem(*powerUp);
        ++m_PowerUpsUsed;
        return true;
    }
    return false;
}

void TestPlayer::TurnTo(CPropParvelShape& piece, std::int32_t angleIndex) {
    const std::int32_t count = CountAngles(piece);
    // Counts the steps forward. The remainder of a negative number is negative in C++, hence the
    // added count: with 8 angles, going from 6 to 1 gives -5, then 3.
    const std::int32_t steps = ((angleIndex - piece.GetAngleIndex()) % count + count) % count;
    // With 8 angles, 3 steps are three right clicks, while 5 steps become three wheel notches
    // back. Exactly half way round goes by clicks.
    if (steps * 2 <= count) {
        // A right click turns one step on.
        for (std::int32_t i = 0; i < steps; ++i) {
            m_Events.PressButton(platform::kMouseRight);
            Frame();
            m_Events.ReleaseButton(platform::kMouseRight);
            Frame();
        }
    } else {
        // A notch of the wheel away from the player turns one step back.
        for (std::int32_t i = steps; i < count; ++i) {
            m_Events.TurnWheel(1.0f);
            Frame();
        }
    }
    // The drop was worked out for the final angle, so the piece should stand still before the
    // click. The wait ends after two seconds at the latest.
    for (float t = 0; t < kTurnSettleSeconds && piece.GetAngle() != piece.GetTargetAngle();
         t += kFrameSeconds)
        Frame();
}

void TestPlayer::PutBack() {
    auto* conveyor = static_cast<CPropParvelShapeConveyor*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelShapeConveyor::SGetClassInfo()));
    if (conveyor == nullptr)
        return;
    FPoint start;
    // Aims at the middle of the belt's path. The point is relative to the conveyor, so the
    // conveyor's own position is added before clicking.
    conveyor->GetPointAtDistance(conveyor->GetLength() * 0.5f, start);
    FPoint origin;
    conveyor->GetCurrentPosition(origin);
    ClickAt(Rounded(FPoint{start.x + origin.x, start.y + origin.y}));
    if (GetShapeOnMouse(-1) == nullptr)
        ++m_PiecesPutBack;
}

bool TestPlayer::Play(const PieceMove& move, float holdSeconds) {
    CPropParvelShape* piece = GetShapeOnMouse(-1);
    // A move from the belt needs an empty mouse, and a move for the held piece needs a full one;
    // otherwise nothing is clicked.
    if (move.beltItem != PieceMove::kHeldPiece) {
        if (piece != nullptr)
            return false;
        piece = TakeFromBelt(move.beltItem);
    }
    if (piece == nullptr)
        return false;
    MoveTo(move.drop);
    TurnTo(*piece, move.angleIndex);
    // Counted just before the click, so that only this drop can account for a fall in the number.
    const std::uint32_t before = GetTotalOpenPrimitiveCount();
    ClickAt(move.drop, platform::kMouseLeft, holdSeconds);
    // An empty mouse alone is not enough, because a piece can also leave it for the belt or the
    // trash can; open cells must have been filled too.
    const bool placed = GetShapeOnMouse(-1) == nullptr && GetTotalOpenPrimitiveCount() < before;
    if (placed) {
        ++m_PiecesPlaced;
        // The first piece has no earlier one to measure from. Both times are read after the rest
        // that follows the drop, so the rest does not skew the gap.
        if (m_LastPieceTime)
            m_ShortestTimeBetweenPieces =
                std::min(m_ShortestTimeBetweenPieces, m_Time - *m_LastPieceTime);
        m_LastPieceTime = m_Time;
    }
    return placed;
}

bool TestPlayer::Trash(std::int32_t beltItem, const IntPoint& can) {
    // A piece already on the mouse is the one thrown away, and beltItem is then ignored.
    CPropParvelShape* piece = GetShapeOnMouse(-1);
    if (piece == nullptr)
        piece = TakeFromBelt(beltItem);
    if (piece == nullptr)
        return false;
    ClickAt(can);
    return GetShapeOnMouse(-1) == nullptr;
}

bool TestPlayer::FillLevel(float maxSeconds) {
    return PlayUntil([] { return GetTotalOpenPrimitiveCount() == 0; }, maxSeconds);
}

bool TestPlayer::PlayUntil(const std::function<bool()>& done, float maxSeconds) {
    m_Failure.clear();
    float idle = 0;
    // The limit is checked between actions, so one begun just before it still runs to its end.
    for (float start = m_Time; m_Time - start < maxSeconds;) {
        // Must come before done(): without a level, a condition such as "no open cells left" could
        // hold and pass for success.
        if (GetCurrentLevelGlyphCount() == 0 || GetLevelInProgressGlyphCount() == 0) {
            m_Failure = "no level is being played";
            return false;
        }
        if (done())
            return true;
        // A power-up left on the belt would fill it, so each is used as it comes.
        if (UsePowerUp())
            continue;
        // With no glyph to fill while the condition is still unmet, the loop falls through to the
        // wait below and lets the game run on.
        const std::optional<std::uint32_t> glyph = FindGlyphToFill();
        std::optional<PieceMove> move;
        if (glyph)
            move = ChoosePieceMove(*glyph);
        if (move && Play(*move)) {
            idle = 0;
            continue;
        }
        // A held piece that fits nowhere goes back onto the belt, to let the player take another.
        if (glyph && !move && GetShapeOnMouse(-1) != nullptr)
            PutBack();
        Frames(kWaitForPieceSeconds);
        idle += kWaitForPieceSeconds;
        // Only these waits add up, and only a placed piece sets them back to 0. With maxSeconds at
        // 60, the 121st wait since the last placed piece makes 30.25 and ends the play.
        if (idle > maxSeconds / 2) {
            m_Failure = "nothing could be placed for " + std::to_string(idle) + " s";
            return false;
        }
    }
    m_Failure = "the time ran out";
    return false;
}

}  // namespace fixtures
