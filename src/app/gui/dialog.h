#pragma once

// CJDialog: the movable, optionally resizable top-level window of the toolkit. It draws its frame
// and title bar through the look its theme makes, takes every press that lands on it, moves when
// dragged by a point no child takes, and may carry a close box, a transparency toggle and a
// resize grip; with the grip its edges and corners resize it down to a minimum size. The
// furniture are ordinary children. CJPaletteDialog adds a grab bar; CJInputCaptureWindow is a
// hidden dialog that lets the game poll keys only while it is on the focus chain.

#include <cstdint>
#include <memory>

#include "app/gui/control_looks.h"
#include "app/gui/handler_window.h"

class CJButton;
class CJResizeControl;
class CJToggleButton;

// Edges of a dialog's resizing.
namespace DialogEdge {
constexpr std::uint32_t Left = 1;
constexpr std::uint32_t Top = 2;
constexpr std::uint32_t Right = 4;
constexpr std::uint32_t Bottom = 8;
}  // namespace DialogEdge

class CJDialog : public CJHandlerWindow {
public:
    explicit CJDialog(CJWindow* parent);
    CJDialog(CJWindow* parent, const DString& title);
    CJDialog(CJWindow* parent, const char* title);
    // Clears the screen window's tool tip.
    ~CJDialog() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) override;
    // Takes every press inside the dialog.
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    void OnChildCommand(CJWindow* child, int code) override;
    bool IsFrameActive() const override { return IsActive(); }
    // With a grip the rectangle grows to the minimum size; the furniture follows.
    void SetRect(const IRect& rect) override;
    int GetTopInset() const override;
    CSequence* GetCursor(IntPoint point) override;

    virtual void DrawBackground(COffsetClippedProxyFrame& frame);
    virtual void DrawForeground(COffsetClippedProxyFrame& frame);
    virtual CFont* GetTitleFont();

    void AddCloseBox();
    void AddTransparencyToggle();
    void AddResizeControl();
    void SetMinWidth(std::uint32_t width) { m_MinWidth = width; }
    void SetMinHeight(std::uint32_t height) { m_MinHeight = height; }
    std::uint32_t GetMinWidth() const { return m_MinWidth; }
    std::uint32_t GetMinHeight() const { return m_MinHeight; }
    void SetDraggable(bool draggable) { m_Draggable = draggable; }
    bool IsDraggable() const { return m_Draggable; }
    // Point in the dialog's own coordinates; bits of DialogEdge.
    std::uint32_t EdgeFlagsAt(IntPoint point) const;
    // Resizes to the rectangle; where the minimum size stops an edge, the pointer is put back
    // on it (the point follows).
    void ResizeByEdges(IRect& rect, std::uint32_t edges, IntPoint& point);

    CJButton* GetCloseBox() const { return m_CloseBox; }
    CJToggleButton* GetTransparencyToggle() const { return m_TransparencyToggle; }
    CJResizeControl* GetResizeControl() const { return m_ResizeControl; }
    CDialogLook* GetLook() const { return m_Look.get(); }

private:
    void Construct();
    void PlaceFurniture();
    bool Contains(IntPoint screenPoint) const;

    CJButton* m_CloseBox = nullptr;
    CJResizeControl* m_ResizeControl = nullptr;
    CJToggleButton* m_TransparencyToggle = nullptr;
    bool m_Draggable = true;
    std::uint32_t m_MinWidth = 0;
    std::uint32_t m_MinHeight = 0;
    std::unique_ptr<CDialogLook> m_Look;
};

class CJPaletteDialog : public CJDialog {
public:
    enum class Orientation : std::int32_t { GrabBarLeft = 0, GrabBarTop = 1 };
    CJPaletteDialog(CJWindow* parent, Orientation orientation);

    void Draw(COffsetClippedProxyFrame& frame) override;
    int GetTopInset() const override;
    int GetLeftInset() const override;
    void DrawBackground(COffsetClippedProxyFrame& frame) override;

private:
    Orientation m_Orientation;
};

class CJInputCaptureWindow : public CJDialog {
public:
    explicit CJInputCaptureWindow(CJWindow* parent);
    ~CJInputCaptureWindow() override;
    // The game's key polling works only while this window is active.
    void SetActive(bool active) override;
};
