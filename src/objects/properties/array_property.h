#pragma once
// ArrayProperty describes a growable array of values inside a reflected object: a colour table,
// the states of a script, the points of a path. It holds a second descriptor, the element
// descriptor (offset 0, applied to each element in turn), for defaults, copies, comparison, text,
// binary form, block streams and pointer fix-ups. The owner keeps the element count, an optional
// capacity and the pointer to the element storage; PropertyArray<T> is that trio as one member.
// SetCount is the only operation that changes the count, and the only one that constructs
// (element InitValue and SetDefault), moves (as raw bytes) and destroys (element DestroyValue)
// elements. Registered with r.Array<&Self::m_Colors>("Color/Colors", "Color"), whose element
// descriptor follows from the element type (r.Array(...).Item<ColorProperty>().Default(...)).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class VirtualArray;

// The storage of an array member. The descriptor fills it; the owner reads it as a span. Elements
// are moved as raw bytes when the array grows, so T must tolerate a bitwise move (DString,
// unique_ptr and plain values do).
template <typename T>
class PropertyArray {
public:
    PropertyArray() = default;
    PropertyArray(const PropertyArray&) = delete;
    PropertyArray& operator=(const PropertyArray&) = delete;
    ~PropertyArray() {
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Items[i].~T();
        std::free(m_Items);
    }

    uint32_t Count() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    T& operator[](uint32_t index) { return m_Items[index]; }
    const T& operator[](uint32_t index) const { return m_Items[index]; }
    std::span<T> Items() { return {m_Items, m_Count}; }
    std::span<const T> Items() const { return {m_Items, m_Count}; }
    T* begin() { return m_Items; }
    T* end() { return m_Items + m_Count; }
    const T* begin() const { return m_Items; }
    const T* end() const { return m_Items + m_Count; }

    // Where the descriptor finds the three fields.
    static constexpr uint32_t kItemsOffset = 0;
    static constexpr uint32_t kCountOffset = sizeof(T*);
    static constexpr uint32_t kCapacityOffset = sizeof(T*) + sizeof(uint32_t);

private:
    T* m_Items = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
};

class ArrayProperty final : public Property, public PropertyOptions<ArrayProperty> {
public:
    // Where the element storage comes from.
    enum class Storage : uint8_t {
        kHeap = 0,  // the general allocator
        kPool = 1,  // the small-block pool, in blocks of element size x capacity
    };

    // The most elements a file may ask for: far more than any content holds, and little enough
    // that a damaged count cannot exhaust memory.
    static constexpr uint32_t kMaxCount = 1u << 20;

    // Offsets are those of the fields in the owner; a capacity offset of kNoCapacity means that
    // the owner keeps none, and the storage then holds exactly count elements. The region is the
    // part of the owner that the three fields occupy.
    static constexpr uint32_t kNoCapacity = 0xFFFFFFFF;
    ArrayProperty(const char* path, uint32_t countOffset, uint32_t capacityOffset,
                  uint32_t pointerOffset, uint32_t regionOffset, uint32_t regionSize,
                  const char* memberName, Storage storage, std::unique_ptr<Property> element,
                  Visibility visibility, VirtualArray* itemNames);
    // Without a capacity field, on the heap.
    ArrayProperty(const char* path, uint32_t countOffset, uint32_t pointerOffset,
                  std::unique_ptr<Property> element, Visibility visibility,
                  VirtualArray* itemNames);
    // Over a PropertyArray<T> member at the offset.
    // The element descriptor must describe values of T exactly.
    template <typename T>
    static std::unique_ptr<ArrayProperty> Over(const char* path, uint32_t offset,
                                               std::unique_ptr<Property> element) {
        CheckElementKind(path, *element);
        CheckElementSize(path, *element, sizeof(T));
        return std::make_unique<ArrayProperty>(path, offset + PropertyArray<T>::kCountOffset,
                                               offset + PropertyArray<T>::kCapacityOffset,
                                               offset + PropertyArray<T>::kItemsOffset, offset,
                                               sizeof(PropertyArray<T>), nullptr, Storage::kHeap,
                                               std::move(element), Visibility::kShown, nullptr);
    }
    ArrayProperty(const ArrayProperty& other);
    ~ArrayProperty() override;

    // Resizes. position -1 removes at the end or appends; elsewhere elements are inserted or
    // removed there. Without exact a capacity field grows to twice the count and shrinks when
    // far too large.
    void SetCount(void* object, uint32_t newCount, int32_t position = -1, bool exact = false) const;
    // The new last element.
    void* Append(void* object) const;
    void Remove(void* object, uint32_t index) const;

    uint32_t GetCount(const void* object) const;
    // Zero when the owner keeps no capacity field.
    uint32_t GetCapacity(const void* object) const;
    void* GetElement(void* object, uint32_t index) const;
    const void* GetElement(const void* object, uint32_t index) const;
    uint32_t* CountField(void* object) const;
    uint32_t* CapacityField(void* object) const;
    void** PointerField(void* object) const;
    const Property& GetItemDescriptor() const { return *m_Element; }
    Property& GetItemDescriptor() { return *m_Element; }
    uint32_t GetElementSize() const { return m_ElementSize; }
    VirtualArray* GetItemNames() const { return m_ItemNames; }
    bool HasEditableCount() const { return m_EditableCount; }

    // Text form settings; the system's classes keep the construction values.
    void SetWritesItemCount(bool writes) { m_WritesItemCount = writes; }
    bool WritesItemCount() const { return m_WritesItemCount; }
    void SetWritesBlock(bool block) { m_WritesBlock = block; }
    bool WritesBlock() const { return m_WritesBlock; }
    void SetSeparator(const char* line) { m_Separator = line; }
    const char* GetSeparator() const { return m_Separator; }

    // Registration options.
    // The element descriptor as its type, to give it a default or a range:
    // r.Array<&Self::m_Colors>("Colors", "Color").Item<ColorProperty>().Default(255, 0, 0).
    template <typename D>
    D& Item() {
        return static_cast<D&>(*m_Element);
    }
    // Fixed slots named by a list: files name each element by its slot.
    ArrayProperty& ItemNames(VirtualArray* names);

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return false; }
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
    // Sets the count from a number text (the editor's count field).
    virtual void SetCountFromText(void* object, const char* text) const;
    void WriteName(const void* object, CObjectFileBuf& stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteXml(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    bool AnswersToName(const char* name) const override;
    bool IsOutsideClass(const ClassInfo& cls) override;
    // A dynamic array's value block holds the region of the three fields.
    [[nodiscard]] void* AllocValue() const override;
    void FreeValue(void* block) const override;
    // An array is never an element: these end the program with a report.
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;
    void Accept(PropertyVisitor& visitor) const override;

private:
    // An element that cannot live in an array's storage ends the program when the class
    // registers, long before any file is read.
    static void CheckElementKind(const char* path, const Property& element);
    static void CheckElementSize(const char* path, const Property& element, size_t size);
    uint32_t NewCapacity(uint32_t capacity, uint32_t newCount, bool exact) const;
    void* AllocStorage(uint32_t capacity) const;
    void FreeStorage(void* storage, uint32_t capacity) const;
    void ConstructElement(void* element) const;
    int FindItemName(const char* name) const;
    bool IsElementName(const char* name) const;
    void ReadBlock(void* object, CObjectFileBuf& stream) const;
    // SetCount while a file is read: the elements' pending reference fix-ups follow them when
    // the storage moves, and those of removed elements are dropped.
    void SetCountWhileReading(void* object, uint32_t newCount, CObjectFileBuf& stream) const;
    void WriteElementText(const void* object, uint32_t index, CObjectFileBuf& stream) const;

    uint32_t m_CapacityOffset;
    uint32_t m_PointerOffset;
    uint32_t m_RegionOffset;
    uint32_t m_RegionSize;
    std::unique_ptr<Property> m_Element;
    uint32_t m_ElementSize;
    VirtualArray* m_ItemNames;
    Storage m_Storage;
    bool m_WritesItemCount = true;
    bool m_WritesBlock = true;
    const char* m_Separator = nullptr;
    bool m_EditableCount;
};
