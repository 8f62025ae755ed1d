/*
 * Connects a shape-editing core to one prop in the level. Input, cursor queries and drawing go
 * through m_Core, with screen points first converted to coordinates relative to the target prop.
 * SetTarget registers this host as the core's shape source; GetShape then exposes the target's
 * outline, and OnShapeChanged writes an edited one back.
 */
#include "game/rules/glyph_shape_editor_host.h"

#include "app/gui/menu.h"
#include "app/gui/screen_window.h"
#include "app/gui/window.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/shell_services.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "props/interface/shape_prop.h"

namespace {

// Gives null both for a null prop and for a prop of another type, so callers need just one check.
CPropShape* AsShape(CProp* prop) {
    return dynamic_cast<CPropShape*>(prop);
}

}  // namespace

CGlyphShapeEditorHost::CGlyphShapeEditorHost() = default;
CGlyphShapeEditorHost::~CGlyphShapeEditorHost() = default;

CProp* CGlyphShapeEditorHost::GetTarget() const {
    return static_cast<CProp*>(m_Target.Get());
}

const Shape2DPath* CGlyphShapeEditorHost::GetShape() {
    const CPropShape* shape = AsShape(GetTarget());
    return shape != nullptr ? &shape->GetShapePath() : nullptr;
}

void CGlyphShapeEditorHost::OnShapeChanged(const Shape2DPath& path, bool pushUndo) {
    CPropShape* shape = AsShape(GetTarget());
    if (shape == nullptr)
        return;
    // The snapshot must come before SetShapePath, or undo would capture the outline already
    // changed.
    if (pushUndo)
        CParvelGameManager::Get().PushUndoSnapshot(GlyphUndoKind::kStructural);
    shape->SetShapePath(path);
}

void CGlyphShapeEditorHost::SetTarget(CProp* prop) {
    m_Target.Set(prop);
    // A target that is not a shape still registers the host; GetShape then returns null.
    m_Core.SetShapeSource(prop != nullptr ? this : nullptr);
}

void CGlyphShapeEditorHost::ScreenToShape(FloatPoint& out, IntPoint screen) const {
    const IntPoint level = GetLevelPropPosition();
    // With the level at (100, 50) and the target at (20, 10), screen (150, 90) becomes (50, 40),
    // then (30, 30). With no target the result stays level-relative.
    out = {static_cast<float>(screen.x - level.x), static_cast<float>(screen.y - level.y)};
    if (const CProp* target = GetTarget()) {
        FPoint at;
        target->GetCurrentPosition(at);
        out = {out.x - at.x, out.y - at.y};
    }
}

FloatPoint CGlyphShapeEditorHost::ToShape(IntPoint screen) const {
    FloatPoint out;
    ScreenToShape(out, screen);
    return out;
}

bool CGlyphShapeEditorHost::OnMouseDown(int button, IntPoint point) {
    if (m_Core.OnMouseDown(button, ToShape(point)))
        return true;
    // Opening the menu still reports the press as unhandled.
    if (button == Shape2DEditCore::kRightButton)
        OpenContextMenu(point);
    return false;
}

bool CGlyphShapeEditorHost::OnMouseUp(int button, IntPoint point) {
    return m_Core.OnMouseUp(button, ToShape(point));
}

bool CGlyphShapeEditorHost::OnMouseMove(IntPoint point, IntPoint /*movement*/) {
    return m_Core.OnMouseMove(ToShape(point));
}

bool CGlyphShapeEditorHost::OnMouseWheel(int delta, IntPoint point) {
    return m_Core.OnMouseWheel(delta, ToShape(point));
}

bool CGlyphShapeEditorHost::OnKeyDown(std::uint32_t key) {
    const IntPoint mouse = CInputState::Get().GetMousePosition();
    if (m_Core.OnKeyDown(key, ToShape(mouse)))
        return true;
    if (key != kEngineKeyContextMenu)
        return false;
    OpenContextMenu(mouse);
    return true;
}

void CGlyphShapeEditorHost::Draw(CFrameInterface& frame) {
    // Closing is detected by polling here, so the core is told on every draw while no menu exists,
    // not once per closing.
    if (m_Menu.Get() == nullptr)
        m_Core.OnContextMenuClosed();
    // Negating the converted screen origin gives the shape origin on screen: (-120, -60) becomes
    // (120, 60) in the example above.
    const FloatPoint zero = ToShape({0, 0});
    m_Core.Draw(frame, {-zero.x, -zero.y});
}

PointEditCursor CGlyphShapeEditorHost::GetCursorKind(IntPoint point) {
    return m_Core.GetCursorKind(ToShape(point));
}

CSequence* CGlyphShapeEditorHost::GetCursor(IntPoint point) {
    return m_Core.GetCursor(ToShape(point));
}

void CGlyphShapeEditorHost::OpenContextMenu(IntPoint point) {
    // The press that opened the menu does not go on to the game.
    CInputState::Get().ClearButtons();
    CJWindow* window = m_MenuWindow != nullptr ? m_MenuWindow : GetApplicationRootWindow();
    // With no window to host it, no menu opens, but the buttons have already been cleared.
    if (window == nullptr)
        return;
    auto* menu = new CJContextMenu(window);
    m_Core.BuildContextMenu(*menu, ToShape(point));
    // Under the pointer, which is where the click or the key asked for it.
    window->OpenPopup(menu, Placement::AtMouse);
    m_Menu = menu;
}
