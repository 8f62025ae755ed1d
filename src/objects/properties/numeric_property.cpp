#include "objects/properties/numeric_property.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

// Above this an unsigned range no longer fits the signed range code.
constexpr uint32_t kLargestRangeCodeMaximum = 0x7FFFFFFF;
// An enumeration constructed with a units text stops one short of the largest value.
constexpr uint32_t kLargestEnumWithUnits = 0xFFFFFFFE;
constexpr uint32_t kLargestEnum = 0xFFFFFFFF;

const char* SkipSpace(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' ||
           *text == '\f')
        ++text;
    return text;
}

// Leading white space, an optional sign and decimal digits up to the first other character; no
// digits give 0. Too many digits wrap around rather than saturate.
template <typename I>
I ParseInteger(const char* text) {
    using Unsigned = std::make_unsigned_t<I>;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    Unsigned value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(*p - '0'));
    if (negative)
        value = static_cast<Unsigned>(Unsigned{0} - value);
    return static_cast<I>(value);
}

// A decimal real number after leading white space, read without the locale; no number gives 0.
double ParseReal(const char* text) {
    const char* p = SkipSpace(text);
    if (*p == '+')
        ++p;
    double value = 0;
    if (FromDecimalChars(p, p + std::strlen(p), value).ec != std::errc())
        return 0;
    return value;
}

// Whether the text begins with a number (after white space and a sign).
bool StartsWithNumber(const char* text) {
    const char* p = SkipSpace(text);
    if (*p == '+' || *p == '-')
        ++p;
    if (*p == '.')
        ++p;
    return *p >= '0' && *p <= '9';
}

template <typename V>
V ParseNumber(const char* text) {
    if constexpr (std::is_same_v<V, uint32_t>)
        return static_cast<uint32_t>(ParseInteger<int32_t>(text));
    else if constexpr (std::is_integral_v<V>)
        return ParseInteger<V>(text);
    else {
        // A number beyond the field's range reads as 0, as one beyond a double's does.
        const double value = ParseReal(text);
        return std::fabs(value) <= std::numeric_limits<V>::max() ? static_cast<V>(value) : V{0};
    }
}

// "%d", "%u", the decimal digits, or "%g" for reals, without the locale.
template <typename V>
void FormatNumber(V value, DString& out) {
    constexpr int kRealPrecision = 6;  // as "%g"
    char buffer[64];
    std::to_chars_result result;
    if constexpr (std::is_integral_v<V>)
        result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    else
        result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general,
                               kRealPrecision);
    out = DString(buffer, static_cast<int>(result.ptr - buffer));
}

template <typename V>
V Clamp(V value, V minimum, V maximum) {
    return value < minimum ? minimum : (maximum < value ? maximum : value);
}

// Signed 32-bit numbers have no names; the others look up the number, then the name.
template <typename V>
constexpr bool kHasNames = !std::is_same_v<V, int32_t>;

template <typename V>
V LoadValue(const void* at) {
    V value;
    std::memcpy(&value, at, sizeof(V));
    return value;
}

template <typename V>
void StoreValue(void* at, V value) {
    std::memcpy(at, &value, sizeof(V));
}

}  // namespace

template <typename V>
NumericPropertyBase<V>::NumericPropertyBase(const char* path, const char* units, uint32_t offset,
                                            Visibility visibility, V defaultValue, SetterFn setter,
                                            V minimum, V maximum)
    : Property(path, units, offset, sizeof(V), visibility),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_Default(defaultValue),
      m_Setter(setter),
      m_Converter(&Converter::Identity()) {}

template <typename V>
NumericPropertyBase<V>::NumericPropertyBase(const NumericPropertyBase& other)
    : Property(other),
      m_Minimum(other.m_Minimum),
      m_Maximum(other.m_Maximum),
      m_Step(other.m_Step),
      m_Default(other.m_Default),
      m_Setter(other.m_Setter),
      m_Converter(other.m_Converter),
      m_NamedValues(other.m_NamedValues != nullptr
                        ? std::make_unique<NamedValueList<V>>(*other.m_NamedValues)
                        : nullptr) {}

template <typename V>
NumericPropertyBase<V>::~NumericPropertyBase() = default;

template <typename V>
int NumericPropertyBase<V>::AddNamedValue(V value, const char* name) {
    if (m_NamedValues == nullptr)
        m_NamedValues = std::make_unique<NamedValueList<V>>();
    return m_NamedValues->AddNamedValue(value, name);
}

template <typename V>
void NumericPropertyBase<V>::SetConverter(const Converter& converter, const char* units) {
    m_Converter = &converter;
    SetUnits(units);
}

template <typename V>
V NumericPropertyBase<V>::GetValue(const void* object) const {
    return LoadValue<V>(ValueIn(object));
}

template <typename V>
void NumericPropertyBase<V>::SetValue(void* object, V value) const {
    if (m_Setter != nullptr)
        m_Setter(object, value);
    else
        StoreValue(ValueIn(object), value);
}

template <typename V>
V NumericPropertyBase<V>::GetDynamic(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? GetValue(block) : m_Default;
}

template <typename V>
void NumericPropertyBase<V>::SetDynamic(CObject& object, V value) const {
    void* block = object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this);
    if (m_Setter != nullptr)
        m_Setter(&object, value);
    else
        StoreValue(ValueIn(block), value);
}

template <typename V>
void NumericPropertyBase<V>::SetValueFromEditText(void* object, const char* text) const {
    SetValue(object, m_Converter->FromUnits(ParseNumber<V>(text)));
}

template <typename V>
void NumericPropertyBase<V>::CopyValue(void* destination, const void* source,
                                       const Property& sourceDescriptor) const {
    SetValue(destination, LoadValue<V>(sourceDescriptor.ValueIn(source)));
}

template <typename V>
bool NumericPropertyBase<V>::IsEqual(const void* objectA, const void* objectB,
                                     const Property& descriptorOfB) const {
    return GetValue(objectA) == LoadValue<V>(descriptorOfB.ValueIn(objectB));
}

template <typename V>
void NumericPropertyBase<V>::SetDefault(void* object) const {
    StoreValue(ValueIn(object), m_Default);
}

template <typename V>
bool NumericPropertyBase<V>::IsDefault(const void* object) const {
    return GetValue(object) == m_Default;
}

template <typename V>
void NumericPropertyBase<V>::GetValueText(const void* object, DString& out) const {
    V value = GetValue(object);
    if (m_NamedValues != nullptr) {
        int named = m_NamedValues->IndexOfValue(value);
        if (named != VirtualArray::kNotFound) {
            m_NamedValues->GetNameString(out, static_cast<uint32_t>(named));
            return;
        }
    }
    FormatNumber(value, out);
}

template <typename V>
V NumericPropertyBase<V>::ParseAndResolve(const char* text) const {
    V value = ParseNumber<V>(text);
    if constexpr (std::is_same_v<V, uint32_t>) {
        // An enumeration without a range takes any number and looks at no name.
        if (!HasRange())
            return value;
    }
    if constexpr (kHasNames<V>) {
        // A number is looked up before the names. A text that is no number is only a name: it
        // would parse as 0, and a named 0 would swallow every other name written to the file.
        if (m_NamedValues != nullptr) {
            if (StartsWithNumber(text) &&
                m_NamedValues->IndexOfValue(value) != VirtualArray::kNotFound)
                return value;
            int named = m_NamedValues->Find(text, VirtualArray::kNoHint);
            if (named != VirtualArray::kNotFound)
                return m_NamedValues->GetValue(static_cast<uint32_t>(named));
        }
    }
    return HasRange() ? Clamp(value, m_Minimum, m_Maximum) : value;
}

template <typename V>
void NumericPropertyBase<V>::SetValueFromText(void* object, const char* text,
                                              CObjectFileBuf*) const {
    SetValue(object, ParseAndResolve(text));
}

template <typename V>
void NumericPropertyBase<V>::WriteBinary(const void* object, CFileBuf& file) const {
    file.WriteScalar(GetValue(object));
}

template <typename V>
bool NumericPropertyBase<V>::ReadBinary(void* object, CFileBuf& file) const {
    // A short read leaves the value as it was.
    V value = GetValue(object);
    file.ReadScalar(value);
    SetValue(object, value);
    return true;
}

template <typename V>
bool NumericPropertyBase<V>::UsesRangeCode() const {
    if constexpr (std::is_same_v<V, int32_t>) {
        return HasRange();
    } else if constexpr (std::is_same_v<V, uint32_t>) {
        if (!HasRange() || m_Maximum >= kLargestRangeCodeMaximum)
            return false;
        if (m_NamedValues != nullptr) {
            for (uint32_t i = 0; i < m_NamedValues->GetCount(); ++i) {
                V named = m_NamedValues->GetValue(i);
                if (named < m_Minimum || m_Maximum < named)
                    return false;
            }
        }
        return true;
    } else {
        return false;
    }
}

template <typename V>
void NumericPropertyBase<V>::WriteToBlockStream(const void* object, CBlockStream& stream,
                                                const void*) const {
    V value = GetValue(object);
    if constexpr (sizeof(V) == sizeof(uint32_t)) {
        if constexpr (std::is_integral_v<V>) {
            if (UsesRangeCode()) {
                stream.WriteRange(static_cast<int32_t>(value), static_cast<int32_t>(m_Minimum),
                                  static_cast<int32_t>(m_Maximum));
                return;
            }
        }
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        stream.WriteU32(word);
    } else {
        uint64_t word;
        std::memcpy(&word, &value, sizeof(word));
        stream.WriteU64(word);
    }
}

template <typename V>
void NumericPropertyBase<V>::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    if constexpr (sizeof(V) == sizeof(uint32_t)) {
        if constexpr (std::is_integral_v<V>) {
            if (UsesRangeCode()) {
                int32_t value = stream.ReadRange(static_cast<int32_t>(m_Minimum),
                                                 static_cast<int32_t>(m_Maximum));
                SetValue(object, static_cast<V>(value));
                return;
            }
        }
        uint32_t word;
        if (stream.ReadU32(word))
            SetValue(object, std::bit_cast<V>(word));
    } else {
        uint64_t word;
        if (stream.ReadU64(word))
            SetValue(object, std::bit_cast<V>(word));
    }
}

template <typename V>
void* NumericPropertyBase<V>::AllocArray(uint32_t count) const {
    return new V[count]();
}

template <typename V>
void NumericPropertyBase<V>::FreeArray(void* block) const {
    delete[] static_cast<V*>(block);
}

template class NumericPropertyBase<int32_t>;
template class NumericPropertyBase<uint32_t>;
template class NumericPropertyBase<double>;
template class NumericPropertyBase<int64_t>;
template class NumericPropertyBase<float>;

IntProperty::IntProperty(const char* path, const char* units, uint32_t offset,
                         Visibility visibility, int32_t defaultValue, SetterFn setter,
                         int32_t minimum, int32_t maximum)
    : NumericProperty(path, units, offset, visibility, defaultValue, setter, minimum, maximum) {}

void IntProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitInt(*this);
}

LongProperty::LongProperty(const char* path, const char* units, uint32_t offset,
                           Visibility visibility, int32_t defaultValue, SetterFn setter,
                           int32_t minimum, int32_t maximum)
    : NumericProperty(path, units, offset, visibility, defaultValue, setter, minimum, maximum) {}

void LongProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitLong(*this);
}

EnumProperty::EnumProperty(const char* path, const char* units, uint32_t offset,
                           Visibility visibility, uint32_t defaultValue, SetterFn setter,
                           uint32_t minimum, uint32_t maximum)
    : NumericProperty(path, units, offset, visibility, defaultValue, setter, minimum, maximum) {
    if (minimum == maximum) {
        bool hasUnits = units != nullptr && units[0] != 0;
        SetMinimum(0);
        SetMaximum(hasUnits ? kLargestEnumWithUnits : kLargestEnum);
    }
}

void EnumProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitEnum(*this);
}

DoubleProperty::DoubleProperty(const char* path, const char* units, uint32_t offset,
                               Visibility visibility, double defaultValue, SetterFn setter,
                               double minimum, double maximum, float step)
    : NumericProperty(path, units, offset, visibility, defaultValue, setter, minimum, maximum) {
    SetStep(step);
}

void DoubleProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitDouble(*this);
}

Int64Property::Int64Property(const char* path, const char* units, uint32_t offset,
                             Visibility visibility, int64_t defaultValue, SetterFn setter,
                             int64_t minimum, int64_t maximum, float step)
    : NumericProperty(path, units, offset, visibility, defaultValue, setter, minimum, maximum) {
    SetStep(step);
}

void Int64Property::Accept(PropertyVisitor& visitor) const {
    visitor.VisitInt64(*this);
}
