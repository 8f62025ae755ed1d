/*
 * Draws, moves and resizes a top-level window. When a left drag starts, the edges under the
 * pointer are stored in the resize control; while they are set, movement goes through
 * ResizeByEdges and SetRect, which holds the minimum size and puts the furniture back in its
 * corners. Without edges the drag moves the dialog. Mouse presses go to the base class first and
 * are then taken if they fall inside. The palette and input capture variants replace parts of
 * this.
 */
#include "app/gui/dialog.h"

#include <algorithm>

#include "app/gui/button.h"
#include "app/gui/screen_window.h"
#include "app/gui/skin_theme.h"
#include "app/gui/utility_windows.h"
#include "app/gui/window_type_names.h"
#include "app/input_state.h"
#include "app/window_manager.h"
#include "foundation/localization/localized_string.h"
#include "frames/proxies/proxy_frame.h"
#include "shapes/fonts/font.h"

namespace {

const CLocalizedString kTextClose("Close", "", 0);
const CLocalizedString kTextTransparent("T", "Stands for Transparent", 0);
const CLocalizedString kTextTransparencyTip("Transparent Background Toggle", "", 0);
// Furniture buttons are this many pixels square, the toggle this far left of the close box.
constexpr int kFurnitureSize = 13;
constexpr int kToggleGap = 5;
// The smallest minimum size of a dialog.
constexpr std::uint32_t kSmallestMinimum = 10;
// The title needs a little room beside it.
constexpr int kTitlePadding = 3;
constexpr std::uint32_t kLeftButtonBit = 1u << MouseButton::Left;
// Cursor table entries over edges and corners, and while dragging them.
constexpr int kCanMoveXCursor = 7, kMovingXCursor = 8;
constexpr int kCanMoveYCursor = 9, kMovingYCursor = 10;
constexpr int kCanResizeCursor = 11, kResizingCursor = 12;
constexpr int kCanResizeOtherCursor = 13, kResizingOtherCursor = 14;
// The palette's grab bar, in font units, and its two ridges in pixels.
constexpr int kGrabBarUnits = 8;

// The cursor for a set of edges, or -1 for none.
int EdgeCursor(std::uint32_t edges, bool dragging) {
    using namespace DialogEdge;
    // Opposite sides share a cursor, as do the two corners on one diagonal. Other sets, such as
    // Top, Left and Right together in a very narrow dialog, give -1.
    switch (edges) {
    case Left:
    case Right:
        return dragging ? kMovingXCursor : kCanMoveXCursor;
    case Top:
    case Bottom:
        return dragging ? kMovingYCursor : kCanMoveYCursor;
    case Top | Left:
    case Bottom | Right:
        return dragging ? kResizingCursor : kCanResizeCursor;
    case Top | Right:
    case Bottom | Left:
        return dragging ? kResizingOtherCursor : kCanResizeOtherCursor;
    default:
        return -1;
    }
}

}  // namespace

CJDialog::CJDialog(CJWindow* parent) : CJHandlerWindow(parent) {
    Construct();
}

CJDialog::CJDialog(CJWindow* parent, const DString& title) : CJHandlerWindow(parent, title) {
    Construct();
}

CJDialog::CJDialog(CJWindow* parent, const char* title) : CJHandlerWindow(parent, title) {
    Construct();
}

CJDialog::~CJDialog() {
    m_Look.reset();
    if (CScreenWindow* screen = GetScreenWindow())
        screen->ClearToolTip();
}

// Runs inside the constructors, so virtual calls from here do not reach a derived class. The title
// can only enlarge the dialog, and the resulting size becomes the minimum: a title 57 pixels wide
// gives a width of at least 60, while an untitled dialog of size zero gets minimums of 10 by 10.
void CJDialog::Construct() {
    if (CSkinTheme* theme = GetTheme())
        m_Look = theme->CreateDialogLook(*this);
    CFont* font = GetFont();
    if (font && !GetTitle().IsEmpty()) {
        const int width = static_cast<int>(font->GetTextWidth(GetTitle())) + kTitlePadding;
        const int height = static_cast<int>(font->GetHeight());
        SetSize(std::max(GetWidth(), width), std::max(GetHeight(), height));
    }
    SetTextMargin(2);
    m_MinWidth = std::max(static_cast<std::uint32_t>(GetWidth()), kSmallestMinimum);
    m_MinHeight = std::max(static_cast<std::uint32_t>(GetHeight()), kSmallestMinimum);
}

void CJDialog::DrawBackground(COffsetClippedProxyFrame& frame) {
    if (m_Look)
        m_Look->DrawBackground(frame);
}

void CJDialog::DrawForeground(COffsetClippedProxyFrame& frame) {
    if (m_Look)
        m_Look->DrawForeground(frame);
}

CFont* CJDialog::GetTitleFont() {
    return m_Look ? m_Look->GetFont() : GetFont();
}

int CJDialog::GetTopInset() const {
    return m_Look ? m_Look->GetTitleBarHeight() : 0;
}

void CJDialog::Draw(COffsetClippedProxyFrame& frame) {
    DrawBackground(frame);
    CJHandlerWindow::Draw(frame);
    DrawForeground(frame);
}

// The button gets no command, so its click arrives in OnChildCommand, which closes the dialog. A
// second call changes nothing.
void CJDialog::AddCloseBox() {
    if (m_CloseBox)
        return;
    m_CloseBox = new CJButton(this, "X");
    m_CloseBox->SetSize(kFurnitureSize, kFurnitureSize);
    m_CloseBox->SetTabStop(false);
    m_CloseBox->SetToolTip(kTextClose.Get(), 1);
    AddChild(m_CloseBox, Placement::TopRightNoInset, nullptr, 2, 2, PlaceFlag::NoGrow);
}

void CJDialog::AddTransparencyToggle() {
    if (m_TransparencyToggle)
        return;
    m_TransparencyToggle = new CJToggleButton(this, kTextTransparent.Get());
    m_TransparencyToggle->SetSize(kFurnitureSize, kFurnitureSize);
    m_TransparencyToggle->SetTabStop(false);
    m_TransparencyToggle->SetChecked(IsTransparent());
    m_TransparencyToggle->SetToolTip(kTextTransparencyTip.Get(), 1);
    AddChild(m_TransparencyToggle, Placement::TopRightNoInset, nullptr, 2, 2, PlaceFlag::NoGrow);
    // Beside a close box the toggle moves left by its own 13 pixels and the gap of 5: a close box
    // at 85 puts it at 67.
    if (m_CloseBox) {
        m_TransparencyToggle->SetX(m_CloseBox->GetRect()->left - m_TransparencyToggle->GetWidth() -
                                   kToggleGap);
    }
}

void CJDialog::AddResizeControl() {
    if (m_ResizeControl)
        return;
    m_ResizeControl = new CJResizeControl(this);
    AddChild(m_ResizeControl, Placement::BottomRight, nullptr, 1, 0, PlaceFlag::NoGrow);
}

// Runs after SetRect has stored the new size, on which the corners depend. The close box goes
// first because the toggle is placed from its left edge.
void CJDialog::PlaceFurniture() {
    if (m_CloseBox)
        m_CloseBox->PlaceRelative(Placement::TopRightNoInset, nullptr, 2, 2, 1);
    if (m_TransparencyToggle) {
        m_TransparencyToggle->PlaceRelative(Placement::TopRightNoInset, nullptr, 2, 2, 1);
        if (m_CloseBox) {
            m_TransparencyToggle->SetX(m_CloseBox->GetRect()->left -
                                       m_TransparencyToggle->GetWidth() - kToggleGap);
        }
        m_TransparencyToggle->SetChecked(IsTransparent());
    }
    if (m_ResizeControl)
        m_ResizeControl->PlaceRelative(Placement::BottomRight, nullptr, 1, 0, 1);
}

void CJDialog::SetRect(const IRect& requested) {
    IRect rect = requested;
    // The rectangle grows to the right and bottom only, and ResizeByEdges counts on this when it
    // moves the dialog back. Without a grip the minimums are not applied.
    if (m_ResizeControl) {
        if (rect.Width() < static_cast<int>(m_MinWidth))
            rect.right = rect.left + static_cast<int>(m_MinWidth);
        if (rect.Height() < static_cast<int>(m_MinHeight))
            rect.bottom = rect.top + static_cast<int>(m_MinHeight);
    }
    CJHandlerWindow::SetRect(rect);
    PlaceFurniture();
}

void CJDialog::OnChildCommand(CJWindow* child, int code) {
    // Without a close box m_CloseBox is null, and a null child would match it but for the test.
    // The return follows Close directly, so no member is touched afterwards.
    if (code == NotifyCode::Activated && child && child == m_CloseBox) {
        Close();
        return;
    }
    if (code == NotifyCode::Activated && child && child == m_TransparencyToggle) {
        SetTransparent(!IsTransparent());
        return;
    }
    CJHandlerWindow::OnChildCommand(child, code);
}

bool CJDialog::Contains(IntPoint p) const {
    const IRect& r = GetScreenRect();
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool CJDialog::OnMouseDown(int button, IntPoint point) {
    if (CJHandlerWindow::OnMouseDown(button, point))
        return true;
    return Contains(point);
}

bool CJDialog::OnMouseUp(int button, IntPoint point) {
    return CJHandlerWindow::OnMouseUp(button, point);
}

bool CJDialog::OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) {
    if (CJHandlerWindow::OnMouseDoubleClick(button, point, alsoPress))
        return true;
    if (!Contains(point))
        return false;
    // With no child interested, the double click acts as another press. OnMouseDown is virtual, so
    // a derived class that refuses the press leaves alsoPress as it was.
    if (OnMouseDown(button, point))
        alsoPress = true;
    return true;
}

// The first pass marks edges within d of the border, the second widens the corners to c along an
// edge already marked. With a font unit of 2, d is 4 and c is 12: in a 100 by 100 dialog the point
// (10, 3) is on Top and gains Left because 10 <= 12, while (10, 50) is on no edge.
std::uint32_t CJDialog::EdgeFlagsAt(IntPoint p) const {
    const int d = 2 * GetFontUnit();
    const int c = 3 * d;
    const int w = GetWidth();
    const int h = GetHeight();
    using namespace DialogEdge;
    std::uint32_t flags = 0;
    if (p.x <= d)
        flags |= Left;
    if (p.y <= d)
        flags |= Top;
    if (p.x >= w - d)
        flags |= Right;
    if (p.y >= h - d)
        flags |= Bottom;
    if (p.x <= c && (flags & (Top | Bottom)))
        flags |= Left;
    if (p.y <= c && (flags & (Left | Right)))
        flags |= Top;
    if (p.x >= w - c && (flags & (Top | Bottom)))
        flags |= Right;
    if (p.y >= h - c && (flags & (Left | Right)))
        flags |= Bottom;
    return flags;
}

bool CJDialog::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                           CSequence*& cursor) {
    if (!(buttons & kLeftButtonBit))
        return CJHandlerWindow::OnMouseDrag(point, movement, buttons, cursor);
    // The left button is not captured yet when a drag starts. The edges are chosen only then, so
    // they stay the same when the pointer later leaves them.
    if (!(GetCapturedButtons() & kLeftButtonBit)) {
        if (!Contains(point))
            return false;
        if (m_ResizeControl) {
            const IntPoint local{point.x - GetScreenRect().left + GetScrollX(),
                                 point.y - GetScreenRect().top + GetScrollY()};
            // Zero is stored too, so a drag from the middle clears the edges of the last one and
            // moves the dialog.
            m_ResizeControl->SetDraggedEdges(static_cast<int>(EdgeFlagsAt(local)));
        }
    }
    if (m_ResizeControl && m_ResizeControl->GetDraggedEdges()) {
        const auto edges = static_cast<std::uint32_t>(m_ResizeControl->GetDraggedEdges());
        if (const int id = EdgeCursor(edges, true); id >= 0)
            cursor = GetGuiCursor(id);
        IRect rect = *GetRect();
        if (edges & DialogEdge::Left)
            rect.left += movement.x;
        if (edges & DialogEdge::Right)
            rect.right += movement.x;
        if (edges & DialogEdge::Top)
            rect.top += movement.y;
        if (edges & DialogEdge::Bottom)
            rect.bottom += movement.y;
        ResizeByEdges(rect, edges, point);
        return true;
    }
    if (m_Draggable) {
        SetPosition(GetRect()->left + movement.x, GetRect()->top + movement.y);
        return true;
    }
    return CJHandlerWindow::OnMouseDrag(point, movement, buttons, cursor);
}

// On return rect holds the real rectangle. If SetRect enlarged it, a dragged left or top edge is
// moved back so that the opposite edge stays put. With a minimum width of 80, dragging the left
// edge of 0..100 to 30 asks for 30..100 and gets 30..110; SetX shifts that by 100 - 110 to
// 20..100, and the pointer goes 10 pixels left too.
void CJDialog::ResizeByEdges(IRect& rect, std::uint32_t edges, IntPoint& point) {
    const IRect requested = rect;
    SetRect(rect);
    rect = *GetRect();
    if (rect == requested)
        return;
    int cx = point.x;
    int cy = point.y;
    const int requestedWidth = requested.Width();
    const int requestedHeight = requested.Height();
    if (edges & DialogEdge::Left) {
        SetX(GetRect()->left + (requested.right - rect.right) + (rect.left - requested.left));
        cx += requestedWidth - rect.Width();
    }
    if (edges & DialogEdge::Top) {
        SetY(GetRect()->top + (requested.bottom - rect.bottom) + (rect.top - requested.top));
        cy += requestedHeight - rect.Height();
    }
    // Here only the pointer needs correcting: asking for a width of 70 and getting 80 puts it 10
    // pixels further right.
    if (edges & DialogEdge::Right)
        cx += rect.Width() - requestedWidth;
    if (edges & DialogEdge::Bottom)
        cy += rect.Height() - requestedHeight;
    rect = *GetRect();
    CInputState::Get().WarpMouse(cx, cy);
    point = {cx, cy};
}

CSequence* CJDialog::GetCursor(IntPoint point) {
    if (m_ResizeControl) {
        if (const int id = EdgeCursor(EdgeFlagsAt(point), false); id >= 0)
            return GetGuiCursor(id);
    }
    return CJHandlerWindow::GetCursor(point);
}

CJPaletteDialog::CJPaletteDialog(CJWindow* parent, Orientation orientation)
    : CJDialog(parent), m_Orientation(orientation) {
    SetBorderMargin(2 * GetFontUnit());
    SetChildSpacing(GetFontUnit());
}

int CJPaletteDialog::GetLeftInset() const {
    return m_Orientation == Orientation::GrabBarLeft ? kGrabBarUnits * GetFontUnit() : 0;
}

// Replaces the title bar height of the base, so only the grab bar takes room here.
int CJPaletteDialog::GetTopInset() const {
    return m_Orientation == Orientation::GrabBarTop ? kGrabBarUnits * GetFontUnit() : 0;
}

// Goes past CJDialog::Draw to the plain window, so DrawForeground is not called for a palette.
void CJPaletteDialog::Draw(COffsetClippedProxyFrame& frame) {
    DrawBackground(frame);
    CJWindow::Draw(frame);
}

void CJPaletteDialog::DrawBackground(COffsetClippedProxyFrame& frame) {
    CJDialog::DrawBackground(frame);
    const int w = GetContentWidth();
    const int h = GetContentHeight();
    const bool left = m_Orientation == Orientation::GrabBarLeft;
    // The ridges are in fixed pixels and the bar in font units: with a unit of 2 the bar is 8 * 2
    // = 16 pixels, where the second ridge ends.
    const IRect first = left ? IRect{3, 1, 9, h - 1} : IRect{1, 3, w - 1, 9};
    const IRect second = left ? IRect{10, 1, 16, h - 1} : IRect{1, 10, w - 1, 16};
    for (const IRect& ridge : {first, second}) {
        DrawBevel(GetFont(), frame, ridge, GetColour(2), GetColour(3), true, BevelSide::All, false);
    }
}

// Input is disabled from the start and comes on only through SetActive(true).
CJInputCaptureWindow::CJInputCaptureWindow(CJWindow* parent)
    : CJDialog(parent, WindowTypeName::InputCaptureWindow) {
    (void)WindowManager::SetInputDisabled(true);
    Show(false, false);
}

// Lifts the block whatever the last state was, or it would outlast the window.
CJInputCaptureWindow::~CJInputCaptureWindow() {
    (void)WindowManager::SetInputDisabled(false);
}

void CJInputCaptureWindow::SetActive(bool active) {
    CJDialog::SetActive(active);
    (void)WindowManager::SetInputDisabled(!active);
}
