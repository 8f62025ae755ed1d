#pragma once
// Descriptors of yes/no fields. BoolProperty describes one byte holding 0 or 1 (a bool or uint8_t
// member); BitFlagProperty describes the bits of a mask within a 32-bit flags word, so that
// several yes/no properties share one field. Both write "0" or "1" in text, one byte in binary
// form and one bit in block streams. Registered with r.Bool<&Self::m_X>("Group/Name") and
// r.BitFlag<&Self::m_Flags>("Group/Name", mask).

#include <cstdint>
#include <memory>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;

class BoolProperty final : public Property, public PropertyOptions<BoolProperty> {
public:
    using SetterFn = void (*)(void* object, uint8_t value);

    BoolProperty(const char* path, uint32_t offset, Visibility visibility, uint8_t defaultValue,
                 SetterFn setter);

    uint8_t GetDefault() const { return m_Default; }
    SetterFn GetSetter() const { return m_Setter; }
    // The stored byte; nonzero is true.
    uint8_t GetValue(const void* object) const;
    // Through the setter when there is one, else a plain store.
    void SetValue(void* object, uint8_t value) const;
    // The value an object carries as a dynamic property, or the default.
    uint8_t GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, uint8_t value) const;

    // Registration options.
    BoolProperty& Default(bool value) {
        m_Default = value ? 1 : 0;
        return *this;
    }
    // A member function `void Set(bool)` (or taking uint8_t) of the class.
    template <auto F>
    BoolProperty& Setter() {
        m_Setter = &SetterThunk<F, uint8_t>::Call;
        return *this;
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    bool ShouldWrite(const void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    uint8_t m_Default;
    SetterFn m_Setter;
};

class BitFlagProperty final : public Property, public PropertyOptions<BitFlagProperty> {
public:
    // The setter receives the masked word: nonzero means set.
    using SetterFn = void (*)(void* object, uint32_t maskedWord);

    BitFlagProperty(const char* path, uint32_t offset, uint32_t mask, Visibility visibility,
                    uint8_t defaultValue, SetterFn setter);

    uint32_t GetMask() const { return m_Mask; }
    bool GetDefault() const { return m_Default != 0; }
    // Whether any bit of the mask is set.
    bool GetValue(const void* object) const;
    // Through the setter (given the mask or 0) when there is one; else the mask's bits are set or
    // cleared and the other bits of the word stay.
    void SetValue(void* object, uint8_t value) const;
    bool GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, uint8_t value) const;

    BitFlagProperty& Default(bool value) {
        m_Default = value ? 1 : 0;
        return *this;
    }
    template <auto F>
    BitFlagProperty& Setter() {
        m_Setter = &SetterThunk<F, uint32_t>::Call;
        return *this;
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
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
    uint32_t GetBitMask() const override { return m_Mask; }
    // A bit has no storage of its own, so a bit flag is never an array element or a dynamic
    // value: these end the program with a report.
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    void StoreBits(void* object, bool set) const;

    uint8_t m_Default;
    uint32_t m_Mask;
    SetterFn m_Setter;
};
