#pragma once

// CJWindow: the base of every window of the toolkit (the screen window, controls, menus, dialogs,
// lists, tool windows). A window is a rectangle in a tree: one parent, an ordered ring of
// children (the first child is in front: drawn last, asked first, holding the focus) and two
// sibling links. Input, focus, drawing, updates, shortcuts, geometry and saved settings all travel
// through that tree.
//
// Ownership: an attached window belongs to its parent, which destroys it with its subtree; a
// detached window belongs to whoever created it (the screen window to the application). Windows
// are destroyed through Destroy (or Close), never deleted by their callers while attached.
// Destroy unlinks the window at once; while the screen window dispatches input or updates the
// tree, the memory is freed only after that dispatch, so a handler may destroy its own window.
// Main thread only.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"
#include "pixels/color_value.h"
#include "pixels/frame_pixels.h"

class CFont;
class CFrame;
class CFrameInterface;
class COffsetClippedProxyFrame;
class CSequence;
class CSkinTheme;
class CJScrollBar;
class ObjectLibraryBase;
class CScreenWindow;

// How AddChild, AddChildOnTop and PlaceRelative position a window. "Prev" modes place relative to
// the previous sibling (the window added just before), "Ref" modes relative to a given window.
enum class Placement : std::int32_t {
    None = 0,      // keep the placement rectangle; no growth
    TopLeft = 1,   // inside the parent's insets
    TopRight = 2,  // below the top inset
    TopRightNoInset = 3,
    BottomRight = 4,
    TopLeftClamped = 5,  // as TopLeft; with PlaceFlag::KeepInside clamped into the parent
    Centred = 6,         // in the parent's visible rectangle
    BelowRef = 7,
    BelowPrev = 8,  // the first child is placed as TopLeft
    BelowRightAlignedRef = 9,
    BelowRightAlignedPrev = 10,
    BelowCentredRef = 11,
    BelowCentredPrev = 12,
    RightOfRef = 13,
    RightOfPrev = 14,
    RightCentredRef = 15,
    RightCentredPrev = 16,
    RightBottomAlignedRef = 17,
    RightBottomAlignedPrev = 18,
    RightColumn = 19,  // full-height column at the parent's right edge
    LeftOfRef = 20,
    LeftOfPrev = 21,
    AtMouse = 22,  // popups: below the pointer, kept inside the parent
    BottomLeft = 23,
    AboveCentredRef = 24,
    AboveCentredPrev = 25,
    CentredOnRef = 26,
    CentredOnPrev = 27,
};

// Bits of the placement flags, ORed with the parent's default child flags.
namespace PlaceFlag {
constexpr std::uint32_t NoGrow = 1;      // do not grow the parent around the child
constexpr std::uint32_t PixelGaps = 2;   // gaps are pixels, not font units
constexpr std::uint32_t GrowTight = 4;   // grow the parent with margin 0
constexpr std::uint32_t KeepInside = 8;  // Placement::TopLeftClamped only
}  // namespace PlaceFlag

// Codes a window passes to its parent's OnChildCommand.
namespace NotifyCode {
constexpr int Activated = 0;  // a control was activated (button clicked...)
constexpr int Changed = 1;    // a control's value changed
constexpr int FirstDraw = 2;  // sent to a window itself before its first drawing; never climbs
}  // namespace NotifyCode

// Gap and margin value asking for the mode's default; the row layout's own default gap.
constexpr int kDefaultGap = -1000;
constexpr int kDefaultRowGap = -999;
// Thickness of the automatic scroll bars, in pixels.
constexpr int kScrollBarThickness = 15;
// No underlined title character.
constexpr std::uint8_t kNoUnderline = 255;

// Mouse button indices; a window's captured buttons hold bit (1 << index).
namespace MouseButton {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Middle = 2;
constexpr int Count = 5;
}  // namespace MouseButton

// Whether a point lies in a rectangle: left and top inside, right and bottom outside.
constexpr bool IsInsideRect(const IRect& rect, IntPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// The GUI cursor table: ids 0 to 22 (see RegisterStandardGuiCursors).
constexpr int kGuiCursorCount = 23;

class CJWindow {
public:
    // A window is built detached: the parent only lends it theme, font and transparency. The
    // caller attaches it with AddChild or AddChildOnTop. The first window ever built loads the
    // window textures, so the frame libraries are set before it (SetGuiFrameLibraries).
    explicit CJWindow(CJWindow* parent);
    CJWindow(CJWindow* parent, const DString& title);
    CJWindow(CJWindow* parent, const char* title);
    virtual ~CJWindow();
    CJWindow(const CJWindow&) = delete;
    CJWindow& operator=(const CJWindow&) = delete;

    // --- Theme and lifecycle ----------------------------------------------------------------
    virtual void SetTheme(CSkinTheme* theme) { m_Theme = theme; }
    virtual CSkinTheme* GetTheme() const { return m_Theme; }
    // Children front to back, then the scroll bars, then a requested close.
    virtual void Update(float seconds);
    // Draws the children back to front and the scroll-bar corner; subclasses draw their face
    // first and then call this. The proxy maps this window's content coordinates to the screen.
    virtual void Draw(COffsetClippedProxyFrame& frame);
    // Controls answer true to look disabled while they still take input.
    virtual bool IsGreyed() { return false; }
    // Only marks the window; it closes during its parent's next Update.
    virtual void RequestClose() { m_CloseRequested = true; }
    // Destroys the window and answers true; a class may refuse with false.
    virtual bool Close();
    // Releases a held mouse capture, unlinks the window and frees it (after the current dispatch
    // when one runs). Nothing of the window may be used afterwards.
    virtual void Destroy();
    // Closes the children from the back; false at the first that refuses.
    virtual bool CloseChildren();
    // A one-pixel outline around the placement rectangle grown by one; the frame is set up for
    // the parent's content.
    virtual void DrawFocusMark(COffsetClippedProxyFrame& frame, const ColorValue& colour);

    // --- Input routing (points in screen coordinates) ----------------------------------------
    // A handler that answers true and sets alsoPress asks for an ordinary press as well.
    virtual bool OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress);
    virtual bool OnMouseDown(int button, IntPoint point);
    virtual bool OnMouseUp(int button, IntPoint point);
    virtual bool OnMouseRepeat(int button, IntPoint point) { return OnMouseDown(button, point); }
    // The front-most, deepest window under the point sets the cursor.
    virtual bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor);
    // A press that no child took arrives here with movement (0, 0); answering true captures
    // the button, and later moves arrive here with the captured bits.
    virtual bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                             CSequence*& cursor);
    virtual void OnMouseDragEnd(IntPoint /*point*/, std::uint32_t /*buttons*/) {}
    virtual void OnMouseCaptureLost(std::uint32_t /*buttons*/) {}
    virtual bool OnMouseWheel(int steps, IntPoint point);
    // Engine key codes and characters; Tab moves the focus, Escape cancels a drag.
    virtual bool OnKeyDown(std::uint32_t key);
    virtual bool HandleShortcutKey(std::uint32_t key);
    // Asked to act because its shortcut was typed (buttons click).
    virtual bool Activate() { return false; }
    virtual void SetActive(bool active);
    virtual void OnShownChanged(bool /*shown*/) {}
    // Passes the code up to the root, except NotifyCode::FirstDraw.
    virtual void OnChildCommand(CJWindow* child, int code);
    virtual bool Cut(bool flag);
    virtual bool Copy(bool flag);
    virtual bool Paste(bool flag);
    virtual bool Delete(bool flag);
    virtual void Show(bool shown, bool moveFocus);
    virtual bool IsShown() const { return m_Shown; }
    // Shown here and in every ancestor.
    virtual bool IsVisible() const;
    // Controls refresh their enabled state from their command.
    virtual void RefreshState();
    // Whether the frame this window lies in (the root, or a dialog) is active.
    virtual bool IsFrameActive() const;

    // --- Tree -------------------------------------------------------------------------------
    // Attach at the back / in front. A child still linked elsewhere is unlinked first.
    virtual void AddChild(CJWindow* child, Placement mode = Placement::None,
                          CJWindow* reference = nullptr, int gapX = kDefaultGap,
                          int gapY = kDefaultGap, std::uint32_t flags = 0);
    virtual void AddChildOnTop(CJWindow* child, Placement mode = Placement::None,
                               CJWindow* reference = nullptr, int gapX = kDefaultGap,
                               int gapY = kDefaultGap, std::uint32_t flags = 0);
    // Unlinks without freeing; the caller owns the child afterwards.
    virtual void RemoveChild(CJWindow* child);
    // Whether a press on a child behind others brings it to the front.
    virtual bool RaiseClickedChild() { return true; }
    // Brings the child to the front by rotating the child ring and makes the path active.
    virtual void SetFocusWindow(CJWindow* child);
    virtual void SendToBack(CJWindow* child);
    virtual CJWindow* GetNextTabStop() const;
    virtual CJWindow* GetPrevTabStop() const;
    virtual void NotifyParent(int code);
    virtual bool IsScreenWindow() const { return false; }

    // --- Shortcuts and title ----------------------------------------------------------------
    virtual void SetShortcutKey(std::uint32_t key);
    virtual void SetShortcutLetter(std::uint32_t letter);
    // Underlines the key in the title, or appends its name in brackets and underlines that.
    virtual void SetShortcutKeyNamed(std::uint32_t key);
    virtual std::uint32_t GetShortcutKey() const { return m_ShortcutKey; }
    virtual void ClearShortcut();
    // Reads '&' marks unless parsing is off: "&File" underlines F and makes it the shortcut.
    virtual void SetTitle(const DString& title);
    virtual const char* GetTitleText() const { return m_Title.CStr(); }
    virtual DString& GetTitle() { return m_Title; }
    virtual CFont* GetFont() const { return m_Font; }
    virtual void SetFont(CFont* font) { m_Font = font; }
    virtual int GetTitleInt() const;
    virtual float GetTitleFloat() const;
    virtual void SetTitleInt(int value);
    virtual void SetTitleFloat(float value);

    // --- Colours (0 tool-tip fill, 1 and 4 controls, 2 accent, 3 focus outline, 5 outline) ---
    virtual void SetColour0(const ColorValue& colour) { m_Colours[0] = colour; }
    virtual void SetColour0RGB(int r, int g, int b) { m_Colours[0] = ColorValue(r, g, b); }
    virtual ColorValue* GetColour0() { return &m_Colours[0]; }
    virtual void SetColour1RGB(int r, int g, int b) { m_Colours[1] = ColorValue(r, g, b); }
    virtual void SetColour2(const ColorValue& colour) { m_Colours[2] = colour; }
    virtual ColorValue* GetColour2() { return &m_Colours[2]; }
    virtual void SetColour3RGB(int r, int g, int b) { m_Colours[3] = ColorValue(r, g, b); }
    virtual void SetColour4RGB(int r, int g, int b) { m_Colours[4] = ColorValue(r, g, b); }
    virtual void SetColour5RGB(int r, int g, int b) { m_Colours[5] = ColorValue(r, g, b); }
    const ColorValue& GetColour(int index) const { return m_Colours[index]; }

    // --- Geometry ---------------------------------------------------------------------------
    // Sets the placement rectangle and recomputes the screen, visible and content rectangles of
    // the whole subtree.
    virtual void SetRect(const IRect& rect);
    virtual const IRect* GetRect() const { return &m_Rect; }
    virtual void SetSize(int width, int height);
    // The title bar of dialogs; 0 here.
    virtual int GetTopInset() const { return 0; }
    virtual int GetLeftInset() const { return 0; }
    virtual void PlaceRelative(Placement mode, CJWindow* reference, int gapX, int gapY,
                               std::uint32_t flags);
    // Grows (never shrinks or moves) to hold the child plus a margin in font units
    // (kDefaultGap: the border margin); ancestors follow.
    virtual void GrowToFitChild(CJWindow* child, int margin);
    // Whether a descendant outside the excepted subtree has exactly this screen rectangle.
    virtual bool IsRectTaken(const IRect& screenRect, const CJWindow* except) const;
    virtual bool HasChildren() const { return m_FirstChild != nullptr; }
    // Dialogs close their own sub-dialog here.
    virtual void OnClosing() {}
    // Answered true by dialogs that stand in for another window; the toolkit never asks.
    virtual bool ReservedDialogQuery() const { return false; }

    // --- Settings, cursor, tool tips, drawing -----------------------------------------------
    // Section null: the title. Position, shown and transparency, and with size the size.
    virtual void LoadSettings(const char* section, bool withSize);
    virtual void SaveSettings(const char* section, bool withSize);
    // The point is relative to the window's screen origin.
    virtual CSequence* GetCursor(IntPoint point);
    // Climbs to the root; the screen window clears the tool tip.
    virtual bool ShowToolTip(IntPoint point);
    // The theme's texture, else the standard active or inactive one; may be null.
    virtual CFrame* GetWindowTexture() const;
    // Buttons and static texts take an automatic shortcut letter.
    virtual bool WantsShortcutLetter() const { return false; }
    // The title at (x, y): alignment 0 left, 1 centred, 2 right; with its underline.
    virtual void DrawTitleText(CFrameInterface& frame, int x, int y, int alignment);
    virtual void UpdateScrollBars();

    // --- Non-virtual: tree queries ----------------------------------------------------------
    CJWindow* GetParent() const { return m_Parent; }
    CJWindow* GetFirstChild() const { return m_FirstChild; }
    CJWindow* GetLastChild() const { return m_LastChild; }
    CJWindow* GetNextSibling() const { return m_NextSibling; }
    CJWindow* GetPrevSibling() const { return m_PrevSibling; }
    CJWindow* GetRootWindow();
    // The root when it is the screen window, else null.
    CScreenWindow* GetScreenWindow();
    CJWindow* FindChildByTitle(const char* title) const;
    CJWindow* FindChildByTitle(const DString& title) const;
    // In this window's content coordinates; direct children only.
    CJWindow* FindShownChildAt(IntPoint point) const;

    // --- Non-virtual: flags -----------------------------------------------------------------
    bool IsActive() const { return m_Active; }
    bool IsModal() const { return m_Modal; }
    void SetModal(bool modal) { m_Modal = modal; }
    bool IsInputEnabled() const { return m_Enabled; }
    void SetInputEnabled(bool enabled) { m_Enabled = enabled; }
    // The own flag, and when it is set the parent's flag (one level).
    bool IsEnabled() const;
    bool IsTransparent() const { return m_Transparent; }
    // The whole subtree.
    void SetTransparent(bool transparent);
    bool IsTabStop() const { return m_TabStop; }
    void SetTabStop(bool tabStop) { m_TabStop = tabStop; }
    bool IsOutlined() const { return m_Outlined; }
    void SetOutlined(bool outlined) { m_Outlined = outlined; }
    bool GetHoverWithChildren() const { return m_HoverWithChildren; }
    void SetHoverWithChildren(bool hover) { m_HoverWithChildren = hover; }
    bool GetShortcutActivatesItself() const { return m_ShortcutActivatesItself; }
    void SetShortcutActivatesItself(bool itself) { m_ShortcutActivatesItself = itself; }
    bool GetMovesWhileDisabled() const { return m_MovesWhileDisabled; }
    void SetMovesWhileDisabled(bool moves) { m_MovesWhileDisabled = moves; }
    bool GetParseAmpersand() const { return m_ParseAmpersand; }
    void SetParseAmpersand(bool parse) { m_ParseAmpersand = parse; }
    bool IsCloseRequested() const { return m_CloseRequested; }
    bool WasFirstDrawNotified() const { return m_FirstDrawNotified; }
    float GetOpacity() const { return m_Opacity; }
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    std::uint32_t GetDefaultChildFlags() const { return m_DefaultChildFlags; }
    void SetDefaultChildFlags(std::uint32_t flags) { m_DefaultChildFlags = flags; }
    std::uint8_t GetUnderlineStart() const { return m_UnderlineStart; }
    std::uint8_t GetUnderlineLength() const { return m_UnderlineLength; }
    void SetUnderline(std::uint8_t start, std::uint8_t length);
    bool HasUnderline() const { return m_UnderlineStart != kNoUnderline; }

    // --- Non-virtual: focus, capture, popups, tool tips, auto-repeat ------------------------
    bool FocusNextChild();
    bool FocusPrevChild();
    void FocusFirstTabStop();
    std::uint32_t GetCapturedButtons() const { return m_CapturedButtons; }
    // Puts the pointer back at the press point and ends the drag.
    void ReleaseMouseCapture();
    IntPoint GetPressPoint() const { return m_PressPoint; }
    // Attach the window in front of this window's parent (of this window at a root).
    void OpenPopup(CJWindow* window, Placement mode);
    void OpenModal(CJWindow* window, Placement mode);
    // Through the screen window; x = -1 places the tip below the cursor.
    void ShowToolTipAt(bool flag, const DString& text, int x, int y);
    void ShowToolTipFor(bool flag, int highlightStart, const DString& text, int x, int y,
                        int highlightLength);
    // Delays in ms; 0 takes the keyboard's repeat setting.
    void StartAutoRepeat(std::uint32_t delayMs, std::uint32_t intervalMs);
    bool WasAutoRepeated();

    // --- Non-virtual: drawing and scrolling -------------------------------------------------
    // Maps this window's content coordinates to the screen and clips to its visible part.
    void SetUpContentProxy(COffsetClippedProxyFrame& proxy) const;
    // Sides: bits of BevelSide. The two colours are accepted for the callers' sake and unused.
    // The window texture over the rectangle, unless the window is transparent; a missing
    // texture leaves the rectangle as it is.
    void FillWithWindowTexture(CFrameInterface& frame, const IRect& rect) const;
    void DrawBevel(CFont* font, CFrameInterface& frame, const IRect& rect, const ColorValue& a,
                   const ColorValue& b, bool raised, std::uint32_t sides, bool strong);
    void SetScrollExtent(int width, int height);
    void SetScrollPosition(int x, int y);
    void SetScrollX(int x);
    void SetScrollY(int y);
    void ScrollBy(int dx, int dy);
    void EnableScrollBars(bool enable);
    int GetScrollX() const { return m_Scroll ? m_Scroll->x : 0; }
    int GetScrollY() const { return m_Scroll ? m_Scroll->y : 0; }
    int GetScrollExtentWidth() const { return m_Scroll ? m_Scroll->extentWidth : 0; }
    int GetScrollExtentHeight() const { return m_Scroll ? m_Scroll->extentHeight : 0; }
    bool AreScrollBarsEnabled() const { return m_Scroll && m_Scroll->barsEnabled; }
    CJScrollBar* GetVerticalScrollBar() const { return m_Scroll ? m_Scroll->vertical : nullptr; }
    CJScrollBar* GetHorizontalScrollBar() const {
        return m_Scroll ? m_Scroll->horizontal : nullptr;
    }
    bool HasScrollRecord() const { return m_Scroll != nullptr; }

    // --- Non-virtual: geometry --------------------------------------------------------------
    const IRect& GetScreenRect() const { return m_ScreenRect; }
    const IRect& GetVisibleRect() const { return m_VisibleRect; }
    const IRect& GetContentClipRect() const { return m_ContentClip; }
    int GetContentWidth() const { return m_ContentWidth; }
    int GetContentHeight() const { return m_ContentHeight; }
    int GetWidth() const { return m_Rect.Width(); }
    int GetHeight() const { return m_Rect.Height(); }
    void SetPosition(int x, int y);
    void SetX(int x);
    void SetY(int y);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int x, int y, int width, int height);
    int GetClientWidth() const;
    int GetClientHeight() const;
    // The client area less the insets, in content coordinates, when some of it is visible.
    [[nodiscard]] bool GetClientRectInView(int insetX, int insetY, IRect& out) const;
    // This window and its next siblings through last take the widest width.
    void MatchWidths(CJWindow* last, int alignment);
    void LayoutRowCentered(CJWindow* first, CJWindow* last, int leftOffset, bool atBottom,
                           bool matchWidths, int gap);
    void LimitWidthToText(const char* text);
    // Widens to the text's width in the window's font and the text margins; never narrows.
    void GrowWidthToText(const char* text);
    // The window font's height / 5.
    int GetFontUnit() const;
    int GetBorderMargin() const { return m_BorderMargin; }
    int GetChildSpacing() const { return m_ChildSpacing; }
    int GetTextMargin() const { return m_TextMargin; }
    // In pixels.
    void SetBorderMargin(int pixels) { m_BorderMargin = static_cast<std::int8_t>(pixels); }
    void SetChildSpacing(int pixels) { m_ChildSpacing = static_cast<std::int8_t>(pixels); }
    // In font units; also the text margin of windows built later.
    void SetTextMargin(int units);
    // This window's own text margin only, in pixels.
    void SetOwnTextMargin(int pixels) { m_TextMargin = static_cast<std::int8_t>(pixels); }

    // --- Non-virtual: shortcuts and titles --------------------------------------------------
    void ClearTitle();
    void SetTitle(const char* title);
    void SetTitleChar(std::uint32_t character);
    // On a parent, for the children that want a letter and have none.
    void AssignShortcutLetters();

    const char* GetSettingsSection() const;
    bool GetSettingsIncludeSize() const { return m_SettingsIncludeSize; }

    // The scroll state; created on first use and freed again when all of it is zero.
    struct ScrollRecord {
        int x = 0;
        int y = 0;
        int extentWidth = 0;
        int extentHeight = 0;
        bool barsEnabled = false;
        CJScrollBar* vertical = nullptr;
        CJScrollBar* horizontal = nullptr;

        bool IsEmpty() const {
            return !x && !y && !extentWidth && !extentHeight && !barsEnabled && !vertical &&
                   !horizontal;
        }
    };
    // Created (all zero) when missing.
    ScrollRecord& GetScrollRecord();
    void FreeScrollRecordIfEmpty();

private:
    void Construct(CJWindow* parent);
    void LinkAtBack(CJWindow* child);
    void LinkInFront(CJWindow* child);
    void Unlink(CJWindow* child);
    void PlaceNewChild(CJWindow* child, Placement mode, CJWindow* reference, int gapX, int gapY,
                       std::uint32_t flags);
    bool TakesPointer(const CJWindow* child) const;
    bool IsUnder(const CJWindow* child, IntPoint point) const;
    bool OnMouseMoveChildren(IntPoint point, IntPoint movement, CSequence*& cursor);
    bool RotateToFront(CJWindow* child);
    void DrawChild(CJWindow* child, COffsetClippedProxyFrame& frame);
    void DrawScrollCorner(COffsetClippedProxyFrame& frame);
    void DrawUnderline(CFrameInterface& frame, int x, int y);
    void RemoveScrollBar(bool vertical);
    void ShowScrollBar(bool vertical, bool shown);
    void PlaceScrollBars();
    void RangeScrollBars();
    IntPoint ComputePlacement(Placement mode, CJWindow* reference, int gapX, int gapY,
                              std::uint32_t flags);
    void PlaceAtMouse(int gapX, int gapY);
    void KeepReachable(int& x, int& y) const;
    bool ForEachShownChild(bool (CJWindow::*operation)(bool), bool flag);

    IRect m_Rect;
    IRect m_VisibleRect;
    IRect m_ScreenRect;
    int m_ContentWidth = 0;
    int m_ContentHeight = 0;
    IRect m_ContentClip;
    std::uint32_t m_DefaultChildFlags = 0;
    CSkinTheme* m_Theme = nullptr;
    DString m_Title;
    std::unique_ptr<DString> m_SettingsSection;
    bool m_SettingsIncludeSize = false;
    std::uint8_t m_UnderlineStart = kNoUnderline;
    std::uint8_t m_UnderlineLength = 0;
    std::uint8_t m_ShortcutKey = 0;
    bool m_Active = false;
    bool m_TabStop = false;
    bool m_HoverWithChildren = false;
    bool m_ShortcutActivatesItself = false;
    bool m_Shown = true;
    bool m_Enabled = true;
    bool m_MovesWhileDisabled = false;
    bool m_Outlined = false;
    bool m_Modal = false;
    bool m_Transparent = false;
    bool m_FirstDrawNotified = false;
    std::uint8_t m_CapturedButtons = 0;
    float m_Opacity = 1.0f;
    IntPoint m_PressPoint;
    std::int8_t m_BorderMargin = 0;
    std::int8_t m_ChildSpacing = 0;
    std::int8_t m_TextMargin = 0;
    bool m_ParseAmpersand = true;
    CFont* m_Font = nullptr;
    ColorValue m_Colours[6];
    CJWindow* m_Parent = nullptr;
    CJWindow* m_FirstChild = nullptr;
    CJWindow* m_LastChild = nullptr;
    CJWindow* m_NextSibling = nullptr;
    CJWindow* m_PrevSibling = nullptr;
    bool m_CloseRequested = false;
    // Out of the tree and waiting to be freed after the dispatch.
    bool m_Destroyed = false;
    std::unique_ptr<ScrollRecord> m_Scroll;
};

// A window hosted under a theme of the skin-theme library, chosen by name or by index.
class CJThemedWindow : public CJWindow {
public:
    explicit CJThemedWindow(const char* themeName);
    explicit CJThemedWindow(int themeIndex);
};

// Sides of DrawBevel.
namespace BevelSide {
constexpr std::uint32_t Left = 1;
constexpr std::uint32_t Top = 2;
constexpr std::uint32_t Right = 4;
constexpr std::uint32_t Bottom = 8;
constexpr std::uint32_t All = 15;
}  // namespace BevelSide

// --- Toolkit-wide state ---------------------------------------------------------------------
void SetDefaultGuiFont(CFont* font);
CFont* GetDefaultGuiFont();
// The icon library (list boxes) and the texture library (window textures).
void SetGuiFrameLibraries(ObjectLibraryBase* icons, ObjectLibraryBase* textures);
ObjectLibraryBase* GetGuiIconLibrary();
ObjectLibraryBase* GetGuiTextureLibrary();
// Set by keyboard focus moves, cleared by every dispatched mouse press.
bool IsKeyboardFocusVisible();
void SetKeyboardFocusVisible(bool visible);
// The table entry, entry 0 when it is empty.
CSequence* GetGuiCursor(int id);
// Looks the name up in the library (the sequence library when null).
void SetGuiCursor(int id, const char* sequenceName, ObjectLibraryBase* library);
// The application's cursors of the start-up tables: "MouseCursor" ... "Page Right Cursor".
void RegisterStandardGuiCursors();
void FlushAllCachedWindows();
bool WasWindowCacheFlushed();
// The window textures and title tiles, loaded with the first window after the frame libraries
// were set; null when absent.
enum class WindowTexture { Active, ActiveTitle, Inactive, InactiveTitle };
CFrame* GetStandardWindowTexture(WindowTexture which);
// The bevel colours: light, strong light, dark, strong dark. Faded gives the lighter set that
// disabled controls draw with; each call replaces the set.
enum class BevelShade { Light, StrongLight, Dark, StrongDark };
const ColorValue& GetBevelColour(BevelShade shade);
void SetBevelColoursFaded(bool faded);
// The ini file that window settings live in; empty until set.
void SetWindowSettingsFile(const DString& path);
const DString& GetWindowSettingsFile();
// The key's name for a scan code, or null; every call overwrites the previous answer.
const char* GetKeyNameForScanCode(std::uint32_t scanCode);
// The text margin that the next windows start with, in pixels; -1 until the first window.
int GetRememberedTextMargin();

// A pointer to a window that it does not own and that may go first: it turns null when the
// window is destroyed. Main thread only, like the windows.
class WindowLink {
public:
    explicit WindowLink(CJWindow* window = nullptr);
    ~WindowLink();
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;
    WindowLink& operator=(CJWindow* window) {
        m_Window = window;
        return *this;
    }
    CJWindow* Get() const { return m_Window; }
    // Called for every window that goes.
    static void ForgetWindow(const CJWindow* window);

private:
    CJWindow* m_Window;
};

// Keeps freed windows alive until the outermost scope ends, so that a handler may destroy its
// own window. The screen window opens one around each update; tests may open their own.
class WindowDispatchScope {
public:
    WindowDispatchScope();
    ~WindowDispatchScope();
    WindowDispatchScope(const WindowDispatchScope&) = delete;
    WindowDispatchScope& operator=(const WindowDispatchScope&) = delete;
};
