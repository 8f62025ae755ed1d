#pragma once

// CScreenWindow: the root of the window tree, one window the size of the screen frame. The
// application creates it when it sets up the GUI and owns it for the life of the game. Its
// Update is the toolkit's input pump: each step it turns the input state (mouse moves, wheel,
// double clicks, presses, held buttons, releases, typed keys) into routing calls on the tree.
// It also owns the system's one tool tip, mouse-button auto-repeat for registered windows, the
// clipboard keys and the drawing proxy through which the whole tree is drawn.

#include <cstdint>
#include <memory>

#include "app/gui/window.h"
#include "app/shell_services.h"

class CFrameInterface;
class CJPopupMenu;

class CScreenWindow : public CJWindow, public ShellRootWindow {
public:
    // The first screen window becomes the singleton; a font given becomes the default GUI
    // font for windows built afterwards.
    CScreenWindow(CFrameInterface* target, CFont* font);
    ~CScreenWindow() override;

    // The first screen window, null when none exists.
    static CScreenWindow* Get();

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnKeyDown(std::uint32_t key) override;
    bool IsScreenWindow() const override { return true; }
    // The screen never grows around its children.
    void GrowToFitChild(CJWindow* /*child*/, int /*margin*/) override {}
    // Any hover query that reaches the root clears the tool tip.
    bool ShowToolTip(IntPoint point) override;

    // When shown, draws the tree with the drawing proxy.
    virtual void DrawScreen();

    // ShellRootWindow, for the application.
    void DrawTree() override { DrawScreen(); }
    // Centred in the screen, or where the menu's own placement puts it.
    void OpenPopupMenu(CJPopupMenu* menu, bool centred) override;

    // The flag has no effect. A highlight start of -1 shows no highlight; x = -1 places the tip
    // below the mouse cursor.
    void SetToolTip(bool flag, CJWindow* owner, int highlightStart, const DString& text, int x,
                    int y, int highlightLength);
    void ClearToolTip();
    const DString& GetToolTipText() const { return m_ToolTipText; }
    const DString& GetWrappedToolTipText() const { return m_WrappedToolTip; }
    const IRect& GetToolTipRect() const { return m_ToolTipRect; }
    // The owner of the tip shown, null when none; cleared when that window is destroyed.
    CJWindow* GetToolTipOwner() const { return m_ToolTipOwner; }

    // Routes a change of the mouse position through the tree.
    void ProcessMouseMove();
    // For the button of the press being dispatched. Delays in ms; 0 takes the keyboard's.
    void SetAutoRepeat(CJWindow* window, std::uint32_t delayMs, std::uint32_t intervalMs);
    bool WasAutoRepeated() const;
    int GetCurrentButton() const { return m_CurrentButton; }
    // A destroyed window leaves the auto-repeat records and the tool tip.
    void ForgetWindow(const CJWindow* window);

    void SetTargetFrame(CFrameInterface* frame);
    CFrameInterface* GetTargetFrame() const { return m_Target; }
    COffsetClippedProxyFrame& GetDrawingProxy() { return *m_Proxy; }

    // Seconds, from the keyboard's repeat settings.
    static float GetKeyboardRepeatDelay();
    static float GetKeyboardRepeatInterval();

private:
    struct AutoRepeat {
        CJWindow* window = nullptr;
        std::uint32_t nextRepeat = 0;
        std::uint32_t interval = 0;
        bool repeated = false;
    };

    void DispatchDoubleClicks(std::uint32_t& buttons, IntPoint point);
    void DispatchButtons(std::uint32_t buttons, IntPoint point, std::uint32_t now);
    void DispatchTypedKeys();
    void RefreshCursor();
    void ApplyCursor(CSequence* cursor);
    bool HandleClipboardKey(std::uint32_t key);
    void DrawToolTip();
    void KeepToolTipOnScreen();

    std::unique_ptr<COffsetClippedProxyFrame> m_Proxy;
    CFrameInterface* m_Target = nullptr;
    bool m_CursorWasVisible = false;
    CFont* m_ToolTipFont = nullptr;
    ColorValue m_ToolTipFill;
    ColorValue m_ToolTipOutline;
    DString m_ToolTipText;
    DString m_WrappedToolTip;
    IRect m_ToolTipRect;
    CJWindow* m_ToolTipOwner = nullptr;
    bool m_HighlightOn = false;
    int m_HighlightY = 0;
    int m_HighlightStartX = 0;
    int m_HighlightEndX = 0;
    IntPoint m_LastMouse;
    AutoRepeat m_Repeats[MouseButton::Count];
    int m_CurrentButton = 0;
};

// The application's root window as a window of the toolkit, where menus and dialogs without a
// window of their own open; null without an application or with a root of another kind.
CJWindow* GetApplicationRootWindow();
