/*
 * Sets the properties of an object to values other than their defaults, so a test can tell whether
 * a value really made a trip through a file, a clone or a stream. FillWithNonDefaultValues sends
 * one Filler through the class's properties, and each Visit method picks a value for its kind.
 * Embedded objects, array elements and dynamic values get a Filler of their own, whose unfilled
 * descriptors join the outer list. That list goes back to the caller, who learns from it which
 * properties got no value. Kinds without a method here can be served by registered fill cases.
 */
#include "support/objects/non_default_values.h"

#include <cstdint>

#include "objects/lists/virtual_array.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/object_reference_property.h"
#include "objects/properties/property_kinds.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"

namespace fixtures {

namespace {

// A value in the descriptor's range that differs from its default.
template <typename V>
V OtherThanDefault(const NumericPropertyBase<V>& descriptor) {
    // With a range of 0 to 10, a default of 5 gives 0 and a default of 0 gives 10.
    if (descriptor.HasRange()) {
        return descriptor.GetDefault() != descriptor.GetMinimum() ? descriptor.GetMinimum()
                                                                  : descriptor.GetMaximum();
    }
    // Without a range a default of 7 gives 8. A float of 1e10 plus one rounds back to itself, so
    // half of it is taken instead.
    const V next = static_cast<V>(descriptor.GetDefault() + 1);
    // A large float has no room for one more.
    return next != descriptor.GetDefault() ? next : static_cast<V>(descriptor.GetDefault() / 2);
}

std::vector<FillCase>& FillCases() {
    // A local static is built on first use, so cases can be added from static initialisers in
    // other sources, whatever their order.
    static std::vector<FillCase> cases;
    return cases;
}

// The held object of an object property: of the base class when it can be created, else of
// the first concrete class of its kind.
std::unique_ptr<CObject> CreateKindOf(const ClassInfo* base) {
    if (base != nullptr) {
        // An empty result means the class cannot be created itself, and the search through the
        // registered classes follows.
        if (std::unique_ptr<CObject> object = base->CreateObject())
            return object;
    }
    for (ClassInfo* cls : BuildClassRecords()) {
        if (cls->IsKindOf(base)) {
            if (std::unique_ptr<CObject> object = cls->CreateObject())
                return object;
        }
    }
    return nullptr;
}

// Bytes that need every escape of the text form.
constexpr uint8_t kBlobBytes[] = {0, ' ', '!', '{', '}', 0xFF, 'A', '\n'};
constexpr uint32_t kFilledArrayCount = 2;

// The owner is the object whose class and dynamic store count, while the object pointer is the
// storage that descriptors write to. They are the same at the top level and part ways for array
// elements and dynamic values.
class Filler : public PropertyVisitor {
public:
    Filler(CObject& owner, void* object, DynamicValues dynamicValues)
        : m_Owner(owner), m_Object(object), m_DynamicValues(dynamicValues) {}

    void VisitProperty(const Property& descriptor) override {
        // A reference stays null: a target resolves only inside its own file, a clone points it
        // into the copy and a block stream does not send it, so no other value could come back
        // equal by pointer.
        if (dynamic_cast<const ObjectReferenceProperty*>(&descriptor) != nullptr)
            return;
        // Cases are asked in the order they were added, and the first that answers true ends the
        // search. A property that none takes is reported as unfilled.
        for (FillCase fillCase : FillCases()) {
            if (fillCase(descriptor, m_Object))
                return;
        }
        m_Unfilled.push_back(&descriptor);
    }
    void VisitInt(const IntProperty& descriptor) override { Fill(descriptor); }
    void VisitLong(const LongProperty& descriptor) override { Fill(descriptor); }
    void VisitEnum(const EnumProperty& descriptor) override { Fill(descriptor); }
    void VisitDouble(const DoubleProperty& descriptor) override { Fill(descriptor); }
    void VisitInt64(const Int64Property& descriptor) override { Fill(descriptor); }
    void VisitFloat(const FloatProperty& descriptor) override { Fill(descriptor); }
    void VisitBool(const BoolProperty& descriptor) override {
        descriptor.SetValue(m_Object, descriptor.GetDefault() != 0 ? 0 : 1);
    }
    void VisitBitFlag(const BitFlagProperty& descriptor) override {
        descriptor.SetValue(m_Object, descriptor.GetDefault() ? 0 : 1);
    }
    void VisitListItem(const ListItemPropertyBase& descriptor) override {
        VirtualArray* list = descriptor.GetList(m_Object);
        // With fewer than two items there is no other one to choose, so the property is reported.
        if (list == nullptr || list->GetCount() < 2) {
            m_Unfilled.push_back(&descriptor);
            return;
        }
        descriptor.SetValue(m_Object, descriptor.GetDefaultIndex(m_Object) == 0 ? 1 : 0);
    }
    void VisitObject(const ObjectProperty& descriptor) override {
        std::unique_ptr<CObject> held = CreateKindOf(descriptor.GetBaseClass());
        if (held == nullptr) {
            m_Unfilled.push_back(&descriptor);
            return;
        }
        // The held object keeps its own defaults; its properties are not filled in turn.
        held->ResetToDefaults();
        descriptor.SetHeld(m_Object, std::move(held));
    }
    void VisitEmbeddedObject(const EmbeddedObjectProperty& descriptor) override {
        CObject& embedded = descriptor.ObjectIn(m_Object);
        // The embedded object becomes the owner for its own properties, so its dynamic ones are
        // looked up in its own class.
        std::vector<const Property*> unfilled = FillWithNonDefaultValues(embedded, m_DynamicValues);
        m_Unfilled.insert(m_Unfilled.end(), unfilled.begin(), unfilled.end());
    }
    void VisitArray(const ArrayProperty& descriptor) override {
        descriptor.SetCount(m_Object, kFilledArrayCount);
        for (uint32_t i = 0; i < kFilledArrayCount; ++i) {
            // The item descriptor is applied to each element's address. An item kind that cannot
            // be filled is therefore reported once per element, twice in all.
            Filler element(m_Owner, descriptor.GetElement(m_Object, i), m_DynamicValues);
            descriptor.GetItemDescriptor().Accept(element);
            m_Unfilled.insert(m_Unfilled.end(), element.m_Unfilled.begin(),
                              element.m_Unfilled.end());
        }
    }
    void VisitFloatPoint(const FloatPointProperty& descriptor) override {
        FloatPoint point = descriptor.GetDefault();
        // A default of (0, 0) becomes (0.5, -2), so both coordinates change, and by different
        // amounts.
        descriptor.SetValue(m_Object, FloatPoint{point.x + 0.5f, point.y - 2});
    }
    void VisitIntPoint(const IntPointProperty& descriptor) override {
        IntPoint point = descriptor.GetDefault();
        descriptor.SetValue(m_Object, IntPoint{point.x - 3, point.y + 7});
    }
    void VisitString(const StringProperty& descriptor) override {
        // U+4E2D and a line break take the text through its two special forms.
        DString text(descriptor.GetDefaultText());
        text += "two\nlines ";
        text.AppendWideChar(u'\u4E2D');
        descriptor.SetText(m_Object, text);
    }
    void VisitCString(const CStringProperty& descriptor) override {
        DString text(descriptor.GetDefaultText());
        text += "tag";
        descriptor.SetText(m_Object, text.CStr());
    }
    void VisitBinaryBlob(const BinaryBlobProperty& descriptor) override {
        descriptor.BlobIn(m_Object).Assign(kBlobBytes);
    }

    // The first dynamic property of the class that files keep, itself filled; nothing when the
    // class has none.
    void VisitDynamicPropertyList(const DynamicPropertyListProperty&) override {
        const DynamicPropertyTable& table = m_Owner.GetClass()->GetDynamicProperties();
        if (m_DynamicValues == DynamicValues::kLeaveOut)
            return;
        uint32_t first = 0;
        // Properties that are not saved are passed over; if the loop reaches the count, there is
        // none to fill.
        while (first < table.GetCount() && !table.GetProperty(first).IsSaved())
            ++first;
        if (first == table.GetCount())
            return;
        const Property& dynamic = table.GetProperty(first);
        void* value = m_Owner.GetOrCreateDynamicPropertyStore().GetOrCreate(dynamic);
        // The value starts from its default, and the inner Filler then writes to this storage, not
        // to the object.
        dynamic.SetDefault(value);
        Filler inner(m_Owner, value, m_DynamicValues);
        dynamic.Accept(inner);
        m_Unfilled.insert(m_Unfilled.end(), inner.m_Unfilled.begin(), inner.m_Unfilled.end());
    }

    std::vector<const Property*> m_Unfilled;

private:
    template <typename D>
    void Fill(const D& descriptor) {
        descriptor.SetValue(m_Object, OtherThanDefault(descriptor));
    }

    CObject& m_Owner;
    void* m_Object;
    DynamicValues m_DynamicValues;
};

}  // namespace

// Answers true so that a static initialiser can make the call.
bool AddFillCase(FillCase fillCase) {
    FillCases().push_back(fillCase);
    return true;
}

std::vector<const Property*> FillWithNonDefaultValues(CObject& object,
                                                      DynamicValues dynamicValues) {
    Filler filler(object, &object, dynamicValues);
    const ClassInfo& cls = *object.GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i)
        cls.GetProperty(i).Accept(filler);
    // The pointers refer to the descriptors themselves, which the caller does not own. An empty
    // list means that nothing was reported as unfilled; references left null are not listed.
    return filler.m_Unfilled;
}

}  // namespace fixtures
