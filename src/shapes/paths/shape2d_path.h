#pragma once
// Shape2DPath: the engine's 2D vector outline, a list of commands (move, line, quadratic and cubic
// Bezier) over one flat array of float points. Props, transitions, glyph outlines, worms and the
// frames' smooth line build paths in code and hand them to the shape renderers; the shape editor
// edits them point by point. A path is a plain value owned by whatever embeds it; copies are deep,
// and its storage comes from the small-block pool. Clear keeps the storage, so a path rebuilt
// every frame allocates nothing once it has grown.
//
// Each command owns the points it adds, in order: a move and a line their end point, a cubic its
// two control points and its end, a quadratic its control point and its end. A segment starts at
// the end point of the command before it ((0, 0) for the first). There is no close command: a
// closed polygon ends with a line back to its first point.

#include <cstdint>
#include <span>

#include "foundation/containers/pooled_array.h"
#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"

class AggPathStorage;

// Command codes, as stored. The text form writes the cubic as ":Q" and the quadratic as ":C".
enum class Shape2DCommand : std::uint32_t { Move = 0, Line = 1, Cubic = 2, Quadratic = 3 };

// The number of points a command owns (move and line 1, quadratic 2, cubic 3).
std::uint32_t PointsOfCommand(Shape2DCommand command);

// Fill-rule words. Both are kept and stored; the renderers fill every path non-zero.
enum class Shape2DFillRule : std::uint32_t { EvenOdd = 0, NonZero = 1 };

// One command with the points it spans, as GetSegment fills it. Fields a command does not use
// keep what they held.
struct Shape2DSegment {
    Shape2DCommand command = Shape2DCommand::Move;
    FloatPoint start;
    FloatPoint end;
    FloatPoint control1;
    FloatPoint control2;
    std::uint32_t firstPoint = 0;  // index of the command's first point in the point array
};

class Shape2DPath {
public:
    static constexpr std::uint32_t kDefaultCapacity = 10;

    explicit Shape2DPath(Shape2DFillRule fillRule = Shape2DFillRule::NonZero,
                         std::uint32_t pointCapacity = kDefaultCapacity);
    Shape2DPath(const Shape2DPath& other);
    Shape2DPath& operator=(const Shape2DPath& other);
    virtual ~Shape2DPath();

    // A deep copy: this path's points and commands become the other's, then its fill rule.
    void CopyFrom(const Shape2DPath& other);
    // Counts become 0; the storage stays.
    void Clear();

    void MoveTo(float x, float y);
    void MoveToPoint(FloatPoint point);
    void LineTo(float x, float y);
    void LineToPoint(FloatPoint point);
    void CubicCurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void CubicCurveTo(FloatPoint control1, FloatPoint control2, FloatPoint end);
    void QuadCurveTo(float cx, float cy, float x, float y);
    void QuadCurveTo(FloatPoint control, FloatPoint end);
    // A line back to the first point; an empty path stays empty.
    void ClosePolygon();

    // Overwrites one point; an index at or past the count is ignored.
    void SetPoint(std::uint32_t index, FloatPoint point);
    // Inserts a point before the index (past the count: appends); the commands stay as they are.
    void InsertPoint(std::uint32_t index, float x, float y);

    // False past the last command; the record's start then holds the path's last point.
    [[nodiscard]] bool GetSegment(std::uint32_t commandIndex, Shape2DSegment& out) const;
    // The command owning the point, and the point's place in it (0, 1 or 2); -1 when none does
    // (the offset is then untouched).
    std::int32_t FindCommandOfPoint(std::uint32_t pointIndex, std::uint32_t& offset) const;

    // Position and derivative at curve parameter t; a move is its end point with derivative 0.
    static FloatPoint PointOnSegment(const Shape2DSegment& segment, float t);
    static FloatPoint TangentOnSegment(const Shape2DSegment& segment, float t);
    // The position on a command; past the end, the path's last point.
    FloatPoint PointAt(std::uint32_t commandIndex, float t) const;
    // A line's exact length; a curve's as 40 chords; a move 0.
    static float SegmentLength(const Shape2DSegment& segment);
    // At least two points, a move first, and the last point within 0.2 of the first.
    bool IsClosed() const;

    // Editing (the shape editor). Each answers false for an index no command owns.
    // Deleting a curve's end point also removes a line after it, and answers false.
    bool DeletePoint(std::uint32_t pointIndex);
    // The move of a path that has more commands stays (false).
    bool DeleteSegment(std::uint32_t commandIndex);
    // Converts a line, quadratic or cubic to another of these; false for a move or another code.
    bool SetSegmentType(std::uint32_t commandIndex, Shape2DCommand command);
    // Splits at curve parameter t into two commands of the same kind; false for a move.
    bool SplitSegment(std::uint32_t commandIndex, float t);

    // Shortening for drawing part of a path. The amount counts commands; its fraction cuts into
    // one command in curve-parameter units.
    void TrimStart(float amount);
    // The first command is never touched.
    void TrimEnd(float amount);
    // From the end by a length in pixels (measured with SegmentLength).
    void TrimEndByLength(float length);

    // The editor's hit test. Updates *best and t when the point lies nearer than *best to the
    // segment a-b; t is the position along it (0..1).
    static bool PointNearSegment(FloatPoint a, FloatPoint b, FloatPoint point, float& best,
                                 float& t);
    // A curve is tested as 99 chords. Without best the search starts from 9e9.
    bool HitTestSegment(std::uint32_t commandIndex, FloatPoint point, float& t, float* best) const;
    // The nearest command to the point, or -1 (a path of moves only).
    std::int32_t FindNearestSegment(FloatPoint point, float& t, float* best) const;

    // Calls visit(command, its points) for each command in order; stops at a command whose
    // points the array does not hold.
    template <class Visit>
    void ForEachCommand(Visit&& visit) const {
        std::uint32_t first = 0;
        for (std::uint32_t i = 0; i < GetCommandCount(); ++i) {
            const Shape2DCommand command = GetCommand(i);
            const std::uint32_t owned = PointsOfCommand(command);
            if (first + owned > GetPointCount())
                return;
            visit(command, GetPoints().subspan(first, owned));
            first += owned;
        }
    }

    // Feeds the path to the vector library (curves subdivided); see agg_path_storage.h.
    void AppendToAggPath(AggPathStorage& storage) const;

    // The text form of object files: a fill-rule tag, then one token per command, e.g.
    //   [ ] :M 50, -50 :C 0, 0, 50, 50 :L 50, -50
    // No line end. Numbers are printed as "%g" would, without the locale.
    void FormatText(DString& out) const;
    // Replaces the path with what the text holds; malformed tokens are skipped, never an error.
    void ReadText(const char* text);

    Shape2DFillRule GetFillRule() const { return static_cast<Shape2DFillRule>(m_FillRule); }
    std::uint32_t GetFillRuleWord() const { return m_FillRule; }
    void SetFillRule(Shape2DFillRule rule) { m_FillRule = static_cast<std::uint32_t>(rule); }
    void SetFillRuleWord(std::uint32_t word) { m_FillRule = word; }

    std::uint32_t GetPointCount() const { return m_Points.GetCount(); }
    std::uint32_t GetCommandCount() const { return m_Commands.GetCount(); }
    std::uint32_t GetPointCapacity() const { return m_Points.GetCapacity(); }
    FloatPoint GetPoint(std::uint32_t index) const { return m_Points[index]; }
    Shape2DCommand GetCommand(std::uint32_t index) const {
        return static_cast<Shape2DCommand>(m_Commands[index]);
    }
    std::span<const FloatPoint> GetPoints() const { return m_Points.Span(); }
    std::span<const std::uint32_t> GetCommands() const { return m_Commands.Span(); }

    friend bool operator==(const Shape2DPath& a, const Shape2DPath& b);

private:
    void AddCommand(Shape2DCommand command);
    void AddPoint(FloatPoint point);
    void RemovePoint(std::uint32_t index);
    void RemoveCommand(std::uint32_t index);
    void InsertCommand(std::uint32_t index, Shape2DCommand command);
    void SetCommand(std::uint32_t index, Shape2DCommand command);
    bool DeletePointOfCurve(std::uint32_t commandIndex, const Shape2DSegment& segment,
                            std::uint32_t offset);
    void RemoveFollowingLine(std::uint32_t commandIndex);
    void CutStart(const Shape2DSegment& segment, float amount);
    void CutEnd(const Shape2DSegment& segment, float amount);

    std::uint32_t m_FillRule;
    PooledArray<FloatPoint> m_Points;
    PooledArray<std::uint32_t> m_Commands;
};
