/*
 * Shows a yes/no value as a check box and writes each click straight back through the descriptor,
 * whose reading then decides what the box shows.
 */
#include "editor/fields/bool_edit_field.h"

#include "app/gui/button.h"
#include "objects/properties/bool_property.h"

template <typename D>
BoolEditField<D>::BoolEditField(PropertyEditHost& host, void* object, const D& descriptor)
    : PropertyEditField(host, object, descriptor), m_Typed(descriptor) {}

template <typename D>
bool BoolEditField<D>::Value() const {
    // Any nonzero reading counts as set, so 4 ticks the box just as 1 does.
    return m_Typed.GetValue(GetObject()) != 0;
}

template <typename D>
void BoolEditField<D>::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    m_Box = new CJCheckBox(row, "");
    m_Box->SetChecked(Value() ? 1 : 0);
    AddToRow(*row, m_Box, Placement::RightCentredPrev);
    SetEnabled(enabled);
}

template <typename D>
bool BoolEditField<D>::HandleEvent(CJWindow* control, int code) {
    if (control == nullptr || control != m_Box || code != NotifyCode::Activated)
        return false;
    const bool checked = m_Box->IsChecked() != 0;
    m_Typed.SetValue(GetObject(), checked ? 1 : 0);
    // If a setter keeps 0 after a tick, Value() is false while checked is true, so the box is
    // cleared again.
    if (Value() != checked) {
        m_Box->SetChecked(Value() ? 1 : 0);
        NotifyChanged();
    }
    return true;
}

template <typename D>
void BoolEditField<D>::SetEnabled(bool enabled) {
    if (m_Box)
        m_Box->SetInputEnabled(enabled);
    if (GetLabelControl())
        GetLabelControl()->SetInputEnabled(enabled);
}

template <typename D>
void BoolEditField<D>::Refresh() {
    if (m_Box)
        m_Box->SetChecked(Value() ? 1 : 0);
}

// The template bodies live in this source file, so a further descriptor type needs its own
// instantiation here or it will not link.
template class BoolEditField<BoolProperty>;
template class BoolEditField<BitFlagProperty>;
