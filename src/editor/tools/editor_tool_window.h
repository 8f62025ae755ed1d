#pragma once
// CEditorToolWindow: the base of the level editor's full-screen tools (the shape and polygon
// editors and the editor's own tools). A tool lies over the whole editor, belongs to the
// editor's main window, and is kept in step with the editor's selection through two operations.
// CEditorToolGroupWindow is a tool whose child windows are tools: it passes keys and the two
// operations on to them, front to back. Owned by the main window once attached. A tool bound to
// the level editor's selection reaches the editor through EditorSelectionHost.

#include <cstdint>

#include "app/gui/window.h"

class CEditorToolWindow;
class CProp;

// What a prop-bound tool asks of the level editor.
class EditorSelectionHost {
public:
    virtual ~EditorSelectionHost() = default;
    // Null when nothing is selected.
    virtual CProp* GetFirstSelectedProp() = 0;
    // Closes the tool after the running handler has returned.
    virtual void CloseToolWindow(CEditorToolWindow& tool) = 0;
};

// The window type names of the two tools that the level editor derives its own from.
inline constexpr const char* kShapeEditorToolTypeName = "Shape2DEditorTool";
inline constexpr const char* kPolygonEditorTypeName = "PolygonEditor";

class CEditorToolWindow : public CJWindow {
public:
    // Covers any screen.
    static constexpr int kToolSize = 9999;

    // Built with the main window as its parent, at (0, 0), kToolSize square; the caller attaches
    // it to the main window.
    CEditorToolWindow(CJWindow* mainWindow, const char* typeName);

    // The editor's selection moved: a tool compares the selected prop with its own and reacts.
    virtual void SyncWithEditorSelection() {}
    // The level editor's own tool classes answer true.
    virtual bool IsLevelEditorTool() { return false; }

    CJWindow* GetMainWindow() const { return m_MainWindow; }
    // Where the tool's menus open: the root of the main window's tree. The level editor keeps
    // its tools out of the window tree, so such a tool has no root of its own.
    CJWindow* GetPopupRoot();
    // Escape ended a tool's drag: the main window, which took the press, lets go of it and puts
    // the pointer back where the press began. Nothing without a main window.
    void EndMainWindowDrag();

private:
    CJWindow* m_MainWindow;
};

class CEditorToolGroupWindow : public CEditorToolWindow {
public:
    explicit CEditorToolGroupWindow(CJWindow* mainWindow);

    // A key goes to the front-most shown, enabled tool that takes it; Escape that none takes
    // cancels the group's own drag.
    bool OnKeyDown(std::uint32_t key) override;
    // A press on a tool leaves the order of the tools alone.
    bool RaiseClickedChild() override { return false; }
    void SyncWithEditorSelection() override;
    // True as soon as one tool answers true.
    bool IsLevelEditorTool() override;
};
