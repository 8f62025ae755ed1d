#pragma once
// Shape2DEditCore: the engine that edits one Shape2DPath point by point: select and drag points
// (curve handles follow), insert points on segments, draw new polygons, merge or close by
// dropping a point on another, change curve orders, delete, flip, scale, turn, align and break
// shapes, and copy, cut and paste whole shapes through the object clipboard. It works on a copy
// of its source's path, takes input in shape coordinates and hands every change back to the
// source. The shape editor tool window embeds one, and so does the game's glyph outline editor;
// neither owns the source.

#include <cstdint>
#include <vector>

#include "app/gui/point_editing.h"
#include "foundation/math/points.h"
#include "shapes/paths/shape2d_path.h"

class CFrameInterface;
class CJPopupMenu;
class CSequence;

// The owner of an edited path.
class Shape2DEditSource {
public:
    virtual ~Shape2DEditSource() = default;
    virtual const Shape2DPath* GetPath() = 0;
    // Takes a copy; startsEdit is false for the further steps of a drag in progress.
    virtual void SetPath(const Shape2DPath& path, bool startsEdit) = 0;
};

// A path source in the words of its hosts: the shape it edits, and each change with whether an
// undo step should be taken first.
class CShapeSource : public Shape2DEditSource {
public:
    virtual const Shape2DPath* GetShape() = 0;
    virtual void OnShapeChanged(const Shape2DPath& path, bool pushUndo) = 0;

    const Shape2DPath* GetPath() final { return GetShape(); }
    void SetPath(const Shape2DPath& path, bool startsEdit) final {
        OnShapeChanged(path, startsEdit);
    }
};

class Shape2DEditCore {
public:
    static constexpr float kPickDistance = 8.0f;
    static constexpr float kHoverDistance = 10.0f;
    static constexpr float kOverAnotherDistance = 4.0f;
    static constexpr float kAlignDistance = 16.0f;
    static constexpr int kLeftButton = 0;
    static constexpr int kRightButton = 1;

    Shape2DEditCore();
    ~Shape2DEditCore();

    // Copies the source's path (an empty one for null) and returns to idle.
    void SetShapeSource(Shape2DEditSource* source);
    Shape2DEditSource* GetShapeSource() const { return m_Source; }
    void SetVerticalScale(float scale) { m_VerticalScale = scale; }

    void Draw(CFrameInterface& frame, FloatPoint offset);
    bool OnMouseDown(int button, FloatPoint point);
    bool OnMouseUp(int button, FloatPoint point);
    bool OnMouseMove(FloatPoint point);
    bool OnMouseWheel(int delta, FloatPoint point);
    bool OnKeyDown(std::uint32_t key, FloatPoint mouse);
    PointEditCursor GetCursorKind(FloatPoint point);
    // The named sequence of the cursor kind; null for the skin's own arrows.
    CSequence* GetCursor(FloatPoint point);
    void BuildContextMenu(CJPopupMenu& menu, FloatPoint point);
    // The menu closed: nothing is hovered any more.
    void OnContextMenuClosed();

    // With execute false each answers whether it could run; all refuse while a new polygon is
    // drawn.
    bool Copy(bool execute);
    bool Cut(bool execute);
    bool Paste(bool execute);
    bool Clear(bool execute);

    // --- Operations of the keys and the menu ----------------------------------------------------
    void SelectAll();
    void ClearSelection();
    void SelectNext();
    void SelectPrevious();
    void FlipHorizontally();
    void FlipVertically();
    void Scale(float factor);
    void Rotate(float radians);
    void SmartAlign();
    void DeleteSelection();
    void DeletePointAt(std::uint32_t index);
    bool RaiseCurveOrder(std::uint32_t command, FloatPoint controlAt);
    bool LowerCurveOrder(std::uint32_t command);
    // Opens a closed shape at the vertex where the command starts.
    void BreakShapeAt(std::uint32_t command);

    const Shape2DPath& GetWorkingPath() const { return m_Path; }
    const std::vector<std::uint32_t>& GetSelection() const { return m_Selection; }
    bool IsDrawingNewPolygon() const { return m_NewPolygon; }
    bool IsDragging() const { return m_Dragging; }
    bool IsOverAnother() const { return m_OverAnother; }
    // While the context menu is open: the point or segment it acts on, -1 for none.
    std::int32_t GetHoveredPoint() const { return m_HoveredPoint; }
    std::int32_t GetHoveredSegment() const { return m_HoveredSegment; }

private:
    void Send(bool startsEdit);
    std::int32_t FindPointNear(FloatPoint point, float radius, std::int32_t excluded = -1) const;
    std::int32_t FindSegmentNear(FloatPoint point, float radius, float* t = nullptr) const;
    bool IsSelected(std::uint32_t index) const;
    void SelectionChanged();
    void DragSelection(FloatPoint step);
    void MovePointWithHandles(std::uint32_t index, FloatPoint step);
    bool IsEndPoint(std::uint32_t index) const;
    void UpdateOverAnother();
    FloatPoint GetRoundedCentre() const;
    std::uint32_t GetLastSelectable() const;
    template <typename Transform>
    void TransformAll(Transform&& transform);

    Shape2DPath m_Path;
    Shape2DEditSource* m_Source = nullptr;
    float m_VerticalScale = 1.0f;
    std::uint32_t m_DraggedPoint = 0;
    bool m_OverAnother = false;
    bool m_ClosesShape = false;
    bool m_NewPolygon = false;
    FloatPoint m_LastMouse;
    bool m_Dragging = false;
    FloatPoint m_MouseDown;
    FloatPoint m_DragOffset;
    bool m_DragStarted = false;
    std::vector<std::uint32_t> m_Selection;
    std::int32_t m_HoveredSegment = -1;
    std::int32_t m_HoveredPoint = -1;
};
