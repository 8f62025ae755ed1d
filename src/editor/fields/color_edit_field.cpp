/*
 * Edits a colour through number edits and a picker, both of which write to the same descriptor.
 * Typing goes from HandleEvent to StoreFromEdits; a choice in the picker lands in m_PickerColour,
 * and OnPickerChange stores it and refreshes the edits. The swatch keeps no colour of its own but
 * asks the descriptor whenever it is drawn. While Refresh fills the edits, m_Showing keeps their
 * notices from being stored as input.
 */
#include "editor/fields/color_edit_field.h"

#include "app/gui/color_picker.h"
#include "app/gui/command.h"
#include "app/gui/number_edit.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "foundation/containers/startup_objects.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/color_property.h"

namespace {

constexpr const char* kChannelSample = "255";
constexpr int kChannelMaximum = 255;
constexpr int kChannelStep = 1;
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;
// These numbers index both the labels and m_Edits. Alpha must stay last, because ChannelCount
// leaves it out by counting one channel fewer.
constexpr int kAlpha = 3;
constexpr int kOpaque = 255;

const CUnlocalizedString& ChannelLabel(int channel) {
    static const CUnlocalizedString labels[] = {
        {"R:", "Red", 0}, {"G:", "Green", 0}, {"B:", "Blue", 0}, {"A:", "Alpha", 0}};
    return labels[channel];
}

int ChannelOf(const ColorValue& colour, int channel) {
    switch (channel) {
    case kRed:
        return colour.GetRed();
    case kGreen:
        return colour.GetGreen();
    case kBlue:
        return colour.GetBlue();
    default:
        return colour.GetAlpha();
    }
}

}  // namespace

CColorSpotWindow::CColorSpotWindow(CJWindow* parent, const ColorProperty& descriptor,
                                   const void* object)
    : CJWindow(parent, "Color Spot"), m_Descriptor(descriptor), m_Object(object) {
    SetSize(kSize, kSize);
}

void CColorSpotWindow::Draw(COffsetClippedProxyFrame& frame) {
    // The fill comes first, so whatever the base class draws lies on top of the colour.
    frame.FillRect(MakeRectFromSize(IntPoint{GetWidth(), GetHeight()}),
                   m_Descriptor.GetValue(m_Object));
    CJWindow::Draw(frame);
}

bool CColorSpotWindow::OnMouseDown(int button, IntPoint point) {
    if (CJWindow::OnMouseDown(button, point))
        return true;
    if (button != MouseButton::Left)
        return false;
    // HandleEvent answers this notice by opening the picker.
    NotifyParent(NotifyCode::Activated);
    return true;
}

ColorEditField::ColorEditField(PropertyEditHost& host, void* object,
                               const ColorProperty& descriptor)
    : PropertyEditField(host, object, descriptor), m_Typed(descriptor) {}

ColorEditField::~ColorEditField() {
    // The picker holds a pointer to m_PickerColour and a command bound to this field, so it may
    // not outlive the field.
    if (CJWindow* picker = m_Picker.Get())
        picker->Destroy();
}

int ColorEditField::ChannelCount() const {
    return m_Typed.UsesAlpha() ? kChannelCount : kChannelCount - 1;
}

CColorPickerWindow* ColorEditField::GetPicker() const {
    return static_cast<CColorPickerWindow*>(m_Picker.Get());
}

void ColorEditField::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        AddToRow(*row, new CJStaticText(row, ChannelLabel(channel).Get()), Placement::RightOfPrev);
        auto* edit = new CJNumberEdit(row, "", kChannelSample);
        edit->SetRange(0, kChannelMaximum, kChannelStep);
        AddToRow(*row, edit, Placement::RightOfPrev);
        m_Edits[channel] = edit;
    }
    m_Swatch = new CColorSpotWindow(row, m_Typed, GetObject());
    AddToRow(*row, m_Swatch, Placement::RightOfPrev);
    SetEnabled(enabled);
    Refresh();
}

bool ColorEditField::HandleEvent(CJWindow* control, int code) {
    if (control == nullptr)
        return false;
    if (control == m_Swatch) {
        if (code == NotifyCode::Activated)
            OpenPicker();
        return true;
    }
    for (CJNumberEdit* edit : m_Edits) {
        if (edit != nullptr && control == edit) {
            // Without the flag, a Changed notice during Refresh would store a half-filled row.
            // Going from 10, 20, 30 to 200, 100, 50, the first edit alone would store 200, 20, 30.
            if (code == NotifyCode::Changed && !m_Showing)
                StoreFromEdits();
            return true;
        }
    }
    return false;
}

void ColorEditField::StoreFromEdits() {
    // Without alpha there is no fourth edit to read, and the colour is stored with alpha 255.
    const int alpha = m_Typed.UsesAlpha() ? m_Edits[kAlpha]->GetEdit()->GetTitleInt() : kOpaque;
    const ColorValue colour(m_Edits[kRed]->GetEdit()->GetTitleInt(),
                            m_Edits[kGreen]->GetEdit()->GetTitleInt(),
                            m_Edits[kBlue]->GetEdit()->GetTitleInt(), alpha);
    m_Typed.SetValue(GetObject(), colour);
    NotifyIfAsked();
}

void ColorEditField::OpenPicker() {
    // At most one picker is open per field; another click on the swatch gives the open one the
    // focus.
    if (CJWindow* open = m_Picker.Get()) {
        if (open->GetParent())
            open->GetParent()->SetFocusWindow(open);
        return;
    }
    CJWindow* row = GetGroupWindow();
    auto* picker = new CColorPickerWindow(row);
    // The working copy is loaded before the picker gets its address, so the picker starts from the
    // present colour.
    m_PickerColour = m_Typed.GetValue(GetObject());
    picker->SetTargetColor(&m_PickerColour);
    picker->SetChangeCommand(
        std::make_unique<CJMethodCommand>(this, &ColorEditField::OnPickerChange));
    row->OpenPopup(picker, Placement::Centred);
    m_Picker = picker;
}

void ColorEditField::OnPickerChange() {
    m_Typed.SetValue(GetObject(), m_PickerColour);
    // Reading back through the descriptor makes the edits show what a setter kept, which may
    // differ from the colour picked.
    Refresh();
    NotifyIfAsked();
}

void ColorEditField::SetEnabled(bool enabled) {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (m_Edits[channel])
            m_Edits[channel]->SetInputEnabled(enabled);
    }
}

void ColorEditField::Refresh() {
    const ColorValue& colour = m_Typed.GetValue(GetObject());
    m_Showing = true;
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (m_Edits[channel])
            m_Edits[channel]->GetEdit()->SetTitleInt(ChannelOf(colour, channel));
    }
    m_Showing = false;
}
