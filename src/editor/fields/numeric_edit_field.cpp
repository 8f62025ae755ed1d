/*
 * Ties a number edit, and check boxes where the descriptor names values, to one number of an
 * object. Create lays out the controls, then Refresh fills them from the object. HandleEvent
 * passes user input to a handler that stores the value through the descriptor, makes edit and
 * boxes agree, and notifies. The field's own writes into the edit are bracketed by m_Showing, so
 * that HandleEvent does not store them as if they were typed.
 */
#include "editor/fields/numeric_edit_field.h"

#include <cinttypes>
#include <type_traits>

#include "app/gui/button.h"
#include "app/gui/number_edit.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "objects/properties/float_property.h"
#include "objects/properties/numeric_property.h"

namespace {

// Sizes the number edit.
constexpr const char* kNumberSample = "10000";
// The increment of a range set through the field.
constexpr float kRangeStep = 0.1f;

// The format follows the type the converter yields, which need not be the stored type. Floating
// values go through %g, so 2.0 shows as "2" and 0.5 as "0.5".
template <typename V>
DString NumberText(V value) {
    DString text;
    if constexpr (std::is_same_v<V, uint32_t>)
        text.Format("%" PRIu32, value);  // values above 2^31 keep their unsigned magnitude
    else if constexpr (std::is_same_v<V, int32_t>)
        text.Format("%" PRId32, value);
    else if constexpr (std::is_same_v<V, int64_t>)
        text.Format("%" PRId64, value);
    else
        text.Format("%g", static_cast<double>(value));
    return text;
}

}  // namespace

// The descriptor is kept by reference and has to outlive the field.
template <typename D>
NumericEditField<D>::NumericEditField(PropertyEditHost& host, void* object, const D& descriptor)
    : PropertyEditField(host, object, descriptor), m_Typed(descriptor) {}

template <typename D>
bool NumericEditField<D>::HasNames() const {
    // A list of names without entries counts as no names. Code that dereferences GetNamedValues
    // relies on this test, made directly or by way of the boxes.
    return m_Typed.GetNamedValues() != nullptr && m_Typed.GetNamedValues()->GetCount() > 0;
}

template <typename D>
void NumericEditField<D>::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    const bool hasUnits = !m_Typed.GetUnits().IsEmpty();
    if (!HasNames()) {
        CreateNumberEdit(*row);
        if (hasUnits) {
            m_UnitsText = new CJStaticText(row, m_Typed.GetUnits());
            AddToRow(*row, m_UnitsText, Placement::RightOfPrev);
        }
    } else if (hasUnits) {
        CreateBoxes(*row, false);
    } else {
        CreateBoxes(*row, true);
    }
    // Both calls work on the controls made above. Refresh dereferences m_Edit, which each of the
    // three layouts creates.
    SetEnabled(enabled);
    Refresh();
}

template <typename D>
void NumericEditField<D>::CreateNumberEdit(CJWindow& row) {
    m_Edit = new CJNumberEdit(&row, "", kNumberSample);
    // A converter may turn the range round (a 1-based index of the whole unsigned range ends
    // at 0): the edit then takes any number rather than none.
    const auto shownMinimum = static_cast<float>(m_Typed.GetShownMinimum());
    const auto shownMaximum = static_cast<float>(m_Typed.GetShownMaximum());
    if (m_Typed.HasRange() && shownMinimum <= shownMaximum)
        m_Edit->SetRange(shownMinimum, shownMaximum, m_Typed.GetStep());
    else
        m_Edit->SetRange(0.0f, 0.0f, m_Typed.GetStep());
    AddToRow(row, m_Edit, Placement::RightOfPrev);
}

// Without units the other-value box and the number come first, with units the names do, so
// that the units read as the label of the number.
template <typename D>
void NumericEditField<D>::CreateBoxes(CJWindow& row, bool otherFirst) {
    const auto& names = *m_Typed.GetNamedValues();
    // The first box made gets a null ring and becomes the one passed to every later box, whether
    // it is the other-value box or a named one.
    CJButton* ring = nullptr;
    auto addOther = [&] {
        m_OtherBox = new CJCheckBox(&row, m_Typed.GetUnits(), ring);
        ring = ring ? ring : m_OtherBox;
        AddToRow(row, m_OtherBox, Placement::RightCentredPrev);
        CreateNumberEdit(row);
    };
    if (otherFirst)
        addOther();
    for (uint32_t i = 0; i < names.GetCount(); ++i) {
        auto* box = new CJCheckBox(&row, names.GetName(i), ring);
        ring = ring ? ring : box;
        AddToRow(row, box, Placement::RightCentredPrev);
        // Position i here must stay index i of the named values: Refresh and OnNamedClicked use
        // one index for both.
        m_NamedBoxes.push_back(box);
    }
    if (!otherFirst)
        addOther();
}

template <typename D>
void NumericEditField<D>::SetEnabled(bool enabled) {
    // Which controls exist depends on the layout Create chose, hence the null tests.
    if (m_Edit)
        m_Edit->SetInputEnabled(enabled);
    if (m_OtherBox)
        m_OtherBox->SetInputEnabled(enabled);
    for (CJCheckBox* box : m_NamedBoxes)
        box->SetInputEnabled(enabled);
    if (m_UnitsText)
        m_UnitsText->SetInputEnabled(enabled);
}

// The limits go to the edit as given, in shown units and past the converter. Before Create there
// is no edit and the call does nothing.
template <typename D>
void NumericEditField<D>::SetRange(float minimum, float maximum) {
    if (m_Edit)
        m_Edit->SetRange(minimum, maximum, kRangeStep);
}

template <typename D>
void NumericEditField<D>::ShowNumber(Value stored) {
    m_Showing = true;
    // Stored values are converted for display: with a converter for a 1-based index, a stored 4
    // shows as 5.
    m_Edit->SetTitle(NumberText(m_Typed.GetConverter().ToUnits(stored)));
    m_Showing = false;
}

template <typename D>
void NumericEditField<D>::CheckOnly(CJCheckBox* checked) {
    if (m_OtherBox)
        m_OtherBox->SetChecked(m_OtherBox == checked ? 1 : 0);
    for (CJCheckBox* box : m_NamedBoxes)
        box->SetChecked(box == checked ? 1 : 0);
}

template <typename D>
void NumericEditField<D>::Refresh() {
    const Value value = m_Typed.GetValue(GetObject());
    if (HasNames()) {
        const int named = m_Typed.GetNamedValues()->IndexOfValue(value);
        if (named >= 0) {
            CheckOnly(m_NamedBoxes[static_cast<uint32_t>(named)]);
            m_Showing = true;
            // Without the flag, a change reported for this emptying would reach OnEditChanged,
            // which would hand the empty text to the descriptor and move the check to the
            // other-value box.
            m_Edit->SetTitle(DString());
            m_Showing = false;
            return;
        }
        CheckOnly(m_OtherBox);
    }
    ShowNumber(value);
}

template <typename D>
bool NumericEditField<D>::HandleEvent(CJWindow* control, int code) {
    // Controls the layout left out are null members, so a null control would match one of them
    // below.
    if (control == nullptr)
        return false;
    if (control == m_Edit) {
        if (code == NotifyCode::Changed && !m_Showing)
            OnEditChanged();
        // Any event of an own control counts as handled, even when its code leads to no action.
        return true;
    }
    if (control == m_OtherBox) {
        if (code == NotifyCode::Activated)
            OnOtherValueClicked();
        return true;
    }
    for (uint32_t i = 0; i < m_NamedBoxes.size(); ++i) {
        if (control == m_NamedBoxes[i]) {
            if (code == NotifyCode::Activated)
                OnNamedClicked(i);
            return true;
        }
    }
    return false;
}

template <typename D>
void NumericEditField<D>::OnEditChanged() {
    m_Typed.SetValueFromEditText(GetObject(), m_Edit->GetTitleText());
    // Typing always selects the other-value box, even for a number that has a name; the next
    // Refresh checks the named box instead.
    if (m_OtherBox)
        CheckOnly(m_OtherBox);
    // Floats tell the window of every typed change; the other numbers only when asked.
    if constexpr (std::is_same_v<D, FloatProperty>)
        NotifyChanged();
    else
        NotifyIfAsked();
}

template <typename D>
void NumericEditField<D>::OnOtherValueClicked() {
    const Value fallback = m_Typed.GetDefault();
    m_Typed.SetValue(GetObject(), fallback);
    CheckOnly(m_OtherBox);
    if (m_Typed.GetNamedValues()->IndexOfValue(fallback) >= 0) {
        // A named default would leave the number empty: start from the shown minimum instead.
        ShowNumber(m_Typed.GetMinimum());
        // ShowNumber wrote under m_Showing, so nothing has been stored yet. With a named default
        // of -1 and a minimum of 0, the object first gets -1, the edit shows 0, and this line
        // stores that 0.
        m_Typed.SetValueFromEditText(GetObject(), m_Edit->GetTitleText());
    } else {
        ShowNumber(fallback);
    }
    NotifyIfAsked();
}

template <typename D>
void NumericEditField<D>::OnNamedClicked(uint32_t nameIndex) {
    m_Showing = true;
    m_Edit->SetTitle(DString());
    m_Showing = false;
    // The value comes from the list in stored form, so no unit conversion applies.
    m_Typed.SetValue(GetObject(), m_Typed.GetNamedValues()->GetValue(nameIndex));
    CheckOnly(m_NamedBoxes[nameIndex]);
    NotifyIfAsked();
}

// The member bodies are visible only in this source file, so a further descriptor type needs its
// own line here or its users will not link.
template class NumericEditField<IntProperty>;
template class NumericEditField<LongProperty>;
template class NumericEditField<EnumProperty>;
template class NumericEditField<DoubleProperty>;
template class NumericEditField<Int64Property>;
template class NumericEditField<FloatProperty>;
