#pragma once
// ObjectProperty describes a member that owns another reflected object whose class is chosen at
// run time among the kinds of a base class: a prop's script, a sound description, an expression.
// The member is a std::unique_ptr to the base class; the descriptor creates the held object by
// class name when it reads it, refuses classes that are not acceptable, writes it as a nested
// block under its class name, and deletes it when the owner lets go of it. As a dynamic property
// it holds the plug-ins of a prop (GetDynamicObject, SetDynamicObject). Registered with
// r.Object<&Self::m_WhenBurntOut>("Events/When Burnt Out").

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;
class ClassInfo;

class ObjectProperty final : public Property, public PropertyOptions<ObjectProperty> {
public:
    // The setter takes over the new held object (which may be null).
    using SetterFn = void (*)(void* object, CObject* held);

    // Whether the property window shows the held object's rows inline.
    enum class Expansion : uint8_t {
        kNever = 0,
        kAlways = 1,
        kWhenConstant = 2,  // when the held object answers IsConstantValue
    };

    ObjectProperty(const char* path, uint32_t offset, const ClassInfo* baseClass,
                   Visibility visibility, const ClassInfo* defaultClass, SetterFn setter);
    // A copy keeps the default's class as it is and creates no object.
    ObjectProperty(const ObjectProperty& other);
    ~ObjectProperty() override;

    // The held object, or null; storing deletes the object held before.
    CObject* GetHeld(const void* object) const;
    void SetHeld(void* object, std::unique_ptr<CObject> held) const;
    // Through the setter when there is one, else SetHeld.
    void SetValue(void* object, std::unique_ptr<CObject> held) const;

    // Defaults: a class, or the text form of a template object (the class is cleared).
    void SetDefaultClass(const ClassInfo* cls);
    void SetDefaultTemplate(const CObject& model);
    const ClassInfo* GetDefaultClass() const { return m_DefaultClass; }
    bool HasDefaultTemplate() const { return !m_DefaultTemplate.empty(); }
    // A new object of the default class, or read from the template; null without either.
    [[nodiscard]] std::unique_ptr<CObject> CreateDefaultObject() const;

    // The held object of this dynamic property in the object's store, or null.
    CObject* GetDynamicObject(const CObject& object) const;
    void SetDynamicObject(CObject& object, std::unique_ptr<CObject> held) const;
    // Gives up the dynamic held object without deleting it; the slot becomes null.
    [[nodiscard]] std::unique_ptr<CObject> DetachDynamicObject(CObject& object) const;

    const ClassInfo* GetBaseClass() const { return m_BaseClass; }
    const ClassInfo* GetShortListClass() const { return m_ShortListClass; }
    bool MayBeEmpty() const { return m_MayBeEmpty; }
    bool IsEditable() const { return m_Editable; }
    Expansion GetExpansion() const { return m_Expansion; }
    bool WritesHeader() const { return m_WritesHeader; }
    bool ReadsClassOnly() const { return m_ClassOnly; }
    // The class named by the last read in class-only mode.
    const ClassInfo* GetRecordedClass() const { return m_RecordedClass; }
    void SetMayBeEmpty(bool may) { m_MayBeEmpty = may; }
    void SetEditable(bool editable) { m_Editable = editable; }
    void SetExpansion(Expansion expansion) { m_Expansion = expansion; }
    void SetExpanded(bool expanded) {
        m_Expansion = expanded ? Expansion::kAlways : Expansion::kNever;
    }
    void SetWritesHeader(bool writes) { m_WritesHeader = writes; }
    void SetClassOnly(bool classOnly) { m_ClassOnly = classOnly; }
    void SetSetter(SetterFn setter) { m_Setter = setter; }
    // The editor lists only the kinds of this class until it is asked for more; null for none.
    void SetShortListClass(const ClassInfo* cls) { m_ShortListClass = cls; }

    // Registration options.
    ObjectProperty& Default(const ClassInfo* cls) {
        SetDefaultClass(cls);
        return *this;
    }
    // The editor offers no "(none)": the field always holds an object.
    ObjectProperty& NeverEmpty() {
        m_MayBeEmpty = false;
        return *this;
    }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void InitValue(void* object) const override;
    void DestroyValue(void* object) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    bool ShouldWrite(const void* object) const override;
    void AfterReadValue(void* object, PointerVisitor* fixUp) const override;
    void FixUpPointers(void* object) const override;
    void Visit(void* object, ObjectVisitor& visitor) const override;
    void RemapReferences(void* object, const CloneMap& map) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void ReadValue(void* object, const char* name, const char* text, CObjectFileBuf& stream,
                   uint32_t lineStartPosition) const override;
    void WriteName(const void* object, CObjectFileBuf& stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteXmlValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    bool AnswersToName(const char* name) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void AddEditorButtons(CJPropertyWindow& window, void* object) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    CObject*& Slot(void* object) const;
    CObject* const& Slot(const void* object) const;
    // The class named in a file, checked against the base class; null after a fault that the
    // read policy let pass.
    const ClassInfo* AcceptableClass(const char* className) const;
    void ReadIntoHeld(void* object, CObject& held, bool propertyLine, CObjectFileBuf& stream,
                      uint32_t lineStartPosition) const;

    const ClassInfo* m_BaseClass;
    const ClassInfo* m_ShortListClass = nullptr;
    const ClassInfo* m_DefaultClass;
    // The text form of the template object; empty without one.
    std::vector<uint8_t> m_DefaultTemplate;
    SetterFn m_Setter;
    bool m_MayBeEmpty = true;
    bool m_Editable = true;
    Expansion m_Expansion = Expansion::kNever;
    bool m_WritesHeader = true;
    bool m_ClassOnly = false;
    mutable const ClassInfo* m_RecordedClass = nullptr;
};
