/*
 * Keeps a non-owning pointer to another object in a field and carries it through copying, cloning,
 * text, XML and binary files. Reading goes through Read and writing through Store, which hand the
 * field's address to the functions in m_Access, so a plain pointer and a handle are treated alike.
 * SetTarget alone checks the class here and calls the setter. Loading passes a number to Resolve,
 * which leaves the lookup and the class check to the stream's ID table; saving gets that number
 * from the same table through NoteAndNumber.
 */
#include "objects/properties/object_reference_property.h"

#include <cstring>

#include "objects/files/object_file_buf.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/clone_map.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"

namespace {

// The reference is noted before the number is asked for, so the table has heard of the target by
// the time its number is written.
uint32_t NoteAndNumber(CObjectFileBuf& stream, const CObject* target) {
    ObjectIdTable& table = stream.GetIdTable();
    table.NoteReference(target);
    return table.GetIdOf(target);
}

// Release only nulls the pointer: the field does not own its target, so nothing is deleted.
const ReferenceFieldAccess kPlainPointer = {
    [](const void* field) { return *static_cast<CObject* const*>(field); },
    [](void* field, CObject* target) { *static_cast<CObject**>(field) = target; },
    [](void* field) { *static_cast<CObject**>(field) = nullptr; },
};

}  // namespace

// The base is told the size of one pointer whatever the access, so a handle kept by another access
// has to fit in that. The access is held by address, not copied, and must outlive this descriptor
// and its clones.
ObjectReferenceProperty::ObjectReferenceProperty(const char* path, uint32_t offset,
                                                 const ClassInfo* referencedClass,
                                                 Visibility visibility, SetterFn setter,
                                                 const ReferenceFieldAccess* access)
    : Property(path, nullptr, offset, sizeof(CObject*), visibility),
      m_ReferencedClass(referencedClass),
      m_Setter(setter),
      m_Access(access != nullptr ? access : &kPlainPointer) {}

CObject* ObjectReferenceProperty::Read(const void* object) const {
    return m_Access->get(ValueIn(object));
}

void ObjectReferenceProperty::Store(void* object, CObject* target) const {
    m_Access->set(ValueIn(object), target);
}

// The table receives the field's address together with the access's set function, so it can fill
// the field without knowing how the reference is kept. The setter is not involved.
void ObjectReferenceProperty::Resolve(ObjectIdTable& table, uint32_t id, void* object) const {
    table.ResolveReference(id, m_ReferencedClass, ValueIn(object), m_Access->set);
}

CObject* ObjectReferenceProperty::GetTarget(const void* object) const {
    return Read(object);
}

// A target of the wrong class is turned into null and then stored like any other value, so the
// field is cleared rather than left with its old target. The setter therefore sees only null or an
// object of the referenced class.
void ObjectReferenceProperty::SetTarget(void* object, CObject* target) const {
    if (target != nullptr && !target->IsKindOf(m_ReferencedClass))
        target = nullptr;
    if (m_Setter != nullptr)
        m_Setter(object, target);
    else
        Store(object, target);
}

std::unique_ptr<Property> ObjectReferenceProperty::Clone() const {
    return std::make_unique<ObjectReferenceProperty>(*this);
}

namespace {

// The source may be held by another kind of reference field than the destination.
CObject* ReadSource(const void* source, const Property& sourceDescriptor) {
    // A reference descriptor reads its own field through its own access, since a handle's bytes
    // are not a CObject pointer. Any other descriptor's field is read as a raw pointer, so it must
    // hold exactly that.
    if (const auto* reference = dynamic_cast<const ObjectReferenceProperty*>(&sourceDescriptor))
        return reference->GetTarget(source);
    return *static_cast<CObject* const*>(sourceDescriptor.ValueIn(source));
}

}  // namespace

// Goes through Store, so neither the setter nor the class check of SetTarget runs.
void ObjectReferenceProperty::CopyValue(void* destination, const void* source,
                                        const Property& sourceDescriptor) const {
    Store(destination, ReadSource(source, sourceDescriptor));
}

// Compares identity: two fields are equal when they point to the same object, not to objects with
// equal contents.
bool ObjectReferenceProperty::IsEqual(const void* objectA, const void* objectB,
                                      const Property& descriptorOfB) const {
    return Read(objectA) == ReadSource(objectB, descriptorOfB);
}

void ObjectReferenceProperty::InitValue(void* object) const {
    // The field's bytes are not yet a value: zero bytes hold no target in every access.
    *static_cast<CObject**>(ValueIn(object)) = nullptr;
}

void ObjectReferenceProperty::DestroyValue(void* object) const {
    m_Access->release(ValueIn(object));
}

void ObjectReferenceProperty::SetDefault(void* object) const {
    Store(object, nullptr);
}

bool ObjectReferenceProperty::IsDefault(const void* object) const {
    return Read(object) == nullptr;
}

// When the map has no copy of the target, the field is left alone, so a reference leading out of
// the cloned tree still points to the original.
void ObjectReferenceProperty::RemapReferences(void* object, const CloneMap& map) const {
    if (CObject* copy = map.FindCopy(Read(object)))
        Store(object, copy);
}

void ObjectReferenceProperty::GetValueText(const void* object, DString& out) const {
    const CObject* target = Read(object);
    out = target != nullptr ? target->GetClass()->GetClassName() : "";
}

void ObjectReferenceProperty::SetValueFromText(void* object, const char* text,
                                               CObjectFileBuf* stream) const {
    // The class in parentheses and the description in brackets are for the human reader; the
    // table checks the target's class against the descriptor's.
    uint32_t id = 0;
    // Without a stream there is no table to give the number a meaning, so the field is cleared.
    // The empty line that WriteValue leaves for null holds no number and ends in the same branch.
    if (stream != nullptr && ParseUnsignedNumber(text, id))
        Resolve(stream->GetIdTable(), id, object);
    else
        Store(object, nullptr);
}

void ObjectReferenceProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    const CObject* target = Read(object);
    if (target == nullptr) {
        stream.WriteLine("");
        return;
    }
    DString description;
    target->GetDescription(description);
    DString line;
    // Number 26 comes out as "0x0000001A (Class) [description]"; SetValueFromText needs only the
    // leading number.
    line.Format("0x%08X (%s) [", NoteAndNumber(stream, target), target->GetClass()->GetClassName());
    line += description;
    line += "]";
    stream.WriteLine(line);
}

// Unlike WriteValue, null is not cut short here: its number is written too, followed by empty
// parentheses.
void ObjectReferenceProperty::WriteXmlValue(const void* object, CObjectFileBuf& stream) const {
    const CObject* target = Read(object);
    DString text;
    text.Format("0x%08X (%s)", NoteAndNumber(stream, target),
                target != nullptr ? target->GetClass()->GetClassName() : "");
    stream.WriteText(text);
}

// Four bytes are written in either case, 0 when the file has no ID table, so the layout matches
// what ReadBinary consumes.
void ObjectReferenceProperty::WriteBinary(const void* object, CFileBuf& file) const {
    CObjectFileBuf* objectFile = AsObjectFile(file);
    file.WriteU32(objectFile != nullptr ? NoteAndNumber(*objectFile, Read(object)) : 0);
}

bool ObjectReferenceProperty::ReadBinary(void* object, CFileBuf& file) const {
    uint32_t id = 0;
    // Fails before touching the field if fewer than four bytes remain: at position 97 of a
    // 100-byte file 101 > 100 fails, while at 96 the number just fits.
    if (file.Tell() + sizeof(id) > file.GetSize())
        return false;
    // The number is consumed even when no table can resolve it, which keeps the following values
    // aligned.
    file.ReadU32(id);
    if (CObjectFileBuf* objectFile = AsObjectFile(file))
        Resolve(objectFile->GetIdTable(), id, object);
    else
        Store(object, nullptr);
    return true;
}

// The trailing parentheses null every element, so a new block holds no targets.
void* ObjectReferenceProperty::AllocArray(uint32_t count) const {
    return new CObject*[count]();
}

// Frees the block alone and releases no element; what an access holds in them has to go through
// DestroyValue first.
void ObjectReferenceProperty::FreeArray(void* block) const {
    delete[] static_cast<CObject**>(block);
}

void ObjectReferenceProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitObjectReference(*this);
}
