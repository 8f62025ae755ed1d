#pragma once
// CGlyphShapeEditorHost: lets the path-edit core edit the outline of one vector-shape prop of the
// glyph being edited, on the running board. It hands the prop's outline to the core, passes every
// change back to the prop (after an undo snapshot of the glyph when asked), maps screen points
// into the prop's own coordinates, and forwards the game manager's input, drawing and clipboard
// commands. The game manager owns the host; the host does not own its target.

#include <cstdint>

#include "app/gui/shape_edit_core.h"
#include "app/gui/window.h"
#include "foundation/math/points.h"
#include "props/pointer_to_be_nulled.h"

class CFrameInterface;
class CJWindow;
class CProp;
class CSequence;

class CGlyphShapeEditorHost : public CShapeSource {
public:
    CGlyphShapeEditorHost();
    ~CGlyphShapeEditorHost() override;

    // The prop's outline, or null without a target (or for a prop that is no shape prop).
    const Shape2DPath* GetShape() override;
    void OnShapeChanged(const Shape2DPath& path, bool pushUndo) override;
    virtual bool Cut(bool perform) { return m_Core.Cut(perform); }
    virtual bool Copy(bool perform) { return m_Core.Copy(perform); }
    virtual bool Paste(bool perform) { return m_Core.Paste(perform); }
    virtual bool Delete(bool perform) { return m_Core.Clear(perform); }
    // The screen point less the level prop's position and the target's.
    virtual void ScreenToShape(FloatPoint& out, IntPoint screen) const;

    // Null detaches the core, so later changes reach no prop.
    void SetTarget(CProp* prop);
    CProp* GetTarget() const;
    bool OnMouseDown(int button, IntPoint point);
    bool OnMouseUp(int button, IntPoint point);
    bool OnMouseMove(IntPoint point, IntPoint movement);
    bool OnMouseWheel(int delta, IntPoint point);
    bool OnKeyDown(std::uint32_t key);
    void Draw(CFrameInterface& frame);
    CSequence* GetCursor(IntPoint point);
    PointEditCursor GetCursorKind(IntPoint point);
    void OpenContextMenu(IntPoint point);
    // Where the context menu opens; by default the application's screen window.
    void SetMenuWindow(CJWindow* window) { m_MenuWindow = window; }

    Shape2DEditCore& GetCore() { return m_Core; }

private:
    FloatPoint ToShape(IntPoint screen) const;

    PropPointer m_Target;
    Shape2DEditCore m_Core;
    CJWindow* m_MenuWindow = nullptr;
    // The open context menu, which its window owns; null once it has gone, when the core hears
    // that nothing is hovered any more.
    WindowLink m_Menu;
};
