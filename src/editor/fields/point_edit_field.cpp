/*
 * Edits an x and y pair through two number edits, for float and for whole-number points. Create
 * makes the edits and lets Refresh fill them from the descriptor; a change in either makes
 * HandleEvent read both and store the point as a whole. Refresh holds m_Showing set while it
 * writes, so that its own writes are not taken for typing.
 */
#include "editor/fields/point_edit_field.h"

#include <type_traits>

#include "app/gui/number_edit.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "objects/properties/point_property.h"

namespace {

constexpr const char* kCoordinateSample = "10000";

}  // namespace

template <typename D>
PointEditField<D>::PointEditField(PropertyEditHost& host, void* object, const D& descriptor)
    : PropertyEditField(host, object, descriptor), m_Typed(descriptor) {}

template <typename D>
void PointEditField<D>::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    AddToRow(*row, new CJStaticText(row, "X:"), Placement::RightOfPrev);
    m_X = new CJNumberEdit(row, "", kCoordinateSample);
    AddToRow(*row, m_X, Placement::RightOfPrev);
    AddToRow(*row, new CJStaticText(row, "Y:"), Placement::RightOfPrev);
    m_Y = new CJNumberEdit(row, "", kCoordinateSample);
    AddToRow(*row, m_Y, Placement::RightOfPrev);
    SetEnabled(enabled);
    // The edits are made with an empty text, and Refresh does nothing before they exist, so it is
    // called last.
    Refresh();
}

template <typename D>
bool PointEditField<D>::HandleEvent(CJWindow* control, int code) {
    if (control == nullptr || (control != m_X && control != m_Y))
        return false;
    // Refresh writes x before y. Without m_Showing, a notification from the first write would
    // store the new x with the old y: going from (1, 2) to (5, 6) would store (5, 2).
    if (code != NotifyCode::Changed || m_Showing)
        return true;
    typename D::Point point{};
    if constexpr (std::is_same_v<typename D::Coordinate, float>) {
        point.x = m_X->GetEdit()->GetTitleFloat();
        point.y = m_Y->GetEdit()->GetTitleFloat();
    } else {
        point.x = m_X->GetEdit()->GetTitleInt();
        point.y = m_Y->GetEdit()->GetTitleInt();
    }
    m_Typed.SetValue(GetObject(), point);
    NotifyIfAsked();
    return true;
}

template <typename D>
void PointEditField<D>::SetEnabled(bool enabled) {
    if (m_X)
        m_X->SetInputEnabled(enabled);
    if (m_Y)
        m_Y->SetInputEnabled(enabled);
}

template <typename D>
void PointEditField<D>::Refresh() {
    if (!m_X)
        return;
    const auto& point = m_Typed.GetValue(GetObject());
    m_Showing = true;
    if constexpr (std::is_same_v<typename D::Coordinate, float>) {
        m_X->GetEdit()->SetTitleFloat(point.x);
        m_Y->GetEdit()->SetTitleFloat(point.y);
    } else {
        m_X->GetEdit()->SetTitleInt(point.x);
        m_Y->GetEdit()->SetTitleInt(point.y);
    }
    m_Showing = false;
}

// The template's members are defined in this file, so a further point descriptor type needs its
// own line here to link.
template class PointEditField<FloatPointProperty>;
template class PointEditField<IntPointProperty>;
