#pragma once
// Descriptors of number fields: IntProperty and LongProperty (signed 32-bit; the two differ only
// in their editor), EnumProperty (unsigned 32-bit whose values may carry names), DoubleProperty
// and Int64Property. Each holds a range (minimum equal to maximum means none), an edit step, a
// default, an optional setter called in place of a plain store, a unit converter for the editor
// and, for the named types, a list of named values. Registration functions create them with
// r.Int<&Self::m_Field>("Group/Name") and the like (objects/reflection/class_registration.h).

#include <cstdint>
#include <memory>
#include <type_traits>

#include "objects/properties/named_value_list.h"
#include "objects/properties/unit_conversion.h"
#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;

// The machinery shared by every number type; the rules that differ between the types follow the
// value type (see the .cpp).
template <typename V>
class NumericPropertyBase : public Property {
public:
    using Value = V;
    using SetterFn = void (*)(void* object, V value);
    using Converter = UnitConversionOf<V>;

    V GetMinimum() const { return m_Minimum; }
    V GetMaximum() const { return m_Maximum; }
    bool HasRange() const { return m_Minimum != m_Maximum; }
    V GetDefault() const { return m_Default; }
    // The editor's increment; 0 is taken as 0.5.
    float GetStep() const { return m_Step == 0 ? 0.5f : m_Step; }
    SetterFn GetSetter() const { return m_Setter; }
    const Converter& GetConverter() const { return *m_Converter; }
    V GetShownMinimum() const { return m_Converter->ToUnits(m_Minimum); }
    V GetShownMaximum() const { return m_Converter->ToUnits(m_Maximum); }
    // Null until the first named value is added.
    const NamedValueList<V>* GetNamedValues() const { return m_NamedValues.get(); }
    int AddNamedValue(V value, const char* name);

    void SetMinimum(V minimum) { m_Minimum = minimum; }
    void SetMaximum(V maximum) { m_Maximum = maximum; }
    void SetStep(float step) { m_Step = step; }
    void SetDefaultValue(V value) { m_Default = value; }
    void SetSetter(SetterFn setter) { m_Setter = setter; }
    // The converter stays shared; the units text becomes the unit shown.
    void SetConverter(const Converter& converter, const char* units);

    // The value in an object; storing goes through the setter when there is one.
    V GetValue(const void* object) const;
    void SetValue(void* object, V value) const;
    // The value that an object carries as a dynamic property, or the default when it carries
    // none; setting adds the property to the object when it lacks it.
    V GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, V value) const;
    // What the user typed in the editor, in shown units: no clamping and no names.
    virtual void SetValueFromEditText(void* object, const char* text) const;

    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;

protected:
    NumericPropertyBase(const char* path, const char* units, uint32_t offset, Visibility visibility,
                        V defaultValue, SetterFn setter, V minimum, V maximum);
    NumericPropertyBase(const NumericPropertyBase& other);
    ~NumericPropertyBase() override;

private:
    // Whether block streams can carry every value in the range code: a named value outside the
    // range would be clamped by it, so such descriptors send whole values.
    bool UsesRangeCode() const;
    V ParseAndResolve(const char* text) const;

    V m_Minimum;
    V m_Maximum;
    float m_Step = 1.0f;
    V m_Default;
    SetterFn m_Setter;
    const Converter* m_Converter;
    std::unique_ptr<NamedValueList<V>> m_NamedValues;
};

extern template class NumericPropertyBase<int32_t>;
extern template class NumericPropertyBase<uint32_t>;
extern template class NumericPropertyBase<double>;
extern template class NumericPropertyBase<int64_t>;
extern template class NumericPropertyBase<float>;

// The registration options of the number types, chained.
template <typename V, typename Derived>
class NumericProperty : public NumericPropertyBase<V>, public PropertyOptions<Derived> {
public:
    using Base = NumericPropertyBase<V>;
    using PropertyOptions<Derived>::Self;

    Derived& Default(V value) {
        Base::SetDefaultValue(value);
        return Self();
    }
    Derived& Range(V minimum, V maximum) {
        Base::SetMinimum(minimum);
        Base::SetMaximum(maximum);
        return Self();
    }
    Derived& Step(float step) {
        Base::SetStep(step);
        return Self();
    }
    Derived& Units(const char* units) {
        Property::SetUnits(units);
        return Self();
    }
    // Shows the value through a shared converter under a new units text.
    Derived& Convert(const typename Base::Converter& converter, const char* units) {
        Base::SetConverter(converter, units);
        return Self();
    }
    // A member function `void Set(V)` of the class, called in place of a plain store.
    template <auto F>
    Derived& Setter() {
        Base::SetSetter(&SetterThunk<F, V>::Call);
        return Self();
    }
    // A name for a value, offered by the editor and written in files in place of the number.
    // Signed 32-bit numbers have no names.
    Derived& Named(V value, const char* name) requires(!std::is_same_v<V, int32_t>) {
        Base::AddNamedValue(value, name);
        return Self();
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

class IntProperty final : public NumericProperty<int32_t, IntProperty> {
public:
    IntProperty(const char* path, const char* units, uint32_t offset, Visibility visibility,
                int32_t defaultValue, SetterFn setter, int32_t minimum, int32_t maximum);
    void Accept(PropertyVisitor& visitor) const override;
};

class LongProperty final : public NumericProperty<int32_t, LongProperty> {
public:
    LongProperty(const char* path, const char* units, uint32_t offset, Visibility visibility,
                 int32_t defaultValue, SetterFn setter, int32_t minimum, int32_t maximum);
    void Accept(PropertyVisitor& visitor) const override;
};

// Unsigned; without a range it takes the whole 32-bit range (0 to 0xFFFFFFFE when a units text
// is given), so it always writes whole words to block streams.
class EnumProperty final : public NumericProperty<uint32_t, EnumProperty> {
public:
    EnumProperty(const char* path, const char* units, uint32_t offset, Visibility visibility,
                 uint32_t defaultValue, SetterFn setter, uint32_t minimum, uint32_t maximum);
    void Accept(PropertyVisitor& visitor) const override;
};

class DoubleProperty final : public NumericProperty<double, DoubleProperty> {
public:
    DoubleProperty(const char* path, const char* units, uint32_t offset, Visibility visibility,
                   double defaultValue, SetterFn setter, double minimum, double maximum,
                   float step);
    void Accept(PropertyVisitor& visitor) const override;
};

class Int64Property final : public NumericProperty<int64_t, Int64Property> {
public:
    Int64Property(const char* path, const char* units, uint32_t offset, Visibility visibility,
                  int64_t defaultValue, SetterFn setter, int64_t minimum, int64_t maximum,
                  float step);
    void Accept(PropertyVisitor& visitor) const override;
};
