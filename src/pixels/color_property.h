#pragma once
// ColorProperty describes a ColorValue member: text "r,g,b" (with the alpha flag "r,g,b,a"),
// binary form the bytes blue, green, red (and alpha), block streams the four bytes. Colours
// compare by red, green and blue. It lives beside ColorValue because the object layer below
// knows no colours; the property window reaches it through ColorPropertyCases. Registered with
// r.Color<&Self::m_Tint>("Color/Tint").Default(255, 255, 255).

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/property_kinds.h"
#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"
#include "pixels/color_value.h"
#include "pixels/frame_pixels.h"

class CObject;
class ClassInfo;

class ColorProperty final : public Property, public PropertyOptions<ColorProperty> {
public:
    using SetterFn = void (*)(void* object, const ColorValue& value);

    // The default is unmarked: it does not count as a colour set by program code.
    ColorProperty(const char* path, uint32_t offset, Visibility visibility, uint8_t red,
                  uint8_t green, uint8_t blue, uint8_t alpha, SetterFn setter);
    // The default copied whole from a colour, or opaque black for null.
    ColorProperty(const char* path, uint32_t offset, Visibility visibility,
                  const ColorValue* defaultColor, SetterFn setter);

    const ColorValue& GetDefault() const { return m_Default; }
    bool UsesAlpha() const { return m_UseAlpha; }
    void SetUseAlpha(bool use) { m_UseAlpha = use; }
    SetterFn GetSetter() const { return m_Setter; }

    const ColorValue& GetValue(const void* object) const;
    // Through the setter when there is one, else a copy.
    void SetValue(void* object, const ColorValue& value) const;
    const ColorValue& GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, const ColorValue& value) const;

    // Registration options.
    ColorProperty& Default(int red, int green, int blue, int alpha = 255) {
        m_Default.SetUnmarked(red, green, blue, alpha);
        return *this;
    }
    // Text and binary forms carry the alpha channel.
    ColorProperty& WithAlpha() {
        m_UseAlpha = true;
        return *this;
    }
    template <auto F>
    ColorProperty& Setter() {
        m_Setter = &SetterThunk<F, const ColorValue&>::Call;
        return *this;
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void SetDefault(void* object) const override;
    // The channels that the text form carries equal the default's.
    bool IsDefault(const void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    void InitValue(void* object) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    ColorValue& ValueOf(void* object) const;

    ColorValue m_Default;
    SetterFn m_Setter;
    bool m_UseAlpha = false;
};

// The property window's case for colours: a PropertyVisitor that edits colours answers one from
// GetColorCases.
class ColorPropertyCases {
public:
    virtual ~ColorPropertyCases() = default;
    virtual void VisitColor(const ColorProperty& descriptor) = 0;
};

// The rectangle {0, 0, width, height} of a size, in one shared rectangle that each call
// overwrites (for swatches and windows that only need it for a moment).
const IRect& MakeRectFromSize(const IntPoint& size);

// Arrays of colours.
template <>
struct ElementKind<ColorValue> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<ColorProperty>(name, 0, Property::Visibility::kShown, nullptr,
                                               nullptr);
    }
};
