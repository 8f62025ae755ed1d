/*
 * Links the outline editing of the base class to one prop by acting as its own target: the base
 * reads through GetPolygon and writes through SetPolygon, and both go to the prop held in m_Prop.
 * That pointer has to be set before SetTarget is called.
 */
#include "editor/tools/prop_polygon_editor.h"

#include "props/prop.h"

CPropPolygonEditor::CPropPolygonEditor(CJWindow* mainWindow, EditorSelectionHost& host)
    : CPolygonEditor(mainWindow), m_Host(host) {}

CPropPolygonEditor::~CPropPolygonEditor() = default;

CProp* CPropPolygonEditor::GetProp() const {
    return static_cast<CProp*>(m_Prop.Get());
}

void CPropPolygonEditor::ActivateOnSelection() {
    CProp* prop = m_Host.GetFirstSelectedProp();
    m_Prop.Set(prop);
    // The pointer is kept only to be compared later. A prop without an outline still enables
    // input, but gets a null target.
    m_EditedOutline = prop != nullptr ? prop->GetPolygon() : nullptr;
    SetTarget(m_EditedOutline != nullptr ? this : nullptr);
    SetInputEnabled(prop != nullptr);
}

void CPropPolygonEditor::DeactivateWritingBack() {
    // The order matters: a half-drawn outline is ended first, then written back, and only then is
    // the target dropped, which empties the edited copy.
    FinishNewPolygon();
    if (GetTarget() != nullptr && GetProp() != nullptr)
        SetPolygon(GetEditedPolygon());
    SetTarget(nullptr);
}

void CPropPolygonEditor::SyncWithEditorSelection() {
    CProp* selected = m_Host.GetFirstSelectedProp();
    SetInputEnabled(selected != nullptr);
    CProp* prop = GetProp();
    // With nothing selected and no prop held, both sides are null and the tool stays open.
    if (selected != prop || (prop != nullptr && prop->GetPolygon() != m_EditedOutline))
        m_Host.CloseToolWindow(*this);
}

void CPropPolygonEditor::ToPolygonSpace(FloatPoint& out, IntPoint point) {
    const CProp* prop = GetProp();
    const IPoint anchor = prop != nullptr ? prop->GetEffectAnchor() : IPoint{0, 0};
    out = {static_cast<float>(point.x - anchor.x), static_cast<float>(point.y - anchor.y)};
}

const Polygon2D* CPropPolygonEditor::GetPolygon() {
    CProp* prop = GetProp();
    return prop != nullptr ? prop->GetPolygon() : nullptr;
}

void CPropPolygonEditor::SetPolygon(const Polygon2D& polygon) {
    if (CProp* prop = GetProp())
        prop->SetPolygon(polygon);
}
