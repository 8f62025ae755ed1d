#include "objects/properties/object_property.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "objects/editor_hooks.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/files/object_xml_form.h"
#include "objects/lists/referrer_name.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/property_reading.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"
#include "objects/reflection/clone_map.h"
#include "objects/reflection/object.h"
#include "objects/reflection/object_visitors.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

constexpr const char* kClassErrorTitle = "Invalid class type";
// The index of the descriptor of a base class that a line of the flat form is recognised by:
// index 0 is the root class's "Dynamic Properties".
constexpr uint32_t kFlatFormKeyDescriptor = 1;

}  // namespace

ObjectProperty::ObjectProperty(const char* path, uint32_t offset, const ClassInfo* baseClass,
                               Visibility visibility, const ClassInfo* defaultClass,
                               SetterFn setter)
    : Property(path, nullptr, offset, sizeof(CObject*), visibility),
      m_BaseClass(baseClass),
      m_DefaultClass(defaultClass),
      m_Setter(setter) {}

// A class-only read through the copied descriptor says nothing about the copy's.
ObjectProperty::ObjectProperty(const ObjectProperty& other)
    : Property(other),
      m_BaseClass(other.m_BaseClass),
      m_ShortListClass(other.m_ShortListClass),
      m_DefaultClass(other.m_DefaultClass),
      m_DefaultTemplate(other.m_DefaultTemplate),
      m_Setter(other.m_Setter),
      m_MayBeEmpty(other.m_MayBeEmpty),
      m_Editable(other.m_Editable),
      m_Expansion(other.m_Expansion),
      m_WritesHeader(other.m_WritesHeader) {}

ObjectProperty::~ObjectProperty() = default;

std::unique_ptr<Property> ObjectProperty::Clone() const {
    return std::make_unique<ObjectProperty>(*this);
}

// The member is a std::unique_ptr of a reflected class: one pointer, which single inheritance
// makes the address of the CObject too.
CObject*& ObjectProperty::Slot(void* object) const {
    return *static_cast<CObject**>(ValueIn(object));
}

CObject* const& ObjectProperty::Slot(const void* object) const {
    return *static_cast<CObject* const*>(ValueIn(object));
}

CObject* ObjectProperty::GetHeld(const void* object) const {
    return Slot(object);
}

void ObjectProperty::SetHeld(void* object, std::unique_ptr<CObject> held) const {
    CObject*& slot = Slot(object);
    std::unique_ptr<CObject> previous(slot);
    slot = held.release();
    // An editor window that shows the object lets go of it before it dies.
    if (previous != nullptr)
        GetEditorHooks().ForgetObject(*previous);
}

void ObjectProperty::SetValue(void* object, std::unique_ptr<CObject> held) const {
    if (m_Setter != nullptr)
        m_Setter(object, held.release());
    else
        SetHeld(object, std::move(held));
}

void ObjectProperty::SetDefaultClass(const ClassInfo* cls) {
    m_DefaultClass = cls;
    m_DefaultTemplate.clear();
}

void ObjectProperty::SetDefaultTemplate(const CObject& model) {
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> text = WriteAsciiToMemory(model, &size);
    m_DefaultTemplate.assign(text.get(), text.get() + size);
    m_DefaultClass = nullptr;
}

std::unique_ptr<CObject> ObjectProperty::CreateDefaultObject() const {
    if (m_DefaultClass != nullptr)
        return m_DefaultClass->CreateObject();
    if (m_DefaultTemplate.empty())
        return nullptr;
    return CreateObjectFromMemory(m_DefaultTemplate.data(),
                                  static_cast<uint32_t>(m_DefaultTemplate.size()));
}

CObject* ObjectProperty::GetDynamicObject(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? Slot(block) : nullptr;
}

void ObjectProperty::SetDynamicObject(CObject& object, std::unique_ptr<CObject> held) const {
    void* block = object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this);
    if (m_Setter != nullptr)
        m_Setter(&object, held.release());
    else
        SetHeld(block, std::move(held));
}

std::unique_ptr<CObject> ObjectProperty::DetachDynamicObject(CObject& object) const {
    void* block = object.GetDynamicValue(*this);
    if (block == nullptr)
        return nullptr;
    std::unique_ptr<CObject> held(Slot(block));
    Slot(block) = nullptr;
    return held;
}

// Values.

void ObjectProperty::CopyValue(void* destination, const void* source,
                               const Property& sourceDescriptor) const {
    const CObject* held = static_cast<const ObjectProperty&>(sourceDescriptor).GetHeld(source);
    SetHeld(destination, held != nullptr ? held->Clone() : nullptr);
}

bool ObjectProperty::IsEqual(const void* objectA, const void* objectB,
                             const Property& descriptorOfB) const {
    const CObject* a = GetHeld(objectA);
    const CObject* b = static_cast<const ObjectProperty&>(descriptorOfB).GetHeld(objectB);
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->IsEqualTo(*b);
}

void ObjectProperty::InitValue(void* object) const {
    new (ValueIn(object)) CObject*(nullptr);
}

void ObjectProperty::DestroyValue(void* object) const {
    SetHeld(object, nullptr);
}

void ObjectProperty::SetDefault(void* object) const {
    SetValue(object, CreateDefaultObject());
}

bool ObjectProperty::IsDefault(const void* object) const {
    return m_DefaultClass == nullptr && m_DefaultTemplate.empty() && GetHeld(object) == nullptr;
}

bool ObjectProperty::ShouldWrite(const void* object) const {
    return ConsidersWhenDefault() || GetHeld(object) != nullptr;
}

void ObjectProperty::AfterReadValue(void* object, PointerVisitor* fixUp) const {
    if (CObject* held = GetHeld(object))
        held->AfterRead(fixUp);
}

void ObjectProperty::FixUpPointers(void* object) const {
    if (CObject* held = GetHeld(object))
        held->FixUpPointers();
}

void ObjectProperty::Visit(void* object, ObjectVisitor& visitor) const {
    if (CObject* held = GetHeld(object))
        held->Visit(visitor);
}

void ObjectProperty::RemapReferences(void* object, const CloneMap& map) const {
    if (CObject* held = GetHeld(object))
        held->RemapReferences(map);
}

// Text form.

void ObjectProperty::GetValueText(const void* object, DString& out) const {
    const CObject* held = GetHeld(object);
    out = held != nullptr ? held->GetClass()->GetClassName() : "";
}

const ClassInfo* ObjectProperty::AcceptableClass(const char* className) const {
    const char* fault = nullptr;
    ClassInfo* cls = GetClassRegistry().FindClass(className);
    if (cls == nullptr)
        fault = "Tried to use an unknown class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"";
    else if (!cls->IsKindOf(m_BaseClass))
        fault = "Tried to use a %s for a %s when a %s is expected. Last file opened = \"%s\"";
    else if (cls->IsAbstract() || cls->CreateObject() == nullptr)
        fault =
            "Tried to use the abstract class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"";
    if (fault != nullptr) {
        DString text;
        text.Format(fault, className, GetName(),
                    m_BaseClass != nullptr ? m_BaseClass->GetClassName() : "CObject",
                    CurrentReferrerName().CStr());
        CurrentReadPolicy().ReportFault(kClassErrorTitle, text);
        return nullptr;
    }
    if (!CurrentReadPolicy().AcceptsClass(*cls)) {
        CurrentReadPolicy().RefuseClass(*cls);
        return nullptr;
    }
    return cls;
}

void ObjectProperty::ReadIntoHeld(void* object, CObject& held, bool propertyLine,
                                  CObjectFileBuf& stream, uint32_t lineStartPosition) const {
    held.BeforeRead();
    held.ResetToDefaults();
    {
        PropertyReferrerScope referrer(*this);
        if (propertyLine)
            stream.Seek(lineStartPosition);
        // A fault inside the block is the read policy's to report.
        (void)Object_ReadAsciiNoReset(held, stream, propertyLine);
        // A held object that takes nothing from the line would hand it back to the owner, which
        // would give it to this property again without end (an array grows by an element each
        // time), so the line is passed over.
        if (propertyLine && stream.Tell() == lineStartPosition) {
            DString line;
            const char* text = nullptr;
            (void)stream.ReadObjectLine(line, text);
        }
    }
    AfterReadValue(object, stream.UsesObjectIds() ? nullptr : &GetFixUpVisitor());
}

void ObjectProperty::ReadValue(void* object, const char* name, const char* classText,
                               CObjectFileBuf& stream, uint32_t lineStartPosition) const {
    bool propertyLine = name != nullptr && !IsOwnName(*this, name);
    CObject* held = GetHeld(object);
    if (!propertyLine && classText[0] == 0) {
        SetHeld(object, nullptr);
        return;
    }
    if (propertyLine && held == nullptr && m_BaseClass != nullptr) {
        SetHeld(object, m_BaseClass->CreateObject());
        held = GetHeld(object);
        if (held == nullptr)
            return;  // an abstract base has no flat form
        held->ResetToDefaults();
    }
    if (propertyLine ||
        (held != nullptr && CompareNoCaseText(held->GetClass()->GetClassName(), classText) == 0)) {
        ReadIntoHeld(object, *held, propertyLine, stream, lineStartPosition);
        return;
    }
    SetHeld(object, nullptr);
    if (m_ClassOnly) {
        m_RecordedClass = GetClassRegistry().FindClass(classText);
        SkipBraceBlock(stream);
        return;
    }
    const ClassInfo* cls = AcceptableClass(classText);
    if (cls == nullptr) {
        SkipBraceBlock(stream);
        return;
    }
    SetHeld(object, cls->CreateObject());
    ReadIntoHeld(object, *GetHeld(object), false, stream, lineStartPosition);
}

void ObjectProperty::SetValueFromText(void* object, const char* text,
                                      CObjectFileBuf* stream) const {
    if (stream != nullptr) {
        ReadValue(object, nullptr, text, *stream, stream->Tell());
        return;
    }
    // Without a file there is no block: the text only names the class.
    if (text[0] == 0) {
        SetHeld(object, nullptr);
        return;
    }
    if (const ClassInfo* cls = AcceptableClass(text)) {
        std::unique_ptr<CObject> created = cls->CreateObject();
        created->ResetToDefaults();
        SetHeld(object, std::move(created));
    }
}

void ObjectProperty::WriteName(const void* object, CObjectFileBuf& stream) const {
    if (m_WritesHeader)
        Property::WriteName(object, stream);
}

void ObjectProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    const CObject* held = GetHeld(object);
    if (held == nullptr)
        stream.WriteLine("");
    else
        WriteAscii(*held, stream, m_WritesHeader);
}

void ObjectProperty::WriteXmlValue(const void* object, CObjectFileBuf& stream) const {
    if (const CObject* held = GetHeld(object))
        ::WriteXml(*held, stream);
}

// Binary form.

void ObjectProperty::WriteBinary(const void* object, CFileBuf& file) const {
    const CObject* held = GetHeld(object);
    file.WriteCountedString(held != nullptr ? held->GetClass()->GetClassName() : "");
    if (held != nullptr)
        WriteBin(*held, file);
}

bool ObjectProperty::ReadBinary(void* object, CFileBuf& file) const {
    SetHeld(object, nullptr);
    std::unique_ptr<char[]> className;
    if (!file.ReadCountedStringAlloc(className))
        return false;
    if (className[0] == 0)
        return true;
    // The record of a class that cannot be read here would be taken for the next values: the
    // binary form is a cache, and a refusal rebuilds it from text.
    ClassInfo* cls = GetClassRegistry().FindClass(className.get());
    if (cls == nullptr || !cls->IsKindOf(m_BaseClass) || !CurrentReadPolicy().AcceptsClass(*cls))
        return false;
    std::unique_ptr<CObject> held = cls->CreateObject();
    if (held == nullptr)
        return false;
    PropertyReferrerScope referrer(*this);
    bool read = CObject_ReadBin(*held, file);
    SetHeld(object, std::move(held));
    return read;
}

// Block streams.

void ObjectProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                        const void* reference) const {
    const CObject* held = GetHeld(object);
    stream.WriteBit(held != nullptr);
    if (held == nullptr)
        return;
    const CObject* referenceHeld = reference != nullptr ? GetHeld(reference) : nullptr;
    bool sameClass = referenceHeld != nullptr && referenceHeld->GetClass() == held->GetClass();
    stream.WriteBit(sameClass);
    if (!sameClass) {
        bool isBase = held->GetClass() == m_BaseClass;
        stream.WriteBit(isBase);
        if (!isBase) {
            CClassRegistry& registry = GetClassRegistry();
            stream.WriteListItem(registry.IndexOf(held->GetClass()), registry);
        }
    }
    held->WriteToBlockStream(stream, sameClass ? referenceHeld : nullptr);
}

void ObjectProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    bool holds = false;
    stream.ReadBit(holds);
    if (!holds) {
        SetHeld(object, nullptr);
        return;
    }
    bool sameClass = false;
    stream.ReadBit(sameClass);
    if (!sameClass || GetHeld(object) == nullptr) {
        bool isBase = false;
        if (!sameClass)
            stream.ReadBit(isBase);
        const ClassInfo* cls = m_BaseClass;
        if (!sameClass && !isBase) {
            CClassRegistry& registry = GetClassRegistry();
            cls = registry.GetClass(stream.ReadListItem(registry));
        }
        SetHeld(object, cls != nullptr ? cls->CreateObject() : nullptr);
    }
    CObject* held = GetHeld(object);
    if (held == nullptr)
        return;
    held->ReadFromBlockStream(stream);
    // A class that the field may not hold was read only to stay in step with the stream.
    if (!held->IsKindOf(m_BaseClass))
        SetHeld(object, nullptr);
}

// Names, arrays and the editor.

bool ObjectProperty::AnswersToName(const char* name) const {
    return m_BaseClass != nullptr && m_BaseClass->GetPropertyCount() > kFlatFormKeyDescriptor &&
           m_BaseClass->GetProperty(kFlatFormKeyDescriptor).GetNameString().CompareNoCase(name) ==
               0;
}

void* ObjectProperty::AllocArray(uint32_t count) const {
    return std::calloc(count, sizeof(CObject*));
}

void ObjectProperty::FreeArray(void* block) const {
    std::free(block);
}

void ObjectProperty::AddEditorButtons(CJPropertyWindow& window, void* object) const {
    CObject* held = GetHeld(object);
    if (held == nullptr || m_Expansion == Expansion::kNever ||
        (m_Expansion == Expansion::kWhenConstant && !held->IsConstantValue()))
        return;
    held->AddEditorButtons(window);
    const ClassInfo& cls = *held->GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        if (descriptor.GetVisibility() != Visibility::kHidden)
            descriptor.AddEditorButtons(window, held);
    }
}

void ObjectProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitObject(*this);
}
