/*
 * Holds what the rows of the property window share and turns a descriptor into its rows.
 * CreateEditField sends a factory through the descriptor's Accept; the case it lands in either
 * hands a new field to the host, which owns it from then on, or goes into the values held inside
 * and adds their rows. The base class keeps the host, object and descriptor, and answers clipboard
 * requests through the value's text form when AllowsClipboard agrees. Host, object and descriptor
 * are borrowed, so they must outlive the field.
 */
#include "editor/fields/property_edit_field.h"

#include "app/gui/clipboard.h"
#include "editor/fields/array_edit_field.h"
#include "editor/fields/bool_edit_field.h"
#include "editor/fields/color_edit_field.h"
#include "editor/fields/list_item_edit_field.h"
#include "editor/fields/numeric_edit_field.h"
#include "editor/fields/object_edit_field.h"
#include "editor/fields/object_reference_edit_field.h"
#include "editor/fields/point_edit_field.h"
#include "editor/fields/text_edit_field.h"
#include "objects/properties/array_property.h"
#include "objects/properties/bool_property.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/embedded_object_property.h"
#include "objects/properties/float_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/object_property.h"
#include "objects/properties/object_reference_property.h"
#include "objects/properties/point_property.h"
#include "objects/properties/string_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "pixels/color_property.h"

PropertyEditField::PropertyEditField(PropertyEditHost& host, void* object,
                                     const Property& descriptor)
    : m_Host(host), m_Object(object), m_Descriptor(descriptor) {}

PropertyEditField::~PropertyEditField() = default;

void PropertyEditField::SetRow(CJWindow* rowWindow, CJWindow* labelControl) {
    m_RowWindow = rowWindow;
    m_LabelControl = labelControl;
}

// Compares addresses, and needs both: the objects of a class share its descriptors, and one object
// has a row for each of several descriptors.
bool PropertyEditField::Edits(const void* object, const Property& descriptor) const {
    return object == m_Object && &descriptor == &m_Descriptor;
}

void PropertyEditField::NotifyChanged() {
    m_Host.NotifyValueChanged();
}

void PropertyEditField::AddToRow(CJWindow& row, CJWindow* control, Placement mode) {
    // A label control already counts as a child, so the first control after it takes the given
    // mode. In an empty row there is no earlier control to be placed against.
    row.AddChild(control, row.HasChildren() ? mode : Placement::TopLeft);
}

void PropertyEditField::NotifyIfAsked() {
    // Off until SetNotifyChanges turns it on, so by default a change made through this path is
    // stored without a word to the host.
    if (m_NotifyChanges)
        NotifyChanged();
}

bool PropertyEditField::Copy(bool testOnly) {
    if (!AllowsClipboard())
        return false;
    DString text;
    m_Descriptor.GetValueText(m_Object, text);
    // A value without text counts as nothing to copy, so the clipboard keeps what it holds.
    if (text.IsEmpty())
        return false;
    if (testOnly)
        return true;
    return CClipboard::Get().SetText(text);
}

bool PropertyEditField::Paste(bool testOnly) {
    if (!AllowsClipboard())
        return false;
    DString text;
    // The test asks only whether the clipboard gives a text, not whether that text suits the
    // descriptor.
    if (!CClipboard::Get().GetText(text))
        return false;
    if (testOnly)
        return true;
    m_Descriptor.SetValueFromText(m_Object, text.CStr(), nullptr);
    // Shows what the descriptor made of the text, which need not be the pasted text itself.
    Refresh();
    return true;
}

bool PropertyEditField::Delete(bool testOnly) {
    if (!AllowsClipboard())
        return false;
    DString text;
    m_Descriptor.GetValueText(m_Object, text);
    // A value whose text is already empty has nothing to delete, so the request is refused, in a
    // test as well.
    if (text.IsEmpty())
        return false;
    if (testOnly)
        return true;
    // Deleting means storing an empty text; which value that leaves is up to the descriptor, and
    // Refresh then shows it.
    m_Descriptor.SetValueFromText(m_Object, "", nullptr);
    Refresh();
    return true;
}

bool PropertyEditField::Cut(bool testOnly) {
    // Copy goes first, and its failure ends the cut, so a value is never cleared without having
    // reached the clipboard. In a test both calls only answer.
    if (!Copy(testOnly))
        return false;
    return Delete(testOnly);
}

namespace {

// Picks the field of each descriptor type. Types that hold other values add the rows of those
// values instead of, or after, their own.
class EditFieldFactory final : public PropertyVisitor, public ColorPropertyCases {
public:
    // Made for a single Accept call. It keeps the label as a bare pointer, so the caller's string
    // has to live until that call returns.
    EditFieldFactory(PropertyEditHost& host, void* object, const char* label)
        : m_Host(host), m_Object(object), m_Label(label) {}

    void VisitInt(const IntProperty& d) override { AddNumeric(d); }
    void VisitLong(const LongProperty& d) override { AddNumeric(d); }
    void VisitEnum(const EnumProperty& d) override { AddNumeric(d); }
    void VisitDouble(const DoubleProperty& d) override { AddNumeric(d); }
    void VisitInt64(const Int64Property& d) override { AddNumeric(d); }
    void VisitFloat(const FloatProperty& d) override { AddNumeric(d); }
    void VisitBool(const BoolProperty& d) override {
        Add(std::make_unique<BoolEditField<BoolProperty>>(m_Host, m_Object, d));
    }
    void VisitBitFlag(const BitFlagProperty& d) override {
        Add(std::make_unique<BoolEditField<BitFlagProperty>>(m_Host, m_Object, d));
    }
    void VisitString(const StringProperty& d) override {
        Add(std::make_unique<TextEditField<StringProperty>>(m_Host, m_Object, d));
    }
    void VisitCString(const CStringProperty& d) override {
        Add(std::make_unique<TextEditField<CStringProperty>>(m_Host, m_Object, d));
    }
    void VisitFloatPoint(const FloatPointProperty& d) override {
        Add(std::make_unique<PointEditField<FloatPointProperty>>(m_Host, m_Object, d));
    }
    void VisitIntPoint(const IntPointProperty& d) override {
        Add(std::make_unique<PointEditField<IntPointProperty>>(m_Host, m_Object, d));
    }
    void VisitColor(const ColorProperty& d) override {
        Add(std::make_unique<ColorEditField>(m_Host, m_Object, d));
    }
    // The factory is its own set of colour cases, which is why it derives from both interfaces.
    ColorPropertyCases* GetColorCases() override { return this; }
    void VisitListItem(const ListItemPropertyBase& d) override {
        auto field = std::make_unique<ListItemEditField>(m_Host, m_Object, d);
        // These settings have to be made before Add, because the host builds the field's controls
        // during AddPropertyRow and the field is no longer ours after it.
        field->SetCommitOnEnter(d.NotifiesEveryChange());
        field->SetAllowEdit(d.AllowsEdit());
        field->SetAllowCreate(d.AllowsNew());
        Add(std::move(field));
    }
    void VisitObjectReference(const ObjectReferenceProperty& d) override {
        Add(std::make_unique<ObjectReferenceEditField>(m_Host, m_Object, d));
    }
    void VisitObject(const ObjectProperty& d) override {
        ObjectEditField::AddRows(m_Host, m_Object, d, m_Label);
    }
    void VisitArray(const ArrayProperty& d) override {
        ArrayCountField::AddRows(m_Host, m_Object, d, m_Label);
    }
    void VisitEmbeddedObject(const EmbeddedObjectProperty& d) override {
        // The rows are bound to the embedded object, not to the one around it, and so store
        // straight into it. The current label goes along as the prefix of theirs.
        CObject& embedded = d.ObjectIn(m_Object);
        AddRowsOfObject(m_Host, embedded, m_Label);
    }
    void VisitDynamicPropertyList(const DynamicPropertyListProperty& d) override {
        const auto& store = *static_cast<const DynamicPropertyListProperty::Store*>(
            d.ValueIn(static_cast<const void*>(m_Object)));
        // A list that has no store yet adds no rows.
        if (!store)
            return;
        for (uint32_t i = 0; i < store->GetCount(); ++i) {
            const Property& entry = store->GetProperty(i);
            // Each entry brings its own value and descriptor, so the value's address takes the
            // place of the object. The row is labelled with the entry's name alone; the label of
            // the list is not used.
            if (entry.GetVisibility() != Property::Visibility::kHidden)
                CreateEditField(m_Host, store->GetValue(i), entry, entry.GetName());
        }
    }
    // Blobs have no field; a type without a case adds nothing either.
    void VisitBinaryBlob(const BinaryBlobProperty&) override {}

private:
    template <typename D>
    void AddNumeric(const D& descriptor) {
        Add(std::make_unique<NumericEditField<D>>(m_Host, m_Object, descriptor));
    }
    void Add(std::unique_ptr<PropertyEditField> field) {
        // Ownership moves to the host here, so the factory keeps no pointer to the field.
        m_Host.AddPropertyRow(std::move(field), m_Label);
    }

    PropertyEditHost& m_Host;
    void* m_Object;
    const char* m_Label;
};

}  // namespace

void CreateEditField(PropertyEditHost& host, void* object, const Property& descriptor,
                     const char* label) {
    EditFieldFactory factory(host, object, label);
    descriptor.Accept(factory);
}

void AddRowsOfObject(PropertyEditHost& host, CObject& object, const char* label) {
    const ClassInfo* cls = object.GetClass();
    for (uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
        const Property& descriptor = cls->GetProperty(i);
        // Skipping a hidden descriptor also skips whatever it holds, since the way into held
        // values leads through CreateEditField.
        if (descriptor.GetVisibility() == Property::Visibility::kHidden)
            continue;
        // Labels grow with the depth: an embedded "Glow" inside "Lamp" gives its "Size" the label
        // "Lamp Glow Size". The string is a local because the factory keeps only a pointer to its
        // characters.
        const DString rowLabel = EmbeddedObjectProperty::RowLabel(label, descriptor.GetName());
        CreateEditField(host, &object, descriptor, rowLabel.CStr());
    }
}
