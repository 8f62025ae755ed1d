#pragma once
// List-item properties: how one piece of content refers to another. The field holds the index of
// an item in a named list (VirtualArray, usually an object library), and every stored form writes
// the item's name, so that files stay valid when the list changes. Reading a name looks it up in
// the list, which loads the item on demand; an unknown name ends the program with the list's
// not-found report (under a lenient read policy the read fails instead) unless the descriptor
// falls back to its default. ListItemPropertyBase leaves open where the list comes from;
// ListItemProperty answers a fixed list or the list a function answers when it is needed.
// Registered with r.ListItem<&Self::m_Sequence>("Flame/Sequence", GetSequenceLibrary).

#include <cstdint>
#include <memory>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;
class VirtualArray;

// The field type of a list-item property: an index into the property's list. kNoItem is what a
// binary read leaves for a name the list does not hold.
using ListIndex = uint32_t;
inline constexpr ListIndex kNoItem = 0xFFFFFFFF;

class ListItemPropertyBase : public Property {
public:
    using SetterFn = void (*)(void* object, uint32_t index);

    ListItemPropertyBase(const char* path, uint32_t offset, Visibility visibility,
                         const char* defaultName, SetterFn setter, bool notify);
    ListItemPropertyBase(const ListItemPropertyBase& other);

    // The list the object's value indexes.
    virtual VirtualArray* GetList(const void* object) const = 0;
    VirtualArray* GetSecondList() const { return m_SecondList; }

    // Looks the name up (see the .cpp) and stores the index.
    void SetValueByName(void* object, const char* name) const;
    ListIndex GetValue(const void* object) const;
    void SetValue(void* object, ListIndex index) const;
    ListIndex GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, ListIndex index) const;
    // 0 without a default name, else the default item's index (a missing one is fatal).
    ListIndex GetDefaultIndex(const void* object) const;

    const char* GetDefaultName() const { return m_DefaultName; }
    bool NotifiesEveryChange() const { return m_Notify; }
    bool AcceptsIndex() const { return m_AcceptIndex; }
    bool FallsBackToDefault() const { return m_FallBackToDefault; }
    bool AllowsEdit() const { return m_AllowEdit; }
    bool AllowsNew() const { return m_AllowNew; }
    bool WritesFileNameOnly() const { return m_FileNameOnly; }
    bool AddsUnknownNames() const { return m_AddUnknown; }
    VirtualArray* GetOwnerList() const { return m_OwnerList; }
    SetterFn GetSetter() const { return m_Setter; }

    void SetDefaultName(const char* name) { m_DefaultName = name; }
    void SetAcceptIndex(bool accept) { m_AcceptIndex = accept; }
    void SetFallBackToDefault(bool fallBack) { m_FallBackToDefault = fallBack; }
    void SetAllowEdit(bool allow) { m_AllowEdit = allow; }
    void SetAllowNew(bool allow) { m_AllowNew = allow; }
    void SetFileNameOnly(bool only) { m_FileNameOnly = only; }
    void SetAddUnknown(bool add) { m_AddUnknown = add; }
    void SetOwnerList(VirtualArray* list) { m_OwnerList = list; }
    void SetSecondList(VirtualArray* list) { m_SecondList = list; }
    void SetSetter(SetterFn setter) { m_Setter = setter; }

    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    bool ShouldWrite(const void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    void FixUpPointers(void* object) const override;
    void Visit(void* object, ObjectVisitor& visitor) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    void StoreIndex(void* object, ListIndex index) const;
    int FindOrHandleUnknown(VirtualArray& list, const char* name) const;
    // A file read into an item of the owner list: the item of the same name replaces index 0.
    void ApplyOwnerList(void* object) const;

    const char* m_DefaultName;  // not owned: a string constant
    bool m_Notify;
    bool m_AcceptIndex = false;
    bool m_FallBackToDefault = false;
    bool m_AllowEdit = true;
    bool m_AllowNew = true;
    SetterFn m_Setter;
    bool m_FileNameOnly = false;
    VirtualArray* m_SecondList = nullptr;
    bool m_AddUnknown = false;
    VirtualArray* m_OwnerList = nullptr;
};

// Where a ListItemProperty finds its list: a fixed list, or a function that answers it when it is
// needed (a library that exists only once start-up made it), of any list type.
class ListSource {
public:
    // Both convert implicitly, so that a registration line passes the list or its getter as is.
    ListSource(VirtualArray* list) : m_List(list) {}
    template <typename L>
    ListSource(L& (*getter)())
        : m_Getter(reinterpret_cast<ErasedGetter>(getter)), m_Call(&CallGetter<L>) {}

    VirtualArray* Get() const { return m_Call != nullptr ? &m_Call(m_Getter) : m_List; }

private:
    using ErasedGetter = void (*)();
    template <typename L>
    static VirtualArray& CallGetter(ErasedGetter getter) {
        return reinterpret_cast<L& (*)()>(getter)();
    }

    VirtualArray* m_List = nullptr;
    ErasedGetter m_Getter = nullptr;
    VirtualArray& (*m_Call)(ErasedGetter) = nullptr;
};

class ListItemProperty final : public ListItemPropertyBase,
                               public PropertyOptions<ListItemProperty> {
public:
    ListItemProperty(const char* path, uint32_t offset, ListSource list, Visibility visibility,
                     const char* defaultName, SetterFn setter, bool notify);

    VirtualArray* GetList(const void* object) const override;

    // Registration options.
    ListItemProperty& Default(const char* itemName) {
        SetDefaultName(itemName);
        return *this;
    }
    // An unknown name in a file selects the default item instead of ending the program.
    ListItemProperty& FallBackToDefault() {
        SetFallBackToDefault(true);
        return *this;
    }
    template <auto F>
    ListItemProperty& Setter() {
        SetSetter(&SetterThunk<F, uint32_t>::Call);
        return *this;
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;

private:
    ListSource m_List;
};
