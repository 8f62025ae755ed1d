/*
 * Builds the reflection records and answers lookups on them. The constructor hangs a record under
 * its parent, clones the parent's descriptors, lets the class append its own and derives the
 * version last. A parent must be complete before a child is built, because descriptors added to it
 * later do not reach existing children. Dynamic properties do reach them, pushed down through the
 * child links. Name lookups on all records share one guess, so a lookup on one class moves the
 * starting point for the next.
 */
#include "objects/reflection/class_info.h"

#include "foundation/strings/narrow_text.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/object.h"

namespace {

// Where the last successful lookup of any class ended: files list properties in class order,
// so the next line's name is usually the next descriptor.
uint32_t s_NextPropertyGuess = 0;

// The version weights: adding or removing a property anywhere up the chain changes the derived
// version of every subclass, which the binary form checks.
constexpr double kOwnPropertyWeight = 7.0;
constexpr double kParentVersionWeight = 3.0;

const char* const kRootCategory = "Miscellaneous";

bool IsUpper(char ch) {
    return ch >= 'A' && ch <= 'Z';
}

}  // namespace

ClassInfo::ClassInfo(ClassInfo** slot, const Definition& definition)
    : m_Name(definition.name), m_DynamicProperties(std::make_unique<DynamicPropertyTable>(false)) {
    if (definition.hasParent) {
        // A null parent with hasParent set stands for the root class.
        m_Parent = definition.parent != nullptr ? definition.parent : CObject::SGetClassInfo();
        m_Parent->m_Children.push_back(this);
        DynamicPropertyTable& inherited = m_Parent->GetDynamicProperties();
        // Takes over the dynamic properties the parent has by now; those attached later arrive
        // through PropagateDynamicProperty.
        for (uint32_t i = 0; i < inherited.GetCount(); ++i) {
            Property& descriptor = inherited.GetProperty(i);
            descriptor.MarkDynamic();
            m_DynamicProperties->Add(descriptor, inherited.GetFlags(i));
        }
    }
    m_ObjectSize = definition.objectSize;
    // Comes before registration, so that a Category line of the class replaces the inherited
    // category.
    SetCategory(m_Parent != nullptr ? m_Parent->m_CategoryPath.CStr() : kRootCategory);
    *slot = this;
    m_IsAbstract = definition.isAbstract;
    m_Create = definition.create;
    m_CreateArray = definition.createArray;
    m_DestroyArray = definition.destroyArray;
    // Must precede registration: inherited descriptors come first in the list, and FindInherited
    // needs them in place.
    if (m_Parent != nullptr)
        InheritFrom(*m_Parent);
    if (definition.registerProperties != nullptr)
        definition.registerProperties(*this);
    // Last, because it counts the descriptors that registration added; until then the version
    // reads 0.
    DeriveVersion(definition.version);
}

ClassInfo::~ClassInfo() = default;

void ClassInfo::InheritFrom(ClassInfo& parent) {
    m_Properties.reserve(parent.m_Properties.size());
    // Clones, so that a subclass can change a default or range without altering its parent's
    // descriptor.
    for (const auto& descriptor : parent.m_Properties)
        m_Properties.push_back(descriptor->Clone());
    m_InheritedPropertyCount = static_cast<uint32_t>(m_Properties.size());
}

// The parent's version is itself derived, which carries a change down the chain. Declared 1 with
// two own descriptors under a parent of version 10 gives 1 + 14 + 30 = 45.
void ClassInfo::DeriveVersion(float declaredVersion) {
    double version = declaredVersion + kOwnPropertyWeight * GetOwnPropertyCount();
    if (m_Parent != nullptr)
        version += kParentVersionWeight * m_Parent->m_Version;
    m_Version = static_cast<float>(version);
}

// The order is only handed to the descriptor; its place in the list is the end. The returned
// reference stays good as the list grows, since the vector moves pointers and not descriptors.
Property& ClassInfo::AddProperty(std::unique_ptr<Property> descriptor, uint32_t saveFlags,
                                 uint32_t order) {
    descriptor->SetSaveFlagsAndOrder(saveFlags, order);
    m_Properties.push_back(std::move(descriptor));
    return *m_Properties.back();
}

Property* ClassInfo::GetLastProperty() const {
    return m_Properties.empty() ? nullptr : m_Properties.back().get();
}

void ClassInfo::SetCategory(const char* category) {
    m_Category = category;
    m_CategoryPath = m_Category;
}

void ClassInfo::SetAbstract(bool isAbstract) {
    m_IsAbstract = isAbstract;
}

Property* ClassInfo::FindProperty(const char* name, uint32_t* outIndex) const {
    uint32_t count = GetPropertyCount();
    auto answer = [&](uint32_t index, bool moveGuess) -> Property* {
        if (moveGuess)
            s_NextPropertyGuess = index + 1;
        if (outIndex != nullptr)
            *outIndex = index;
        return m_Properties[index].get();
    };
    if (count > 0) {
        // The guess may come from a longer class or point past the last descriptor. It is only a
        // hint: the name is still compared, so a stale guess costs one comparison.
        if (s_NextPropertyGuess >= count)
            s_NextPropertyGuess = 0;
        if (m_Properties[s_NextPropertyGuess]->GetNameString().CompareNoCase(name) == 0)
            return answer(s_NextPropertyGuess, true);
        for (uint32_t i = 0; i < count; ++i) {
            if (m_Properties[i]->GetNameString().CompareNoCase(name) == 0)
                return answer(i, true);
        }
        // Reached only when no main name matches, so a main name wins over another descriptor's
        // alternative one. The guess stays where it was.
        for (uint32_t i = 0; i < count; ++i) {
            const DString& alternative = m_Properties[i]->GetAlternativeName();
            if (alternative.IsNotEmpty() && alternative.CompareNoCase(name) == 0)
                return answer(i, false);
        }
    }
    if (outIndex != nullptr)
        *outIndex = kAppend;
    return nullptr;
}

Property* ClassInfo::FindPropertyAnsweringTo(const char* name) const {
    for (const auto& descriptor : m_Properties) {
        if (descriptor->AnswersToName(name))
            return descriptor.get();
    }
    return nullptr;
}

// Where several descriptors share an offset, the earliest in the list is answered.
Property* ClassInfo::FindPropertyByOffset(uint32_t offset) const {
    for (const auto& descriptor : m_Properties) {
        if (descriptor->GetOffset() == offset)
            return descriptor.get();
    }
    return nullptr;
}

const char* ClassInfo::GetPropertyName(uint32_t index) const {
    return index < m_Properties.size() ? m_Properties[index]->GetName() : nullptr;
}

DString& ClassInfo::GetNameString(DString& out, uint32_t index) const {
    out = GetPropertyName(index);
    return out;
}

bool ClassInfo::IsKindOf(const ClassInfo* other) const {
    if (other == nullptr)
        return true;
    for (const ClassInfo* cls = this; cls != nullptr; cls = cls->m_Parent) {
        if (cls == other)
            return true;
    }
    return false;
}

// Counts descendants at every depth but not this record. An abstract child adds 0 for itself, yet
// its two concrete subclasses still add 2.
uint32_t ClassInfo::CountConcreteSubclasses() const {
    uint32_t count = 0;
    for (const ClassInfo* child : m_Children)
        count += (child->m_IsAbstract ? 0 : 1) + child->CountConcreteSubclasses();
    return count;
}

const char* ClassInfo::GetDisplayName() const {
    // "CProp" gives "Prop", while "Camera" stays whole because its second letter is lower-case.
    return m_Name[0] == 'C' && IsUpper(m_Name[1]) ? m_Name + 1 : m_Name;
}

void ClassInfo::GetFriendlyName(DString& out, const char* wordToRemove) const {
    out = m_DisplayName;
    bool derived = out.IsEmpty();
    if (derived)
        out = GetDisplayName();
    // A name equal to the word is kept, as removing it would leave nothing. Otherwise the word
    // goes from the end, or failing that from its first occurrence.
    if (wordToRemove != nullptr && out.Compare(wordToRemove) != 0) {
        if (!out.StripSuffix(wordToRemove))
            out.ReplaceFirst(wordToRemove, "");
    }
    if (!derived)
        return;
    // "PropParvelShape" becomes "Prop Parvel Shape".
    for (int i = 1; i < out.GetLength(); ++i) {
        char16_t ch = out.GetAt(i);
        if (ch >= 'A' && ch <= 'Z') {
            out.InsertCharAt(i, ' ');
            // Steps over the capital that the insertion moved to i + 1; without this the loop
            // would find it again and insert spaces forever.
            ++i;
        }
    }
}

// Looks at this record's own aliases only, whereas obsolete property names are also sought in the
// ancestors.
bool ClassInfo::IsAlias(const char* name) const {
    for (const char* alias : m_Aliases) {
        if (CompareNoCaseText(alias, name) == 0)
            return true;
    }
    return false;
}

bool ClassInfo::IsObsoletePropertyName(const char* name) const {
    for (const ClassInfo* cls = this; cls != nullptr; cls = cls->m_Parent) {
        for (const char* obsolete : cls->m_ObsoletePropertyNames) {
            if (CompareNoCaseText(obsolete, name) == 0)
                return true;
        }
    }
    return false;
}

std::unique_ptr<CObject> ClassInfo::CreateObject() const {
    // Both tests are needed: registration can mark a class abstract although it has a create
    // function, and a class without a default constructor has none.
    if (m_IsAbstract || m_Create == nullptr)
        return nullptr;
    return std::unique_ptr<CObject>(m_Create());
}

CObject* ClassInfo::CreateObjectArray(uint32_t count) const {
    if (m_IsAbstract || m_CreateArray == nullptr)
        return nullptr;
    return m_CreateArray(count);
}

// The block must come from this same record's CreateObjectArray, because the destroy function
// applies delete[] to the record's exact class.
void ClassInfo::DestroyObjectArray(CObject* first) const {
    if (first != nullptr && m_DestroyArray != nullptr)
        m_DestroyArray(first);
}

void ClassInfo::PropagateDynamicProperty(Property& descriptor, uint32_t flags) {
    descriptor.MarkDynamic();
    m_DynamicProperties->Add(descriptor, flags);
    for (ClassInfo* child : m_Children)
        child->PropagateDynamicProperty(descriptor, flags);
}
