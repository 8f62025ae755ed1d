/*
 * Builds the property rows with which an array is shown and resized, and carries out the resizing.
 * AddRows lays out the rows; the host then tells the count field which row is current, and the
 * count field turns that into the index its two buttons work on. The append row hands its click to
 * the count field when it has one, so the remembered index and the count text stay in step. Every
 * resize made through the count field ends in AfterCountChange, which asks for new rows before it
 * moves the focus.
 */
#include "editor/fields/array_edit_field.h"

#include "app/gui/button.h"
#include "app/gui/static_text.h"
#include "foundation/containers/startup_objects.h"
#include "objects/lists/virtual_array.h"
#include "objects/properties/array_property.h"

namespace {

const CUnlocalizedString kDeleteSlot("&Del&ete Slot", nullptr, 0);
const CUnlocalizedString kInsertSlot("&Ins& Slot Before", nullptr, 0);
// Used as a format string by ArrayAppendField::Create with one string argument, the element
// descriptor's name, so the text must keep exactly one %s.
const CUnlocalizedString kNewSlot("<new %s slot>", nullptr, 0);

// Has to stay -1: the header starts m_Remembered at that value, and deleting the last remaining
// element reaches it by arithmetic.
constexpr int kNoElement = -1;

DString ElementLabel(const ArrayProperty& array, uint32_t index) {
    const Property& element = array.GetItemDescriptor();
    DString label(element.GetName());
    VirtualArray* names = array.GetItemNames();
    // A names list may be shorter than the array. With an element name of "Item" and three names,
    // index 3 falls through to the number and reads "Item 4", counted from one.
    if (names != nullptr && index < names->GetCount()) {
        label.AppendWithSeparator(" ", names->GetName(index));
    } else {
        label.AppendFormat(" %d", static_cast<int>(index) + 1);
    }
    return label;
}

}  // namespace

void ArrayCountField::AddRows(PropertyEditHost& host, void* object, const ArrayProperty& descriptor,
                              const char* label) {
    ArrayCountField* countField = nullptr;
    if (descriptor.HasEditableCount()) {
        DString countLabel;
        countLabel.Format("%s Count", label != nullptr ? label : "");
        // The host takes ownership of the row and the pointer kept here is borrowed. The append
        // row stores it, so the two rows have to live and go together.
        countField = static_cast<ArrayCountField*>(host.AddPropertyRow(
            std::make_unique<ArrayCountField>(host, object, descriptor), countLabel.CStr()));
    }
    const Property& element = descriptor.GetItemDescriptor();
    // Hidden elements get no rows of their own, yet the count and append rows still appear, so
    // such an array can be resized.
    if (element.GetVisibility() != Property::Visibility::kHidden) {
        for (uint32_t i = 0; i < descriptor.GetCount(object); ++i) {
            const DString elementLabel = ElementLabel(descriptor, i);
            CreateEditField(host, descriptor.GetElement(object, i), element, elementLabel.CStr());
        }
    }
    if (descriptor.HasEditableCount()) {
        host.AddPropertyRow(
            std::make_unique<ArrayAppendField>(host, object, descriptor, countField), nullptr);
    }
}

ArrayCountField::ArrayCountField(PropertyEditHost& host, void* object,
                                 const ArrayProperty& descriptor)
    : PropertyEditField(host, object, descriptor), m_Array(descriptor) {}

uint32_t ArrayCountField::Count() const {
    return m_Array.GetCount(GetObject());
}

void ArrayCountField::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    m_CountText = new CJStaticText(row, "");
    AddToRow(*row, m_CountText, Placement::RightOfPrev);
    m_DeleteButton = new CJButton(row, kDeleteSlot.Get());
    AddToRow(*row, m_DeleteButton, Placement::RightOfPrev);
    m_InsertButton = new CJButton(row, kInsertSlot.Get());
    AddToRow(*row, m_InsertButton, Placement::RightOfPrev);
    // Nothing is remembered in a new field, so both buttons start out disabled even in an enabled
    // row, until OnCurrentFieldChanged finds an element.
    SetEnabled(enabled);
    Refresh();
}

void ArrayCountField::Refresh() {
    if (!m_CountText)
        return;
    DString text;
    text.Format("%u", Count());
    m_CountText->SetTitle(text);
}

void ArrayCountField::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    RefreshButtons();
}

void ArrayCountField::RefreshButtons() {
    const bool usable = m_Enabled && m_Remembered != kNoElement;
    // SetEnabled and a change of the current row may arrive before Create has made the buttons;
    // m_Enabled and m_Remembered keep the state until then.
    if (m_DeleteButton)
        m_DeleteButton->SetInputEnabled(usable);
    if (m_InsertButton)
        m_InsertButton->SetInputEnabled(usable);
}

void ArrayCountField::OnCurrentFieldChanged(PropertyEditField* current) {
    m_Remembered = kNoElement;
    if (current != nullptr && current != this) {
        for (uint32_t i = 0; i < Count(); ++i) {
            // An element is recognised by its address: a row belongs to element i when the object
            // it edits is the one GetElement answers for i. The search is repeated on each change
            // of row because resizing may move the elements.
            if (current->GetObject() == m_Array.GetElement(GetObject(), i)) {
                m_Remembered = static_cast<int>(i);
                break;
            }
        }
    }
    RefreshButtons();
}

bool ArrayCountField::HandleEvent(CJWindow* control, int code) {
    // Before Create the control members are null, so a null control would match them and be
    // claimed by mistake.
    if (control == nullptr)
        return false;
    if (control == m_DeleteButton) {
        if (code == NotifyCode::Activated)
            DeleteRemembered();
        return true;
    }
    if (control == m_InsertButton) {
        if (code == NotifyCode::Activated)
            InsertBeforeRemembered();
        return true;
    }
    return control == m_CountText;
}

void ArrayCountField::DeleteRemembered() {
    const uint32_t count = Count();
    // SetRememberedIndex accepts any number and the array may have shrunk since, so the index is
    // checked against the present count. An empty array stops here too, before count - 1 could
    // wrap around.
    if (m_Remembered == kNoElement || static_cast<uint32_t>(m_Remembered) >= count)
        return;
    m_Array.SetCount(GetObject(), count - 1, m_Remembered);
    // The index stays put so that the following element moves into it, unless the last one went.
    // Of five elements with 4 remembered, four are left and 3 is remembered; of one element with 0
    // remembered, the result is -1, no element.
    if (static_cast<uint32_t>(m_Remembered) >= count - 1)
        m_Remembered = static_cast<int>(count - 1) - 1;
    AfterCountChange();
}

void ArrayCountField::InsertBeforeRemembered() {
    const uint32_t count = Count();
    if (m_Remembered == kNoElement || static_cast<uint32_t>(m_Remembered) >= count)
        return;
    // The remembered index is left alone and so names the new slot. With three elements and 1
    // remembered, the count becomes 4 and the focus goes to the element now at 1.
    m_Array.SetCount(GetObject(), count + 1, m_Remembered);
    AfterCountChange();
}

void ArrayCountField::AppendElement() {
    m_Array.SetCount(GetObject(), Count() + 1);
    // The count is read again instead of computed, so the index follows what the descriptor really
    // holds: from three elements to four, 3 is remembered.
    m_Remembered = static_cast<int>(Count()) - 1;
    AfterCountChange();
}

void ArrayCountField::AfterCountChange() {
    Refresh();
    RefreshButtons();
    // The elements may have moved: every row of them is built again, and the rows of the old
    // elements may not be refreshed before that.
    GetHost().RequestRebuild();
    NotifyChanged();
    // Once the array is empty no element row can take the focus, so it goes to the row of the
    // array itself.
    if (m_Remembered == kNoElement)
        (void)GetHost().FocusRowOf(GetObject(), m_Array);
    else
        (void)GetHost().FocusRowOf(m_Array.GetElement(GetObject(), m_Remembered),
                                   m_Array.GetItemDescriptor());
}

ArrayAppendField::ArrayAppendField(PropertyEditHost& host, void* object,
                                   const ArrayProperty& descriptor, ArrayCountField* countField)
    : PropertyEditField(host, object, descriptor), m_Array(descriptor), m_CountField(countField) {}

void ArrayAppendField::Create(bool enabled) {
    CJWindow* row = GetGroupWindow();
    DString label;
    label.Format(kNewSlot.CStr(), m_Array.GetItemDescriptor().GetName());
    m_Button = new CJButton(row, label);
    AddToRow(*row, m_Button, Placement::RightOfPrev);
    SetEnabled(enabled);
}

bool ArrayAppendField::HandleEvent(CJWindow* control, int code) {
    if (control == nullptr || control != m_Button)
        return false;
    if (code != NotifyCode::Activated)
        return true;
    // Going through the count field also updates its remembered index and text; the lines below
    // serve an append row made without one.
    if (m_CountField != nullptr) {
        m_CountField->AppendElement();
        return true;
    }
    m_Array.SetCount(GetObject(), m_Array.GetCount(GetObject()) + 1);
    GetHost().RequestRebuild();
    NotifyChanged();
    (void)GetHost().FocusRowOf(m_Array.GetElement(GetObject(), m_Array.GetCount(GetObject()) - 1),
                               m_Array.GetItemDescriptor());
    return true;
}

void ArrayAppendField::SetEnabled(bool enabled) {
    if (m_Button)
        m_Button->SetInputEnabled(enabled);
}
