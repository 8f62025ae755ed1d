#pragma once
// ObjectReferenceProperty describes a field that points to another object of the same file
// without owning it, such as a prop's "Member Of Group". Its value is a pointer to a CObject
// (or a subclass) that is written as the target's number in the file's ID table, with the
// target's class and description after it for the reader of the file, and read back through the
// table, which resolves it once the target has been read. Only a target of the referenced class
// is ever stored. A clone of a tree points references between its objects into the copy.
//
// Registration: r.Add(MakeObjectReference<&Self::m_Group>("Member Of Group")); the referenced
// class is that of the member's pointer type.
//
// A field is a plain CObject* unless the descriptor is given a ReferenceFieldAccess: a layer
// above may keep the reference as a pointer-sized handle that it registers with the target, so
// that the field reads null once the target has died. Either way a field of zero bytes holds no
// target, and the field's bytes may be moved (arrays grow so).

#include <cstdint>
#include <memory>
#include <type_traits>

#include "objects/reflection/class_registration.h"
#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class ClassInfo;
class CObject;
class ObjectIdTable;

struct ReferenceFieldAccess {
    CObject* (*get)(const void* field);
    // Stores the target; null clears.
    void (*set)(void* field, CObject* target);
    // Frees whatever the field holds; its bytes then hold no target.
    void (*release)(void* field);
};

class ObjectReferenceProperty final : public Property,
                                      public PropertyOptions<ObjectReferenceProperty> {
public:
    // Called in place of a plain store when the value is set through the property window.
    using SetterFn = void (*)(void* object, CObject* target);

    // Without an access the field is a plain pointer.
    ObjectReferenceProperty(const char* path, uint32_t offset, const ClassInfo* referencedClass,
                            Visibility visibility, SetterFn setter = nullptr,
                            const ReferenceFieldAccess* access = nullptr);
    ObjectReferenceProperty(const ObjectReferenceProperty& other) = default;

    const ClassInfo* GetReferencedClass() const { return m_ReferencedClass; }
    SetterFn GetSetter() const { return m_Setter; }
    CObject* GetTarget(const void* object) const;
    // Through the setter when there is one.
    void SetTarget(void* object, CObject* target) const;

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
    void RemapReferences(void* object, const CloneMap& map) const override;

    // The target's class name, or empty.
    void GetValueText(const void* object, DString& out) const override;
    // A number (base from its prefix), optionally followed by " (Class)" and a description in
    // brackets; anything that is not a number gives null.
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteXmlValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;

    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    CObject* Read(const void* object) const;
    void Store(void* object, CObject* target) const;
    void Resolve(ObjectIdTable& table, uint32_t id, void* object) const;

    const ClassInfo* m_ReferencedClass;
    SetterFn m_Setter;
    const ReferenceFieldAccess* m_Access;
};

// The descriptor of a pointer member `T* m_Field` of a reflected class, with T's class as the
// referenced class.
template <typename Owner, typename Target>
std::unique_ptr<ObjectReferenceProperty> MakeObjectReferenceOf(Target* Owner::*member,
                                                               const char* path,
                                                               Property::Visibility visibility) {
    static_assert(std::is_base_of_v<CObject, Target>, "a reference points to a reflected object");
    return std::make_unique<ObjectReferenceProperty>(path, MemberOffset<Owner, Target*>(member),
                                                     Target::SGetClassInfo(), visibility);
}

template <auto M>
std::unique_ptr<ObjectReferenceProperty> MakeObjectReference(
    const char* path, Property::Visibility visibility = Property::Visibility::kShown) {
    return MakeObjectReferenceOf(M, path, visibility);
}
