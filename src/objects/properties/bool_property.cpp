#include "objects/properties/bool_property.h"

#include <cstdlib>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/fatal_error.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

constexpr uint32_t kBoolSize = 1;
constexpr uint32_t kFlagsWordSize = 4;

// Text is read as a decimal integer, so "true" and "yes" are false and "-1" is true.
uint8_t TruthOfText(const char* text) {
    return ParseIntPrefix(text) != 0 ? 1 : 0;
}

uint8_t& ByteAt(void* at) {
    return *static_cast<uint8_t*>(at);
}
uint8_t ByteAt(const void* at) {
    return *static_cast<const uint8_t*>(at);
}
uint32_t& WordAt(void* at) {
    return *static_cast<uint32_t*>(at);
}
uint32_t WordAt(const void* at) {
    return *static_cast<const uint32_t*>(at);
}

}  // namespace

// BoolProperty.

BoolProperty::BoolProperty(const char* path, uint32_t offset, Visibility visibility,
                           uint8_t defaultValue, SetterFn setter)
    : Property(path, nullptr, offset, kBoolSize, visibility),
      m_Default(defaultValue),
      m_Setter(setter) {}

std::unique_ptr<Property> BoolProperty::Clone() const {
    return std::make_unique<BoolProperty>(*this);
}

uint8_t BoolProperty::GetValue(const void* object) const {
    return ByteAt(ValueIn(object));
}

void BoolProperty::SetValue(void* object, uint8_t value) const {
    if (m_Setter != nullptr)
        m_Setter(object, value);
    else
        ByteAt(ValueIn(object)) = value;
}

uint8_t BoolProperty::GetDynamic(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? GetValue(block) : m_Default;
}

void BoolProperty::SetDynamic(CObject& object, uint8_t value) const {
    SetValue(object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this), value);
}

void BoolProperty::CopyValue(void* destination, const void* source,
                             const Property& sourceDescriptor) const {
    SetValue(destination, ByteAt(sourceDescriptor.ValueIn(source)));
}

bool BoolProperty::IsEqual(const void* objectA, const void* objectB,
                           const Property& descriptorOfB) const {
    return GetValue(objectA) == ByteAt(descriptorOfB.ValueIn(objectB));
}

void BoolProperty::SetDefault(void* object) const {
    ByteAt(ValueIn(object)) = m_Default;
}

bool BoolProperty::IsDefault(const void* object) const {
    return GetValue(object) == m_Default;
}

bool BoolProperty::ShouldWrite(const void* object) const {
    return !IsDefault(object) || ConsidersWhenDefault();
}

void BoolProperty::GetValueText(const void* object, DString& out) const {
    out.Empty();
    out.AppendUInt(GetValue(object));
}

void BoolProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    SetValue(object, TruthOfText(text));
}

void BoolProperty::WriteBinary(const void* object, CFileBuf& file) const {
    file.WriteByte(GetValue(object));
}

bool BoolProperty::ReadBinary(void* object, CFileBuf& file) const {
    // A short read leaves the value as it was. A bool member may hold only 0 or 1.
    uint8_t byte = GetValue(object);
    file.ReadByte(byte);
    ByteAt(ValueIn(object)) = byte != 0 ? 1 : 0;
    return true;
}

void BoolProperty::WriteToBlockStream(const void* object, CBlockStream& stream, const void*) const {
    stream.WriteBit(GetValue(object) != 0);
}

void BoolProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    bool bit = false;
    stream.ReadBit(bit);
    ByteAt(ValueIn(object)) = bit ? 1 : 0;
}

void* BoolProperty::AllocArray(uint32_t count) const {
    return std::calloc(count, kBoolSize);
}

void BoolProperty::FreeArray(void* block) const {
    std::free(block);
}

void BoolProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitBool(*this);
}

// BitFlagProperty.

BitFlagProperty::BitFlagProperty(const char* path, uint32_t offset, uint32_t mask,
                                 Visibility visibility, uint8_t defaultValue, SetterFn setter)
    : Property(path, nullptr, offset, kFlagsWordSize, visibility),
      m_Default(defaultValue),
      m_Mask(mask),
      m_Setter(setter) {}

std::unique_ptr<Property> BitFlagProperty::Clone() const {
    return std::make_unique<BitFlagProperty>(*this);
}

bool BitFlagProperty::GetValue(const void* object) const {
    return (WordAt(ValueIn(object)) & m_Mask) != 0;
}

void BitFlagProperty::StoreBits(void* object, bool set) const {
    uint32_t& word = WordAt(ValueIn(object));
    word = set ? (word | m_Mask) : (word & ~m_Mask);
}

void BitFlagProperty::SetValue(void* object, uint8_t value) const {
    if (m_Setter != nullptr)
        m_Setter(object, value != 0 ? m_Mask : 0);
    else
        StoreBits(object, value != 0);
}

bool BitFlagProperty::GetDynamic(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? GetValue(block) : m_Default != 0;
}

void BitFlagProperty::SetDynamic(CObject& object, uint8_t value) const {
    SetValue(object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this), value);
}

void BitFlagProperty::CopyValue(void* destination, const void* source,
                                const Property& sourceDescriptor) const {
    uint32_t masked = WordAt(sourceDescriptor.ValueIn(source)) & sourceDescriptor.GetBitMask();
    if (m_Setter != nullptr)
        m_Setter(destination, masked);
    else
        StoreBits(destination, masked != 0);
}

bool BitFlagProperty::IsEqual(const void* objectA, const void* objectB,
                              const Property& descriptorOfB) const {
    return (WordAt(ValueIn(objectA)) & m_Mask) ==
           (WordAt(descriptorOfB.ValueIn(objectB)) & descriptorOfB.GetBitMask());
}

void BitFlagProperty::SetDefault(void* object) const {
    StoreBits(object, m_Default != 0);
}

bool BitFlagProperty::IsDefault(const void* object) const {
    return GetValue(object) == (m_Default != 0);
}

void BitFlagProperty::GetValueText(const void* object, DString& out) const {
    out = GetValue(object) ? "1" : "0";
}

void BitFlagProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    SetValue(object, TruthOfText(text));
}

void BitFlagProperty::WriteBinary(const void* object, CFileBuf& file) const {
    file.WriteByte(GetValue(object) ? 1 : 0);
}

bool BitFlagProperty::ReadBinary(void* object, CFileBuf& file) const {
    uint8_t byte = GetValue(object) ? 1 : 0;
    file.ReadByte(byte);
    StoreBits(object, byte != 0);
    return true;
}

void BitFlagProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                         const void*) const {
    stream.WriteBit(GetValue(object));
}

void BitFlagProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    bool bit = false;
    stream.ReadBit(bit);
    StoreBits(object, bit);
}

void* BitFlagProperty::AllocArray(uint32_t) const {
    DString text;
    text.Format("The bit flag \"%s\" cannot be an array element: it shares its word", GetName());
    ShowFatalErrorAndExit("Fatal Error", text.View());
}

void BitFlagProperty::FreeArray(void* block) const {
    std::free(block);
}

void BitFlagProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitBitFlag(*this);
}
