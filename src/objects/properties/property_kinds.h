#pragma once
// The registration lines of the property kinds beyond plain numbers, which PropertyRegistrar
// offers (objects/reflection/class_registration.h):
//
//     r.Bool<&Self::m_HeadDies>("Death/Head Dies When Cut").Default(true);
//     r.BitFlag<&Self::m_Options>("Image/Center Hot Spot", kCenterHotSpot);
//     r.Float<&Self::m_BurnTime>("Flame/Burn Time").Default(8).Range(0, 60).Units("seconds");
//     r.ListItem<&Self::m_Sequence>("Flame/Sequence", GetSequenceLibrary);
//     r.Object<&Self::m_WhenBurntOut>("Events/When Burnt Out");
//     r.Embedded<&Self::m_Stats>("Level Stats");
//     r.Array<&Self::m_Colors>("Color/Colors", "Color").Item<ColorProperty>().Default(9, 9, 9);
//     r.String<&Self::m_Name>("Name");   r.Blob<&Self::m_Recording>("Recording");
//     r.FloatPoint<&Self::m_Velocity>("Velocity").Default(50, 45);   r.IntPoint<...>(...);
//     r.Color<&Self::m_Tint>("Tint").Default(255, 255, 255);  // include pixels/color_property.h
//
// The member's type chooses what is accepted: a kind of the wrong type does not compile. An
// array's element descriptor follows from its element type (ElementKind below).

#include <cstdint>
#include <memory>
#include <type_traits>

#include "objects/properties/array_property.h"
#include "objects/properties/binary_blob_property.h"
#include "objects/properties/bool_property.h"
#include "objects/properties/embedded_object_property.h"
#include "objects/properties/float_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/object_property.h"
#include "objects/properties/point_property.h"
#include "objects/properties/string_property.h"

class ClassInfo;
class CObject;
class ColorValue;
class ColorProperty;

// Out of line, once for every class.
BoolProperty& AddBoolLine(ClassInfo& record, const char* path, uint32_t offset);
BitFlagProperty& AddBitFlagLine(ClassInfo& record, const char* path, uint32_t offset,
                                uint32_t mask);
FloatProperty& AddFloatLine(ClassInfo& record, const char* path, uint32_t offset);
ListItemProperty& AddListItemLine(ClassInfo& record, const char* path, uint32_t offset,
                                  ListSource list);
ObjectProperty& AddObjectLine(ClassInfo& record, const char* path, uint32_t offset,
                              const ClassInfo* baseClass);
EmbeddedObjectProperty& AddEmbeddedLine(ClassInfo& record, const char* path, uint32_t offset,
                                        uint32_t size, const ClassInfo* itemClass);
StringProperty& AddStringLine(ClassInfo& record, const char* path, uint32_t offset,
                              StringProperty::Kind kind);
CStringProperty& AddCStringLine(ClassInfo& record, const char* path, uint32_t offset);
BinaryBlobProperty& AddBlobLine(ClassInfo& record, const char* path, uint32_t offset);
FloatPointProperty& AddFloatPointLine(ClassInfo& record, const char* path, uint32_t offset);
IntPointProperty& AddIntPointLine(ClassInfo& record, const char* path, uint32_t offset);
ArrayProperty& AddArrayLine(ClassInfo& record, std::unique_ptr<ArrayProperty> array);
// Defined beside ColorProperty in the pixel layer, whose classes are the only ones with colours.
ColorProperty& AddColorLine(ClassInfo& record, const char* path, uint32_t offset);

// The element descriptor of an array of T, named by the element name. Each element type that
// arrays hold has a case; an array of arrays has none and does not compile.
template <typename T, typename = void>
struct ElementKind;

template <>
struct ElementKind<float> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<FloatProperty>(name, 0, Property::Visibility::kShown, 0.0f, nullptr,
                                               0.0f, 0.0f, 0.0f);
    }
};
template <>
struct ElementKind<int32_t> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<IntProperty>(name, nullptr, 0, Property::Visibility::kShown, 0,
                                             nullptr, 0, 0);
    }
};
template <>
struct ElementKind<uint32_t> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<EnumProperty>(name, nullptr, 0, Property::Visibility::kShown, 0,
                                              nullptr, 0, 0);
    }
};
template <>
struct ElementKind<DString> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<StringProperty>(name, 0, Property::Visibility::kShown, nullptr,
                                                nullptr);
    }
};
template <>
struct ElementKind<LocalizedText> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<StringProperty>(name, 0, Property::Visibility::kShown, nullptr,
                                                nullptr, StringProperty::Kind::kLocalized);
    }
};
template <>
struct ElementKind<FloatPoint> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<FloatPointProperty>(name, 0, Property::Visibility::kShown, 0.0f,
                                                    0.0f, nullptr);
    }
};
template <>
struct ElementKind<IntPoint> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<IntPointProperty>(name, 0, Property::Visibility::kShown, 0, 0,
                                                  nullptr);
    }
};
template <typename B>
struct ElementKind<std::unique_ptr<B>, std::enable_if_t<std::is_base_of_v<CObject, B>>> {
    static std::unique_ptr<Property> Make(const char* name) {
        return std::make_unique<ObjectProperty>(name, 0, B::SGetClassInfo(),
                                                Property::Visibility::kShown, nullptr, nullptr);
    }
};
// Colours: pixels/color_property.h gives the case.

// The typed lines, which PropertyRegistrar<T> inherits.
template <typename T>
class PropertyKindLines {
public:
    explicit PropertyKindLines(ClassInfo& record) : m_KindRecord(record) {}

    // A bool or uint8_t member.
    template <auto M>
    BoolProperty& Bool(const char* path) {
        static_assert(std::is_same_v<Member<M>, bool> || std::is_same_v<Member<M>, uint8_t>,
                      "a boolean property describes a bool or uint8_t field");
        return AddBoolLine(m_KindRecord, path, OffsetOf<M>());
    }
    // The bits of mask in a 32-bit flags member (uint32_t or an enumeration of that size).
    template <auto M>
    BitFlagProperty& BitFlag(const char* path, uint32_t mask) {
        static_assert(sizeof(Member<M>) == sizeof(uint32_t) &&
                          (std::is_same_v<Member<M>, uint32_t> || std::is_enum_v<Member<M>>),
                      "a bit-flag property describes a 32-bit flags field");
        return AddBitFlagLine(m_KindRecord, path, OffsetOf<M>(), mask);
    }
    template <auto M>
    FloatProperty& Float(const char* path) {
        static_assert(std::is_same_v<Member<M>, float>, "a float property describes a float");
        return AddFloatLine(m_KindRecord, path, OffsetOf<M>());
    }
    // A ListIndex member and its list: a list, or a function answering one (a library).
    template <auto M>
    ListItemProperty& ListItem(const char* path, ListSource list) {
        static_assert(std::is_same_v<Member<M>, ListIndex>,
                      "a list-item property describes a ListIndex field");
        return AddListItemLine(m_KindRecord, path, OffsetOf<M>(), list);
    }
    // A std::unique_ptr<B> member, B a reflected class: the held object is a kind of B.
    template <auto M>
    ObjectProperty& Object(const char* path) {
        using Held = typename Member<M>::element_type;
        static_assert(
            std::is_same_v<Member<M>, std::unique_ptr<Held>> && std::is_base_of_v<CObject, Held>,
            "an object property describes a std::unique_ptr to a reflected class");
        static_assert(sizeof(std::unique_ptr<Held>) == sizeof(Held*));
        return AddObjectLine(m_KindRecord, path, OffsetOf<M>(), Held::SGetClassInfo());
    }
    // A member that is itself a reflected object.
    template <auto M>
    EmbeddedObjectProperty& Embedded(const char* path) {
        static_assert(std::is_base_of_v<CObject, Member<M>>,
                      "an embedded object property describes a reflected object member");
        return AddEmbeddedLine(m_KindRecord, path, OffsetOf<M>(), sizeof(Member<M>),
                               Member<M>::SGetClassInfo());
    }
    // A DString member, or a LocalizedText (then localised).
    template <auto M>
    StringProperty& String(const char* path) {
        static_assert(
            std::is_same_v<Member<M>, DString> || std::is_same_v<Member<M>, LocalizedText>,
            "a string property describes a DString or LocalizedText field");
        return AddStringLine(m_KindRecord, path, OffsetOf<M>(),
                             std::is_same_v<Member<M>, LocalizedText>
                                 ? StringProperty::Kind::kLocalized
                                 : StringProperty::Kind::kPlain);
    }
    template <auto M>
    CStringProperty& CString(const char* path) {
        static_assert(std::is_same_v<Member<M>, CStringProperty::Value>,
                      "a C-string property describes a std::unique_ptr<char[]> field");
        return AddCStringLine(m_KindRecord, path, OffsetOf<M>());
    }
    template <auto M>
    BinaryBlobProperty& Blob(const char* path) {
        static_assert(std::is_same_v<Member<M>, BinaryBlob>,
                      "a blob property describes a BinaryBlob field");
        return AddBlobLine(m_KindRecord, path, OffsetOf<M>());
    }
    template <auto M>
    FloatPointProperty& FloatPoint(const char* path) {
        static_assert(std::is_same_v<Member<M>, ::FloatPoint>,
                      "a float point property describes a FloatPoint field");
        return AddFloatPointLine(m_KindRecord, path, OffsetOf<M>());
    }
    template <auto M>
    IntPointProperty& IntPoint(const char* path) {
        static_assert(std::is_same_v<Member<M>, ::IntPoint>,
                      "an int point property describes an IntPoint field");
        return AddIntPointLine(m_KindRecord, path, OffsetOf<M>());
    }
    // A ColorValue member; the line's body is in the pixel layer.
    template <auto M>
    ColorProperty& Color(const char* path) {
        static_assert(std::is_same_v<Member<M>, ColorValue>,
                      "a colour property describes a ColorValue field");
        return AddColorLine(m_KindRecord, path, OffsetOf<M>());
    }
    // A PropertyArray<E> member; each element is described by ElementKind<E> under the element
    // name, which files use for the element lines.
    template <auto M>
    ArrayProperty& Array(const char* path, const char* elementName) {
        using Element = typename ArrayElement<Member<M>>::Type;
        return AddArrayLine(m_KindRecord,
                            ArrayProperty::Over<Element>(path, OffsetOf<M>(),
                                                         ElementKind<Element>::Make(elementName)));
    }
    // The same with an element descriptor of its own (list items, for example), at offset 0.
    template <auto M>
    ArrayProperty& Array(const char* path, std::unique_ptr<Property> element) {
        using Element = typename ArrayElement<Member<M>>::Type;
        return AddArrayLine(m_KindRecord,
                            ArrayProperty::Over<Element>(path, OffsetOf<M>(), std::move(element)));
    }

private:
    template <auto M>
    using Member = std::remove_reference_t<decltype(std::declval<T&>().*M)>;

    template <typename A>
    struct ArrayElement;
    template <typename E>
    struct ArrayElement<PropertyArray<E>> {
        using Type = E;
    };

    template <auto M>
    static uint32_t OffsetOf() {
        return MemberOffset<T, Member<M>>(M);
    }

    ClassInfo& m_KindRecord;
};
