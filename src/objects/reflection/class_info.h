#pragma once
// ClassInfo is the reflection record of one class: its name, version, parent, object size,
// whether it can be created, how to create it, and the ordered descriptors of its stored fields
// (inherited ones first, in the parent's order, then its own in registration order). Files,
// copies, defaults and the property window work only from these records. A record is itself a
// named list of its descriptors. Records are built at start-up by their class's getter
// (PARVEL_REGISTER) and live until the process ends; a record owns its descriptors.

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/lists/virtual_array.h"
#include "objects/reflection/property.h"

class CObject;
class DynamicPropertyTable;

class ClassInfo : public VirtualArray {
public:
    using CreateFn = CObject* (*)();
    using CreateArrayFn = CObject* (*)(uint32_t count);
    using DestroyArrayFn = void (*)(CObject* first);
    // Adds the class's own descriptors to the record under construction.
    using RegisterFn = void (*)(ClassInfo& record);

    // Everything the registration call needs; PARVEL_REGISTER fills it in.
    struct Definition {
        const char* name = nullptr;  // not copied: a string constant
        float version = 0;           // declared; the record keeps the derived version
        ClassInfo* parent = nullptr;
        bool hasParent = true;  // false for the root class alone
        uint32_t objectSize = 0;
        bool isAbstract = false;
        CreateFn create = nullptr;
        CreateArrayFn createArray = nullptr;
        DestroyArrayFn destroyArray = nullptr;
        RegisterFn registerProperties = nullptr;
    };

    // Builds the record, storing its address into *slot before the descriptors are registered
    // so that the class's getter answers the half-built record during registration.
    ClassInfo(ClassInfo** slot, const Definition& definition);
    ~ClassInfo() override;
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    // Registration.
    Property& AddProperty(std::unique_ptr<Property> descriptor, uint32_t saveFlags = 0,
                          uint32_t order = kAppend);
    Property* GetLastProperty() const;
    void SetDisplayName(const char* name) { m_DisplayName = name; }
    void SetDescription(const char* text) { m_Description = text; }
    void SetCategory(const char* category);
    void AddAlias(const char* name) { m_Aliases.push_back(name); }
    void AddObsoletePropertyName(const char* name) { m_ObsoletePropertyNames.push_back(name); }
    void SetAbstract(bool isAbstract);
    void SetStrict(bool strict) { m_Strict = strict; }

    // Descriptors.
    uint32_t GetPropertyCount() const { return static_cast<uint32_t>(m_Properties.size()); }
    uint32_t GetInheritedPropertyCount() const { return m_InheritedPropertyCount; }
    uint32_t GetOwnPropertyCount() const { return GetPropertyCount() - m_InheritedPropertyCount; }
    Property& GetProperty(uint32_t index) const { return *m_Properties[index]; }
    // Case-insensitive, guessing first the descriptor after the one found last (files list
    // properties in class order), then every name, then the alternative names.
    Property* FindProperty(const char* name, uint32_t* outIndex = nullptr) const;
    Property* FindPropertyAnsweringTo(const char* name) const;
    Property* FindPropertyByOffset(uint32_t offset) const;
    const char* GetPropertyName(uint32_t index) const;

    // Hierarchy.
    const char* GetClassName() const { return m_Name; }
    ClassInfo* GetParent() const { return m_Parent; }
    const std::vector<ClassInfo*>& GetChildren() const { return m_Children; }
    // True for this record, an ancestor, or null.
    bool IsKindOf(const ClassInfo* other) const;
    uint32_t CountConcreteSubclasses() const;

    // Names for the editor.
    // The name without a leading "C" that an upper-case letter follows.
    const char* GetDisplayName() const;
    void GetFriendlyName(DString& out, const char* wordToRemove = nullptr) const;
    const DString& GetDisplayNameOverride() const { return m_DisplayName; }
    const DString& GetDescription() const { return m_Description; }
    const DString& GetCategory() const { return m_Category; }
    const DString& GetCategoryPath() const { return m_CategoryPath; }
    bool IsAlias(const char* name) const;
    const std::vector<const char*>& GetAliases() const { return m_Aliases; }
    bool IsObsoletePropertyName(const char* name) const;

    // Versions and flags.
    float GetVersion() const { return m_Version; }
    bool IsAbstract() const { return m_IsAbstract; }
    bool IsStrict() const { return m_Strict; }
    uint32_t GetObjectSize() const { return m_ObjectSize; }
    // The plug-in module the record came from; null for built-in classes.
    void* GetModule() const { return m_Module; }
    void SetModule(void* module) { m_Module = module; }

    // Objects. Null when the class is abstract or has no create function.
    [[nodiscard]] std::unique_ptr<CObject> CreateObject() const;
    // Count default-constructed objects in one block; free it with DestroyObjectArray.
    [[nodiscard]] CObject* CreateObjectArray(uint32_t count) const;
    void DestroyObjectArray(CObject* first) const;

    // Dynamic properties: the class's table, and attaching one to it and every subclass.
    DynamicPropertyTable& GetDynamicProperties() const { return *m_DynamicProperties; }
    void PropagateDynamicProperty(Property& descriptor, uint32_t flags);

    // The named list of descriptors.
    const char* GetName(uint32_t index) const override { return GetPropertyName(index); }
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return GetPropertyCount(); }

    static constexpr uint32_t kAppend = 0xFFFFFFFF;

private:
    void InheritFrom(ClassInfo& parent);
    void DeriveVersion(float declaredVersion);

    std::vector<std::unique_ptr<Property>> m_Properties;
    const char* m_Name;
    DString m_DisplayName;
    float m_Version = 0;
    DString m_Description;
    DString m_Category;
    DString m_CategoryPath;
    bool m_Strict = false;
    void* m_Module = nullptr;
    ClassInfo* m_Parent = nullptr;
    std::vector<ClassInfo*> m_Children;
    std::unique_ptr<DynamicPropertyTable> m_DynamicProperties;
    uint32_t m_InheritedPropertyCount = 0;
    bool m_IsAbstract = false;
    uint32_t m_ObjectSize = 0;
    std::vector<const char*> m_Aliases;
    std::vector<const char*> m_ObsoletePropertyNames;
    CreateFn m_Create = nullptr;
    CreateArrayFn m_CreateArray = nullptr;
    DestroyArrayFn m_DestroyArray = nullptr;
};
