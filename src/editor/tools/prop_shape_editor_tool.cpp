/*
 * Acts as the path source of its own base class, so the edit core reads and writes the prop's path
 * through GetShape and OnShapeChanged. Both look the prop up again on each call and do nothing
 * without one.
 */
#include "editor/tools/prop_shape_editor_tool.h"

#include "props/interface/shape_prop.h"

namespace {

CPropShape* AsShapeProp(CProp* prop) {
    return dynamic_cast<CPropShape*>(prop);
}

}  // namespace

CPropShapeEditorTool::CPropShapeEditorTool(CJWindow* mainWindow, EditorSelectionHost& host)
    : Shape2DEditorTool(mainWindow), m_Host(host) {}

CPropShapeEditorTool::~CPropShapeEditorTool() {
    // The core lives in the first base class and outlives the source base, which is destroyed
    // before it, so the core must let go of the source here.
    SetShapeSource(nullptr);
}

CPropShape* CPropShapeEditorTool::GetProp() const {
    return AsShapeProp(static_cast<CProp*>(m_Prop.Get()));
}

void CPropShapeEditorTool::ActivateOnSelection() {
    CPropShape* prop = AsShapeProp(m_Host.GetFirstSelectedProp());
    // The prop is stored before this object becomes the source, since GetShape answers from
    // m_Prop.
    m_Prop.Set(prop);
    SetInputEnabled(prop != nullptr);
    if (prop == nullptr) {
        SetShapeSource(nullptr);
        m_Host.CloseToolWindow(*this);
        return;
    }
    SetShapeSource(this);
}

void CPropShapeEditorTool::Detach() {
    SetShapeSource(nullptr);
    m_Prop.Set(nullptr);
}

void CPropShapeEditorTool::SyncWithEditorSelection() {
    CProp* selected = m_Host.GetFirstSelectedProp();
    SetInputEnabled(AsShapeProp(selected) != nullptr);
    // The second test also closes the tool when nothing is selected and no prop is held, a case in
    // which the two pointers are equal.
    if (selected != static_cast<CProp*>(m_Prop.Get()) || GetProp() == nullptr)
        m_Host.CloseToolWindow(*this);
}

void CPropShapeEditorTool::ToShapeSpace(FloatPoint& out, IntPoint point) {
    // Stays at the origin without a prop, so window points pass through unchanged. With the prop
    // at (100, 50), the window point (130, 70) becomes (30, 20).
    FPoint position{0, 0};
    if (const CPropShape* prop = GetProp())
        prop->GetCurrentPosition(position);
    out = {static_cast<float>(point.x) - position.x, static_cast<float>(point.y) - position.y};
}

const Shape2DPath* CPropShapeEditorTool::GetShape() {
    const CPropShape* prop = GetProp();
    return prop != nullptr ? &prop->GetShapePath() : nullptr;
}

void CPropShapeEditorTool::OnShapeChanged(const Shape2DPath& path, bool /*pushUndo*/) {
    // The level editor keeps no undo steps; the layout's file keeps the last saved state.
    if (CPropShape* prop = GetProp())
        prop->SetShapePath(path);
}
