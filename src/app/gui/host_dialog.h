#pragma once

// CJHostDialog: a dialog that stands in for another window. While it is open it hides the window
// it hosts, and when it closes it gives that window back to its own parent, shown, in front and
// at its old place, so that dialogs chain: a dialog opens a sub-dialog that hides it, and closing
// the sub-dialog brings it back. The arrow keys move the focus, Enter acts on the focused child
// or the default button, Escape on the cancel button. CJPlainHostDialog draws no dialog frame;
// CJPictureWindow shows one frame at a fixed place and does not move.
//
// Ownership: a hosted window that stays in the tree belongs to its parent there; the dialog only
// decides when it is given back or destroyed, and forgets it if it goes first. A window handed
// to OpenSubDialog leaves the tree and belongs to the new dialog until that dialog gives it back.
// Closing is safe from a child's own handler: windows are freed after the dispatch.

#include <cstdint>

#include "app/gui/dialog.h"

class CJHostDialog : public CJDialog {
public:
    explicit CJHostDialog(CJWindow* parent);
    CJHostDialog(CJWindow* parent, const DString& title);
    CJHostDialog(CJWindow* parent, const char* title);
    // Gives the hosted window back to the parent, or destroys it without a parent.
    ~CJHostDialog() override;

    bool OnKeyDown(std::uint32_t key) override;
    // The hosted window closes too and is destroyed.
    void OnClosing() override;
    bool ReservedDialogQuery() const override { return true; }
    // The hosted window goes back to the parent before the dialog leaves the tree.
    void Destroy() override;

    // Destroys a window hosted before; hides the new one where it is and keeps its rectangle.
    void Host(CJWindow* window);
    void CloseWithHostedWindow();
    // Each adds the new window on top of this dialog's parent (centred, or where it stands).
    // The hosted window is destroyed; this dialog closes at the next update.
    void ReplaceWith(CJWindow* window, bool centre);
    // As ReplaceWith, closing this dialog at once.
    void ReplaceWithAtOnce(CJWindow* window, bool centre);
    // The hosted window moves to the new dialog; this dialog closes at the next update.
    void HandOverTo(CJHostDialog* dialog, bool centre);
    void HandOverToAtOnce(CJHostDialog* dialog, bool centre);
    // The new dialog takes this dialog's modality and hosts this dialog, which leaves the tree
    // until the new dialog closes.
    void OpenSubDialog(CJHostDialog* dialog, bool centre);

    CJWindow* GetHostedWindow() const { return m_Hosted.Get(); }
    const IRect& GetSavedRect() const { return m_SavedRect; }
    // Children of this dialog, not owned.
    void SetDefaultButton(CJWindow* button) { m_DefaultButton = button; }
    void SetCancelButton(CJWindow* button) { m_CancelButton = button; }
    CJWindow* GetDefaultButton() const { return m_DefaultButton.Get(); }
    CJWindow* GetCancelButton() const { return m_CancelButton.Get(); }

private:
    void Construct();
    void GiveBackHostedWindow();
    void DestroyHostedWindow();
    // Without a parent the new window stays with the caller.
    void AddBesideThis(CJWindow* window, bool centre);
    void PassHostedWindowTo(CJHostDialog* dialog);

    WindowLink m_Hosted;
    WindowLink m_DefaultButton;
    WindowLink m_CancelButton;
    IRect m_SavedRect;
};

// A host dialog without the dialog's background, frame and title bar.
class CJPlainHostDialog : public CJHostDialog {
public:
    explicit CJPlainHostDialog(CJWindow* parent) : CJHostDialog(parent) {}
    CJPlainHostDialog(CJWindow* parent, const DString& title) : CJHostDialog(parent, title) {}
    CJPlainHostDialog(CJWindow* parent, const char* title) : CJHostDialog(parent, title) {}

    // The children only.
    void Draw(COffsetClippedProxyFrame& frame) override;
    int GetTopInset() const override { return 0; }
};

// Shows one frame (not owned, may be null) with its origin at (x, y) of the window; sized to
// the frame when built, and never dragged.
class CJPictureWindow : public CJHostDialog {
public:
    CJPictureWindow(CJWindow* parent, CFrame* frame, int x, int y);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;

    // The window keeps its size.
    void SetFrame(CFrame* frame, int x, int y);
    CFrame* GetFrame() const { return m_Frame; }

private:
    CFrame* m_Frame;
    int m_X;
    int m_Y;
};
