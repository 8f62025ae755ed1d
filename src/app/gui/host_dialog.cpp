/*
 * Lets a dialog stand in for another window, which it keeps hidden and puts back when it goes.
 * Host saves the window's rectangle and hides it; GiveBackHostedWindow, run from both Destroy and
 * the destructor, undoes that. The replacing and handing-over methods add the new window while
 * this one still has its parent, settle the hosted window and close last. Keys that the base class
 * leaves over move the focus or press the default or cancel button.
 */
#include "app/gui/host_dialog.h"

#include "app/gui/window_type_names.h"
#include "app/message_pump.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/normal_blit_type.h"

namespace {

constexpr const char* kPictureWindowTitle = WindowTypeName::PictureWindow;
constexpr int kPictureTextMarginUnits = 2;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;
// The code a window sends to ask for the default button without an Enter press.
constexpr std::uint32_t kKeyDefaultAction = 250;

bool ActivateIfSet(CJWindow* button) {
    if (!button)
        return false;
    button->Activate();
    // The key counts as handled once a button is set, whatever Activate answers.
    return true;
}

}  // namespace

CJHostDialog::CJHostDialog(CJWindow* parent) : CJDialog(parent) {
    Construct();
}

CJHostDialog::CJHostDialog(CJWindow* parent, const DString& title) : CJDialog(parent, title) {
    Construct();
}

CJHostDialog::CJHostDialog(CJWindow* parent, const char* title) : CJDialog(parent, title) {
    Construct();
}

void CJHostDialog::Construct() {
    SetDraggable(false);
}

CJHostDialog::~CJHostDialog() {
    GiveBackHostedWindow();
}

void CJHostDialog::Destroy() {
    // Destroying takes the dialog out of the tree, and the hosted window returns to the place
    // the dialog leaves.
    GiveBackHostedWindow();
    CJDialog::Destroy();
}

void CJHostDialog::GiveBackHostedWindow() {
    CJWindow* hosted = m_Hosted.Get();
    if (!hosted)
        return;
    // Cleared first, so the destructor finds nothing left to give back after Destroy has run.
    m_Hosted = nullptr;
    CJWindow* parent = GetParent();
    if (!parent) {
        hosted->Destroy();
        return;
    }
    parent->AddChildOnTop(hosted, Placement::None, nullptr, kDefaultGap, kDefaultGap, 0);
    // The rectangle is set after the adding, so the saved place has the last word.
    hosted->SetRect(m_SavedRect);
    hosted->Show(true, false);
}

void CJHostDialog::DestroyHostedWindow() {
    CJWindow* hosted = m_Hosted.Get();
    m_Hosted = nullptr;
    if (hosted)
        hosted->Destroy();
}

void CJHostDialog::Host(CJWindow* window) {
    // Hosting the same window again must stop here, since the next step would destroy it.
    if (window == m_Hosted.Get() || window == this)
        return;
    DestroyHostedWindow();
    m_Hosted = window;
    if (!window)
        return;
    m_SavedRect = *window->GetRect();
    window->Show(false, false);
}

void CJHostDialog::OnClosing() {
    CJWindow* hosted = m_Hosted.Get();
    if (!hosted)
        return;
    // The hosted window may be a host itself; its own OnClosing then ends what it hosts before it
    // is destroyed.
    hosted->OnClosing();
    DestroyHostedWindow();
}

void CJHostDialog::CloseWithHostedWindow() {
    // Ends the hosted window first, leaving nothing for the closing dialog to give back.
    OnClosing();
    Close();
}

void CJHostDialog::AddBesideThis(CJWindow* window, bool centre) {
    if (CJWindow* parent = GetParent(); parent && window) {
        parent->AddChildOnTop(window, centre ? Placement::Centred : Placement::None, nullptr,
                              kDefaultGap, kDefaultGap, 0);
    }
}

void CJHostDialog::PassHostedWindowTo(CJHostDialog* dialog) {
    CJWindow* hosted = m_Hosted.Get();
    // Let go before passing the window on, or this dialog would later put it back as well.
    m_Hosted = nullptr;
    if (dialog)
        dialog->Host(hosted);
    else if (hosted)
        hosted->Destroy();
}

void CJHostDialog::ReplaceWith(CJWindow* window, bool centre) {
    AddBesideThis(window, centre);
    DestroyHostedWindow();
    RequestClose();
}

void CJHostDialog::ReplaceWithAtOnce(CJWindow* window, bool centre) {
    AddBesideThis(window, centre);
    DestroyHostedWindow();
    Close();
}

void CJHostDialog::HandOverTo(CJHostDialog* dialog, bool centre) {
    AddBesideThis(dialog, centre);
    PassHostedWindowTo(dialog);
    RequestClose();
}

void CJHostDialog::HandOverToAtOnce(CJHostDialog* dialog, bool centre) {
    AddBesideThis(dialog, centre);
    PassHostedWindowTo(dialog);
    Close();
}

// Takes this dialog out of the tree and makes it the hosted window of the new one, so it returns
// with its old rectangle when the new dialog goes.
void CJHostDialog::OpenSubDialog(CJHostDialog* dialog, bool centre) {
    CJWindow* parent = GetParent();
    if (!dialog || dialog == this || !parent)
        return;
    dialog->SetModal(IsModal());
    parent->RemoveChild(this);
    parent->AddChildOnTop(dialog, centre ? Placement::Centred : Placement::None, nullptr,
                          kDefaultGap, kDefaultGap, 0);
    dialog->Host(this);
}

bool CJHostDialog::OnKeyDown(std::uint32_t key) {
    if (CJDialog::OnKeyDown(key))
        return true;
    switch (key) {
    case kEngineKeyUp:
    case kEngineKeyLeft:
        return FocusPrevChild();
    case kEngineKeyDown:
    case kEngineKeyRight:
        return FocusNextChild();
    // The focused control gets Enter first, and the default button only if it declines. Without
    // children the key is not handled, even with a default button set.
    case kKeyEnter: {
        CJWindow* focused = GetFirstChild();
        if (!focused)
            return false;
        if (focused->Activate())
            return true;
        return ActivateIfSet(m_DefaultButton.Get());
    }
    case kKeyEscape:
        return ActivateIfSet(m_CancelButton.Get());
    case kKeyDefaultAction:
        return ActivateIfSet(m_DefaultButton.Get());
    default:
        return false;
    }
}

void CJPlainHostDialog::Draw(COffsetClippedProxyFrame& frame) {
    CJWindow::Draw(frame);
}

CJPictureWindow::CJPictureWindow(CJWindow* parent, CFrame* frame, int x, int y)
    : CJHostDialog(parent, kPictureWindowTitle), m_Frame(frame), m_X(x), m_Y(y) {
    if (frame)
        SetSize(static_cast<int>(frame->GetWidth()), static_cast<int>(frame->GetHeight()));
    else
        SetSize(0, 0);
    SetTextMargin(kPictureTextMarginUnits);
}

void CJPictureWindow::SetFrame(CFrame* frame, int x, int y) {
    m_Frame = frame;
    m_X = x;
    m_Y = y;
}

void CJPictureWindow::Draw(COffsetClippedProxyFrame& frame) {
    if (m_Frame)
        frame.BlitAt(*m_Frame, m_X, m_Y, DefaultBlitType);
    CJWindow::Draw(frame);
}

bool CJPictureWindow::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                                  CSequence*& cursor) {
    // Skips the handling in CJDialog, so its moving and resizing do not apply to the picture.
    return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
}
