/*
 * Gives descriptors their shared fields and the fallback behaviour that a concrete type inherits
 * unless it overrides it. Text output runs from WriteValue or WriteXml down to the type's
 * GetValueText, and text input from ReadValue to SetValueFromText. Value blocks come zero-filled
 * from the C heap, so a type that overrides an allocation must override the matching release too.
 * Dynamic values are added and removed through the object's own store, while registration goes
 * through the class record.
 */
#include "objects/reflection/property.h"

#include <cstdlib>
#include <cstring>

#include "objects/files/object_file_buf.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"

Property::Property(const char* groupAndName, const char* units, uint32_t offset, uint32_t size,
                   Visibility visibility)
    : m_Units(units), m_Offset(offset), m_Size(size), m_ValueSize(size), m_Visibility(visibility) {
    const char* text = groupAndName != nullptr ? groupAndName : "";
    // Splitting at the last slash lets groups nest: "Text/Font/Size" gives group "Text/Font" and
    // name "Size". Without a slash the group stays empty.
    const char* lastSlash = std::strrchr(text, '/');
    if (lastSlash == nullptr) {
        m_Name = text;
    } else {
        m_GroupPath = DString(text, static_cast<int>(lastSlash - text));
        m_Name = lastSlash + 1;
    }
    m_MemberName = m_Name;
}

Property::Property(const Property& other) = default;
Property::~Property() = default;

// A type without its own comparison counts as equal, so this test never reports a difference in
// its value.
bool Property::IsEqual(const void*, const void*, const Property&) const {
    return true;
}
void Property::InitValue(void*) const {}
void Property::DestroyValue(void*) const {}
bool Property::IsDefault(const void*) const {
    return false;
}
bool Property::ShouldWrite(const void*) const {
    return true;
}
void Property::AfterReadValue(void*, PointerVisitor*) const {}
void Property::FixUpPointers(void*) const {}
void Property::Visit(void*, ObjectVisitor&) const {}
void Property::RemapReferences(void*, const CloneMap&) const {}

// Name and line position are ignored here; the stream is passed on so that a multi-line type can
// read further lines.
void Property::ReadValue(void* object, const char*, const char* text, CObjectFileBuf& stream,
                         uint32_t) const {
    SetValueFromText(object, text, &stream);
}

void Property::WriteName(const void*, CObjectFileBuf& stream) const {
    stream.WriteText(m_Name);
    stream.WriteText("=");
}

void Property::WriteValue(const void* object, CObjectFileBuf& stream) const {
    DString text;
    GetValueText(object, text);
    stream.WriteLine(text);
}

namespace {

// XML tags cannot hold these characters of property names.
DString XmlTagOf(const DString& name) {
    DString tag(name);
    // For example, "What's new?" becomes the tag "What_s_new_". WriteXml uses the same converted
    // tag to open and close the element.
    for (char ch : {' ', '?', '&', '\''})
        tag.ReplaceChar(ch, '_');
    return tag;
}

}  // namespace

void Property::WriteXml(const void* object, CObjectFileBuf& stream) const {
    DString tag = XmlTagOf(m_Name);
    stream.WriteText("<");
    stream.WriteText(tag);
    stream.WriteText(">");
    WriteXmlValue(object, stream);
    stream.WriteText("</");
    stream.WriteText(tag);
    stream.WriteLine(">");
}

void Property::WriteXmlValue(const void* object, CObjectFileBuf& stream) const {
    DString text;
    GetValueText(object, text);
    stream.WriteText(text);
}

// Writing and reading are both empty, so a type that overrides one must override the other, or the
// two ends lose step in the stream.
void Property::WriteToBlockStream(const void*, CBlockStream&, const void*) const {}
void Property::ReadFromBlockStream(void*, CBlockStream&) const {}
uint32_t Property::GetBitMask() const {
    return 0;
}
bool Property::IsOutsideClass(const ClassInfo&) {
    return true;
}
bool Property::AnswersToName(const char*) const {
    return false;
}

// The block is zeroed because the base InitValue does nothing: an untouched value reads as zero
// bytes. The result is null when memory runs out.
void* Property::AllocValue() const {
    return std::calloc(1, m_Size);
}
void Property::FreeValue(void* block) const {
    std::free(block);
}
void* Property::AllocArray(uint32_t count) const {
    return std::calloc(count, m_Size);
}
void Property::FreeArray(void* block) const {
    std::free(block);
}

// Both addresses are used as given; unlike ValueIn, this does not add the offset.
void Property::CopyRawValue(void* destination, const void* source) const {
    std::memmove(destination, source, m_ValueSize);
}

void Property::Accept(PropertyVisitor& visitor) const {
    visitor.VisitProperty(*this);
}
void Property::AddEditorButtons(CJPropertyWindow&, void*) const {}

Property::Visibility Property::GetVisibility() const {
    // The application enables the feature that these properties wait for.
    return m_Visibility == Visibility::kFeatureOnly ? Visibility::kShown : m_Visibility;
}

void* Property::AddToObject(CObject& object) const {
    return object.GetOrCreateDynamicPropertyStore().AddNew(*this);
}

void* Property::AddToObjectWithDefault(CObject& object) const {
    return object.GetOrCreateDynamicPropertyStore().AddNewWithDefault(*this);
}

void Property::RemoveFromObject(CObject& object) const {
    // An object without a store has nothing to remove, so none is created for it, whereas the two
    // add methods create one on first use.
    if (DynamicPropertyStore* store = object.GetDynamicPropertyStore())
        store->Remove(*this);
}

bool Property::IsOnObject(const CObject& object) const {
    return object.HasDynamicProperty(*this);
}

void Property::RegisterDynamic(ClassInfo& cls, uint32_t flags) {
    cls.PropagateDynamicProperty(*this, flags);
}

void SetPropertyText(void* object, const Property& descriptor, const char* text,
                     CObjectFileBuf* stream) {
    descriptor.SetValueFromText(object, text, stream);
}

void AppendPropertyText(const void* object, const Property& descriptor, DString& out) {
    // The value is built in a separate string, so the text already in out survives even if the
    // type's GetValueText overwrites its target.
    DString text;
    descriptor.GetValueText(object, text);
    out += text;
}
