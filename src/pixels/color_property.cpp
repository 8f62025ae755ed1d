/*
 * Gives a colour member its behaviour as a property: comparison, defaults, text, binary and
 * block-stream forms, array storage and visitor dispatch. The value operations find the colour
 * inside the object through ValueIn and work on it in place. SetValue, and with it CopyValue and
 * SetDynamic, goes through the registered setter, while SetDefault and the loading methods write
 * the member directly. The alpha flag decides whether text and binary forms carry a fourth
 * channel; block streams carry alpha either way.
 */
#include "pixels/color_property.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

constexpr int kOpaque = 255;
constexpr int kChannelsWithAlpha = 4;
constexpr int kChannelsWithoutAlpha = 3;

// Reads up to `count` comma-separated integers as a scan with "%d,%d,..." would; a channel the
// text does not give keeps the value it came with.
void ScanChannels(const char* text, int* channels, int count) {
    // For three channels, "10, 20" gives 10 and 20 and then stops at the end of the text, so the
    // third keeps its preset. Blanks are skipped before a number but not before a comma: "10 ,20"
    // stops after 10.
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ',')
                return;
            ++p;
        }
        p = SkipWhitespace(p);
        // from_chars accepts no leading plus sign, unlike scanf, so it is stepped over here.
        if (*p == '+')
            ++p;
        std::from_chars_result result = std::from_chars(p, p + std::strlen(p), channels[i]);
        // Only text that is not a number ends the scan here. A number too big for an int leaves
        // its channel as it was, and the scan goes on behind its digits.
        if (result.ec == std::errc::invalid_argument)
            return;
        p = result.ptr;
    }
}

ColorValue& ColorAt(void* at) {
    return *static_cast<ColorValue*>(at);
}
const ColorValue& ColorAt(const void* at) {
    return *static_cast<const ColorValue*>(at);
}

bool SameRgb(const ColorValue& a, const ColorValue& b) {
    return a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
}

}  // namespace

ColorProperty::ColorProperty(const char* path, uint32_t offset, Visibility visibility, uint8_t red,
                             uint8_t green, uint8_t blue, uint8_t alpha, SetterFn setter)
    : Property(path, nullptr, offset, sizeof(ColorValue), visibility), m_Setter(setter) {
    m_Default.SetUnmarked(red, green, blue, alpha);
}

ColorProperty::ColorProperty(const char* path, uint32_t offset, Visibility visibility,
                             const ColorValue* defaultColor, SetterFn setter)
    : Property(path, nullptr, offset, sizeof(ColorValue), visibility), m_Setter(setter) {
    // The copy includes the flags, so a marked colour given here makes SetDefault hand out marked
    // colours.
    if (defaultColor != nullptr)
        m_Default = *defaultColor;
    else
        m_Default.SetOpaqueBlack();
}

std::unique_ptr<Property> ColorProperty::Clone() const {
    return std::make_unique<ColorProperty>(*this);
}

ColorValue& ColorProperty::ValueOf(void* object) const {
    return ColorAt(ValueIn(object));
}

const ColorValue& ColorProperty::GetValue(const void* object) const {
    return ColorAt(ValueIn(object));
}

void ColorProperty::SetValue(void* object, const ColorValue& value) const {
    if (m_Setter != nullptr)
        m_Setter(object, value);
    else
        ValueOf(object) = value;
}

const ColorValue& ColorProperty::GetDynamic(const CObject& object) const {
    // The block takes the place of the object, so the same offset lookup works on it. Without a
    // block the result refers to this descriptor's own default and is valid only as long as the
    // descriptor lives.
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? GetValue(block) : m_Default;
}

void ColorProperty::SetDynamic(CObject& object, const ColorValue& value) const {
    SetValue(object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this), value);
}

void ColorProperty::CopyValue(void* destination, const void* source,
                              const Property& sourceDescriptor) const {
    // The source is read where its own descriptor places it, which may be another offset than
    // here. The type is not checked, so both descriptors must describe a ColorValue.
    SetValue(destination, ColorAt(sourceDescriptor.ValueIn(source)));
}

bool ColorProperty::IsEqual(const void* objectA, const void* objectB,
                            const Property& descriptorOfB) const {
    return SameRgb(GetValue(objectA), ColorAt(descriptorOfB.ValueIn(objectB)));
}

void ColorProperty::SetDefault(void* object) const {
    ValueOf(object) = m_Default;
}

bool ColorProperty::IsDefault(const void* object) const {
    const ColorValue& value = GetValue(object);
    // With a default of 255,255,255,255, the value 255,255,255,128 counts as the default unless
    // the alpha flag is set.
    return SameRgb(value, m_Default) && (!m_UseAlpha || value.GetAlpha() == m_Default.GetAlpha());
}

void ColorProperty::GetValueText(const void* object, DString& out) const {
    const ColorValue& value = GetValue(object);
    out.Empty();
    out.AppendUInt(value.GetRed());
    out.AppendChar(',');
    out.AppendUInt(value.GetGreen());
    out.AppendChar(',');
    out.AppendUInt(value.GetBlue());
    if (m_UseAlpha) {
        out.AppendChar(',');
        out.AppendUInt(value.GetAlpha());
    }
}

void ColorProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    // Channels the text lacks are 0, and alpha opaque; without the alpha flag a fourth number
    // is not read.
    int channels[kChannelsWithAlpha] = {0, 0, 0, kOpaque};
    ScanChannels(text, channels, m_UseAlpha ? kChannelsWithAlpha : kChannelsWithoutAlpha);
    // Set keeps the low eight bits of each number, so 300 is stored as 44, and it marks the
    // colour.
    ValueOf(object).Set(channels[0], channels[1], channels[2], channels[3]);
}

void ColorProperty::WriteBinary(const void* object, CFileBuf& file) const {
    const ColorValue& value = GetValue(object);
    file.WriteByte(value.GetBlue());
    file.WriteByte(value.GetGreen());
    file.WriteByte(value.GetRed());
    if (m_UseAlpha)
        file.WriteByte(value.GetAlpha());
}

bool ColorProperty::ReadBinary(void* object, CFileBuf& file) const {
    // The buffer is in file order, blue first. Its preset 255 remains as alpha when only three
    // bytes are read.
    uint8_t bgra[kChannelsWithAlpha] = {0, 0, 0, kOpaque};
    file.Read(bgra, m_UseAlpha ? kChannelsWithAlpha : kChannelsWithoutAlpha);
    ValueOf(object).Set(bgra[2], bgra[1], bgra[0], bgra[3]);
    return true;
}

void ColorProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                       const void*) const {
    stream.WriteU32(GetValue(object).GetPixel32());
}

void ColorProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    constexpr unsigned kRedShift = 16;
    constexpr unsigned kGreenShift = 8;
    constexpr unsigned kAlphaShift = 24;
    constexpr uint32_t kByteMask = 0xFF;
    uint32_t pixel = 0;
    // A failed read leaves the member as it was.
    if (!stream.ReadU32(pixel))
        return;
    // Undoes GetPixel32: 0x80FF4020 gives red 255, green 64, blue 32 and alpha 128.
    ValueOf(object).Set((pixel >> kRedShift) & kByteMask, (pixel >> kGreenShift) & kByteMask,
                        pixel & kByteMask, pixel >> kAlphaShift);
}

void ColorProperty::InitValue(void* object) const {
    // Constructs an opaque black colour in raw memory; the property's own default comes only from
    // SetDefault.
    new (ValueIn(object)) ColorValue();
}

void* ColorProperty::AllocArray(uint32_t count) const {
    auto* colors = static_cast<ColorValue*>(std::malloc(size_t(count) * sizeof(ColorValue)));
    for (uint32_t i = 0; i < count; ++i)
        new (&colors[i]) ColorValue();
    return colors;
}

void ColorProperty::FreeArray(void* block) const {
    // Pairs with the malloc in AllocArray. No destructor calls are needed, because ColorValue's is
    // trivial.
    std::free(block);
}

void ColorProperty::Accept(PropertyVisitor& visitor) const {
    // A visitor that answers null here still receives the property, through the general
    // VisitProperty.
    if (ColorPropertyCases* cases = visitor.GetColorCases())
        cases->VisitColor(*this);
    else
        visitor.VisitProperty(*this);
}

const IRect& MakeRectFromSize(const IntPoint& size) {
    static IRect s_Rect;
    s_Rect = IRect{0, 0, size.x, size.y};
    return s_Rect;
}

ColorProperty& AddColorLine(ClassInfo& record, const char* path, uint32_t offset) {
    auto descriptor = std::make_unique<ColorProperty>(path, offset, Property::Visibility::kShown,
                                                      nullptr, nullptr);
    // The reference is taken before the move, which leaves the pointer null. Callers can chain
    // options such as Default or WithAlpha on the result.
    ColorProperty& added = *descriptor;
    record.AddProperty(std::move(descriptor));
    return added;
}
