/*
 * Turns window points into path space and offers each event to the edit core first. Of what the
 * core declines, only a right press and the context-menu key are handled here, and both open a
 * menu that the core fills.
 */
#include "editor/tools/shape_editor_tool.h"

#include "app/gui/menu.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "frames/proxies/proxy_frame.h"

namespace {

constexpr std::uint32_t kEscapeKey = 27;

}  // namespace

Shape2DEditorTool::Shape2DEditorTool(CJWindow* mainWindow)
    : CEditorToolWindow(mainWindow, kShapeEditorToolTypeName) {}

Shape2DEditorTool::~Shape2DEditorTool() = default;

FloatPoint Shape2DEditorTool::ToShape(IntPoint point) {
    FloatPoint out;
    ToShapeSpace(out, point);
    return out;
}

void Shape2DEditorTool::Draw(COffsetClippedProxyFrame& frame) {
    DrawInto(frame);
}

void Shape2DEditorTool::DrawInto(CFrameInterface& frame) {
    // Closing the menu sends no call here, so each draw checks the link and tells the core once
    // the menu has gone.
    if (m_Menu.Get() == nullptr)
        m_Core.OnContextMenuClosed();
    // The window's origin in path space, negated, is where the path's origin lies in the window:
    // for a path drawn at (100, 50), ToShape gives (-100, -50) and the offset is (100, 50).
    const FloatPoint zero = ToShape({0, 0});
    m_Core.Draw(frame, {-zero.x, -zero.y});
}

bool Shape2DEditorTool::OnMouseDown(int button, IntPoint point) {
    if (m_Core.OnMouseDown(button, ToShape(point)))
        return true;
    if (button != Shape2DEditCore::kRightButton)
        return false;
    ShowContextMenu(point);
    return true;
}

bool Shape2DEditorTool::OnMouseUp(int button, IntPoint point) {
    return m_Core.OnMouseUp(button, ToShape(point));
}

bool Shape2DEditorTool::OnMouseMove(IntPoint point, IntPoint /*movement*/, CSequence*& cursor) {
    const bool taken = m_Core.OnMouseMove(ToShape(point));
    // The cursor is fetched after the core has handled the move, so it reflects the new hover
    // state.
    cursor = GetCursor(point);
    return taken;
}

bool Shape2DEditorTool::OnMouseWheel(int steps, IntPoint point) {
    return m_Core.OnMouseWheel(steps, ToShape(point));
}

bool Shape2DEditorTool::OnKeyDown(std::uint32_t key) {
    // Read before the core sees the key, because Escape may end the drag and the answer would then
    // be lost.
    const bool dragging = m_Core.IsDragging();
    if (m_Core.OnKeyDown(key, ToShape(CInputState::Get().GetMousePosition()))) {
        if (key == kEscapeKey && dragging)
            EndMainWindowDrag();
        return true;
    }
    if (key != kEngineKeyContextMenu)
        return false;
    ShowContextMenu(CInputState::Get().GetMousePosition());
    return true;
}

CSequence* Shape2DEditorTool::GetCursor(IntPoint point) {
    return m_Core.GetCursor(ToShape(point));
}

void Shape2DEditorTool::ShowContextMenu(IntPoint point) {
    // Without a main window the tool itself serves as the menu's parent.
    CJWindow* parent = GetMainWindow() != nullptr ? GetMainWindow() : this;
    auto* menu = new CJContextMenu(parent);
    m_Core.BuildContextMenu(*menu, ToShape(point));
    GetPopupRoot()->OpenPopup(menu, Placement::AtMouse);
    m_Menu = menu;
}
