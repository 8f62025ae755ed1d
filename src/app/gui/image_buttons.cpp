/*
 * Draws check boxes and buttons from frames lent by the caller and sizes each control to fit them.
 * In the check box, storing a box frame runs FitToFrames, which measures the five box parts
 * together, and the drawing overrides later blit a part or hand the call to CJCheckBox. The image
 * button keeps its frames in an array indexed by State; Draw asks CurrentState for the state,
 * records a change through SetState and places the picture through DrawFrame. Both controls end in
 * BlitMasked, and a null frame pointer measures as zero.
 */
#include "app/gui/image_buttons.h"

#include <algorithm>

#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/blit_type_list.h"

namespace {

// Frames keep their transparent pixels.
void BlitMasked(CFrameInterface& target, const CFrame& frame, int x, int y) {
    // If no blit type is found under this name the frame is left out, not drawn opaque.
    if (const CBlitType* mask = FindBlitType(kDefaultBlitTypeName))
        target.BlitAt(frame, x, y, *mask);
}

int Width(const CFrame* frame) {
    return frame ? static_cast<int>(frame->GetWidth()) : 0;
}

int Height(const CFrame* frame) {
    return frame ? static_cast<int>(frame->GetHeight()) : 0;
}

}  // namespace

// --- Image check box ------------------------------------------------------------------------

CJImageCheckBox::CJImageCheckBox(CJWindow* parent) : CJCheckBox(parent) {}

CJImageCheckBox::CJImageCheckBox(CJWindow* parent, const DString& title, CJButton* ringPartner)
    : CJCheckBox(parent, title, ringPartner) {}

bool CJImageCheckBox::HasBoxFrames() const {
    return m_BoxPressed || m_BoxHover || m_BoxDisabled || m_BoxNormal || m_CheckMark;
}

void CJImageCheckBox::SetTitle(const DString& title) {
    CJCheckBox::SetTitle(title);
    // The title changes the label width, so the size is worked out again. Without a box frame
    // FitToFrames would give box size 0 and height 0.
    if (HasBoxFrames())
        FitToFrames();
}

// Box frames of 12 x 12 and 14 x 13 with a label 60 wide give box 14 and a control of 75 x 13. The
// two backgrounds are not measured.
void CJImageCheckBox::FitToFrames() {
    int box = 0;
    int height = 0;
    for (const CFrame* frame :
         {m_BoxPressed, m_BoxHover, m_BoxDisabled, m_BoxNormal, m_CheckMark}) {
        box = std::max(box, Width(frame));
        height = std::max(height, Height(frame));
    }
    SetBoxSize(box);
    SetSize(GetLabelWidth() + box + 1, height);
}

void CJImageCheckBox::SetBoxPart(CFrame*& part, CFrame* frame) {
    part = frame;
    FitToFrames();
}

void CJImageCheckBox::SetBoxPressedFrame(CFrame* frame) {
    SetBoxPart(m_BoxPressed, frame);
}

void CJImageCheckBox::SetBoxHoverFrame(CFrame* frame) {
    SetBoxPart(m_BoxHover, frame);
}

void CJImageCheckBox::SetBoxDisabledFrame(CFrame* frame) {
    SetBoxPart(m_BoxDisabled, frame);
}

void CJImageCheckBox::SetBoxFrame(CFrame* frame) {
    SetBoxPart(m_BoxNormal, frame);
}

void CJImageCheckBox::SetCheckMarkFrame(CFrame* frame) {
    SetBoxPart(m_CheckMark, frame);
}

void CJImageCheckBox::DrawBoxPressed(CFrameInterface& frame, int x, int y) {
    if (m_BoxPressed)
        BlitMasked(frame, *m_BoxPressed, x, y);
    else
        CJCheckBox::DrawBoxPressed(frame, x, y);
}

void CJImageCheckBox::DrawBoxHover(CFrameInterface& frame, int x, int y) {
    if (m_BoxHover)
        BlitMasked(frame, *m_BoxHover, x, y);
    else
        CJCheckBox::DrawBoxHover(frame, x, y);
}

void CJImageCheckBox::DrawBox(CFrameInterface& frame, int x, int y) {
    // A disabled box without its own frame shows the normal frame, and only without that too the
    // plain box.
    CFrame* box = !IsEnabled() && m_BoxDisabled ? m_BoxDisabled : m_BoxNormal;
    if (box)
        BlitMasked(frame, *box, x, y);
    else
        CJCheckBox::DrawBox(frame, x, y);
}

void CJImageCheckBox::DrawCheckMark(CFrameInterface& frame, int x, int y) {
    if (m_CheckMark)
        BlitMasked(frame, *m_CheckMark, x, y);
    else
        CJCheckBox::DrawCheckMark(frame, x, y);
}

void CJImageCheckBox::DrawLabel(CFrameInterface& frame) {
    CFrame* background = IsChecked() && m_CheckedBackground ? m_CheckedBackground : m_Background;
    if (background)
        BlitMasked(frame, *background, 0, 0);
    CJCheckBox::DrawLabel(frame);
}

// --- Image button ---------------------------------------------------------------------------

CJImageButton::CJImageButton(CJWindow* parent) : CJButton(parent) {
    Construct();
}

CJImageButton::CJImageButton(CJWindow* parent, const DString& title, CJButton* ringPartner)
    : CJButton(parent, title, ringPartner) {
    Construct();
}

void CJImageButton::Construct() {
    SetSize(0, 0);
    m_State = Normal;
}

void CJImageButton::FitToFrames() {
    int width = 0;
    int height = 0;
    for (const CFrame* frame : m_Frames) {
        width = std::max(width, Width(frame));
        height = std::max(height, Height(frame));
    }
    SetSize(width, height);
    // Written directly, so an override of SetState does not hear of it; the next Draw works out
    // the real state.
    m_State = Normal;
}

void CJImageButton::SetStateFrame(State state, CFrame* frame) {
    m_Frames[state] = frame;
    FitToFrames();
}

// The order decides: disabled beats a flash, and a flash beats hover and checked. Asking uses the
// flash up, so call this once per drawing. A button held down with the pointer off it shows Normal
// unless it is checked.
CJImageButton::State CJImageButton::CurrentState() {
    if (!IsEnabled())
        return Disabled;
    if (IsFlashing()) {
        ClearFlash();
        return Down;
    }
    if (IsHover())
        return IsPressed() || IsChecked() ? Down : Hover;
    return IsChecked() ? Down : Normal;
}

void CJImageButton::DrawFrame(CFrameInterface& frame, const CFrame& picture, int x, int y) {
    BlitMasked(frame, picture, x, y);
}

void CJImageButton::Draw(COffsetClippedProxyFrame& frame) {
    const bool anyFrame =
        std::any_of(m_Frames.begin(), m_Frames.end(), [](const CFrame* f) { return f != nullptr; });
    if (!anyFrame) {
        CJButton::Draw(frame);
        return;
    }
    if (const State state = CurrentState(); state != m_State)
        SetState(state);
    const CFrame* picture = m_Frames[m_State] ? m_Frames[m_State] : m_Frames[Normal];
    if (picture) {
        // Centred by the frame's rectangle, whose origin may lie inside it.
        const IRect bounds = picture->GetRect();
        // For a button 40 wide and a frame from -5 to 15, x is (40 - 20) / 2 + 5 = 15, so the
        // picture's left edge lands at 10.
        DrawFrame(frame, *picture, (GetWidth() - bounds.Width()) / 2 - bounds.left,
                  (GetHeight() - bounds.Height()) / 2 - bounds.top);
    }
    // CJButton::Draw is passed over here, as it would paint the plain face over the picture.
    CJWindow::Draw(frame);
}
