#pragma once
// CPolygonEditor: the level editor's tool for drawing and reshaping a polygon outline point by
// point over the game screen: pick, drag, add, merge and delete points, move, rotate, flip and
// align the selection, and copy and paste points through the object clipboard. It edits a copy
// of its target's outline and hands every change back to the target. Abstract: the concrete
// tool says how window points map into the outline's own space. Owned by the editor's main
// window like every tool; it does not own its target.

#include <cstdint>
#include <vector>

#include "app/gui/point_editing.h"
#include "editor/tools/editor_tool_window.h"
#include "foundation/math/points.h"
#include "shapes/polygons/polygon2d.h"

class CFrameInterface;
class CJPopupMenu;
class CSequence;

// Where the polygon editor reads its outline from and writes it back to.
class PolygonTarget {
public:
    virtual ~PolygonTarget() = default;
    virtual const Polygon2D* GetPolygon() = 0;
    // Called after every change.
    virtual void SetPolygon(const Polygon2D& polygon) = 0;
};

class CPolygonEditor : public CEditorToolWindow {
public:
    // Editing never grows an outline past this.
    static constexpr std::uint32_t kMaxPoints = Polygon2D::kMaxPoints;
    // A point or an edge this close to the mouse can be picked.
    static constexpr float kReach = 10.0f;  // pixels

    explicit CPolygonEditor(CJWindow* mainWindow);
    ~CPolygonEditor() override;

    // Takes a copy of the target's outline (or an empty one for null) and leaves every mode.
    void SetTarget(PolygonTarget* target);
    PolygonTarget* GetTarget() const { return m_Target; }
    // Ends a new outline: closed unless a Shift key is held, then handed to the target.
    void FinishNewPolygon();

    void Draw(COffsetClippedProxyFrame& frame) override;
    // The outline, its points and the selection, moved from outline space into the frame.
    void DrawInto(CFrameInterface& frame);
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) override;
    bool OnKeyDown(std::uint32_t key) override;
    // With flag false each answers only whether it could run.
    bool Cut(bool perform) override;
    bool Copy(bool perform) override;
    bool Paste(bool perform) override;
    bool Delete(bool perform) override;
    PointEditCursor GetCursorKind(IntPoint point);
    // The sequence of the cursor kind; null for the skin's own arrows.
    CSequence* GetCursor(IntPoint point);

    // Where a window point lies in the outline's space.
    virtual void ToPolygonSpace(FloatPoint& out, IntPoint point) = 0;

    // --- Operations of the keys and the context menu --------------------------------------------
    void SelectAll();
    void SelectNextPoint();
    void SelectPreviousPoint();
    void FlipOrder();
    void FlipHorizontally();
    void FlipVertically();
    // A positive angle (radians) turns clockwise on the screen.
    void Rotate(float radians);
    void SmartAlign();
    void MoveSelection(float dx, float dy);
    void DeleteSelectedPoints();
    void ShowContextMenu();
    // The menu's items, in order, added to the menu.
    void FillContextMenu(CJPopupMenu& menu);

    const Polygon2D& GetEditedPolygon() const { return m_Polygon; }
    const std::vector<std::uint32_t>& GetSelection() const { return m_Selection; }
    bool IsPlacingNewPolygon() const { return m_NewPolygon; }
    bool IsMergePending() const { return m_Merge; }
    void SetVerticalScale(float scale) { m_VerticalScale = scale; }

private:
    // Applies a whole-outline or selection operation; with nothing selected it works on every
    // point and leaves nothing selected afterwards.
    template <typename Operation>
    void OnSelectionOrAll(Operation&& operation);
    void Apply();
    FloatPoint ToPolygon(IntPoint point);
    // The nearest point within reach (one index may be left out), -1 when none.
    std::int32_t FindPointInReach(FloatPoint at, std::int32_t excluded = -1) const;
    std::int32_t FindEdgeInReach(FloatPoint at) const;
    FloatPoint GetSelectionCentre() const;
    // The points Select all takes: the last is counted as the closing repeat from 3 points on.
    std::uint32_t GetSelectableCount() const;
    bool IsSelected(std::uint32_t index) const;
    void SetPointPosition(std::uint32_t index, FloatPoint position);
    bool HandleRotationKey(std::uint32_t key);

    Polygon2D m_Polygon;
    PolygonTarget* m_Target = nullptr;
    float m_VerticalScale = 1.0f;
    bool m_Merge = false;
    bool m_NewPolygon = false;
    bool m_Pressing = false;
    FloatPoint m_LastPlacedPoint;
    FloatPoint m_MouseOffset;
    std::vector<std::uint32_t> m_Selection;
};
