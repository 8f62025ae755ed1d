#pragma once
// CPropShapeEditorTool: the path tool bound to the level editor's first selected shape prop. On
// activation it edits the prop's path point by point, writing every change back to the prop; it
// takes input only while a shape prop is selected, and asks the editor to close it when the
// selection moves to another prop. Owned by the editor's main window like every tool; the prop
// belongs to its layer.

#include "app/gui/shape_edit_core.h"
#include "editor/tools/shape_editor_tool.h"
#include "props/pointer_to_be_nulled.h"

class CPropShape;

class CPropShapeEditorTool : public Shape2DEditorTool, private CShapeSource {
public:
    CPropShapeEditorTool(CJWindow* mainWindow, EditorSelectionHost& host);
    ~CPropShapeEditorTool() override;

    // Takes the selected prop when it is a shape prop; otherwise the editor closes the tool.
    void ActivateOnSelection();
    // Lets go of the prop; later changes reach nothing.
    void Detach();
    void SyncWithEditorSelection() override;
    bool IsLevelEditorTool() override { return true; }
    // Less the prop's current position, where its path's origin is drawn.
    void ToShapeSpace(FloatPoint& out, IntPoint point) override;

    CPropShape* GetProp() const;

private:
    const Shape2DPath* GetShape() override;
    void OnShapeChanged(const Shape2DPath& path, bool pushUndo) override;

    EditorSelectionHost& m_Host;
    PropPointer m_Prop;
};
