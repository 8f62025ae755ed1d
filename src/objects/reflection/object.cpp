/*
 * Gives objects their general behaviour by walking the property descriptors of their class record:
 * copying, comparing, resetting, visiting, streaming and describing. GetClass supplies the record,
 * so the same loops serve derived classes that override it. Clone joins CreateSameClass, CopyFrom
 * and RemapReferences, and shares one static map with the clones nested inside it. Dynamic values
 * live in a store made on demand, which ReadCustomProperties fills from text.
 */
#include "objects/reflection/object.h"

#include <cstring>

#include "foundation/memory/small_block_pool.h"
#include "objects/files/object_file_buf.h"
#include "objects/lists/referrer_name.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_map.h"
#include "objects/reflection/object_visitors.h"
#include "objects/streams/block_stream.h"

namespace {

// The map of the outermost clone in progress; objects cloned inside it (held objects) join it.
CloneMap* s_ActiveCloneMap = nullptr;

// How many descriptors GetDescription shows after the class's name.
constexpr uint32_t kDescribedPropertyCount = 2;

const char* SkipWhitespace(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    return text;
}

}  // namespace

// The function returns s_Record and not the new pointer, so it relies on the constructor to fill
// s_Record through the address it is given. Later calls return at the first test, which keeps one
// record for the class.
ClassInfo* CObject::SGetClassInfo() {
    static ClassInfo* s_Record = nullptr;
    if (s_Record != nullptr)
        return s_Record;
    ClassInfo::Definition definition;
    definition.name = "CObject";
    definition.version = 0;
    definition.hasParent = false;
    definition.objectSize = sizeof(CObject);
    definition.isAbstract = true;
    definition.registerProperties = [](ClassInfo& record) {
        PropertyRegistrar<CObject> r(record);
        CObject::RegisterProperties(r);
    };
    new ClassInfo(&s_Record, definition);  // lives as long as the program
    return s_Record;
}

static const CClassAutoRegistrar s_ObjectEnlistment("CObject", &CObject::SGetClassInfo);

void CObject::RegisterProperties(PropertyRegistrar<CObject>& r) {
    r.Add(std::make_unique<DynamicPropertyListProperty>(
        "Dynamic Properties", MemberOffset<CObject>(&CObject::m_DynamicProperties),
        Property::Visibility::kShown));
}

ClassInfo* CObject::GetClass() const {
    return SGetClassInfo();
}

CObject::CObject() = default;
CObject::~CObject() = default;

void* CObject::operator new(std::size_t size) {
    return SmallBlockAlloc(size);
}
// The pool is given the size again on release, so a delete through a base pointer needs a virtual
// destructor to pass the size of the real object.
void CObject::operator delete(void* block, std::size_t size) {
    SmallBlockFree(block, size);
}

void CObject::AddEditorPreview(CJPropertyWindow&) {}
void CObject::AddEditorButtons(CJPropertyWindow&) {}
bool CObject::IsConstantValue() const {
    return false;
}

// Hidden properties don't count towards the limit, but an empty text does. With visible values
// "12", "Red" and "7", the name is followed by " 12 Red ", trailing space included.
void CObject::GetDescription(DString& out, const char* wordToRemove) const {
    const ClassInfo& cls = *GetClass();
    cls.GetFriendlyName(out, wordToRemove);
    out += " ";
    uint32_t described = 0;
    for (uint32_t i = 0; i < cls.GetPropertyCount() && described < kDescribedPropertyCount; ++i) {
        const Property& descriptor = cls.GetProperty(i);
        if (descriptor.GetVisibility() == Property::Visibility::kHidden)
            continue;
        DString text;
        descriptor.GetValueText(this, text);
        out += text;
        out += " ";
        ++described;
    }
}

uint32_t CObject::GetMemoryUsage() const {
    return GetClass()->GetObjectSize();
}

void CObject::FixUpPointers() {
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i)
        cls.GetProperty(i).FixUpPointers(this);
}

void CObject::Visit(ObjectVisitor& visitor) {
    // Called before the current object changes, so the visitor can still read the holder from
    // GetCurrentObject. The holder is put back at the end for the siblings that follow.
    visitor.VisitObject(*this);
    CObject* previous = visitor.GetCurrentObject();
    visitor.SetCurrentObject(this);
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i)
        cls.GetProperty(i).Visit(this, visitor);
    visitor.SetCurrentObject(previous);
}

uint32_t CObject::GetSaveFlags() const {
    return 0;
}
bool CObject::UsesIndentation() const {
    return true;
}
bool CObject::UsesObjectIds() const {
    return false;
}
bool CObject::WritesDefaultValues() const {
    return false;
}
void CObject::BeforeWrite() {}
void CObject::WriteCustomProperties(CObjectFileBuf&) const {}
void CObject::WriteCustomXml(CObjectFileBuf&) const {}
void CObject::BeforeRead() {}
void CObject::AfterRead(PointerVisitor*) {}
void CObject::WriteCustomPropBin(CFileBuf&) const {}
bool CObject::ReadCustomPropBin(CFileBuf&) {
    return true;
}

namespace {

// After an unknown line: a class-name line and a brace block that follow it belong to it (an
// embedded object whose property is gone), so they are skipped; anything else is read normally.
void SkipBlockOfUnknownLine(CObjectFileBuf& stream) {
    // What follows is a look ahead: each case that finds no block returns to this position, so the
    // lines can be read again normally.
    uint32_t start = stream.Tell();
    DString line;
    if (!stream.ReadNonBlankLine(line)) {
        stream.Seek(start);
        return;
    }
    const char* text = SkipWhitespace(line.CStr());
    // A line such as "CSword" may name the class of a block, while "Color=3" is a property because
    // of its equals sign. If no brace follows the class name, both lines are given back.
    if (text[0] == 'C' && std::strchr(text, '=') == nullptr) {
        if (!stream.ReadNonBlankLine(line)) {
            stream.Seek(start);
            return;
        }
        text = SkipWhitespace(line.CStr());
    }
    if (text[0] != '{') {
        stream.Seek(start);
        return;
    }
    // The opening brace is already read, so the count starts at 1; a nested pair takes it to 2 and
    // back. Only a brace that begins a line counts, and the end of the file also stops the loop.
    int depth = 1;
    while (depth > 0 && stream.ReadLine(line)) {
        text = SkipWhitespace(line.CStr());
        if (text[0] == '{')
            ++depth;
        else if (text[0] == '}')
            --depth;
    }
}

}  // namespace

void CObject::ReadCustomProperties(const char* name, const char* value, CObjectFileBuf& stream) {
    const ClassInfo& cls = *GetClass();
    if (Property* dynamic = cls.GetDynamicProperties().FindByName(name)) {
        // "0" or nothing means the object does not carry the property.
        if (value[0] != 0 && std::strcmp(value, "0") != 0) {
            // The descriptor works on its block in the store instead of on this object. It also
            // gets the stream, so no block is skipped after it.
            void* block = GetOrCreateDynamicPropertyStore().GetOrCreate(*dynamic);
            dynamic->SetValueFromText(block, value, &stream);
            return;
        }
    } else if (!cls.IsObsoletePropertyName(name) && cls.IsStrict()) {
        // Only a strict class reports, and not for a name it lists as obsolete; the other cases
        // drop the line silently.
        DString text;
        text.Format(
            "Found unknown property \"%s\" with a value of \"%s\" for class %s while processing "
            "file \"%s\"",
            name, value, cls.GetClassName(), CurrentReferrerName().CStr());
        CurrentReadPolicy().ReportFault("Fatal Error", text);
    }
    SkipBlockOfUnknownLine(stream);
}

// With three properties and only the second changed, the stream holds 1, 0, value, 1. Nothing in
// it names a property, so the reader must walk the same descriptors in the same order. Without a
// reference, each value is written.
void CObject::WriteToBlockStream(CBlockStream& stream, const CObject* reference) const {
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        bool unchanged = reference != nullptr && descriptor.IsEqual(this, reference, descriptor);
        stream.WriteBit(unchanged);
        if (!unchanged)
            descriptor.WriteToBlockStream(this, stream, reference);
    }
}

// A 1 bit leaves the value as it stands, so the object should already hold the values of the
// reference used in writing.
void CObject::ReadFromBlockStream(CBlockStream& stream) {
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        bool unchanged = false;
        stream.ReadBit(unchanged);
        if (!unchanged)
            cls.GetProperty(i).ReadFromBlockStream(this, stream);
    }
}

void CObject::ResetToDefaults() {
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i)
        cls.GetProperty(i).SetDefault(this);
}

void CObject::CopyFrom(const CObject& other) {
    const ClassInfo& mine = *GetClass();
    const ClassInfo* common = other.GetClass();
    // Climbs from the other's class until one class is a kind of the other: for a CSword copied
    // from a CShield, both derived from CItem, it stops at CItem.
    while (!mine.IsKindOf(common) && !common->IsKindOf(&mine))
        common = common->GetParent();
    // Relies on inherited descriptors having the same indexes in both classes. If CItem has 3
    // properties and CSword 5, then 0 to 2 are copied and 3 and 4 get their defaults.
    uint32_t shared = std::min(common->GetPropertyCount(), mine.GetPropertyCount());
    for (uint32_t i = 0; i < shared; ++i) {
        const Property& descriptor = mine.GetProperty(i);
        descriptor.CopyValue(this, &other, descriptor);
    }
    for (uint32_t i = shared; i < mine.GetPropertyCount(); ++i)
        mine.GetProperty(i).SetDefault(this);
}

std::unique_ptr<CObject> CObject::Clone() const {
    std::unique_ptr<CObject> copy = CreateSameClass();
    if (copy == nullptr)
        return nullptr;
    CloneMap map;
    bool outermost = s_ActiveCloneMap == nullptr;
    // A held object cloned during CopyFrom finds the pointer set and records itself in the outer
    // map. The pointer is shared by the process, so cloning belongs to one thread at a time.
    if (outermost)
        s_ActiveCloneMap = &map;
    s_ActiveCloneMap->Record(*this, *copy);
    copy->CopyFrom(*this);
    if (outermost) {
        // References are remapped only now, when the pairs of the whole tree are known. The
        // pointer is cleared first, so a later clone starts a map of its own.
        s_ActiveCloneMap = nullptr;
        copy->RemapReferences(map);
    }
    return copy;
}

std::unique_ptr<CObject> CObject::CreateSameClass() const {
    return GetClass()->CreateObject();
}

bool CObject::IsAllDefault() const {
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        if (!cls.GetProperty(i).IsDefault(this))
            return false;
    }
    return true;
}

bool CObject::IsEqualTo(const CObject& other) const {
    const ClassInfo& cls = *GetClass();
    // The exact class must match; a derived object with the same shared values is not equal.
    if (&cls != other.GetClass())
        return false;
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        const Property& descriptor = cls.GetProperty(i);
        if (!descriptor.IsEqual(this, &other, descriptor))
            return false;
    }
    return true;
}

void CObject::RemapReferences(const CloneMap& map) {
    const ClassInfo& cls = *GetClass();
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i)
        cls.GetProperty(i).RemapReferences(this, map);
}

// Null both when there is no store and when the store lacks the descriptor; asking never creates a
// store.
void* CObject::GetDynamicValue(const Property& descriptor) const {
    return m_DynamicProperties != nullptr ? m_DynamicProperties->Find(descriptor) : nullptr;
}

bool CObject::HasDynamicProperty(const Property& descriptor) const {
    return GetDynamicValue(descriptor) != nullptr;
}

DynamicPropertyStore& CObject::GetOrCreateDynamicPropertyStore() {
    if (m_DynamicProperties == nullptr)
        m_DynamicProperties = std::make_unique<DynamicPropertyStore>();
    return *m_DynamicProperties;
}

// Without the leading :: the member of the same name would hide the free function and the call
// would not compile; AppendPropertyText needs it too.
void CObject::SetPropertyText(const Property& descriptor, const char* text,
                              CObjectFileBuf* stream) {
    ::SetPropertyText(this, descriptor, text, stream);
}

void CObject::AppendPropertyText(const Property& descriptor, DString& out) const {
    ::AppendPropertyText(this, descriptor, out);
}

// The class can be found by name, but being abstract it is refused by CreateObjectByName.
PARVEL_REGISTER(CClassThatCanNotBeConstructedOrDerivedFrom, 0.0f) {
    r.Abstract();
}
