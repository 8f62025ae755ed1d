/*
 * Implements the two-coordinate property once as a template over the point type and instantiates
 * it for FloatPoint and IntPoint. SetValue, and with it CopyValue and SetDynamic, goes through the
 * setter when there is one, whereas defaults, text and both binary readers write the field
 * directly. Text passes through AppendCoordinate and ScanPoint, which choose integer or
 * floating-point handling from the coordinate's type. Each stored form puts x before y, and its
 * reader relies on that order.
 */
#include "objects/properties/point_property.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

constexpr int kFixedDigits = 6;  // as "%f"

// Appends without clearing out. The buffer needs no overflow check: the longest float in this form
// takes 47 characters (sign, 39 digits, point, 6 decimals) and a 32-bit integer at most 11.
// std::to_chars ignores the locale, so the decimal sign cannot become a comma and be confused with
// the separator.
template <typename C>
void AppendCoordinate(C value, DString& out) {
    char buffer[64];
    std::to_chars_result result;
    if constexpr (std::is_integral_v<C>)
        result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    else
        result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed,
                               kFixedDigits);
    out.AppendChars(buffer, static_cast<int>(result.ptr - buffer));
}

// One number after optional white space, as a scan with "%d" or "%f" reads it; null when the
// text holds none there. A number out of range reads as 0.
template <typename C>
const char* ScanNumber(const char* text, C& value) {
    // std::from_chars takes neither leading white space nor a plus sign, so both are stepped over
    // first.
    const char* p = SkipWhitespace(text);
    if (*p == '+')
        ++p;
    std::from_chars_result result = FromDecimalChars(p, p + std::strlen(p), value);
    if (result.ec == std::errc::invalid_argument)
        return nullptr;
    // A number too large leaves value unset, hence the explicit 0. The scan still goes on behind
    // its digits: "99999999999,7" read as an IntPoint gives (0, 7).
    if (result.ec == std::errc::result_out_of_range)
        value = 0;
    return result.ptr;
}

// Reads "x,y"; a coordinate the text does not give is 0 rather than whatever the field held.
template <typename P>
P ScanPoint(const char* text) {
    P point{};
    const char* end = ScanNumber(text, point.x);
    // The comma must follow the first number directly, while white space after it is skipped: "50,
    // 45" gives (50, 45), but "50 ,45" gives (50, 0). If x is not a number, y is not looked at and
    // the point stays (0, 0).
    if (end != nullptr && *end == ',')
        ScanNumber(end + 1, point.y);
    return point;
}

template <typename P>
const P& PointAt(const void* at) {
    return *static_cast<const P*>(at);
}

}  // namespace

template <typename P>
PointPropertyBase<P>::PointPropertyBase(const char* path, uint32_t offset, Visibility visibility,
                                        const P& value, SetterFn setter)
    : Property(path, nullptr, offset, sizeof(P), visibility), m_Default(value), m_Setter(setter) {}

// The reference points into the object itself, so it shows later changes and is valid only as long
// as the object.
template <typename P>
const P& PointPropertyBase<P>::GetValue(const void* object) const {
    return PointAt<P>(ValueIn(object));
}

template <typename P>
void PointPropertyBase<P>::SetValue(void* object, const P& value) const {
    if (m_Setter != nullptr)
        m_Setter(object, value);
    else
        *static_cast<P*>(ValueIn(object)) = value;
}

// The dynamic block is addressed like an object, through the same ValueIn. The result refers
// either to that block or to this descriptor's own default, so copy it if it has to outlive them.
template <typename P>
const P& PointPropertyBase<P>::GetDynamic(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? GetValue(block) : m_Default;
}

template <typename P>
void PointPropertyBase<P>::SetDynamic(CObject& object, const P& value) const {
    SetValue(object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this), value);
}

// The source is located by its own descriptor, so the two offsets may differ, but its bytes are
// read as a P without a check: both fields must be of the same point type.
template <typename P>
void PointPropertyBase<P>::CopyValue(void* destination, const void* source,
                                     const Property& sourceDescriptor) const {
    SetValue(destination, PointAt<P>(sourceDescriptor.ValueIn(source)));
}

template <typename P>
bool PointPropertyBase<P>::IsEqual(const void* objectA, const void* objectB,
                                   const Property& descriptorOfB) const {
    return GetValue(objectA) == PointAt<P>(descriptorOfB.ValueIn(objectB));
}

// Writes the field directly, so a setter is not told of the reset.
template <typename P>
void PointPropertyBase<P>::SetDefault(void* object) const {
    *static_cast<P*>(ValueIn(object)) = m_Default;
}

template <typename P>
bool PointPropertyBase<P>::IsDefault(const void* object) const {
    return GetValue(object) == m_Default;
}

template <typename P>
void PointPropertyBase<P>::GetValueText(const void* object, DString& out) const {
    const P& point = GetValue(object);
    // AppendCoordinate only appends, so old text must go first. A FloatPoint of (50, 45) becomes
    // "50.000000,45.000000", an IntPoint "50,45".
    out.Empty();
    AppendCoordinate(point.x, out);
    out.AppendChar(',');
    AppendCoordinate(point.y, out);
}

// The stream is ignored because a point's text refers to nothing else in the file. The setter is
// bypassed.
template <typename P>
void PointPropertyBase<P>::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    *static_cast<P*>(ValueIn(object)) = ScanPoint<P>(text);
}

template <typename P>
void PointPropertyBase<P>::WriteBinary(const void* object, CFileBuf& file) const {
    const P& point = GetValue(object);
    file.WriteScalar(point.x);
    file.WriteScalar(point.y);
}

template <typename P>
bool PointPropertyBase<P>::ReadBinary(void* object, CFileBuf& file) const {
    P& point = *static_cast<P*>(ValueIn(object));
    file.ReadScalar(point.x);
    file.ReadScalar(point.y);
    return true;
}

template <typename P>
void PointPropertyBase<P>::WriteToBlockStream(const void* object, CBlockStream& stream,
                                              const void*) const {
    const P& point = GetValue(object);
    // The bits are copied, not converted, so one body serves both types: 1.0f goes out as
    // 0x3F800000 and the integer -1 as 0xFFFFFFFF.
    uint32_t words[2];
    std::memcpy(&words[0], &point.x, sizeof(uint32_t));
    std::memcpy(&words[1], &point.y, sizeof(uint32_t));
    stream.WriteU32(words[0]);
    stream.WriteU32(words[1]);
}

template <typename P>
void PointPropertyBase<P>::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    P& point = *static_cast<P*>(ValueIn(object));
    uint32_t word = 0;
    // Each coordinate is replaced only if its word could be read; otherwise it keeps the value it
    // had.
    if (stream.ReadU32(word))
        std::memcpy(&point.x, &word, sizeof(word));
    if (stream.ReadU32(word))
        std::memcpy(&point.y, &word, sizeof(word));
}

// The elements start as zero bytes, that is (0, 0), and not as m_Default. The block comes from
// calloc, so it must be given back through FreeArray, not with delete.
template <typename P>
void* PointPropertyBase<P>::AllocArray(uint32_t count) const {
    return std::calloc(count, sizeof(P));
}

template <typename P>
void PointPropertyBase<P>::FreeArray(void* block) const {
    std::free(block);
}

// The member bodies are in this file and the header declares these instantiations extern, so
// another point type needs a line in both places or it will not link.
template class PointPropertyBase<FloatPoint>;
template class PointPropertyBase<IntPoint>;

FloatPointProperty::FloatPointProperty(const char* path, uint32_t offset, Visibility visibility,
                                       float x, float y, SetterFn setter)
    : PointProperty(path, offset, visibility, FloatPoint{x, y}, setter) {}

void FloatPointProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitFloatPoint(*this);
}

IntPointProperty::IntPointProperty(const char* path, uint32_t offset, Visibility visibility,
                                   int32_t x, int32_t y, SetterFn setter)
    : PointProperty(path, offset, visibility, IntPoint{x, y}, setter) {}

// The point is copied into the descriptor, so the caller's need not live on after the call.
IntPointProperty::IntPointProperty(const char* path, uint32_t offset, Visibility visibility,
                                   const IntPoint* defaultPoint, SetterFn setter)
    : PointProperty(path, offset, visibility, defaultPoint != nullptr ? *defaultPoint : IntPoint{},
                    setter) {}

void IntPointProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitIntPoint(*this);
}
