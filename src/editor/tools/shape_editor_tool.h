#pragma once
// Shape2DEditorTool: the level editor's tool window for editing a vector path point by point. It
// embeds the path-edit core, converts window points into the path's space and forwards the input,
// drawing, cursor and clipboard commands to it; a right press or the context-menu key that the
// core leaves alone opens the core's menu. Abstract: the concrete tool says how window points map
// into the path's space. Owned by the editor's main window; it does not own the source.

#include <cstdint>

#include "app/gui/shape_edit_core.h"
#include "editor/tools/editor_tool_window.h"

class Shape2DEditorTool : public CEditorToolWindow {
public:
    explicit Shape2DEditorTool(CJWindow* mainWindow);
    ~Shape2DEditorTool() override;

    void SetShapeSource(Shape2DEditSource* source) { m_Core.SetShapeSource(source); }
    Shape2DEditCore& GetCore() { return m_Core; }

    void Draw(COffsetClippedProxyFrame& frame) override;
    void DrawInto(CFrameInterface& frame);
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    bool OnKeyDown(std::uint32_t key) override;
    bool Cut(bool perform) override { return m_Core.Cut(perform); }
    bool Copy(bool perform) override { return m_Core.Copy(perform); }
    bool Paste(bool perform) override { return m_Core.Paste(perform); }
    bool Delete(bool perform) override { return m_Core.Clear(perform); }
    CSequence* GetCursor(IntPoint point);
    void ShowContextMenu(IntPoint point);

    // Where a window point lies in the path's space.
    virtual void ToShapeSpace(FloatPoint& out, IntPoint point) = 0;

private:
    FloatPoint ToShape(IntPoint point);

    Shape2DEditCore m_Core;
    // The open context menu, which the root window owns; null once it has gone, when the core
    // hears that nothing is hovered any more.
    WindowLink m_Menu;
};
