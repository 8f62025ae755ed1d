#pragma once
// Dynamic properties: descriptors attached to a class (and all its subclasses) at start-up,
// whose values exist only in the objects that carry them. Props keep their plug-ins so, and any
// object may carry a "Comment". Each class record has a non-owning table of its dynamic
// descriptors; one global table owns every dynamic descriptor once. The values live in a store
// hanging off the object, saved, copied and compared through CObject's own descriptor "Dynamic
// Properties" (DynamicPropertyListProperty).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/lists/virtual_array.h"
#include "objects/reflection/property.h"

class CloneMap;
class ObjectVisitor;
class PointerVisitor;

// How the property window's "Insert Property" menu offers a dynamic property.
enum class DynamicPropertyOffer : uint32_t {
    kListed = 0,
    kDisabled = 1,
    kNotListed = 2,
};

class DynamicPropertyTable : public VirtualArray {
public:
    explicit DynamicPropertyTable(bool ownsDescriptors) : m_OwnsDescriptors(ownsDescriptors) {}
    ~DynamicPropertyTable() override;
    DynamicPropertyTable(const DynamicPropertyTable&) = delete;
    DynamicPropertyTable& operator=(const DynamicPropertyTable&) = delete;

    // Appends; a class's table also makes sure that the global table holds the descriptor.
    void Add(Property& descriptor, uint32_t flags);
    // The global table takes ownership.
    Property& Adopt(std::unique_ptr<Property> descriptor, uint32_t flags);
    // By name, else by alternative name, without regard to case.
    Property* FindByName(const char* name) const;
    bool Contains(const Property& descriptor) const;
    Property& GetProperty(uint32_t index) const { return *m_Entries[index].descriptor; }
    uint32_t GetFlags(uint32_t index) const { return m_Entries[index].flags; }

    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Entries.size()); }

    // Every dynamic descriptor of the program, once; it deletes them at exit.
    static DynamicPropertyTable& Global();

private:
    struct Entry {
        Property* descriptor;
        uint32_t flags;
    };
    std::vector<Entry> m_Entries;
    bool m_OwnsDescriptors;
};

// Attaches a new dynamic descriptor (built with offset 0) to a class and its subclasses; the
// global table owns it. Call it from the explicit registration function of the layer, never
// during static initialisation.
Property& RegisterDynamicProperty(std::unique_ptr<Property> descriptor, ClassInfo& cls,
                                  uint32_t flags, const char* helpText = nullptr);

// The same as an object, for registration tables: CDynamicPropertyRegistrar(descriptor, class,
// flags, help) attaches the descriptor when it is constructed.
class CDynamicPropertyRegistrar {
public:
    CDynamicPropertyRegistrar(std::unique_ptr<Property> descriptor, ClassInfo& cls, uint32_t flags,
                              const char* helpText = nullptr);
    Property& GetProperty() const { return m_Descriptor; }

private:
    Property& m_Descriptor;
};

// The dynamic values of one object, in the order they were added. Each value is a block of its
// descriptor (AllocValue, then InitValue) that the descriptor treats as the object.
class DynamicPropertyStore {
public:
    DynamicPropertyStore() = default;
    ~DynamicPropertyStore();
    DynamicPropertyStore(const DynamicPropertyStore&) = delete;
    DynamicPropertyStore& operator=(const DynamicPropertyStore&) = delete;

    void* Find(const Property& descriptor) const;
    void* GetOrCreate(const Property& descriptor);
    // Null when the store already holds a value of the descriptor.
    void* AddNew(const Property& descriptor);
    void* AddNewWithDefault(const Property& descriptor);
    bool Remove(const Property& descriptor);
    bool RemoveValue(void* value);
    // Destroys every value, then copies the source's in its order.
    void CopyFrom(const DynamicPropertyStore& source);
    bool IsEqual(const DynamicPropertyStore& other) const;

    void AfterRead(PointerVisitor* fixUp);
    void FixUpPointers();
    void Visit(ObjectVisitor& visitor);
    void RemapReferences(const CloneMap& map);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    const Property& GetProperty(uint32_t index) const { return *m_Entries[index].descriptor; }
    void* GetValue(uint32_t index) const { return m_Entries[index].value; }

private:
    struct Entry {
        const Property* descriptor = nullptr;
        void* value = nullptr;
    };
    // Most objects carry a few values, and the props and frames that carry any are asked for
    // them every frame: the first few entries are kept again inside the store, so that a search
    // reads the store alone and not the list's memory as well.
    static constexpr size_t kFrontEntries = 4;

    void DestroyAll();
    void DestroyEntry(const Entry& entry);
    // Copies the first entries of the list to the front, after every change of the list.
    void RefreshFront();

    std::array<Entry, kFrontEntries> m_Front{};
    std::vector<Entry> m_Entries;
};

// CObject's "Dynamic Properties": the object's store as one value.
class DynamicPropertyListProperty final : public Property {
public:
    using Store = std::unique_ptr<DynamicPropertyStore>;

    DynamicPropertyListProperty(const char* path, uint32_t offset, Visibility visibility);
    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return false; }

    void InitValue(void* object) const override;
    void DestroyValue(void* object) const override;
    void SetDefault(void* object) const override;
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    bool ShouldWrite(const void* object) const override;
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
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;

    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    static Store& StoreIn(void* object, const Property& descriptor);
    static const Store& StoreIn(const void* object, const Property& descriptor);
};
