/*
 * Joins a numeric text edit and two arrow buttons into one control whose value lives only as the
 * edit's text. Arrow notices arrive in OnChildCommand and end in Step, which reads the text, adds
 * the delta, clamps, writes the text back and calls Changed. Keys and the wheel click the arrows
 * and so take the same path, while a right-button drag calls Step directly. Text typed into the
 * edit skips Step and reaches Changed through the edit's own notice. Construct must run before the
 * other methods are used, since several of them use m_Edit unchecked.
 */
#include "app/gui/number_edit.h"

#include "app/gui/button.h"
#include "app/gui/text_edit.h"
#include "shapes/fonts/font.h"

namespace {

constexpr const char* kDefaultSample = "19999";
// Engine codes of the arrow keys.
constexpr std::uint32_t kKeyUp = 6;
constexpr std::uint32_t kKeyDown = 10;
// Cursor table entry of a vertical drag.
constexpr int kVerticalDragCursor = 10;
// The edit is a little wider than its sample.
constexpr int kSamplePadding = 4;
constexpr const char16_t kUpArrow[] = u"\u25B2";
constexpr const char16_t kDownArrow[] = u"\u25BC";
// Drag events carry the held buttons as a bit mask, so the button number is turned into its bit.
constexpr std::uint32_t kRightButtonBit = 1u << MouseButton::Right;

// The arrows are no tab stops, so tabbing does not halt at them inside the control.
CJButton* MakeArrowButton(CJWindow* parent, const char16_t* arrow, int width, int height) {
    auto* button = new CJButton(parent, DString(arrow));
    button->SetTabStop(false);
    button->SetOutlined(false);
    button->SetRepeatWhileHeld(true);
    button->SetSize(width, height);
    return button;
}

}  // namespace

CJNumberEdit::CJNumberEdit(CJWindow* parent) : CJWindow(parent) {
    Construct(kDefaultSample);
}

CJNumberEdit::CJNumberEdit(CJWindow* parent, const char* title, const char* sample)
    : CJWindow(parent) {
    Construct(sample);
    // The title can be set only after Construct: SetTitle passes it to the edit and drops it while
    // there is none.
    SetTitle(DString(title));
}

CJNumberEdit::CJNumberEdit(CJWindow* parent, const DString& title, const char* sample)
    : CJWindow(parent) {
    Construct(sample);
    SetTitle(title);
}

void CJNumberEdit::Construct(const char* sample) {
    SetTabStop(true);
    SetOutlined(true);
    m_Edit = new CJTextEdit(this);
    m_Edit->SetTabStop(false);
    m_Edit->SetOutlined(false);
    m_Edit->SetNumericOnly(true);
    if (CFont* font = GetFont())
        m_Edit->SetWidth(static_cast<int>(font->GetTextWidthA(sample ? sample : "")) +
                         kSamplePadding);
    // The window is exactly the edit and its buttons: growing by the border margin on every
    // add would leave an empty outlined strip below and beside them.
    AddChild(m_Edit, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    // With the border margin left out, the window takes just the edit's size here, before the
    // buttons extend it.
    GrowToFitChild(m_Edit, 0);

    const int height = m_Edit->GetHeight();
    const int width = 3 * height / 4;
    // Rounding up lets the two stacked arrows cover the full height of the edit. An edit 20 high
    // gets arrows 15 wide and 11 high, 22 together; one 21 high also gets 11, again 22.
    const int buttonHeight = (height + 2) / 2;
    m_Up = MakeArrowButton(this, kUpArrow, width, buttonHeight);
    AddChild(m_Up, Placement::RightOfPrev, nullptr, 0, 0, PlaceFlag::PixelGaps | PlaceFlag::NoGrow);
    m_Down = MakeArrowButton(this, kDownArrow, width, buttonHeight);
    // Placed relative to the previous child, so it must be added straight after the up arrow.
    AddChild(m_Down, Placement::BelowPrev, nullptr, 0, 0, PlaceFlag::PixelGaps | PlaceFlag::NoGrow);
    GrowToFitChild(m_Up, 0);
    GrowToFitChild(m_Down, 0);

    // Both limits at 0 mean that HasRange is false and Step does not clamp until a caller sets a
    // range.
    SetRange(0.0f, 0.0f, m_Step);
    SetFocusWindow(m_Edit);
}

void CJNumberEdit::SetRange(int minimum, int maximum, int step) {
    SetRange(static_cast<float>(minimum), static_cast<float>(maximum), static_cast<float>(step));
}

void CJNumberEdit::SetRange(float minimum, float maximum, float step) {
    m_Minimum = minimum;
    m_Maximum = maximum;
    m_Step = step;
    m_Edit->SetRange(minimum, maximum);
}

void CJNumberEdit::SetToolTip(const DString& text, int option) {
    m_ToolTip = text;
    m_ToolTipOption = option;
}

float CJNumberEdit::GetValue() const {
    return m_Edit->GetTitleFloat();
}

void CJNumberEdit::Changed() {
    if (m_Action)
        m_Action->Run();
    NotifyParent(NotifyCode::Changed);
}

// In a range of 0 to 10, a delta of 3 on 9 gives 12, which sounds the refusal and is set to 10.
// Changed runs even when the clamped value equals the old one.
void CJNumberEdit::Step(float delta) {
    float value = GetValue() + delta;
    if (HasRange() && value < m_Minimum) {
        PlayInterfaceSound(kRefusedInputSound);
        value = m_Minimum;
    } else if (HasRange() && value > m_Maximum) {
        PlayInterfaceSound(kRefusedInputSound);
        value = m_Maximum;
    }
    m_Edit->SetTitleFloat(value);
    Changed();
}

void CJNumberEdit::OnChildCommand(CJWindow* child, int code) {
    if (child == m_Edit) {
        // A change runs the command as well as telling the parent; other codes from the edit are
        // only passed on.
        if (code == NotifyCode::Changed)
            Changed();
        else
            NotifyParent(code);
    } else if (child == m_Up) {
        StepUp();
    } else if (child == m_Down) {
        StepDown();
    } else {
        CJWindow::OnChildCommand(child, code);
    }
}

bool CJNumberEdit::OnKeyDown(std::uint32_t key) {
    if (key == kKeyUp) {
        m_Up->Click();
        return true;
    }
    if (key == kKeyDown) {
        m_Down->Click();
        return true;
    }
    return CJWindow::OnKeyDown(key);
}

// One call makes one click, however large steps is.
bool CJNumberEdit::OnMouseWheel(int steps, IntPoint /*point*/) {
    (steps > 0 ? m_Up : m_Down)->Click();
    return true;
}

bool CJNumberEdit::OnMouseUp(int button, IntPoint point) {
    return CJWindow::OnMouseUp(button, point);
}

bool CJNumberEdit::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                               CSequence*& cursor) {
    if (!(buttons & kRightButtonBit))
        return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    cursor = GetGuiCursor(kVerticalDragCursor);
    // Screen y grows downwards, hence the minus sign: moving up 3 pixels with a step of 0.5 adds
    // 1.5. Sideways movement changes nothing but is still consumed.
    if (movement.y != 0)
        Step(static_cast<float>(-movement.y) * m_Step);
    return true;
}

// The requested child is ignored, so neither arrow can take the focus from the edit.
void CJNumberEdit::SetFocusWindow(CJWindow* /*child*/) {
    if (m_Edit)
        CJWindow::SetFocusWindow(m_Edit);
}

void CJNumberEdit::SetTitle(const DString& title) {
    if (m_Edit)
        m_Edit->SetTitle(title);
}

const char* CJNumberEdit::GetTitleText() const {
    return m_Edit ? m_Edit->GetTitleText() : CJWindow::GetTitleText();
}

DString& CJNumberEdit::GetTitle() {
    return m_Edit ? m_Edit->GetTitle() : CJWindow::GetTitle();
}

bool CJNumberEdit::ShowToolTip(IntPoint point) {
    if (m_ToolTip.IsEmpty())
        return CJWindow::ShowToolTip(point);
    ShowToolTipAt(m_ToolTipOption != 0, m_ToolTip, -1, -1);
    return true;
}
