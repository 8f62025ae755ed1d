#include "objects/properties/object_reference_property.h"

#include <cstring>

#include "objects/files/object_file_buf.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/clone_map.h"
#include "objects/reflection/object.h"

namespace {

uint32_t NoteAndNumber(CObjectFileBuf& stream, const CObject* target) {
    ObjectIdTable& table = stream.GetIdTable();
    table.NoteReference(target);
    return table.GetIdOf(target);
}

}  // namespace

ObjectReferenceProperty::ObjectReferenceProperty(const char* path, uint32_t offset,
                                                 const ClassInfo* referencedClass,
                                                 Visibility visibility, SetterFn setter)
    : Property(path, nullptr, offset, sizeof(CObject*), visibility),
      m_ReferencedClass(referencedClass),
      m_Setter(setter) {}

CObject*& ObjectReferenceProperty::FieldIn(void* object) const {
    return *static_cast<CObject**>(ValueIn(object));
}

CObject* const& ObjectReferenceProperty::FieldIn(const void* object) const {
    return *static_cast<CObject* const*>(ValueIn(object));
}

CObject* ObjectReferenceProperty::GetTarget(const void* object) const {
    return FieldIn(object);
}

void ObjectReferenceProperty::SetTarget(void* object, CObject* target) const {
    if (target != nullptr && !target->IsKindOf(m_ReferencedClass))
        target = nullptr;
    if (m_Setter != nullptr)
        m_Setter(object, target);
    else
        FieldIn(object) = target;
}

std::unique_ptr<Property> ObjectReferenceProperty::Clone() const {
    return std::make_unique<ObjectReferenceProperty>(*this);
}

void ObjectReferenceProperty::CopyValue(void* destination, const void* source,
                                        const Property& sourceDescriptor) const {
    FieldIn(destination) = *static_cast<CObject* const*>(sourceDescriptor.ValueIn(source));
}

bool ObjectReferenceProperty::IsEqual(const void* objectA, const void* objectB,
                                      const Property& descriptorOfB) const {
    return FieldIn(objectA) == *static_cast<CObject* const*>(descriptorOfB.ValueIn(objectB));
}

void ObjectReferenceProperty::InitValue(void* object) const {
    FieldIn(object) = nullptr;
}

void ObjectReferenceProperty::DestroyValue(void* object) const {
    FieldIn(object) = nullptr;
}

void ObjectReferenceProperty::SetDefault(void* object) const {
    FieldIn(object) = nullptr;
}

bool ObjectReferenceProperty::IsDefault(const void* object) const {
    return FieldIn(object) == nullptr;
}

void ObjectReferenceProperty::RemapReferences(void* object, const CloneMap& map) const {
    if (CObject* copy = map.FindCopy(FieldIn(object)))
        FieldIn(object) = copy;
}

void ObjectReferenceProperty::GetValueText(const void* object, DString& out) const {
    const CObject* target = FieldIn(object);
    out = target != nullptr ? target->GetClass()->GetClassName() : "";
}

void ObjectReferenceProperty::SetValueFromText(void* object, const char* text,
                                               CObjectFileBuf* stream) const {
    // The class in parentheses and the description in brackets are for the human reader; the
    // table checks the target's class against the descriptor's.
    uint32_t id = 0;
    if (stream != nullptr && ParseUnsignedNumber(text, id))
        stream->GetIdTable().ResolveReference(id, m_ReferencedClass, &FieldIn(object));
    else
        FieldIn(object) = nullptr;
}

void ObjectReferenceProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    const CObject* target = FieldIn(object);
    if (target == nullptr) {
        stream.WriteLine("");
        return;
    }
    DString description;
    target->GetDescription(description);
    DString line;
    line.Format("0x%08X (%s) [", NoteAndNumber(stream, target), target->GetClass()->GetClassName());
    line += description;
    line += "]";
    stream.WriteLine(line);
}

void ObjectReferenceProperty::WriteXmlValue(const void* object, CObjectFileBuf& stream) const {
    const CObject* target = FieldIn(object);
    DString text;
    text.Format("0x%08X (%s)", NoteAndNumber(stream, target),
                target != nullptr ? target->GetClass()->GetClassName() : "");
    stream.WriteText(text);
}

void ObjectReferenceProperty::WriteBinary(const void* object, CFileBuf& file) const {
    CObjectFileBuf* objectFile = AsObjectFile(file);
    file.WriteU32(objectFile != nullptr ? NoteAndNumber(*objectFile, FieldIn(object)) : 0);
}

bool ObjectReferenceProperty::ReadBinary(void* object, CFileBuf& file) const {
    uint32_t id = 0;
    if (file.Tell() + sizeof(id) > file.GetSize())
        return false;
    file.ReadU32(id);
    if (CObjectFileBuf* objectFile = AsObjectFile(file))
        objectFile->GetIdTable().ResolveReference(id, m_ReferencedClass, &FieldIn(object));
    else
        FieldIn(object) = nullptr;
    return true;
}

void* ObjectReferenceProperty::AllocArray(uint32_t count) const {
    return new CObject*[count]();
}

void ObjectReferenceProperty::FreeArray(void* block) const {
    delete[] static_cast<CObject**>(block);
}
