#pragma once
// CLevelEditorWindow: the level editor, one full-screen window over the running game in which a
// designer picks, moves, turns, scales, groups and layers the props of the base layout. It either
// edits the layout files themselves (the playfield stack shows the library's own layout, which is
// saved when the designer leaves it) or edits live whatever is on screen, which is never saved.
// At most one exists; it is a child of the root window, which owns it, and it owns the selection.
// The free functions are how the rest of the program reaches it.

#include <cstdint>
#include <memory>

#include "app/gui/window.h"
#include "editor/level_editor/selected_props.h"
#include "editor/tools/prop_polygon_editor.h"
#include "editor/tools/prop_shape_editor_tool.h"

class CObject;
class CObjectClipboard;
class CPlayfieldLayout;
class CEditorToolPalette;
class CProp;

class CLevelEditorWindow : public CJWindow, public EditorSelectionHost {
public:
    static constexpr int kWindowSize = 9999;
    static constexpr const char* kTitle = "Editor";

    explicit CLevelEditorWindow(CJWindow* root);
    ~CLevelEditorWindow() override;

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) override;
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    void OnMouseDragEnd(IntPoint point, std::uint32_t buttons) override;
    void OnMouseCaptureLost(std::uint32_t buttons) override;
    bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) override;
    bool OnKeyDown(std::uint32_t key) override;
    bool Cut(bool perform) override;
    bool Copy(bool perform) override;
    bool Paste(bool perform) override;
    bool Delete(bool perform) override;

    CSelectedProps& GetSelection() { return m_Selection; }
    // The topmost prop under the point, over the layers picked for editing or over all; the
    // index of its layer goes to layerIndex (-1 when nothing is hit).
    CProp* PropUnderPoint(IntPoint point, bool allLayers, std::int32_t* layerIndex) const;
    // The first selected prop alone, in the property window.
    void EditSelectedPropProperties();
    // Insert, group, ungroup and move to the current layer, at the point.
    void OpenContextMenu(IntPoint point);
    CEditorToolPalette* GetToolPalette() const { return m_Palette; }
    // The outline tool that gets input and drawing before everything else, or null; the old
    // one is switched off and the new one on. The editor does not own the tools.
    void SetActiveToolWindow(CJWindow* tool);
    void CloseToolWindow();
    CJWindow* GetActiveToolWindow() const { return m_ActiveTool; }
    // The outline tool of the first selected prop (the path tool for a shape prop, the polygon
    // tool for a prop with a polygon), or off.
    void EditSelectedPolygon(bool on);
    CPropPolygonEditor& GetPolygonTool() { return *m_PolygonTool; }
    CPropShapeEditorTool& GetShapeTool() { return *m_ShapeTool; }
    // Whether the active tool is one of the two outline tools.
    bool IsOutlineToolActive() const;

    CProp* GetFirstSelectedProp() override { return m_Selection.GetFirstProp(); }
    void CloseToolWindow(CEditorToolWindow& tool) override;
    // The status texts that the palette shows.
    const DString& GetPropLineText() const { return m_PropLine; }
    const DString& GetSelectionLineText() const { return m_SelectionLine; }
    bool IsRubberBandActive() const { return m_BandStart.x != kNoBand || m_BandStart.y != kNoBand; }

private:
    static constexpr std::int32_t kNoBand = -1;

    bool PasteOntoSelectedProps(CObjectClipboard& clipboard, bool perform);

    // The outline tool that is switched off lets go of its prop.
    void DeactivateOutlineTool(CJWindow* tool);
    void ResetRubberBand();
    void StartPress(IntPoint point);
    void DragSelection(IntPoint point, IntPoint movement);
    void SelectInsideBand(bool toggle);

    CSelectedProps m_Selection;
    CEditorToolPalette* m_Palette = nullptr;
    CJWindow* m_ActiveTool = nullptr;
    std::unique_ptr<CPropPolygonEditor> m_PolygonTool;
    std::unique_ptr<CPropShapeEditorTool> m_ShapeTool;
    IntPoint m_BandStart{kNoBand, kNoBand};
    IntPoint m_BandEnd{kNoBand, kNoBand};
    DString m_PropLine;
    DString m_SelectionLine;
};

// Whether the marker file that switches the designer features on lies in the program's folder;
// looked for once, then remembered for the rest of the run.
[[nodiscard]] bool IsLevelEditorEnabled();
// Forgets the remembered answer, so that the next question looks again (tests only).
void ForgetLevelEditorEnabled();
bool IsLevelEditorOpen();
// (IsEditorActive, for the engine below, answers IsLevelEditorOpen once the module installs it.)
bool IsLevelEditorLive();
// While the editor is open, the left Shift shows the props' editor overlays.
bool IsEditorOverlayKeyHeld();
CLevelEditorWindow* GetLevelEditorWindow();
CProp* GetEditorSelectedProp();
// The base layout of the playfield stack, which the editor edits; null without one.
CPlayfieldLayout* GetEditedLayout();

// Opens the editor on the layout files, or live; an open editor only changes how it edits.
void OpenLevelEditor(bool editLayoutFiles);
// Leaves the editor. On the layout files, the edited layout is first written to its file; when
// that fails the designer is told and the editor stays open with the edits. Answers whether
// the editor closed.
bool CloseLevelEditor();
// The layer holding the prop under the mouse, -1 for none; the palette marks its row.
std::int32_t GetLayerUnderMouse();
// Tells the designer that the edited layout could not be saved; the text says what else failed.
void ShowEditorSaveFailure();
void ShowEditorError(const char* text);
// The property window on the edited layout itself.
void OpenLevelPropertiesWindow();
void OpenPropertyWindowFromEditor(CObject& object, CObject& owner);
void SelectEditorProp(CProp* prop, CSelectedProps::SelectMode mode);
