#pragma once
// Growable arrays {elements, count, capacity} whose storage comes from the small-block pool. When
// full they grow to the larger of count + 1 and capacity x 1.2, so a run of adds reallocates
// rarely while a short array stays small. The array owns its elements.

#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "foundation/memory/small_block_pool.h"
#include "foundation/strings/dstring.h"

// The capacity after growing from `capacity` so that `needed` elements fit.
constexpr uint32_t GrownCapacity(uint32_t capacity, uint32_t needed) {
    constexpr double kGrowthFactor = 1.2;
    const auto grown = uint32_t(double(capacity) * kGrowthFactor);
    return grown > needed ? grown : needed;
}

template <typename T>
class PooledArray {
public:
    PooledArray() = default;
    PooledArray(const PooledArray& other) { *this = other; }
    PooledArray(PooledArray&& other) noexcept { Swap(other); }
    PooledArray& operator=(const PooledArray& other) {
        if (this != &other) {
            Clear();
            Reserve(other.m_Count);
            for (const T& element : other)
                Add(element);
        }
        return *this;
    }
    PooledArray& operator=(PooledArray&& other) noexcept {
        PooledArray(std::move(other)).Swap(*this);
        return *this;
    }
    ~PooledArray() { Clear(); }

    // Stores the value at the end and answers its index.
    uint32_t Add(const T& value) {
        if (m_Count + 1 > m_Capacity) {
            // The value may be one of the elements, whose storage the growth frees.
            T kept(value);
            Reserve(GrownCapacity(m_Capacity, m_Count + 1));
            new (&m_Elements[m_Count]) T(std::move(kept));
            return m_Count++;
        }
        new (&m_Elements[m_Count]) T(value);
        return m_Count++;
    }
    // Makes room for `capacity` elements; a smaller value changes nothing.
    void Reserve(uint32_t capacity) {
        if (capacity <= m_Capacity)
            return;
        T* elements = static_cast<T*>(SmallBlockAlloc(size_t(capacity) * sizeof(T)));
        for (uint32_t i = 0; i < m_Count; ++i) {
            new (&elements[i]) T(std::move(m_Elements[i]));
            m_Elements[i].~T();
        }
        SmallBlockFree(m_Elements, size_t(m_Capacity) * sizeof(T));
        m_Elements = elements;
        m_Capacity = capacity;
    }
    // Destroys the elements and returns the storage to the pool.
    void Clear() {
        RemoveFrom(0);
        SmallBlockFree(m_Elements, size_t(m_Capacity) * sizeof(T));
        m_Elements = nullptr;
        m_Capacity = 0;
    }
    // Keeps the storage.
    void RemoveAll() { RemoveFrom(0); }
    void RemoveAt(uint32_t index) {
        for (uint32_t i = index; i + 1 < m_Count; ++i)
            m_Elements[i] = std::move(m_Elements[i + 1]);
        RemoveFrom(m_Count - 1);
    }
    void RemoveLast() { RemoveFrom(m_Count - 1); }

    uint32_t GetCount() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }
    bool IsEmpty() const { return m_Count == 0; }
    T& operator[](uint32_t index) { return m_Elements[index]; }
    const T& operator[](uint32_t index) const { return m_Elements[index]; }
    T& Last() { return m_Elements[m_Count - 1]; }
    T* begin() { return m_Elements; }
    T* end() { return m_Elements + m_Count; }
    const T* begin() const { return m_Elements; }
    const T* end() const { return m_Elements + m_Count; }
    std::span<T> Span() { return {m_Elements, m_Count}; }
    std::span<const T> Span() const { return {m_Elements, m_Count}; }

    void Swap(PooledArray& other) noexcept {
        std::swap(m_Elements, other.m_Elements);
        std::swap(m_Count, other.m_Count);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    void RemoveFrom(uint32_t first) {
        for (uint32_t i = first; i < m_Count; ++i)
            m_Elements[i].~T();
        m_Count = first;
    }

    T* m_Elements = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
};

// Pointer-wide values, pointers or integers.
class PointerArray : public PooledArray<uintptr_t> {
public:
    using PooledArray::Add;
    template <typename T>
    uint32_t Add(T* pointer) {
        return Add(reinterpret_cast<uintptr_t>(pointer));
    }
    template <typename T>
    T* GetPointer(uint32_t index) const {
        return reinterpret_cast<T*>((*this)[index]);
    }
};

// 32-bit values; the named lists keep their free list indexes in one.
using UIntArray = PooledArray<uint32_t>;
using IndexArray = UIntArray;

using DStringArray = PooledArray<DString>;
