#pragma once
// How a class registers itself. Inside the class:
//
//     class CPropLamp : public CProp {
//         PARVEL_CLASS(CPropLamp, CProp);
//     public:
//         ...
//     private:
//         int32_t m_Brightness = 0;
//         uint32_t m_Mode = 0;
//     };
//
// and beside it, in its .cpp:
//
//     PARVEL_REGISTER(CPropLamp, 1.0f) {
//         r.Category("Scenery");
//         r.Int<&Self::m_Brightness>("Light/Brightness").Default(80).Range(0, 100);
//         r.Enum<&Self::m_Mode>("Light/Mode").Named(0, "Steady").Named(1, "Flicker");
//     }
//
// One line per stored field drives loading, saving, copying, defaults and the property window.
// The member pointer is checked against the descriptor's value type when the class compiles.
// Static initialisation only enlists the class's getter; BuildClassRecords() builds the records
// at start-up (a getter called earlier, for a parent, builds that record then). The record holds
// the inherited descriptors first, then these lines in order; the class's version is derived from
// the declared one, the number of own descriptors and the parent's version.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "objects/properties/numeric_property.h"
#include "objects/properties/property_kinds.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"

// Out of line, once for every class.
IntProperty& AddInt(ClassInfo& record, const char* path, uint32_t offset);
LongProperty& AddLong(ClassInfo& record, const char* path, uint32_t offset);
EnumProperty& AddEnum(ClassInfo& record, const char* path, uint32_t offset);
DoubleProperty& AddDouble(ClassInfo& record, const char* path, uint32_t offset);
Int64Property& AddInt64(ClassInfo& record, const char* path, uint32_t offset);
// Stops the program with a report when the class inherits no descriptor of that name.
Property& FindInherited(ClassInfo& record, const char* name);

// Adds the descriptors of one class. Its typed operations take the member as a template argument;
// the descriptors themselves are built out of line, so a property costs little to compile.
template <typename T>
class PropertyRegistrar : public PropertyKindLines<T> {
public:
    explicit PropertyRegistrar(ClassInfo& record)
        : PropertyKindLines<T>(record), m_Record(record) {}

    ClassInfo& Record() { return m_Record; }

    // Class options.
    void Category(const char* category) { m_Record.SetCategory(category); }
    void DisplayName(const char* name) { m_Record.SetDisplayName(name); }
    void Description(const char* text) { m_Record.SetDescription(text); }
    void Alias(const char* oldClassName) { m_Record.AddAlias(oldClassName); }
    void ObsoleteProperty(const char* name) { m_Record.AddObsoletePropertyName(name); }
    // The class cannot be created by name, though C++ could construct it.
    void Abstract() { m_Record.SetAbstract(true); }

    // Numbers.
    template <auto M>
    IntProperty& Int(const char* path) {
        return AddInt(m_Record, path, MemberOffset<T, int32_t>(M));
    }
    template <auto M>
    LongProperty& Long(const char* path) {
        return AddLong(m_Record, path, MemberOffset<T, int32_t>(M));
    }
    // A uint32_t member, or an enumeration of that size.
    template <auto M>
    EnumProperty& Enum(const char* path) {
        using Member = EnumMember<M>;
        static_assert(std::is_same_v<Member, uint32_t> ||
                          (std::is_enum_v<Member> && sizeof(Member) == sizeof(uint32_t)),
                      "an enumeration property describes a 32-bit unsigned field");
        return AddEnum(m_Record, path, MemberOffset<T, EnumMember<M>>(M));
    }
    template <auto M>
    DoubleProperty& Double(const char* path) {
        return AddDouble(m_Record, path, MemberOffset<T, double>(M));
    }
    template <auto M>
    Int64Property& Int64(const char* path) {
        return AddInt64(m_Record, path, MemberOffset<T, int64_t>(M));
    }

    // A descriptor made by hand (types without a shorthand, or with arguments of their own).
    template <typename D>
    D& Add(std::unique_ptr<D> descriptor) {
        D& added = *descriptor;
        m_Record.AddProperty(std::move(descriptor));
        return added;
    }

    // An inherited descriptor, to give it this class's default, group or help text:
    // r.Inherited<IntProperty>("Brightness").Default(60);
    template <typename D>
    D& Inherited(const char* name) {
        return static_cast<D&>(FindInherited(m_Record, name));
    }

private:
    // The type a member of an enumeration is stored as.
    template <auto M>
    using EnumMember = std::remove_reference_t<decltype(std::declval<T&>().*M)>;

    ClassInfo& m_Record;
};

// The static part of registration: one node per class, enlisted before main, which only
// remembers the class's getter.
class CClassAutoRegistrar {
public:
    using Getter = ClassInfo* (*)();
    CClassAutoRegistrar(const char* className, Getter getter);
    CClassAutoRegistrar(const CClassAutoRegistrar&) = delete;
    CClassAutoRegistrar& operator=(const CClassAutoRegistrar&) = delete;

private:
    friend std::span<ClassInfo* const> BuildClassRecords();
    const char* m_ClassName;
    Getter m_Getter;
    const CClassAutoRegistrar* m_Next;
};

// Builds the record of every enlisted class, once, in the order of their names, so that the
// order (and that of each record's children) does not depend on how the program was linked.
// Answers every record, the root class's included, in that order.
std::span<ClassInfo* const> BuildClassRecords();

template <typename T>
struct ClassRecordBuilder {
    static ClassInfo* Build(ClassInfo** slot, const char* name, float version) {
        ClassInfo::Definition definition;
        definition.name = name;
        definition.version = version;
        definition.parent = T::Super::SGetClassInfo();
        definition.objectSize = sizeof(T);
        definition.isAbstract = std::is_abstract_v<T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            definition.create = []() -> CObject* { return new T(); };
            definition.createArray = [](uint32_t count) -> CObject* { return new T[count](); };
            definition.destroyArray = [](CObject* first) { delete[] static_cast<T*>(first); };
        }
        definition.registerProperties = [](ClassInfo& record) {
            PropertyRegistrar<T> r(record);
            T::RegisterProperties(r);
        };
        new ClassInfo(slot, definition);  // lives as long as the program; *slot holds it
        return *slot;
    }
};

#define PARVEL_CONCAT_INNER(a, b) a##b
#define PARVEL_CONCAT(a, b) PARVEL_CONCAT_INNER(a, b)

// Beside the class: its getter, its enlistment, and the head of its registration function, whose
// body follows the macro and receives the registrar as `r`.
#define PARVEL_REGISTER(Class, version)                                                            \
    ClassInfo* Class::SGetClassInfo() {                                                            \
        static ClassInfo* s_Record = nullptr;                                                      \
        return s_Record ? s_Record : ClassRecordBuilder<Class>::Build(&s_Record, #Class, version); \
    }                                                                                              \
    static const CClassAutoRegistrar PARVEL_CONCAT(s_ClassEnlistment, __LINE__){                   \
        #Class, &Class::SGetClassInfo};                                                            \
    void Class::RegisterProperties([[maybe_unused]] PropertyRegistrar<Class>& r)
