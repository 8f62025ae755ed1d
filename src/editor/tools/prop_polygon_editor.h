#pragma once
// CPropPolygonEditor: the polygon editor bound to the level editor's first selected prop. On
// activation it edits a copy of the prop's outline, writing every change back through the prop;
// it takes input only while a prop is selected, and asks the editor to close it when the
// selection moves to another prop or the prop's outline is no longer the one edited. Owned by
// the editor's main window like every tool; the prop belongs to its layer.

#include "editor/tools/polygon_editor.h"
#include "props/pointer_to_be_nulled.h"

class CProp;

class CPropPolygonEditor : public CPolygonEditor, private PolygonTarget {
public:
    CPropPolygonEditor(CJWindow* mainWindow, EditorSelectionHost& host);
    ~CPropPolygonEditor() override;

    // Takes the selected prop; a prop without an outline leaves nothing to edit.
    void ActivateOnSelection();
    // Ends a new outline and writes the edited one back to the prop.
    void DeactivateWritingBack();
    void SyncWithEditorSelection() override;
    bool IsLevelEditorTool() override { return true; }
    // Less the prop's effect anchor.
    void ToPolygonSpace(FloatPoint& out, IntPoint point) override;

    CProp* GetProp() const;

private:
    const Polygon2D* GetPolygon() override;
    void SetPolygon(const Polygon2D& polygon) override;

    EditorSelectionHost& m_Host;
    PropPointer m_Prop;
    // The prop's outline when editing began, to tell when the prop replaced it.
    const Polygon2D* m_EditedOutline = nullptr;
};
