#pragma once
// ValueProperty: the shared half of the descriptors of fields that hold a value type owning its
// storage (shape paths, polygon outlines, byte blobs). The value is constructed, destroyed,
// copied, reset to a borrowed default and gathered into arrays through its own type; each
// descriptor derived from it (as Derived) adds only how the value is compared and stored.
// The type's operations come from ValueOps<T>, which a type specialises where its empty value or
// its copy are not `T()` and `CopyFrom`.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/strings/dstring.h"
#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

template <typename T>
struct ValueOps {
    static void Construct(void* at) { new (at) T(); }
    static void Copy(T& to, const T& from) { to.CopyFrom(from); }
    static void Clear(T& value) { value.Clear(); }
};

template <typename T, typename Derived>
class ValueProperty : public Property, public PropertyOptions<Derived> {
public:
    // The default value is borrowed and must outlive the descriptor; null means the empty value.
    ValueProperty(const char* path, std::uint32_t offset, const T* defaultValue,
                  Visibility visibility = Visibility::kShown)
        : Property(path, nullptr, offset, sizeof(T), visibility), m_Default(defaultValue) {}

    const T* GetDefaultValue() const { return m_Default; }
    T& ValueOf(void* object) const { return *static_cast<T*>(ValueIn(object)); }
    const T& ValueOf(const void* object) const { return *static_cast<const T*>(ValueIn(object)); }

    [[nodiscard]] std::unique_ptr<Property> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool IsSimpleValue() const override { return false; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override {
        ValueOps<T>::Copy(ValueOf(destination),
                          *static_cast<const T*>(sourceDescriptor.ValueIn(source)));
    }
    void InitValue(void* object) const override { ValueOps<T>::Construct(ValueIn(object)); }
    void DestroyValue(void* object) const override { ValueOf(object).~T(); }
    // Empties the field, then copies the default into it when there is one.
    void SetDefault(void* object) const override {
        T& value = ValueOf(object);
        ValueOps<T>::Clear(value);
        if (m_Default)
            ValueOps<T>::Copy(value, *m_Default);
    }
    // These values have no short text for the property window.
    void GetValueText(const void*, DString& out) const override { out.Empty(); }

    // count empty values, the count kept in front of the first.
    [[nodiscard]] void* AllocArray(std::uint32_t count) const override {
        auto* block =
            static_cast<char*>(std::malloc(kArrayHeader + std::size_t(count) * sizeof(T)));
        if (!block)
            return nullptr;
        std::memcpy(block, &count, sizeof(count));
        char* first = block + kArrayHeader;
        for (std::uint32_t i = 0; i < count; ++i)
            ValueOps<T>::Construct(first + std::size_t(i) * sizeof(T));
        return first;
    }
    void FreeArray(void* block) const override {
        if (!block)
            return;
        char* first = static_cast<char*>(block);
        std::uint32_t count = 0;
        std::memcpy(&count, first - kArrayHeader, sizeof(count));
        for (std::uint32_t i = 0; i < count; ++i)
            std::launder(reinterpret_cast<T*>(first + std::size_t(i) * sizeof(T)))->~T();
        std::free(first - kArrayHeader);
    }

protected:
    static constexpr std::size_t kArrayHeader = alignof(std::max_align_t);

    const T* m_Default;
};
