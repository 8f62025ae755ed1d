/*
 * Turns mouse, shortcut and editor key input into clicks and draws the button in its current
 * state. A left press in the hit area sets the pressed state; releasing it there runs the virtual
 * Click, which radio buttons, toggles and check boxes override to change their checked state
 * before Fire. Fire marks the click, then runs the command or notifies the parent. Buttons in a
 * radio ring are linked through m_RingNext into a closed circle, which joining, leaving, checking
 * and the arrow keys all walk. Drawing goes to the theme's look if there is one, otherwise to the
 * plain face; a check box without art draws itself.
 */
#include "app/gui/button.h"

#include <algorithm>

#include "app/gui/faded_look.h"
#include "app/gui/skin_theme.h"
#include "app/gui/text_edit.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "frames/stand_alone_frame.h"
#include "shapes/fonts/font.h"

namespace {

// Engine codes of the keys a button reads while the level editor is open.
constexpr std::uint32_t kKeySpace = ' ';
constexpr std::uint32_t kKeyLeft = 11;
constexpr std::uint32_t kKeyRight = 12;
// A draggable button turns a press into a drag beyond this squared distance in pixels.
constexpr int kDragStartDistanceSquared = 16;
// Sample that sizes a button or check box without a title.
constexpr const char* kEmptyTitleSample = "XXX";
constexpr std::uint32_t kLeftButtonBit = 1u << MouseButton::Left;

int TitleWidth(CJWindow& window) {
    CFont* font = window.GetFont();
    if (!font)
        return 0;
    return static_cast<int>(window.GetTitle().IsEmpty() ? font->GetTextWidthA(kEmptyTitleSample)
                                                        : font->GetTextWidth(window.GetTitle()));
}

int LineHeight(const CJWindow& window) {
    return window.GetFont() ? window.GetFont()->GetLineHeight() : 0;
}

IRect FrameRect(const CFrame& frame) {
    return frame.GetRect();
}

// An empty rectangle is skipped because its corners would otherwise count. Joining {0, 0, 0, 0}
// with {30, 20, 50, 40} gives {30, 20, 50, 40}, not a rectangle stretched to the origin.
IRect Union(const IRect& a, const IRect& b) {
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

CJButton::CJButton(CJWindow* parent) : CJWindow(parent) {
    Construct(nullptr);
}

CJButton::CJButton(CJWindow* parent, const DString& title, CJButton* ringPartner)
    : CJWindow(parent, title) {
    Construct(ringPartner);
}

CJButton::CJButton(CJWindow* parent, const char* title, CJButton* ringPartner)
    : CJWindow(parent, title) {
    Construct(ringPartner);
}

// Without this the previous ring member would keep a link to a destroyed button.
CJButton::~CJButton() {
    LeaveRing();
}

// Runs inside the CJButton constructor, so the virtual FitToText called here is this class's own,
// even when a derived control is being built. The look has to exist first, because FitToText hands
// the sizing to it.
void CJButton::Construct(CJButton* ringPartner) {
    SetShortcutActivatesItself(true);
    SetHoverWithChildren(true);
    SetOutlined(true);
    SetTabStop(true);
    if (CSkinTheme* theme = GetTheme())
        m_Look = theme->CreateButtonLook(*this);
    FitToText();
    if (ringPartner)
        JoinRing(ringPartner);
}

// Inserts this button directly after the partner. With A alone, B joining A gives A, B, A; C then
// joining A gives A, C, B, A. The partner's old link must be read before it is overwritten. Both
// give up their tab stop, and SetChecked returns it to the member that gets checked.
void CJButton::JoinRing(CJButton* partner) {
    m_RingNext = partner->m_RingNext ? partner->m_RingNext : partner;
    partner->m_RingNext = this;
    partner->SetTabStop(false);
    SetTabStop(false);
}

CJButton* CJButton::GetRingPrevious() const {
    if (!m_RingNext)
        return nullptr;
    CJButton* member = m_RingNext;
    // The links run one way, so the member before this one is found by going round. The loop ends
    // only because the ring is closed; in a ring of two it returns the other member at once.
    while (member->m_RingNext != this)
        member = member->m_RingNext;
    return member;
}

void CJButton::LeaveRing() {
    CJButton* previous = GetRingPrevious();
    if (!previous)
        return;
    // A ring of two becomes a lone button again.
    previous->m_RingNext = m_RingNext == previous ? nullptr : m_RingNext;
    // Clearing the link makes IsInRing false, so a later SetChecked no longer touches the former
    // partners.
    m_RingNext = nullptr;
}

bool CJButton::QueryLook(int what) {
    return m_Look && m_Look->Query(what);
}

void CJButton::FitToText() {
    if (m_Look) {
        m_Look->FitToText();
        return;
    }
    // The extra 2 is one pixel on each side, which DrawPlainFace also adds to the margin. A title
    // 40 wide with a margin of 3 gives a width of 48.
    const int margin = GetTextMargin();
    SetSize(TitleWidth(*this) + 2 * margin + 2, LineHeight(*this) + 2 * margin + 2);
}

void CJButton::SetChecked(int checked) {
    m_Checked = checked;
    if (!m_RingNext)
        return;
    // An unchecked member returns here, which also stops the recursion: the loop below calls
    // SetChecked(0) on the others, and those calls go no further round the ring.
    if (!checked) {
        SetTabStop(false);
        return;
    }
    SetTabStop(true);
    for (CJButton* member = m_RingNext; member && member != this; member = member->m_RingNext) {
        if (member->IsChecked())
            member->SetChecked(0);
    }
}

// Reading clears the mark, so several clicks between two calls are reported as one.
bool CJButton::TakeClicked() {
    const bool clicked = m_Clicked;
    m_Clicked = false;
    return clicked;
}

void CJButton::Click() {
    PlayClickSound();
    Fire();
}

void CJButton::SetFlashAfterClick() {
    m_Clicked = true;
    // Draw ends the flash, so a hidden button gets none; otherwise it would appear pressed when
    // next shown. The click mark is set either way.
    if (IsVisible())
        m_Flash = true;
}

// A command replaces the notification: the parent hears of a click only while no command is set.
void CJButton::RunOrNotify() {
    if (m_Action)
        m_Action->Run();
    else
        NotifyParent(NotifyCode::Activated);
}

// The click is marked first, so a command that calls TakeClicked already finds it.
void CJButton::Fire() {
    SetFlashAfterClick();
    RunOrNotify();
}

bool CJButton::HitTestFrame(IntPoint point, const CFrame& frame) {
    return frame.IsPixelSet(point.x + GetScrollX(), point.y + GetScrollY());
}

void CJButton::PlayClickSound() {
    PlayInterfaceSound(kButtonActionSound);
}

bool CJButton::IsInHitArea(IntPoint screenPoint) {
    const IntPoint local{screenPoint.x - GetScreenRect().left - GetScrollX(),
                         screenPoint.y - GetScreenRect().top - GetScrollY()};
    if (local.x < 0 || local.y < 0 || local.x >= GetWidth() || local.y >= GetHeight())
        return false;
    // With pressed and overlay art and precise hits on, the pixels of the pressed art decide, even
    // while the button is up. Otherwise the rectangle is enough. The point is passed without the
    // scroll offset because HitTestFrame adds it.
    if (m_PressedArt && m_OverlayArt && m_PreciseHit) {
        return HitTestFrame(
            {screenPoint.x - GetScreenRect().left, screenPoint.y - GetScreenRect().top},
            *m_PressedArt);
    }
    return true;
}

bool CJButton::OnMouseDown(int button, IntPoint point) {
    // A second left press during a press is swallowed, so the first press point stays the start of
    // a drag.
    if (button == MouseButton::Left && m_Pressed)
        return true;
    if (CJWindow::OnMouseDown(button, point))
        return true;
    if (button == MouseButton::Right) {
        if (!m_RightClickAction)
            return false;
        m_RightClickAction->Run();
        return true;
    }
    if (button != MouseButton::Left || !IsInHitArea(point))
        return false;
    // Kept relative to the button, as the drag test in OnMouseMove measures it.
    m_PressPoint = {point.x - GetScreenRect().left, point.y - GetScreenRect().top};
    // Both flags are needed for the face to look down, so the button sinks at once without waiting
    // for a mouse move.
    m_Pressed = true;
    m_Hover = true;
    if (m_RepeatWhileHeld)
        StartAutoRepeat(0, 0);
    return true;
}

bool CJButton::OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) {
    if (CJWindow::OnMouseDoubleClick(button, point, alsoPress))
        return true;
    if (button != MouseButton::Left || !m_DoubleClickAction)
        return false;
    m_DoubleClickAction->Run();
    return true;
}

bool CJButton::OnMouseRepeat(int /*button*/, IntPoint /*point*/) {
    Click();
    return true;
}

bool CJButton::OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) {
    if (CJWindow::OnMouseMove(point, movement, cursor))
        return true;
    const IRect& visible = GetVisibleRect();
    const bool inside = point.x >= visible.left && point.x < visible.right &&
                        point.y >= visible.top && point.y < visible.bottom;
    // Sliding off a held button clears only the hover state: the face rises, the press stays, and
    // coming back sinks it again.
    const bool hover = inside && IsInHitArea(point);
    const bool started = hover && !m_Hover;
    m_Hover = hover;
    if (started && IsEnabled())
        OnHoverStart();
    // The drag starts only beyond the limit: a move of (4, 0) gives 16 and is not enough, (4, 1)
    // gives 17 and is. If OnMouseDrag accepts, the press is dropped so that the release does not
    // click; if it refuses, the next move offers the drag again.
    if (m_Draggable && !GetCapturedButtons() && m_Pressed) {
        const int dx = point.x - GetScreenRect().left - m_PressPoint.x;
        const int dy = point.y - GetScreenRect().top - m_PressPoint.y;
        if (dx * dx + dy * dy > kDragStartDistanceSquared &&
            OnMouseDrag(point, {0, 0}, kLeftButtonBit, cursor)) {
            m_Pressed = false;
        }
    }
    return false;
}

bool CJButton::OnMouseUp(int button, IntPoint point) {
    // The base window sees every release. Without a left press on this button, its answer is the
    // result.
    const bool handled = CJWindow::OnMouseUp(button, point);
    if (button != MouseButton::Left || !m_Pressed)
        return handled;
    // Cleared before Click, so a command finds the button already released.
    m_Pressed = false;
    // Releasing outside the hit area cancels the click. After auto-repeat the clicks have already
    // happened, so the release adds none.
    if (IsInHitArea(point) && !WasAutoRepeated())
        Click();
    return true;
}

void CJButton::FocusAndClick(CJButton* member) {
    // A button outside a ring has no neighbours, so the arrow keys pass null here and nothing
    // happens.
    if (!member)
        return;
    if (CJWindow* parent = member->GetParent())
        parent->SetFocusWindow(member);
    member->Click();
}

bool CJButton::OnKeyDown(std::uint32_t key) {
    if (IsEditorActive()) {
        switch (key) {
        case kKeySpace:
            Click();
            return true;
        case kKeyRight:
            FocusAndClick(m_RingNext);
            return true;
        case kKeyLeft:
            FocusAndClick(GetRingPrevious());
            return true;
        default:
            break;
        }
    }
    return CJWindow::OnKeyDown(key);
}

bool CJButton::Activate() {
    if (!IsEnabled())
        return false;
    Click();
    return true;
}

void CJButton::RefreshState() {
    CJWindow::RefreshState();
    // Only a command that has an enabled state of its own decides; with another command, or none,
    // the state set by hand stays.
    if (m_Action && m_Action->HasEnabledState())
        SetInputEnabled(m_Action->IsEnabled());
}

bool CJButton::ShowToolTip(IntPoint point) {
    if (!IsInHitArea(point) || m_ToolTip.IsEmpty())
        return CJWindow::ShowToolTip(point);
    ShowToolTipFor(m_ToolTipOption != 0, m_ToolTipUnderline, m_ToolTip, -1, -1,
                   m_ToolTipUnderlineFlag);
    return true;
}

void CJButton::SetToolTip(const DString& text, int underlineIndex, int option, int underlineFlag) {
    m_ToolTip = text;
    m_ToolTipUnderline = underlineIndex;
    m_ToolTipOption = option;
    // Index 2 with flag 0 is stored with flag 1; index -1 with flag 0 keeps 0. A flag that is not
    // 0 is kept as given.
    m_ToolTipUnderlineFlag = (underlineFlag == 0 && underlineIndex != -1) ? 1 : underlineFlag;
}

void CJButton::SetToolTip(const char* text, int underlineIndex, int option, int underlineFlag) {
    SetToolTip(DString(text), underlineIndex, option, underlineFlag);
}

void CJButton::SetToolTip(const char* text, int option) {
    SetToolTip(DString(text), -1, option, 0);
}

void CJButton::SetToolTip(const DString& text, int option) {
    SetToolTip(text, -1, option, 0);
}

// Also drops the current tool tip, whichever value is passed. Called after SetArt, it removes the
// tip made from the title; called before, it lets SetArt make one.
void CJButton::SetLabelOverArt(bool over) {
    m_LabelOverArt = over;
    SetToolTip(DString(), 1);
}

// Fills in the title as the tip of a button that shows art, but never replaces a tip already set.
void CJButton::TitleToToolTip() {
    if (!m_ToolTip.IsEmpty() || GetTitle().IsEmpty())
        return;
    const int underline = HasUnderline() ? GetUnderlineStart() : -1;
    SetToolTip(GetTitle(), underline, 1, underline != -1 ? 1 : 0);
}

void CJButton::SetArt(CFrame* frame, bool asPressed, bool centre) {
    if (asPressed) {
        // Outline and margin change before the size is computed. With a margin of 3, a 20 x 10
        // frame makes the button 26 x 16 as normal art, but 20 x 10 as pressed art. A null frame
        // clears the art and leaves the size alone.
        m_PressedArt = frame;
        SetOutlined(false);
        SetTextMargin(0);
    } else {
        m_NormalArt = frame;
    }
    m_CentreArt = centre;
    if (frame) {
        const int margin = GetTextMargin();
        SetSize(static_cast<int>(frame->GetWidth()) + 2 * margin,
                static_cast<int>(frame->GetHeight()) + 2 * margin);
    }
    if (CJWindow* parent = GetParent())
        parent->GrowToFitChild(this, kDefaultGap);
    TitleToToolTip();
}

void CJButton::SetArtFrames(CFrame* normal, CFrame* pressed, CFrame* overlay, bool atFrameOrigin,
                            int x, int y) {
    m_NormalArt = normal;
    m_PressedArt = pressed;
    m_OverlayArt = overlay;
    IRect bounds;
    for (CFrame* frame : {normal, pressed, overlay}) {
        if (frame)
            bounds = Union(bounds, FrameRect(*frame));
    }
    SetSize(bounds.Width(), bounds.Height());
    if (pressed || atFrameOrigin) {
        SetOutlined(false);
        SetTextMargin(0);
    }
    // The frames keep their places relative to one another. With x = 100 and a union starting at
    // 30, the button sits at 130 and scrolls by 30, so its own pixel 5 is frame pixel 35 in
    // HitTestFrame.
    if (atFrameOrigin) {
        SetPosition(x + bounds.left, y + bounds.top);
        SetScrollPosition(bounds.left, bounds.top);
    }
    if (CJWindow* parent = GetParent())
        parent->GrowToFitChild(this, kDefaultGap);
    TitleToToolTip();
}

void CJButton::DrawPlainFace(COffsetClippedProxyFrame& frame) {
    const bool sunk = (m_Pressed && m_Hover) || m_Flash || m_Checked;
    const IRect face{0, 0, GetWidth(), GetHeight()};
    DrawBevel(GetFont(), frame, face, GetColour(2), GetColour(3), !sunk, BevelSide::All, false);
    const int shift = sunk ? 1 : 0;
    const int y = (GetHeight() - LineHeight(*this)) / 2 + shift;
    const int margin = GetTextMargin() + 1;
    // For a width of 60 and a text margin of 3, the label is anchored at 4 on the left, 56 on the
    // right or 30 in the centre, each one more when sunk. Values other than 0 and 2 centre it.
    const int x = m_LabelAlignment == 0   ? margin
                  : m_LabelAlignment == 2 ? GetWidth() - margin
                                          : GetWidth() / 2;
    DrawTitleText(frame, x + shift, y, m_LabelAlignment);
}

void CJButton::Draw(COffsetClippedProxyFrame& frame) {
    if (m_Look)
        m_Look->Draw(frame);
    else
        DrawPlainFace(frame);
    // Cleared after the face is drawn, so the flash shows in exactly one drawing.
    m_Flash = false;
    CJWindow::Draw(frame);
}

void CJRadioButton::Click() {
    // In a ring the checked member cannot be unchecked by clicking it, so a choice stays made.
    // Outside a ring the button works as a toggle.
    if (IsChecked() && IsInRing())
        return;
    PlayInterfaceSound(kButtonSwitchSound);
    SetChecked(!IsChecked());
    Fire();
}

bool CJRadioButton::Activate() {
    // Refuses a checked button even outside a ring, where a mouse click would uncheck it.
    if (IsChecked() || !IsEnabled())
        return false;
    Click();
    return true;
}

// Has no ring test, so clicking the checked member of a ring leaves the ring with none checked.
void CJToggleButton::Click() {
    PlayInterfaceSound(kButtonSwitchSound);
    SetChecked(!IsChecked());
    Fire();
}

CJCheckBox::CJCheckBox(CJWindow* parent) : CJButton(parent) {
    FitCheckBox();
}

// The bound byte is not owned and must outlive the box, because Click writes to it. It also gives
// the first checked state; SetChecked by itself does not write it.
CJCheckBox::CJCheckBox(CJWindow* parent, const DString& title, CJButton* ringPartner,
                       std::uint8_t* boundValue)
    : CJButton(parent, title, ringPartner), m_BoundValue(boundValue) {
    FitCheckBox();
    if (m_BoundValue)
        SetChecked(*m_BoundValue);
}

CJCheckBox::CJCheckBox(CJWindow* parent, const char* title, CJButton* ringPartner)
    : CJButton(parent, title, ringPartner) {
    FitCheckBox();
}

// Replaces the size that the CJButton constructor chose. Font height 12, line height 14 and a
// title 40 wide give a box of 14 and a control of 55 x 16.
void CJCheckBox::FitCheckBox() {
    SetOutlined(false);
    m_BoxSize = GetFont() ? static_cast<int>(GetFont()->GetHeight()) + 2 : 0;
    SetSize(m_BoxSize + TitleWidth(*this) + 1, std::max(LineHeight(*this) + 2, m_BoxSize));
}

int CJCheckBox::GetLabelWidth() {
    return TitleWidth(*this);
}

void CJCheckBox::SetTitle(const DString& title) {
    CJButton::SetTitle(title);
    FitCheckBox();
}

void CJCheckBox::Click() {
    if (IsChecked() && IsInRing())
        return;
    // The byte and the checked state both change before Fire, so the command or the parent sees
    // the new value in either place.
    const int checked = IsChecked() ? 0 : 1;
    if (m_BoundValue)
        *m_BoundValue = static_cast<std::uint8_t>(checked);
    SetChecked(checked);
    Fire();
}

void CJCheckBox::DrawBox(CFrameInterface& frame, int x, int y) {
    DrawBevel(GetFont(), frame, {x, y, x + m_BoxSize, y + m_BoxSize}, GetColour(2), GetColour(3),
              false, BevelSide::All, true);
}

void CJCheckBox::DrawBoxPressed(CFrameInterface& frame, int x, int y) {
    DrawBox(frame, x, y);
}

void CJCheckBox::DrawBoxHover(CFrameInterface& frame, int x, int y) {
    DrawBox(frame, x, y);
}

void CJCheckBox::DrawCheckMark(CFrameInterface& frame, int x, int y) {
    // For a box of 14 the diagonals run between 1 and 12, which keeps them off the edge pixels 0
    // and 13.
    const int far = m_BoxSize - 2;
    frame.DrawLine(x + 1, y + 1, x + far, y + far, GetColour(1));
    frame.DrawLine(x + far, y + 1, x + 1, y + far, GetColour(1));
}

void CJCheckBox::DrawLabel(CFrameInterface& frame) {
    DrawTitleText(frame, m_LabelOnLeft ? -1 : m_BoxSize, 1, 0);
}

void CJCheckBox::Draw(COffsetClippedProxyFrame& frame) {
    if (HasAnyArt()) {
        CJButton::Draw(frame);
        return;
    }
    {
        // The inner block ends the faded look before the base window draws.
        const FadedLook faded(!IsEnabled(), false);
        DrawLabel(frame);
        // With the label on the left the box ends at the right edge: a title 40 wide puts a box of
        // 14 at 41 to 55.
        const int x = m_LabelOnLeft ? TitleWidth(*this) + 1 : 0;
        // Tested first, so a checked box hides its mark while it is held down.
        if (IsPressed() && IsHover()) {
            DrawBoxPressed(frame, x, 0);
        } else if (IsChecked()) {
            DrawBoxPressed(frame, x, 0);
            DrawCheckMark(frame, x, 0);
        } else if (IsHover()) {
            DrawBoxHover(frame, x, 0);
        } else {
            DrawBox(frame, x, 0);
        }
    }
    CJWindow::Draw(frame);
}
