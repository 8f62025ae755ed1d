#pragma once
// Descriptors of text fields. StringProperty describes a DString member (names, file names, help
// texts), or with the localised flag a LocalizedText, whose source text is stored and whose
// displayed text is refreshed through the localisation table. A text with line breaks is written
// as a "multi-line" block; a text that block cannot carry (the word "multi-line" itself, a line
// that is only "}", a carriage return) is written in the UNICODE-HEX form.
// CStringProperty describes a heap C string member (std::unique_ptr<char[]>). Registered with
// r.String<&Self::m_Name>("Name").Default("Untitled"); a LocalizedText member is localised.

#include <cstdint>
#include <memory>

#include "objects/properties/localized_text.h"
#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;

class StringProperty final : public Property, public PropertyOptions<StringProperty> {
public:
    using SetterFn = void (*)(void* object, const DString& text);
    enum class Kind : uint8_t { kPlain = 0, kLocalized = 1 };

    StringProperty(const char* path, uint32_t offset, Visibility visibility,
                   const char* defaultText, SetterFn setter, Kind kind = Kind::kPlain);

    bool IsLocalized() const { return m_Kind == Kind::kLocalized; }
    const DString& GetDefaultText() const { return m_Default; }
    virtual void SetDefaultText(const DString& text) { m_Default = text; }
    virtual void SetDefaultText(const char* text) { m_Default = text; }
    SetterFn GetSetter() const { return m_Setter; }
    void SetSetter(SetterFn setter) { m_Setter = setter; }

    // The stored (source) text.
    const DString& GetText(const void* object) const;
    // Through the setter (given a copy) when there is one, else assignment; a localised text
    // then refreshes its displayed text.
    void SetText(void* object, const DString& text) const;
    // The object's dynamic text, or the default text when it carries none.
    const DString& GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, const DString& text) const;
    void SetDynamic(CObject& object, const char* text) const;

    // Registration options.
    StringProperty& Default(const char* text) {
        m_Default = text;
        return *this;
    }
    template <auto F>
    StringProperty& Setter() {
        m_Setter = &SetterThunk<F, const DString&>::Call;
        return *this;
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void InitValue(void* object) const override;
    void DestroyValue(void* object) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    bool ShouldWrite(const void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    DString& TextIn(void* object) const;
    const DString& TextIn(const void* object) const;
    // Assigns directly and refreshes a localised text.
    void StoreText(void* object, const DString& text) const;

    Kind m_Kind;
    DString m_Default;
    SetterFn m_Setter;
};

class CStringProperty final : public Property, public PropertyOptions<CStringProperty> {
public:
    using SetterFn = void (*)(void* object, const char* text);
    using Value = std::unique_ptr<char[]>;

    CStringProperty(const char* path, uint32_t offset, Visibility visibility,
                    const char* defaultText, SetterFn setter);

    const char* GetDefaultText() const { return m_Default; }
    virtual void SetDefaultText(const char* text) { m_Default = text; }
    // Null for none.
    const char* GetText(const void* object) const;
    // Frees the old string and stores a copy (null or empty stores none).
    void SetText(void* object, const char* text) const;

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void InitValue(void* object) const override;
    void DestroyValue(void* object) const override;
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
    void Accept(PropertyVisitor& visitor) const override;

private:
    Value& ValueOf(void* object) const;
    const Value& ValueOf(const void* object) const;

    const char* m_Default;  // not owned: a string constant
    SetterFn m_Setter;
};
