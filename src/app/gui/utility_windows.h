#pragma once

// Small windows of the toolkit: CJSeparator (a line or sunken panel that can span its parent),
// CJResizeControl (the grip in a dialog's bottom-right corner), CJFrameHolder (an invisible child
// that runs a command when its parent goes) and the fades (invisible children that animate their
// parent's opacity and remove themselves when done). Owned by their parents like every window.

#include <memory>

#include "app/gui/command.h"
#include "app/gui/window.h"

class CJSeparator : public CJWindow {
public:
    // A requested size of 0 spans the parent in that direction.
    CJSeparator(CJWindow* parent, int width, int height);
    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetRect(const IRect& rect) override;

private:
    void Fit();

    int m_RequestedWidth;
    int m_RequestedHeight;
    bool m_Fitting = false;
};

class CJResizeControl : public CJWindow {
public:
    explicit CJResizeControl(CJWindow* dialog);
    void Draw(COffsetClippedProxyFrame& frame) override;
    // Drags the parent's right and bottom edges.
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    CSequence* GetCursor(IntPoint point) override;

    // The dialog edges being dragged, written by the dialog; 0 none.
    int GetDraggedEdges() const { return m_DraggedEdges; }
    void SetDraggedEdges(int edges) { m_DraggedEdges = edges; }

private:
    int m_DraggedEdges = 0;
};

class CJFrameHolder : public CJWindow {
public:
    explicit CJFrameHolder(std::unique_ptr<CJCommand> command);
    // Runs the command if the window goes without Destroy.
    ~CJFrameHolder() override;
    // Runs the command first.
    void Destroy() override;

private:
    void RunOnce();

    std::unique_ptr<CJCommand> m_Command;
};

// The three fades share one body; they differ in direction and in what they close.
class CJFadeWindow : public CJWindow {
public:
    void Update(float seconds) override;
    float GetRemaining() const { return m_Remaining; }

protected:
    enum class Ending { None, Self, SelfAndParent };
    CJFadeWindow(float rate, float duration, Ending atZero, Ending atTimeout);

private:
    float m_Rate;
    float m_Remaining;
    Ending m_AtZero;
    Ending m_AtTimeout;
};

class CJFadeIn : public CJFadeWindow {
public:
    explicit CJFadeIn(float duration);
};

class CJFadeOut : public CJFadeWindow {
public:
    explicit CJFadeOut(float duration);
};

class CJFadeOutAndClose : public CJFadeWindow {
public:
    explicit CJFadeOutAndClose(float duration);
};
