#include "support/objects/non_default_values.h"

#include "objects/properties/dynamic_properties.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/string_property.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"

namespace fixtures {

namespace {

// A value in the descriptor's range that differs from its default.
template <typename V>
V OtherThanDefault(const NumericPropertyBase<V>& descriptor) {
    if (descriptor.HasRange()) {
        return descriptor.GetDefault() != descriptor.GetMinimum() ? descriptor.GetMinimum()
                                                                  : descriptor.GetMaximum();
    }
    return static_cast<V>(descriptor.GetDefault() + 1);
}

class Filler : public PropertyVisitor {
public:
    Filler(CObject& owner, void* object, DynamicValues dynamicValues)
        : m_Owner(owner), m_Object(object), m_DynamicValues(dynamicValues) {}

    void VisitProperty(const Property& descriptor) override { m_Unfilled.push_back(&descriptor); }
    void VisitInt(const IntProperty& descriptor) override { Fill(descriptor); }
    void VisitLong(const LongProperty& descriptor) override { Fill(descriptor); }
    void VisitEnum(const EnumProperty& descriptor) override { Fill(descriptor); }
    void VisitDouble(const DoubleProperty& descriptor) override { Fill(descriptor); }
    void VisitInt64(const Int64Property& descriptor) override { Fill(descriptor); }
    void VisitString(const StringProperty& descriptor) override {
        DString text(descriptor.GetDefaultText());
        text += " changed";
        descriptor.SetText(m_Object, text);
    }

    // The first dynamic property of the class, itself filled; nothing when the class has none.
    void VisitDynamicPropertyList(const DynamicPropertyListProperty&) override {
        const DynamicPropertyTable& table = m_Owner.GetClass()->GetDynamicProperties();
        if (table.GetCount() == 0 || m_DynamicValues == DynamicValues::kLeaveOut)
            return;
        const Property& dynamic = table.GetProperty(0);
        void* value = m_Owner.GetOrCreateDynamicPropertyStore().GetOrCreate(dynamic);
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

std::vector<const Property*> FillWithNonDefaultValues(CObject& object,
                                                      DynamicValues dynamicValues) {
    Filler filler(object, &object, dynamicValues);
    const ClassInfo& cls = *object.GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i)
        cls.GetProperty(i).Accept(filler);
    return filler.m_Unfilled;
}

}  // namespace fixtures
