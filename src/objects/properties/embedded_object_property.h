#pragma once
// EmbeddedObjectProperty describes a member that is itself a reflected object, held by value: the
// owner constructs and destroys it, and the descriptor defaults, copies, compares, reads and
// writes it through the embedded object's own class. In text files it is a nested block under
// the property's name; in the property window its fields are rows of the owner, labelled with the
// property's label in front. Registered with r.Embedded<&Self::m_Stats>("Level Stats").

#include <cstdint>
#include <memory>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;
class ClassInfo;

class EmbeddedObjectProperty final : public Property,
                                     public PropertyOptions<EmbeddedObjectProperty> {
public:
    // size: the embedded object's size; itemClass: its class, which arrays of such objects are
    // made of (may be null when the descriptor is never an array element).
    EmbeddedObjectProperty(const char* path, uint32_t offset, uint32_t size, Visibility visibility,
                           const ClassInfo* itemClass = nullptr);

    const ClassInfo* GetItemClass() const { return m_ItemClass; }
    CObject& ObjectIn(void* owner) const;
    const CObject& ObjectIn(const void* owner) const;
    // The label of the row of one of the embedded object's fields: the property's label, a
    // space and the field's name (the space only when both are not empty).
    static DString RowLabel(const char* label, const char* fieldName);

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return false; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    void AfterReadValue(void* object, PointerVisitor* fixUp) const override;
    void FixUpPointers(void* object) const override;
    void Visit(void* object, ObjectVisitor& visitor) const override;
    void RemapReferences(void* object, const CloneMap& map) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    // The embedded object's own block-stream form, against the reference's embedded object, so
    // that a stream carries the whole owner.
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    // Objects of the item class in one block, made and destroyed through its record.
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void AddEditorButtons(CJPropertyWindow& window, void* object) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    const ClassInfo* m_ItemClass;
};
