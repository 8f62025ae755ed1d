/*
 * Stores a vector path as two arrays, commands and points, and edits, trims, measures and
 * hit-tests it. A command owns one to three points and starts at the last point of the command
 * before it. No index links the two arrays, so GetSegment and FindCommandOfPoint find a command's
 * points by counting from the front. Edits therefore have to change both arrays together, or later
 * commands would read the wrong points. The larger edits share one pattern: GetSegment copies a
 * segment out, new points are computed from that copy, and the arrays are then rewritten.
 */
#include "shapes/paths/shape2d_path.h"

#include <cmath>

namespace {

// A path is closed when its last point lies this near its first (squared distance, pixels).
constexpr float kClosedDistanceSquared = 0.04f;
// A curve's length is measured as this many chords.
constexpr int kLengthChords = 40;
// The editor tests a curve as this many chords, at steps of 1 / kHitSteps of its parameter.
constexpr int kHitChords = 99;
constexpr float kHitStep = 0.01f;
// The best distance of a search that starts without one.
constexpr float kFarAway = 9e9f;

// The owned-point offsets of a command.
constexpr std::uint32_t kControl1 = 0;
constexpr std::uint32_t kControl2 = 1;

FloatPoint operator+(FloatPoint a, FloatPoint b) {
    return {a.x + b.x, a.y + b.y};
}
FloatPoint operator-(FloatPoint a, FloatPoint b) {
    return {a.x - b.x, a.y - b.y};
}
FloatPoint operator*(float k, FloatPoint a) {
    return {k * a.x, k * a.y};
}
float Length(FloatPoint v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

std::uint32_t PointsOfCommand(Shape2DCommand command) {
    switch (command) {
    case Shape2DCommand::Cubic:
        return 3;
    case Shape2DCommand::Quadratic:
        return 2;
    default:
        return 1;
    }
}

Shape2DPath::Shape2DPath(Shape2DFillRule fillRule, std::uint32_t pointCapacity)
    : m_FillRule(static_cast<std::uint32_t>(fillRule)) {
    m_Points.Reserve(pointCapacity);
}

Shape2DPath::Shape2DPath(const Shape2DPath& other) : m_FillRule(other.m_FillRule) {
    CopyFrom(other);
}

Shape2DPath& Shape2DPath::operator=(const Shape2DPath& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

Shape2DPath::~Shape2DPath() = default;

void Shape2DPath::CopyFrom(const Shape2DPath& other) {
    if (this == &other)
        return;
    Clear();
    m_Points.Reserve(other.m_Points.GetCount());
    for (FloatPoint point : other.m_Points)
        m_Points.Add(point);
    for (std::uint32_t command : other.m_Commands)
        m_Commands.Add(command);
    m_FillRule = other.m_FillRule;
}

void Shape2DPath::Clear() {
    m_Points.RemoveAll();
    m_Commands.RemoveAll();
}

void Shape2DPath::AddCommand(Shape2DCommand command) {
    m_Commands.Add(static_cast<std::uint32_t>(command));
}

void Shape2DPath::AddPoint(FloatPoint point) {
    m_Points.Add(point);
}

void Shape2DPath::MoveTo(float x, float y) {
    MoveToPoint({x, y});
}

void Shape2DPath::MoveToPoint(FloatPoint point) {
    AddCommand(Shape2DCommand::Move);
    AddPoint(point);
}

void Shape2DPath::LineTo(float x, float y) {
    LineToPoint({x, y});
}

void Shape2DPath::LineToPoint(FloatPoint point) {
    AddCommand(Shape2DCommand::Line);
    AddPoint(point);
}

void Shape2DPath::CubicCurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    CubicCurveTo({c1x, c1y}, {c2x, c2y}, {x, y});
}

void Shape2DPath::CubicCurveTo(FloatPoint control1, FloatPoint control2, FloatPoint end) {
    AddCommand(Shape2DCommand::Cubic);
    AddPoint(control1);
    AddPoint(control2);
    AddPoint(end);
}

void Shape2DPath::QuadCurveTo(float cx, float cy, float x, float y) {
    QuadCurveTo({cx, cy}, {x, y});
}

void Shape2DPath::QuadCurveTo(FloatPoint control, FloatPoint end) {
    AddCommand(Shape2DCommand::Quadratic);
    AddPoint(control);
    AddPoint(end);
}

// Goes back to the first point of the whole path, also when later moves began other outlines, and
// adds the line even if the path already ends there. The point is passed by value, so growing the
// array cannot disturb it.
void Shape2DPath::ClosePolygon() {
    if (!m_Points.IsEmpty())
        LineToPoint(m_Points[0]);
}

void Shape2DPath::SetPoint(std::uint32_t index, FloatPoint point) {
    if (index < m_Points.GetCount())
        m_Points[index] = point;
}

// Changes the points alone, so the caller has to bring the commands in step. An index at or past
// the end appends.
void Shape2DPath::InsertPoint(std::uint32_t index, float x, float y) {
    const std::uint32_t count = m_Points.GetCount();
    if (index >= count) {
        AddPoint({x, y});
        return;
    }
    m_Points.Add(m_Points[count - 1]);
    // The last point was doubled to make room, and moving from the back keeps values from being
    // overwritten: A B C with X at 1 becomes A B C C, then A B B C, then A X B C.
    for (std::uint32_t i = count - 1; i > index; --i)
        m_Points[i] = m_Points[i - 1];
    m_Points[index] = {x, y};
}

void Shape2DPath::RemovePoint(std::uint32_t index) {
    if (index < m_Points.GetCount())
        m_Points.RemoveAt(index);
}

void Shape2DPath::RemoveCommand(std::uint32_t index) {
    if (index < m_Commands.GetCount())
        m_Commands.RemoveAt(index);
}

void Shape2DPath::InsertCommand(std::uint32_t index, Shape2DCommand command) {
    const std::uint32_t count = m_Commands.GetCount();
    if (index >= count) {
        AddCommand(command);
        return;
    }
    m_Commands.Add(m_Commands[count - 1]);
    for (std::uint32_t i = count - 1; i > index; --i)
        m_Commands[i] = m_Commands[i - 1];
    m_Commands[index] = static_cast<std::uint32_t>(command);
}

// The index is not checked here, and the points are left alone: the caller adds or removes those
// by which the two commands differ.
void Shape2DPath::SetCommand(std::uint32_t index, Shape2DCommand command) {
    m_Commands[index] = static_cast<std::uint32_t>(command);
}

bool Shape2DPath::GetSegment(std::uint32_t commandIndex, Shape2DSegment& out) const {
    const std::uint32_t pointCount = m_Points.GetCount();
    FloatPoint last;
    std::uint32_t first = 0;
    // Adds up the points owned by the commands before this one. For a move, a cubic and a line,
    // the line at index 2 gets first = 1 + 3 = 4 and starts at point 3, the end of the cubic.
    for (std::uint32_t i = 0; i < commandIndex && i < m_Commands.GetCount(); ++i) {
        first += PointsOfCommand(GetCommand(i));
        if (first <= pointCount)
            last = m_Points[first - 1];
    }
    const bool exists = commandIndex < m_Commands.GetCount();
    const std::uint32_t owned = exists ? PointsOfCommand(GetCommand(commandIndex)) : 0;
    // A command whose points the array does not hold (points deleted or inserted on their own)
    // is treated as absent rather than read past the array.
    if (!exists || first + owned > pointCount) {
        // PointAt relies on this start when a segment is absent: it is the path's last point, or a
        // default point for an empty path. The other fields are left as they were.
        out.start = pointCount > 0 ? m_Points[pointCount - 1] : FloatPoint{};
        return false;
    }
    out.command = GetCommand(commandIndex);
    out.start = last;
    out.firstPoint = first;
    switch (out.command) {
    case Shape2DCommand::Cubic:
        out.control1 = m_Points[first];
        out.control2 = m_Points[first + 1];
        out.end = m_Points[first + 2];
        break;
    case Shape2DCommand::Quadratic:
        out.control1 = m_Points[first];
        out.end = m_Points[first + 1];
        break;
    default:
        out.end = m_Points[first];
        break;
    }
    return true;
}

std::int32_t Shape2DPath::FindCommandOfPoint(std::uint32_t pointIndex,
                                             std::uint32_t& offset) const {
    // With a move and a cubic, point 2 gives command 1 and offset 1, the second control. The
    // offset is written only on success; a command whose points are not all present counts as not
    // found.
    std::uint32_t first = 0;
    for (std::uint32_t i = 0; i < m_Commands.GetCount(); ++i) {
        const std::uint32_t owned = PointsOfCommand(GetCommand(i));
        if (pointIndex < first + owned) {
            if (first + owned > m_Points.GetCount())
                return -1;
            offset = pointIndex - first;
            return static_cast<std::int32_t>(i);
        }
        first += owned;
    }
    return -1;
}

// The parameter runs from 0 at the start to 1 at the end and, on a curve, is not a fraction of the
// length. The curves are written out in powers of t; a move gives its end for any t.
FloatPoint Shape2DPath::PointOnSegment(const Shape2DSegment& segment, float t) {
    const FloatPoint s = segment.start;
    const FloatPoint e = segment.end;
    switch (segment.command) {
    case Shape2DCommand::Line:
        return (1 - t) * s + t * e;
    case Shape2DCommand::Quadratic: {
        const FloatPoint c = segment.control1;
        return s + (2 * t) * (c - s) + (t * t) * (e - 2 * c + s);
    }
    case Shape2DCommand::Cubic: {
        const FloatPoint c1 = segment.control1;
        const FloatPoint c2 = segment.control2;
        return s + (3 * t) * (c1 - s) + (3 * t * t) * (c2 - 2 * c1 + s) +
               (t * t * t) * (e - 3 * c2 + 3 * c1 - s);
    }
    default:
        return e;
    }
}

// The derivative by t, not scaled to length 1. SplitSegment and the cuts need that size, because
// they place new controls at fractions of it.
FloatPoint Shape2DPath::TangentOnSegment(const Shape2DSegment& segment, float t) {
    const FloatPoint s = segment.start;
    const FloatPoint e = segment.end;
    switch (segment.command) {
    case Shape2DCommand::Line:
        return e - s;
    case Shape2DCommand::Quadratic: {
        const FloatPoint c = segment.control1;
        return (2 * t) * (e - 2 * c + s) + 2 * (c - s);
    }
    case Shape2DCommand::Cubic: {
        const FloatPoint c1 = segment.control1;
        const FloatPoint c2 = segment.control2;
        return 3 * (c1 - s) + (6 * t) * (c2 - 2 * c1 + s) + (3 * t * t) * (e - 3 * c2 + 3 * c1 - s);
    }
    default:
        return {};
    }
}

FloatPoint Shape2DPath::PointAt(std::uint32_t commandIndex, float t) const {
    Shape2DSegment segment;
    if (!GetSegment(commandIndex, segment))
        return segment.start;
    return PointOnSegment(segment, t);
}

float Shape2DPath::SegmentLength(const Shape2DSegment& segment) {
    switch (segment.command) {
    case Shape2DCommand::Move:
        return 0;
    case Shape2DCommand::Line:
        return Length(segment.end - segment.start);
    default:
        break;
    }
    constexpr float kStep = 1.0f / kLengthChords;
    float length = 0;
    FloatPoint previous = segment.start;
    for (int k = 1; k < kLengthChords; ++k) {
        const FloatPoint next = PointOnSegment(segment, static_cast<float>(k) * kStep);
        length += Length(next - previous);
        previous = next;
    }
    // The loop stops one chord short and the last chord runs to the stored end point, so rounding
    // in t cannot miss it. Chords cut corners, so a curve tends to measure slightly short.
    return length + Length(segment.end - previous);
}

bool Shape2DPath::IsClosed() const {
    if (m_Points.GetCount() < 2 || m_Commands.IsEmpty() || GetCommand(0) != Shape2DCommand::Move)
        return false;
    const FloatPoint gap = m_Points[m_Points.GetCount() - 1] - m_Points[0];
    return gap.x * gap.x + gap.y * gap.y < kClosedDistanceSquared;
}

// --- Editing --------------------------------------------------------------------------------

bool Shape2DPath::DeletePoint(std::uint32_t pointIndex) {
    std::uint32_t offset = 0;
    std::int32_t found = FindCommandOfPoint(pointIndex, offset);
    // A move that is not the last point takes the next point's place, which is deleted instead,
    // as often as the next point is again a move's.
    while (found >= 0 && GetCommand(static_cast<std::uint32_t>(found)) == Shape2DCommand::Move &&
           pointIndex + 1 < m_Points.GetCount()) {
        // For move A, line B, line C, deleting point 0 copies B over A and then deletes point 1
        // with its line, which leaves move B, line C. The move command itself stays, or the path
        // would lose its start.
        m_Points[pointIndex] = m_Points[pointIndex + 1];
        ++pointIndex;
        found = FindCommandOfPoint(pointIndex, offset);
    }
    if (found < 0)
        return false;
    const auto commandIndex = static_cast<std::uint32_t>(found);
    Shape2DSegment segment;
    if (!GetSegment(commandIndex, segment))
        return false;
    switch (segment.command) {
    case Shape2DCommand::Move:
    case Shape2DCommand::Line:
        RemovePoint(pointIndex);
        RemoveCommand(commandIndex);
        return true;
    default:
        return DeletePointOfCurve(commandIndex, segment, offset);
    }
}

bool Shape2DPath::DeletePointOfCurve(std::uint32_t commandIndex, const Shape2DSegment& segment,
                                     std::uint32_t offset) {
    const bool cubic = segment.command == Shape2DCommand::Cubic;
    const std::uint32_t endOffset = cubic ? 2 : 1;
    // One degree lower: a cubic without one of its points is a quadratic whose control is the
    // first remaining one; a quadratic without one is a line to the remaining one.
    RemovePoint(segment.firstPoint + offset);
    // Must be done before RemoveFollowingLine, whose GetSegment counts points by command: with the
    // cubic still entered, it would look for the line one point too far.
    SetCommand(commandIndex, cubic ? Shape2DCommand::Quadratic : Shape2DCommand::Line);
    if (offset != endOffset)
        return true;
    // The curve now ends where its last control was; a line after it would start from the old
    // end point, so it goes as well.
    RemoveFollowingLine(commandIndex);
    return false;
}

void Shape2DPath::RemoveFollowingLine(std::uint32_t commandIndex) {
    Shape2DSegment next;
    if (GetSegment(commandIndex + 1, next) && next.command == Shape2DCommand::Line) {
        RemovePoint(next.firstPoint);
        RemoveCommand(commandIndex + 1);
    }
}

bool Shape2DPath::DeleteSegment(std::uint32_t commandIndex) {
    Shape2DSegment segment;
    if (!GetSegment(commandIndex, segment))
        return false;
    if (commandIndex == 0 && segment.command == Shape2DCommand::Move && GetCommandCount() >= 2)
        return false;
    const std::uint32_t owned = PointsOfCommand(segment.command);
    for (std::uint32_t i = 0; i < owned; ++i)
        RemovePoint(segment.firstPoint);
    // With move A, line B, line C, deleting command 1 leaves A and C; the step below then sets the
    // move to B, so the line to C keeps its shape. If the command before is not a move, its point
    // stays and the next segment starts from there.
    RemoveCommand(commandIndex);
    // The path goes on from where the removed segment ended.
    if (commandIndex > 0 && GetCommand(commandIndex - 1) == Shape2DCommand::Move)
        m_Points[segment.firstPoint - 1] = segment.end;
    return true;
}

bool Shape2DPath::SetSegmentType(std::uint32_t commandIndex, Shape2DCommand command) {
    Shape2DSegment segment;
    if (!GetSegment(commandIndex, segment) || segment.command == Shape2DCommand::Move)
        return false;
    if (command != Shape2DCommand::Line && command != Shape2DCommand::Quadratic &&
        command != Shape2DCommand::Cubic)
        return false;
    if (segment.command == command)
        return true;
    const FloatPoint s = segment.start;
    const FloatPoint e = segment.end;
    const std::uint32_t first = segment.firstPoint;
    const auto insert = [&](std::uint32_t index, FloatPoint p) { InsertPoint(index, p.x, p.y); };
    switch (command) {
    case Shape2DCommand::Line:
        for (std::uint32_t i = 1; i < PointsOfCommand(segment.command); ++i)
            RemovePoint(first);
        break;
    case Shape2DCommand::Quadratic:
        if (segment.command == Shape2DCommand::Line) {
            insert(first, 0.5f * (s + e));
        } else {
            // The one control that lies midway between the two cubic controls pushed out by half.
            const FloatPoint fromStart = s + 1.5f * (segment.control1 - s);
            // For a cubic raised from a quadratic both values are that quadratic's control, since
            // 1.5 x 2/3 = 1, and the change back is exact up to rounding. Otherwise the two can
            // differ, and their midpoint approximates the curve.
            const FloatPoint fromEnd = e + 1.5f * (segment.control2 - e);
            m_Points[first] = 0.5f * (fromStart + fromEnd);
            RemovePoint(first + 1);
        }
        break;
    default:
        if (segment.command == Shape2DCommand::Line) {
            // Controls at the thirds keep the line straight with an even pace: from 0 to 9 they
            // are 3 and 6. The first insert pushes the end point on, so the second goes one index
            // later.
            insert(first, s + (1.0f / 3) * (e - s));
            insert(first + 1, s + (2.0f / 3) * (e - s));
        } else {
            // Degree raising: the same curve as a cubic.
            const FloatPoint c = segment.control1;
            m_Points[first] = s + (2.0f / 3) * (c - s);
            insert(first + 1, e - (2.0f / 3) * (e - c));
        }
        break;
    }
    // Done last for all three cases. Between the point edits and this line the arrays disagree, so
    // nothing in between may look up a segment.
    SetCommand(commandIndex, command);
    return true;
}

bool Shape2DPath::SplitSegment(std::uint32_t commandIndex, float t) {
    Shape2DSegment segment;
    if (!GetSegment(commandIndex, segment) || segment.command == Shape2DCommand::Move)
        return false;
    const FloatPoint p = PointOnSegment(segment, t);
    const FloatPoint d = TangentOnSegment(segment, t);
    const FloatPoint s = segment.start;
    const FloatPoint e = segment.end;
    const std::uint32_t first = segment.firstPoint;
    const auto insert = [&](std::uint32_t index, FloatPoint q) { InsertPoint(index, q.x, q.y); };
    // De Casteljau's construction: the left part's points replace the segment's, and the right
    // part's follow them, ending at the old end point.
    switch (segment.command) {
    case Shape2DCommand::Line:
        insert(first, p);
        break;
    case Shape2DCommand::Quadratic:
        m_Points[first] = s + t * (segment.control1 - s);
        insert(first + 1, p);
        // This is the old control moved by t towards the end, expressed through the tangent. For
        // 0, 1, 2 at t = 0.5, p is 1 and d is 2, so it is 1 + 0.25 x 2 = 1.5.
        insert(first + 2, p + (0.5f * (1 - t)) * d);
        break;
    default:
        m_Points[first] = s + t * (segment.control1 - s);
        // After this case the order is left control 1, left control 2, p, right control 1, right
        // control 2, old end: six points for two cubics.
        m_Points[first + 1] = p - (t / 3) * d;
        insert(first + 2, p);
        insert(first + 3, p + ((1 - t) / 3) * d);
        insert(first + 4, e + (1 - t) * (segment.control2 - e));
        break;
    }
    InsertCommand(commandIndex + 1, segment.command);
    return true;
}

// --- Trimming -------------------------------------------------------------------------------

void Shape2DPath::TrimStart(float amount) {
    // The amount counts segments, not pixels: 1.25 removes one segment and the first quarter, by
    // parameter, of the next. Moves use up nothing.
    std::uint32_t index = 0;
    Shape2DSegment segment;
    while (amount > 0 && GetSegment(index, segment)) {
        if (segment.command == Shape2DCommand::Move) {
            ++index;
        } else if (amount >= 1) {
            if (!DeleteSegment(index))
                return;
            // The index stays, because the next segment has slid into it and DeleteSegment has put
            // a move before it at the new start.
            amount -= 1;
        } else {
            CutStart(segment, amount);
            return;
        }
    }
}

void Shape2DPath::CutStart(const Shape2DSegment& segment, float amount) {
    // The segment keeps its part from t = amount to 1. Its start is the point before it.
    if (segment.firstPoint == 0)
        return;
    const std::uint32_t first = segment.firstPoint;
    // Overwrites the point before the segment, which is also the end of the preceding command;
    // TrimStart comes here with nothing but moves before the segment. A line from 0 to 8 cut by
    // 0.25 starts at 2.
    FloatPoint& start = m_Points[first - 1];
    const FloatPoint p = PointOnSegment(segment, amount);
    const FloatPoint d = TangentOnSegment(segment, amount);
    const float rest = 1 - amount;
    switch (segment.command) {
    case Shape2DCommand::Line:
        start = segment.start + amount * (segment.end - segment.start);
        break;
    case Shape2DCommand::Quadratic:
        start = p;
        m_Points[first + kControl1] = p + (0.5f * rest) * d;
        break;
    default:
        start = p;
        m_Points[first + kControl1] = p + (rest / 3) * d;
        m_Points[first + kControl2] = segment.end + rest * (segment.control2 - segment.end);
        break;
    }
}

void Shape2DPath::TrimEnd(float amount) {
    std::uint32_t index = GetCommandCount();
    Shape2DSegment segment;
    // Works back from the last command and stops before command 0, so the path's first command
    // stays. Moves passed on the way also stay in the path and use up nothing.
    while (amount > 0 && index > 1) {
        --index;
        if (!GetSegment(index, segment))
            return;
        if (segment.command == Shape2DCommand::Move)
            continue;
        if (amount >= 1) {
            // Cut off whole: unlike DeleteSegment, nothing before it moves.
            for (std::uint32_t i = 0; i < PointsOfCommand(segment.command); ++i)
                RemovePoint(segment.firstPoint);
            RemoveCommand(index);
            amount -= 1;
        } else {
            CutEnd(segment, amount);
            return;
        }
    }
}

void Shape2DPath::CutEnd(const Shape2DSegment& segment, float amount) {
    // The segment keeps its part from t = 0 to u.
    const float u = 1 - amount;
    // With an amount of 0.25 a line from 0 to 8 ends at 6. Only this segment's own points change,
    // so what lies before it keeps its shape.
    const std::uint32_t first = segment.firstPoint;
    const FloatPoint s = segment.start;
    const FloatPoint p = PointOnSegment(segment, u);
    switch (segment.command) {
    case Shape2DCommand::Line:
        m_Points[first] = segment.end - amount * (segment.end - s);
        break;
    case Shape2DCommand::Quadratic:
        m_Points[first + kControl1] = s + u * (segment.control1 - s);
        m_Points[first + 1] = p;
        break;
    default: {
        const FloatPoint d = TangentOnSegment(segment, u);
        m_Points[first + kControl1] = s + u * (segment.control1 - s);
        m_Points[first + kControl2] = p - (u / 3) * d;
        m_Points[first + 2] = p;
        break;
    }
    }
}

void Shape2DPath::TrimEndByLength(float length) {
    float remaining = length;
    std::uint32_t count = 0;
    for (std::uint32_t index = GetCommandCount(); index > 0; --index) {
        Shape2DSegment segment;
        if (!GetSegment(index - 1, segment))
            break;
        const float segmentLength = SegmentLength(segment);
        if (segmentLength > remaining) {
            // With final segments of 10 and 20 and a length of 15, the 10 goes whole and 5 of the
            // 20 remain, so TrimEnd gets 1.25. On a curve the fraction is taken as its parameter,
            // so the length cut off is approximate. The divisor is positive as long as the
            // requested length is not negative.
            TrimEnd(static_cast<float>(count) + remaining / segmentLength);
            return;
        }
        ++count;
        remaining -= segmentLength;
    }
    TrimEnd(static_cast<float>(count));
}

// --- Hit tests ------------------------------------------------------------------------------

bool Shape2DPath::PointNearSegment(FloatPoint a, FloatPoint b, FloatPoint point, float& best,
                                   float& t) {
    const FloatPoint along = b - a;
    const float length = Length(along);
    float distance = 0;
    float position = 0;
    if (length > 0) {
        const FloatPoint unit = (1 / length) * along;
        const FloatPoint offset = point - a;
        // The projection onto the line as a fraction of its length. From (0, 0) to (10, 0), the
        // point (4, 3) gives 0.4 and distance 3; (13, 4) gives 1.3, so the end is nearest, at
        // distance 5.
        position = (unit.x * offset.x + unit.y * offset.y) / length;
        if (position < 0) {
            distance = Length(offset);
            position = 0;
        } else if (position > 1) {
            distance = Length(point - b);
            position = 1;
        } else {
            distance = std::fabs(-unit.y * offset.x + unit.x * offset.y);
        }
    } else {
        distance = Length(point - a);
    }
    // A tie is no hit, so the earlier of two equally near segments wins, and best and t are left
    // as they were.
    if (distance >= best)
        return false;
    best = distance;
    t = position;
    return true;
}

bool Shape2DPath::HitTestSegment(std::uint32_t commandIndex, FloatPoint point, float& t,
                                 float* best) const {
    Shape2DSegment segment;
    if (!GetSegment(commandIndex, segment) || segment.command == Shape2DCommand::Move)
        return false;
    // A given best is a limit: nothing at that distance or farther hits, and it is lowered to the
    // nearest distance found. Without one the search starts from kFarAway.
    float nearest = best ? *best : kFarAway;
    bool hit = false;
    if (segment.command == Shape2DCommand::Line) {
        hit = PointNearSegment(segment.start, segment.end, point, nearest, t);
    } else {
        FloatPoint previous = PointOnSegment(segment, 0);
        for (int k = 1; k <= kHitChords; ++k) {
            const FloatPoint next = PointOnSegment(segment, static_cast<float>(k) * kHitStep);
            float chordT = 0;
            if (PointNearSegment(previous, next, point, nearest, chordT)) {
                hit = true;
                // Turns the place on the chord into the curve's parameter: halfway along chord 26
                // is (25 + 0.5) x 0.01 = 0.255.
                t = (static_cast<float>(k - 1) + chordT) * kHitStep;
            }
            previous = next;
        }
    }
    if (best)
        *best = nearest;
    return hit;
}

std::int32_t Shape2DPath::FindNearestSegment(FloatPoint point, float& t, float* best) const {
    float nearest = best ? *best : kFarAway;
    std::int32_t found = -1;
    // One running distance goes through all tests, so a later segment hits only if it is nearer,
    // and t ends up belonging to the segment returned. Without a hit the answer is -1 and t is
    // unchanged.
    for (std::uint32_t i = 0; i < GetCommandCount(); ++i) {
        if (HitTestSegment(i, point, t, &nearest))
            found = static_cast<std::int32_t>(i);
    }
    if (best)
        *best = nearest;
    return found;
}

// Order matters: two paths that draw the same outline from different starting points or with other
// commands are unequal. Reserved capacity is not compared.
bool operator==(const Shape2DPath& a, const Shape2DPath& b) {
    if (a.m_FillRule != b.m_FillRule || a.GetPointCount() != b.GetPointCount() ||
        a.GetCommandCount() != b.GetCommandCount())
        return false;
    for (std::uint32_t i = 0; i < a.GetPointCount(); ++i)
        if (!(a.m_Points[i] == b.m_Points[i]))
            return false;
    for (std::uint32_t i = 0; i < a.GetCommandCount(); ++i)
        if (a.m_Commands[i] != b.m_Commands[i])
            return false;
    return true;
}
