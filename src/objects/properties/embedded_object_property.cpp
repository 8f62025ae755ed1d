/*
 * Lets an object held by value inside another act as one property of its owner. Nearly every
 * operation finds the embedded object at the member's place in the owner and passes the call on to
 * it, so the embedded object's own class decides what defaults, equality and the file forms mean.
 * The descriptor keeps no state of an object, only the item class, which is needed for arrays.
 * InitValue and DestroyValue are not overridden here, as the owner's constructor and destructor
 * look after the member.
 */
#include "objects/properties/embedded_object_property.h"

#include "foundation/system/fatal_error.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"

EmbeddedObjectProperty::EmbeddedObjectProperty(const char* path, uint32_t offset, uint32_t size,
                                               Visibility visibility, const ClassInfo* itemClass)
    : Property(path, nullptr, offset, size, visibility), m_ItemClass(itemClass) {}

// The copy shares the item class pointer, which neither descriptor owns.
std::unique_ptr<Property> EmbeddedObjectProperty::Clone() const {
    return std::make_unique<EmbeddedObjectProperty>(*this);
}

// The member is a CObject subclass of single inheritance, so the object starts at the member.
CObject& EmbeddedObjectProperty::ObjectIn(void* owner) const {
    return *static_cast<CObject*>(ValueIn(owner));
}

const CObject& EmbeddedObjectProperty::ObjectIn(const void* owner) const {
    return *static_cast<const CObject*>(ValueIn(owner));
}

// "Stats" and "Width" give "Stats Width".
DString EmbeddedObjectProperty::RowLabel(const char* label, const char* fieldName) {
    DString row(label);
    row.AppendWithSeparator(" ", fieldName);
    return row;
}

void EmbeddedObjectProperty::CopyValue(void* destination, const void* source,
                                       const Property& sourceDescriptor) const {
    // Both descriptors must be of this type, as the cast is unchecked. The source is located
    // through its own descriptor because the member may lie at another offset there.
    const auto& from = static_cast<const EmbeddedObjectProperty&>(sourceDescriptor);
    ObjectIn(destination).CopyFrom(from.ObjectIn(source));
}

bool EmbeddedObjectProperty::IsEqual(const void* objectA, const void* objectB,
                                     const Property& descriptorOfB) const {
    const auto& other = static_cast<const EmbeddedObjectProperty&>(descriptorOfB);
    return ObjectIn(objectA).IsEqualTo(other.ObjectIn(objectB));
}

void EmbeddedObjectProperty::SetDefault(void* object) const {
    ObjectIn(object).ResetToDefaults();
}

// True only when the embedded object as a whole is at its defaults; one changed field makes the
// property non-default.
bool EmbeddedObjectProperty::IsDefault(const void* object) const {
    return ObjectIn(object).IsAllDefault();
}

void EmbeddedObjectProperty::AfterReadValue(void* object, PointerVisitor* fixUp) const {
    ObjectIn(object).AfterRead(fixUp);
}

void EmbeddedObjectProperty::FixUpPointers(void* object) const {
    ObjectIn(object).FixUpPointers();
}

void EmbeddedObjectProperty::Visit(void* object, ObjectVisitor& visitor) const {
    ObjectIn(object).Visit(visitor);
}

void EmbeddedObjectProperty::RemapReferences(void* object, const CloneMap& map) const {
    ObjectIn(object).RemapReferences(map);
}

// There is no one-line text for a whole object; WriteValue writes the nested block without asking
// for this text.
void EmbeddedObjectProperty::GetValueText(const void*, DString& out) const {
    out.Empty();
}

// The text after the name is ignored. Without a stream the embedded object keeps its present
// values, since no block can be read.
void EmbeddedObjectProperty::SetValueFromText(void* object, const char*,
                                              CObjectFileBuf* stream) const {
    // The block on the following lines is the value; a fault in it is the read policy's.
    if (stream != nullptr)
        (void)ReadAscii(ObjectIn(object), *stream);
}

void EmbeddedObjectProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    WriteAscii(ObjectIn(object), stream, true);
}

void EmbeddedObjectProperty::WriteBinary(const void* object, CFileBuf& file) const {
    WriteBin(ObjectIn(object), file);
}

bool EmbeddedObjectProperty::ReadBinary(void* object, CFileBuf& file) const {
    return CObject_ReadBin(ObjectIn(object), file);
}

// The reference is the owner's counterpart, not the embedded object's, so it has to go through
// ObjectIn as well. A null reference is passed on as null and never offset, which would turn it
// into a pointer that looks valid.
void EmbeddedObjectProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                                const void* reference) const {
    ObjectIn(object).WriteToBlockStream(stream,
                                        reference != nullptr ? &ObjectIn(reference) : nullptr);
}

void EmbeddedObjectProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    ObjectIn(object).ReadFromBlockStream(stream);
}

// The descriptor knows the size of an object but not how to construct one; only the class record
// can do that. The code after the check relies on the fatal error call not returning.
void* EmbeddedObjectProperty::AllocArray(uint32_t count) const {
    if (m_ItemClass == nullptr) {
        DString text;
        text.Format("The embedded object \"%s\" names no class to make arrays of", GetName());
        ShowFatalErrorAndExit("Fatal Error", text.View());
    }
    return m_ItemClass->CreateObjectArray(count);
}

// Accepts null. The block must come from AllocArray of a descriptor with the same item class,
// whose record destroys the objects.
void EmbeddedObjectProperty::FreeArray(void* block) const {
    if (block != nullptr && m_ItemClass != nullptr)
        m_ItemClass->DestroyObjectArray(static_cast<CObject*>(block));
}

// The object's own buttons come first, then those of its visible properties.
void EmbeddedObjectProperty::AddEditorButtons(CJPropertyWindow& window, void* object) const {
    CObject& embedded = ObjectIn(object);
    embedded.AddEditorButtons(window);
    const ClassInfo& cls = *embedded.GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        // These descriptors count their offsets from the embedded object, so they get its address
        // and not the owner's. An embedded object inside this one comes back to this method and
        // adds its buttons in the same way.
        if (descriptor.GetVisibility() != Visibility::kHidden)
            descriptor.AddEditorButtons(window, &embedded);
    }
}

void EmbeddedObjectProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitEmbeddedObject(*this);
}
