#pragma once
// CObject is the root of every reflected class: content objects (props, statements, sounds,
// frames, style sheets, player data) and editor objects alike. It ties an object to its class
// record, carries the store of its dynamic properties, and offers the operations that object
// files, block streams, the clipboard and the property window call, which classes override to add
// data of their own. Reflected objects live in the small-block pool; an owner holds them in a
// std::unique_ptr<CObject> (or of a subclass), which deletes them through the virtual destructor.
//
// A reflected class declares itself with PARVEL_CLASS inside its definition and registers its
// properties with PARVEL_REGISTER beside it (objects/reflection/class_registration.h). Its members
// are value-initialised by the class; their defaults come from ResetToDefaults.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/reflection/class_info.h"

class CBlockStream;
class CFileBuf;
class CObjectFileBuf;
class CJPropertyWindow;
class CloneMap;
class DynamicPropertyStore;
class ObjectVisitor;
class PointerVisitor;

// Inside the definition of a reflected class: its class record and the hooks of registration.
#define PARVEL_CLASS(Class, Base)            \
public:                                      \
    using Self = Class;                      \
    using Super = Base;                      \
    static ClassInfo* SGetClassInfo();       \
    ClassInfo* GetClass() const override {   \
        return Class::SGetClassInfo();       \
    }                                        \
                                             \
private:                                     \
    friend struct ClassRecordBuilder<Class>; \
    static void RegisterProperties(PropertyRegistrar<Class>& r)

template <typename T>
class PropertyRegistrar;
template <typename T>
struct ClassRecordBuilder;

class CObject {
public:
    static ClassInfo* SGetClassInfo();
    virtual ClassInfo* GetClass() const;

    CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject();

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // Editor.
    virtual void AddEditorPreview(CJPropertyWindow& window);
    virtual void AddEditorButtons(CJPropertyWindow& window);
    virtual bool IsConstantValue() const;
    virtual void GetDescription(DString& out, const char* wordToRemove = nullptr) const;
    virtual uint32_t GetMemoryUsage() const;

    // Pointers between objects.
    virtual void FixUpPointers();
    virtual void Visit(ObjectVisitor& visitor);

    // Text files.
    virtual uint32_t GetSaveFlags() const;
    virtual bool UsesIndentation() const;
    virtual bool UsesObjectIds() const;
    virtual bool WritesDefaultValues() const;
    virtual void BeforeWrite();
    virtual void WriteCustomProperties(CObjectFileBuf& stream) const;
    virtual void WriteCustomXml(CObjectFileBuf& stream) const;
    virtual void BeforeRead();
    // A line whose name the class does not describe: a dynamic property, an obsolete name, or a
    // stray block, which is skipped with the lines that belong to it.
    virtual void ReadCustomProperties(const char* name, const char* value, CObjectFileBuf& stream);
    virtual void AfterRead(PointerVisitor* fixUp);

    // Binary form.
    virtual void WriteCustomPropBin(CFileBuf& file) const;
    [[nodiscard]] virtual bool ReadCustomPropBin(CFileBuf& file);

    // Block streams: one "unchanged" bit per descriptor against the reference, then the value of
    // each changed one.
    virtual void WriteToBlockStream(CBlockStream& stream, const CObject* reference) const;
    virtual void ReadFromBlockStream(CBlockStream& stream);

    // Values.
    virtual void ResetToDefaults();
    // Copies what this class and the other's share (their nearest common ancestor's
    // descriptors) and defaults the rest.
    virtual void CopyFrom(const CObject& other);

    bool IsKindOf(const ClassInfo* cls) const { return GetClass()->IsKindOf(cls); }
    // A new object of the same class holding the same values; null when the class cannot create
    // objects. References between objects of the cloned tree point into the copy.
    [[nodiscard]] std::unique_ptr<CObject> Clone() const;
    [[nodiscard]] std::unique_ptr<CObject> CreateSameClass() const;
    bool IsAllDefault() const;
    bool IsEqualTo(const CObject& other) const;
    uint32_t GetPropertyCount() const { return GetClass()->GetPropertyCount(); }
    // Points references to objects of the map's originals at their copies.
    void RemapReferences(const CloneMap& map);

    // Dynamic properties.
    void* GetDynamicValue(const Property& descriptor) const;
    bool HasDynamicProperty(const Property& descriptor) const;
    DynamicPropertyStore* GetDynamicPropertyStore() const { return m_DynamicProperties.get(); }
    // The store, created on first use.
    DynamicPropertyStore& GetOrCreateDynamicPropertyStore();

    void SetPropertyText(const Property& descriptor, const char* text, CObjectFileBuf* stream);
    void AppendPropertyText(const Property& descriptor, DString& out) const;

private:
    template <typename T>
    friend struct ClassRecordBuilder;
    static void RegisterProperties(PropertyRegistrar<CObject>& r);

    std::unique_ptr<DynamicPropertyStore> m_DynamicProperties;
};

// A class of which no object ever exists: a pointer visitor that requires it clears every
// pointer it is applied to.
class CClassThatCanNotBeConstructedOrDerivedFrom final : public CObject {
    PARVEL_CLASS(CClassThatCanNotBeConstructedOrDerivedFrom, CObject);

    CClassThatCanNotBeConstructedOrDerivedFrom() = delete;
};
