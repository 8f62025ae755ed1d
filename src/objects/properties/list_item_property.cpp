#include "objects/properties/list_item_property.h"

#include <cstdlib>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/lists/referrer_name.h"
#include "objects/lists/virtual_array.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/property_reading.h"
#include "objects/reflection/object.h"
#include "objects/reflection/object_visitors.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

constexpr uint32_t kIndexSize = 4;
// The longest item name that the binary form reads back, with its terminator.
constexpr size_t kBinaryNameBuffer = 256;
// Who refers to an item while a descriptor looks up its default.
constexpr const char* kDefaultValueReferrer =
    "Program.EXE (a default value written into the program's source code)";

ListIndex IndexAt(const void* at) {
    ListIndex index;
    std::memcpy(&index, at, sizeof(index));
    return index;
}

}  // namespace

ListItemPropertyBase::ListItemPropertyBase(const char* path, uint32_t offset, Visibility visibility,
                                           const char* defaultName, SetterFn setter, bool notify)
    : Property(path, nullptr, offset, kIndexSize, visibility),
      m_DefaultName(defaultName),
      m_Notify(notify),
      m_Setter(setter) {}

ListItemPropertyBase::ListItemPropertyBase(const ListItemPropertyBase& other) = default;

ListIndex ListItemPropertyBase::GetValue(const void* object) const {
    return IndexAt(ValueIn(object));
}

void ListItemPropertyBase::StoreIndex(void* object, ListIndex index) const {
    std::memcpy(ValueIn(object), &index, sizeof(index));
}

void ListItemPropertyBase::SetValue(void* object, ListIndex index) const {
    if (m_Setter != nullptr)
        m_Setter(object, index);
    else
        StoreIndex(object, index);
}

ListIndex ListItemPropertyBase::GetDynamic(const CObject& object) const {
    const void* block = object.GetDynamicValue(*this);
    return block != nullptr ? GetValue(block) : GetDefaultIndex(&object);
}

void ListItemPropertyBase::SetDynamic(CObject& object, ListIndex index) const {
    SetValue(object.GetOrCreateDynamicPropertyStore().GetOrCreate(*this), index);
}

int ListItemPropertyBase::FindOrHandleUnknown(VirtualArray& list, const char* name) const {
    int index = list.Find(name, VirtualArray::kNoHint);
    if (index != VirtualArray::kNotFound)
        return index;
    if (m_AddUnknown) {
        index = list.Add(name);
        if (index != VirtualArray::kNotFound)
            return index;
    }
    if (m_AcceptIndex) {
        // A number names the item of that index; a negative one names none.
        int32_t number = ParseIntPrefix(name);
        if ((number != 0 || std::strcmp(name, "0") == 0) && number >= 0 &&
            uint32_t(number) < list.GetCount())
            return number;
    }
    if (m_AddUnknown) {
        index = list.Find(name, VirtualArray::kNoHint);
        if (index == VirtualArray::kNotFound)
            index = list.Add(name);
        if (index != VirtualArray::kNotFound)
            return index;
    }
    if (m_FallBackToDefault) {
        if (m_DefaultName == nullptr || m_DefaultName[0] == 0)
            return 0;
        return list.FindOrFail(m_DefaultName, VirtualArray::kNoHint);
    }
    return list.FindOrFail(name, VirtualArray::kNoHint);
}

void ListItemPropertyBase::SetValueByName(void* object, const char* name) const {
    VirtualArray* list = GetList(object);
    if (list == nullptr || IsAllWhitespaceText(name)) {
        SetValue(object, 0);
        return;
    }
    int index;
    {
        PropertyReferrerScope referrer(*this);
        index = FindOrHandleUnknown(*list, name);
    }
    // Under a lenient read policy a missing item was reported and answered -1: the value keeps
    // the default then.
    if (index == VirtualArray::kNotFound)
        index = m_DefaultName != nullptr ? list->Find(m_DefaultName, VirtualArray::kNoHint) : 0;
    SetValue(object, index == VirtualArray::kNotFound ? 0 : ListIndex(index));
}

ListIndex ListItemPropertyBase::GetDefaultIndex(const void* object) const {
    if (m_DefaultName == nullptr || m_DefaultName[0] == 0)
        return 0;
    VirtualArray* list = GetList(object);
    if (list == nullptr)
        return 0;
    ReferrerNameScope referrer{DString(kDefaultValueReferrer)};
    return ListIndex(list->FindOrFail(m_DefaultName, VirtualArray::kNoHint));
}

void ListItemPropertyBase::CopyValue(void* destination, const void* source,
                                     const Property& sourceDescriptor) const {
    SetValue(destination, IndexAt(sourceDescriptor.ValueIn(source)));
}

bool ListItemPropertyBase::IsEqual(const void* objectA, const void* objectB,
                                   const Property& descriptorOfB) const {
    return GetValue(objectA) == IndexAt(descriptorOfB.ValueIn(objectB));
}

void ListItemPropertyBase::SetDefault(void* object) const {
    if (m_DefaultName == nullptr || m_DefaultName[0] == 0) {
        StoreIndex(object, 0);
        return;
    }
    ReferrerNameScope referrer{DString(kDefaultValueReferrer)};
    SetValueByName(object, m_DefaultName);
}

bool ListItemPropertyBase::IsDefault(const void* object) const {
    return GetValue(object) == GetDefaultIndex(object);
}

bool ListItemPropertyBase::ShouldWrite(const void* object) const {
    if (ConsidersWhenDefault())
        return true;
    VirtualArray* list = GetList(object);
    int defaultIndex = m_DefaultName == nullptr || m_DefaultName[0] == 0 ? 0
                       : list != nullptr ? list->Find(m_DefaultName, VirtualArray::kNoHint)
                                         : 0;
    return GetValue(object) != ListIndex(defaultIndex);
}

void ListItemPropertyBase::GetValueText(const void* object, DString& out) const {
    out.Empty();
    VirtualArray* list = GetList(object);
    ListIndex index = GetValue(object);
    if (list == nullptr || index >= list->GetCount())
        return;
    list->GetNameString(out, index);
    if (m_FileNameOnly) {
        int slash = out.FindChar('/', out.GetLength() - 1, false);
        int backslash = out.FindChar('\\', out.GetLength() - 1, false);
        int cut = slash > backslash ? slash : backslash;
        if (cut >= 0)
            out = out.Mid(cut + 1);
    }
}

void ListItemPropertyBase::ApplyOwnerList(void* object) const {
    if (m_OwnerList == nullptr || GetValue(object) != 0)
        return;
    // The owning object is an item of the owner list (an item is only ever read once loaded).
    const auto* owner = static_cast<const CObject*>(object);
    for (uint32_t i = 0; i < m_OwnerList->GetCount(); ++i) {
        if (!m_OwnerList->IsItemLoaded(i) || m_OwnerList->GetItemObject(i) != owner)
            continue;
        VirtualArray* list = GetList(object);
        const char* ownerName = m_OwnerList->GetName(i);
        int same = list != nullptr && ownerName != nullptr
                       ? list->Find(ownerName, VirtualArray::kNoHint)
                       : VirtualArray::kNotFound;
        if (same != VirtualArray::kNotFound)
            SetValue(object, ListIndex(same));
        return;
    }
}

void ListItemPropertyBase::SetValueFromText(void* object, const char* text,
                                            CObjectFileBuf* stream) const {
    SetValueByName(object, text);
    if (stream != nullptr)
        ApplyOwnerList(object);
}

void ListItemPropertyBase::WriteBinary(const void* object, CFileBuf& file) const {
    DString name;
    GetValueText(object, name);
    file.WriteCountedString(name.CStr());
}

bool ListItemPropertyBase::ReadBinary(void* object, CFileBuf& file) const {
    char name[kBinaryNameBuffer];
    if (!file.ReadCountedString(name))
        return false;
    VirtualArray* list = GetList(object);
    if (list == nullptr) {
        StoreIndex(object, kNoItem);
        return true;
    }
    PropertyReferrerScope referrer(*this);
    int index = list->Find(name, VirtualArray::kNoHint);
    if (index == VirtualArray::kNotFound && m_AddUnknown)
        index = list->Add(name);
    StoreIndex(object, ListIndex(index));
    return true;
}

void ListItemPropertyBase::WriteToBlockStream(const void* object, CBlockStream& stream,
                                              const void*) const {
    VirtualArray* list = GetList(object);
    if (list != nullptr)
        stream.WriteListItem(GetValue(object), *list);
}

void ListItemPropertyBase::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    VirtualArray* list = GetList(object);
    if (list != nullptr)
        StoreIndex(object, stream.ReadListItem(*list));
}

void ListItemPropertyBase::FixUpPointers(void* object) const {
    VirtualArray* list = GetList(object);
    ListIndex index = GetValue(object);
    if (list != nullptr && index < list->GetCount())
        list->LoadItemWithReferences(index);
}

void ListItemPropertyBase::Visit(void* object, ObjectVisitor& visitor) const {
    CObject* current = visitor.GetCurrentObject();
    if (current != nullptr)
        visitor.OnReference(GetValue(object), *this, *current);
}

void* ListItemPropertyBase::AllocArray(uint32_t count) const {
    return std::calloc(count, kIndexSize);
}

void ListItemPropertyBase::FreeArray(void* block) const {
    std::free(block);
}

void ListItemPropertyBase::Accept(PropertyVisitor& visitor) const {
    visitor.VisitListItem(*this);
}

ListItemProperty::ListItemProperty(const char* path, uint32_t offset, ListSource list,
                                   Visibility visibility, const char* defaultName, SetterFn setter,
                                   bool notify)
    : ListItemPropertyBase(path, offset, visibility, defaultName, setter, notify), m_List(list) {}

VirtualArray* ListItemProperty::GetList(const void*) const {
    return m_List.Get();
}

std::unique_ptr<Property> ListItemProperty::Clone() const {
    return std::make_unique<ListItemProperty>(*this);
}
