/*
 * Edits a 2D path made of lines, quadratic and cubic curves with mouse, keys, a context menu and
 * the clipboard. The work is done on a private copy of the source's path, and Send hands the whole
 * copy back after a change, with a flag that tells a new edit from the continuation of a drag.
 * Selection, hover state and commands refer to points and segments by index, so operations that
 * add or remove points usually clear the selection. Input has two modes: while a new polygon is
 * being drawn, clicks append points and keys are ignored; otherwise clicks pick, drag or insert
 * points.
 */
#include "app/gui/shape_edit_core.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/gui/command.h"
#include "app/gui/menu.h"
#include "app/gui/point_editing.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "foundation/math/fast_trig.h"
#include "frames/frame_interface.h"
#include "objects/clipboard/object_clipboard.h"
#include "shapes/paths/shape2d_container.h"
#include "shapes/rendering/shape2d_outline_renderer.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// Deleting a point renumbers those after it, so DeleteSelection finds points again by position,
// within this distance.
constexpr float kDeleteMatchDistance = 0.1f;
constexpr std::uint32_t kTabKey = 9;
constexpr std::uint32_t kEscapeKey = 27;
// The "R" key turns by this many radians, the menu's turn by half a radian.
constexpr float kKeyTurn = 5.0f;
// The menu's two scale factors are inverses, so one step up and one down restore the size, and two
// steps up double it.
constexpr float kMenuTurn = 0.5f;
constexpr float kRootTwo = 1.4142135f;
constexpr float kHalfRootTwo = 0.7071068f;
// A broken shape's two new ends lie this far either side of the vertex.
constexpr FloatPoint kBreakOffset{4, -2};
// The digit keys 0 to 9 turn by these angles.
constexpr float kDigitTurns[] = {90, -90, -45, -15, -5, -1, 1, 5, 15, 45};  // degrees

const ColorValue kPathColour(0, 255, 0, 255);
const ColorValue kHandleColour(255, 255, 0, 255);
const ColorValue kRubberBandColour(200, 200, 200, 255);
const ColorValue kPointColour(255, 255, 255, 255);
const ColorValue kHoveredColour(255, 96, 96, 255);
const ColorValue kOverAnotherColour(255, 0, 0, 255);

bool IsCtrlDown() {
    return WindowManager::Get().IsCtrlDown();
}

bool IsShiftDown() {
    return WindowManager::Get().IsShiftDown();
}

// Callers compare this with a squared radius, which saves the square root.
float SquaredDistance(FloatPoint a, FloatPoint b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

FloatPoint Add(FloatPoint a, FloatPoint b) {
    return {a.x + b.x, a.y + b.y};
}

void AddItem(CJPopupMenu& menu, const char* label, std::function<void()> run,
             std::function<bool()> enabled = {}) {
    menu.AddItem(new CJMenuCommandItem(
        &menu, label, std::make_unique<CJMethodCommand>(std::move(run), std::move(enabled)), 0));
}

}  // namespace

Shape2DEditCore::Shape2DEditCore()
    : m_Path(Shape2DFillRule::NonZero, Shape2DPath::kDefaultCapacity) {}

Shape2DEditCore::~Shape2DEditCore() = default;

// A null source, or one without a path, leaves an empty working copy. Loading does not send
// anything back. The source is kept for later Send calls, so it has to stay valid until another
// one is set.
void Shape2DEditCore::SetShapeSource(Shape2DEditSource* source) {
    m_Source = source;
    const Shape2DPath* path = source != nullptr ? source->GetPath() : nullptr;
    if (path != nullptr)
        m_Path.CopyFrom(*path);
    else
        m_Path.Clear();
    m_NewPolygon = false;
    m_Selection.clear();
    m_Dragging = false;
    m_OverAnother = false;
    m_DragStarted = false;
}

// The flag is true for an edit of its own. DragSelection passes true for the first step and false
// for those that follow, so the owner can treat a whole drag as one edit.
void Shape2DEditCore::Send(bool startsEdit) {
    if (m_Source != nullptr)
        m_Source->SetPath(m_Path, startsEdit);
}

// Returns -1 when no point lies within the radius; a point exactly on it counts. A negative
// excluded index leaves no point out.
std::int32_t Shape2DEditCore::FindPointNear(FloatPoint point, float radius,
                                            std::int32_t excluded) const {
    // The first of equally near points, so that a closed path's start wins over its twin.
    std::int32_t best = -1;
    float bestDistance = radius * radius;
    for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i) {
        if (static_cast<std::int32_t>(i) == excluded)
            continue;
        const float d = SquaredDistance(m_Path.GetPoint(i), point);
        // Until a point is found, a distance equal to the radius is enough; after that a point has
        // to be strictly nearer to replace the one held.
        if (d <= bestDistance && (best < 0 || d < bestDistance)) {
            bestDistance = d;
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

std::int32_t Shape2DEditCore::FindSegmentNear(FloatPoint point, float radius, float* t) const {
    // Without a source no segment is offered.
    if (m_Source == nullptr)
        return -1;
    float parameter = 0;
    float best = radius;
    const std::int32_t found = m_Path.FindNearestSegment(point, parameter, &best);
    // Command 0 is the move that starts the path and has no line to hit, so it is turned down
    // together with a failed search. The caller's parameter is written on success alone.
    if (found <= 0 || best > radius)
        return -1;
    if (t != nullptr)
        *t = parameter;
    return found;
}

bool Shape2DEditCore::IsSelected(std::uint32_t index) const {
    return IsPointSelected(m_Selection, index);
}

// Makes the next DragSelection count as a new edit: without this, moving a newly picked point
// would be reported as a continuation of the last drag.
void Shape2DEditCore::SelectionChanged() {
    m_DragStarted = false;
}

bool Shape2DEditCore::IsEndPoint(std::uint32_t index) const {
    return m_Path.GetPointCount() > 0 && (index == 0 || index + 1 == m_Path.GetPointCount());
}

// --- Mouse ---------------------------------------------------------------------------------------

bool Shape2DEditCore::OnMouseDown(int button, FloatPoint point) {
    m_LastMouse = point;
    if (button == kRightButton) {
        // Returning false leaves the right click to the caller unless a polygon with points is
        // being drawn. Here the click ends the drawing and closes the shape; with Shift held the
        // shape stays open, and nothing is sent because each left click already sent its point.
        if (!m_NewPolygon || m_Path.GetPointCount() == 0)
            return false;
        if (!IsShiftDown()) {
            m_Path.ClosePolygon();
            Send(true);
        }
        m_NewPolygon = false;
        return true;
    }
    if (button != kLeftButton)
        return false;
    if (!m_NewPolygon && m_Path.GetPointCount() > 0) {
        const bool ctrl = IsCtrlDown();
        const std::int32_t near = FindPointNear(point, kPickDistance);
        // Points are tried before segments: the ends of a segment lie on it, so testing segments
        // first would insert a point where the user meant to pick one.
        if (near >= 0) {
            const auto index = static_cast<std::uint32_t>(near);
            PickPoint(m_Selection, index, ctrl);
            SelectionChanged();
            m_Dragging = true;
            m_DraggedPoint = index;
            return true;
        }
        // Ctrl alters the pick of points, so a Ctrl click that misses keeps the selection and
        // inserts nothing.
        if (ctrl)
            return false;
        ClearSelection();
        float t = 0;
        const std::int32_t segment = FindSegmentNear(point, kPickDistance, &t);
        // A split at parameter t inserts a point on the segment. Without a segment in reach the
        // click is not used, though the selection is already cleared.
        if (segment < 0 || !m_Path.SplitSegment(static_cast<std::uint32_t>(segment), t))
            return false;
        Send(true);
        // The split has renumbered the points, so the new one is found by position. It lies on the
        // segment and not under the mouse, hence the doubled radius. It becomes the selection, and
        // the same press goes on to drag it.
        const std::int32_t added = FindPointNear(point, kPickDistance * 2);
        if (added >= 0) {
            m_Selection.assign(1, static_cast<std::uint32_t>(added));
            m_DraggedPoint = static_cast<std::uint32_t>(added);
        }
        m_Dragging = true;
        return true;
    }
    // Reached while a polygon is being drawn or when the path is empty. The click becomes the
    // anchor of the rubber band that Draw stretches to the mouse.
    m_MouseDown = point;
    m_DragOffset = {};
    if (!m_NewPolygon) {
        m_NewPolygon = true;
        m_Path.Clear();
        ClearSelection();
    }
    // The first click sets the start and later ones add lines. Once two points exist, a click
    // within the pick distance of the start closes the polygon and ends the drawing instead.
    if (m_Path.GetPointCount() == 0) {
        m_Path.MoveToPoint(point);
    } else if (m_Path.GetPointCount() > 1 &&
               SquaredDistance(m_Path.GetPoint(0), point) <= kPickDistance * kPickDistance) {
        m_Path.ClosePolygon();
        m_NewPolygon = false;
    } else {
        m_Path.LineToPoint(point);
    }
    // The first point alone is sent as no new edit; from the second point on, each click is an
    // edit of its own.
    Send(m_Path.GetPointCount() >= 2);
    return true;
}

bool Shape2DEditCore::OnMouseMove(FloatPoint point) {
    // The step since the last event moves the selection, while the offset from the last click
    // feeds the rubber band, so the offset is updated even when nothing is being dragged.
    const FloatPoint step{point.x - m_LastMouse.x, point.y - m_LastMouse.y};
    m_LastMouse = point;
    m_DragOffset = {point.x - m_MouseDown.x, point.y - m_MouseDown.y};
    if (!m_Dragging)
        return false;
    DragSelection(step);
    UpdateOverAnother();
    return true;
}

bool Shape2DEditCore::OnMouseUp(int button, FloatPoint /*point*/) {
    if (button != kLeftButton || !m_Dragging)
        return false;
    // The drop acts on what the last move found. Two ends of an open path are joined by putting
    // the last point on the first, whichever was dragged; in other cases the dragged point is
    // deleted.
    if (m_OverAnother) {
        if (m_ClosesShape) {
            m_Path.SetPoint(m_Path.GetPointCount() - 1, m_Path.GetPoint(0));
        } else {
            (void)m_Path.DeletePoint(m_DraggedPoint);
        }
        ClearSelection();
        Send(true);
    }
    m_Dragging = false;
    m_OverAnother = false;
    m_ClosesShape = false;
    return true;
}

// Decides, after each drag step, what releasing the button would do. It applies to a single
// selected point; with several selected, a drop has no special effect.
void Shape2DEditCore::UpdateOverAnother() {
    m_OverAnother = false;
    m_ClosesShape = false;
    if (!m_Dragging || m_Selection.size() != 1)
        return;
    const std::uint32_t dragged = m_Selection.front();
    const std::uint32_t count = m_Path.GetPointCount();
    const bool closed = m_Path.IsClosed();
    // In a closed path the first and last points share a position, so each would always find the
    // other beneath it. With 5 points, dragging point 0 leaves out point 4, and dragging point 4
    // leaves out point 0.
    std::int32_t twin = -1;
    if (closed && dragged == 0)
        twin = static_cast<std::int32_t>(count - 1);
    else if (closed && dragged + 1 == count)
        twin = 0;
    float best = kOverAnotherDistance * kOverAnotherDistance;
    std::int32_t under = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == dragged || static_cast<std::int32_t>(i) == twin)
            continue;
        // Measured from the dragged point itself and not from the mouse, which may have grabbed it
        // slightly off its position.
        const float d = SquaredDistance(m_Path.GetPoint(i), m_Path.GetPoint(dragged));
        if (d <= best) {
            best = d;
            under = static_cast<std::int32_t>(i);
        }
    }
    if (under < 0)
        return;
    m_OverAnother = true;
    m_DraggedPoint = dragged;
    // Dropping one end of an open path on the other closes it. On an inner point, or in a closed
    // path, the dragged point is removed instead.
    m_ClosesShape = !closed && IsEndPoint(dragged) && IsEndPoint(static_cast<std::uint32_t>(under));
}

// With nothing selected the whole shape moves. The selection is then filled for the duration of
// the move, so that IsSelected holds for each point and no handle is moved a second time along
// with its neighbour.
void Shape2DEditCore::DragSelection(FloatPoint step) {
    const bool all = m_Selection.empty();
    if (all)
        for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i)
            m_Selection.push_back(i);
    for (std::uint32_t index : std::vector<std::uint32_t>(m_Selection))
        MovePointWithHandles(index, step);
    if (all)
        m_Selection.clear();
    // The flag stays set until the selection changes, so arrow keys pressed in a row also continue
    // one edit.
    Send(!m_DragStarted);
    m_DragStarted = true;
}

// Moves one point and keeps the curve's shape near it. In a path of a move (point 0) and two
// cubics (points 1 to 3 and 4 to 6), moving point 3 also takes handles 2 and 4 with it. Selected
// neighbours are left out, because DragSelection gives them their own step.
void Shape2DEditCore::MovePointWithHandles(std::uint32_t index, FloatPoint step) {
    if (index >= m_Path.GetPointCount())
        return;
    // Read before the move, which separates the two ends and would make the path look open.
    const bool closedBefore = m_Path.IsClosed();
    std::uint32_t offset = 0;
    const std::int32_t command = m_Path.FindCommandOfPoint(index, offset);
    const auto moveIfFree = [&](std::uint32_t point) {
        if (point < m_Path.GetPointCount() && !IsSelected(point))
            m_Path.SetPoint(point, Add(m_Path.GetPoint(point), step));
    };
    // Holds for the last point of a command, the one on the outline. A control handle fails the
    // test and moves alone. The control of a quadratic is not taken along either, as the code
    // looks for cubics on both sides.
    if (command >= 0 && offset + 1 == PointsOfCommand(m_Path.GetCommand(command))) {
        // The point ends its command: the handles beside it follow.
        if (m_Path.GetCommand(command) == Shape2DCommand::Cubic)
            moveIfFree(index - 1);
        const auto next = static_cast<std::uint32_t>(command) + 1;
        if (next < m_Path.GetCommandCount() && m_Path.GetCommand(next) == Shape2DCommand::Cubic)
            moveIfFree(index + 1);
    }
    m_Path.SetPoint(index, Add(m_Path.GetPoint(index), step));
    const std::uint32_t last = m_Path.GetPointCount() - 1;
    // Copies the new position to the other end, so that a closed path stays closed. If that end is
    // selected too, it is moved by its own step.
    if (closedBefore && (index == 0 || index == last)) {
        const std::uint32_t other = index == 0 ? last : 0;
        if (!IsSelected(other))
            m_Path.SetPoint(other, m_Path.GetPoint(index));
    }
}

bool Shape2DEditCore::OnMouseWheel(int delta, FloatPoint /*point*/) {
    // Without Ctrl the amount is in degrees: a delta of 3 turns by 3, or by 30 with Shift. With
    // Ctrl it is an exponent, 64 doubling the size and -64 halving it, so opposite turns of the
    // wheel cancel.
    const float amount = static_cast<float>(delta) * (IsShiftDown() ? 10.0f : 1.0f);
    if (IsCtrlDown())
        Scale(std::pow(2.0f, amount / 64.0f));
    else
        Rotate(amount * kRadiansPerDegree);
    return true;
}

// --- Keys ----------------------------------------------------------------------------------------

bool Shape2DEditCore::OnKeyDown(std::uint32_t key, FloatPoint mouse) {
    // While a polygon is being drawn, its points are not complete, and keys go back to the caller.
    if (m_NewPolygon)
        return false;
    const bool shift = IsShiftDown();
    const float step = shift ? 10.0f : 1.0f;
    switch (key) {
    case kEngineKeyUp:
        DragSelection({0, -step});
        return true;
    case kEngineKeyDown:
        DragSelection({0, step});
        return true;
    case kEngineKeyLeft:
        DragSelection({-step, 0});
        return true;
    case kEngineKeyRight:
        DragSelection({step, 0});
        return true;
    case kTabKey:
        shift ? SelectPrevious() : SelectNext();
        return true;
    case kEngineKeyDelete:
        // The key counts as used even with nothing selected, so it does not travel on to another
        // handler.
        if (!m_Selection.empty())
            DeleteSelection();
        return true;
    case kEscapeKey:
        // Escape ends the drag but leaves the points where they have been moved to. Outside a drag
        // the key is passed on.
        if (!m_Dragging)
            return false;
        m_Dragging = false;
        return true;
    case '+':
    case '=':
        // Four plain presses double the size, since each scales by the fourth root of 2, about
        // 1.19; Shift doubles it at once. The minus key applies the inverse factors.
        Scale(shift ? 2.0f : std::pow(2.0f, 0.25f));
        return true;
    case '-':
        Scale(shift ? 0.5f : std::pow(2.0f, -0.25f));
        return true;
    case ',':
    case '.': {
        // The two keys act on the segment under the mouse, not on the selection. A line raised
        // this way gets its new control point at the mouse position.
        const std::int32_t segment = FindSegmentNear(mouse, kHoverDistance);
        if (segment >= 0) {
            if (key == '.')
                (void)RaiseCurveOrder(static_cast<std::uint32_t>(segment), mouse);
            else
                (void)LowerCurveOrder(static_cast<std::uint32_t>(segment));
        }
        return true;
    }
    default:
        break;
    }
    // Digits come in opposite pairs: '3' turns by -15 degrees and '8' by 15, '5' by -1 and '6' by
    // 1.
    if (key >= '0' && key <= '9') {
        Rotate(kDigitTurns[key - '0'] * kRadiansPerDegree);
        return true;
    }
    // Setting bit 0x20 maps 'A' (0x41) to 'a' (0x61) and leaves lower case as it is.
    switch (key | 0x20) {  // letters in either case
    case 'a':
        if (shift)
            ClearSelection();
        else
            SelectAll();
        return true;
    case 'd':
        ClearSelection();
        return true;
    case 'h':
        FlipHorizontally();
        return true;
    case 'l':
        SmartAlign();
        return true;
    case 'r':
        Rotate(shift ? -kKeyTurn : kKeyTurn);
        return true;
    case 'v':
        FlipVertically();
        return true;
    default:
        return false;
    }
}

// --- Selection and transforms --------------------------------------------------------------------

void Shape2DEditCore::SelectAll() {
    m_Selection.clear();
    for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i)
        m_Selection.push_back(i);
    SelectionChanged();
}

void Shape2DEditCore::ClearSelection() {
    m_Selection.clear();
    SelectionChanged();
}

// Needs at least one point, as the unsigned count would wrap below zero; SelectNext checks for
// two. Five points give 3 and two points give 1.
std::uint32_t Shape2DEditCore::GetLastSelectable() const {
    const std::uint32_t count = m_Path.GetPointCount();
    return count >= 3 ? count - 2 : count - 1;
}

// Replaces the selection with a single point, the one after the first selected. With five points,
// repeated calls give 0, 1, 2, 3 and then 0 again.
void Shape2DEditCore::SelectNext() {
    if (m_Path.GetPointCount() < 2)
        return;
    std::uint32_t next = m_Selection.empty() ? 0 : m_Selection.front() + 1;
    if (next > GetLastSelectable())
        next = 0;
    m_Selection.assign(1, next);
    SelectionChanged();
}

// Steps back from the first selected index; from 0, or with nothing selected, it goes to the last
// point of the path.
void Shape2DEditCore::SelectPrevious() {
    const std::uint32_t count = m_Path.GetPointCount();
    if (count < 2)
        return;
    const bool wraps = m_Selection.empty() || m_Selection.front() == 0;
    m_Selection.assign(1, wraps ? count - 1 : m_Selection.front() - 1);
    SelectionChanged();
}

// The box covers control handles as well as points on the outline, so a far handle shifts the
// centre that scaling, flipping and turning use.
FloatPoint Shape2DEditCore::GetRoundedCentre() const {
    return GetRoundedBoxCentre(m_Path.GetPointCount(),
                               [this](std::uint32_t i) { return m_Path.GetPoint(i); });
}

template <typename Transform>
void Shape2DEditCore::TransformAll(Transform&& transform) {
    // Taken once, before the first point changes: a centre worked out during the loop would move
    // with the points already transformed. The single Send afterwards makes the transform one
    // edit.
    const FloatPoint centre = GetRoundedCentre();
    for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i)
        m_Path.SetPoint(i, transform(m_Path.GetPoint(i), centre));
    Send(true);
}

// Scales each point's distance from the centre. With the centre at (10, 10) and a factor of 0.5,
// the point (14, 6) goes to (12, 8).
void Shape2DEditCore::Scale(float factor) {
    TransformAll([factor](FloatPoint p, FloatPoint c) {
        return FloatPoint{c.x + (p.x - c.x) * factor, c.y + (p.y - c.y) * factor};
    });
}

// Mirrors about the vertical line through the centre: with the centre at x 10, a point at x 4 goes
// to 16.
void Shape2DEditCore::FlipHorizontally() {
    TransformAll([](FloatPoint p, FloatPoint c) { return FloatPoint{2 * c.x - p.x, p.y}; });
}

void Shape2DEditCore::FlipVertically() {
    TransformAll([](FloatPoint p, FloatPoint c) { return FloatPoint{p.x, 2 * c.y - p.y}; });
}

// Does not use TransformAll because it needs a second pass to recentre the shape. An empty path is
// left alone and nothing is sent.
void Shape2DEditCore::Rotate(float radians) {
    if (m_Path.GetPointCount() == 0)
        return;
    float sine = 0;
    float cosine = 1;
    FastSinCos(radians, &sine, &cosine);
    const FloatPoint centre = GetRoundedCentre();
    for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i)
        m_Path.SetPoint(i, TurnAbout(m_Path.GetPoint(i), centre, sine, cosine, m_VerticalScale));
    // The turned shape keeps its rounded centre where it was.
    const FloatPoint turned = GetRoundedCentre();
    // The box around a turned shape usually has another centre, and repeated turns would make the
    // shape drift. If the centre went from (50, 40) to (52, 40), each point is moved back by 2 in
    // x.
    const FloatPoint back{centre.x - turned.x, centre.y - turned.y};
    for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i)
        m_Path.SetPoint(i, Add(m_Path.GetPoint(i), back));
    Send(true);
}

// Alignment needs at least two points, so with fewer selected it takes them all, and they stay
// selected afterwards.
void Shape2DEditCore::SmartAlign() {
    if (m_Selection.size() < 2)
        SelectAll();
    AlignSelectedPoints(
        m_Selection, kAlignDistance, [this](std::uint32_t i) { return m_Path.GetPoint(i); },
        [this](std::uint32_t i, FloatPoint p) { m_Path.SetPoint(i, p); });
    Send(true);
}

// The shared helper works through callbacks: it can read a point by index, find one by position
// and delete by index. The selection is cleared at the end because its indices no longer match the
// path.
void Shape2DEditCore::DeleteSelection() {
    DeleteSelectedPoints(
        m_Selection, m_Path.GetPointCount(), [this](std::uint32_t i) { return m_Path.GetPoint(i); },
        [this](FloatPoint at) { return FindPointNear(at, kDeleteMatchDistance); },
        [this](std::uint32_t i) { (void)m_Path.DeletePoint(i); });
    Send(true);
    ClearSelection();
}

// The context menu captures the index when it is built, so it is checked against the path as it is
// when the item runs.
void Shape2DEditCore::DeletePointAt(std::uint32_t index) {
    if (index >= m_Path.GetPointCount())
        return;
    (void)m_Path.DeletePoint(index);
    const auto at = std::find(m_Selection.begin(), m_Selection.end(), index);
    if (at != m_Selection.end())
        m_Selection.erase(at);
    Send(true);
}

// Goes one step up, from line to quadratic to cubic. A cubic or the starting move has no higher
// step, so the call returns false and sends nothing.
bool Shape2DEditCore::RaiseCurveOrder(std::uint32_t command, FloatPoint controlAt) {
    if (command >= m_Path.GetCommandCount())
        return false;
    const Shape2DCommand kind = m_Path.GetCommand(command);
    const Shape2DCommand raised = kind == Shape2DCommand::Line        ? Shape2DCommand::Quadratic
                                  : kind == Shape2DCommand::Quadratic ? Shape2DCommand::Cubic
                                                                      : kind;
    if (raised == kind || !m_Path.SetSegmentType(command, raised))
        return false;
    // The new control point of a former line is placed at controlAt, so the curve bends towards
    // the mouse at once. The segment is read after the change of type, when firstPoint is the
    // index of that control. A former quadratic keeps the controls that SetSegmentType gives it.
    if (kind == Shape2DCommand::Line) {
        Shape2DSegment segment;
        if (m_Path.GetSegment(command, segment))
            m_Path.SetPoint(segment.firstPoint, controlAt);
    }
    // The change of type alters the number of points, so selected indices after it would refer to
    // other points.
    ClearSelection();
    Send(true);
    return true;
}

// The reverse of RaiseCurveOrder, from cubic to quadratic to line; a line or the starting move
// gives false. The segment's end points are not set here.
bool Shape2DEditCore::LowerCurveOrder(std::uint32_t command) {
    if (command >= m_Path.GetCommandCount())
        return false;
    const Shape2DCommand kind = m_Path.GetCommand(command);
    const Shape2DCommand lowered = kind == Shape2DCommand::Cubic       ? Shape2DCommand::Quadratic
                                   : kind == Shape2DCommand::Quadratic ? Shape2DCommand::Line
                                                                       : kind;
    if (lowered == kind || !m_Path.SetSegmentType(command, lowered))
        return false;
    ClearSelection();
    Send(true);
    return true;
}

// Opens a closed path at the vertex where the given command starts. The path is rebuilt to begin
// there and run once around, with its two ends pulled apart so that they can be seen and picked
// separately. It needs more than two commands, that is, at least two segments after the move.
void Shape2DEditCore::BreakShapeAt(std::uint32_t command) {
    const std::uint32_t commands = m_Path.GetCommandCount();
    if (!m_Path.IsClosed() || commands <= 2 || command >= commands)
        return;
    // The first command is the move: the vertex is its own point, and the walk starts after it.
    const std::uint32_t first = command == 0 ? 1 : command;
    Shape2DSegment segment;
    if (!m_Path.GetSegment(first, segment))
        return;
    const FloatPoint vertex = segment.start;
    Shape2DPath broken(m_Path.GetFillRule(), Shape2DPath::kDefaultCapacity);
    // For a vertex at (100, 100), the new path starts at (104, 98) and ends at (96, 102).
    broken.MoveToPoint(Add(vertex, kBreakOffset));
    // The walk goes from the break to the last command and then from command 1 up to the break.
    // With 5 commands and a break at 3, the order is 3, 4, 1, 2.
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = first; i < commands; ++i)
        order.push_back(i);
    for (std::uint32_t i = 1; i < first; ++i)
        order.push_back(i);
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!m_Path.GetSegment(order[k], segment) || segment.command == Shape2DCommand::Move)
            continue;
        // The last segment of the walk returns to the vertex, so its end is shifted the opposite
        // way from the start. Control points keep their positions.
        const FloatPoint end =
            k + 1 == order.size() ? FloatPoint{vertex.x - kBreakOffset.x, vertex.y - kBreakOffset.y}
                                  : segment.end;
        switch (segment.command) {
        case Shape2DCommand::Line:
            broken.LineToPoint(end);
            break;
        case Shape2DCommand::Quadratic:
            broken.QuadCurveTo(segment.control1, end);
            break;
        case Shape2DCommand::Cubic:
            broken.CubicCurveTo(segment.control1, segment.control2, end);
            break;
        default:
            break;
        }
    }
    m_Path.CopyFrom(broken);
    ClearSelection();
    Send(true);
}

// --- Clipboard -----------------------------------------------------------------------------------

bool Shape2DEditCore::Copy(bool execute) {
    if (m_NewPolygon)
        return false;
    // With execute false, the clipboard commands report whether they are available and change
    // nothing.
    if (!execute)
        return true;
    // The path travels inside a container object, the kind that Paste looks for.
    auto container = std::make_unique<CShape2DContainer>();
    container->GetPath().CopyFrom(m_Path);
    return GetClipboard().Copy(*container);
}

bool Shape2DEditCore::Clear(bool execute) {
    if (m_NewPolygon)
        return false;
    if (execute) {
        m_Path.Clear();
        Send(true);
        ClearSelection();
    }
    return true;
}

// Clears the path after a successful copy and not before, so a failed copy loses nothing.
bool Shape2DEditCore::Cut(bool execute) {
    if (m_NewPolygon)
        return false;
    if (execute && !Copy(true))
        return false;
    return !execute || Clear(true);
}

bool Shape2DEditCore::Paste(bool execute) {
    if (m_NewPolygon || !GetClipboard().ContainsKindOf(CShape2DContainer::SGetClassInfo()))
        return false;
    if (!execute)
        return true;
    std::unique_ptr<CObject> pasted = GetClipboard().Paste(false);
    // The clipboard returns a general object, so its type is checked before use; the pasted object
    // is freed on return, after its path has been copied.
    auto* container = dynamic_cast<CShape2DContainer*>(pasted.get());
    if (container == nullptr)
        return false;
    // The working copy shows what the owner now holds.
    m_Path.CopyFrom(container->GetPath());
    ClearSelection();
    Send(true);
    return true;
}

// --- Cursor, menu and drawing --------------------------------------------------------------------

PointEditCursor Shape2DEditCore::GetCursorKind(FloatPoint point) {
    if (m_NewPolygon)
        return PointEditCursor::kAddPoint;
    // During a drag the cursor announces what a drop would do: the new-polygon cursor for joining
    // the ends, the delete cursor for removing the dragged point.
    if (m_Dragging) {
        if (m_OverAnother)
            return m_ClosesShape ? PointEditCursor::kNewPolygon : PointEditCursor::kDelete;
        return PointEditCursor::kOverPoint;
    }
    if (FindPointNear(point, kHoverDistance) >= 0)
        return PointEditCursor::kOverPoint;
    // With Ctrl held a click on a segment inserts nothing, so the add cursor is not offered.
    if (!IsCtrlDown() && FindSegmentNear(point, kHoverDistance) >= 0)
        return PointEditCursor::kAddPoint;
    if (m_Path.GetPointCount() == 0)
        return PointEditCursor::kNewPolygon;
    return PointEditCursor::kNormal;
}

CSequence* Shape2DEditCore::GetCursor(FloatPoint point) {
    return GetPointEditCursor(GetCursorKind(point));
}

// No index equals -1, so Draw stops highlighting the point and segment the menu was opened on.
void Shape2DEditCore::OnContextMenuClosed() {
    m_HoveredPoint = -1;
    m_HoveredSegment = -1;
}

// Notes the point and segment near the click so that Draw can highlight them, and offers items for
// what was found. The commands hold their own copies of the indices, because OnContextMenuClosed
// resets the members. They also hold this editor's pointer, so it has to outlive the menu.
void Shape2DEditCore::BuildContextMenu(CJPopupMenu& menu, FloatPoint point) {
    m_HoveredPoint = FindPointNear(point, kHoverDistance);
    float t = 0;
    m_HoveredSegment = FindSegmentNear(point, kHoverDistance, &t);
    if (m_HoveredPoint >= 0) {
        const auto index = static_cast<std::uint32_t>(m_HoveredPoint);
        AddItem(menu, "&Del&ete Point", [this, index] { DeletePointAt(index); });
        menu.AddSeparator();
    }
    if (m_HoveredSegment >= 0) {
        const auto segment = static_cast<std::uint32_t>(m_HoveredSegment);
        // Builds the test that enables an item. It reads the segment's kind when it is called, so
        // it follows changes made after the menu was built.
        const auto kindIs = [this, segment](Shape2DCommand a, Shape2DCommand b) {
            return [this, segment, a, b] {
                const Shape2DCommand kind = m_Path.GetCommand(segment);
                return segment < m_Path.GetCommandCount() && (kind == a || kind == b);
            };
        };
        AddItem(
            menu, "&> Increase Curve Order",
            [this, segment, point] { (void)RaiseCurveOrder(segment, point); },
            kindIs(Shape2DCommand::Line, Shape2DCommand::Quadratic));
        AddItem(
            menu, "&< Decrease Curve Order", [this, segment] { (void)LowerCurveOrder(segment); },
            kindIs(Shape2DCommand::Quadratic, Shape2DCommand::Cubic));
        menu.AddSeparator();
    }
    AddItem(menu, "Select &All Points", [this] { SelectAll(); });
    AddItem(menu, "Select Next Point  &Tab&", [this] { SelectNext(); });
    menu.AddSeparator();
    AddItem(menu, "Flip &Horizontally", [this] { FlipHorizontally(); });
    AddItem(menu, "Flip &Vertically", [this] { FlipVertically(); });
    AddItem(menu, "&+ Scale Up", [this] { Scale(kRootTwo); });
    AddItem(menu, "&- Scale Down", [this] { Scale(kHalfRootTwo); });
    AddItem(menu, "&Rotate (can use 0-9)", [this] { Rotate(kMenuTurn); });
    AddItem(menu, "Smart A&lign", [this] { SmartAlign(); });
    if (m_Path.IsClosed() && m_Path.GetCommandCount() > 2) {
        // The segment nearest the click, or the next one past its middle.
        float nearest = 0;
        std::int32_t chosen = m_Path.FindNearestSegment(point, nearest, nullptr);
        if (chosen >= 0 && nearest > 0.5f)
            ++chosen;
        // A command breaks at its start vertex, so going one past the last wraps to command 1,
        // which starts where the closed path ends. With 5 commands, a click at 0.8 along command 4
        // gives 5 and then 1.
        if (chosen >= static_cast<std::int32_t>(m_Path.GetCommandCount()))
            chosen = 1;
        if (chosen >= 0) {
            menu.AddSeparator();
            const auto command = static_cast<std::uint32_t>(chosen);
            AddItem(menu, "Break Shape", [this, command] { BreakShapeAt(command); });
        }
    }
}

void Shape2DEditCore::Draw(CFrameInterface& frame, FloatPoint offset) {
    // Runs from the last click to the mouse, showing the line that the next click would add.
    if (m_NewPolygon)
        frame.DrawSmoothLine(m_MouseDown.x + offset.x, m_MouseDown.y + offset.y,
                             m_MouseDown.x + m_DragOffset.x + offset.x,
                             m_MouseDown.y + m_DragOffset.y + offset.y, kRubberBandColour, 1.0f);
    for (std::uint32_t c = 0; c < m_Path.GetCommandCount(); ++c) {
        Shape2DSegment segment;
        if (!m_Path.GetSegment(c, segment))
            break;
        const FloatPoint a = Add(segment.start, offset);
        const FloatPoint b = Add(segment.end, offset);
        switch (segment.command) {
        case Shape2DCommand::Line:
            frame.DrawSmoothLineBetween(a, b, kPathColour, 1.0f);
            break;
        case Shape2DCommand::Quadratic:
        case Shape2DCommand::Cubic: {
            // Each curve is drawn as a small path of its own, already shifted by the offset. The
            // outline renderer holds a pointer to it, so the path has to live until DrawRenderable
            // returns.
            Shape2DPath curve(Shape2DFillRule::NonZero, Shape2DPath::kDefaultCapacity);
            curve.MoveToPoint(a);
            const FloatPoint c1 = Add(segment.control1, offset);
            const FloatPoint c2 = Add(segment.control2, offset);
            if (segment.command == Shape2DCommand::Cubic)
                curve.CubicCurveTo(c1, c2, b);
            else
                curve.QuadCurveTo(c1, b);
            CShape2DOutlineRenderer outline;
            outline.m_Path = &curve;
            outline.m_Color = kPathColour;
            outline.m_Width = static_cast<std::int32_t>(c) == m_HoveredSegment ? 2.0f : 1.0f;
            frame.DrawRenderable(outline);
            frame.DrawSmoothLineBetween(a, c1, kHandleColour, 1.0f);
            // Together with the line above, this joins each control to its end of the curve. A
            // quadratic has one control, so both lines meet there.
            frame.DrawSmoothLineBetween(segment.command == Shape2DCommand::Cubic ? c2 : c1, b,
                                        kHandleColour, 1.0f);
            break;
        }
        default:
            break;
        }
    }
    // Points come after the segments, so that lines and curves do not cover them.
    for (std::uint32_t i = 0; i < m_Path.GetPointCount(); ++i) {
        const FloatPoint p = Add(m_Path.GetPoint(i), offset);
        const ColorValue colour =
            static_cast<std::int32_t>(i) == m_HoveredPoint ? kHoveredColour : kPointColour;
        const bool selected = IsSelected(i);
        // The warning colour takes precedence over the hover colour and marks the dragged point
        // while a drop would join or delete it.
        DrawEditedPoint(frame, p, selected && m_OverAnother ? kOverAnotherColour : colour,
                        selected);
    }
}
